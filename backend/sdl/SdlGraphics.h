#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "backend/draw/DrawList.h"

namespace backend {

// Fonts and every texture the renderer draws with: shapes made at start-up, emoji rendered once
// per picture and size, text rendered white once per text, style and pixel size (colour is a
// modulation, so one texture serves every colour). Textures not used for a while are dropped.
// It measures text for the draw list with the same fonts it draws with.
class SdlGraphics : public TextMeasurer {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // pixels
    };
    enum class Shape { Circle, Ring, Glow, Triangle, Diamond, Count };
    enum Style { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

    static constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kItalicFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
    static constexpr const char* kBoldItalicFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";
    // The emoji font is a bitmap font with one strike.
    static constexpr int kEmojiStrike = 109;

    explicit SdlGraphics(SDL_Renderer* renderer);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    // Opens the fonts and makes the shapes; false with a reason on a missing font.
    bool Load(std::string& why);

    Texture ShapeTexture(Shape shape) const { return shapes_[static_cast<int>(shape)]; }
    // An emoji picture about `pixelHeight` pixels high (never above the font's own size);
    // an empty texture when the font has no such picture.
    // `silhouette`: the picture's shape in plain white, for outlines.
    Texture Emoji(const std::string& emoji, int pixelHeight, bool silhouette = false);

    // Text rendered white at a pixel size; sizes are rounded so animated scales reuse textures.
    Texture Text(const std::string& text, Style style, int pixelSize);
    float TextWidth(const std::string& text, Style style, int pixelSize);
    int Ascent(Style style, int pixelSize);
    int LineHeight(Style style, int pixelSize);
    bool TextHasGlyph(char32_t cp);

    // The draw list's measures, in logical pixels at the pixel scale last set.
    void SetPixelScale(float pixelScale) override { pixelScale_ = pixelScale > 0 ? pixelScale : 1; }
    float Width(const std::string& text, FontStyle style, float fontSize) override;
    FontMetrics Metrics(FontStyle style, float fontSize) override;
    bool HasGlyph(char32_t codePoint) override { return TextHasGlyph(codePoint); }
    float EmojiAspect(const std::string& emoji) override;

    // Drops textures that were not used during the last few hundred frames.
    void EndFrame();

private:
    TTF_Font* Font(Style style, int pixelSize);
    struct Cached {
        Texture texture;
        std::uint64_t lastUsed = 0;
    };
    struct Native {
        SDL_Surface* surface = nullptr;  // as the font drew it, ARGB8888
    };
    Native& EmojiSurface(const std::string& emoji);
    void MakeShapes();

    SDL_Renderer* renderer_;
    TTF_Font* emojiFont_ = nullptr;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::string fontFiles_[4];
    bool syntheticItalic_ = false;
    Texture shapes_[static_cast<int>(Shape::Count)];
    std::unordered_map<std::string, Native> emojiNative_;
    std::map<std::pair<std::string, int>, Cached> emoji_;
    std::unordered_map<std::string, Cached> text_;
    std::uint64_t frame_ = 0;
    float pixelScale_ = 1;
};

}  // namespace backend
