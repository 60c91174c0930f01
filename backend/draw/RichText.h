#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace backend {

// One stretch of text drawn with one font, size and colour.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool emoji = false;  // drawn from the colour emoji font
    float size = 24;
    platform::Color color;
};

// Splits a label into runs. With `rich`, <b>, <i>, <size=N> (or N%) and <color=#rrggbb[aa]> open
// a style that the matching closing tag ends; a tag that is not one of these stays as text.
// Newlines become runs of their own ("\n").
std::vector<TextRun> ParseText(std::string_view text, bool rich, float size, platform::Color color);

// Cuts runs further where the text font lacks a glyph, so emoji inside a label come from the
// emoji font. `hasGlyph` answers for one code point of the text font.
std::vector<TextRun> SplitEmoji(const std::vector<TextRun>& runs, const std::function<bool(char32_t)>& hasGlyph);

struct PlacedRun {
    TextRun run;
    float x = 0;      // left edge, from the line's left edge
    float width = 0;
};

struct TextLine {
    std::vector<PlacedRun> runs;
    float width = 0;
    float height = 0;  // tallest run's line height
};

// Greedy word wrap at spaces into lines no wider than maxWidth (0: no wrapping). A word wider than
// the line stays whole. `measure` gives the width of a run's text in the same units as maxWidth.
std::vector<TextLine> LayoutText(const std::vector<TextRun>& runs, float maxWidth,
                                 const std::function<float(const TextRun&)>& measure, float lineSpacing = 1.2f);

// Fits the runs on one line no wider than maxWidth: every size shrinks by one factor, no further
// than a largest run of `minSize`; what is still too wide loses characters from its end and ends in
// an ellipsis (`cut`, when given, tells whether it did). Text that fits comes back as it was.
std::vector<TextRun> FitOneLine(std::vector<TextRun> runs, float maxWidth, float minSize,
                                const std::function<float(const TextRun&)>& measure, bool* cut = nullptr);

// Decodes one UTF-8 code point at `pos` and moves past it; invalid bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace backend
