#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/RunState.h"
#include "game/PlayerSettings.h"
#include "game/SkillPopUp.h"
#include "game/TierController.h"
#include "game/UnitDetail.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "scenes/ScreenBuilders.h"
#include "shop/MasterMenu.h"

// The shop's screen parts over the table: the header's readouts, the pop-ups, the coach and the
// question before a battle with no team.
namespace shopscene {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Coins earned fly from where they came from to the purse's counter.
class CoinFlight : public platform::Component {
public:
    Vec3 from, to;

    void Start() override { last = Storage::Run().coinCount; }
    void Update() override {
        const int count = Storage::Run().coinCount;
        if (count > last && !Game::PlayerSettings::ReduceMotion())
            for (int i = 0; i < std::min(count - last, 5); ++i) Launch(static_cast<float>(i) * 0.08f);
        last = count;
        const float dt = gameObject().engine().clock.UnscaledDeltaTime();
        for (auto& coin : coins) {
            GameObject* object = coin.object.Get();
            if (!object) continue;
            coin.age += dt;
            const float t = std::clamp((coin.age - coin.delay) / FlightSeconds, 0.f, 1.f);
            object->SetActive(coin.age >= coin.delay);
            const float eased = 1 - (1 - t) * (1 - t);
            Vec3 at = from + (to - from) * eased;
            at.y += 40 * std::sin(t * 3.14159f);  // a low arc
            object->localPosition = at;
            if (t >= 1) object->Destroy();
        }
        std::erase_if(coins, [](const Coin& c) { return !c.object; });
    }

private:
    static constexpr float FlightSeconds = 0.5f;
    struct Coin {
        platform::Ref<GameObject> object;
        float delay = 0, age = 0;
    };
    void Launch(float delay) {
        platform::Image* image = screen::MakeImage("FlyingCoin", &gameObject(), "🪙", from, {40, 40});
        image->sortingOrder = 50;
        image->gameObject().SetActive(false);
        coins.push_back({&image->gameObject(), delay, 0});
    }

    int last = 0;
    std::vector<Coin> coins;
};

// Shows the shop's current top tier in the header.
class TierReadout : public platform::Presentation {
public:
    platform::Ref<platform::TextLabel> label;

    void Update() override {
        if (auto* text = label.Get()) text->text = "Shop tier " + Game::TierText(Storage::Run().maxTier);
    }
};

// The booster pop-up: picture and name on one row, what it does under them.
SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size);
// The pop-up of a selected unit is its detail card, in the right-hand column.
SkillPopUp* MakeDetailPopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size, Game::UnitDetail* full);
// A header readout: icon, a small caption and the number, on a dark pill.
platform::TextLabel* MakeCounter(const std::string& name, GameObject* canvas, Vec3 at, const std::string& icon,
                                 const std::string& caption, const std::string& value, float width = 170);
// Where a point of the table shows on the screen.
Vec3 OnScreen(Vec2 screen, Vec3 world);
// The first-run coach in the right-hand column, over the detail card; it takes no presses but its
// own buttons', so the table stays in play under it.
void BuildCoach(Vec2 screen, platform::Ref<MasterMenu> master);
// Asks before a battle with an empty team; Fight goes on to the battle, Stay goes back to the shop.
GameObject* BuildEmptyTeamConfirm(Vec2 screen, platform::Ref<MasterMenu> master);

}  // namespace shopscene
