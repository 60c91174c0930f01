#pragma once

#include <SDL.h>

#include <vector>

#include "backend/draw/DrawList.h"
#include "backend/sdl/SdlGraphics.h"

namespace backend {

// Paints a draw list with the SDL renderer, letterboxed into the window.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlGraphics& graphics);

    // `pixelScale`: output pixels per logical pixel, so text and emoji are made sharp.
    void Paint(const DrawList& list, float pixelScale);
    // Items painted by the last Paint (those that made it to the screen).
    int PaintedItems() const { return painted_; }

private:
    struct Box {  // relative to a centre, unrotated, y up
        float x0, y0, x1, y1;
    };
    void PaintItem(const DrawItem& item);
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
    int painted_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<float> angles_;
};

}  // namespace backend
