#pragma once

// Small builders for the world-space parts of the shop and battle scenes. Positions and sizes are in
// world units (the camera shows 10 units of height, 72 logical pixels each); label font sizes are
// logical pixels.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace world {

// The colour of the tier symbol (Game::TierText) wherever it shows.


// Floating health changes: a loss and a gain.
inline const platform::Color DamageColor = platform::Color::FromRgba(0xff5848ff);
inline const platform::Color HealColor = platform::Color::FromRgba(0x6ee67aff);

inline platform::GameObject* Make(const std::string& name, platform::GameObject* parent, platform::Vec3 at = {}) {
    platform::GameObject* object = platform::Engine::Current().CreateObject(name, parent);
    object->localPosition = at;
    return object;
}

inline platform::Sprite* MakeSprite(const std::string& name, platform::GameObject* parent, const std::string& picture,
                                    platform::Vec3 at = {}, float size = 1, int order = 0) {
    auto* sprite = Make(name, parent, at)->AddComponent<platform::Sprite>();
    sprite->picture = picture;
    sprite->size = {size, size};
    sprite->sortingOrder = order;
    return sprite;
}

// A drawn shape of any proportions, tinted.
inline platform::Sprite* MakeShape(const std::string& name, platform::GameObject* parent, const std::string& picture,
                                   platform::Vec3 at, platform::Vec2 size, platform::Color color, int order = 0) {
    platform::Sprite* sprite = MakeSprite(name, parent, picture, at, 1, order);
    sprite->size = size;
    sprite->color = color;
    return sprite;
}

inline platform::TextLabel* MakeLabel(const std::string& name, platform::GameObject* parent, const std::string& text,
                                      platform::Vec3 at = {}, float fontSize = 18, platform::Vec2 size = {0.4f, 0.3f}) {
    auto* label = Make(name, parent, at)->AddComponent<platform::TextLabel>();
    label->text = text;
    label->fontSize = fontSize;
    label->size = size;
    return label;
}

}  // namespace world
