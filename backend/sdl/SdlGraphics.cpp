/*
 * Opens the fonts, draws the basic shapes, and turns text and emoji into cached white textures.
 * Load must succeed before text or emoji are asked for, because it fills in the font paths and
 * opens the emoji font. Measuring and drawing go through the same Font cache, so their sizes
 * agree. Text and Emoji stamp what they return with the frame counter, and EndFrame advances that
 * counter and destroys what has gone stale. Fonts, shapes and the emoji surfaces at the font's own
 * size stay until the destructor.
 */
#include "backend/sdl/SdlGraphics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "backend/draw/RichText.h"

namespace backend {

namespace {

constexpr int kShapeSize = 256;
constexpr SDL_Color kWhite{255, 255, 255, 255};

// The surface stays the caller's to free. On failure the result is null.
SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Coverage of a shape in the unit square [-1, 1]^2, sampled 4x4 per pixel for smooth edges where
// the pixel's corners disagree (inside the shape or out of it, one sample will do: start-up is short).
// A `smooth` shape is sampled once at the pixel's centre.
template <class Inside>
SDL_Surface* ShapeSurface(Inside inside, bool smooth = false) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kShapeSize, kShapeSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < kShapeSize; ++y) {
        for (int x = 0; x < kShapeSize; ++x) {
            const auto at = [&](float fx, float fy) {
                // Row 0 is the top, so y is flipped to make 1 the top edge; x = 128 with fx = 0
                // maps to 0, the middle.
                return inside(((x + fx) / kShapeSize) * 2 - 1, 1 - ((y + fy) / kShapeSize) * 2);
            };
            float coverage = 0;
            const float corner = at(0, 0);
            if (smooth) {
                // Coverage counts sixteenths, so a single sample is scaled by 16 to match the 4x4
                // sum. Eight hits out of 16 give 0.5, stored as alpha 128.
                coverage = at(0.5f, 0.5f) * 16;
            } else if (corner == at(1, 0) && corner == at(0, 1) && corner == at(1, 1) && corner == at(0.5f, 0.5f)) {
                coverage = corner * 16;
            } else {
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) coverage += at((sx + 0.5f) / 4, (sy + 0.5f) / 4);
            }
            std::uint8_t* p = pixels + y * surface->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(coverage / 16, 0.f, 1.f) * 255));
        }
    }
    return surface;
}

}  // namespace

