#pragma once

#include <SDL.h>

#include <vector>

#include "backend/draw/DrawList.h"
#include "backend/sdl/SdlGraphics.h"

namespace backend {

// Paints a draw list with the SDL renderer, letterboxed into the window.
//
// The whole picture is kept in a texture of our own, whose pixels stay as they were (a window's
// back buffer does not promise that). Each list is compared with the one the picture shows: only
// the boxes of the items that came, went or changed are painted again, clipped to those boxes, and
// the picture is then copied to the screen. When nothing changed, nothing is painted at all and
// the window keeps showing what it shows; when most of the screen changed (a shaking camera moves
// the whole world), the list is painted straight onto the screen instead.
class SdlPainter {
public:
    SdlPainter(SDL_Renderer* renderer, SdlGraphics& graphics);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    // `pixelScale`: output pixels per logical pixel, so text and emoji are made sharp.
    // False when the screen already shows this list: nothing was painted and nothing needs presenting.
    bool Paint(const DrawList& list, float pixelScale);
    // How many of the last list's items were not painted again (the kept picture had them).
    int ItemsKept() const { return keptCount_; }
    // Forgets the kept picture (the renderer lost its textures).
    void Invalidate();
    // The window lost what it showed (uncovered, resized, read back): the next Paint presents.
    void ScreenLost() { screenHolds_ = false; }
    // Whether the picture is kept and only what changed is painted (on by default); off, every
    // list is painted whole onto the screen.
    bool keepPicture = true;

private:
    struct Box {  // relative to a centre, unrotated, y up
        float x0, y0, x1, y1;
    };
    // Paints the items that reach into `area` (logical pixels, y down; null: all of them).
    void PaintItems(const DrawList& list, const SDL_Rect* area);
    void PaintItem(const DrawItem& item);
    // Paints what changed since the last list (`dirty_`, or everything when `whole`); false when
    // the screen already shows it.
    bool PaintChanges(const DrawList& list, bool whole);
    // Brings the kept picture up to `list`; false when there is no picture to keep.
    bool PaintPicture(const DrawList& list);
    // Paints the whole list straight onto the screen.
    void PaintScreen(const DrawList& list);
    // The logical pixels (y down) that `item` may touch, or an empty box for clips.
    SDL_Rect Bounds(const DrawItem& item);
    // Where the last list's items and the new list's differ; `whole` when everything must go.
    void FindChanges(const std::vector<DrawItem>& items, bool& whole);
    void AddDirty(SDL_Rect rect);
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
    const SDL_Rect* area_ = nullptr;  // the part being painted again, which every clip stays inside
    bool clippedAway_ = false;        // the clip in force lies outside `area_`
    // The kept picture, at output resolution, and what it shows.
    SDL_Texture* picture_ = nullptr;
    int pictureW_ = 0, pictureH_ = 0;
    bool pictureValid_ = false;  // it shows `shown_`
    // The last list painted, into the picture or straight onto the screen.
    bool shownValid_ = false;
    platform::Color shownBackground_;
    std::vector<DrawItem> shown_;
    std::vector<SDL_Rect> shownBounds_;
    std::vector<SDL_Rect> bounds_;  // of the list being painted
    std::vector<SDL_Rect> dirty_;   // what is painted again, logical pixels, y down
    bool screenHolds_ = false;      // the window shows the last list painted
    std::size_t calmLists_ = 0;     // lists in a row that changed less than most of the screen
    int keptCount_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<float> angles_;
};

}  // namespace backend
