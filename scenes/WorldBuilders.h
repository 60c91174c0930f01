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

// The one tier symbol, on offers, team and battle cards, the tier pop-up and the detail card alike,
// always followed by the tier's number; levels are always written out as levels.
inline constexpr const char* TierSymbol = "★";
inline const platform::Color TierColor = platform::Color::FromRgba(0xf2c94cff);
inline std::string TierText(int tier) { return std::string(TierSymbol) + std::to_string(tier); }
inline std::string LevelText(int level) { return "Lv " + std::to_string(level); }

// A name's shorter form for a card too narrow for it: every word but the last becomes its initial
// ("Goblin Pickpocket" -> "G. Pickpocket"); a single word stays as it is.
inline std::string ShortName(const std::string& name) {
    const std::size_t last = name.find_last_of(' ');
    if (last == std::string::npos) return name;
    std::string shortName;
    bool wordStart = true;
    for (std::size_t i = 0; i < last; ++i) {
        if (name[i] == ' ') {
            wordStart = true;
        } else if (wordStart) {
            shortName += name[i];
            shortName += ". ";
            wordStart = false;
        }
    }
    return shortName + name.substr(last + 1);
}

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