SdlGraphics::SdlGraphics(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlGraphics::~SdlGraphics() {
    // This must run while the renderer and SDL_ttf are still up, since destroying the renderer
    // frees its textures too.
    for (auto& [key, cached] : text_) SDL_DestroyTexture(cached.texture.texture);
    for (auto& [key, cached] : emoji_) SDL_DestroyTexture(cached.texture.texture);
    for (auto& [key, native] : emojiNative_) SDL_FreeSurface(native.surface);
    for (auto& shape : shapes_) SDL_DestroyTexture(shape.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (emojiFont_) TTF_CloseFont(emojiFont_);
}

bool SdlGraphics::Load(std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* required : {kTextFont, kBoldFont, kEmojiFont}) {
        if (!fs::is_regular_file(required, ec)) {
            why = fmt::format("font {} is missing (install fonts-dejavu-core and fonts-noto-color-emoji)", required);
            return false;
        }
    }
    emojiFont_ = TTF_OpenFont(kEmojiFont, kEmojiStrike);
    if (!emojiFont_) {
        why = fmt::format("cannot open {}: {}", kEmojiFont, TTF_GetError());
        return false;
    }
    fontFiles_[Regular] = kTextFont;
    fontFiles_[Bold] = kBoldFont;
    // One missing italic file makes both italic styles synthetic: they then use the upright files,
    // and Font slants them.
    syntheticItalic_ = !fs::is_regular_file(kItalicFont, ec) || !fs::is_regular_file(kBoldItalicFont, ec);
    fontFiles_[Italic] = syntheticItalic_ ? kTextFont : kItalicFont;
    fontFiles_[BoldItalic] = syntheticItalic_ ? kBoldFont : kBoldItalicFont;
    // Opening both now makes a bad file fail here rather than at the first drawn text; the opened
    // fonts stay cached.
    if (!Font(Regular, 24) || !Font(Bold, 24)) {
        why = fmt::format("cannot open the text fonts: {}", TTF_GetError());
        return false;
    }
    MakeShapes();
    return true;
}

void SdlGraphics::MakeShapes() {
    const auto make = [&](Shape shape, auto inside, bool smooth = false) {
        SDL_Surface* surface = ShapeSurface(inside, smooth);
        // A shape that cannot be made keeps its empty texture, and Load still succeeds.
        if (!surface) return;
        shapes_[static_cast<int>(shape)] = {ToTexture(renderer_, surface), surface->w, surface->h};
        SDL_FreeSurface(surface);
    };
    make(Shape::Circle, [](float x, float y) { return x * x + y * y <= 1 ? 1.f : 0.f; });
    make(Shape::Ring, [](float x, float y) {
        const float d = x * x + y * y;
        // Squared distances are compared to spare the root; the band runs from 0.8 of the radius
        // to the edge.
        return d <= 1 && d >= 0.8f * 0.8f ? 1.f : 0.f;
    });
    // A glow is a soft falloff rather than a shape: sampled coverage weighted by the distance.
    make(Shape::Glow, [](float x, float y) {
        const float d = std::sqrt(x * x + y * y);
        // The square makes the fade steep near the centre and flat at the rim: halfway out it is
        // 0.25, alpha 64.
        return d >= 1 ? 0.f : (1 - d) * (1 - d);
    }, true);
    make(Shape::Triangle, [](float x, float y) {
        // Pointing up, base at the bottom edge.
        return y >= -1 && y <= 1 - 2 * std::abs(x) ? 1.f : 0.f;
    });
    make(Shape::Diamond, [](float x, float y) { return std::abs(x) + std::abs(y) <= 1 ? 1.f : 0.f; });
}

TTF_Font* SdlGraphics::Font(Style style, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 400);
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFiles_[style].c_str(), pixelSize);
    if (font && syntheticItalic_ && (style == Italic || style == BoldItalic)) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    // A failed open is not cached, so the next call tries again.
    if (font) fonts_[key] = font;
    return font;
}

SdlGraphics::Texture SdlGraphics::Text(const std::string& text, Style style, int pixelSize) {
    if (text.empty() || pixelSize <= 0) return {};
    // Style and size are plain numbers placed first, so colons in the text cannot make two keys
    // collide.
    std::string key = fmt::format("{}:{}:{}", static_cast<int>(style), pixelSize, text);
    if (auto it = text_.find(key); it != text_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Texture texture;
    if (TTF_Font* font = Font(style, pixelSize)) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), kWhite)) {
            texture = {ToTexture(renderer_, surface), surface->w, surface->h};
            SDL_FreeSurface(surface);
        }
    }
    // A failed rendering is stored too, as an empty texture, so it is not retried until the entry
    // is evicted.
    text_[std::move(key)] = {texture, frame_};
    return texture;
}

float SdlGraphics::TextWidth(const std::string& text, Style style, int pixelSize) {
    TTF_Font* font = Font(style, pixelSize);
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

int SdlGraphics::Ascent(Style style, int pixelSize) {
    TTF_Font* font = Font(style, pixelSize);
    return font ? TTF_FontAscent(font) : pixelSize;
}

int SdlGraphics::LineHeight(Style style, int pixelSize) {
    TTF_Font* font = Font(style, pixelSize);
    return font ? TTF_FontHeight(font) : pixelSize;
}

float SdlGraphics::Width(const std::string& text, FontStyle style, float fontSize) {
    const int px = FontPixelSize(fontSize * pixelScale_);
    if (px <= 0) return 0;
    // Measured at the real pixel size, then scaled back: with font size 20 and px 30, 90 pixels
    // become 60 logical.
    return TextWidth(text, static_cast<Style>(style), px) * fontSize / static_cast<float>(px);
}

FontMetrics SdlGraphics::Metrics(FontStyle style, float fontSize) {
    const int px = FontPixelSize(fontSize * pixelScale_);
    const float toLogical = fontSize / static_cast<float>(std::max(px, 1));
    return {static_cast<float>(Ascent(static_cast<Style>(style), px)) * toLogical,
            static_cast<float>(LineHeight(static_cast<Style>(style), px)) * toLogical};
}

bool SdlGraphics::TextHasGlyph(char32_t cp) {
    TTF_Font* font = Font(Regular, 24);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
}

// A null surface is cached as well and means the font has no picture. The entry is never evicted,
// so the aspect is worked out without rendering again.
SdlGraphics::Native& SdlGraphics::EmojiSurface(const std::string& emoji) {
    if (auto it = emojiNative_.find(emoji); it != emojiNative_.end()) return it->second;
    Native native;
    std::size_t pos = 0;
    const char32_t first = emoji.empty() ? 0 : NextCodePoint(emoji, pos);
    if (first && TTF_GlyphIsProvided32(emojiFont_, static_cast<Uint32>(first))) {
        if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(emojiFont_, emoji.c_str(), kWhite)) {
            // The silhouette step masks whole 32-bit pixels and relies on this format.
            native.surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(drawn);
        }
    }
    return emojiNative_[emoji] = native;
}

