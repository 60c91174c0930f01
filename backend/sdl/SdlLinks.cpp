#include "backend/sdl/SdlLinks.h"

#include <SDL.h>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace backend {

bool SdlLinkOpener::Allowed(const std::string& url) {
    std::string lower = url.substr(0, std::min<std::size_t>(url.size(), 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("https://") || lower.starts_with("http://") || lower.starts_with("mailto:");
}

void SdlLinkOpener::Open(const std::string& url) {
    if (!Allowed(url)) {
        platform::Debug::LogError(fmt::format("Not opening link {}: only web and mail links open", url));
        return;
    }
    platform::Debug::Log(fmt::format("Open link {}", url));
    if (SDL_OpenURL(url.c_str()) != 0) platform::Debug::LogError(fmt::format("Could not open link {}: {}", url, SDL_GetError()));
}

}  // namespace backend
