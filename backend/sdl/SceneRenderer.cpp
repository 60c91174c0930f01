/*
 * Draws one frame of the scene through SDL. Draw stores the camera, screen size, time and scale in
 * members, then Walk flattens the object tree into items that carry their inherited transform,
 * tint and alpha, and the sorted items go one by one to the drawing method for their kind.
 * Positions stay in logical screen units with y up until the last step, where y is flipped for
 * SDL. The other methods read what Draw stored, so Draw has to run first. Text layouts and picture
 * lookups are kept between frames.
 */
#include "backend/sdl/SceneRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "backend/draw/AnimationLooks.h"
#include "backend/draw/Particles.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Material.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace backend {

using platform::Color;
using platform::GameObject;
using platform::Vec2;

namespace {

constexpr float DegToRad = 3.14159265f / 180.f;

// Clamps before the conversion because a byte would wrap: a channel of 1.2 would round to 306 and
// come out as 50.
SDL_Color ToSdl(Color c) {
    const auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color Shade(Color base, const Color& tint, float alpha) {
    Color c = Multiply(base, tint);
    c.a *= alpha;
    return c;
}

// Rotates and scales about the pivot, then shifts by the offset. The matrix is first applied
// without a translation to see where the pivot would land, and the translation makes up the
// difference. With pivot (100, 0), scale 2 and no rotation or offset, moved is (200, 0) and tx
// becomes -100, so x = 100 stays where it is.
SceneRenderer::Affine AroundPivot(Vec2 pivot, Vec2 offset, float scale, float degrees) {
    const float r = degrees * DegToRad, cs = std::cos(r) * scale, sn = std::sin(r) * scale;
    SceneRenderer::Affine m{cs, sn, -sn, cs, 0, 0};
    const Vec2 moved = m.Apply(pivot);
    m.tx = pivot.x + offset.x - moved.x;
    m.ty = pivot.y + offset.y - moved.y;
    return m;
}

// Exact comparison is enough here: a look that misses by a rounding error is simply applied and
// changes next to nothing.
bool IsIdentity(const Look& look) {
    return look.offset == Vec2{} && look.scale == 1 && look.rotation == 0 && look.alpha == 1 && look.tint == Color{};
}

SdlGraphics::Style StyleOf(const TextRun& run) {
    return static_cast<SdlGraphics::Style>((run.bold ? SdlGraphics::Bold : 0) | (run.italic ? SdlGraphics::Italic : 0));
}

constexpr float kEmojiInTextHeight = 1.1f;  // emoji in a label stand a little taller than the letters

}  // namespace

// The determinant is the factor by which areas grow, so its root is the length factor. This gives
// one number for both axes because AroundPivot scales both alike, and products of such matrices
// keep that property.
float SceneRenderer::Affine::Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
// (a, b) is where the x axis ends up, so its angle is the rotation, between -180 and 180 degrees.
float SceneRenderer::Affine::RotationDegrees() const { return std::atan2(b, a) / DegToRad; }

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SdlGraphics& graphics) : renderer_(renderer), graphics_(graphics) {}

// Objects under a canvas already have positions in screen units. Without a camera, world positions
// are taken the same way, which agrees with ppu_ being 1 in that case. The transform in the
// context is not applied here; callers do that.
Vec2 SceneRenderer::ScreenPosition(const GameObject& object, const Context& context) const {
    const platform::Vec3 position = object.Position();
    if (context.screen || !camera_) return position.XY();
    return camera_->WorldToScreen(position);
}

float SceneRenderer::Unit(const Context& context) const { return context.screen ? 1.f : ppu_; }

