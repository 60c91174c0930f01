#pragma once

#include <string>

#include "platform/Links.h"

namespace backend {

// Hands web and mail links to the system's opener through SDL (no shell in between).
class SdlLinkOpener : public platform::SystemLinkOpener {
protected:
    bool Hand(const std::string& url, std::string& why) override;
};

}  // namespace backend
