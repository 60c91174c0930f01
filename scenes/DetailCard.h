#pragma once

// The look of the detail card (Game::UnitDetail): in the shop's right-hand column beside the rows,
// and over everything, on a dimmed screen, in the collection and the battle.
#include "game/UnitDetail.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace cards {

// Lays the card's parts out in a box of `size` centred on `object` (screen units), drawn from
// `order` up. The panel itself is the caller's. The card goes on `shown` (by default `object`),
// the object that showing it activates.
Game::UnitDetail* BuildDetailCard(platform::GameObject* object, platform::Vec2 size, int order,
                                  platform::GameObject* shown = nullptr);

// The card in the middle of a dimmed screen; a press anywhere closes it, and nothing under it sees
// that press. Starts hidden.
Game::UnitDetail* BuildModalDetailCard(platform::GameObject* canvas, platform::Vec2 screenSize);

}  // namespace cards