// The context comes by value, so what an object changes in it reaches its own items and its
// descendants but not its siblings. An inactive or dying object ends the walk for its whole
// subtree.
void SceneRenderer::Walk(const GameObject& object, Context context) {
    if (!object.activeSelf() || object.IsDestroying()) return;
    if (const auto* canvas = object.GetComponent<platform::Canvas>(); canvas && canvas->enabled) {
        context.screen = true;
        context.canvasOrder = canvas->sortingOrder;
        // The rank counts canvases in walk order, so of two with the same sortingOrder the later
        // one is drawn on top. A canvas inside another gets a rank of its own. Resetting the
        // transform keeps an animation further up from moving the canvas, while inherited alpha
        // and tint still apply.
        context.canvasRank = ++canvasCount_;
        context.m = {};
    }
    if (const auto* animator = object.GetComponent<platform::Animator>(); animator && animator->enabled) {
        const Look look = LookAfterTrigger(animator->LastTrigger(), time_ - animator->LastTriggerTime());
        if (!IsIdentity(look)) {
            const float unit = context.screen ? kLookUnitPixels : ppu_;
            // The pivot is the object's position before any inherited animation, so this transform
            // has to act first and the inherited one after it. Swapping the factors would turn the
            // object about the wrong point once two animated objects are nested.
            context.m = context.m * AroundPivot(ScreenPosition(object, context), look.offset * unit, look.scale, look.rotation);
            context.alpha *= look.alpha;
            context.tint = Multiply(context.tint, look.tint);
        }
    }
    // Controls show their state the usual way: dimmed when they do not take presses, a switch lit
    // only while on, a little darker while held down.
    if (const auto* control = object.GetComponent<platform::ScreenControl>(); control && control->enabled) {
        const auto* toggle = dynamic_cast<const platform::Toggle*>(control);
        const platform::Input& input = engine_->input;
        // The cases do not add up, and the first that fits wins: a switch that is off stays at 0.6
        // while it is held down, and a control that takes no presses shows 0.5 whatever its state.
        float k = 1;
        if (!control->interactable) {
            k = 0.5f;
        } else if (toggle && !toggle->IsOn()) {
            k = 0.6f;
        } else if (input.PointerHeld() && control->Contains(input.PointerPosition())) {
            k = 0.8f;
        }
        context.tint = Multiply(context.tint, {k, k, k, 1});
    }
    // A selection outline: the material's "_Thickness" outlines the first sprite at or below it.
    if (const auto* material = object.GetComponent<platform::Material>(); material && material->enabled) {
        // The map is read while drawing, after the walk is complete, so it may name a sprite that
        // has not been collected yet. If two materials reach the same sprite, the one walked later
        // sets the thickness.
        if (const float thickness = material->GetFloat("_Thickness"); thickness > 0)
            if (const auto* sprite = object.GetComponentInChildren<platform::Sprite>()) outlined_[sprite] = thickness;
    }
    for (const auto& component : object.Components()) {
        if (!component->enabled) continue;
        const platform::Component* c = component.get();
        Kind kind;
        // Particles keep this 0, so they sort among sprites, images and labels of order 0 by their
        // place in the tree.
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
        // The last field is the item's place in walk order. It settles ties in the sort, so with
        // equal sorting orders children are drawn over their parent and later siblings over
        // earlier ones.
        items_.push_back({kind, c, context, order, static_cast<int>(items_.size())});
    }
    for (const auto& child : object.Children()) Walk(*child, context);
}

