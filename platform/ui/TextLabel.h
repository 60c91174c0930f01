#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class TextAlign { Left, Center, Right };

// A text label. Rich labels understand <b>, <i>, <size=N> and <color=#rrggbb> tags.
class TextLabel : public Component {
public:
    std::string text;
    bool rich = false;
    Color color;
    float fontSize = 24;
    Vec2 size{200, 40};
    TextAlign align = TextAlign::Center;
    int sortingOrder = 0;
    // One line only: text too wide for the box shrinks, no smaller than minFontSize, and what
    // still does not fit is cut short with an ellipsis. Otherwise text wraps at spaces.
    bool oneLine = false;
    float minFontSize = 22;
    // A one-line label's shorter form, drawn when the text itself would have to be cut.
    std::string shortText;

    void SetText(std::string value) { text = std::move(value); }
    // Composite formatting: "{0} of {1}" takes its arguments by position.
    template <class... Args>
    void SetFormat(std::string_view pattern, Args&&... args) {
        text = fmt::vformat(pattern, fmt::make_format_args(args...));
    }
};

}  // namespace platform
