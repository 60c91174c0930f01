#include "scenes/shop/ShopScreen.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/Button.h"
#include "scenes/DetailCard.h"
#include "scenes/Drawn.h"
#include "scenes/shop/ShopLayout.h"
#include "shop/Coach.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Selectable.h"
#include "shop/SlotCollection.h"

namespace shopscene {

using platform::Color;

namespace {

// Keeps a unit's detail card in step with the unit it was last shown for: the selected shop unit,
// or, with nothing selected, the one before (the card stays as it was, as the pop-up it is does).
class DetailOfSelection : public platform::Component {
public:
    platform::Ref<Game::UnitDetail> detail;
    platform::Ref<Game::UnitDetail> full;  // every level, over the screen

    void Update() override {
        if (auto* selected = Selectable::selectedUnit.Get())
            if (auto* unit = selected->GetComponent<MenuUnit>()) shown = unit;
        if (MenuUnit* unit = shown.Get(); unit && detail && unit->IsBuilt()) {
            // Large text leaves room for the current level only.
            detail->mostLevels = gameObject().engine().textScale > 1 ? 1 : 2;
            detail->Show(*unit, SaleValue(*unit));
        }
    }
    void OpenFull() {
        if (MenuUnit* unit = shown.Get(); unit && unit->IsBuilt() && full) full->Show(*unit, SaleValue(*unit));
    }

private:
    static int SaleValue(const MenuUnit& unit) { return unit.Price() / 2; }
    platform::Ref<MenuUnit> shown;
};

}  // namespace

// The booster pop-up: picture and name on one row, what it does under them.
SkillPopUp* MakePopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size) {
    GameObject* object = screen::Make(name, canvas, at);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = size;
    panel->color = palette::PopUpColor;
    panel->sortingOrder = 10;
    screen::MakeFrame(object, size, palette::RimColor, 3, 10);
    auto* popUp = object->AddComponent<SkillPopUp>();
    const float top = size.y / 2, left = -size.x / 2;
    screen::MakeShape("PicturePlate", object, "circle", {left + 34, top - 30}, {48, 48}, palette::Shade, 10);
    popUp->unitImage = screen::MakeImage("Picture", object, "", {left + 34, top - 30}, {40, 40});
    popUp->unitImage->sortingOrder = 11;
    popUp->unitName = screen::MakeLabel("Name", object, "", {30, top - 30}, 26, {size.x - 92, 34});
    popUp->unitName->align = platform::TextAlign::Left;
    popUp->unitName->oneLine = true;
    popUp->unitName->color = palette::TitleColor;
    popUp->unitName->sortingOrder = 11;
    const float below = size.y - 60;
    popUp->description = screen::MakeLabel("Description", object, "", {0, top - 58 - below / 2}, 22, {size.x - 24, below});
    popUp->description->sortingOrder = 11;
    object->SetActive(false);
    return popUp;
}

// The pop-up of a selected unit is its detail card, in the right-hand column.
SkillPopUp* MakeDetailPopUp(const std::string& name, GameObject* canvas, Vec3 at, Vec2 size, Game::UnitDetail* full) {
    GameObject* object = screen::Make(name, canvas, at);
    auto* panel = object->AddComponent<platform::Image>();
    panel->size = size;
    panel->color = palette::PopUpColor;
    panel->sortingOrder = DetailOrder;
    screen::MakeFrame(object, size, palette::RimColor, 3, DetailOrder);
    auto* popUp = object->AddComponent<SkillPopUp>();
    Game::UnitDetail* detail = cards::BuildDetailCard(object, size, DetailOrder);
    popUp->unitName = detail->name;
    popUp->unitImage = detail->picture;
    // The column is narrow: it lists the current level and the next; the book opens every level.
    detail->mostLevels = 2;
    for (platform::TextLabel* beside : {detail->name.Get(), detail->tier.Get()}) {
        beside->size.x -= 70;
        beside->gameObject().localPosition.x -= 35;
    }
    auto* feed = object->AddComponent<DetailOfSelection>();
    feed->detail = detail;
    feed->full = full;
    const platform::Ref<DetailOfSelection> feedRef = feed;
    platform::Button* book = screen::MakeButton(name + "Book", object, "📖", {size.x / 2 - 50, size.y / 2 - 50}, {84, 84});
    book->AddListener([feedRef] {
        if (feedRef) feedRef->OpenFull();
    });
    // Over the card's panel.
    std::function<void(GameObject&)> raise = [&raise](GameObject& part) {
        for (const auto& component : part.Components()) {
            if (auto* image = dynamic_cast<platform::Image*>(component.get())) image->sortingOrder += DetailOrder + 2;
            if (auto* label = dynamic_cast<platform::TextLabel*>(component.get())) label->sortingOrder += DetailOrder + 2;
        }
        for (const auto& child : part.Children()) raise(*child);
    };
    raise(book->gameObject());
    object->SetActive(false);
    return popUp;
}

