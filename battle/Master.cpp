#include "battle/Master.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/Content.h"
#include "model/RunState.h"
#include "model/Unit.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "game/TierController.h"

using platform::Ref;

namespace {

using Units = std::vector<Ref<BattleUnit>>;

// The units of both lines, the player's first, front to back, that answer `trigger`.
Units WithTrigger(const Line* first, const Line* second, Skill::Trigger trigger) {
    // A snapshot: a unit that joins a line during the casts that follow is not in it. Callers call
    // Get() on each entry when its turn comes and skip null ones.
    Units found;
    for (const Line* line : {first, second}) {
        if (!line) continue;
        for (BattleUnit* unit : line->Units())
            if (unit->HasTrigger(trigger)) found.emplace_back(unit);
    }
    return found;
}

bool Occurs(const Units& units, const BattleUnit* unit) {
    return std::any_of(units.begin(), units.end(), [&](const Ref<BattleUnit>& u) { return u.Get() == unit; });
}

}  // namespace

// [SECTION] Scene start and turns

std::optional<Master::Rewatch>& Master::NextWatch() {
    static std::optional<Rewatch> next;
    return next;
}

void Master::WatchNext(Rewatch rewatch) { NextWatch() = std::move(rewatch); }

void Master::Awake() {
    // Taken before any part of the scene starts: the battle's controls and looks ask for it.
    watching = std::move(NextWatch());
    NextWatch().reset();
    if (watching) autoPlay = true;
}

void Master::Start() {
    if (watching) {
        Storage::Run() = watching->beginning.run;
        presetEnemyTeam = watching->beginning.enemies;
    }
    allyLine->Populate(Storage::Run().temporaryStorage.creationInfos.value_or(
        std::vector<std::shared_ptr<UnitCreationInfo>>{}));
    auto enemies = presetEnemyTeam ? *presetEnemyTeam : GenerateEnemyInfo();
    enemyLine->Populate(enemies);
    beginning = Beginning{Storage::Run(), std::move(enemies)};
    TryEndMatch();  // an empty team loses at once
    StartRoutine(OpeningRoutine());
}

platform::Routine Master::OpeningRoutine() {
    co_await RepositionRoutine();
    resolutionPasses = 0;
    co_await UseSkillsOnState(Skill::Trigger::Start);
    if (resolutionCut) co_return EndCutResolution();
    readyToFight = true;
}

platform::Routine Master::RepositionRoutine() {
    allyLine->UpdateUnitsPositions(true);
    enemyLine->UpdateUnitsPositions(true);
    co_await platform::WaitSeconds{std::max(allyLine->duration, enemyLine->duration)};
}

void Master::Update() {
    const auto& engine = gameObject().engine();
    // Only a tap on the battle asks for a turn: presses on the controls, drags and long presses
    // (which open a unit's details) never do. Nothing starts while the battle is paused.
    const bool asked = engine.input.GetKeyDown(platform::Key::Z) || engine.input.WorldTapped() || autoPlay;
    if (asked && readyToFight && !matchEnded && engine.clock.timeScale > 0) StartRoutine(TurnRoutine());
}

bool Master::Resting() const {
    const auto& engine = gameObject().engine();
    // Mirrors the conditions in Update and has to change with them. Auto-play is a standing
    // request, so quiet input matters only without it.
    return !readyToFight || matchEnded || engine.clock.timeScale <= 0 || (!autoPlay && engine.input.Quiet());
}

bool Master::EitherLineEmpty() const { return allyLine->Empty() || enemyLine->Empty(); }

