// `tavrinel shop`: one shop turn played headless by a player that acts only through the pointer
// (press, drag and release at slot positions, taps on buttons), printing the purse, the team and both
// shop rows after each action.
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "app/Command.h"
#include "backend/headless/HeadlessBackend.h"
#include "battle/BattleButtons.h"
#include "game/AnalyticsClient.h"
#include "game/AnalyticsManager.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "shop/Booster.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/MasterMenu.h"
#include "shop/MenuUnit.h"
#include "shop/Slot.h"
#include "shop/SlotCollection.h"
#include "game/TierController.h"

namespace {

// Filled by the command line parser, which writes straight into these fields; a flag that is left
// out keeps the default given here.
struct ShopOptions {
    std::uint64_t seed = platform::Random::DefaultSeed;
    int turn = 1;
    std::string actions;
    double settle = 2;  // seconds of play after each action, so that its casts land
    // Copied into the run's player info before the menu scene is loaded, so the shop opens as it
    // does after a defeat.
    bool lostBattle = false;
};

// One parsed step of the --actions list. ParseActions guarantees that args holds exactly as many
// numbers as the verb's arity, so HeadlessPlayer::Run indexes it without checking.
struct Action {
    std::string text;
    std::string verb;
    std::vector<int> args;
};

// Goes to stderr, which keeps stdout for the turn's report alone.
void Say(const std::string& text) { std::fprintf(stderr, "tavrinel shop: %s\n", text.c_str()); }

// Errors of the game reach the terminal; its chatter does not.
class ErrorSink : public platform::LogSink {
public:
    // Lets through each level but Message, so warnings and failed picks show up beside the action
    // that caused them.
    void Write(const platform::LogEntry& entry) override {
        if (entry.level != platform::LogLevel::Message) std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
    bool TakesMessages() const override { return false; }
};

// One row of the action table: the exact word to match, how many numbers must follow it, and the
// line shown both in --help and when the count is wrong.
struct Verb {
    const char* name;
    int arity;
    const char* help;
};

// The parser and the help text both read this table, while HeadlessPlayer::Run picks its branch by
// comparing names. A new verb therefore needs a row here and a branch there; with the row alone it
// parses and then ends as "unknown action".
const Verb Verbs[] = {
    {"buy", 2, "buy S T: drag unit offer S onto team cell T"},
    {"feed", 2, "feed B T: drag booster offer B onto team cell T"},
    {"move", 2, "move A B: drag team unit A onto team cell B (move, swap or merge)"},
    {"sell", 1, "sell T: drag team unit T onto the bin"},
    {"freeze", 1, "freeze S: drag unit offer S onto the freezer (again to unfreeze)"},
    {"freezeb", 1, "freezeb B: drag booster offer B onto the freezer"},
    {"roll", 0, "roll: tap the roll button"},
    {"wait", 1, "wait N: let N seconds pass"},
    {"battle", 0, "battle: tap the battle button and wait for the battle to load"},
};

// Reads the whole list before anything is played, so one bad action ends the command without a
// half-played turn. "buy 0 2; roll" gives two actions, buy with 0 and 2 and roll with no numbers.
// An empty text gives an empty list, which is valid and differs from nullopt, the sign of an error
// already printed.
std::optional<std::vector<Action>> ParseActions(const std::string& text) {
    std::vector<Action> actions;
    std::stringstream all(text);
    std::string part;
    while (std::getline(all, part, ';')) {
        std::stringstream words(part);
        Action action;
        // A part with no word in it is skipped, so a trailing ';' or a doubled one does no harm.
        if (!(words >> action.verb)) continue;
        int n;
        while (words >> n) action.args.push_back(n);
        // The loop above ends when a number cannot be read, either because the text ran out or
        // because something else stands there. In "buy 0 x" it stops at x before the end of the
        // stream, and that is the error reported here.
        if (!words.eof()) {
            Say("cannot read the numbers of \"" + part + "\"");
            return std::nullopt;
        }
        const Verb* verb = nullptr;
        for (const Verb& v : Verbs)
            if (action.verb == v.name) verb = &v;
        if (!verb) {
            Say("unknown action \"" + action.verb + "\"");
            return std::nullopt;
        }
        // Must come before the wait check below, which reads args[0].
        if (static_cast<int>(action.args.size()) != verb->arity) {
            Say(fmt::format("\"{}\" needs {} numbers: {}", part, verb->arity, verb->help));
            return std::nullopt;
        }
        // Only the length of a wait is checked here. Cell numbers cannot be, because the rows do
        // not exist until the shop is built; Drop answers for those.
        if (action.verb == "wait" && (action.args[0] < 0 || action.args[0] > FlagRange::MaxSeconds)) {
            Say(fmt::format("\"{}\": a wait takes 0 to {} seconds", part, FlagRange::MaxSeconds));
            return std::nullopt;
        }
        // The heading is rebuilt from the parsed values, so uneven spacing in the input, as in
        // "buy  0   2", prints as "buy 0 2".
        action.text = action.verb;
        for (int a : action.args) fmt::format_to(std::back_inserter(action.text), " {}", a);
        actions.push_back(std::move(action));
    }
    return actions;
}

// A unit without a booster shows "-" in the booster's place, and the word "frozen" is added only
// when it applies.
std::string Describe(const MenuUnit& unit) {
    const BoosterTemplate* booster = unit.GetBoosterTemplate();
    return fmt::format("{} lvl {} xp {} hp {} dmg {} booster {}{}", unit.name, unit.lvl, unit.TotalExp(),
                       unit.Health(), unit.Damage(), booster ? booster->name : "-",
                       unit.IsFrozen() ? " frozen" : "");
}

std::string Describe(const Booster& booster) {
    return fmt::format("{}{}", booster.name, booster.IsFrozen() ? " frozen" : "");
}

// Prints cells with their index from 0, two spaces apart. A cell with no content is a null
// pointer, both casts then give null, and the cell keeps its "-": two empty cells print as "[0] -
// [1] -".
std::string Row(const SlotCollection& row) {
    std::string line;
    std::size_t i = 0;
    for (ISlotable* content : row.Contents()) {
        std::string cell = "-";
        if (auto* unit = dynamic_cast<MenuUnit*>(content)) cell = Describe(*unit);
        if (auto* booster = dynamic_cast<Booster*>(content)) cell = Describe(*booster);
        line += fmt::format("{}[{}] {}", i ? "  " : "", i, cell);
        ++i;
    }
    return line;
}

// Turns actions into pointer input. It keeps nothing of the shop between calls, only references to
// the engine and the backend, which must both outlive it.
class HeadlessPlayer {
public:
    HeadlessPlayer(platform::Engine& engine, backend::HeadlessBackend& backend) : engine_(engine), backend_(backend) {}