// A header readout: icon, a small caption and the number, on a dark pill.
platform::TextLabel* MakeCounter(const std::string& name, GameObject* canvas, Vec3 at, const std::string& icon,
                                 const std::string& caption, const std::string& value, float width) {
    GameObject* pill = screen::Make(name + "Pill", canvas, at);
    screen::MakeShape("Back", pill, "roundrect", {}, {width, 44}, palette::Shade, 2);
    screen::MakeLabel(name + "Icon", pill, icon, {-width / 2 + 22, 0}, 26, {36, 36})->sortingOrder = 3;
    platform::TextLabel* captionLabel = screen::MakeLabel(name + "Caption", pill, caption, {-width / 2 + 44 + 38, 0}, 22, {76, 30});
    captionLabel->align = platform::TextAlign::Left;
    captionLabel->color = palette::MutedTextColor;
    captionLabel->sortingOrder = 3;
    platform::TextLabel* number = screen::MakeLabel(name, pill, value, {width / 2 - 32, 0}, 26, {60, 36});
    number->align = platform::TextAlign::Right;
    number->sortingOrder = 3;
    return number;
}

// Where a point of the table shows on the screen.
Vec3 OnScreen(Vec2 screen, Vec3 world) {
    const float pixels = screen.y / (2 * CameraSize);
    return {screen.x / 2 + world.x * pixels, screen.y / 2 + world.y * pixels};
}

