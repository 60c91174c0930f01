/*
 * Turns the scene of an Engine into a flat DrawList that a painter runs through from first item to
 * last. Build picks between the game and the upright-screen notice; for the game, Walk first
 * gathers drawable components with the transform, tint and clip inherited from their parents, then
 * the sorted items become shapes, pictures and text. The walk must be finished before painting
 * starts, because outlines and paint order are known only then. Clip state, pixel scale and the
 * current animated-tint flag are members that the Add methods read, so they have to be set before
 * those run. Text layouts and picture lookups are kept between frames.
 */
#include "backend/draw/DrawListBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "backend/draw/AnimationLooks.h"
#include "backend/draw/Particles.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Material.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Toggle.h"

namespace backend {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

namespace {

constexpr float DegToRad = 3.14159265f / 180.f;

// Works channel by channel, alpha included, so Color{} serves as the neutral tint and nested tints
// simply multiply up.
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Shade(Color base, const Color& tint, float alpha) {
    Color c = Multiply(base, tint);
    c.a *= alpha;
    return c;
}

// Builds the turn and scale about the origin, then picks the translation that brings the pivot to
// pivot + offset. With pivot (100, 50), scale 2, no turn and no offset, the pivot first lands on
// (200, 100), so the translation is (-100, -50) and the pivot stays where it was.
DrawListBuilder::Affine AroundPivot(Vec2 pivot, Vec2 offset, float scale, float degrees) {
    const float r = degrees * DegToRad, cs = std::cos(r) * scale, sn = std::sin(r) * scale;
    DrawListBuilder::Affine m{cs, sn, -sn, cs, 0, 0};
    const Vec2 moved = m.Apply(pivot);
    m.tx = pivot.x + offset.x - moved.x;
    m.ty = pivot.y + offset.y - moved.y;
    return m;
}

// Counter-clockwise with y up, the same sense as DrawItem::rotation, so the pieces of a turned
// label stay in line with each other.
Vec2 Rotate(Vec2 p, float degrees) {
    const float r = degrees * DegToRad, cs = std::cos(r), sn = std::sin(r);
    return {p.x * cs - p.y * sn, p.x * sn + p.y * cs};
}

// Exact comparison is enough here: a resting look carries the default values, and Walk then leaves
// the context untouched.
bool IsIdentity(const Look& look) {
    return look.offset == Vec2{} && look.scale == 1 && look.rotation == 0 && look.alpha == 1 && look.tint == Color{};
}

// The bits match the values of FontStyle: bold gives 1, italic 2, both 3, which is BoldItalic.
// Reordering that enum would break this cast.
FontStyle StyleOf(const TextRun& run) {
    return static_cast<FontStyle>((run.bold ? 1 : 0) | (run.italic ? 2 : 0));
}

DrawFill FillOf(platform::Image::Fill fill) {
    switch (fill) {
        case platform::Image::Fill::Horizontal: return DrawFill::Horizontal;
        case platform::Image::Fill::Vertical: return DrawFill::Vertical;
        case platform::Image::Fill::Radial: return DrawFill::Radial;
    }
    // Reached only by a value outside the enum.
    return DrawFill::Horizontal;
}

DrawItem Boxed(DrawKind kind, Vec2 centre, Vec2 size, float rotation, Color color) {
    DrawItem item;
    item.kind = kind;
    item.centre = centre;
    item.size = size;
    item.rotation = rotation;
    item.color = color;
    return item;
}

constexpr float kEmojiInTextHeight = 1.1f;  // emoji in a label stand a little taller than the letters
constexpr float kPortraitWidth = 720;        // logical width of the "turn your phone" screen

}  // namespace

// The determinant is the factor by which areas grow, so its root is the factor for lengths: a
// uniform scale of 2 gives 4 and then 2. The absolute value keeps the root defined for a mirroring
// matrix.
float DrawListBuilder::Affine::Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
// The direction the x axis is turned to. A positive uniform scale cancels out in atan2, and the
// result lies between -180 and 180.
float DrawListBuilder::Affine::RotationDegrees() const { return std::atan2(b, a) / DegToRad; }

// The answer is a reference to the builder's own list, which the next call clears and fills again.
// The measurer and engine are kept as plain pointers for the methods below, so both must outlive
// the call.
const DrawList& DrawListBuilder::Build(const platform::Engine& engine, TextMeasurer& measurer, Vec2 outputPixels) {
    ++frame_;
    measurer_ = &measurer;
    engine_ = &engine;
    list_.items.clear();
    list_.background = kBackground;
    // A square output counts as landscape. Asking for a width above zero also protects the
    // division by it in BuildTurnYourPhone.
    list_.portrait = outputPixels.y > outputPixels.x && outputPixels.x > 0;
    if (list_.portrait) {
        BuildTurnYourPhone(outputPixels);
    } else {
        list_.size = engine.screenSize;
        // The smaller ratio lets the whole logical screen fit: 1920 x 1200 pixels for 1280 x 720
        // gives min(1.5, 1.67) = 1.5, with bars above and below. An output without a size falls
        // back to 1.
        pixelScale_ = outputPixels.x > 0 && outputPixels.y > 0
                          ? std::min(outputPixels.x / list_.size.x, outputPixels.y / list_.size.y)
                          : 1;
        // Has to come before BuildGame, which measures text. The same scale is part of the layout
        // key, so lines measured at another scale are not reused.
        measurer.SetPixelScale(pixelScale_);
        BuildGame(engine);
    }
    // Sweeps once in 60 frames and drops layouts unused for more than 300: one last used in frame
    // 100 survives the sweep at 360 and goes at 420. By now no reference handed out by Layout is
    // in use any more.
    if (frame_ % 60 == 0)
        std::erase_if(layouts_, [&](const auto& entry) { return entry.second.lastUsed + 300 < frame_; });
    return list_;
}

void DrawListBuilder::BuildGame(const platform::Engine& engine) {
    // Read once, so looks and particles of one frame agree on the moment they show.
    time_ = engine.clock.Time();
    camera_ = platform::Camera::Main();
    // Logical pixels per world unit. The orthographic size is half the visible height, so 720
    // pixels over a size of 5 give 72. Without a usable camera a unit counts as one pixel.
    ppu_ = camera_ && camera_->orthographicSize > 0 ? list_.size.y / (2 * camera_->orthographicSize) : 1;

    // These hold pointers into the scene as it is in this frame, so they are emptied before the
    // walk rather than carried over.
    items_.clear();
    outlined_.clear();
    canvasCount_ = 0;
    for (const auto& root : engine.Roots()) Walk(*root, Context{});
    // The world comes before canvases, since false sorts before true; then canvas order, the
    // canvas's place in the walk, the component's own order and its place in the walk. The
    // sequence number differs for each item, so ties cannot arise and the unstable std::sort still
    // gives the same order from frame to frame.
    std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        const auto key = [](const Item& i) {
            return std::make_tuple(i.context.screen, i.context.canvasOrder, i.context.canvasRank, i.sortingOrder, i.sequence);
        };
        return key(x) < key(y);
    });

    // Nothing leaves the game's screen, whatever shape the window has around it.
    list_.items.push_back(Boxed(DrawKind::Clip, list_.size * 0.5f, list_.size, 0, Color{}));
    // These members mirror the Clip item just added. ClipTo compares against them and OnScreen
    // culls by them, so they must change together with the list.
    clipped_ = false;
    clipLo_ = {}, clipHi_ = list_.size;
    for (const Item& item : items_) {
        if (!ClipTo(item.context)) continue;
        // AddPicture takes no context, so the flag is handed to it through this member.
        animatedTint_ = item.context.animatedTint;
        switch (item.kind) {
            case Kind::Sprite: AddSprite(item); break;
            case Kind::Image: AddImage(item); break;
            case Kind::Label: {
                const auto& label = static_cast<const platform::TextLabel&>(*item.component);
                if (label.text.empty()) break;
                const Context& ctx = item.context;
                const GameObject& object = label.gameObject();
                const platform::Vec3 scale = object.LossyScale();
                // The box goes with the object's space (world units in the world); the font size is
                // always in logical pixels, so text in the world stays readable whatever the camera shows.
                const float k = Unit(ctx) * ctx.m.Scale();
                // The player's text size scales every label; a one-line label's least size with it.
                const float size = label.fontSize * engine.textScale * std::abs(scale.y) * ctx.m.Scale();
                // Keeps the ratio between least size and font size: with 40 and a least of 20, a
                // final size of 60 gives 30. The floor of 0.01 avoids dividing by a zero font
                // size.
                const float least = label.minFontSize * size / std::max(label.fontSize, 0.01f);
                // The label's own colour goes in with the spec, while the inherited tint and alpha
                // go in separately as the base. The base is not part of the layout key, so a
                // fading or flashing label does not need a new layout for each shade.
                AddText({label.text, label.rich, label.color, label.align, label.oneLine, least, label.shortText}, size,
                        {label.size.x * std::abs(scale.x) * k, label.size.y * std::abs(scale.y) * k},
                        ctx.m.Apply(ScreenPosition(object, ctx)), object.WorldRotationZ() + ctx.m.RotationDegrees(),
                        Shade(Color{}, ctx.tint, ctx.alpha));
                break;
            }
            case Kind::Particles: AddParticles(item); break;
        }
    }
    // Brings back the full screen clip, or the press areas would be cut to the last viewport
    // painted.
    ClipTo(Context{});
    if (showPressAreas) AddPressAreas(engine);
    list_.items.push_back(Boxed(DrawKind::Unclip, {}, {}, 0, Color{}));
    // Needs the complete list, because what hides an item is painted after it.
    RemoveCovered();
}

