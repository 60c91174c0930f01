/*
 * Fills one panel from two kinds of source: a unit or booster described until something hides it,
 * and battle casts shown in turn. A cast goes straight to Present when nothing is on show,
 * otherwise into the queue that Update works through. The describesUnit flag decides which of the
 * two Update serves. While a cast is on show, Follow runs each frame to place the panel and its
 * target lines.
 */
#include "game/SkillPopUp.h"

#include <cmath>

#include "model/BoosterTemplate.h"
#include "model/Unit.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace {
// Only the topmost ancestor is asked for a canvas; one further down the chain does not count.
bool UnderCanvas(const platform::GameObject& object) {
    const platform::GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    return root->GetComponent<platform::Canvas>() != nullptr;
}

// A unit that has fallen is still in the scene for its death animation; nothing points at it.
bool Standing(const Unit* unit) { return unit && unit->isAlive && unit->Health() > 0; }

constexpr float LineThickness = 4;
constexpr float RadToDeg = 57.2957795f;
}  // namespace

void SkillPopUp::Show(const Skill* skill, Unit& unit, bool isBattle) {
    const std::string text = skill ? skill->description : std::string();
    if (isBattle) {
        ShowCast(unit, text);
        return;
    }
    // With no cast on show, a later ShowCast presents at once instead of queueing behind an old
    // one.
    current.reset();
    waiting.clear();
    if (auto* label = unitName.Get()) label->SetText(unit.name);
    if (auto* image = unitImage.Get()) {
        const UnitTemplate* unitTemplate = unit.creationInfo ? unit.creationInfo->unitTemplate : nullptr;
        image->picture = unitTemplate ? unitTemplate->sprite : std::string();
    }
    if (auto* label = description.Get()) label->SetText(text);
    gameObject().SetActive(true);
    describedUnit = &unit;
    describesUnit = true;
}

void SkillPopUp::ShowCast(Unit& caster, std::string what, std::vector<platform::Ref<Unit>> targets) {
    describesUnit = false;
    const UnitTemplate* unitTemplate = caster.creationInfo ? caster.creationInfo->unitTemplate : nullptr;
    // Name and picture are taken now, so a cast that waits can still be shown in full after its
    // caster is gone.
    Cast cast{&caster, caster.name, unitTemplate ? unitTemplate->sprite : std::string(), std::move(what), std::move(targets)};
    if (!current || !gameObject().activeSelf()) {
        gameObject().SetActive(true);
        Present(std::move(cast));
        return;
    }
    // With A, B and C waiting, adding D leaves B, C and D; the cast on show is not counted.
    waiting.push_back(std::move(cast));
    // Only the latest casts wait, so the pop-ups keep up with the battle.
    while (waiting.size() > MostWaiting) waiting.pop_front();
}

void SkillPopUp::Present(Cast cast) {
    if (auto* label = unitName.Get()) label->SetText(cast.name);
    if (auto* image = unitImage.Get()) image->picture = cast.picture;
    if (auto* label = description.Get()) label->SetText(cast.what);
    current = std::move(cast);
    // Both timers restart for each cast, and Follow runs at once so the panel does not spend a
    // frame at the previous caster's place.
    scaledShown = 0;
    realShown = 0;
    Follow();
}

void SkillPopUp::Update() {
    if (describesUnit) {
        if (const Unit* unit = describedUnit.Get(); unit && !unit->gameObject().IsDestroying()) return;
        describesUnit = false;
        gameObject().SetActive(false);
        return;
    }
    if (!current) return;
    const auto& clock = gameObject().engine().clock;
    scaledShown += clock.DeltaTime();
    if (clock.timeScale > 0) realShown += clock.UnscaledDeltaTime();  // a paused battle holds its pop-up
    // The small tolerance absorbs rounding in the summed frame times: ten additions of 0.1 give
    // slightly less than 1.
    const bool readLong = realShown >= LeastRealSeconds - 1e-9;
    // At normal speed a lone cast stays 2 seconds, but leaves after 1 if another waits. At triple
    // speed 2 scaled seconds pass in about 0.67 real ones, so the real second decides.
    if (readLong && (!waiting.empty() || scaledShown >= BattleSeconds - 1e-9)) {
        if (waiting.empty()) {
            current.reset();
            gameObject().SetActive(false);
            return;
        }
        // Moved out first, because pop_front destroys the front element.
        Cast next = std::move(waiting.front());
        waiting.pop_front();
        Present(std::move(next));
        return;
    }
    Follow();
}

