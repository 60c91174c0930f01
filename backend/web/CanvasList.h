#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/draw/DrawList.h"
#include "backend/draw/KeptItems.h"

namespace backend {

// Text sizes from the page's own canvas and fonts (DejaVu, shipped with the site) and emoji shapes
// from the site's emoji atlas, so lines break where the page will draw them. Answers are kept, as
// asking the page costs a call into script.
class CanvasMeasurer : public TextMeasurer {
public:
    void SetPixelScale(float scale) override { scale_ = scale; }
    float Width(const std::string& text, FontStyle style, float fontSize) override;
    FontMetrics Metrics(FontStyle style, float fontSize) override;
    bool HasGlyph(char32_t codePoint) override;
    float EmojiAspect(const std::string& emoji) override;
    // Asks the page to make ready, while it is idle, the text sizes a frame may come to measure
    // and draw: the first use of a size costs the page a font (backend/web/site/painter.js).
    void PrepareSizes();

private:
    float scale_ = 1;
    std::unordered_map<std::string, float> widths_;
    std::unordered_map<std::string, FontMetrics> metrics_;
    std::unordered_map<char32_t, bool> glyphs_;
    std::unordered_map<std::string, float> aspects_;
};

// A draw list as the page's painter reads it: numbers in one float array, texts by number. A text
// is handed to the page once, the first time a list uses it.
//   header: size x, size y, background r g b a, portrait, item count, kept count, repaint kept
//           (the first `kept count` items come from the page's kept picture, painted again first
//           when `repaint kept` is 1: backend/draw/KeptItems.h)
//   item:   kind, shape, fill, style, flags (1 flipX, 2 silhouette, 4 animatedTint), centre x y, size x y, rotation,
//           amount, radius, font size, colour r g b a, text number (-1 none), font pixels (Text: the
//           size to draw the run's font at, FontPixelSize, then scaled to the font size)
class CanvasList {
public:
    static constexpr int HeaderFloats = 10;
    static constexpr int ItemFloats = 19;

    // `pixelScale`: output pixels per logical pixel, as the list was measured for.
    void Encode(const DrawList& list, KeptItems::Plan kept, float pixelScale);
    const float* Data() const { return data_.data(); }

private:
    int TextNumber(const std::string& text);

    std::vector<float> data_;
    std::unordered_map<std::string, int> texts_;
};

}  // namespace backend
