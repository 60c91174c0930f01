#pragma once

#include <string>

#include "platform/Links.h"

namespace backend {

// Hands web and mail links to the system's opener through SDL (no shell in between). Other
// schemes are refused and logged, so content cannot start programs through a link.
class SdlLinkOpener : public platform::LinkOpener {
public:
    void Open(const std::string& url) override;
    static bool Allowed(const std::string& url);
};

}  // namespace backend