platform::Routine Master::TurnRoutine() {
    readyToFight = false;
    ++turnCount;
    chronicle.BeginTurn(turnCount);
    resolutionPasses = 0;
    NoteTurnStart();
    if (unchangedTurns >= StalledTurns) {
        platform::Debug::Log(fmt::format("Draw: nothing has changed for {} turns", StalledTurns));
        EndMatch(Result::Draw, BattleChronicle::EndReason::Unchanged, StalledTurns);
        co_return;
    }
    if (repeatedTurns >= StalledTurns) {
        platform::Debug::Log(fmt::format("Draw: the battle has gone round the same turns for {} turns", StalledTurns));
        EndMatch(Result::Draw, BattleChronicle::EndReason::GoneRound, StalledTurns);
        co_return;
    }

    // Before the blows; each test sees the lines as they are by then.
    if (BattleUnit* front = allyLine->Front(); front && front->HasTrigger(Skill::Trigger::BeforeAttack))
        co_await front->Cast(Skill::Trigger::BeforeAttack, nullptr);
    if (BattleUnit* front = enemyLine->Front(); front && front->HasTrigger(Skill::Trigger::BeforeAttack))
        co_await front->Cast(Skill::Trigger::BeforeAttack, nullptr);
    for (Line* line : {allyLine.Get(), enemyLine.Get()}) {
        if (line->Count() >= 2)
            if (BattleUnit* second = (*line)[1]; second->HasTrigger(Skill::Trigger::FriendAheadAttacks))
                co_await second->Cast(Skill::Trigger::FriendAheadAttacks, nullptr);
    }

    co_await UseSkillsBetweenState();
    if (resolutionCut) co_return EndCutResolution();
    if (EitherLineEmpty()) {
        // A unit that fell after the last death phase emptied a line without a test; the match
        // ends here through the test rather than leaving the turn stuck.
        TryEndMatch();
        co_return;
    }

    // Both blows land in the same frame, the player's first; a unit felled by the first still strikes.
    BattleUnit* ally = allyLine->Front();
    BattleUnit* enemy = enemyLine->Front();
    ally->StartRoutine(ally->DoDamage(enemy));
    enemy->StartRoutine(enemy->DoDamage(ally));
    co_await platform::WaitSeconds{0.7};

    co_await UseSkillsBetweenState();
    if (resolutionCut) co_return EndCutResolution();
    if (turnLimit > 0 && turnCount >= turnLimit && !matchEnded) {
        platform::Debug::Log(fmt::format("Draw: the battle reached its limit of {} turns", turnLimit));
        EndMatch(Result::Draw, BattleChronicle::EndReason::TurnLimit, turnLimit);
    }
    readyToFight = true;
}

void Master::NoteTurnStart() {
    // FNV-1a over the values' bytes: the same on every build, so a seed still gives one battle.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto add = [&](std::int32_t value) {
        auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i, bits >>= 8) hash = (hash ^ (bits & 0xffu)) * 0x100000001b3ull;
    };
    add(allyLine->Count());
    add(enemyLine->Count());
    for (const Line* line : {allyLine.Get(), enemyLine.Get()})
        for (const BattleUnit* unit : line->Units()) {
            add(unit->Health());
            add(unit->Damage());
        }
    unchangedTurns = turnCount > 1 && hash == lastTurnStart ? unchangedTurns + 1 : 0;
    repeatedTurns = turnStarts.insert(hash).second ? 0 : repeatedTurns + 1;
    lastTurnStart = hash;
}

// [SECTION] Resolution

platform::Routine Master::UseSkillsOnState(Skill::Trigger trigger) {
    // Units summoned by these casts are not in this list; those entered in spawnedUnits cast their
    // Start skill in the summon phase of the resolution below.
    const Units casters = WithTrigger(allyLine.Get(), enemyLine.Get(), trigger);
    for (const auto& caster : casters)
        if (BattleUnit* unit = caster.Get()) co_await unit->Cast(trigger, nullptr);  // fallen ones cast too
    co_await UseSkillsBetweenState();
}

