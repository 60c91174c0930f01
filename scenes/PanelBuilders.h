#pragma once

// The framed look of the battle overlay and the panels that end or leave a run: rounded cards with
// a brass rim, text in parchment colours, framed buttons. Positions in screen units under a canvas.
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scenes/Drawn.h"
#include "scenes/ScreenBuilders.h"

namespace panels {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using screen::Make;
using screen::MakeImage;
using screen::MakeLabel;

inline const Color Rim = Color::FromRgba(0xc9a15aff);
inline const Color Card = Color::FromRgba(0x2a1d18f2);
inline const Color CardInner = Color::FromRgba(0x3a2a22ff);
inline const Color Dim = Color::FromRgba(0x0c0808b0);
inline const Color Gold = Color::FromRgba(0xf2c94cff);
inline const Color Cream = Color::FromRgba(0xf4ecd8ff);
inline const Color Muted = Color::FromRgba(0xcbb89aff);
inline const Color ToggleColor = Color::FromRgba(0x6b4226ff);
inline const Color ContinueColor = Color::FromRgba(0x3f8a4aff);
inline const Color LifeColor = Color::FromRgba(0xb8343cff);
inline const Color CoinColor = Color::FromRgba(0xc78a1eff);
inline const Color TrophyTrack = Color::FromRgba(0x1a120eff);
inline const Color TrophyFill = Color::FromRgba(0xe0a526ff);
inline const Color HeartFill = Color::FromRgba(0xd2384aff);
inline const Color VictoryRibbon = Color::FromRgba(0x3f8a4aff);
inline const Color DefeatRibbon = Color::FromRgba(0x9a2e34ff);
inline const Color DrawRibbon = Color::FromRgba(0x5b5f74ff);

inline platform::Image* MakeShapeImage(const std::string& name, GameObject* parent, const std::string& picture, Vec3 at, Vec2 size,
                                Color color) {
    platform::Image* image = MakeImage(name, parent, picture, at, size);
    image->color = color;
    return image;
}

// A rounded panel with a golden rim; `face` receives the panel's own image (none without a screen).
inline GameObject* MakeFramed(const std::string& name, GameObject* parent, Vec3 at, Vec2 size, Color fill, float rim = 4,
                       platform::Image** face = nullptr) {
    GameObject* object = Make(name, parent, at);
    if (face) *face = nullptr;
    if (!Drawn()) return object;
    MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 2 * rim, size.y + 2 * rim}, Rim);
    platform::Image* image = MakeShapeImage("Fill", object, "roundrect", {}, size, fill);
    if (face) *face = image;
    return object;
}

inline platform::TextLabel* MakeText(const std::string& name, GameObject* parent, const std::string& text, Vec3 at, float fontSize,
                              Vec2 size, Color color = Cream, platform::TextAlign align = platform::TextAlign::Center) {
    platform::TextLabel* label = MakeLabel(name, parent, text, at, fontSize, size);
    label->color = color;
    label->align = align;
    return label;
}

// A rounded button with a rim; its press area is the whole face.
inline platform::Button* MakeFramedButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at,
                                   Vec2 size, Color color) {
    GameObject* object = Make(name, parent, at);
    // Rim and face are children, so the face lies over the rim.
    if (Drawn()) {
        MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 8, size.y + 8}, Rim);
        MakeShapeImage("Face", object, "roundrect", {}, size, color);
    }
    auto* button = object->AddComponent<platform::Button>();
    button->size = size;
    if (Drawn()) MakeText("Caption", object, caption, {}, 28, size);
    return button;
}

}  // namespace panels
