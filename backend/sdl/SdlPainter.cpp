#include "backend/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace backend {

using platform::Color;
using platform::Vec2;

namespace {

constexpr float DegToRad = 3.14159265f / 180.f;
// Lists in a row that must change little before the picture is made again: a shaking camera
// pauses for a frame or two. (The browser's painter waits longer: backend/draw/KeptItems.h says why.)
constexpr std::size_t CalmListsForPicture = 4;

SDL_Color ToSdl(Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SdlGraphics::Shape ShapeOf(DrawShape shape) {
    switch (shape) {
        case DrawShape::Ring: return SdlGraphics::Shape::Ring;
        case DrawShape::Glow: return SdlGraphics::Shape::Glow;
        case DrawShape::Triangle: return SdlGraphics::Shape::Triangle;
        case DrawShape::Diamond: return SdlGraphics::Shape::Diamond;
        default: return SdlGraphics::Shape::Circle;
    }
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlGraphics& graphics) : renderer_(renderer), graphics_(graphics) {}

SdlPainter::~SdlPainter() {
    if (picture_) SDL_DestroyTexture(picture_);
}

void SdlPainter::Invalidate() {
    shownValid_ = pictureValid_ = false;
    screenHolds_ = false;
}

bool SdlPainter::Paint(const DrawList& list, float pixelScale) {
    pixelScale = pixelScale > 0 ? pixelScale : 1;
    if (pixelScale != pixelScale_) Invalidate();
    pixelScale_ = pixelScale;
    if (!(list.size == size_)) {
        size_ = list.size;
        Invalidate();
        SDL_RenderSetLogicalSize(renderer_, static_cast<int>(std::lround(size_.x)), static_cast<int>(std::lround(size_.y)));
    }
    top_ = size_.y;
    keptCount_ = 0;
    if (!keepPicture) {
        PaintScreen(list);
        return true;
    }
    bounds_.clear();
    for (const DrawItem& item : list.items) bounds_.push_back(Bounds(item));
    dirty_.clear();
    bool whole = !shownValid_ || !(list.background == shownBackground_);
    if (!whole) FindChanges(list.items, whole);
    const bool painted = PaintChanges(list, whole);
    shown_ = list.items;
    shownBounds_.swap(bounds_);
    shownBackground_ = list.background;
    shownValid_ = true;
    return painted;
}

bool SdlPainter::PaintChanges(const DrawList& list, bool whole) {
    std::int64_t area = 0;
    for (const SDL_Rect& d : dirty_) area += static_cast<std::int64_t>(d.w) * d.h;
    const bool most = whole || area * 2 > static_cast<std::int64_t>(size_.x * size_.y);
    calmLists_ = most ? 0 : calmLists_ + 1;
    if (!whole && dirty_.empty() && screenHolds_) {
        keptCount_ = static_cast<int>(list.items.size());
        return false;
    }
    // When most of it changes (a scene comes in, the camera shakes) the list is painted straight
    // onto the screen, and the picture is made again only once the changes stayed small.
    if (most || (!pictureValid_ && calmLists_ < CalmListsForPicture) || !PaintPicture(list)) {
        pictureValid_ = false;
        PaintScreen(list);
        screenHolds_ = true;
        return true;
    }
    const SDL_Color background = ToSdl(list.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);  // the letterbox bars
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const SDL_FRect pixelForPixel{0, 0, static_cast<float>(pictureW_) / scaleX, static_cast<float>(pictureH_) / scaleY};
    SDL_RenderCopyF(renderer_, picture_, nullptr, &pixelForPixel);
    screenHolds_ = true;
    return true;
}

void SdlPainter::PaintScreen(const DrawList& list) {
    const SDL_Color background = ToSdl(list.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
    PaintItems(list, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlPainter::PaintPicture(const DrawList& list) {
    // The picture is as many pixels as the window shows the screen in (the renderer rounds the
    // uneven side down) and is painted at the renderer's own scale, so its pixels are the ones
    // painting straight onto the screen makes.
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int w = static_cast<int>(std::floor(size_.x * scaleX + 1e-3f)), h = static_cast<int>(std::floor(size_.y * scaleY + 1e-3f));
    if (!picture_ || w != pictureW_ || h != pictureH_) {
        if (picture_) SDL_DestroyTexture(picture_);
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        // Copied pixel for pixel, so no filtering is needed, and none is cheaper.
        if (picture_) SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
        pictureW_ = w, pictureH_ = h;
        pictureValid_ = false;
    }
    const bool whole = !pictureValid_;
    if (!whole && dirty_.empty()) {
        keptCount_ = static_cast<int>(list.items.size());
        return true;
    }
    if (!picture_ || SDL_SetRenderTarget(renderer_, picture_) != 0) {
        pictureValid_ = false;
        return false;
    }
    if (whole) dirty_.assign(1, SDL_Rect{0, 0, static_cast<int>(std::lround(size_.x)), static_cast<int>(std::lround(size_.y))});
    SDL_RenderSetScale(renderer_, scaleX, scaleY);
    // A texture target is drawn upside down, so an edge that falls exactly on a pixel centre would
    // round the other way than on the screen; a hair's shift keeps the kept picture the same.
    top_ = size_.y + 0.005f / pixelScale_;
    const SDL_Color background = ToSdl(list.background);
    for (const SDL_Rect& area : dirty_) {
        // What is painted again starts from the background, as a whole picture does.
        SDL_RenderSetClipRect(renderer_, &area);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
        // A clip's edge can fall a pixel short of the picture's (its size is rounded down).
        if (whole) SDL_RenderClear(renderer_);
        else SDL_RenderFillRect(renderer_, &area);
        PaintItems(list, &area);
    }
    top_ = size_.y;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    for (const SDL_Rect& item : bounds_)
        keptCount_ += std::none_of(dirty_.begin(), dirty_.end(), [&](const SDL_Rect& d) { return SDL_HasIntersection(&d, &item); });
    pictureValid_ = true;
    return true;
}

namespace {

bool IsClip(const DrawItem& item) { return item.kind == DrawKind::Clip || item.kind == DrawKind::Unclip; }

// How far ahead to look for where two lists meet again after items came or went.
constexpr std::size_t kLookAhead = 16;
// More changed boxes than this are painted as the one box around them all.
constexpr std::size_t kMostBoxes = 24;

}  // namespace

void SdlPainter::FindChanges(const std::vector<DrawItem>& items, bool& whole) {
    // Items that are in both lists in the same order cover every pixel as they did; so a pixel
    // can only change under an item that came, went or changed. A clip that changed moves what
    // it holds, so then everything is painted again.
    const std::vector<DrawItem>& old = shown_;
    const auto gone = [&](std::size_t k) {
        if (IsClip(old[k])) whole = true;
        AddDirty(shownBounds_[k]);
    };
    const auto came = [&](std::size_t k) {
        if (IsClip(items[k])) whole = true;
        AddDirty(bounds_[k]);
    };
    std::size_t i = 0, j = 0;
    while (i < old.size() && j < items.size() && !whole) {
        if (old[i] == items[j]) {
            ++i, ++j;
            continue;
        }
        std::size_t skipOld = 0, skipNew = 0;
        for (std::size_t k = 1; k <= kLookAhead && !skipOld && !skipNew; ++k) {
            if (i + k < old.size() && old[i + k] == items[j]) skipOld = k;
            else if (j + k < items.size() && old[i] == items[j + k]) skipNew = k;
        }
        if (skipOld) {
            for (const std::size_t end = i + skipOld; i < end;) gone(i++);
        } else if (skipNew) {
            for (const std::size_t end = j + skipNew; j < end;) came(j++);
        } else {
            gone(i++);
            came(j++);
        }
    }
    while (i < old.size() && !whole) gone(i++);
    while (j < items.size() && !whole) came(j++);
}

void SdlPainter::AddDirty(SDL_Rect rect) {
    const SDL_Rect screen{0, 0, static_cast<int>(std::lround(size_.x)), static_cast<int>(std::lround(size_.y))};
    if (!SDL_IntersectRect(&rect, &screen, &rect)) return;
    // Boxes that overlap become one, so no pixel is painted twice.
    for (std::size_t k = 0; k < dirty_.size();) {
        if (SDL_HasIntersection(&dirty_[k], &rect)) {
            SDL_UnionRect(&dirty_[k], &rect, &rect);
            dirty_.erase(dirty_.begin() + static_cast<std::ptrdiff_t>(k));
            k = 0;
        } else {
            ++k;
        }
    }
    if (dirty_.size() >= kMostBoxes) {
        for (const SDL_Rect& d : dirty_) SDL_UnionRect(&d, &rect, &rect);
        dirty_.clear();
    }
    dirty_.push_back(rect);
}

SDL_Rect SdlPainter::Bounds(const DrawItem& item) {
    Box local{-item.size.x / 2, -item.size.y / 2, item.size.x / 2, item.size.y / 2};
    if (IsClip(item)) return {0, 0, 0, 0};
    if (item.kind == DrawKind::Text) {
        // The run's texture, placed as PaintText places it.
        const int px = FontPixelSize(item.fontSize * pixelScale_);
        const auto style = static_cast<SdlGraphics::Style>(item.style);
        const auto texture = graphics_.Text(item.text, style, px);
        if (!texture.texture) return {0, 0, 0, 0};
        const float toLogical = item.fontSize / static_cast<float>(px);
        const float top = static_cast<float>(graphics_.Ascent(style, px)) * toLogical;
        local = {0, top - static_cast<float>(texture.height) * toLogical, static_cast<float>(texture.width) * toLogical, top};
    }
    const float r = item.rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2 corner : {Vec2{local.x0, local.y0}, Vec2{local.x1, local.y0}, Vec2{local.x0, local.y1}, Vec2{local.x1, local.y1}}) {
        const float x = item.centre.x + corner.x * cs - corner.y * sn, y = item.centre.y + corner.x * sn + corner.y * cs;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // Filtering and edge smoothing reach about a pixel past the box; frames are drawn on its edge.
    const float margin = 1 + 2 / pixelScale_;
    const int left = static_cast<int>(std::floor(x0 - margin)), right = static_cast<int>(std::ceil(x1 + margin));
    const int top = static_cast<int>(std::floor(size_.y - y1 - margin)), bottom = static_cast<int>(std::ceil(size_.y - y0 + margin));
    return {left, top, right - left, bottom - top};
}

void SdlPainter::PaintItems(const DrawList& list, const SDL_Rect* area) {
    area_ = area;
    clippedAway_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        if (IsClip(item) || (!clippedAway_ && (!area || SDL_HasIntersection(&bounds_[i], area)))) PaintItem(item);
    }
    area_ = nullptr;
}

void SdlPainter::ApplyClip(const DrawItem* clip) {
    clippedAway_ = false;
    if (!clip || clip->kind != DrawKind::Clip) {
        SDL_RenderSetClipRect(renderer_, area_);
        return;
    }
    SDL_Rect rect{static_cast<int>(std::lround(clip->centre.x - clip->size.x / 2)),
                  static_cast<int>(std::lround(size_.y - clip->centre.y - clip->size.y / 2)),
                  static_cast<int>(std::lround(clip->size.x)), static_cast<int>(std::lround(clip->size.y))};
    // A clip outside the part being painted again leaves nothing to paint until it ends.
    if ((area_ && !SDL_IntersectRect(&rect, area_, &rect)) || SDL_RectEmpty(&rect)) clippedAway_ = true;
    else SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlPainter::PaintItem(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Shape:
            switch (item.shape) {
                case DrawShape::Rect:
                case DrawShape::RoundRect: PaintFilled(item, nullptr); break;
                case DrawShape::Frame: DrawFrame(item.centre, item.size, ToSdl(item.color)); break;
                default: PaintFilled(item, graphics_.ShapeTexture(ShapeOf(item.shape)).texture); break;
            }
            break;
        case DrawKind::Emoji:
            PaintFilled(item, graphics_.Emoji(item.text, static_cast<int>(std::ceil(item.size.y * pixelScale_)), item.silhouette).texture);
            break;
        case DrawKind::Glyph: {
            const int px = FontPixelSize(item.size.y * pixelScale_ * 0.8f);
            if (SDL_Texture* glyph = graphics_.Text(item.text, SdlGraphics::Regular, px).texture) PaintFilled(item, glyph);
            break;
        }
        case DrawKind::Text: PaintText(item); break;
        case DrawKind::Clip:
        case DrawKind::Unclip: ApplyClip(&item); break;
    }
}

void SdlPainter::PaintText(const DrawItem& item) {
    const int px = FontPixelSize(item.fontSize * pixelScale_);
    const auto style = static_cast<SdlGraphics::Style>(item.style);
    const auto texture = graphics_.Text(item.text, style, px);
    if (!texture.texture) return;
    const float toLogical = item.fontSize / static_cast<float>(px);
    const float w = static_cast<float>(texture.width) * toLogical, h = static_cast<float>(texture.height) * toLogical;
    const float top = static_cast<float>(graphics_.Ascent(style, px)) * toLogical;  // above the baseline
    DrawQuad(texture.texture, {0, top - h, w, top}, {0, 0, 1, 1}, item.centre, item.rotation, ToSdl(item.color));
}

void SdlPainter::PaintFilled(const DrawItem& item, SDL_Texture* texture) {
    const SDL_Color color = ToSdl(item.color);
    const Vec2 half = item.size * 0.5f;
    if (item.fill == DrawFill::Radial && item.amount < 1) {
        DrawFan(texture, half, item.amount, item.centre, item.rotation, color, item.flipX);
        return;
    }
    Box local{-half.x, -half.y, half.x, half.y};
    Box uv{0, 0, 1, 1};  // v runs downwards in the texture
    if (item.amount < 1) {
        if (item.fill == DrawFill::Horizontal) {
            local.x1 = local.x0 + item.size.x * item.amount;
            uv.x1 = item.amount;
        } else {
            local.y1 = local.y0 + item.size.y * item.amount;
            uv.y0 = 1 - item.amount;
        }
    }
    if (item.flipX) std::swap(uv.x0, uv.x1);
    if (item.kind == DrawKind::Shape && item.shape == DrawShape::RoundRect) {
        DrawRoundRect(local, item.radius, item.centre, item.rotation, color);
    } else if (!texture && color.a == 255) {
        // An opaque plain rectangle replaces what is under it: no blending to pay for.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        DrawQuad(nullptr, local, uv, item.centre, item.rotation, color);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
        DrawQuad(texture, local, uv, item.centre, item.rotation, color);
    }
}

void SdlPainter::DrawQuad(SDL_Texture* texture, Box local, Box uv, Vec2 centre, float rotation, SDL_Color color) {
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    const auto vertex = [&](float x, float y, float u, float v) {
        const float wx = centre.x + x * cs - y * sn, wy = centre.y + x * sn + y * cs;
        return SDL_Vertex{{wx, top_ - wy}, color, {u, v}};
    };
    // Corners: top-left, top-right, bottom-right, bottom-left; texture v = 0 at the top.
    const SDL_Vertex quad[4] = {vertex(local.x0, local.y1, uv.x0, uv.y0), vertex(local.x1, local.y1, uv.x1, uv.y0),
                                vertex(local.x1, local.y0, uv.x1, uv.y1), vertex(local.x0, local.y0, uv.x0, uv.y1)};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, quad, 4, indices, 6);
}

void SdlPainter::DrawRoundRect(Box local, float radius, Vec2 centre, float rotation, SDL_Color color) {
    // Nine patches over the circle texture: its quarters round the corners, its middle fills the rest.
    radius = std::min({radius, (local.x1 - local.x0) / 2, (local.y1 - local.y0) / 2});
    if (radius <= 0.5f) {
        DrawQuad(nullptr, local, {0, 0, 1, 1}, centre, rotation, color);
        return;
    }
    SDL_Texture* circle = graphics_.ShapeTexture(SdlGraphics::Shape::Circle).texture;
    const float xs[4] = {local.x0, local.x0 + radius, local.x1 - radius, local.x1};
    const float ys[4] = {local.y1, local.y1 - radius, local.y0 + radius, local.y0};  // top to bottom
    const float us[4] = {0, 0.5f, 0.5f, 1};
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    SDL_Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float wx = centre.x + xs[i] * cs - ys[j] * sn, wy = centre.y + xs[i] * sn + ys[j] * cs;
            vertices[j * 4 + i] = {{wx, top_ - wy}, color, {us[i], us[j]}};
        }
    // The middle patch samples only the texture's opaque white centre: it is the plain colour,
    // painted without the texture (and without blending when opaque), which costs less per pixel.
    int indices[48];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            if (i != 1 || j != 1)
                for (int v : {a, b, c, a, c, d}) indices[n++] = v;
        }
    SDL_RenderGeometry(renderer_, circle, vertices, 16, indices, n);
    static const int middle[6] = {5, 6, 10, 5, 10, 9};
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, vertices, 16, middle, 6);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::DrawFan(SDL_Texture* texture, Vec2 half, float amount, Vec2 centre, float rotation, SDL_Color color,
                         bool flipX) {
    // Clockwise from the top, the way a timer empties; the edge follows the picture's box.
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    const auto vertex = [&](float x, float y) {
        const float u = 0.5f + (flipX ? -x : x) / (2 * half.x), v = 0.5f - y / (2 * half.y);
        const float wx = centre.x + x * cs - y * sn, wy = centre.y + x * sn + y * cs;
        return SDL_Vertex{{wx, top_ - wy}, color, {u, v}};
    };
    const float end = amount * 360;
    angles_.clear();
    for (float a = 0; a < end; a += 6) angles_.push_back(a);
    for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < end) angles_.push_back(corner);
    angles_.push_back(end);
    std::sort(angles_.begin(), angles_.end());
    vertices_.clear();
    vertices_.push_back(vertex(0, 0));
    for (float a : angles_) {
        const float dx = std::sin(a * DegToRad), dy = std::cos(a * DegToRad);
        const float k = 1 / std::max(std::abs(dx), std::abs(dy));
        vertices_.push_back(vertex(dx * k * half.x, dy * k * half.y));
    }
    indices_.clear();
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void SdlPainter::DrawFrame(Vec2 centre, Vec2 size, SDL_Color color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_FRect rect{centre.x - size.x / 2, size_.y - centre.y - size.y / 2, size.x, size.y};
    SDL_RenderDrawRectF(renderer_, &rect);
}

}  // namespace backend