platform::Routine Master::UseSkillsBetweenState() {
    if (resolutionCut) co_return;
    if (++resolutionPasses > MaxResolutionPasses) {
        resolutionCut = true;
        platform::Debug::LogError(
            fmt::format("the resolution passed {} times in one turn without settling; the battle ends", MaxResolutionPasses));
        co_return;
    }
    // Summon phase. Summons made by these reactions stay listed for the next resolution.
    const Units friends = WithTrigger(allyLine.Get(), enemyLine.Get(), Skill::Trigger::FriendSummoned);
    const Units summoned = spawnedUnits;
    for (const auto& summon : summoned) {
        BattleUnit* unit = summon.Get();
        if (!unit) continue;
        const bool side = unit->belongsToPlayer;
        if (unit->HasTrigger(Skill::Trigger::Start)) co_await unit->Cast(Skill::Trigger::Start, nullptr);
        for (const auto& friendRef : friends) {
            BattleUnit* reacting = friendRef.Get();
            if (reacting && reacting->belongsToPlayer == side)
                co_await reacting->Cast(Skill::Trigger::FriendSummoned, summon);
        }
    }
    spawnedUnits.erase(spawnedUnits.begin(),
                       spawnedUnits.begin() + static_cast<std::ptrdiff_t>(std::min(summoned.size(), spawnedUnits.size())));

    // Hurt phase. Fallen units cast too; a unit hurt twice casts twice.
    Units hurt;
    for (const auto& unit : hurtedUnits)
        if (unit && unit->HasTrigger(Skill::Trigger::Hurt)) hurt.push_back(unit);
    for (const auto& unit : hurt)
        if (BattleUnit* u = unit.Get()) co_await u->Cast(Skill::Trigger::Hurt, nullptr);
    hurtedUnits.clear();

    // Death phase.
    std::erase_if(diedUnits, [](const Ref<BattleUnit>& unit) { return !unit; });
    const Units fallen = diedUnits;
    if (fallen.empty()) co_return;

    for (const auto& entry : fallen) {
        BattleUnit* unit = entry.Get();
        if (!unit) continue;
        const bool side = unit->creationInfo->belongsToPlayer;
        if (unit->HasTrigger(Skill::Trigger::Faint)) co_await unit->Cast(Skill::Trigger::Faint, nullptr);
        Line* own = side ? allyLine.Get() : enemyLine.Get();
        Units mourners;
        for (BattleUnit* u : own->Units())
            if (u->HasTrigger(Skill::Trigger::FriendFaints)) mourners.emplace_back(u);
        for (const auto& mourner : mourners)
            if (BattleUnit* u = mourner.Get()) co_await u->Cast(Skill::Trigger::FriendFaints, nullptr);
    }

    // Each fallen unit once, even when it fell twice: a second request would undo an extra life.
    Units handled;
    for (const auto& entry : fallen) {
        BattleUnit* unit = entry.Get();
        if (!unit || Occurs(handled, unit)) continue;
        handled.push_back(entry);
        // Back where it stood, or the extra life would leave it standing outside the fight; a unit
        // with no place to come back to falls for good.
        Line* own = unit->OwnLine();
        if (unit->ComesBack() && own && own->Rejoin(unit)) {
            unit->lineIndex = -1;
            unit->SetHealth(unit->maxHealth);
            unit->isAlive = true;
            chronicle.ExtraLife(*unit);
            unit->SetBoosterTemplate(nullptr);
        } else {
            unit->StartRoutine(unit->Die());
        }
    }

    // Entries added meanwhile by units not in this pass stay, each once.
    Units remaining;
    for (const auto& entry : diedUnits)
        if (entry && !Occurs(fallen, entry.Get()) && !Occurs(remaining, entry.Get())) remaining.push_back(entry);
    diedUnits = std::move(remaining);

    const BattleUnit* front = allyLine->Front();
    co_await platform::WaitSeconds{front ? front->deathDuration : 0.0};
    co_await RepositionRoutine();
    co_await UseSkillsBetweenState();
    TryEndMatch();
}

// [SECTION] Result and enemy team

void Master::TryEndMatch() {
    // Nested passes each call this on their way out; matchEnded keeps the run counters from
    // changing twice.
    if ((!allyLine->Empty() && !enemyLine->Empty()) || matchEnded) return;
    // Both empty has to come first, or a mutual wipe-out would count as a win.
    if (allyLine->Empty() && enemyLine->Empty()) {
        EndMatch(Result::Draw);
    } else if (enemyLine->Empty()) {
        EndMatch(Result::Win);
    } else {
        EndMatch(Result::Defeat);
    }
}

