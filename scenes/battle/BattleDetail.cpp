// A long press on a unit in the battle opens its detail card. The battle itself never sees that
// press as a tap, so it plays no turn.
#include "scenes/battle/BattleDetail.h"

#include <cmath>

#include "battle/BattleUnit.h"
#include "platform/Camera.h"
#include "scenes/DetailCard.h"
#include "scenes/ScreenBuilders.h"
#include "shop/MenuUnit.h"

namespace {

// How far from a unit's foot point a press still means that unit (world units): its card is about
// 1.4 wide and 1.9 high above the foot.
constexpr float HalfWidth = 0.75f;
constexpr float Height = 2.0f;

// Sits on the card's canvas and makes the card there on the first long press on a unit: most
// battles end without one.
class LongPressDetail : public platform::Component {
public:
    void Update() override {
        const auto at = gameObject().engine().input.WorldLongPressed();
        if (!at) return;
        const platform::Camera* camera = platform::Camera::Main();
        const platform::Vec3 world = camera ? camera->ScreenToWorld(*at) : platform::Vec3(*at);
        for (BattleUnit* unit : gameObject().engine().FindObjectsOfType<BattleUnit>()) {
            if (!unit->isAlive || !unit->IsBuilt()) continue;
            const platform::Vec3 foot = unit->gameObject().Position();
            if (std::abs(world.x - foot.x) <= HalfWidth && world.y >= foot.y - 0.2f && world.y <= foot.y + Height) {
                if (Game::UnitDetail* card = Card()) card->Show(*unit, MenuUnit::UnitPrice / 2);
                return;
            }
        }
    }

private:
    Game::UnitDetail* Card() {
        if (!built) {
            built = true;
            platform::Engine& engine = gameObject().engine();
            // Awoken once all of it is made, as the parts of a scene are.
            const platform::Engine::BuildScope scope(engine);
            detail = cards::BuildModalDetailCard(&gameObject(), engine.screenSize);
        }
        return detail.Get();
    }

    bool built = false;
    platform::Ref<Game::UnitDetail> detail;
};

}  // namespace

void BuildBattleDetail(int canvasOrder) {
    screen::MakeCanvas("DetailCanvas", canvasOrder)->AddComponent<LongPressDetail>();
}
