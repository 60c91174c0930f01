/*
 * Turns the authored JSON into unit, booster and run settings records, and answers the game's
 * questions about them. A load passes through the readers, which check one record at a time, and
 * then through Validate, which checks rules across records; a failure there empties the catalogue.
 * The lookups after that go through lists made on first demand and dropped when the catalogue's
 * generation changes. Catalogue() is the single store behind all of it.
 */
#include "model/Content.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "model/Limits.h"
#include "platform/JsonReader.h"

namespace {

using platform::Bounds;

// Stats may be authored below zero, down to -MaxStat; tiers may not.
constexpr Bounds<int> StatBounds{-Limits::MaxStat, Limits::MaxStat};
constexpr Bounds<int> TierBounds{0, Limits::MaxTier};
constexpr Bounds<float> ChangeBounds{-static_cast<float>(Limits::MaxStat), static_cast<float>(Limits::MaxStat)};

// Copies a model's name table into the reader's own entry type, in the same order, so each name
// stays written in one place. The tables below are filled from it at compile time.
template <class E, std::size_t N>
constexpr std::array<platform::EnumName<E>, N> ReaderNames(const std::array<EnumEntry<E>, N>& table) {
    std::array<platform::EnumName<E>, N> names{};
    for (std::size_t i = 0; i < N; ++i) names[i] = {table[i].name, table[i].value};
    return names;
}

constexpr auto TypeNames = ReaderNames(SkillTypeNames);
constexpr auto TriggerNames = ReaderNames(SkillTriggerNames);
constexpr auto SideNames = ReaderNames(SkillSideNames);
constexpr auto TargetNames = ReaderNames(SkillTargetNames);
constexpr auto BoosterNames = ReaderNames(BoosterTypeNames);

// A skill object; omitted fields keep the initial values of a fresh Skill.
Skill ReadSkill(const platform::JsonReader& in) {
    Skill skill;
    // References first: unlike the optional reads below, they fail on an element that is not an object.
    skill.spawnedUnit = in.OptionalRef<UnitTemplate>("spawnedUnit");
    skill.booster = in.OptionalRef<BoosterTemplate>("booster");
    skill.type = in.Enum("type", TypeNames, skill.type);
    skill.side = in.Enum("side", SideNames, skill.side);
    skill.trigger = in.Enum("trigger", TriggerNames, skill.trigger);
    skill.target = in.Enum("target", TargetNames, skill.target);
    skill.duration = in.Float("duration", skill.duration, {0, Limits::MaxDuration});
    skill.count = in.Int("count", skill.count, {0, Limits::MaxLineSize});
    skill.isPerma = in.Bool("isPerma", skill.isPerma);
    skill.factor = in.Float("factor", skill.factor, {-Limits::MaxFactor, Limits::MaxFactor});
    skill.goldValue = in.Int("goldValue", skill.goldValue, {0, Limits::MaxCoins});
    skill.necessaryGold = in.Int("necessaryGold", skill.necessaryGold, {0, Limits::MaxCoins});
    skill.shopFuture = in.Bool("shopFuture", skill.shopFuture);
    skill.lostBattle = in.Bool("lostBattle", skill.lostBattle);
    skill.healthChange = in.Float("healthChange", skill.healthChange, ChangeBounds);
    skill.damageChange = in.Float("damageChange", skill.damageChange, ChangeBounds);
    skill.spawnedHealth = in.Int("spawnedHealth", skill.spawnedHealth, StatBounds);
    skill.spawnedDamage = in.Int("spawnedDamage", skill.spawnedDamage, StatBounds);
    skill.spawnedHealthSelf = in.Bool("spawnedHealthSelf", skill.spawnedHealthSelf);
    skill.spawnedDamageSelf = in.Bool("spawnedDamageSelf", skill.spawnedDamageSelf);
    skill.spawnedTier = in.Int("spawnedTier", skill.spawnedTier, TierBounds);
    skill.spawnedLevel = in.Int("spawnedLevel", skill.spawnedLevel, {0, Limits::MaxLevel});
    skill.expValue = in.Int("expValue", skill.expValue, {0, Limits::MaxExp});
    skill.description = in.String("description", skill.description, Limits::MaxDescriptionBytes);

    // A summon without a unit and a gift without a booster would act on nothing at every cast.
    if (skill.type == Skill::Type::SpawnData && !skill.spawnedUnit)
        in.Fail("spawnedUnit", "a SpawnData skill needs the unit it summons");
    if (skill.type == Skill::Type::GiveBooster && !skill.booster)
        in.Fail("booster", "a GiveBooster skill needs the booster it gives");
    // A summon that can only fall would fall, be mourned and maybe summon again, without end.
    if (skill.type == Skill::Type::SpawnData && !skill.spawnedHealthSelf && skill.spawnedHealth <= 0)
        in.Fail("spawnedHealth", "a SpawnData summon needs health above 0, or it falls as it comes");
    // With spawnedHealthSelf set, the check above lets any spawnedHealth pass, even 0, so the
    // trigger that leaves the caster without health needs a test of its own.
    if (skill.type == Skill::Type::SpawnData && skill.spawnedHealthSelf && skill.trigger == Skill::Trigger::Faint)
        in.Fail("spawnedHealthSelf", "on Faint the caster has no health left to give its summon");
    return skill;
}

// Name, sprite, tier, health and damage are read without a fallback; the description, the order
// and the skills may be left out.
void ReadUnitTemplate(UnitTemplate& unit, platform::JsonReader& in) {
    unit.name = in.String("name", Limits::MaxNameBytes);
    unit.sprite = in.String("sprite", Limits::MaxSpriteBytes);
    unit.description = in.String("description", "", Limits::MaxDescriptionBytes);
    unit.tier = in.Int("tier", TierBounds);
    unit.desiredOrder = in.Int("desiredOrder", 0);
    unit.health = in.Int("health", StatBounds);
    unit.damage = in.Int("damage", StatBounds);
    // Emptied first because the loop below appends: a record that already had skills would
    // otherwise keep them in front of the new ones.
    unit.skills.clear();
    if (in.Has("skills"))
        for (const platform::JsonReader& skill : in.Array("skills")) unit.skills.push_back(ReadSkill(skill));
}

void ReadBoosterTemplate(BoosterTemplate& booster, platform::JsonReader& in) {
    booster.name = in.String("name", Limits::MaxNameBytes);
    booster.sprite = in.String("sprite", Limits::MaxSpriteBytes);
    booster.tier = in.Int("tier", TierBounds);
    booster.type = in.Enum("type", BoosterNames);
    booster.value = in.Int("value", 0, StatBounds);
    booster.disposable = in.Bool("disposable", false);
    booster.description = in.String("description", "", Limits::MaxDescriptionBytes);
    // Read without a Has check, unlike a unit's skills: a booster is expected to bring its skill
    // object.
    booster.skill = ReadSkill(in.Object("skill"));
}

void ReadRunSettings(RunSettings& settings, platform::JsonReader& in) {
    // The fallbacks come from a fresh RunSettings and not from `settings`, so nothing that record
    // held before shows through where a field is missing.
    const RunSettings defaults;
    settings.startingCoins = in.Int("startingCoins", defaults.startingCoins, {1, RunSettings::MaxStartingCoins});
    settings.battleTurnLimit =
        in.Int("battleTurnLimit", defaults.battleTurnLimit, {1, RunSettings::MaxBattleTurnLimit});
    settings.enemyGrowthFromTurn =
        in.Int("enemyGrowthFromTurn", defaults.enemyGrowthFromTurn, {1, RunSettings::MaxScheduledTurn});
    settings.enemyGrowthPercentPerTurn =
        in.Int("enemyGrowthPercentPerTurn", defaults.enemyGrowthPercentPerTurn, {0, RunSettings::MaxEnemyGrowthPercent});
    // The default schedule stands only when the field is missing. An authored empty list replaces
    // it, and HighestShopTier then gives 1.
    settings.tierSchedule = defaults.tierSchedule;
    if (!in.Has("tierSchedule")) return;
    const auto turns = in.Array("tierSchedule");
    if (turns.size() > RunSettings::MaxScheduleLength)
        in.Fail("tierSchedule", fmt::format("expected at most {} turns", RunSettings::MaxScheduleLength));
    settings.tierSchedule.clear();
    for (const platform::JsonReader& turn : turns) {
        const int value = turn.AsInt();
        // The tier starts at 1 on turn 1, so the first rise a player can see is on turn 2.
        if (value < 2 || value > RunSettings::MaxScheduledTurn)
            turn.Fail(fmt::format("expected a turn from 2 to {}", RunSettings::MaxScheduledTurn));
        // Kept as authored, neither sorted nor stripped of repeats: a turn listed twice makes two
        // entries and so counts as two rises in HighestShopTier.
        settings.tierSchedule.push_back(value);
    }
}

}  // namespace