void SceneRenderer::Draw(const platform::Engine& engine, float pixelScale) {
    engine_ = &engine;
    ++frame_;
    // A scale of zero or less would leave text and emoji without a usable pixel size, so it counts
    // as 1.
    pixelScale_ = pixelScale > 0 ? pixelScale : 1;
    screenW_ = engine.screenSize.x;
    screenH_ = engine.screenSize.y;
    time_ = engine.clock.Time();
    camera_ = platform::Camera::Main();
    // Twice the orthographic size fills the height of the screen: at 720 units high and a size of
    // 5, one world unit is 72 logical pixels. Without a usable camera, world units count as
    // pixels.
    ppu_ = camera_ && camera_->orthographicSize > 0 ? screenH_ / (2 * camera_->orthographicSize) : 1;

    items_.clear();
    outlined_.clear();
    canvasCount_ = 0;
    for (const auto& root : engine.Roots()) Walk(*root, Context{});
    // False sorts before true, so everything in the world lies under every canvas. The sequence is
    // unique to an item, which makes the order total; otherwise std::sort, which is not stable,
    // could swap equal items from frame to frame and make them flicker.
    std::sort(items_.begin(), items_.end(), [](const Item& x, const Item& y) {
        const auto key = [](const Item& i) {
            return std::make_tuple(i.context.screen, i.context.canvasOrder, i.context.canvasRank, i.sortingOrder, i.sequence);
        };
        return key(x) < key(y);
    });

    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawnItems_ = 0;
    for (const Item& item : items_) {
        switch (item.kind) {
            case Kind::Sprite: DrawSprite(item); break;
            case Kind::Image: DrawImage(item); break;
            case Kind::Label: DrawLabel(item); break;
            case Kind::Particles: DrawParticles(item); break;
        }
    }
    if (showPressAreas) DrawPressAreas(engine);

    // A label whose text keeps changing, such as a counter, leaves one layout behind for each
    // value. Once in 60 frames those unused for more than 300 are dropped, which bounds the cache
    // without a scan every frame.
    if (frame_ % 60 == 0)
        std::erase_if(layouts_, [&](const auto& entry) { return entry.second.lastUsed + 300 < frame_; });
}

// [SECTION] Components

SceneRenderer::Placement SceneRenderer::Place(const Item& item, Vec2 authoredSize) const {
    const GameObject& object = item.component->gameObject();
    const Context& ctx = item.context;
    const platform::Vec3 scale = object.LossyScale();
    const float k = Unit(ctx) * ctx.m.Scale();
    // Sizes lose their sign because DrawPicture skips anything that is not above zero. A negative
    // x scale is handed on as the mirrored flag instead.
    return {ctx.m.Apply(ScreenPosition(object, ctx)),
            {authoredSize.x * std::abs(scale.x) * k, authoredSize.y * std::abs(scale.y) * k},
            object.WorldRotationZ() + ctx.m.RotationDegrees(), k, scale.x < 0};
}

void SceneRenderer::DrawSprite(const Item& item) {
    // The cast needs no check: Walk set the item's kind from a successful dynamic_cast of this
    // same component. The other drawing methods rely on this too.
    const auto& sprite = static_cast<const platform::Sprite&>(*item.component);
    const Placement at = Place(item, sprite.size);
    // Two flips cancel out: a flipped sprite on an object with a negative x scale shows the right
    // way round.
    const bool flip = sprite.flipX != at.mirrored;
    const Color color = Shade(sprite.color, item.context.tint, item.context.alpha);
    // The outline goes first so that the sprite covers all but its rim. Its thickness is
    // multiplied by the unit alone, so the object's own scale does not make it thicker.
    if (auto it = outlined_.find(&sprite); it != outlined_.end())
        DrawOutline(sprite.picture, at.centre, at.size, at.rotation, flip, it->second * at.unit, color.a);
    DrawPicture(sprite.picture, at.centre, at.size, at.rotation, flip, color);
}

// A picture that is no emoji gets one enlarged copy underneath: at 40 by 40 with a thickness of 3
// the copy is 46 by 46, which leaves a rim of 3 on each side. An emoji keeps its size and is drawn
// as shifted silhouettes instead, so the rim follows its shape.
void SceneRenderer::DrawOutline(const std::string& picture, Vec2 centre, Vec2 size, float rotation, bool flipX,
                                float thickness, float alpha) {
    const Color outline{1, 0.86f, 0.35f, alpha};
    if (Picture(picture).kind != PictureKind::Emoji) {
        DrawPicture(picture, centre, {size.x + 2 * thickness, size.y + 2 * thickness}, rotation, flipX, outline);
        return;
    }
    // The picture's shape in the outline colour, shifted round the eight directions.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45 * DegToRad;
        DrawPicture(picture, centre + Vec2{std::cos(a), std::sin(a)} * thickness, size, rotation, flipX, outline,
                    platform::Image::Fill::Horizontal, 1, true);
    }
}