// Clips never nest (the desktop's painter keeps one clip rectangle): a viewport's clip takes the
// screen's place and gives it back.
bool DrawListBuilder::ClipTo(const Context& context) {
    // Both corners are limited to the screen, so a viewport hanging over the edge cannot open the
    // letterbox bars to painting.
    const Vec2 lo = context.clipped ? Vec2{std::max(context.clipLo.x, 0.f), std::max(context.clipLo.y, 0.f)} : Vec2{};
    const Vec2 hi = context.clipped ? Vec2{std::min(context.clipHi.x, list_.size.x), std::min(context.clipHi.y, list_.size.y)}
                                    : list_.size;
    // The clip in force stays as it was, and the caller skips the item.
    if (hi.x <= lo.x || hi.y <= lo.y) return false;  // nothing of it shows
    // Neighbouring items under the same clip share one Clip and Unclip pair.
    if (context.clipped == clipped_ && lo == clipLo_ && hi == clipHi_) return true;
    // A clip that nothing was painted in is replaced.
    if (list_.items.back().kind == DrawKind::Clip) {
        // The list cannot be empty here, as BuildGame puts the screen's clip in first. Taking that
        // unused Clip out without an Unclip keeps the pairs balanced.
        list_.items.pop_back();
    } else {
        list_.items.push_back(Boxed(DrawKind::Unclip, {}, {}, 0, Color{}));
    }
    list_.items.push_back(Boxed(DrawKind::Clip, (lo + hi) * 0.5f, hi - lo, 0, Color{}));
    clipped_ = context.clipped, clipLo_ = lo, clipHi_ = hi;
    return true;
}