    // Looks the menu up on each call and gives null once no shop is loaded, so callers must test
    // the result after anything that can change the scene.
    MasterMenu* Master() const { return engine_.FindObjectOfType<MasterMenu>(); }

    // Returns what went wrong, or nothing.
    std::optional<std::string> Run(const Action& a) {
        MasterMenu* master = Master();
        if (!master) return "the shop is gone";
        SlotCollection& team = *master->playerCollection;
        SlotCollection& units = *master->unitShopCollection;
        SlotCollection& boosters = *master->boosterShopCollection;
        // Passes a number on as a cell index, unchanged. Asking for more numbers than the verb's
        // arity would read past the end of args.
        auto arg = [&](std::size_t i) { return static_cast<std::size_t>(a.args[i]); };
        if (a.verb == "buy") return Drop(units, arg(0), "unit offer", TargetCell(team, arg(1)));
        if (a.verb == "feed") return Drop(boosters, arg(0), "booster offer", TargetCell(team, arg(1)));
        if (a.verb == "move") return Drop(team, arg(0), "team unit", TargetCell(team, arg(1)));
        // The bin and the freezer are found by slot type, since they have no place in the three
        // numbered rows.
        if (a.verb == "sell") return Drop(team, arg(0), "team unit", SlotOfType(Slot::Type::Bin));
        if (a.verb == "freeze") return Drop(units, arg(0), "unit offer", SlotOfType(Slot::Type::Freezer));
        if (a.verb == "freezeb") return Drop(boosters, arg(0), "booster offer", SlotOfType(Slot::Type::Freezer));
        if (a.verb == "roll") return Tap("RollButton");
        if (a.verb == "wait") {
            backend_.RunFor(a.args[0]);
            return std::nullopt;
        }
        if (a.verb == "battle") {
            if (auto problem = Tap("BattleButton")) return problem;
            // A battle with an empty team is asked about first; the action means to fight.
            backend_.UntilTick();
            (void)Tap("ConfirmFightButton");  // shown only then
            // The limit keeps the command from waiting forever when the scene never becomes
            // active; the action is then reported as not done.
            if (!backend_.RunUntil([&] { return engine_.ActiveScene() == "Battle"; }, 60 * 60))
                return "the battle did not load";
            return std::nullopt;
        }
        return "unknown action";
    }

private:
    static Slot* TargetCell(const SlotCollection& row, std::size_t index) { return row.Cell(index); }