void SceneRenderer::DrawImage(const Item& item) {
    const auto& image = static_cast<const platform::Image&>(*item.component);
    const Placement at = Place(item, image.size);
    DrawPicture(image.picture, at.centre, at.size, at.rotation, at.mirrored,
                Shade(image.color, item.context.tint, item.context.alpha), image.fill, image.FillAmount());
}

void SceneRenderer::DrawParticles(const Item& item) {
    const auto& effect = static_cast<const platform::ParticleEffect&>(*item.component);
    const double age = time_ - effect.StartTime();
    if (!ParticlesAlive(effect, age)) return;
    const Context& ctx = item.context;
    const float unit = (ctx.screen ? kLookUnitPixels : ppu_);
    const Vec2 origin = ScreenPosition(effect.gameObject(), ctx);
    // The conditional makes a temporary string in either case, and the const reference keeps it
    // alive to the end of the method.
    const std::string& picture = effect.sheetPicture.empty() ? std::string("circle") : effect.sheetPicture;
    // No particle is stored between frames: each is worked out again from its index and the age of
    // the effect, and an index for which ParticleAt returns false is skipped.
    for (int i = 0; i < effect.burstCount; ++i) {
        Particle p;
        if (!ParticleAt(effect, i, age, p)) continue;
        // Apply moves just the centre, so the transform's scale has to be put into the size
        // separately.
        const float size = p.size * unit * ctx.m.Scale();
        Color color = Shade(effect.color, ctx.tint, ctx.alpha * p.alpha);
        DrawPicture(picture, ctx.m.Apply(origin + p.offset * unit), {size, size}, p.rotation, false, color);
    }
}

