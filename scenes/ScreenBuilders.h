#pragma once

// Small builders for the screen-space parts of the main menu, the shop and the battle overlay.
// Positions are in screen units (1280 x 720, origin bottom-left) under a canvas. The look is a warm
// tavern: dark stained wood, brass rims, parchment text.
#include <algorithm>
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "scenes/Drawn.h"
#include "scenes/Palette.h"

namespace screen {

// The least a control measures on its short side, in logical pixels: a thumb's width (48 CSS px)
// on a phone 375 px high held sideways. Every control builder grows a smaller size to it.
inline constexpr float MinControlSide = 92;
inline platform::Vec2 ThumbSized(platform::Vec2 size) {
    return {std::max(size.x, MinControlSide), std::max(size.y, MinControlSide)};
}

// Hidden buttons are hidden by switching off their own image and control; the caption and trim
// under them follow, so a hidden button leaves nothing on the screen. Only changes are passed on,
// so a part switched off on purpose stays off while the control is shown.
class FollowControl : public platform::Presentation {
public:
    void Update() override {
        const auto* control = gameObject().GetComponent<platform::ScreenControl>();
        if (!control) return;
        const bool shown = control->enabled;
        if (shown == lastShown) return;
        lastShown = shown;
        for (const auto& child : gameObject().Children()) Apply(*child, shown);
    }

private:
    static void Apply(platform::GameObject& object, bool shown) {
        for (const auto& component : object.Components())
            if (dynamic_cast<platform::Image*>(component.get()) || dynamic_cast<platform::TextLabel*>(component.get()) ||
                dynamic_cast<platform::Sprite*>(component.get()))
                component->enabled = shown;
        for (const auto& child : object.Children()) Apply(*child, shown);
    }

    bool lastShown = true;  // parts are built shown
};

inline platform::GameObject* Make(const std::string& name, platform::GameObject* parent, platform::Vec3 at = {}) {
    platform::GameObject* object = platform::Engine::Current().CreateObject(name, parent);
    object->localPosition = at;
    return object;
}

inline platform::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    platform::GameObject* object = Make(name, nullptr);
    object->AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    return object;
}

inline platform::TextLabel* MakeLabel(const std::string& name, platform::GameObject* parent, const std::string& text,
                                      platform::Vec3 at = {}, float fontSize = 24, platform::Vec2 size = {240, 40}) {
    auto* label = Make(name, parent, at)->AddComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->size = size;
    label->color = palette::TextColor;
    return label;
}

inline platform::Image* MakeImage(const std::string& name, platform::GameObject* parent, const std::string& picture,
                                  platform::Vec3 at, platform::Vec2 size) {
    auto* image = Make(name, parent, at)->AddComponent<platform::Image>();
    image->picture = picture;
    image->size = size;
    return image;
}

// A flat shape of any colour.
inline platform::Image* MakeShape(const std::string& name, platform::GameObject* parent, const std::string& picture,
                                  platform::Vec3 at, platform::Vec2 size, platform::Color color = {}, int order = 0) {
    platform::Image* image = MakeImage(name, parent, picture, at, size);
    image->color = color;
    image->sortingOrder = order;
    return image;
}

// A thin brass frame drawn over the edges of a box centred on `parent`.
inline void MakeFrame(platform::GameObject* parent, platform::Vec2 size, platform::Color color = palette::RimColor,
                      float thickness = 3, int order = 0) {
    if (!Drawn()) return;
    const float x = size.x / 2 - thickness / 2, y = size.y / 2 - thickness / 2;
    MakeShape("FrameTop", parent, "rect", {0, y}, {size.x - 8, thickness}, color, order);
    MakeShape("FrameBottom", parent, "rect", {0, -y}, {size.x - 8, thickness}, color, order);
    MakeShape("FrameLeft", parent, "rect", {-x, 0}, {thickness, size.y - 8}, color, order);
    MakeShape("FrameRight", parent, "rect", {x, 0}, {thickness, size.y - 8}, color, order);
}