    // Gives the first slot of that type, or null, which Drop reports as a missing target.
    Slot* SlotOfType(Slot::Type type) const {
        for (Slot* slot : engine_.FindObjectsOfType<Slot>())
            if (slot->type == type) return slot;
        return nullptr;
    }

    // Slots are placed in world coordinates while the pointer works in screen coordinates. With no
    // main camera the world x and y are used as they are.
    platform::Vec2 Screen(platform::Vec3 world) const {
        const platform::Camera* camera = platform::Camera::Main();
        return camera ? camera->WorldToScreen(world) : world.XY();
    }

    // Both ends are checked before the first press, so an action that is refused here sends no
    // input at all. A return of nullopt says that the gesture was made, not that the shop accepted
    // it; the rows printed afterwards show the effect.
    std::optional<std::string> Drop(const SlotCollection& row, std::size_t from, const char* what, Slot* to) {
        Slot* source = row.Cell(from);
        if (!source) return fmt::format("there is no {} cell {}", what, from);
        if (!to) return std::string("there is no such target cell");
        DragAndDrop* holder = source->dragAndDrop.Get();
        if (!holder) return fmt::format("{} cell {} is empty", what, from);
        // Press, move and release are each followed by a tick, so that the game handles them one
        // after another as a drag. Sent together, they could be seen as a single event with no
        // movement between.
        backend_.Press(Screen(holder->gameObject().Position()));
        backend_.UntilTick();
        backend_.Move(Screen(to->DropCentre()));
        backend_.UntilTick();
        backend_.Release(Screen(to->DropCentre()));
        backend_.UntilTick();
        return std::nullopt;
    }

    // Finds a button by its object's name and taps its position without the camera conversion that
    // Drop uses. It does not advance the engine, so the caller has to let a tick pass before the
    // tap has an effect.
    std::optional<std::string> Tap(const std::string& name) {
        for (auto* button : engine_.FindObjectsOfType<platform::Button>())
            if (button->gameObject().name == name) {
                backend_.Tap(button->gameObject().Position().XY());
                return std::nullopt;
            }
        return "the " + name + " is not shown";
    }

