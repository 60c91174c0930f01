#pragma once

#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

struct Skill;
class Unit;
class BoosterTemplate;

// The panel that names a unit and describes a skill or a booster. In battle it is placed at the
// casting unit and hides itself two seconds (scaled) later; the shop shows it without a timer and
// hides it by deactivating its object. Deactivation stops every running timer.
class SkillPopUp : public platform::Component {
public:
    platform::Ref<platform::TextLabel> unitName;
    platform::Ref<platform::Image> unitImage;
    platform::Ref<platform::TextLabel> description;

    // A null skill (a unit without one) shows an empty description.
    void Show(const Skill* skill, Unit& unit, bool isBattle);
    void Show(const BoosterTemplate* booster);
    platform::Routine Hide(float time);

    void OnDisable() override;

private:
    std::vector<platform::RoutineHandle> timers;
    platform::Ref<platform::Camera> camera;  // the scene's, found on the first battle Show
};
