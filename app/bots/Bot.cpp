#include "app/bots/Bot.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "app/bots/ShopReading.h"
#include "frontend/Rate.h"
#include "game/CoinManager.h"
#include "game/GetRewardPanel.h"
#include "game/TierController.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "shop/MenuUnit.h"

namespace headless {

using platform::GameObject;
using platform::PointerEvent;
using platform::Vec2;
using platform::Vec3;

namespace {

// The bot's waits count ticks, so that it plays alike at every frame rate. Ticks to let trades,
// merges and moves settle before the next look at the shop, and to let a pressed button act.
constexpr int SettleTicks = 8;
constexpr int PressTicks = 6;
constexpr int PopupTicks = 4;
constexpr int MaxShopActions = 12;

const char* ResultName(Battle::UI::MatchEnd::Result result) {
    switch (result) {
        case Battle::UI::MatchEnd::Result::Win: return "Win";
        case Battle::UI::MatchEnd::Result::Defeat: return "Defeat";
        case Battle::UI::MatchEnd::Result::Draw: return "Draw";
    }
    return "?";
}

bool Shown(const GameObject* object) { return object && object->ActiveInHierarchy(); }

// A pop-in has finished enough for the control to take presses at its full size.
bool Ready(const GameObject* object) { return Shown(object) && object->LossyScale().x >= 0.99f; }

}  // namespace

bool Bot::AfterFrame(long ticks) {
    // A frame without a tick shows nothing new, and input queued now would reach the same tick as
    // what was queued before it.
    if (ticks == 0) return false;
    lookedInVain = false;
    if (wait > 0) {
        wait -= static_cast<int>(std::min<long>(wait, ticks));
        if (wait > 0) return false;
    }
    if (!gesture.empty()) {
        auto step = std::move(gesture.front());
        gesture.pop_front();
        step();
        return false;
    }
    const long before = changes;
    const bool finished = Look();
    lookedInVain = changes == before;
    return finished;
}

long Bot::QuietTicks() const {
    if (!gesture.empty()) return 0;
    if (wait > 0) return wait;
    return lookedInVain ? std::numeric_limits<long>::max() : 0;
}

void Bot::Skipped(long ticks) { wait -= static_cast<int>(std::min<long>(wait, ticks)); }

int Bot::MaxShopActions() const { return headless::MaxShopActions; }

bool Bot::Look() {
    const std::string& scene = engine.ActiveScene();
    if (scene != lastScene) {
        lastScene = scene;
        OnSceneLoaded();
        if (runFinished && scene == "MainMenu") {
            runFinished = false;
            return true;
        }
    }
    if (scene == "MainMenu") MainMenu();
    else if (scene == "Menu") Shop();
    else if (scene == "Battle") Battle();
    return false;
}

// [SECTION] Pointer gestures, a frame per event so the scene sees each one.
Vec2 Bot::ScreenOf(const GameObject& object) {
    const Vec3 at = object.Position();
    if (UnderCanvas(object)) return at.XY();
    return ScreenOfWorld(at);
}

bool Bot::UnderCanvas(const GameObject& object) {
    const GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<platform::Canvas>() != nullptr;
}

Vec2 Bot::ScreenOfWorld(Vec3 world) {
    if (!camera) camera = platform::Camera::Main();
    return camera ? camera->WorldToScreen(world) : world.XY();
}

void Bot::Queue(PointerEvent::Kind kind, Vec2 at) {
    ++changes;
    engine.input.QueuePointer({kind, at});
}

void Bot::Tap(Vec2 at) {
    Queue(PointerEvent::Kind::Down, at);
    gesture.push_back([this, at] { Queue(PointerEvent::Kind::Up, at); });
    wait = 0;
}

void Bot::Tap(const GameObject& object) { Tap(ScreenOf(object)); }

void Bot::Drag(Vec2 from, Vec2 to) {
    Queue(PointerEvent::Kind::Down, from);
    Queue(PointerEvent::Kind::Move, to);
    gesture.push_back([this, to] { Queue(PointerEvent::Kind::Up, to); });
    gesture.push_back([this] { wait = SettleTicks; });
}

void Bot::DragTo(const platform::Component& content, const Slot& target) {
    Drag(ScreenOf(content.gameObject()), ScreenOfWorld(target.DropCentre()));
}

bool Bot::RollButton() {
    if (!roll) roll = FindButton("RollButton");
    if (Shown(roll.Get())) {
        Tap(*roll);
        gesture.push_back([this] { wait = SettleTicks; });
        ++rolls;
        return true;
    }
    return false;
}

Slot* Bot::SlotOfType(Slot::Type type) const {
    for (Slot* slot : engine.FindObjectsOfType<Slot>())
        if (slot->type == type) return slot;
    return nullptr;
}

Slot* Bot::Bin() const { return SlotOfType(Slot::Type::Bin); }

// [SECTION] Scenes.
void Bot::OnSceneLoaded() {
    ++changes;
    shopMaster = nullptr;
    battleMaster = nullptr;
    battleButtons = nullptr;
    roll = nullptr;
    camera = nullptr;
    shopActions = 0;
    battlePressed = false;
    reported = false;
    rolls = 0;
    if (resumedNotes && engine.ActiveScene() != "MainMenu") {
        const nlohmann::json& notes = *resumedNotes;
        shopActions = notes.at("shopActions").get<int>();
        rolls = notes.at("rolls").get<int>();
        record.gaveUp = notes.at("gaveUp").get<bool>();
        teamLine = notes.at("teamLine").get<std::string>();
        teamUnits = notes.at("teamUnits").get<std::vector<std::string>>();
        teamBoosters = notes.at("teamBoosters").get<std::vector<std::string>>();
        resumedNotes.reset();
    }
}

nlohmann::json Bot::Notes() const {
    // A shop turn saved before the bot has looked at it is one the bot has done nothing in yet.
    const bool inShop = lastScene == "Menu";
    return {{"shopActions", inShop ? shopActions : 0}, {"rolls", inShop ? rolls : 0}, {"gaveUp", record.gaveUp},
            {"teamLine", teamLine}, {"teamUnits", teamUnits}, {"teamBoosters", teamBoosters}};
}

void Bot::MainMenu() {
    // The rating prompt lies over the menu when it shows; the bot puts it off.
    if (auto* rate = engine.FindObjectOfType<Main_menu::Rate>())
        if (GameObject* panel = rate->Panel.Get(); Shown(panel))
            if (GameObject* later = FindNamed(*panel, "LaterButton"); Shown(later)) {
                Tap(*later);
                return;
            }
    if (GameObject* resume = FindButton("ContinueButton"); resume && Ready(resume)) {
        Tap(*resume);
        wait = 2;
        return;
    }
    if (GameObject* play = FindButton("PlayButton"); play && Ready(play)) {
        Tap(*play);
        wait = PressTicks;
    }
}

void Bot::Shop() {
    // A battle with an empty team is asked about first; the bot means it.
    if (GameObject* fight = FindButton("ConfirmFightButton"); fight && Shown(fight)) {
        Tap(*fight);
        return;
    }
    if (battlePressed) return;
    auto* master = Find(shopMaster);
    if (!master || !master->coinManager || !master->coinManager->readyToBuy || master->IsGoingToBattle()) return;
    // The tier pop-up covers the middle of the screen and closes when pressed.
    if (auto* tiers = master->tierController.Get())
        if (GameObject* popup = tiers->popup.Get(); Shown(popup)) {
            Tap(*popup);
            wait = PopupTicks;
            return;
        }
    // Past the cap the bot gives the run up: it sells the whole team and fights with none.
    if (Storage::Run().playerInfo.timeCount > maxTurns) {
        record.gaveUp = true;
        if (Concede(*master)) return;
    } else if (shopActions < MaxShopActions() && ShopMove(*master)) {
        ++shopActions;
        return;
    }
    GameObject* battle = master->battleBtn.Get();
    ShopMovesOver();
    if (!Shown(battle)) {
        // No unit to fight with and nothing bought: a last try to buy the cheapest way in.
        if (!BuyAny(*master)) return;
        ++shopActions;
        return;
    }
    teamLine = TeamText(*master);
    teamUnits.clear();
    teamBoosters.clear();
    for (MenuUnit* unit : master->playerCollection->Units()) {
        teamUnits.push_back(Content::IdOf(unit->creationInfo->unitTemplate));
        teamBoosters.push_back(Content::IdOf(unit->creationInfo->boosterTemplate));
    }
    battlePressed = true;
    Tap(*battle);
}

void Bot::Battle() {
    auto* buttons = Find(battleButtons);
    if (buttons && buttons->autoplay && !buttons->autoplay->IsOn() && Ready(&buttons->autoplay->gameObject())) {
        Tap(buttons->autoplay->gameObject());
        return;
    }
    auto* master = Find(battleMaster);
    if (!master || !master->result) return;
    if (!reported) {
        reported = true;
        const bool standing = master->allyLine && master->allyLine->Count() > 0 && master->enemyLine &&
                              master->enemyLine->Count() > 0;
        Report(*master->result, standing);
    }
    auto* matchEnd = master->matchEnd.Get();
    if (!matchEnd) return;
    if (GameObject* next = matchEnd->continueBtn.Get(); Ready(next)) {
        Tap(*next);
        wait = PressTicks;
        return;
    }
    if (GameObject* panel = matchEnd->getRewardPanel.Get(); Shown(panel))
        if (auto* reward = panel->GetComponent<GetRewardPanel>())
            if (GameObject* next = reward->continueBtn.Get(); Ready(next)) {
                runFinished = true;
                Tap(*next);
                wait = PressTicks;
            }
}

void Bot::Report(Battle::UI::MatchEnd::Result result, bool bothLinesStand) {
    ++changes;
    TurnRecord turn;
    turn.turn = Storage::Run().playerInfo.timeCount - 1;
    turn.result = ResultName(result);
    turn.stalemate = result == Battle::UI::MatchEnd::Result::Draw && bothLinesStand;
    turn.hearts = Storage::Run().playerInfo.heartsCount;
    turn.wins = Storage::Run().playerInfo.winCount;
    turn.team = teamLine;
    turn.unitIds = teamUnits;
    turn.boosterIds = teamBoosters;
    record.turns.push_back(turn);
    record.wins = turn.wins;
    if (out) std::fprintf(out, "%s\n", FormatTurn(turn).c_str());
}

bool Bot::Concede(MasterMenu& master) {
    Slot* bin = Bin();
    for (const Cell& member : Cells(*master.playerCollection))
        if (member.unit && bin) {
            DragTo(*member.unit, *bin);
            return true;
        }
    // The battle button shows after a buy or a sell; an empty team buys one unit to sell again.
    return !Shown(master.battleBtn.Get()) && BuyAny(master);
}

bool Bot::BuyAny(MasterMenu& master) {
    if (Storage::Run().coinCount < MenuUnit::UnitPrice) return false;
    for (const Cell& offer : Cells(*master.unitShopCollection))
        if (offer.unit)
            for (const Cell& member : Cells(*master.playerCollection))
                if (!member.unit) {
                    DragTo(*offer.unit, *member.slot);
                    return true;
                }
    return false;
}

std::string Bot::TeamText(MasterMenu& master) {
    std::string text;
    for (MenuUnit* unit : master.playerCollection->Units()) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{} {}/{} L{}", unit->name, unit->Health(), unit->Damage(), unit->lvl);
    }
    return text.empty() ? "none" : text;
}

// [SECTION] Look-ups.
GameObject* Bot::FindButton(const std::string& name) const {
    for (auto* button : engine.FindObjectsOfType<platform::Button>())
        if (button->gameObject().name == name) return &button->gameObject();
    return nullptr;
}

GameObject* Bot::FindNamed(const GameObject& root, const std::string& name) {
    for (const auto& child : root.Children()) {
        if (child->name == name) return child.get();
        if (GameObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace headless
