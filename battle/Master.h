#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "battle/BattleChronicle.h"
#include "battle/BattleUnit.h"
#include "battle/Impact.h"
#include "battle/Line.h"
#include "battle/MatchEnd.h"
#include "game/SkillPopUp.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "model/Skill.h"
#include "model/UnitCreationInfo.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

// The battle controller: builds both lines, fires the start-of-battle skills, runs turns on a tap,
// the Z key or auto-play, resolves what blows and casts produced, and decides the result.
class Master : public platform::Component {
public:
    using Result = Battle::UI::MatchEnd::Result;

    platform::Ref<Line> allyLine;
    platform::Ref<Line> enemyLine;
    platform::Ref<Battle::UI::MatchEnd> matchEnd;
    platform::Ref<SkillPopUp> playerSkillPopUp;
    platform::Ref<SkillPopUp> enemySkillPopUp;

    bool readyToFight = false;  // a new turn may start
    bool matchEnded = false;    // set once, never cleared

    bool AutoPlay() const { return autoPlay; }
    void SetAutoPlay(bool value) { autoPlay = value; }

    // Since the last resolution, in order; the same unit may occur more than once.
    std::vector<platform::Ref<BattleUnit>> spawnedUnits;
    std::vector<platform::Ref<BattleUnit>> hurtedUnits;
    std::vector<platform::Ref<BattleUnit>> diedUnits;

    // What the match-end test decided; empty while the battle runs.
    std::optional<Result> result;
    // Fights this team instead of a generated one when set before the scene's first frame
    // (tests and tools that replay a given battle).
    std::optional<std::vector<std::shared_ptr<UnitCreationInfo>>> presetEnemyTeam;
    // Turns started so far.
    int turnCount = 0;
    // What has happened so far, for the player's account of the battle.
    BattleChronicle chronicle;
    // Ways out of a battle that cannot end (armour against weak blows, heals that outpace damage),
    // and only of those: a draw once the start of a turn has looked exactly like the start of the
    // turn before StalledTurns turns in a row (every unit's health and damage, both lines' sizes); a
    // draw once StalledTurns turns in a row have started as some earlier turn did, which catches a
    // cycle of any length; and a draw at turnLimit turns, the content's limit unless set.
    static constexpr int StalledTurns = 20;
    int turnLimit = Content::Settings().battleTurnLimit;
    // Resolution passes the opening or one turn may take. Content can make a loop that no load check
    // sees (a summon that falls as it comes, mourned by a unit that summons it again); past this many
    // passes the battle ends through the match-end test, a draw while both lines stand.
    static constexpr int MaxResolutionPasses = 64;

    // A battle as it began: the run once both lines were drawn, and the enemy line. The rules are
    // deterministic from there, so it plays the battle again exactly as it went.
    struct Beginning {
        Storage::RunState run;
        std::vector<std::shared_ptr<UnitCreationInfo>> enemies;
    };
    // Watching a battle again: where it began, and the run as it left it, which the watched battle
    // gives back as it ends, so that watching changes nothing of the run.
    struct Rewatch {
        Beginning beginning;
        Storage::RunState after;
        bool lifeOnOffer = false;  // the extra heart was offered and not yet taken
    };
    std::optional<Beginning> beginning;  // from the scene's first frame
    // The battle being watched again, if this one is.
    const std::optional<Rewatch>& Watching() const { return watching; }
    // The next battle scene plays `rewatch` instead of a battle of the run.
    static void WatchNext(Rewatch rewatch);

    // The enemy team of this battle from the turn counter and the highest tier, front first.
    std::vector<std::shared_ptr<UnitCreationInfo>> GenerateEnemyInfo() const;
    // Whether a pop-up of the unit's side says what its casts did (none is built without a screen).
    bool ShowsCasts(const BattleUnit& unit) const { return static_cast<bool>(PopUpOf(unit)); }
    // The pop-up of the unit's side says over the unit `what` its cast did, with lines to `targets`.
    void ShowPopUp(BattleUnit& unit, std::string what, std::vector<platform::Ref<Unit>> targets);
    // The shake of the main camera, or nullptr without one. Looked up once: every blow shakes.
    Impact* CameraImpact();

    // Fires `trigger` for every unit of both lines, the player's first, then resolves.
    platform::Routine UseSkillsOnState(Skill::Trigger trigger);
    // One pass of the resolution: summons, hurts, falls; again while a pass finds fallen units.
    platform::Routine UseSkillsBetweenState();
    // Decides the result once a line is empty.
    void TryEndMatch();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Nothing to start: a turn is under way, the match is over, or nobody asks for one.
    bool Resting() const override;

private:
    const platform::Ref<SkillPopUp>& PopUpOf(const BattleUnit& unit) const {
        return unit.belongsToPlayer ? playerSkillPopUp : enemySkillPopUp;
    }
    platform::Routine OpeningRoutine();
    platform::Routine RepositionRoutine();
    platform::Routine TurnRoutine();
    bool EitherLineEmpty() const;
    // `turns`: what the reason counts, for the account of the battle.
    void EndMatch(Result decided, BattleChronicle::EndReason reason = BattleChronicle::EndReason::LineEmpty, int turns = 0);
    // After a resolution that hit the pass limit: the match-end test, else a draw.
    void EndCutResolution();

    // Counts the turns in a row whose start repeats the start of the turn before, and those whose
    // start repeats that of any earlier turn. Starts are kept as hashes.
    void NoteTurnStart();
    std::unordered_set<std::uint64_t> turnStarts;
    std::uint64_t lastTurnStart = 0;
    int unchangedTurns = 0;
    int repeatedTurns = 0;

    int resolutionPasses = 0;     // since the opening or the turn began
    bool resolutionCut = false;   // a resolution hit MaxResolutionPasses

    bool autoPlay = false;
    platform::Ref<Impact> cameraImpact;
    std::optional<Rewatch> watching;
    // Handed from the scene that asks to watch a battle again to the battle scene it loads.
    static std::optional<Rewatch>& NextWatch();
};
