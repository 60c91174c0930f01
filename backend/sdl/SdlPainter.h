#pragma once

#include <SDL.h>

#include <vector>

#include "backend/draw/DrawList.h"
#include "backend/draw/KeptItems.h"
#include "backend/sdl/SdlGraphics.h"

namespace backend {

// Paints a draw list with the SDL renderer, letterboxed into the window.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlGraphics& graphics);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // `pixelScale`: output pixels per logical pixel, so text and emoji are made sharp.
    void Paint(const DrawList& list, float pixelScale);
    // How many of the last list's items came from the kept picture of the unchanged first items.
    int CachedItems() const { return cachedCount_; }
    // Forgets the kept picture (the renderer lost its textures).
    void Invalidate();
    // Whether unchanged first items are kept in a picture of their own (on by default).
    bool cacheLayers = true;

private:
    struct Box {  // relative to a centre, unrotated, y up
        float x0, y0, x1, y1;
    };
    void PaintItems(const DrawList& list, std::size_t from, std::size_t to);
    void PaintItem(const DrawItem& item);
    // Paints the list's first `count` items into the kept picture; false when there is no picture.
    bool KeepFirstItems(const DrawList& list, std::size_t count);
    void ApplyClip(const DrawItem* clip);
    void PaintText(const DrawItem& item);
    void PaintFilled(const DrawItem& item, SDL_Texture* texture);
    void DrawQuad(SDL_Texture* texture, Box local, Box uv, platform::Vec2 centre, float rotation, SDL_Color color);
    void DrawRoundRect(Box local, float radius, platform::Vec2 centre, float rotation, SDL_Color color);
    void DrawFan(SDL_Texture* texture, platform::Vec2 half, float amount, platform::Vec2 centre, float rotation,
                 SDL_Color color, bool flipX);
    void DrawFrame(platform::Vec2 centre, platform::Vec2 size, SDL_Color color);

    SDL_Renderer* renderer_;
    SdlGraphics& graphics_;
    float pixelScale_ = 1;
    platform::Vec2 size_{0, 0};  // the logical size the renderer is set to
    float top_ = 0;              // where y = 0 lands when flipped to y down
    // The kept picture: the first items of earlier lists, painted once over the background.
    SDL_Texture* cache_ = nullptr;
    int cacheW_ = 0, cacheH_ = 0;
    KeptItems kept_;  // which first items the picture shows
    int cachedCount_ = 0;
    std::vector<bool> covered_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<float> angles_;
};

}  // namespace backend