// Whatever lies wholly under a later opaque rectangle would only be painted over: filling pixels
// is what a frame costs, on the desktop's software renderers as on a phone.
void DrawListBuilder::RemoveCovered() {
    // Goes from the last painted item to the first and collects opaque rectangles on the way, so
    // the covers known at any point are painted later than the item being tested.
    struct Rect {
        float x0, y0, x1, y1;
    };
    std::vector<Rect> covers;
    std::vector<bool> hidden(list_.items.size(), false);
    for (std::size_t i = list_.items.size(); i-- > 0;) {
        const DrawItem& item = list_.items[i];
        if (item.kind == DrawKind::Clip || item.kind == DrawKind::Unclip) {
            covers.clear();  // a cover painted under another clip may not reach as far
            continue;
        }
        // A bound that holds whatever the rotation: the box's half diagonal at most (a text's
        // box starts at its baseline's left end).
        const float reach = item.kind == DrawKind::Text ? std::abs(item.size.x) + std::abs(item.size.y)
                                                        : std::max(std::abs(item.size.x), std::abs(item.size.y));
        // For a 100 x 40 box the reach is 100, while its corners lie about 54 from the centre. Too
        // large a bound only means that an item is kept; too small a one could remove something
        // visible.
        const Rect bound{item.centre.x - reach, item.centre.y - reach, item.centre.x + reach, item.centre.y + reach};
        // One cover has to hold the whole bound. Two rectangles that hide an item only between
        // them do not count.
        for (const Rect& c : covers)
            if (bound.x0 >= c.x0 && bound.y0 >= c.y0 && bound.x1 <= c.x1 && bound.y1 <= c.y1) {
                hidden[i] = true;
                break;
            }
        // Only a plain, unturned, completely filled and opaque rectangle surely paints all of its
        // box. A hidden one need not be added, since the cover that hides it reaches at least as
        // far.
        if (!hidden[i] && item.kind == DrawKind::Shape && item.shape == DrawShape::Rect && item.rotation == 0 &&
            item.amount >= 1 && item.color.a >= 1)
            covers.push_back({item.centre.x - item.size.x / 2, item.centre.y - item.size.y / 2,
                              item.centre.x + item.size.x / 2, item.centre.y + item.size.y / 2});
    }
    // The predicate gets no index, so it counts along and relies on the items being visited in
    // list order. The counter is captured by reference so that copies of the predicate share it.
    std::size_t i = 0;
    std::erase_if(list_.items, [&](const DrawItem&) { return hidden[i++]; });
}

