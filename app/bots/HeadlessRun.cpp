#include "app/bots/HeadlessRun.h"

#include "app/bots/SmartShop.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <cmath>
#include <deque>
#include <functional>
#include <optional>

#include "battle/BattleButtons.h"
#include "game/GetRewardPanel.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "frontend/Main.h"
#include "frontend/Rate.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "model/UnitTemplate.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "scenes/GameScenes.h"
#include "shop/Booster.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUI.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "game/TierController.h"

namespace headless {

using platform::GameObject;
using platform::PointerEvent;
using platform::Vec2;
using platform::Vec3;

namespace {

// Frames to let trades, merges and moves settle before the next look at the shop.
constexpr int SettleFrames = 3;
constexpr int MaxShopActions = 12;
// The smart bot's loops (sell, buy, merge, arrange) take more moves in a turn.
constexpr int MaxSmartShopActions = 40;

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

int Value(const MenuUnit& unit) { return unit.Health() + unit.Damage(); }

}  // namespace

// [SECTION] The bot: looks at the scene after every frame and queues pointer input for the next.
class Bot {
public:
    Bot(platform::Engine& engine, BotKind kind, std::uint64_t seed, int maxTurns)
        : engine(engine), kind(kind), random(seed), maxTurns(maxTurns) {}

    // Called after every frame. Returns true once a run has come back to the main menu.
    bool AfterFrame() {
        lookedInVain = false;
        if (wait > 0) {
            --wait;
            return false;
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

    // Frames coming on which AfterFrame would do nothing but count down, as long as the scene
    // stays as it is: a look that changed nothing would change nothing again.
    long QuietFrames() const {
        if (!gesture.empty()) return 0;
        if (wait > 0) return wait;
        return lookedInVain ? std::numeric_limits<long>::max() : 0;
    }
    void Skipped(long frames) { wait -= static_cast<int>(std::min<long>(wait, frames)); }

    RunRecord record;
    std::FILE* out = nullptr;
    long refused = 0;  // smart moves the shop did not take

private:
    bool Look() {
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
    Vec2 ScreenOf(const GameObject& object) {
        const Vec3 at = object.Position();
        if (UnderCanvas(object)) return at.XY();
        return ScreenOfWorld(at);
    }
    static bool UnderCanvas(const GameObject& object) {
        const GameObject* root = &object;
        while (root->Parent()) root = root->Parent();
        return root->GetComponent<platform::Canvas>() != nullptr;
    }
    Vec2 ScreenOfWorld(Vec3 world) {
        if (!camera) camera = platform::Camera::Main();
        return camera ? camera->WorldToScreen(world) : world.XY();
    }
    void Queue(PointerEvent::Kind kind, Vec2 at) {
        ++changes;
        engine.input.QueuePointer({kind, at});
    }

    void Tap(Vec2 at) {
        Queue(PointerEvent::Kind::Down, at);
        gesture.push_back([this, at] { Queue(PointerEvent::Kind::Up, at); });
        wait = 0;
    }
    void Tap(const GameObject& object) { Tap(ScreenOf(object)); }

    void Drag(Vec2 from, Vec2 to) {
        Queue(PointerEvent::Kind::Down, from);
        Queue(PointerEvent::Kind::Move, to);
        gesture.push_back([this, to] { Queue(PointerEvent::Kind::Up, to); });
        gesture.push_back([this] { wait = SettleFrames; });
    }

    // [SECTION] Scenes.
    // Found once per scene; a handle reads as empty once its object is gone.
    template <class T>
    T* Find(platform::Ref<T>& cache) {
        if (!cache) cache = engine.FindObjectOfType<T>();
        return cache.Get();
    }

    void OnSceneLoaded() {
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
    }

    void MainMenu() {
        // The rating prompt lies over the menu when it shows; the bot puts it off.
        if (auto* rate = engine.FindObjectOfType<Main_menu::Rate>())
            if (GameObject* panel = rate->Panel.Get(); Shown(panel))
                if (GameObject* later = FindNamed(*panel, "LaterButton"); Shown(later)) {
                    Tap(*later);
                    return;
                }
        if (GameObject* play = FindButton("PlayButton"); play && Ready(play)) {
            Tap(*play);
            wait = 2;
        }
    }

    void Shop() {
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
                wait = 1;
                return;
            }
        // Past the cap the bot gives the run up: it sells the whole team and fights with none.
        if (Storage::Run().playerInfo.timeCount > maxTurns) {
            record.gaveUp = true;
            if (Concede(*master)) return;
        } else if (shopActions < (kind == BotKind::Smart ? MaxSmartShopActions : MaxShopActions) && ShopMove(*master)) {
            ++shopActions;
            return;
        }
        GameObject* battle = master->battleBtn.Get();
        pendingSignature.reset();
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

    void Battle() {
        auto* buttons = Find(battleButtons);
        if (buttons && buttons->autoplay && !buttons->autoplay->IsOn() && Ready(&buttons->autoplay->gameObject())) {
            Tap(buttons->autoplay->gameObject());
            return;
        }
        if (buttons && buttons->speed && !buttons->speed->IsOn() && Ready(&buttons->speed->gameObject())) {
            Tap(buttons->speed->gameObject());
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
            wait = 2;
            return;
        }
        if (GameObject* panel = matchEnd->getRewardPanel.Get(); Shown(panel))
            if (auto* reward = panel->GetComponent<GetRewardPanel>())
                if (GameObject* next = reward->continueBtn.Get(); Ready(next)) {
                    runFinished = true;
                    Tap(*next);
                    wait = 2;
                }
    }

    void Report(Battle::UI::MatchEnd::Result result, bool bothLinesStand) {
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

    // [SECTION] Shop moves. Each returns whether it started a gesture.
    struct Cell {
        Slot* slot;
        MenuUnit* unit;
    };
    static std::vector<Cell> Cells(const SlotCollection& row) {
        std::vector<Cell> cells;
        for (std::size_t i = 0; i < row.CellCount(); ++i)
            if (Slot* slot = row.Cell(i)) cells.push_back({slot, UnitIn(slot->Content())});
        return cells;
    }
    static std::vector<Booster*> Boosters(const SlotCollection& row) {
        std::vector<Booster*> boosters;
        for (ISlotable* content : row.Contents())
            if (auto* booster = BoosterIn(content)) boosters.push_back(booster);
        return boosters;
    }
    static bool SameKind(const MenuUnit& a, const MenuUnit& b) {
        return a.creationInfo->unitTemplate == b.creationInfo->unitTemplate;
    }

    void DragTo(const platform::Component& content, const Slot& target) {
        Drag(ScreenOf(content.gameObject()), ScreenOfWorld(target.DropCentre()));
    }

    Slot* SlotOfType(Slot::Type type) const {
        for (Slot* slot : engine.FindObjectsOfType<Slot>())
            if (slot->type == type) return slot;
        return nullptr;
    }
    Slot* Bin() const { return SlotOfType(Slot::Type::Bin); }

    bool ShopMove(MasterMenu& master) {
        switch (kind) {
            case BotKind::Random: return RandomShop(master);
            case BotKind::Greedy: return GreedyShop(master);
            case BotKind::Smart: return SmartShop(master);
        }
        return false;
    }

    bool RollButton() {
        if (!roll) roll = FindButton("RollButton");
        if (Shown(roll.Get())) {
            Tap(*roll);
            gesture.push_back([this] { wait = SettleFrames; });
            ++rolls;
            return true;
        }
        return false;
    }

    bool GreedyShop(MasterMenu& master) {
        const int coins = Storage::Run().coinCount;
        const auto team = Cells(*master.playerCollection);
        const auto offers = Cells(*master.unitShopCollection);
        const auto boosters = Boosters(*master.boosterShopCollection);

        bool full = true;
        for (const Cell& member : team) full &= member.unit != nullptr;
        // Two of a kind in a full team merge for free, making room.
        for (std::size_t i = 0; i < team.size(); ++i)
            for (std::size_t j = i + 1; j < team.size(); ++j)
                if (full && team[i].unit && team[j].unit && SameKind(*team[i].unit, *team[j].unit)) {
                    DragTo(*team[j].unit, *team[i].slot);
                    return true;
                }
        if (coins >= MenuUnit::UnitPrice) {
            const Cell* best = nullptr;
            for (const Cell& offer : offers)
                if (offer.unit && (!best || Value(*offer.unit) > Value(*best->unit))) best = &offer;
            const Cell* empty = nullptr;
            int members = 0;
            for (const Cell& member : team) {
                if (member.unit) ++members;
                else if (!empty) empty = &member;
            }
            // A small team grows first; then offers of a kind the team has merge into it.
            if (best && empty && members < 3) {
                DragTo(*best->unit, *empty->slot);
                return true;
            }
            for (const Cell& offer : offers)
                if (offer.unit)
                    for (const Cell& member : team)
                        if (member.unit && SameKind(*offer.unit, *member.unit)) {
                            DragTo(*offer.unit, *member.slot);
                            return true;
                        }
            if (best && empty) {
                DragTo(*best->unit, *empty->slot);
                return true;
            }
            // A full team trades its weakest unit for a clearly better offer.
            const Cell* weakest = nullptr;
            for (const Cell& member : team)
                if (member.unit && (!weakest || Value(*member.unit) < Value(*weakest->unit))) weakest = &member;
            if (best && weakest && !empty && Value(*best->unit) > Value(*weakest->unit) + 1)
                if (Slot* bin = Bin()) {
                    DragTo(*weakest->unit, *bin);
                    return true;
                }
            // A booster goes to the strongest unit that carries none.
            if (!boosters.empty()) {
                const Cell* carrier = nullptr;
                for (const Cell& member : team)
                    if (member.unit && !member.unit->GetBoosterTemplate() &&
                        (!carrier || Value(*member.unit) > Value(*carrier->unit)))
                        carrier = &member;
                if (carrier) {
                    DragTo(*boosters.front(), *carrier->slot);
                    return true;
                }
            }
        }
        // A roll is worth it while a buy can follow.
        if (coins >= MenuUnit::UnitPrice + MasterMenu::RollPrice && rolls < 3) return RollButton();
        return false;
    }

    static std::vector<Booster*> BoosterCells(const SlotCollection& row) {
        std::vector<Booster*> cells;
        for (ISlotable* content : row.Contents()) cells.push_back(BoosterIn(content));
        return cells;
    }
    static UnitView ViewOf(const MenuUnit* unit) {
        if (!unit) return {};
        return {unit->creationInfo->unitTemplate, unit->Health(), unit->Damage(), unit->lvl, unit->TotalExp(),
                unit->expFactor, unit->GetBoosterTemplate(), unit->IsFrozen()};
    }
    // What a move must change if the shop took it: the coins, a unit, an offer or a frozen flag.
    struct Signature {
        struct Unit {
            const UnitTemplate* unit;
            int health, damage, totalExp;
            const BoosterTemplate* booster;
            bool frozen;
            bool operator==(const Unit&) const = default;
        };
        int coins;
        std::vector<Unit> units;  // the team's cells, then the offers'
        std::vector<BoosterView> boosters;
        bool operator==(const Signature&) const = default;
    };
    static Signature SignatureOf(const ShopView& view) {
        Signature signature{view.coins, {}, view.boosters};
        for (const auto* row : {&view.team, &view.offers})
            for (const UnitView& unit : *row)
                signature.units.push_back({unit.unit, unit.health, unit.damage, unit.totalExp, unit.booster, unit.frozen});
        return signature;
    }

    bool SmartShop(MasterMenu& master) {
        const auto team = Cells(*master.playerCollection);
        const auto offers = Cells(*master.unitShopCollection);
        const auto boosters = BoosterCells(*master.boosterShopCollection);
        ShopView view;
        view.coins = Storage::Run().coinCount;
        view.turn = Storage::Run().playerInfo.timeCount;
        view.rolls = rolls;
        for (const Cell& cell : team) view.team.push_back(ViewOf(cell.unit));
        for (const Cell& cell : offers) view.offers.push_back(ViewOf(cell.unit));
        for (const Booster* booster : boosters)
            view.boosters.push_back({booster ? booster->boosterTemplate : nullptr, booster && booster->IsFrozen()});

        // The last move must have changed the shop; one that did not was refused by the game.
        Signature now = SignatureOf(view);
        if (pendingSignature && now == *pendingSignature) {
            ++refused;
            ++changes;
        }
        pendingSignature.reset();

        const ShopAction action = PlanSmart(view);
        const auto cell = [](const auto& cells, int index) { return cells.at(static_cast<std::size_t>(index)); };
        Slot* const freezer = SlotOfType(Slot::Type::Freezer);
        switch (action.kind) {
            case ShopAction::Kind::Battle: return false;
            case ShopAction::Kind::Roll:
                pendingSignature = std::move(now);
                return RollButton();
            case ShopAction::Kind::Buy: DragTo(*cell(offers, action.from).unit, *cell(team, action.to).slot); break;
            case ShopAction::Kind::Feed: DragTo(*cell(boosters, action.from), *cell(team, action.to).slot); break;
            case ShopAction::Kind::Move: DragTo(*cell(team, action.from).unit, *cell(team, action.to).slot); break;
            case ShopAction::Kind::Sell: DragTo(*cell(team, action.from).unit, *SlotOfType(Slot::Type::Bin)); break;
            case ShopAction::Kind::Freeze: DragTo(*cell(offers, action.from).unit, *freezer); break;
            case ShopAction::Kind::FreezeBooster: DragTo(*cell(boosters, action.from), *freezer); break;
        }
        // Only input is queued so far: the shop is still as `now` saw it.
        pendingSignature = std::move(now);
        return true;
    }

    bool RandomShop(MasterMenu& master) {
        const int coins = Storage::Run().coinCount;
        const auto team = Cells(*master.playerCollection);
        const auto offers = Cells(*master.unitShopCollection);
        const auto boosters = Boosters(*master.boosterShopCollection);
        std::vector<std::function<void()>> moves;
        int members = 0;
        for (const Cell& member : team) members += member.unit ? 1 : 0;

        if (coins >= MenuUnit::UnitPrice) {
            for (const Cell& offer : offers) {
                if (!offer.unit) continue;
                for (const Cell& member : team)
                    if (!member.unit || SameKind(*offer.unit, *member.unit))
                        moves.push_back([this, unit = offer.unit, slot = member.slot] { DragTo(*unit, *slot); });
            }
            for (Booster* booster : boosters)
                for (const Cell& member : team)
                    if (member.unit) moves.push_back([this, booster, slot = member.slot] { DragTo(*booster, *slot); });
        }
        if (members > 1)
            if (Slot* bin = Bin())
                for (const Cell& member : team)
                    if (member.unit) moves.push_back([this, unit = member.unit, bin] { DragTo(*unit, *bin); });
        for (const Cell& from : team)
            for (const Cell& to : team)
                if (from.unit && from.slot != to.slot)
                    moves.push_back([this, unit = from.unit, slot = to.slot] { DragTo(*unit, *slot); });
        if (coins >= MasterMenu::RollPrice) moves.push_back([this] { RollButton(); });
        if (moves.empty()) return false;
        // Going to battle is one choice among the moves once the team has a unit.
        ++changes;  // a draw moves the bot's source even when no move follows
        const int choice = random.Range(0, static_cast<int>(moves.size()) + (members > 0 ? 2 : 0));
        if (choice >= static_cast<int>(moves.size())) return false;
        moves[static_cast<std::size_t>(choice)]();
        return true;
    }

    bool Concede(MasterMenu& master) {
        Slot* bin = Bin();
        for (const Cell& member : Cells(*master.playerCollection))
            if (member.unit && bin) {
                DragTo(*member.unit, *bin);
                return true;
            }
        // The battle button shows after a buy or a sell; an empty team buys one unit to sell again.
        return !Shown(master.battleBtn.Get()) && BuyAny(master);
    }

    bool BuyAny(MasterMenu& master) {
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

    static std::string TeamText(MasterMenu& master) {
        std::string text;
        for (MenuUnit* unit : master.playerCollection->Units()) {
            if (!text.empty()) text += ", ";
            text += fmt::format("{} {}/{} L{}", unit->name, unit->Health(), unit->Damage(), unit->lvl);
        }
        return text.empty() ? "none" : text;
    }

    // [SECTION] Look-ups.
    GameObject* FindButton(const std::string& name) const {
        for (auto* button : engine.FindObjectsOfType<platform::Button>())
            if (button->gameObject().name == name) return &button->gameObject();
        return nullptr;
    }
    static GameObject* FindNamed(const GameObject& root, const std::string& name) {
        for (const auto& child : root.Children()) {
            if (child->name == name) return child.get();
            if (GameObject* found = FindNamed(*child, name)) return found;
        }
        return nullptr;
    }

    platform::Engine& engine;
    BotKind kind;
    platform::Random random;
    int maxTurns;
    std::deque<std::function<void()>> gesture;
    int wait = 0;
    long changes = 0;           // what a look did: input queued, a line printed, a draw, a scene noticed
    bool lookedInVain = false;  // the last frame's look changed nothing
    std::string lastScene;
    bool runFinished = false;
    bool battlePressed = false;
    bool reported = false;
    int shopActions = 0;
    int rolls = 0;
    std::string teamLine;
    std::optional<Signature> pendingSignature;  // the shop as it was before the smart bot's last move
    std::vector<std::string> teamUnits, teamBoosters;
    platform::Ref<MasterMenu> shopMaster;
    platform::Ref<Master> battleMaster;
    platform::Ref<BattleButtons> battleButtons;
    platform::Ref<GameObject> roll;
    platform::Ref<platform::Camera> camera;
};

// [SECTION] Session.
Session::Session(const RunOptions& options_, const std::function<void(platform::Engine&)>& registerScenes)
    : options(options_) {
    // A session is one launch of the game: process-wide state starts as a new process has it.
    Storage::Run() = Storage::RunState(options.seed);
    engine_ = std::make_unique<platform::Engine>();
    engine_->hasScreen = false;
    (registerScenes ? registerScenes : RegisterGameScenes)(*engine_);
    // The bot draws from its own source, so its choices never shift the game's draws.
    bot = std::make_unique<Bot>(*engine_, options.bot, options.seed ^ 0x9e3779b97f4a7c15ull, options.maxTurns);
    engine_->LoadScene("MainMenu");
}

Session::~Session() = default;

long Session::RefusedMoves() const { return bot->refused; }

bool Session::PlayRun(RunRecord& record, std::FILE* out) {
    bot->record = {};
    bot->out = out;
    std::string scene = engine_->ActiveScene();
    long inScene = 0;
    for (;;) {
        // Frames on which neither the game nor the bot would do anything only move the clock; the
        // stuck check still counts them.
        if (const long quiet = std::min(bot->QuietFrames(), options.maxFramesPerScene - inScene); quiet > 0) {
            const long skipped = engine_->SkipIdleFrames(options.step, quiet);
            bot->Skipped(skipped);
            frames += skipped;
            inScene += skipped;
        }
        engine_->Step(options.step);
        ++frames;
        if (bot->AfterFrame()) break;
        if (engine_->ActiveScene() != scene) {
            scene = engine_->ActiveScene();
            inScene = 0;
        } else if (++inScene > options.maxFramesPerScene) {
            record = bot->record;
            error = fmt::format("the run got stuck: the \"{}\" scene of turn {} did not end in {} frames", scene,
                                Storage::Run().playerInfo.timeCount, options.maxFramesPerScene);
            return false;
        }
    }
    record = bot->record;
    return true;
}

BotKind ParseBotKind(const std::string& name) {
    if (name == "random") return BotKind::Random;
    if (name == "smart") return BotKind::Smart;
    return BotKind::Greedy;
}

std::string FormatTurn(const TurnRecord& turn) {
    return fmt::format("turn {:>2}  {:<6}  hearts {}  wins {:>2}  team {}", turn.turn, turn.result, turn.hearts,
                       turn.wins, turn.team);
}

int PlayRuns(const RunOptions& options, std::FILE* out, const std::function<void(platform::Engine&)>& registerScenes) {
    Session session(options, registerScenes);
    // Running figures only: a long series of runs keeps no run once it is printed.
    struct Figure {
        double sum = 0;
        int least = 0, most = 0;
        void Add(int value, bool first) {
            sum += value;
            least = first ? value : std::min(least, value);
            most = first ? value : std::max(most, value);
        }
    } wins, turns;
    for (int i = 0; i < options.runs; ++i) {
        if (options.runs > 1) std::fprintf(out, "run %d\n", i + 1);
        RunRecord record;
        if (!session.PlayRun(record, out)) {
            std::fprintf(out, "error: %s\n", session.Error().c_str());
            return 1;
        }
        std::fprintf(out, "run over: %zu turns, %d wins\n", record.turns.size(), record.wins);
        wins.Add(record.wins, i == 0);
        turns.Add(static_cast<int>(record.turns.size()), i == 0);
    }
    if (options.runs > 1) {
        const auto print = [&](const char* what, const Figure& figure) {
            std::fprintf(out, "%s: mean %.2f  min %d  max %d\n", what, figure.sum / options.runs, figure.least, figure.most);
        };
        std::fprintf(out, "runs %d\n", options.runs);
        print("wins", wins);
        print("turns", turns);
    }
    std::fflush(out);
    return 0;
}

}  // namespace headless
