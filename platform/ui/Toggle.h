#pragma once

#include <functional>
#include <vector>

#include "platform/Input.h"

namespace platform {

// An on/off switch. Any change of value notifies the listeners, also one made from code.
class Toggle : public ScreenControl {
public:
    // Drawn darker while off, as a switch that is not lit. A toggle whose off state is the usual
    // one (Pause: the battle runs) turns this off, so that it never looks as if it took no presses.
    bool dimmedWhenOff = true;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value) {
        if (value == isOn_) return;
        isOn_ = value;
        auto listeners = onValueChanged_;
        for (auto& listener : listeners) listener(value);
    }
    void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
    void AddListener(std::function<void(bool)> listener) { onValueChanged_.push_back(std::move(listener)); }
    void OnPointerClick() override {
        if (interactable) SetIsOn(!isOn_);
    }

private:
    bool isOn_ = false;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

}  // namespace platform