void Content::RegisterKinds(platform::Catalogue& catalogue) {
    catalogue.Register<UnitTemplate>(UnitTemplateKind, ReadUnitTemplate);
    catalogue.Register<BoosterTemplate>(BoosterTemplateKind, ReadBoosterTemplate);
    catalogue.Register<RunSettings>(RunSettingsKind, ReadRunSettings);
}

platform::Catalogue& Content::Catalogue() {
    static platform::Catalogue catalogue;
    // Registration sits in the initialiser of a second static, so it runs once and before a caller
    // gets the catalogue, even if several threads make the first call together.
    static const bool registered = (RegisterKinds(catalogue), true);
    (void)registered;
    return catalogue;
}

void Content::Load(const std::filesystem::path& root) {
    Catalogue().Load(root);
    ValidateLoaded(root);
}

// For files already gathered by the caller. Here `root` only gives the error messages their paths.
void Content::Load(std::vector<platform::Catalogue::SourceFile> files, const std::filesystem::path& root) {
    Catalogue().Load(std::move(files));
    ValidateLoaded(root);
}

// On a failure the caller gets the original error and an empty catalogue; content from an earlier
// load is not brought back.
void Content::ValidateLoaded(const std::filesystem::path& root) {
    try {
        Validate(Catalogue(), root);
    } catch (...) {
        Catalogue().Clear();  // refuse half-valid content as the catalogue refuses half-read content
        throw;
    }
}