// An upright screen cannot show the game readably: it asks to turn the phone instead.
void DrawListBuilder::BuildTurnYourPhone(Vec2 outputPixels) {
    // The width is fixed and the height follows the output's shape, so no bars are left: 1080 x
    // 2340 pixels become 720 x 1560 at a pixel scale of 1.5.
    list_.size = {kPortraitWidth, kPortraitWidth * outputPixels.y / outputPixels.x};
    // Clears what an earlier game frame left behind. With an old clip rectangle in place OnScreen
    // could cull the pictures below, and an old tint flag would be copied into their items.
    clipped_ = false;
    animatedTint_ = false;
    clipLo_ = {}, clipHi_ = list_.size;
    pixelScale_ = outputPixels.x / list_.size.x;
    measurer_->SetPixelScale(pixelScale_);
    const Vec2 middle = list_.size * 0.5f;
    AddShape(DrawShape::Rect, middle, list_.size, Color::FromRgba(0x2a1d14ff));
    AddShape(DrawShape::Glow, middle + Vec2{0, 150}, {560, 560}, Color::FromRgba(0xffc86433));
    // The phone lies on its side, with the turn shown beside it.
    AddPicture("📱", middle + Vec2{0, 150}, {260, 260}, -90, false, Color{});
    AddPicture("🔄", middle + Vec2{150, 250}, {100, 100}, 0, false, Color{});
    static const std::string title = "<b>Turn your phone</b>";
    static const std::string hint = "Tavrinel plays in landscape.\nThe game waits until you turn it.";
    AddText({title, true, Color::FromRgba(0xf5e6c8ff), platform::TextAlign::Center}, 56, {660, 80},
            middle + Vec2{0, -80}, 0, Color{});
    AddText({hint, false, Color::FromRgba(0xd8c3a0ff), platform::TextAlign::Center}, 34, {660, 120},
            middle + Vec2{0, -190}, 0, Color{});
}

// Canvas objects already stand in logical pixels; world objects go through the camera when there
// is one. The looks gathered in context.m are not applied here, so callers that want them do it
// themselves.
Vec2 DrawListBuilder::ScreenPosition(const GameObject& object, const Context& context) const {
    const platform::Vec3 position = object.Position();
    if (context.screen || !camera_) return position.XY();
    return camera_->WorldToScreen(position);
}

float DrawListBuilder::Unit(const Context& context) const { return context.screen ? 1.f : ppu_; }

// The context comes in by value: what an object changes reaches its components and children, but
// not its siblings. Components are queued before the children, so at equal order a parent is
// painted beneath them.
void DrawListBuilder::Walk(const GameObject& object, Context context) {
    // Leaves out the whole branch, children included.
    if (!object.activeSelf() || object.IsDestroying()) return;
    // A canvas starts its own coordinate space, so looks above it no longer move its content,
    // though their tint and alpha carry on. The rank keeps canvases of equal order apart, so their
    // items do not mix.
    if (const auto* canvas = object.GetComponent<platform::Canvas>(); canvas && canvas->enabled) {
        context.screen = true;
        context.canvasOrder = canvas->sortingOrder;
        context.canvasRank = ++canvasCount_;
        context.m = {};
    }
    if (const auto* animator = object.GetComponent<platform::Animator>(); animator && animator->enabled) {
        const Look look = LookAfterTrigger(animator->LastTrigger(), time_ - animator->LastTriggerTime());
        if (!IsIdentity(look)) {
            const float unit = context.screen ? kLookUnitPixels : ppu_;
            // The pivot is the object's place before any look, because the looks of its parents
            // are already in the matrix on the left. An offset of 0.1 moves an object on a canvas
            // by 7.2 pixels.
            context.m = context.m * AroundPivot(ScreenPosition(object, context), look.offset * unit, look.scale, look.rotation);
            context.alpha *= look.alpha;
            context.tint = Multiply(context.tint, look.tint);
            // Once set, it stays set for everything below, as the children are tinted along with
            // this object.
            context.animatedTint = context.animatedTint || look.tint != Color{};
        }
    }
    // A scrolling viewport shows its content only within itself (within the viewports around it).
    if (const auto* viewport = object.GetComponent<platform::ScrollRect>(); viewport && viewport->enabled && context.screen) {
        const platform::Vec3 scale = object.LossyScale();
        const Vec2 centre = context.m.Apply(object.Position().XY());
        // Dividing by two here turns the scaled size into half extents.
        const Vec2 half = Vec2{std::abs(viewport->size.x * scale.x), std::abs(viewport->size.y * scale.y)} * (context.m.Scale() / 2);
        const Vec2 lo = centre - half, hi = centre + half;
        // Keeps the overlap with the outer viewport: 0..300 outside and 200..500 inside leave
        // 200..300. Viewports that do not meet give a low corner beyond the high one, which ClipTo
        // answers with false.
        context.clipLo = context.clipped ? Vec2{std::max(lo.x, context.clipLo.x), std::max(lo.y, context.clipLo.y)} : lo;
        context.clipHi = context.clipped ? Vec2{std::min(hi.x, context.clipHi.x), std::min(hi.y, context.clipHi.y)} : hi;
        // Set before the components are queued, so pictures on the viewport object itself are
        // clipped as well.
        context.clipped = true;
    }
    // Controls show their state the usual way: dimmed when they do not take presses, a switch lit
    // only while on (unless its off state is the usual one), a little darker while held down.
    if (const auto* control = object.GetComponent<platform::ScreenControl>(); control && control->enabled) {
        const auto* toggle = dynamic_cast<const platform::Toggle*>(control);
        const platform::Input& input = engine_->input;
        // The first state that applies wins, so a disabled control does not react to being held.
        // Alpha stays 1: controls get darker, not see-through. The factor reaches the children
        // too, and animatedTint is left alone because no animation is behind it.
        float k = 1;
        if (!control->interactable) {
            k = 0.5f;
        } else if (toggle && !toggle->IsOn() && toggle->dimmedWhenOff) {
            k = 0.6f;
        } else if (input.PointerHeld() && control->Contains(input.PointerPosition())) {
            k = 0.8f;
        }
        context.tint = Multiply(context.tint, {k, k, k, 1});
    }
    // A selection outline: the material's "_Thickness" outlines the first sprite at or below it.
    if (const auto* material = object.GetComponent<platform::Material>(); material && material->enabled) {
        // Only noted here and painted by AddSprite. Should a material further down reach the same
        // sprite, its thickness replaces this one, as it is visited later.
        if (const float thickness = material->GetFloat("_Thickness"); thickness > 0)
            if (const auto* sprite = object.GetComponentInChildren<platform::Sprite>()) outlined_[sprite] = thickness;
    }
    // An object may carry several drawable components, and each one gets its own item. Components
    // of other kinds are passed over.
    for (const auto& component : object.Components()) {
        if (!component->enabled) continue;
        const platform::Component* c = component.get();
        Kind kind;
        int order = 0;
        if (const auto* s = dynamic_cast<const platform::Sprite*>(c)) {
            kind = Kind::Sprite, order = s->sortingOrder;
        } else if (const auto* i = dynamic_cast<const platform::Image*>(c)) {
            kind = Kind::Image, order = i->sortingOrder;
        } else if (const auto* l = dynamic_cast<const platform::TextLabel*>(c)) {
            kind = Kind::Label, order = l->sortingOrder;
        } else if (dynamic_cast<const platform::ParticleEffect*>(c)) {
            kind = Kind::Particles;
        } else {
            continue;
        }
        // The size before the push serves as the sequence number, which makes it the item's place
        // in the walk.
        items_.push_back({kind, c, context, order, static_cast<int>(items_.size())});
    }
    for (const auto& child : object.Children()) Walk(*child, context);
}