// The key holds what the runs and their widths depend on, colour included, because each run
// carries its own. Alignment is left out since DrawLabel applies it later. The text comes last, so
// a '|' inside it cannot be mistaken for a separator. Unused layouts are dropped at the end of
// Draw, after the items are drawn, so the returned reference holds while a label uses it.
const std::vector<TextLine>& SceneRenderer::Layout(const platform::TextLabel& label, float fontSize, float maxWidth) {
    const std::string key = fmt::format("{}|{:.2f}|{:.1f}|{}|{},{},{},{}|{}", label.rich, fontSize, maxWidth, pixelScale_,
                                        label.color.r, label.color.g, label.color.b, label.color.a, label.text);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        const auto runs = SplitEmoji(ParseText(label.text, label.rich, fontSize, label.color),
                                     [&](char32_t cp) { return graphics_.TextHasGlyph(cp); });
        const auto measure = [&](const TextRun& run) -> float {
            if (run.emoji) return graphics_.EmojiAspect(run.text) * run.size * kEmojiInTextHeight;
            // Text is measured at a whole pixel size and scaled back to the exact one. If a size
            // of 10.3 at scale 2 rounds to 21 pixels, the width is multiplied by 10.3 / 21.
            // DrawLabel scales its textures by the same ratio, so the drawn text fills the space
            // measured here.
            const int px = SdlGraphics::RoundPixelSize(run.size * pixelScale_);
            if (px <= 0) return 0;
            return graphics_.TextWidth(run.text, StyleOf(run), px) * run.size / static_cast<float>(px);
        };
        it = layouts_.emplace(key, CachedLayout{LayoutText(runs, maxWidth, measure), 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.lines;
}

void SceneRenderer::DrawLabel(const Item& item) {
    const auto& label = static_cast<const platform::TextLabel&>(*item.component);
    if (label.text.empty()) return;
    const GameObject& object = label.gameObject();
    const Context& ctx = item.context;
    const platform::Vec3 scale = object.LossyScale();
    // The box goes with the object's space (world units in the world); the font size is always in
    // logical pixels, so text in the world stays readable whatever the camera shows.
    const float k = Unit(ctx) * ctx.m.Scale();
    const float fontSize = label.fontSize * std::abs(scale.y) * ctx.m.Scale();
    // Text less than two device pixels high could not be read, so it costs neither a layout nor
    // textures.
    if (fontSize * pixelScale_ < 2) return;
    const Vec2 box{label.size.x * std::abs(scale.x) * k, label.size.y * std::abs(scale.y) * k};
    const Vec2 centre = ctx.m.Apply(ScreenPosition(object, ctx));
    const float rotation = object.WorldRotationZ() + ctx.m.RotationDegrees();
    const auto& lines = Layout(label, fontSize, box.x);

    struct Metrics {
        float ascent, height;
    };
    const auto metrics = [&](const TextRun& run) -> Metrics {
        if (run.emoji) {
            const float h = run.size * kEmojiInTextHeight;
            // An emoji has no font metrics here, so 0.88 of its height counts as above the
            // baseline. The 0.12 used when it is drawn is the rest; the two must be changed
            // together.
            return {h * 0.88f, h};
        }
        const int px = SdlGraphics::RoundPixelSize(run.size * pixelScale_);
        // A tiny size tag can round to 0 pixels; the lower bound of 1 avoids dividing by it.
        const float toLogical = run.size / static_cast<float>(std::max(px, 1));
        return {graphics_.Ascent(StyleOf(run), px) * toLogical, graphics_.LineHeight(StyleOf(run), px) * toLogical};
    };

    float total = 0;
    std::vector<std::pair<float, float>> lineMetrics;  // ascent, height
    for (const TextLine& line : lines) {
        float ascent = 0, descent = 0;
        for (const PlacedRun& placed : line.runs) {
            const Metrics m = metrics(placed.run);
            ascent = std::max(ascent, m.ascent);
            descent = std::max(descent, m.height - m.ascent);
        }
        const float height = std::max(line.height, ascent + descent);
        lineMetrics.emplace_back(ascent + (height - ascent - descent) / 2, height);
        total += height;
    }

    // This holds just the inherited tint and alpha. The label's own colour is already in the runs,
    // through ParseText, and would be multiplied twice if it were added here.
    const Color base = Shade(Color{}, ctx.tint, ctx.alpha);
    float top = total / 2;  // label space: origin at the label's centre, y up
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const TextLine& line = lines[l];
        const float baseline = top - lineMetrics[l].first;
        // Centred text does not look at the box, so a line wider than the box sticks out equally
        // on both sides.
        float left = -line.width / 2;
        if (label.align == platform::TextAlign::Left) left = -box.x / 2;
        if (label.align == platform::TextAlign::Right) left = box.x / 2 - line.width;
        for (const PlacedRun& placed : line.runs) {
            const TextRun& run = placed.run;
            const SDL_Color color = ToSdl(Multiply(run.color, base));
            // Skipping a transparent run leaves no gap to close, because the positions of the
            // other runs were fixed by the layout.
            if (color.a == 0) continue;
            const float x0 = left + placed.x;
            if (run.emoji) {
                const float h = run.size * kEmojiInTextHeight;
                const auto texture = graphics_.Emoji(run.text, static_cast<int>(std::ceil(h * pixelScale_)));
                const float y0 = baseline - 0.12f * h;
                DrawQuad(texture.texture, {x0, y0, x0 + placed.width, y0 + h}, {0, 0, 1, 1}, centre, rotation, color);
                continue;
            }
            const int px = SdlGraphics::RoundPixelSize(run.size * pixelScale_);
            const auto texture = graphics_.Text(run.text, StyleOf(run), px);
            if (!texture.texture) continue;
            const float toLogical = run.size / static_cast<float>(px);
            // The quad takes its size from the texture and not from placed.width, so letters are
            // not stretched. Its top edge lies one ascent above the baseline, which lines up runs
            // of different sizes.
            const float w = texture.width * toLogical, h = texture.height * toLogical;
            const float y1 = baseline + graphics_.Ascent(StyleOf(run), px) * toLogical;
            DrawQuad(texture.texture, {x0, y1 - h, x0 + w, y1}, {0, 0, 1, 1}, centre, rotation, color);
        }
        top -= lineMetrics[l].second;
    }
}

void SceneRenderer::DrawPressAreas(const platform::Engine& engine) {
    const auto outline = [&](Vec2 centre, Vec2 size, SDL_Color color) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        // SDL wants the top left corner with y down. On a screen 720 high, a centre at y = 100 and
        // a height of 40 give a top edge of 600.
        const SDL_FRect rect{centre.x - size.x / 2, screenH_ - centre.y - size.y / 2, size.x, size.y};
        SDL_RenderDrawRectF(renderer_, &rect);
    };
    for (const auto* area : engine.FindObjectsOfType<platform::PressArea>()) {
        const auto scale = area->gameObject().LossyScale();
        // A default context is not on a canvas, so press areas go through the camera. The controls
        // below are already in screen units and need no conversion.
        const Context world;
        outline(ScreenPosition(area->gameObject(), world),
                {area->size.x * std::abs(scale.x) * ppu_, area->size.y * std::abs(scale.y) * ppu_}, {255, 200, 0, 255});
    }
    for (const auto* control : engine.FindObjectsOfType<platform::ScreenControl>()) {
        const auto scale = control->gameObject().LossyScale();
        outline(control->gameObject().Position().XY(), {control->size.x * std::abs(scale.x), control->size.y * std::abs(scale.y)},
                {0, 220, 255, 255});
    }
}