float SdlGraphics::EmojiAspect(const std::string& emoji) {
    const SDL_Surface* s = EmojiSurface(emoji).surface;
    return s && s->h > 0 ? static_cast<float>(s->w) / static_cast<float>(s->h) : 0.f;
}

SdlGraphics::Texture SdlGraphics::Emoji(const std::string& emoji, int pixelHeight, bool silhouette) {
    SDL_Surface* native = EmojiSurface(emoji).surface;
    if (!native) return {};
    // A few sizes per picture: big ones use the font's own bitmap, small ones a shrunk copy,
    // since the GPU's linear filter alone makes a large shrink grainy.
    static const int ladder[] = {16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96};
    int height = native->h;
    // For a native height of 128 the limit is 96: a request for 30 takes 32, while 90 finds no
    // step and keeps 128.
    for (int step : ladder)
        if (step >= pixelHeight && step < native->h * 3 / 4) {
            height = step;
            break;
        }
    // Heights are positive, so the minus sign keeps silhouettes apart from coloured pictures.
    const auto key = std::make_pair(emoji, silhouette ? -height : height);
    if (auto it = emoji_.find(key); it != emoji_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    SDL_Surface* current = native;
    SDL_Surface* owned = nullptr;
    const auto shrinkTo = [&](int w, int h) {
        SDL_Surface* next = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!next) return false;
        SDL_SoftStretchLinear(current, nullptr, next, nullptr);
        // Only freed after the stretch, which may have read from it.
        if (owned) SDL_FreeSurface(owned);
        owned = current = next;
        return true;
    };
    // Halving first keeps each linear shrink small enough to use every source pixel. From 128 down
    // to 40 it stops at 64, and the next line does the rest, taking the width from the native size
    // so rounding does not add up.
    while (current->h / 2 >= height && shrinkTo(current->w / 2, current->h / 2)) {
    }
    if (current->h != height) shrinkTo(static_cast<int>(std::lround(static_cast<double>(native->w) * height / native->h)), height);
    if (silhouette) {
        // Whitening works on a copy, or the cached native surface would lose its colours.
        if (current == native) owned = current = SDL_DuplicateSurface(native);
        if (!current) return {};
        for (int y = 0; y < current->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(current->pixels) + y * current->pitch);
            for (int x = 0; x < current->w; ++x) row[x] |= 0x00FFFFFFu;  // ARGB8888: keep alpha, white colour
        }
    }
    Texture texture{ToTexture(renderer_, current), current->w, current->h};
    if (owned) SDL_FreeSurface(owned);
    emoji_[key] = {texture, frame_};
    return texture;
}

void SdlGraphics::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    const auto evict = [&](auto& cache, std::uint64_t age) {
        for (auto it = cache.begin(); it != cache.end();) {
            // Text last used in frame 100 goes in the sweep at frame 420. Callers must fetch
            // textures afresh rather than hold them across frames, as a held one may be destroyed
            // here.
            if (it->second.lastUsed + age < frame_) {
                SDL_DestroyTexture(it->second.texture.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(text_, 300);
    evict(emoji_, 3600);
}

}  // namespace backend
