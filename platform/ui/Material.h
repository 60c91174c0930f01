#pragma once

#include <map>
#include <string>

#include "platform/Component.h"

namespace platform {

// Named float parameters of how an object is drawn (glow strength, outline width...).
class Material : public Component {
public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.f : it->second;
    }

private:
    std::map<std::string, float> floats_;
};

}  // namespace platform