// [SECTION] Pictures

const SceneRenderer::PictureInfo& SceneRenderer::Picture(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    using Shape = SdlGraphics::Shape;
    static const std::pair<const char*, PictureInfo> named[] = {
        {"rect", {PictureKind::Rect}},           {"square", {PictureKind::Rect}},
        {"roundrect", {PictureKind::RoundRect}}, {"panel", {PictureKind::RoundRect}},
        {"circle", {PictureKind::Shape, Shape::Circle}},     {"ring", {PictureKind::Shape, Shape::Ring}},
        {"glow", {PictureKind::Shape, Shape::Glow}},         {"triangle", {PictureKind::Shape, Shape::Triangle}},
        {"diamond", {PictureKind::Shape, Shape::Diamond}},
    };
    PictureInfo info;
    // An empty name keeps the default kind, so it is neither looked up in the fonts nor reported
    // as an error.
    if (!name.empty()) info.kind = PictureKind::Unknown;
    for (const auto& [n, i] : named)
        if (name == n) info = i;
    if (info.kind == PictureKind::Unknown) {
        // Plain ASCII names are not tried as text, so a misspelt "cirle" is reported instead of
        // being drawn as letters. Emoji are asked for first, so a character that both fonts have
        // comes out in colour.
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        std::size_t pos = 0;
        if (!ascii && graphics_.HasEmoji(name)) {
            info.kind = PictureKind::Emoji;
        } else if (!ascii && graphics_.TextHasGlyph(NextCodePoint(name, pos))) {
            info.kind = PictureKind::Glyph;
        } else {
            platform::Debug::LogError(fmt::format("No picture named '{}'; drawing a box instead", name));
        }
    }
    // Failed lookups are stored as well, so an unknown name is logged once and not in every frame.
    return pictures_[name] = info;
}

bool SceneRenderer::OnScreen(Vec2 centre, Vec2 size) const {
    // The corner of a rotated box is at most about 0.71 times its longer side from the centre, 71
    // for a box of 100 by 100, so the full side is a generous limit that cuts nothing visible.
    const float r = std::max(std::abs(size.x), std::abs(size.y));  // rotation-safe bound
    return centre.x + r >= 0 && centre.x - r <= screenW_ && centre.y + r >= 0 && centre.y - r <= screenH_;
}

