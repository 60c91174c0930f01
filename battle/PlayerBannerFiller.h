#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/TextLabel.h"

namespace Battle::UI {

// Fills the two name banners of the battle on its first frame: the player's name and wins, and for
// the enemy "Enemy" with a made-up win count from 0 to 9.
class PlayerBannerFiller : public platform::Component {
public:
    struct PlayerBanner {
        platform::Ref<platform::TextLabel> nickname;
        platform::Ref<platform::TextLabel> winCount;
    };

    PlayerBanner player;
    PlayerBanner enemy;

    void Start() override;
};

}  // namespace Battle::UI
