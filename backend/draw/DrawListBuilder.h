#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/draw/DrawList.h"
#include "backend/draw/RichText.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Camera;
}

namespace backend {

// Turns the scene graph into one frame's draw list: world objects through the main camera, canvas
// subtrees in screen units over them; each group by sorting order, then tree order. What each
// render component becomes is described in backend/draw/README.md.
class DrawListBuilder {
public:
    // `outputPixels`: the painter's output in pixels. It sets how sharp text and emoji are made and
    // the screen's shape: taller than wide gets the "turn your phone" screen instead of the game.
    const DrawList& Build(const platform::Engine& engine, TextMeasurer& measurer, platform::Vec2 outputPixels);
    const DrawList& List() const { return list_; }
    // Output pixels per logical pixel of the last list.
    float PixelScale() const { return pixelScale_; }
    bool showPressAreas = false;

    // A 2D affine map in logical screen coordinates (y up).
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        platform::Vec2 Apply(platform::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
        Affine operator*(const Affine& o) const {
            return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                    a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
        }
        float Scale() const;
        float RotationDegrees() const;
    };

    static constexpr platform::Color kBackground{0x1b / 255.f, 0x14 / 255.f, 0x10 / 255.f, 1};

private:
    enum class Kind { Sprite, Image, Label, Particles };
    struct Context {
        bool screen = false;
        int canvasOrder = 0;
        int canvasRank = 0;
        Affine m;
        float alpha = 1;
        platform::Color tint;
        bool animatedTint = false;  // an animation's look is part of `tint`
        // Inside a scrolling viewport: only this box of the screen shows (lower left, upper right).
        bool clipped = false;
        platform::Vec2 clipLo, clipHi;
    };
    struct Item {
        Kind kind;
        const platform::Component* component;
        Context context;
        int sortingOrder;
        int sequence;
    };
    enum class PictureKind { None, Rect, RoundRect, Shape, Emoji, Glyph, Unknown };
    struct PictureInfo {
        PictureKind kind = PictureKind::None;
        DrawShape shape = DrawShape::Circle;
    };
    struct CachedLayout {
        std::vector<TextLine> lines;
        std::uint64_t lastUsed = 0;
    };
    // What a layout depends on. Sizes are kept to hundredths (widths to tenths): a size that is
    // animated shares the layout of one a hair away.
    struct LayoutKey {
        std::string text, shortText;
        long fontSize, maxWidth, minFontSize;
        float pixelScale;
        platform::Color color;
        bool rich, oneLine;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct LayoutKeyHash {
        std::size_t operator()(const LayoutKey& key) const;
    };
    // Where a sprite or image of `authoredSize` lands on screen: centre, size, rotation, the pixels
    // per authored unit, and whether its scale mirrors it.
    struct Placement {
        platform::Vec2 centre;
        platform::Vec2 size;
        float rotation;
        float unit;
        bool mirrored;
    };

    void BuildGame(const platform::Engine& engine);
    // Paints what follows inside `context`'s viewport, or the whole screen; false when that is empty.
    bool ClipTo(const Context& context);
    void BuildTurnYourPhone(platform::Vec2 outputPixels);
    void RemoveCovered();
    void Walk(const platform::GameObject& object, Context context);
    platform::Vec2 ScreenPosition(const platform::GameObject& object, const Context& context) const;
    float Unit(const Context& context) const;
    Placement Place(const Item& item, platform::Vec2 authoredSize) const;
    void AddSprite(const Item& item);
    void AddImage(const Item& item);
    void AddParticles(const Item& item);
    void AddPressAreas(const platform::Engine& engine);
    // A label's text and how it is set: what AddText and Layout need of a TextLabel.
    struct LabelText {
        const std::string& text;
        bool rich;
        platform::Color color;
        platform::TextAlign align;
        // One line, shrinking to minFontSize (in the same scale as the font size), then the short
        // form, then cut (TextLabel::oneLine).
        bool oneLine = false;
        float minFontSize = 0;
        std::string shortText = {};
    };
    // Lays out and adds a text in a box around `centre`; `base` tints every run.
    void AddText(const LabelText& text, float fontSize, platform::Vec2 box, platform::Vec2 centre, float rotation,
                 platform::Color base);

    const PictureInfo& Picture(const std::string& name);
    void AddPicture(const std::string& picture, platform::Vec2 centre, platform::Vec2 size, float rotation, bool flipX,
                    platform::Color color, platform::Image::Fill fill = platform::Image::Fill::Horizontal,
                    float amount = 1, bool silhouette = false);
    void AddOutline(const std::string& picture, platform::Vec2 centre, platform::Vec2 size, float rotation, bool flipX,
                    float thickness, float alpha);
    void AddShape(DrawShape shape, platform::Vec2 centre, platform::Vec2 size, platform::Color color, float rotation = 0);
    const std::vector<TextLine>& Layout(const LabelText& text, float fontSize, float maxWidth);
    bool OnScreen(platform::Vec2 centre, platform::Vec2 size) const;

    DrawList list_;
    TextMeasurer* measurer_ = nullptr;
    const platform::Engine* engine_ = nullptr;
    const platform::Camera* camera_ = nullptr;
    float ppu_ = 1;  // logical pixels per world unit
    // Whether the pictures added now are tinted by an animation (the item's context says).
    bool animatedTint_ = false;
    // The clip in force while items are added, and what shows of the screen through it.
    bool clipped_ = false;
    platform::Vec2 clipLo_, clipHi_;
    float pixelScale_ = 1;
    double time_ = 0;
    int canvasCount_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<Item> items_;
    std::unordered_map<std::string, PictureInfo> pictures_;
    std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts_;
    std::unordered_map<const platform::Component*, float> outlined_;  // sprite -> outline thickness in world units
};

}  // namespace backend