    platform::Engine& engine_;
    backend::HeadlessBackend& backend_;
};

// Empties the sink after reading it, so each call returns just the events captured since the one
// before. An event without a name is listed as "?".
std::vector<std::string> TakeEvents(platform::CaptureSink& sink) {
    std::vector<std::string> names;
    for (const auto& line : sink.Lines()) names.push_back(nlohmann::json::parse(line).value("name", "?"));
    sink.entries.clear();
    return names;
}

// Printing also drains the events, so calling this twice for one action would show them only the
// first time.
void PrintShop(const MasterMenu& master, platform::CaptureSink& events) {
    std::printf("  coins    %d\n", Storage::Run().coinCount);
    std::printf("  team     %s\n", Row(*master.playerCollection).c_str());
    std::printf("  units    %s\n", Row(*master.unitShopCollection).c_str());
    std::printf("  boosters %s\n", Row(*master.boosterShopCollection).c_str());
    const auto names = TakeEvents(events);
    if (!names.empty()) std::printf("  events   %s\n", fmt::format("{}", fmt::join(names, ", ")).c_str());
}

// By now the shop's scene has been replaced, so the team and the offers are read from the run's
// temporary storage instead of from slots.
void PrintCarried(platform::CaptureSink& events) {
    std::printf("  carried into the battle:\n");
    std::string team;
    std::size_t i = 0;
    // A missing list counts as an empty one. value_or returns a temporary copy, which the
    // range-for keeps alive until the loop ends.
    for (const auto& info : Storage::Run().temporaryStorage.creationInfos.value_or(std::vector<std::shared_ptr<UnitCreationInfo>>{})) {
        std::string cell = "-";
        if (info && info->unitTemplate)
            cell = fmt::format("{} xp {} booster {} modifiers {:+}/{:+}", info->unitTemplate->name, info->totalExp,
                               info->boosterTemplate ? info->boosterTemplate->name : "-", info->ModifiersHealth(),
                               info->ModifiersDamage());
        team += fmt::format("{}[{}] {}", i ? "  " : "", i, cell);
        ++i;
    }
    std::printf("  team     %s\n", team.c_str());
    // Serves both shop rows: an offer shows the name of its unit or its booster, whichever it
    // carries.
    auto offers = [](const std::optional<std::vector<Storage::ShopOfferSnapshot>>& row) {
        std::string line;
        std::size_t k = 0;
        for (const auto& offer : row.value_or(std::vector<Storage::ShopOfferSnapshot>{})) {
            std::string cell = "-";
            if (offer.creationInfo && offer.creationInfo->unitTemplate) cell = offer.creationInfo->unitTemplate->name;
            if (offer.boosterTemplate) cell = offer.boosterTemplate->name;
            if (!offer.IsEmpty() && offer.isFrozen) cell += " frozen";
            line += fmt::format("{}[{}] {}", k ? "  " : "", k, cell);
            ++k;
        }
        return line;
    };
    std::printf("  units    %s\n", offers(Storage::Run().temporaryStorage.unitShop).c_str());
    std::printf("  boosters %s\n", offers(Storage::Run().temporaryStorage.boosterShop).c_str());
    const auto names = TakeEvents(events);
    if (!names.empty()) std::printf("  events   %s\n", fmt::format("{}", fmt::join(names, ", ")).c_str());
}

// Returns 0 when each action was carried out, 1 for unusable content, 2 for an unreadable action
// list and 3 when at least one action was not done.
int RunShop(const AppOptions& app, const ShopOptions& options) {
    platform::Debug::AddSink(std::make_shared<ErrorSink>());
    const auto actions = ParseActions(options.actions);
    if (!actions) return 2;
    try {
        LoadContent(app);
    } catch (const platform::ContentError& error) {
        Say(std::string("the game's content is broken: ") + error.what());
        return 1;
    }
    if (Content::UnitTemplates().empty() || Content::BoosterTemplates().empty()) {
        Say("the content in " + app.content + " has no unit or no booster templates");
        return 1;
    }
    // Seeded before the engine and the menu exist, so that the opening offers already depend on
    // the seed.
    Storage::Run().random.Seed(options.seed);
    // Shared between the client, which writes events into it, and the print functions, which empty
    // it. The client is told that its dependency is available, so it does not hold events back on
    // that account.
    auto events = std::make_shared<platform::CaptureSink>();
    AnalyticsClient::SetCurrent(
        std::make_shared<AnalyticsClient>(events, [] { return AnalyticsClient::DependencyStatus::Available; }));

    // A run that has reached this turn: the counters, and the tiers the schedule raised before it.
    Storage::Run().playerInfo.ResetValues();
    Storage::Run().playerInfo.timeCount = options.turn;
    Storage::Run().playerInfo.lostBattle = options.lostBattle;
    Storage::Run().temporaryStorage.ResetValues();

    BattleButtons::KeepFastSpeed(app.pace.Fast(false));
    platform::Engine engine;
    engine.hasScreen = false;
    backend::HeadlessBackend backend(engine, app.pace.Frames());
    RegisterGameScenes(engine);
    engine.CreateObject("Analytics")->AddComponent<AnalyticsManager>();
    engine.LoadScene("Menu");
    backend.Tick();  // the scene is built at the end of this tick
    // The tier starts at 1 and gains one for each scheduled time before this turn. With times 3, 5
    // and 7 and turn 5, only 3 counts and the tier is 2. This has to happen between the two ticks:
    // the controller exists only after the first, and the opening begins in the second.
    if (auto* tiers = engine.FindObjectOfType<Game::TierController>()) {
        Storage::Run().maxTier = 1;
        for (const auto& pair : tiers->timeSpritePairs)
            if (pair.time < options.turn) ++Storage::Run().maxTier;
    }
    backend.Tick();  // the opening sequence starts
    backend.RunFor(options.settle);
    // The tier pop-up takes every press while it is open; a tap closes it, as a player would first.
    if (auto* tiers = engine.FindObjectOfType<Game::TierController>())
        if (platform::GameObject* popup = tiers->popup.Get(); popup && popup->ActiveInHierarchy()) {
            backend.Tap(popup->Position().XY());
            backend.UntilTick();
        }

    HeadlessPlayer player(engine, backend);
    std::printf("turn %d, seed %llu, maximum tier %d\n", options.turn, static_cast<unsigned long long>(options.seed),
                Storage::Run().maxTier);
    std::printf("opening:\n");
    PrintShop(*player.Master(), *events);
    int failures = 0;
    // A failed action is counted and the list goes on, so the report shows how the later ones
    // fare.
    for (const Action& action : *actions) {
        std::printf("%s:\n", action.text.c_str());
        if (auto problem = player.Run(action)) {
            std::printf("  not done: %s\n", problem->c_str());
            ++failures;
        }
        // Ends the list, as there is no shop left to act on; actions written after the battle are
        // neither run nor counted as failures.
        if (action.verb == "battle" && engine.ActiveScene() == "Battle") {
            PrintCarried(*events);
            break;
        }
        // A wait has already spent its own time. Adding the settle time would make "wait 1" last 3
        // seconds with the default of 2.
        if (action.verb != "wait") backend.RunFor(options.settle);
        if (MasterMenu* master = player.Master()) PrintShop(*master, *events);
    }
    // Removes the capturing client from its global place, so it does not stay in use after the
    // command.
    AnalyticsClient::SetCurrent(nullptr);
    return failures ? 3 : 0;
}

// Constructed during static initialisation, which is what puts the subcommand on offer. The option
// values live in a shared_ptr held by the callback, since parsing happens after this function has
// returned; `options` is held by reference and must still exist then.
const CommandRegistrar registrar([](CLI::App& app, AppOptions& options) {
    auto shop = std::make_shared<ShopOptions>();
    CLI::App* command = app.add_subcommand("shop", "play one shop turn headless through pointer input and print it");
    command->add_option("--seed", shop->seed, "seed of the random source")->check(SeedNumber());
    command->add_option("--turn", shop->turn, "the turn number of the run")->check(CLI::Range(1, FlagRange::MaxTurn));
    std::string help = "actions separated by ';':";
    for (const Verb& verb : Verbs) help += std::string("\n  ") + verb.help;
    command->add_option("--actions", shop->actions, help);
    command->add_option("--settle", shop->settle, "seconds of play after each action")
        ->check(Seconds());
    command->add_flag("--lost", shop->lostBattle, "the last battle was lost");
    // Hands the result over through exitCode rather than by throwing.
    command->callback([shop, &options] { options.exitCode = RunShop(options, *shop); });
});

}  // namespace
