#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace platform {

// Receives named animation triggers. The backend plays a short animation per trigger name;
// the game only fires them. The latest trigger and the time it fired are kept for drawing.
class Animator : public Component {
public:
    void SetTrigger(std::string_view name);
    const std::string& LastTrigger() const { return lastTrigger_; }
    double LastTriggerTime() const { return lastTriggerTime_; }
    const std::vector<std::string>& History() const { return history_; }

private:
    std::string lastTrigger_;
    double lastTriggerTime_ = -1;
    std::vector<std::string> history_;
};

}  // namespace platform