void SceneRenderer::DrawPicture(const std::string& picture, Vec2 centre, Vec2 size, float rotation, bool flipX,
                                Color color, platform::Image::Fill fill, float amount, bool silhouette) {
    using Fill = platform::Image::Fill;
    // Besides saving work, this guarantees sizes above zero to the code below, where DrawFan
    // divides by them.
    if (color.a <= 0 || size.x <= 0 || size.y <= 0 || amount <= 0 || !OnScreen(centre, size)) return;
    const PictureInfo& info = Picture(picture);
    if (info.kind == PictureKind::None) return;
    const SDL_Color sdlColor = ToSdl(color);

    SDL_Texture* texture = nullptr;
    Vec2 fitted = size;
    switch (info.kind) {
        case PictureKind::Shape: texture = graphics_.ShapeTexture(info.shape).texture; break;
        case PictureKind::Emoji: {
            // Emoji keep their shape inside the box.
            const float aspect = graphics_.EmojiAspect(picture);
            // Finds the largest size of the picture's proportions that fits: a square emoji in a
            // box of 100 by 50 becomes 50 by 50, still centred.
            fitted.y = std::min(size.y, size.x / aspect);
            fitted.x = fitted.y * aspect;
            texture = graphics_.Emoji(picture, static_cast<int>(std::ceil(fitted.y * pixelScale_)), silhouette).texture;
            break;
        }
        case PictureKind::Glyph: {
            // This sets how finely the glyph is rasterised. Its size on screen comes from the
            // fitted box below.
            const int px = SdlGraphics::RoundPixelSize(size.y * pixelScale_ * 0.8f);
            const auto glyph = graphics_.Text(picture, SdlGraphics::Regular, px);
            if (!glyph.texture) return;
            const float aspect = static_cast<float>(glyph.width) / static_cast<float>(glyph.height);
            fitted.y = std::min(size.y, size.x / aspect);
            fitted.x = fitted.y * aspect;
            texture = glyph.texture;
            break;
        }
        default: break;
    }
    ++drawnItems_;
    const Vec2 half = fitted * 0.5f;

    // A full radial fill goes on to the plain path, since it shows the whole picture anyway.
    if (fill == Fill::Radial && amount < 1) {
        DrawFan(texture, half, amount, centre, rotation, sdlColor, flipX);
        return;
    }
    Box local{-half.x, -half.y, half.x, half.y};
    Box uv{0, 0, 1, 1};  // v runs downwards in the texture
    // Box and texture are cut by the same share, so the picture is uncovered and not squeezed. A
    // horizontal fill of 0.25 on a width of 80 keeps the left 20 and u up to 0.25. The other
    // branch grows from the bottom, and as v runs downwards, its v starts at 0.75.
    if (amount < 1) {
        if (fill == Fill::Horizontal) {
            local.x1 = local.x0 + fitted.x * amount;
            uv.x1 = amount;
        } else {
            local.y1 = local.y0 + fitted.y * amount;
            uv.y0 = 1 - amount;
        }
    }
    if (flipX) std::swap(uv.x0, uv.x1);
    if (info.kind == PictureKind::RoundRect) {
        // The radius comes from the uncut size, so the corners of a bar stay the same as it
        // empties. At 100 by 20 it is 4; when just 5 of the width is left, DrawRoundRect lowers it
        // to 2.5.
        DrawRoundRect(local, std::min(fitted.x, fitted.y) * 0.2f, centre, rotation, sdlColor);
    } else if (info.kind == PictureKind::Unknown) {
        // Magenta marks a missing picture whatever its tint, but the alpha is kept so that it
        // still fades with its object.
        DrawQuad(nullptr, local, uv, centre, rotation, {255, 0, 255, sdlColor.a});
    } else {
        DrawQuad(texture, local, uv, centre, rotation, sdlColor);
    }
}

// The box is given relative to the centre, which is also the point it turns about. Labels pass
// boxes that lie off the centre, so all their runs turn together as one block. A null texture
// gives plain colour.
void SceneRenderer::DrawQuad(SDL_Texture* texture, Box local, Box uv, Vec2 centre, float rotation, SDL_Color color) {
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    const auto vertex = [&](float x, float y, float u, float v) {
        const float wx = centre.x + x * cs - y * sn, wy = centre.y + x * sn + y * cs;
        return SDL_Vertex{{wx, screenH_ - wy}, color, {u, v}};
    };
    // Corners: top-left, top-right, bottom-right, bottom-left; texture v = 0 at the top.
    const SDL_Vertex quad[4] = {vertex(local.x0, local.y1, uv.x0, uv.y0), vertex(local.x1, local.y1, uv.x1, uv.y0),
                                vertex(local.x1, local.y0, uv.x1, uv.y1), vertex(local.x0, local.y0, uv.x0, uv.y1)};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, quad, 4, indices, 6);
}

