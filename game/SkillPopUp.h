#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Blueprint.h"
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

struct Skill;
class Unit;
class BoosterTemplate;

// The panel that names a unit and describes a skill or a booster. The shop shows it without a
// timer and hides it by deactivating its object, or it hides itself once the unit it describes has
// left the scene.
//
// In battle it says what a cast did ("+2 ⚔️ to Knight") over the caster, with a line to each
// target. Casts come faster than anyone reads at fast speed, so they queue: each shows for
// BattleSeconds of scaled time and never less than LeastRealSeconds of real, unpaused time; one
// that has had its second of real time gives way when another is waiting, and only the latest
// MostWaiting wait. The panel follows its caster; once the caster or a target has fallen, nothing
// points at the empty place it left. Deactivation drops everything queued.
class SkillPopUp : public platform::Presentation {
public:
    static constexpr double BattleSeconds = 2;
    static constexpr double LeastRealSeconds = 1;
    static constexpr std::size_t MostWaiting = 3;

    platform::Ref<platform::TextLabel> unitName;
    platform::Ref<platform::Image> unitImage;
    platform::Ref<platform::TextLabel> description;
    platform::Ref<platform::GameObject> pointer;     // the tip at the caster
    platform::Blueprint<platform::Image> targetLine;  // a line from the caster to one target

    // A null skill (a unit without one) shows an empty description. In battle the description is
    // queued as what the cast did.
    void Show(const Skill* skill, Unit& unit, bool isBattle);
    // Battle: queues what `caster`'s cast did, pointing at `targets`.
    void ShowCast(Unit& caster, std::string what, std::vector<platform::Ref<Unit>> targets = {});
    void Show(const BoosterTemplate* booster);

    std::size_t Waiting() const { return waiting.size(); }

    void Update() override;
    void OnDisable() override;

private:
    struct Cast {
        platform::Ref<Unit> caster;
        std::string name;
        std::string picture;
        std::string what;
        std::vector<platform::Ref<Unit>> targets;
    };
    void Present(Cast cast);
    // Keeps the panel on its caster and the lines on the targets that still stand.
    void Follow();
    std::optional<platform::Vec3> ScreenPointOf(const Unit* unit, bool body);

    std::deque<Cast> waiting;
    std::optional<Cast> current;
    double scaledShown = 0;
    double realShown = 0;
    std::vector<platform::Ref<platform::Image>> lines;
    // The unit a shop pop-up describes.
    platform::Ref<Unit> describedUnit;
    bool describesUnit = false;
    platform::Ref<platform::Camera> camera;  // the scene's, found on the first battle Show
};
