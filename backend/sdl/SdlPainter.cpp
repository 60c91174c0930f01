#include "backend/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace backend {

using platform::Color;
using platform::Vec2;

namespace {

constexpr float DegToRad = 3.14159265f / 180.f;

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
    if (cache_) SDL_DestroyTexture(cache_);
}

void SdlPainter::Invalidate() { kept_.Forget(); }

void SdlPainter::Paint(const DrawList& list, float pixelScale) {
    pixelScale = pixelScale > 0 ? pixelScale : 1;
    if (pixelScale != pixelScale_) kept_.Forget();
    pixelScale_ = pixelScale;
    top_ = list.size.y;
    if (!(list.size == size_)) {
        size_ = list.size;
        kept_.Forget();
        SDL_RenderSetLogicalSize(renderer_, static_cast<int>(std::lround(size_.x)), static_cast<int>(std::lround(size_.y)));
    }
    cachedCount_ = 0;
    std::size_t start = 0;
    if (cacheLayers) {
        const KeptItems::Plan plan = kept_.Next(list.items);
        if (plan.repaint && !KeepFirstItems(list, plan.count)) kept_.Forget();
        else start = plan.count;
    }
    if (start > 0) {
        SDL_SetTextureBlendMode(cache_, SDL_BLENDMODE_NONE);
        const SDL_FRect all{0, 0, size_.x, size_.y};
        SDL_RenderCopyF(renderer_, cache_, nullptr, &all);
        cachedCount_ = static_cast<int>(start);
        // The clip the kept items left in force holds for the rest.
        const DrawItem* clip = nullptr;
        for (std::size_t i = 0; i < start; ++i)
            if (list.items[i].kind == DrawKind::Clip || list.items[i].kind == DrawKind::Unclip) clip = &list.items[i];
        ApplyClip(clip);
    } else {
        const SDL_Color background = ToSdl(list.background);
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
        SDL_RenderClear(renderer_);
    }
    PaintItems(list, start, list.items.size());
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlPainter::KeepFirstItems(const DrawList& list, std::size_t count) {
    const int w = static_cast<int>(std::lround(size_.x * pixelScale_)), h = static_cast<int>(std::lround(size_.y * pixelScale_));
    if (!cache_ || w != cacheW_ || h != cacheH_) {
        if (cache_) SDL_DestroyTexture(cache_);
        cache_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        // Copied pixel for pixel, so no filtering is needed, and none is cheaper.
        if (cache_) SDL_SetTextureScaleMode(cache_, SDL_ScaleModeNearest);
        cacheW_ = w, cacheH_ = h;
    }
    if (!cache_ || SDL_SetRenderTarget(renderer_, cache_) != 0) return false;
    SDL_RenderSetScale(renderer_, static_cast<float>(w) / size_.x, static_cast<float>(h) / size_.y);
    const SDL_Color background = ToSdl(list.background);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, background.a);
    SDL_RenderClear(renderer_);
    // A texture target is drawn upside down, so an edge that falls exactly on a pixel centre would
    // round the other way than on the screen; a hair's shift keeps the kept picture the same.
    top_ = size_.y + 0.005f / pixelScale_;
    PaintItems(list, 0, count);
    top_ = size_.y;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

void SdlPainter::PaintItems(const DrawList& list, std::size_t from, std::size_t to) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = from; i < to; ++i) PaintItem(list.items[i]);
}

void SdlPainter::ApplyClip(const DrawItem* clip) {
    if (!clip || clip->kind != DrawKind::Clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::lround(clip->centre.x - clip->size.x / 2)),
                        static_cast<int>(std::lround(size_.y - clip->centre.y - clip->size.y / 2)),
                        static_cast<int>(std::lround(clip->size.x)), static_cast<int>(std::lround(clip->size.y))};
    SDL_RenderSetClipRect(renderer_, &rect);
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
            const int px = SdlGraphics::RoundPixelSize(item.size.y * pixelScale_ * 0.8f);
            if (SDL_Texture* glyph = graphics_.Text(item.text, SdlGraphics::Regular, px).texture) PaintFilled(item, glyph);
            break;
        }
        case DrawKind::Text: PaintText(item); break;
        case DrawKind::Clip:
        case DrawKind::Unclip: ApplyClip(&item); break;
    }
}

void SdlPainter::PaintText(const DrawItem& item) {
    const int px = SdlGraphics::RoundPixelSize(item.fontSize * pixelScale_);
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
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            for (int v : {a, b, c, a, c, d}) indices[n++] = v;
        }
    SDL_RenderGeometry(renderer_, circle, vertices, 16, indices, n);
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
