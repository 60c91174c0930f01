#pragma once

// The authored look of one unit, shared by the shop and the battle: the picture standing on its
// shadow, the damage badge (orange, ⚔️) bottom left and the health badge (red, ❤️) bottom right, the
// tier badge with the experience bar and level number along the top, the booster particle, an
// optional name, and the floating health-change text. The card's foot point is its parent's origin.
#include <string>

#include "model/BoosterParticleController.h"
#include "model/Unit.h"
#include "platform/Blueprint.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "model/TierView.h"

namespace cards {

struct UnitCardStyle {
    float scale = 1;                   // of the "Card" object that holds every part
    float pictureSize = 1.05f;         // world units
    bool withName = false;             // a name plate under the badges
    platform::Vec3 popUpAt{0, 2.2f};   // where the skill pop-up is placed
    platform::Vec3 hpChangeAt{0, 0.6f};  // over the picture: the number drifts up short of the level bar
    float hpChangeFontSize = 34;
    std::string weakPicture = "💔";
};

struct UnitCardParts {
    platform::Sprite* picture = nullptr;
    platform::Animator* animator = nullptr;  // on the parent, so the whole card moves
    platform::TextLabel* health = nullptr;
    platform::TextLabel* damage = nullptr;
    platform::TextLabel* levelNumber = nullptr;
    platform::Sprite* levelBar = nullptr;  // scaled in x by the experience; fills from the left
    platform::GameObject* expBar = nullptr;
    Game::TierView* tierView = nullptr;
    BoosterParticleController* booster = nullptr;
    platform::GameObject* skillPopUpPoint = nullptr;
    platform::GameObject* hpChangeTextPoint = nullptr;
    platform::Blueprint<platform::TextLabel> hpChangeText;  // makes "ChangeHp" labels
    platform::TextLabel* name = nullptr;  // only with UnitCardStyle::withName
    platform::Color damageTextColor;
    platform::Color healTextColor;
    std::string weak;

    // Hands every part the Unit base reads to `unit`.
    void AssignTo(Unit& unit) const;
};

// Builds the card's parts under a "Card" child of `parent` (and its Animator on `parent`). Without
// a screen only the picture.
UnitCardParts BuildUnitCard(platform::GameObject* parent, const UnitCardStyle& style = {});

// The tier mark of a card: the tier symbol and number, kept in step with `view` (world units).
// None without a screen.
platform::TextLabel* MakeTierMark(platform::GameObject* parent, platform::Vec3 at, Game::TierView* view);

}  // namespace cards