// A panel that also takes the presses meant for what lies under it.
inline platform::GameObject* MakePanel(const std::string& name, platform::GameObject* parent, platform::Vec3 at,
                                       platform::Vec2 size) {
    platform::GameObject* panel = Make(name, parent, at);
    auto* image = panel->AddComponent<platform::Image>();
    image->picture = "rect";
    image->size = size;
    image->color = palette::PanelColor;
    panel->AddComponent<platform::ScreenControl>()->size = size;
    MakeFrame(panel, size);
    return panel;
}

// Behind a pop-up: takes every press around it, so nothing under an open pop-up reacts (see
// ScreenControl::coversScreen). `onPress` is what a press around the pop-up does, if anything.
class PressBlocker : public platform::ScreenControl {
public:
    std::function<void()> onPress;

    PressBlocker() { coversScreen = true; }
    void OnPointerDown() override {
        if (onPress) onPress();
    }
};

// Gives a pop-up its press blocker, shown and hidden with it; a visible `dim` also darkens the
// screen behind it. Every pop-up panel gets one.
inline PressBlocker* MakePressBlocker(platform::GameObject* popUp, platform::Color dim = {0, 0, 0, 0}) {
    platform::GameObject* object = Make("PressBlocker", popUp);
    auto* blocker = object->AddComponent<PressBlocker>();
    const platform::Vec2 screenSize = platform::Engine::Current().screenSize;
    blocker->size = screenSize;  // what it covers, for anyone who measures it
    if (dim.a > 0 && Drawn()) {
        const platform::Vec3 centre = platform::Vec3(screenSize * 0.5f) - popUp->Position();
        MakeShape("Dim", object, "rect", centre, screenSize, dim, -1);
    }
    return blocker;
}

// A button in a colour of its own: a rounded face with a darker lip under it and a light top.
// Without a screen it is only the control.
inline platform::Button* MakeColoredButton(const std::string& name, platform::GameObject* parent,
                                           const std::string& caption, platform::Vec3 at, platform::Vec2 size,
                                           platform::Color color, float fontSize = 24) {
    size = ThumbSized(size);
    platform::GameObject* object = Make(name, parent, at);
    if (!Drawn()) {
        auto* button = object->AddComponent<platform::Button>();
        button->size = size;
        return button;
    }
    auto* image = object->AddComponent<platform::Image>();
    image->picture = "roundrect";
    image->size = size;
    image->color = color;
    auto* button = object->AddComponent<platform::Button>();
    button->size = size;
    object->AddComponent<FollowControl>();
    MakeShape("Lip", object, "rect", {0, -size.y / 2 + 4}, {size.x - 12, 5}, palette::ShadowColor);
    MakeShape("Shine", object, "rect", {0, size.y / 4}, {size.x - 12, size.y / 2 - 6}, palette::HighlightColor);
    MakeLabel("Caption", object, caption, {0, 1}, fontSize, size);
    return button;
}

inline platform::Button* MakeButton(const std::string& name, platform::GameObject* parent, const std::string& caption,
                                    platform::Vec3 at, platform::Vec2 size = {200, MinControlSide}) {
    return MakeColoredButton(name, parent, caption, at, size, palette::ButtonColor);
}

inline platform::Toggle* MakeToggle(const std::string& name, platform::GameObject* parent, const std::string& caption,
                                    platform::Vec3 at, platform::Vec2 size = {MinControlSide, MinControlSide}) {
    size = ThumbSized(size);
    platform::GameObject* object = Make(name, parent, at);
    auto* image = object->AddComponent<platform::Image>();
    image->picture = "roundrect";
    image->size = size;
    image->color = palette::ButtonColor;
    auto* toggle = object->AddComponent<platform::Toggle>();
    toggle->size = size;
    MakeShape("Shine", object, "rect", {0, size.y / 4}, {size.x - 12, size.y / 2 - 6}, palette::HighlightColor);
    MakeLabel("Caption", object, caption, {}, 30, size);
    return toggle;
}

}  // namespace screen
