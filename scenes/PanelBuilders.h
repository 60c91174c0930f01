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
#include "scenes/Palette.h"
#include "scenes/ScreenBuilders.h"

namespace panels {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using screen::Make;
using screen::MakeImage;
using screen::MakeLabel;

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
    MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 2 * rim, size.y + 2 * rim}, palette::FrameRim);
    platform::Image* image = MakeShapeImage("Fill", object, "roundrect", {}, size, fill);
    if (face) *face = image;
    return object;
}

inline platform::TextLabel* MakeText(const std::string& name, GameObject* parent, const std::string& text, Vec3 at, float fontSize,
                              Vec2 size, Color color = palette::TextColor, platform::TextAlign align = platform::TextAlign::Center) {
    platform::TextLabel* label = MakeLabel(name, parent, text, at, fontSize, size);
    label->color = color;
    label->align = align;
    return label;
}

// A rounded button with a rim; its press area is all that is drawn, the rim included.
inline platform::Button* MakeFramedButton(const std::string& name, GameObject* parent, const std::string& caption, Vec3 at,
                                   Vec2 size, Color color) {
    constexpr float RimWidth = 4;
    size = screen::ThumbSized(size);
    GameObject* object = Make(name, parent, at);
    // Rim and face are children, so the face lies over the rim.
    if (Drawn()) {
        MakeShapeImage("Rim", object, "roundrect", {}, {size.x + 2 * RimWidth, size.y + 2 * RimWidth}, palette::FrameRim);
        MakeShapeImage("Face", object, "roundrect", {}, size, color);
    }
    auto* button = object->AddComponent<platform::Button>();
    button->size = {size.x + 2 * RimWidth, size.y + 2 * RimWidth};
    if (Drawn()) MakeText("Caption", object, caption, {}, 28, size);
    return button;
}

}  // namespace panels