void Content::Reset() { Catalogue().Clear(); }

// Checks the rules that span several records, which a reader filling a single one cannot judge.
// The first breach found throws and ends the check.
void Content::Validate(const platform::Catalogue& catalogue, const std::filesystem::path& root) {
    // A run opens at the highest tier 1: without a unit and a booster there the shop offers nothing
    // and the player has no way on.
    const auto anyOfFirstTier = [](const auto& templates) {
        return std::any_of(templates.begin(), templates.end(), [](const auto* t) { return t->tier <= 1; });
    };
    if (!anyOfFirstTier(catalogue.LoadAll<UnitTemplate>("")))
        throw platform::ContentError(fmt::format("{}: no unit template of tier 1 (the shop's first tier)", root.generic_string()));
    if (!anyOfFirstTier(catalogue.LoadAll<BoosterTemplate>("")))
        throw platform::ContentError(fmt::format("{}: no booster template of tier 1 (the shop's first tier)", root.generic_string()));

    // Rebuilds the path a message should name: id "Wolf" in folder "Tier 2" gives root/Tier
    // 2/Wolf.json, and a record without a folder sits directly under the root.
    const auto fileOf = [&](const void* record) {
        const std::string folder = catalogue.FolderOf(record);
        const std::filesystem::path file = (folder.empty() ? root : root / folder) / (catalogue.IdOf(record) + ".json");
        return file.generic_string();
    };
    const auto checkSpawnTier = [&](const Skill& skill, const void* record, const std::string& field) {
        if (skill.type != Skill::Type::SpawnTier) return;
        // The skill names a tier and not a unit, so the tier's folder must hold something to
        // summon: spawnedTier 3 needs at least one unit template in "Tier 3".
        if (catalogue.LoadAll<UnitTemplate>(TierFolder(skill.spawnedTier)).empty()) {
            throw platform::ContentError(fmt::format("{}: {}.spawnedTier: no unit templates in folder \"{}\"",
                                                     fileOf(record), field, TierFolder(skill.spawnedTier)));
        }
    };
    for (const UnitTemplate* unit : catalogue.LoadAll<UnitTemplate>("")) {
        for (std::size_t i = 0; i < unit->skills.size(); ++i)
            checkSpawnTier(unit->skills[i], unit, fmt::format("skills[{}]", i));
    }
    for (const BoosterTemplate* booster : catalogue.LoadAll<BoosterTemplate>(""))
        checkSpawnTier(booster->skill, booster, "skill");
    const auto settings = catalogue.LoadAll<RunSettings>("");
    // No settings at all are fine, since Settings() has defaults. With two, it would take the
    // first and ignore the other without a word.
    if (settings.size() > 1)
        throw platform::ContentError(fmt::format("{}: asset: a second RunSettings asset (the first is {})",
                                                 fileOf(settings[1]), fileOf(settings[0])));
}

