#pragma once

#include <string>
#include <vector>

#include "model/Skill.h"
#include "model/UnitTemplate.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

class Unit;

namespace Game {

// The one tier symbol, on offers, team and battle cards, the tier pop-up and the detail card alike,
// always with the tier's number; a level is always written out as a level.
inline constexpr const char* TierSymbol = "★";
std::string TierText(int tier);    // "★2"
// Units of a tier the shop never reaches come only as summons: they show no tier at all.
bool IsSummonTier(int tier);
std::string LevelText(int level);  // "Lv 2"
// A name's shorter form for a card too narrow for it: every word but the last becomes its initial
// ("Goblin Pickpocket" -> "G. Pickpocket"); a single word stays as it is.
std::string ShortName(const std::string& name);

// The detail card: one unit told in full. Its name and picture, tier, stats, level and the
// experience still missing to the next, every level's skill with the current one marked, its
// description and what selling it gives. Filled from a unit as it stands (shop, battle) or from a
// kind of unit as it comes (collection); showing it activates its object.
class UnitDetail : public platform::Component {
public:
    platform::Ref<platform::Image> picture;
    platform::Ref<platform::TextLabel> name;
    platform::Ref<platform::TextLabel> tier;
    platform::Ref<platform::TextLabel> stats;
    platform::Ref<platform::TextLabel> level;
    platform::Ref<platform::TextLabel> skills;       // rich text, one line per level
    platform::Ref<platform::TextLabel> description;  // optional: without it the skills end with it
    platform::Ref<platform::TextLabel> value;

    // 0 lists every level's skill; more lists the current level and the ones after it, up to this
    // many, and says how many more there are (a narrow card).
    int mostLevels = 0;

    void Show(const Unit& unit, int sellValue);
    void Show(const UnitTemplate& unitTemplate, int sellValue);

    // Every level's skill, the current level's marked. A unit past its last skill uses its first
    // again, and that one is marked.
    static std::string SkillLines(const std::vector<Skill>& skills, int currentLevel, int mostLevels = 0);
    // "Lv 1 · 11 exp to Lv 2"; the experience needed is the level's maximum plus one.
    static std::string LevelLine(int level, int exp, int maxExp);

private:
    void Fill(const UnitTemplate& unitTemplate, int health, int damage, const std::string& levelLine, int currentLevel,
              const std::string& valueLine);
};

}  // namespace Game
