#pragma once

// Small builders for the screen-space parts of the main menu and the battle overlay. Positions are
// in screen units (origin bottom-left) under a canvas; the look is refined later.
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

namespace screen {

inline const platform::Color PanelColor = platform::Color::FromRgba(0x2a2438f0);
inline const platform::Color ButtonColor = platform::Color::FromRgba(0x4b3f6bff);
inline const platform::Color TextColor = platform::Color::FromRgba(0xf4ecd8ff);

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
    label->color = TextColor;
    return label;
}

inline platform::Image* MakeImage(const std::string& name, platform::GameObject* parent, const std::string& picture,
                                  platform::Vec3 at, platform::Vec2 size) {
    auto* image = Make(name, parent, at)->AddComponent<platform::Image>();
    image->picture = picture;
    image->size = size;
    return image;
}

// A panel that also takes the presses meant for what lies under it.
inline platform::GameObject* MakePanel(const std::string& name, platform::GameObject* parent, platform::Vec3 at,
                                       platform::Vec2 size) {
    platform::GameObject* panel = Make(name, parent, at);
    auto* image = panel->AddComponent<platform::Image>();
    image->size = size;
    image->color = PanelColor;
    panel->AddComponent<platform::ScreenControl>()->size = size;
    return panel;
}

inline platform::Button* MakeButton(const std::string& name, platform::GameObject* parent, const std::string& caption,
                                    platform::Vec3 at, platform::Vec2 size = {200, 60}) {
    platform::GameObject* object = Make(name, parent, at);
    auto* image = object->AddComponent<platform::Image>();
    image->size = size;
    image->color = ButtonColor;
    auto* button = object->AddComponent<platform::Button>();
    button->size = size;
    MakeLabel("Caption", object, caption, {}, 24, size);
    return button;
}

inline platform::Toggle* MakeToggle(const std::string& name, platform::GameObject* parent, const std::string& caption,
                                    platform::Vec3 at, platform::Vec2 size = {72, 72}) {
    platform::GameObject* object = Make(name, parent, at);
    auto* image = object->AddComponent<platform::Image>();
    image->size = size;
    image->color = ButtonColor;
    auto* toggle = object->AddComponent<platform::Toggle>();
    toggle->size = size;
    MakeLabel("Caption", object, caption, {}, 30, size);
    return toggle;
}

}  // namespace screen