namespace {

// The lists the rules ask for again and again (every shop roll, every battle's enemy team, every
// summon), made once from the loaded content instead of scanning the catalogue on every call.
struct Lists {
    // The catalogue generation the lists were made from; ListsOf compares it at each access.
    std::uint64_t generation = 0;
    // Unset means not asked for yet, which differs from a list that was made and came out empty.
    std::optional<std::vector<UnitTemplate*>> units;
    std::optional<std::vector<BoosterTemplate*>> boosters;
    // Adding a tier to a map leaves its other entries in place, so a reference handed out for one
    // tier survives a request for another.
    std::map<std::int32_t, std::vector<UnitTemplate*>> unitsOfTier;
    // Three states: unset is not looked up yet, a null pointer is looked up and absent, and
    // anything else is the loaded record.
    std::optional<const RunSettings*> settings;  // none in the content: the defaults
};

// The lists of the content as loaded now: a new load or a clear starts them again.
Lists& ListsOf(const platform::Catalogue& catalogue) {
    // One set of lists for the whole program, told apart by generation alone and not by which
    // catalogue is passed in. It therefore suits only the one catalogue that Content owns.
    static Lists lists;
    if (lists.generation != catalogue.Generation()) {
        // The old pointers belong to the content loaded before, so all the lists go together.
        // References returned from them end here as well.
        lists = {};
        lists.generation = catalogue.Generation();
    }
    return lists;
}

}  // namespace

// The reference holds until the first list request after a new load or clear, so callers should
// ask again and not keep it across a load.
const std::vector<UnitTemplate*>& Content::UnitTemplates() {
    Lists& lists = ListsOf(Catalogue());
    if (!lists.units) lists.units = Catalogue().LoadAll<UnitTemplate>("");
    return *lists.units;
}

const std::vector<BoosterTemplate*>& Content::BoosterTemplates() {
    Lists& lists = ListsOf(Catalogue());
    if (!lists.boosters) lists.boosters = Catalogue().LoadAll<BoosterTemplate>("");
    return *lists.boosters;
}

// The tier is that of the folder, not the template's own `tier` field: 2 gives the units filed
// under "Tier 2".
const std::vector<UnitTemplate*>& Content::UnitTemplatesOfTier(std::int32_t tier) {
    Lists& lists = ListsOf(Catalogue());
    auto found = lists.unitsOfTier.find(tier);
    // A tier without templates is remembered as an empty list, so the catalogue is asked once for
    // each tier and generation.
    if (found == lists.unitsOfTier.end())
        found = lists.unitsOfTier.emplace(tier, Catalogue().LoadAll<UnitTemplate>(TierFolder(tier))).first;
    return found->second;
}

// Spells the folder name for both Validate and UnitTemplatesOfTier, so that the folder checked at
// load is the one searched later.
std::string Content::TierFolder(std::int32_t tier) { return "Tier " + std::to_string(tier); }

const RunSettings& Content::Settings() {
    // Static, because the function returns a reference that must outlive the call.
    static const RunSettings defaults;
    Lists& lists = ListsOf(Catalogue());
    if (!lists.settings) {
        const auto settings = Catalogue().LoadAll<RunSettings>("");
        // Validate has refused a second record, so the first is the only one.
        lists.settings = settings.empty() ? nullptr : settings.front();
    }
    // The first star opens the optional, which is filled by now; the second follows the pointer
    // inside, and only when it is not null.
    return *lists.settings ? **lists.settings : defaults;
}

// Tier 1 plus one rise for each entry of the schedule: turns 3, 5 and 5 give 4.
std::int32_t Content::HighestShopTier() { return 1 + static_cast<std::int32_t>(Settings().tierSchedule.size()); }

std::string Content::IdOf(const void* record) { return Catalogue().IdOf(record); }