void Master::EndCutResolution() {
    TryEndMatch();
    if (!matchEnded) EndMatch(Result::Draw, BattleChronicle::EndReason::Unsettled);
}

void Master::EndMatch(Result decided, BattleChronicle::EndReason reason, int turns) {
    matchEnded = true;
    chronicle.End(decided, reason, turns);
    Storage::Run().playerInfo.timeCount += 1;
    platform::Debug::Log("END");
    if (decided == Result::Win) Storage::Run().playerInfo.winCount += 1;
    if (decided == Result::Defeat) Storage::Run().playerInfo.heartsCount -= 1;
    result = decided;
    // A battle watched again counted into a copy of the run; the run goes on as the battle left it.
    if (watching) Storage::Run() = watching->after;
    if (!matchEnd) return;
    matchEnd->watched = watching.has_value();
    matchEnd->lifeOnOffer = watching && watching->lifeOnOffer;
    matchEnd->ShowPopup(decided);
}

std::vector<std::shared_ptr<UnitCreationInfo>> Master::GenerateEnemyInfo() const {
    const int n = 3 * Storage::Run().playerInfo.timeCount;
    const int tier = Storage::Run().maxTier;
    std::vector<UnitTemplate*> unitPool;
    for (UnitTemplate* unit : Content::UnitTemplates())
        if (unit->tier <= tier) unitPool.push_back(unit);
    std::vector<BoosterTemplate*> boosterPool;
    for (BoosterTemplate* booster : Content::BoosterTemplates())
        if (booster->tier <= tier) boosterPool.push_back(booster);

    auto& random = Storage::Run().random;
    std::vector<std::shared_ptr<UnitCreationInfo>> team;
    for (int i = 0; i < n; ++i) {
        if (i < 5) {
            if (unitPool.empty()) {
                platform::Debug::LogError("no unit template up to the highest tier for an enemy unit");
                continue;
            }
            auto info = MakeCreationInfo();
            info->unitTemplate = unitPool[static_cast<std::size_t>(random.Range(0, static_cast<int>(unitPool.size())))];
            team.push_back(std::move(info));
            continue;
        }
        const int choice = random.Range(0, 2);
        if (team.empty()) {
            platform::Debug::LogError("no enemy unit to strengthen");
            continue;
        }
        UnitCreationInfo& picked = *team[static_cast<std::size_t>(random.Range(0, static_cast<int>(team.size())))];
        if (choice == 1) {
            picked.totalExp += Unit::ExpPerMerge;
        } else if (boosterPool.empty()) {
            platform::Debug::LogError("no booster template up to the highest tier for an enemy unit");
        } else {
            picked.boosterTemplate =
                boosterPool[static_cast<std::size_t>(random.Range(0, static_cast<int>(boosterPool.size())))];
        }
    }
    std::stable_sort(team.begin(), team.end(), [](const auto& a, const auto& b) {
        return a->unitTemplate->desiredOrder < b->unitTemplate->desiredOrder;
    });
    // The authored growth past the roster's top level: a share of each unit's template stats.
    if (const int percent = Content::Settings().EnemyGrowthPercent(Storage::Run().playerInfo.timeCount); percent > 0) {
        for (const auto& info : team)
            info->AddModifier({info->unitTemplate->damage * percent / 100, info->unitTemplate->health * percent / 100, true});
        platform::Debug::Log("Enemy growth: +{}% of template health and damage", percent);
    }
    return team;
}

Impact* Master::CameraImpact() {
    // Only a component that was found is remembered, so a call made without a camera is followed
    // by a fresh lookup next time.
    if (!cameraImpact)
        if (platform::Camera* camera = platform::Camera::Main()) cameraImpact = camera->GetComponent<Impact>();
    return cameraImpact.Get();
}

void Master::ShowPopUp(BattleUnit& unit, std::string what, std::vector<Ref<Unit>> targets) {
    SkillPopUp* popUp = PopUpOf(unit).Get();
    if (popUp) popUp->ShowCast(unit, std::move(what), std::move(targets));
}
