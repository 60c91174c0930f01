/*
 * Passes a link to SDL_OpenURL and, on failure, reports SDL's error text.
 */
#include "backend/sdl/SdlLinks.h"

#include <SDL.h>

namespace backend {

bool SdlLinkOpener::Hand(const std::string& url, std::string& why) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    why = SDL_GetError();
    return false;
}

}  // namespace backend