// [SECTION] Components

DrawListBuilder::Placement DrawListBuilder::Place(const Item& item, Vec2 authoredSize) const {
    // Sizes take the absolute scale, and a negative x scale is reported as mirrored instead. A 1 x
    // 1 sprite scaled by (-2, 1) at 72 pixels a unit gives a 144 x 72 box, mirrored.
    const GameObject& object = item.component->gameObject();
    const Context& ctx = item.context;
    const platform::Vec3 scale = object.LossyScale();
    const float k = Unit(ctx) * ctx.m.Scale();
    return {ctx.m.Apply(ScreenPosition(object, ctx)),
            {authoredSize.x * std::abs(scale.x) * k, authoredSize.y * std::abs(scale.y) * k},
            object.WorldRotationZ() + ctx.m.RotationDegrees(), k, scale.x < 0};
}

void DrawListBuilder::AddSprite(const Item& item) {
    const auto& sprite = static_cast<const platform::Sprite&>(*item.component);
    const Placement at = Place(item, sprite.size);
    // Flipping and a negative scale cancel each other out when both are present.
    const bool flip = sprite.flipX != at.mirrored;
    const Color color = Shade(sprite.color, item.context.tint, item.context.alpha);
    // Comes before the sprite's own picture so that the outline lies beneath it. The thickness is
    // in the object's units and at.unit turns it into pixels; the sprite's alpha makes both fade
    // together.
    if (auto it = outlined_.find(&sprite); it != outlined_.end())
        AddOutline(sprite.picture, at.centre, at.size, at.rotation, flip, it->second * at.unit, color.a);
    AddPicture(sprite.picture, at.centre, at.size, at.rotation, flip, color);
}

void DrawListBuilder::AddOutline(const std::string& picture, Vec2 centre, Vec2 size, float rotation, bool flipX,
                                 float thickness, float alpha) {
    const Color outline{1, 0.86f, 0.35f, alpha};
    // Other pictures get one larger copy behind them: 64 x 64 with a thickness of 3 becomes 70 x
    // 70, a rim of 3 on each side.
    if (Picture(picture).kind != PictureKind::Emoji) {
        AddPicture(picture, centre, {size.x + 2 * thickness, size.y + 2 * thickness}, rotation, flipX, outline);
        return;
    }
    // The picture's shape in the outline colour, shifted round the eight directions.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45 * DegToRad;
        AddPicture(picture, centre + Vec2{std::cos(a), std::sin(a)} * thickness, size, rotation, flipX, outline,
                   platform::Image::Fill::Horizontal, 1, true);
    }
}

