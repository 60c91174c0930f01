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

// A draw list as the page's painter reads it: numbers in one float array, a header and then the
// items, texts by number. A text is handed to the page once, the first time a list uses it. These
// two records are the one place the layout is written: the painter reads each field at the offset
// handed to it by name (CanvasList::Layout), so a field added, moved or renamed here reaches it.
struct CanvasHeader {
    float size[2];
    float background[4];  // r g b a
    float portrait;       // 1: the "turn your phone" screen
    float itemCount;
    float keptCount;    // the first `keptCount` items come from the page's kept picture...
    float repaintKept;  // ... painted again first when this is 1 (backend/draw/KeptItems.h)
};
struct CanvasItem {
    float kind, shape, fill, style;
    float flags;  // 1 flipX, 2 silhouette, 4 animatedTint
    float centre[2], size[2];
    float rotation, amount, radius, fontSize;
    float colour[4];   // r g b a
    float text;        // the text's number, -1 for none
    float fontPixels;  // Text: the size to draw the run's font at (FontPixelSize), then scaled to the font size
};

class CanvasList {
public:
    static constexpr int HeaderFloats = sizeof(CanvasHeader) / sizeof(float);
    static constexpr int ItemFloats = sizeof(CanvasItem) / sizeof(float);
    // Both records' sizes and every field's offset by name, as JSON, for the painter.
    static std::string Layout();

    // `pixelScale`: output pixels per logical pixel, as the list was measured for.
    void Encode(const DrawList& list, KeptItems::Plan kept, float pixelScale);
    const float* Data() const { return data_.data(); }

private:
    int TextNumber(const std::string& text);

    std::vector<float> data_;
    bool layoutSent_ = false;
    std::unordered_map<std::string, int> texts_;
};

}  // namespace backend
