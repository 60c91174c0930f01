#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bots/HeadlessRun.h"
#include "battle/BattleButtons.h"
#include "battle/MatchEnd.h"
#include "battle/Master.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "shop/MasterMenu.h"
#include "shop/Slot.h"

namespace headless {

// A bot looks at the scene after every frame and queues pointer input for the next. This base plays
// the main menu, the battles and the shop's way into them; each kind of bot makes its own shop moves.
class Bot {
public:
    Bot(platform::Engine& engine, int maxTurns) : engine(engine), maxTurns(maxTurns) {}
    virtual ~Bot() = default;
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Called after every frame with the ticks it ran. Returns true once a run has come back to the
    // main menu.
    bool AfterFrame(long ticks);

    // Ticks coming on which AfterFrame would do nothing but count down, as long as the scene
    // stays as it is: a look that changed nothing would change nothing again.
    long QuietTicks() const;
    void Skipped(long ticks);

    // Smart moves the shop did not take.
    virtual long Refused() const { return 0; }

    RunRecord record;
    std::FILE* out = nullptr;

    // What the bot remembers of the turn under way, kept with each save of the run.
    nlohmann::json Notes() const;
    // Taken up again when the resumed run's first scene loads.
    std::optional<nlohmann::json> resumedNotes;

protected:
    // One move of this bot's in the shop. Returns whether it started a gesture.
    virtual bool ShopMove(MasterMenu& master) = 0;
    // Moves in a turn before the bot goes to battle.
    virtual int MaxShopActions() const;
    // The bot has made its last move of the turn.
    virtual void ShopMovesOver() {}

    // [SECTION] Pointer gestures, a frame per event so the scene sees each one.
    void DragTo(const platform::Component& content, const Slot& target);
    // Presses the roll button when it shows.
    bool RollButton();
    Slot* SlotOfType(Slot::Type type) const;
    Slot* Bin() const;

    platform::Engine& engine;
    long changes = 0;  // what a look did: input queued, a line printed, a draw, a scene noticed
    int rolls = 0;     // rolls made this turn

private:
    bool Look();
    platform::Vec2 ScreenOf(const platform::GameObject& object);
    static bool UnderCanvas(const platform::GameObject& object);
    platform::Vec2 ScreenOfWorld(platform::Vec3 world);
    void Queue(platform::PointerEvent::Kind kind, platform::Vec2 at);
    void Tap(platform::Vec2 at);
    void Tap(const platform::GameObject& object);
    void Drag(platform::Vec2 from, platform::Vec2 to);

    // [SECTION] Scenes.
    // Found once per scene; a handle reads as empty once its object is gone.
    template <class T>
    T* Find(platform::Ref<T>& cache) {
        if (!cache) cache = engine.FindObjectOfType<T>();
        return cache.Get();
    }
    void OnSceneLoaded();
    void MainMenu();
    void Shop();
    void Battle();
    void Report(Battle::UI::MatchEnd::Result result, bool bothLinesStand);
    bool Concede(MasterMenu& master);
    bool BuyAny(MasterMenu& master);
    static std::string TeamText(MasterMenu& master);

    // [SECTION] Look-ups.
    platform::GameObject* FindButton(const std::string& name) const;
    static platform::GameObject* FindNamed(const platform::GameObject& root, const std::string& name);

    int maxTurns;
    std::deque<std::function<void()>> gesture;
    int wait = 0;
    bool lookedInVain = false;  // the last frame's look changed nothing
    std::string lastScene;
    bool runFinished = false;
    bool battlePressed = false;
    bool reported = false;
    int shopActions = 0;
    std::string teamLine;
    std::vector<std::string> teamUnits, teamBoosters;
    platform::Ref<MasterMenu> shopMaster;
    platform::Ref<Master> battleMaster;
    platform::Ref<BattleButtons> battleButtons;
    platform::Ref<platform::GameObject> roll;
    platform::Ref<platform::Camera> camera;
};

}  // namespace headless
