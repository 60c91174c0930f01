#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace backend {

// One frame as plain items that any painter can paint in order, without seeing the scene.
// Positions are logical pixels of the list's screen, origin at the bottom left, y up.
// backend/draw/README.md describes the format for painter authors.
enum class DrawKind : std::uint8_t {
    Shape,   // a filled shape in the item's box
    Emoji,   // a picture from the colour emoji font, stretched over the box (already fitted to its shape)
    Glyph,   // a symbol from the text font, its line box stretched over the box, tinted by the colour
    Text,    // one run of text on one line
    Clip,    // from here on only the box is painted
    Unclip,  // the clip ends
};

enum class DrawShape : std::uint8_t { Rect, RoundRect, Circle, Ring, Glow, Triangle, Diamond, Frame };
enum class DrawFill : std::uint8_t { Horizontal, Vertical, Radial };
enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct DrawItem {
    DrawKind kind = DrawKind::Shape;
    DrawShape shape = DrawShape::Rect;  // Shape
    DrawFill fill = DrawFill::Horizontal;
    FontStyle style = FontStyle::Regular;  // Text
    bool flipX = false;       // mirrored left to right inside its box
    bool silhouette = false;  // Emoji: only its shape, in the colour
    bool animatedTint = false;  // Emoji: an animation tints it, so its colour changes frame by frame
    platform::Vec2 centre;    // the box's centre; Text: the left end of the baseline
    platform::Vec2 size;      // the box, before rotation; Text: the run's width and line height
    float rotation = 0;       // degrees counter-clockwise about `centre`
    float amount = 1;         // how much of the box is filled, 0..1, the way `fill` runs
    float radius = 0;         // RoundRect: the corners' radius
    float fontSize = 0;       // Text: logical pixels
    platform::Color color;    // multiplies the picture; straight (not premultiplied) alpha
    std::string text;         // Emoji, Glyph: the picture's text; Text: the run

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    platform::Vec2 size{1280, 720};  // the logical screen; painters letterbox it into their output
    platform::Color background;      // under everything, the letterbox bars included
    bool portrait = false;           // the "turn your phone" screen: the game is not shown
    std::vector<DrawItem> items;
};

// The pixel size a painter draws and measures a font at for `pixels` output pixels: whole sizes up
// to 48, then every fourth, the run then scaled to the size asked. Each size costs the painter a font
// of its own, and a label whose scale is animated would otherwise ask for a new one every frame.
inline int FontPixelSize(float pixels) {
    if (!(pixels > 0)) return 0;
    if (pixels <= 48) return std::max(1, static_cast<int>(std::lround(pixels)));
    return std::min(400, static_cast<int>(std::lround(pixels / 4)) * 4);
}

struct FontMetrics {
    float ascent = 0;  // baseline to the top of the line box
    float height = 0;  // the line box
};

// Text sizes as the painter's fonts have them, so line breaks and placement are worked out once
// for every painter. All sizes in logical pixels.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Output pixels per logical pixel of the coming list, told before any measuring: fonts drawn
    // at whole pixel sizes measure a little differently at each.
    virtual void SetPixelScale(float) {}
    virtual float Width(const std::string& text, FontStyle style, float fontSize) = 0;
    virtual FontMetrics Metrics(FontStyle style, float fontSize) = 0;
    // Whether the text font draws this code point (else it comes from the emoji font).
    virtual bool HasGlyph(char32_t codePoint) = 0;
    // Width over height of an emoji picture; 0 when the emoji font has none.
    virtual float EmojiAspect(const std::string& emoji) = 0;
};

}  // namespace backend