// The first-run coach in the right-hand column, over the detail card; it takes no presses but its
// own buttons', so the table stays in play under it.
void BuildCoach(Vec2 screen, platform::Ref<MasterMenu> master) {
    GameObject* canvas = screen::MakeCanvas("CoachCanvas", CoachOrder);
    const Vec2 size = DetailSize;
    GameObject* panel = screen::Make("Coach", canvas, DetailAt);
    const bool drawn = Drawn();
    if (drawn) {
        auto* face = panel->AddComponent<platform::Image>();
        face->size = size;
        face->color = CoachColor;
        screen::MakeFrame(panel, size, palette::RimColor, 4);
    }
    auto* coach = panel->AddComponent<Coach>();
    if (drawn) {
        platform::TextLabel* title = screen::MakeLabel("Title", panel, "🍺 Welcome!", {0, 190}, 28, {300, 40});
        title->color = palette::TitleColor;
        coach->text = screen::MakeLabel("Text", panel, "", {0, 50}, 22, {292, 220});
        coach->progress = screen::MakeLabel("Progress", panel, "", {0, -110}, 22, {200, 30});
        coach->progress->color = palette::MutedTextColor;
    }
    const Vec3 above{0, 96};
    const auto over = [screen, above](Vec3 world) { return Coach::At(OnScreen(screen, world) + above); };
    // A merge is shown on a team unit that has a copy in the team or among the offers; while there
    // is none, the step points at nothing rather than at an empty cell.
    const Coach::Aim mergeable = [screen, above, master]() -> std::optional<Vec3> {
        if (!master || !master->playerCollection || !master->unitShopCollection) return std::nullopt;
        const std::vector<MenuUnit*> team = master->playerCollection->Units();
        std::vector<MenuUnit*> others = team;
        for (MenuUnit* offer : master->unitShopCollection->Units()) others.push_back(offer);
        for (MenuUnit* unit : team)
            for (MenuUnit* other : others)
                if (other != unit && other->creationInfo->unitTemplate == unit->creationInfo->unitTemplate)
                    return OnScreen(screen, unit->gameObject().Position()) + above;
        return std::nullopt;
    };
    using Lesson = Coach::Lesson;
    coach->steps = {
        {"Drag a unit from the shop onto your team, or tap it and then tap a cell. A unit costs 3 🪙.", over(UnitShopRowAt),
         Lesson::Buy},
        {"Drop a unit on one of its kind to merge them: it gains experience, +1 ⚔️ and +1 ❤️.", mergeable, Lesson::Merge},
        {"Drag a booster onto a unit of your team to feed it.", over(BoosterShopRowAt), Lesson::Feed},
        {"Drop an offer on ❄️ to freeze it: it stays through rolls and battles.", over(FreezerAt), Lesson::Freeze},
        {"Tap Roll for new offers, for 1 🪙. Frozen offers stay.", Coach::At({210, 128}), Lesson::Roll},
        {"Drop a unit of your team on 🗑️ to sell it for 1 🪙.", over(BinAt), Lesson::Sell},
        {"The leftmost unit is the front of your line: it fights first. Drag a team unit to another cell to change the order.",
         over(TeamRowAt), Lesson::Order},
        {"Tap any card to read all about it. Press Battle when your team is ready!", Coach::At({1090, 150}), Lesson::Battle},
    };
    if (drawn) {
        GameObject* pointer = screen::Make("CoachPointer", canvas);
        screen::MakeImage("Finger", pointer, "👇", {}, {64, 64});
        pointer->SetActive(false);  // until a step places it
        coach->pointer = pointer;
    }
    const platform::Ref<Coach> coachRef = coach;
    screen::MakeButton("CoachSkip", panel, "Skip", {-78, -166}, {136, screen::MinControlSide})->AddListener([coachRef] {
        if (coachRef) coachRef->Skip();
    });
    screen::MakeColoredButton("CoachNext", panel, "Next ▶", {78, -166}, {136, screen::MinControlSide}, palette::GoodColor)->AddListener([coachRef] {
        if (coachRef) coachRef->Next();
    });
}

// Asks before a battle with an empty team; Fight goes on to the battle, Stay goes back to the shop.
GameObject* BuildEmptyTeamConfirm(Vec2 screen, platform::Ref<MasterMenu> master) {
    GameObject* canvas = screen::MakeCanvas("ConfirmCanvas", ConfirmOrder);
    const Vec2 size{560, 280};
    GameObject* panel = screen::Make("EmptyTeamConfirm", canvas, {screen.x / 2, screen.y / 2});
    screen::MakePressBlocker(panel, palette::Veil);
    if (Drawn()) {
        auto* face = panel->AddComponent<platform::Image>();
        face->size = size;
        face->color = palette::PopUpColor;
        screen::MakeFrame(panel, size, palette::RimColor, 4);
        screen::MakeLabel("Question", panel, "⚔️ Fight with no team?", {0, 90}, 30, {520, 44})->color = palette::TitleColor;
        screen::MakeLabel("Why", panel, "Nobody stands in your line: the battle is lost and costs a ❤️.", {0, 26}, 22, {500, 64});
    }
    const platform::Ref<GameObject> panelRef = panel;
    screen::MakeButton("StayButton", panel, "🛒 Stay", {-130, -80}, {220, 84})->AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    screen::MakeColoredButton("ConfirmFightButton", panel, "⚔️ Fight", {130, -80}, {220, 84}, palette::WarnColor)
        ->AddListener([panelRef, master] {
            if (panelRef) panelRef->SetActive(false);
            if (master) master->ToBattleScene();
        });
    panel->SetActive(false);
    return panel;
}

}  // namespace shopscene