void DrawListBuilder::AddImage(const Item& item) {
    const auto& image = static_cast<const platform::Image&>(*item.component);
    const Placement at = Place(item, image.size);
    AddPicture(image.picture, at.centre, at.size, at.rotation, at.mirrored,
               Shade(image.color, item.context.tint, item.context.alpha), image.fill, image.FillAmount());
}

void DrawListBuilder::AddParticles(const Item& item) {
    const auto& effect = static_cast<const platform::ParticleEffect&>(*item.component);
    const double age = time_ - effect.StartTime();
    // An effect that has run out adds nothing, and no state is kept for it: each particle is
    // worked out afresh from the effect, its index and the age.
    if (!ParticlesAlive(effect, age)) return;
    const Context& ctx = item.context;
    const float unit = (ctx.screen ? kLookUnitPixels : ppu_);
    const Vec2 origin = ScreenPosition(effect.gameObject(), ctx);
    static const std::string dot = "circle";
    const std::string& picture = effect.sheetPicture.empty() ? dot : effect.sheetPicture;
    for (int i = 0; i < effect.burstCount; ++i) {
        Particle p;
        // A false answer skips just this particle; the others may still show.
        if (!ParticleAt(effect, i, age, p)) continue;
        const float size = p.size * unit * ctx.m.Scale();
        const Color color = Shade(effect.color, ctx.tint, ctx.alpha * p.alpha);
        AddPicture(picture, ctx.m.Apply(origin + p.offset * unit), {size, size}, p.rotation, false, color);
    }
}

// Equal keys must hash alike, so this takes in only what the key itself holds, with the rounded
// sizes rather than the raw ones. The two flags share one number from 0 to 3.
std::size_t DrawListBuilder::LayoutKeyHash::operator()(const LayoutKey& key) const {
    std::size_t hash = std::hash<std::string>{}(key.text);
    const auto mix = [&hash](std::size_t value) { hash ^= value + 0x9e3779b9u + (hash << 6) + (hash >> 2); };
    mix(std::hash<std::string>{}(key.shortText));
    for (long value : {key.fontSize, key.maxWidth, key.minFontSize}) mix(std::hash<long>{}(value));
    for (float value : {key.pixelScale, key.color.r, key.color.g, key.color.b, key.color.a})
        mix(std::hash<float>{}(value));
    mix((key.rich ? 2 : 0) | (key.oneLine ? 1 : 0));
    return hash;
}

