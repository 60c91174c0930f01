/*
 * Checks a link's scheme before a backend sees it and logs what became of it. Open is the fixed
 * outer step and Hand the part a backend supplies, so a refused link never reaches Hand.
 */
#include "platform/Links.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/CurrentService.h"
#include "platform/Log.h"

namespace platform {

using CurrentOpener = CurrentService<LinkOpener, RecordingLinkOpener>;
LinkOpener& LinkOpener::Current() { return CurrentOpener::Get(); }
void LinkOpener::SetCurrent(std::shared_ptr<LinkOpener> opener) { CurrentOpener::Set(std::move(opener)); }

bool SystemLinkOpener::Allowed(const std::string& url) {
    std::string lower = url.substr(0, std::min<std::size_t>(url.size(), 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("mailto:");
}

void SystemLinkOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        Debug::LogError(fmt::format("Not opening link {}: only web and mail links open", url));
        return;
    }
    Debug::Log(fmt::format("Open link {}", url));
    if (std::string why; !Hand(url, why)) Debug::LogError(fmt::format("Could not open link {}: {}", url, why));
}

void RecordingLinkOpener::Open(const std::string& url) {
    opened.push_back(url);
    Debug::Log(fmt::format("Open link {}", url));
}

// The format is only known at run time, hence fmt::runtime; a malformed one throws
// fmt::format_error.
std::string AppIdentity::StorePage() const { return fmt::format(fmt::runtime(storePageFormat), applicationId); }

AppIdentity& AppIdentity::Current() {
    // One mutable instance, so a change made through the reference is seen by later callers.
    static AppIdentity identity;
    return identity;
}

}  // namespace platform