std::optional<platform::Vec3> SkillPopUp::ScreenPointOf(const Unit* unit, bool body) {
    if (!unit) return std::nullopt;
    // Over the caster's head; into the target's body, where its health change shows.
    const platform::Ref<platform::GameObject>& part = body ? unit->hpChangeTextPoint : unit->skillPopUpPoint;
    // A unit without the wanted point is marked at its own position.
    const platform::GameObject* point = part ? part.Get() : &unit->gameObject();
    platform::Vec3 at = point->Position();
    // A pop-up on a screen canvas sits at the unit's place on the screen.
    if (UnderCanvas(gameObject())) {
        // Searched for again whenever the handle is empty; with no camera found, the world
        // position is used unchanged.
        if (!camera) camera = platform::Camera::Main();
        if (camera) at = platform::Vec3(camera->WorldToScreen(at));
    }
    return at;
}

void SkillPopUp::Follow() {
    if (!current) return;
    const Unit* caster = current->caster.Get();
    const bool casterStands = Standing(caster);
    // Once the caster has fallen the panel stays where it last was, and its tip and lines are
    // hidden.
    if (casterStands)
        if (auto at = ScreenPointOf(caster, false)) gameObject().SetPosition(*at);
    if (auto* tip = pointer.Get()) tip->SetActive(casterStands);

    // One line per target that still stands, from the caster's point to the target's.
    std::size_t used = 0;
    // Read after the move, so the lines start from this frame's place.
    const platform::Vec3 from = gameObject().Position();
    for (const auto& targetRef : current->targets) {
        const Unit* target = targetRef.Get();
        if (!casterStands || !Standing(target) || target == caster) continue;
        const auto to = ScreenPointOf(target, true);
        if (!to) continue;
        // Lines are reused between frames and casts; a new one is made only when those already
        // made are all taken.
        if (used == lines.size()) {
            if (!targetLine) break;
            lines.emplace_back(targetLine.Instantiate(&gameObject()));
        }
        platform::Image* line = lines[used].Get();
        if (!line) continue;
        ++used;
        const float dx = to->x - from.x, dy = to->y - from.y;
        auto& object = line->gameObject();
        object.SetActive(true);
        // The line is placed by its middle: for dx 30 and dy 40 that is (15, 20), with length 50
        // and a turn of about 53 degrees.
        object.localPosition = {dx / 2, dy / 2, object.localPosition.z};
        object.localEulerAngles = {0, 0, std::atan2(dy, dx) * RadToDeg};
        line->size = {std::sqrt(dx * dx + dy * dy), LineThickness};
    }
    // Lines left over from a cast with more targets are hidden and kept for later.
    for (std::size_t i = used; i < lines.size(); ++i)
        if (auto* line = lines[i].Get()) line->gameObject().SetActive(false);
}

void SkillPopUp::Show(const BoosterTemplate* booster) {
    if (auto* label = unitName.Get()) label->SetText(booster ? booster->name : std::string());
    if (auto* image = unitImage.Get()) image->picture = booster ? booster->sprite : std::string();
    if (auto* label = description.Get()) label->SetText(booster ? booster->description : std::string());
    gameObject().SetActive(true);
    // Left set, it would make Update hide the booster once the unit described before had gone.
    describesUnit = false;
}

void SkillPopUp::OnDisable() {
    // Deactivation drops the cast on show and every one waiting.
    current.reset();
    waiting.clear();
}