// Answers a reference into the cache, good until the sweep at the end of Build. Alignment is not
// part of the key, because AddText applies it to finished lines.
const std::vector<TextLine>& DrawListBuilder::Layout(const LabelText& spec, float fontSize, float maxWidth) {
    // Sizes become whole steps, so tiny float differences find the same entry: 23.456 at 100 steps
    // a pixel is 2346. A value that is not finite becomes 0, as lround has no defined result for
    // it.
    const auto steps = [](float value, float per) { return std::isfinite(value) ? std::lround(value * per) : 0L; };
    const LayoutKey key{spec.text,   spec.shortText, steps(fontSize, 100), steps(maxWidth, 10), steps(spec.minFontSize, 100),
                        pixelScale_, spec.color,     spec.rich,            spec.oneLine};
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        const auto parse = [&](const std::string& text) {
            return SplitEmoji(ParseText(text, spec.rich, fontSize, spec.color),
                              [&](char32_t cp) { return measurer_->HasGlyph(cp); });
        };
        const auto measure = [&](const TextRun& run) -> float {
            // An emoji's width follows from its picture's shape: a square one at size 40 is 44
            // wide. AddText uses the same height factor, so the space reserved here matches what
            // is drawn.
            if (run.emoji) return measurer_->EmojiAspect(run.text) * run.size * kEmojiInTextHeight;
            return measurer_->Width(run.text, StyleOf(run), run.size);
        };
        auto runs = parse(spec.text);
        if (spec.oneLine) {
            bool cut = false;
            auto fitted = FitOneLine(runs, maxWidth, spec.minFontSize, measure, &cut);
            // The short text stands in only when the full one had to be cut and a short one is
            // given; it is fitted by the same rules.
            runs = cut && !spec.shortText.empty() ? FitOneLine(parse(spec.shortText), maxWidth, spec.minFontSize, measure)
                                                  : std::move(fitted);
        }
        it = layouts_.emplace(key, CachedLayout{LayoutText(runs, spec.oneLine ? 0 : maxWidth, measure), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void DrawListBuilder::AddText(const LabelText& spec, float fontSize, Vec2 box, Vec2 centre, float rotation, Color base) {
    // Text under two output pixels high is left out before any layout work: size 10 at a pixel
    // scale of 0.15 comes to 1.5.
    if (spec.text.empty() || fontSize * pixelScale_ < 2) return;
    const auto& lines = Layout(spec, fontSize, box.x);

    const auto metrics = [&](const TextRun& run) -> FontMetrics {
        if (run.emoji) {
            const float h = run.size * kEmojiInTextHeight;
            // The remaining 0.12 lies below the baseline. The placement of emoji further down uses
            // that same share, so the two must change together.
            return {h * 0.88f, h};
        }
        return measurer_->Metrics(StyleOf(run), run.size);
    };
    // The first pass only adds up heights, since the block is centred vertically and its top must
    // be known before a line can be placed.
    float total = 0;
    std::vector<std::pair<float, float>> lineMetrics;  // ascent, height
    lineMetrics.reserve(lines.size());
    for (const TextLine& line : lines) {
        float ascent = 0, descent = 0;
        for (const PlacedRun& placed : line.runs) {
            const FontMetrics m = metrics(placed.run);
            // Ascent and descent are maximised apart, as the tallest and the deepest run of a line
            // may be different ones.
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.height - m.ascent);
        }
        const float height = std::max(line.height, ascent + descent);
        // Spare height is split evenly above and below: ascent 30 and descent 10 in a line of 50
        // put the baseline 35 below its top.
        lineMetrics.emplace_back(ascent + (height - ascent - descent) / 2, height);
        total += height;
    }

    float top = total / 2;  // label space: origin at the label's centre, y up
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const TextLine& line = lines[l];
        const float baseline = top - lineMetrics[l].first;
        float left = -line.width / 2;
        if (spec.align == platform::TextAlign::Left) left = -box.x / 2;
        if (spec.align == platform::TextAlign::Right) left = box.x / 2 - line.width;
        for (const PlacedRun& placed : line.runs) {
            const TextRun& run = placed.run;
            const Color color = Multiply(run.color, base);
            // Such an alpha rounds to 0 in eight bits, so the run would not show.
            if (color.a * 255 < 0.5f) continue;
            const float x0 = left + placed.x;
            if (run.emoji) {
                const float h = run.size * kEmojiInTextHeight;
                const float y0 = baseline - 0.12f * h;
                // An emoji is placed by the centre of its box, the text below by the left end of
                // its baseline, as DrawItem asks. Both points are turned about the label's centre.
                DrawItem& item = list_.items.emplace_back(Boxed(
                    DrawKind::Emoji, centre + Rotate({x0 + placed.width / 2, y0 + h / 2}, rotation), {placed.width, h}, rotation, color));
                item.text = run.text;
                continue;
            }
            DrawItem& item = list_.items.emplace_back(
                Boxed(DrawKind::Text, centre + Rotate({x0, baseline}, rotation), {placed.width, lineMetrics[l].second}, rotation, color));
            item.style = StyleOf(run);
            item.fontSize = run.size;
            item.text = run.text;
        }
        top -= lineMetrics[l].second;
    }
}

// World areas go through the camera and ppu_, while controls are already in logical pixels. Looks
// are not applied, so the frames show where the objects stand, not where an animation moves them.
void DrawListBuilder::AddPressAreas(const platform::Engine& engine) {
    for (const auto* area : engine.FindObjectsOfType<platform::PressArea>()) {
        const auto scale = area->gameObject().LossyScale();
        AddShape(DrawShape::Frame, ScreenPosition(area->gameObject(), Context{}),
                 {area->size.x * std::abs(scale.x) * ppu_, area->size.y * std::abs(scale.y) * ppu_}, Color::FromRgba(0xffc800ff));
    }
    for (const auto* control : engine.FindObjectsOfType<platform::ScreenControl>()) {
        const auto scale = control->gameObject().LossyScale();
        AddShape(DrawShape::Frame, control->gameObject().Position().XY(),
                 {control->size.x * std::abs(scale.x), control->size.y * std::abs(scale.y)}, Color::FromRgba(0x00dcffff));
    }
}

// [SECTION] Pictures

const DrawListBuilder::PictureInfo& DrawListBuilder::Picture(const std::string& name) {
    // Failed lookups are remembered too, so an unknown name is logged once and not in every frame.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    static const std::pair<const char*, PictureInfo> named[] = {
        {"rect", {PictureKind::Rect, DrawShape::Rect}},
        {"square", {PictureKind::Rect, DrawShape::Rect}},
        {"roundrect", {PictureKind::RoundRect, DrawShape::RoundRect}},
        {"panel", {PictureKind::RoundRect, DrawShape::RoundRect}},
        {"circle", {PictureKind::Shape, DrawShape::Circle}},
        {"ring", {PictureKind::Shape, DrawShape::Ring}},
        {"glow", {PictureKind::Shape, DrawShape::Glow}},
        {"triangle", {PictureKind::Shape, DrawShape::Triangle}},
        {"diamond", {PictureKind::Shape, DrawShape::Diamond}},
    };
    PictureInfo info;
    // An empty name keeps the default kind and so is neither looked up in the fonts nor logged.
    if (!name.empty()) info.kind = PictureKind::Unknown;
    for (const auto& [n, i] : named)
        if (name == n) info = i;
    if (info.kind == PictureKind::Unknown) {
        // Plain ASCII names are not tried in the fonts, so a misspelt "circel" is reported instead
        // of being drawn as its first letter.
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        std::size_t pos = 0;
        // The emoji font is asked first, so a symbol that both fonts have comes out in colour.
        if (!ascii && measurer_->EmojiAspect(name) > 0) {
            info.kind = PictureKind::Emoji;
        } else if (!ascii && measurer_->HasGlyph(NextCodePoint(name, pos))) {
            info.kind = PictureKind::Glyph;
        } else {
            platform::Debug::LogError(fmt::format("No picture named '{}'; drawing a box instead", name));
        }
    }
    return pictures_[name] = info;
}

