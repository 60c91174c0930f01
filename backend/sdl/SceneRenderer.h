#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "backend/draw/RichText.h"
#include "backend/sdl/SdlGraphics.h"
#include "platform/Engine.h"
#include "platform/ui/Image.h"

namespace platform {
class Camera;
class TextLabel;
}

namespace backend {

// Draws the scene graph in the logical screen: world objects through the main camera, canvas
// subtrees in screen units over them; each group by sorting order, then tree order.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, SdlGraphics& graphics);

    // `pixelScale`: output pixels per logical pixel, so text and emoji are made sharp.
    void Draw(const platform::Engine& engine, float pixelScale);
    bool showPressAreas = false;
    int DrawnItems() const { return drawnItems_; }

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

private:
    enum class Kind { Sprite, Image, Label, Particles };
    struct Context {
        bool screen = false;
        int canvasOrder = 0;
        int canvasRank = 0;
        Affine m;
        float alpha = 1;
        platform::Color tint;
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
        SdlGraphics::Shape shape = SdlGraphics::Shape::Circle;
    };
    struct Box {  // relative to a centre, unrotated, y up
        float x0, y0, x1, y1;
    };
    struct CachedLayout {
        std::vector<TextLine> lines;
        std::uint64_t lastUsed = 0;
    };

    void Walk(const platform::GameObject& object, Context context);
    platform::Vec2 ScreenPosition(const platform::GameObject& object, const Context& context) const;
    float Unit(const Context& context) const;

    // Where a sprite or image of `authoredSize` lands on screen: centre, size, rotation, the pixels
    // per authored unit, and whether its scale mirrors it.
    struct Placement {
        platform::Vec2 centre;
        platform::Vec2 size;
        float rotation;
        float unit;
        bool mirrored;
    };
    Placement Place(const Item& item, platform::Vec2 authoredSize) const;
    void DrawSprite(const Item& item);
    void DrawImage(const Item& item);
    void DrawLabel(const Item& item);
    void DrawParticles(const Item& item);
    void DrawPressAreas(const platform::Engine& engine);

    const PictureInfo& Picture(const std::string& name);
    void DrawPicture(const std::string& picture, platform::Vec2 centre, platform::Vec2 size, float rotation, bool flipX,
                     platform::Color color, platform::Image::Fill fill = platform::Image::Fill::Horizontal,
                     float amount = 1, bool silhouette = false);
    void DrawOutline(const std::string& picture, platform::Vec2 centre, platform::Vec2 size, float rotation, bool flipX,
                     float thickness, float alpha);
    void DrawQuad(SDL_Texture* texture, Box local, Box uv, platform::Vec2 centre, float rotation, SDL_Color color);
    void DrawRoundRect(Box local, float radius, platform::Vec2 centre, float rotation, SDL_Color color);
    void DrawFan(SDL_Texture* texture, platform::Vec2 half, float amount, platform::Vec2 centre, float rotation,
                 SDL_Color color, bool flipX);
    const std::vector<TextLine>& Layout(const platform::TextLabel& label, float fontSize, float maxWidth);
    bool OnScreen(platform::Vec2 centre, platform::Vec2 size) const;

    SDL_Renderer* renderer_;
    SdlGraphics& graphics_;
    const platform::Engine* engine_ = nullptr;
    const platform::Camera* camera_ = nullptr;
    float ppu_ = 1;  // logical pixels per world unit
    float pixelScale_ = 1;
    float screenW_ = 1280, screenH_ = 720;
    double time_ = 0;
    int canvasCount_ = 0;
    int drawnItems_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<Item> items_;
    std::vector<SDL_Vertex> vertices_;
    std::unordered_map<std::string, PictureInfo> pictures_;
    std::unordered_map<std::string, CachedLayout> layouts_;
    std::unordered_map<const platform::Component*, float> outlined_;  // sprite -> outline thickness in world units
};

}  // namespace backend
