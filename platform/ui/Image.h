#pragma once

#include <algorithm>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

// A screen picture that can be partly filled (bars, timers).
class Image : public Component {
public:
    enum class Fill { Horizontal, Vertical, Radial };

    std::string picture = "rect";
    Color color;
    Vec2 size{100, 100};
    Fill fill = Fill::Horizontal;
    int sortingOrder = 0;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float value) { fillAmount_ = std::clamp(value, 0.f, 1.f); }

private:
    float fillAmount_ = 1;
};

}  // namespace platform