bool DrawListBuilder::OnScreen(Vec2 centre, Vec2 size) const {
    // Used as the reach from the centre, not as a full width: a 100 x 40 box counts as reaching
    // 100 each way, beyond its corners at any angle. The test is against the clip in force, which
    // may be a viewport.
    const float r = std::max(std::abs(size.x), std::abs(size.y));  // rotation-safe bound
    return centre.x + r >= clipLo_.x && centre.x - r <= clipHi_.x && centre.y + r >= clipLo_.y && centre.y - r <= clipHi_.y;
}

// Adds the item without a culling test.
void DrawListBuilder::AddShape(DrawShape shape, Vec2 centre, Vec2 size, Color color, float rotation) {
    list_.items.emplace_back(Boxed(DrawKind::Shape, centre, size, rotation, color)).shape = shape;
}

void DrawListBuilder::AddPicture(const std::string& picture, Vec2 centre, Vec2 size, float rotation, bool flipX,
                                 Color color, platform::Image::Fill fill, float amount, bool silhouette) {
    // Checked before the lookup, so a picture that cannot show costs no font query, and an unknown
    // name is logged only once it would be seen.
    if (color.a <= 0 || size.x <= 0 || size.y <= 0 || amount <= 0 || !OnScreen(centre, size)) return;
    const PictureInfo& info = Picture(picture);
    if (info.kind == PictureKind::None) return;
    DrawItem item = Boxed(DrawKind::Shape, centre, size, rotation, color);
    item.shape = info.shape;
    item.fill = FillOf(fill);
    item.flipX = flipX;
    item.amount = std::min(amount, 1.f);
    switch (info.kind) {
        // A fifth of the shorter side: a 200 x 50 panel gets corners of 10.
        case PictureKind::RoundRect: item.radius = std::min(size.x, size.y) * 0.2f; break;
        case PictureKind::Emoji:
        case PictureKind::Glyph: {
            // Pictures keep their shape inside the box. A glyph's box is its line as the text font sets it.
            float aspect = 0;
            if (info.kind == PictureKind::Emoji) {
                aspect = measurer_->EmojiAspect(picture);
            } else {
                const float fontSize = size.y * 0.8f;
                const float height = measurer_->Metrics(FontStyle::Regular, fontSize).height;
                // Only the ratio of width to line height matters, and it is 0 when the font gives
                // no height, which ends in the return below.
                aspect = height > 0 ? measurer_->Width(picture, FontStyle::Regular, fontSize) / height : 0;
            }
            if (aspect <= 0) return;
            // Takes the largest box of that shape that fits: 100 x 60 with an aspect of 2 becomes
            // 100 x 50. The centre stays, so the spare room is shared by both sides.
            item.size.y = std::min(size.y, size.x / aspect);
            item.size.x = item.size.y * aspect;
            item.kind = info.kind == PictureKind::Emoji ? DrawKind::Emoji : DrawKind::Glyph;
            // Both flags are meant for emoji, so a glyph leaves them false whatever the caller
            // passed.
            item.silhouette = silhouette && info.kind == PictureKind::Emoji;
            item.animatedTint = animatedTint_ && info.kind == PictureKind::Emoji;
            item.text = picture;
            break;
        }
        case PictureKind::Unknown:
            item.shape = DrawShape::Rect;
            // Plain magenta in place of the asked colour makes a missing picture stand out, while
            // the alpha still follows fades.
            item.color = {1, 0, 1, color.a};
            break;
        default: break;
    }
    list_.items.push_back(std::move(item));
}

}  // namespace backend