void SceneRenderer::DrawRoundRect(Box local, float radius, Vec2 centre, float rotation, SDL_Color color) {
    // Nine patches over the circle texture: its quarters round the corners, its middle fills the rest.
    radius = std::min({radius, (local.x1 - local.x0) / 2, (local.y1 - local.y0) / 2});
    // Corners this small would not show, so one plain quad does.
    if (radius <= 0.5f) {
        DrawQuad(nullptr, local, {0, 0, 1, 1}, centre, rotation, color);
        return;
    }
    SDL_Texture* circle = graphics_.ShapeTexture(SdlGraphics::Shape::Circle).texture;
    const float xs[4] = {local.x0, local.x0 + radius, local.x1 - radius, local.x1};
    const float ys[4] = {local.y1, local.y1 - radius, local.y0 + radius, local.y0};  // top to bottom
    // The two middle values are the same, so the middle row and column stretch the centre line of
    // the circle, which is filled, while the outer cells each show a quarter of it.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    SDL_Vertex vertices[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
            const float wx = centre.x + xs[i] * cs - ys[j] * sn, wy = centre.y + xs[i] * sn + ys[j] * cs;
            vertices[j * 4 + i] = {{wx, screenH_ - wy}, color, {us[i], us[j]}};
        }
    int indices[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A row has four vertices, so the cell's opposite corner is 5 further on: the first
            // cell is 0, 1, 5, 4. Nine cells of two triangles fill the 54 indices exactly.
            const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            for (int v : {a, b, c, a, c, d}) indices[n++] = v;
        }
    SDL_RenderGeometry(renderer_, circle, vertices, 16, indices, n);
}

void SceneRenderer::DrawFan(SDL_Texture* texture, Vec2 half, float amount, Vec2 centre, float rotation, SDL_Color color,
                            bool flipX) {
    // Clockwise from the top, the way a timer empties; the edge follows the picture's box.
    const float r = rotation * DegToRad, cs = std::cos(r), sn = std::sin(r);
    const auto vertex = [&](float x, float y) {
        // Flipping changes the texture coordinate and not the position, so a mirrored picture
        // still empties clockwise.
        const float u = 0.5f + (flipX ? -x : x) / (2 * half.x), v = 0.5f - y / (2 * half.y);
        const float wx = centre.x + x * cs - y * sn, wy = centre.y + x * sn + y * cs;
        return SDL_Vertex{{wx, screenH_ - wy}, color, {u, v}};
    };
    const float end = amount * 360;
    std::vector<float> angles;
    for (float a = 0; a < end; a += 6) angles.push_back(a);
    // A straight edge between points on two sides of the box would cut off the corner between
    // them, so the corners passed so far get points of their own. An amount of 0.5 ends at 180
    // degrees and adds 45 and 135.
    for (float corner : {45.f, 135.f, 225.f, 315.f})
        if (corner < end) angles.push_back(corner);
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    vertices_.clear();
    vertices_.push_back(vertex(0, 0));
    for (float a : angles) {
        const float dx = std::sin(a * DegToRad), dy = std::cos(a * DegToRad);
        // Stretches the direction until it meets the edge of a square from -1 to 1: at 45 degrees
        // both parts are 0.707 and k is 1.414, which gives (1, 1). Multiplying by the half size
        // afterwards takes 45 degrees to the true corner even when the box is not square.
        const float k = 1 / std::max(std::abs(dx), std::abs(dy));
        vertices_.push_back(vertex(dx * k * half.x, dy * k * half.y));
    }
    std::vector<int> indices;
    // Vertex 0 is the centre, and each pair of neighbouring edge points forms a triangle with it.
    // Even the smallest amount has two edge points, at 0 and at the end angle, so there is at
    // least one triangle.
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace backend
