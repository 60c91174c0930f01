#include "platform/Links.h"

#include <fmt/format.h>

#include "platform/Log.h"

namespace platform {

namespace {
std::shared_ptr<LinkOpener>& Opener() {
    static std::shared_ptr<LinkOpener> opener = std::make_shared<RecordingLinkOpener>();
    return opener;
}
}  // namespace

LinkOpener& LinkOpener::Current() { return *Opener(); }

void LinkOpener::SetCurrent(std::shared_ptr<LinkOpener> opener) {
    Opener() = opener ? std::move(opener) : std::make_shared<RecordingLinkOpener>();
}

void RecordingLinkOpener::Open(const std::string& url) {
    opened.push_back(url);
    Debug::Log(fmt::format("Open link {}", url));
}

std::string AppIdentity::StorePage() const { return fmt::format(fmt::runtime(storePageFormat), applicationId); }

AppIdentity& AppIdentity::Current() {
    static AppIdentity identity;
    return identity;
}

}  // namespace platform
