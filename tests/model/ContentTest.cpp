#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "model/Content.h"
#include "platform/JsonReader.h"
#include "tests/common/TestWorld.h"
#include "tests/platform/TempDirectory.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The smallest unit the tests rely on: it has no description, order or skills, which shows that
// these may be left out. Written below "Tier 1", it also meets the demand for a unit of the first
// tier.
const char* const GoodUnit =
    R"({"asset": "UnitTemplate", "name": "Ok", "sprite": "x", "tier": 1, "health": 1, "damage": 1})";
// Unlike a unit's skills, a booster's skill is required, so even a booster that does nothing
// carries an empty object. Its tier of 1 meets the demand for a first-tier booster.
const char* const GoodBooster =
    R"({"asset": "BoosterTemplate", "name": "Orb", "sprite": "o", "tier": 1, "type": "None", "skill": {}})";

// Keeps the order of the list it is given, so a comparison of names checks the catalogue's order
// as well as its contents.
std::vector<std::string> Names(const std::vector<UnitTemplate*>& templates) {
    std::vector<std::string> names;
    for (const auto* t : templates) names.push_back(t->name);
    return names;
}

TEST(ContentTest, LooksUpAllTemplatesAndTierFolders) {
    // Without a path the world brings its own test content, whose units and boosters the checks
    // here name.
    test::TestWorld world;
    // Catalogue order: by file path below the root.
    EXPECT_EQ(Names(Content::UnitTemplates()),
              (std::vector<std::string>{"Bee", "Beekeeper", "Mage", "Squire", "Hermit", "Knight", "Dragon"}));
    EXPECT_EQ(Content::BoosterTemplates().size(), 4u);
    EXPECT_EQ(Content::TierFolder(2), "Tier 2");
    // A tier's list keeps the catalogue's order. Bee is in the full list but in neither of the two
    // tier lists, so a unit can be known without belonging to the tiers asked for here.
    EXPECT_EQ(Names(Content::UnitTemplatesOfTier(1)), (std::vector<std::string>{"Beekeeper", "Mage", "Squire"}));
    EXPECT_EQ(Names(Content::UnitTemplatesOfTier(2)), (std::vector<std::string>{"Hermit", "Knight"}));
    // A tier that holds nothing gives an empty list, not an error.
    EXPECT_TRUE(Content::UnitTemplatesOfTier(4).empty());
}

TEST(ContentTest, ReferencesResolveToTheOneSharedRecord) {
    test::TestWorld world;
    UnitTemplate& beekeeper = test::TestWorld::UnitById("Beekeeper");
    // Compares addresses, not contents: a skill points at the very record a look-up returns, so
    // there is no second copy that could drift apart from it.
    EXPECT_EQ(beekeeper.skills[0].spawnedUnit, &test::TestWorld::UnitById("Bee"));
    EXPECT_EQ(test::TestWorld::UnitById("Dragon").skills[2].booster, &test::TestWorld::BoosterById("Shield"));
    // The way back from a record to its id, the same one UnitById takes.
    EXPECT_EQ(Content::IdOf(&beekeeper), "Beekeeper");
}

TEST(ContentTest, ReadsEveryFieldAndOmittedSkillFieldsKeepTheirInitialValues) {
    platform::testing::TempDirectory dir;
    // The values are chosen to differ from a skill's defaults, for example count 3 against 1 and
    // side All against Enemy, so a field the loader skipped would show. The references name "Full"
    // and "Gem", the file names without their extension.
    dir.Write("Tier 1/Full.json", R"({
        "asset": "UnitTemplate", "name": "Full", "sprite": "🦊", "description": "d", "tier": 1, "desiredOrder": 4,
        "health": 6, "damage": 7,
        "skills": [
          {"type": "SpawnData", "side": "All", "trigger": "FriendFaints", "target": "LowestDmg", "duration": 0.5,
           "count": 3, "isPerma": true, "factor": 2.5, "goldValue": 4, "necessaryGold": 5, "shopFuture": true,
           "lostBattle": true, "healthChange": -1.5, "damageChange": 2.25, "spawnedUnit": "Full",
           "spawnedHealth": 8, "spawnedDamage": 9, "spawnedHealthSelf": true, "spawnedDamageSelf": true,
           "spawnedTier": 1, "spawnedLevel": 3, "booster": "Gem", "expValue": 6, "description": "line 1\nline 2"},
          {}
        ]})");
    dir.Write("Gem.json", R"({"asset": "BoosterTemplate", "name": "Gem", "sprite": "💎", "tier": 2, "type": "Weapon",
                             "value": 3, "disposable": true, "description": "shiny", "skill": {"trigger": "Eat"}})");
    // Gem is of tier 2, so without this first-tier booster the load would be refused before a
    // field could be checked.
    dir.Write("Orb.json", GoodBooster);
    test::TestWorld world(dir.Path());

    const UnitTemplate& full = test::TestWorld::UnitById("Full");
    EXPECT_EQ(full.description, "d");
    EXPECT_EQ(full.desiredOrder, 4);
    ASSERT_EQ(full.skills.size(), 2u);
    const Skill& s = full.skills[0];
    // Enum values come from their names in the JSON, and a name that is not known is refused, as
    // the error cases further down show.
    EXPECT_EQ(s.type, Skill::Type::SpawnData);
    EXPECT_EQ(s.side, Skill::Side::All);
    EXPECT_EQ(s.trigger, Skill::Trigger::FriendFaints);
    EXPECT_EQ(s.target, Skill::Target::LowestDmg);
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_EQ(s.count, 3);
    // Five flags in one expectation: a failure says that one of them was not read, but not which.
    EXPECT_TRUE(s.isPerma && s.shopFuture && s.lostBattle && s.spawnedHealthSelf && s.spawnedDamageSelf);
    EXPECT_FLOAT_EQ(s.factor, 2.5f);
    EXPECT_EQ(s.goldValue, 4);
    EXPECT_EQ(s.necessaryGold, 5);
    EXPECT_FLOAT_EQ(s.healthChange, -1.5f);
    EXPECT_FLOAT_EQ(s.damageChange, 2.25f);
    EXPECT_EQ(s.spawnedUnit, &full);  // a template may refer to itself
    EXPECT_EQ(s.spawnedHealth, 8);
    EXPECT_EQ(s.spawnedDamage, 9);
    EXPECT_EQ(s.spawnedTier, 1);
    EXPECT_EQ(s.spawnedLevel, 3);
    EXPECT_EQ(s.booster, &test::TestWorld::BoosterById("Gem"));
    EXPECT_EQ(s.expValue, 6);
    // In the raw string the backslash and the n are two characters; the JSON reader turns them
    // into the line break expected here.
    EXPECT_EQ(s.description, "line 1\nline 2");

    // Came from the empty object, so what it holds are the initial values. Content that leaves a
    // field out depends on them, and changing one changes the meaning of such files.
    const Skill& initial = full.skills[1];
    // A default-constructed skill supplies the expected description, so the test does not fix its
    // wording.
    const Skill fresh;
    EXPECT_EQ(initial.type, Skill::Type::None);
    EXPECT_EQ(initial.side, Skill::Side::Enemy);
    EXPECT_EQ(initial.trigger, Skill::Trigger::None);
    EXPECT_EQ(initial.target, Skill::Target::None);
    EXPECT_FLOAT_EQ(initial.duration, 1);
    EXPECT_EQ(initial.count, 1);
    EXPECT_FLOAT_EQ(initial.factor, 1);
    EXPECT_EQ(initial.spawnedUnit, nullptr);
    EXPECT_EQ(initial.booster, nullptr);
    EXPECT_EQ(initial.description, fresh.description);

    const BoosterTemplate& gem = test::TestWorld::BoosterById("Gem");
    EXPECT_EQ(gem.type, BoosterTemplate::Type::Weapon);
    EXPECT_EQ(gem.value, 3);
    EXPECT_TRUE(gem.disposable);
    EXPECT_EQ(gem.description, "shiny");
    EXPECT_EQ(gem.skill.trigger, Skill::Trigger::Eat);
    // The booster's skill names only a trigger, and its type stays None: defaults work inside a
    // booster as they do in a unit's list.
    EXPECT_EQ(gem.skill.type, Skill::Type::None);
}

TEST(ContentTest, TierLookupDoesNotMixTierOneAndTierTen) {
    platform::testing::TempDirectory dir;
    // The three units carry the same tier field of 1, so only their folders can tell them apart. B
    // is therefore found in tier 10 although its field says 1.
    const char* unit = R"({"asset": "UnitTemplate", "name": "%s", "sprite": "x", "tier": 1, "health": 1, "damage": 1})";
    auto write = [&](const std::string& file, const std::string& name) {
        std::string text = unit;
        // Puts the name in place of the two characters "%s"; the text is not used as a printf
        // format.
        text.replace(text.find("%s"), 2, name);
        dir.Write(file, text);
    };
    write("Tier 1/A.json", "A");
    write("Tier 10/B.json", "B");
    // A folder below the tier's own still belongs to that tier.
    write("Tier 1/Rare/C.json", "C");
    dir.Write("Orb.json", GoodBooster);
    test::TestWorld world(dir.Path());
    // Comparing only the beginning of the path would let "Tier 1" match "Tier 10/B.json" too, and
    // B would turn up in this list.
    EXPECT_EQ(Names(Content::UnitTemplatesOfTier(1)), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(Names(Content::UnitTemplatesOfTier(10)), (std::vector<std::string>{"B"}));
}

struct BadContent {
    const char* label;
    const char* file;  // below the content root
    std::string text;
    // Written as the path to the field, with the index for list items, as in "skills[1].trigger".
    const char* field;    // expected in the message
    const char* problem;  // expected in the message
};


class ContentErrorTest : public ::testing::TestWithParam<BadContent> {};

// Runs once for each BadContent. The message must contain the file, the field and the problem, in
// whatever order, so its wording around them may change.
TEST_P(ContentErrorTest, NamesFileAndFieldAndLeavesNoContent) {
    const BadContent& c = GetParam();
    platform::testing::TempDirectory dir;
    // Two good files satisfy the demand for a first-tier unit and booster, so the bad file is the
    // only reason left to refuse the folder. Ok also serves as a target for references in the
    // cases.
    dir.Write("Tier 1/Ok.json", GoodUnit);
    dir.Write("Boosters/Orb.json", GoodBooster);
    // Write returns the full path, which the message must contain in its form with forward
    // slashes.
    const auto bad = dir.Write(c.file, c.text);

    test::TestWorld world{std::filesystem::path()};  // nothing loaded yet
    try {
        Content::Load(dir.Path());
        // Reached only if the load went through. FAIL also leaves the test, so the checks below
        // run only after a ContentError was caught.
        FAIL() << "loaded";
    } catch (const platform::ContentError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr(bad.generic_string()), HasSubstr(c.field), HasSubstr(c.problem)));
    }
    // The two good files must be gone as well: a refused folder leaves nothing half loaded.
    EXPECT_TRUE(Content::UnitTemplates().empty());
    EXPECT_TRUE(Content::BoosterTemplates().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentErrorTest,
    ::testing::Values(
        BadContent{"UnknownTrigger", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"trigger": "OnSunrise"}]})",
                   "skills[1].trigger", "OnSunrise"},
        BadContent{"UnknownBoosterType", "Boosters/Bad.json",
                   R"({"asset": "BoosterTemplate", "name": "B", "sprite": "x", "tier": 1, "type": "Hat", "skill": {}})",
                   "type", "Hat"},
        BadContent{"EnumAsNumber", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{"type": 1}]})",
                   "skills[0].type", "Affect"},
        BadContent{"DanglingUnit", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{"type": "SpawnData", "spawnedUnit": "Ghost"}]})",
                   "skills[0].spawnedUnit", "Ghost"},
        BadContent{"ReferenceOfOtherKind", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{"type": "GiveBooster", "booster": "Ok"}]})",
                   "skills[0].booster", "Ok"},
        BadContent{"WrongType", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": "one", "health": 1, "damage": 1})",
                   "tier", "expected an integer"},
        BadContent{"FloatForInteger", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1.5, "damage": 1})",
                   "health", "expected an integer"},
        BadContent{"SkillNotAnObject", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, 5]})",
                   "skills[1]", "expected an object"},
        BadContent{"MissingDamage", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1})", "damage",
                   "missing field"},
        BadContent{"BoosterWithoutSkill", "Boosters/Bad.json",
                   R"({"asset": "BoosterTemplate", "name": "B", "sprite": "x", "tier": 1, "type": "Armor"})", "skill",
                   "missing field"},
        BadContent{"SpawnDataWithoutUnit", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{"type": "SpawnData"}]})",
                   "skills[0].spawnedUnit", "SpawnData"},
        BadContent{"GiveBoosterWithoutBooster", "Boosters/Bad.json",
                   R"({"asset": "BoosterTemplate", "name": "B", "sprite": "x", "tier": 1, "type": "None",
                       "skill": {"type": "GiveBooster", "booster": null}})",
                   "skill.booster", "GiveBooster"},
        BadContent{"NumberBeyondDoubleRange", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"healthChange": 2e444}]})",
                   "skills[1].healthChange", "number overflow"},
        BadContent{"EndlessLevelling", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "SpawnTier", "spawnedTier": 1, "spawnedLevel": 2147483647}]})",
                   "skills[1].spawnedLevel", "outside the range 0 to 99"},
        BadContent{"EndlessCast", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"duration": 1e30}]})",
                   "skills[1].duration", "outside the range 0 to 10"},
        BadContent{"CountBeyondALine", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"target": "Next", "count": 2147483647}]})",
                   "skills[1].count", "outside the range 0 to 15"},
        BadContent{"ExperienceFlood", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "Experience", "trigger": "LevelUp", "expValue": 20000000}]})",
                   "skills[1].expValue", "outside the range 0 to 9999"},
        BadContent{"PurseOverflow", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "GainGold", "trigger": "Sell", "goldValue": 2147483647}]})",
                   "skills[1].goldValue", "outside the range 0 to 9999"},
        BadContent{"HugeHeal", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "MultiplyAffect", "healthChange": 3e38}]})",
                   "skills[1].healthChange", "outside the range"},
        BadContent{"HugeFactor", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"factor": -1000}]})",
                   "skills[1].factor", "outside the range -100 to 100"},
        BadContent{"SummonThatCanOnlyFall", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "SpawnData", "trigger": "FriendFaints", "spawnedUnit": "Ok", "spawnedHealth": 0}]})",
                   "skills[1].spawnedHealth", "health above 0"},
        BadContent{"SelfSummonOnFaint", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "SpawnData", "trigger": "Faint", "spawnedUnit": "Bad", "spawnedHealthSelf": true}]})",
                   "skills[1].spawnedHealthSelf", "no health left"},
        BadContent{"DuplicateKey", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"count": 1, "count": 2}]})",
                   "skills[1].count", "duplicate key"},
        BadContent{"MisspeltField", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"isperma": true}]})",
                   "skills[1].isperma", "nearest known one is \"isPerma\""},
        BadContent{"HealthBeyondStats", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 2147483647, "damage": 1})",
                   "health", "outside the range"},
        BadContent{"MisspeltTemplateField", "Boosters/Bad.json",
                   R"({"asset": "BoosterTemplate", "name": "B", "sprite": "x", "tier": 1, "type": "None", "skill": {},
                       "disposible": true})",
                   "disposible", "nearest known one is \"disposable\""},
        BadContent{"NoStartingCoins", "RunSettings.json", R"({"asset": "RunSettings", "startingCoins": 0})",
                   "startingCoins", "outside the range 1 to 1000"},
        BadContent{"LongName", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": ")" + std::string(65, 'n') + R"(", "sprite": "x", "tier": 1, "health": 1, "damage": 1})",
                   "name", "a text of 65 bytes, longer than the 64 allowed"},
        BadContent{"LongDescription", "Boosters/Bad.json",
                   R"({"asset": "BoosterTemplate", "name": "B", "sprite": "x", "tier": 1, "type": "None",
                       "skill": {"description": ")" + std::string(1001, 'd') + R"("}})",
                   "skill.description", "longer than the 1000 allowed"},
        BadContent{"EndlessBattles", "RunSettings.json", R"({"asset": "RunSettings", "battleTurnLimit": 100000})",
                   "battleTurnLimit", "outside the range 1 to 1000"},
        BadContent{"ShrinkingEnemies", "RunSettings.json", R"({"asset": "RunSettings", "enemyGrowthPercentPerTurn": -5})",
                   "enemyGrowthPercentPerTurn", "outside the range 0 to 1000"},
        BadContent{"GrowthFromTurnZero", "RunSettings.json", R"({"asset": "RunSettings", "enemyGrowthFromTurn": 0})",
                   "enemyGrowthFromTurn", "outside the range 1 to 1000"},
        BadContent{"TierRiseOnTurnOne", "RunSettings.json",
                   R"({"asset": "RunSettings", "tierSchedule": [3, 1]})", "tierSchedule[1]", "expected a turn from 2"},
        BadContent{"ScheduleNotAList", "RunSettings.json", R"({"asset": "RunSettings", "tierSchedule": 3})",
                   "tierSchedule", "expected an array"},
        BadContent{"MisspeltRunSettingsField", "RunSettings.json",
                   R"({"asset": "RunSettings", "startingCoin": 5})", "startingCoin",
                   "nearest known one is \"startingCoins\""},
        BadContent{"DuplicateRunSettingsKey", "RunSettings.json",
                   R"({"asset": "RunSettings", "startingCoins": 5, "startingCoins": 50})", "startingCoins",
                   "duplicate key"},
        BadContent{"SpawnTierOfEmptyTier", "Tier 1/Bad.json",
                   R"({"asset": "UnitTemplate", "name": "B", "sprite": "x", "tier": 1, "health": 1, "damage": 1,
                       "skills": [{}, {"type": "SpawnTier", "spawnedTier": 4}]})",
                   "skills[1].spawnedTier", "Tier 4"}),
    [](const ::testing::TestParamInfo<BadContent>& info) { return std::string(info.param.label); });

TEST(ContentTest, RefusesContentWithoutAFirstTierUnitOrBooster) {
    // The run opens at tier 1; summons (tier 99) and higher tiers leave the first shop empty.
    const struct {
        const char* label;
        // Path below the root and text of each file to write; an empty list leaves the folder
        // empty.
        std::vector<std::pair<const char*, const char*>> files;
        const char* problem;
    } cases[] = {
        {"nothing at all", {}, "no unit template of tier 1"},
        {"only a summon",
         {{"Summons/Bee.json", R"({"asset": "UnitTemplate", "name": "Bee", "sprite": "b", "tier": 99, "health": 1, "damage": 1})"},
          {"Orb.json", GoodBooster}},
         "no unit template of tier 1"},
        {"no booster", {{"Tier 1/Ok.json", GoodUnit}}, "no booster template of tier 1"},
    };
    // The cases share one test, so each makes its own folder and its own empty world, and nothing
    // carries over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        platform::testing::TempDirectory dir;
        for (const auto& [file, text] : c.files) dir.Write(file, text);
        test::TestWorld world{std::filesystem::path()};
        try {
            Content::Load(dir.Path());
            // Notes the failure without leaving the test, unlike FAIL, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const platform::ContentError& error) {
            // No single file is to blame here, so the message names the content folder instead.
            EXPECT_THAT(error.what(), AllOf(HasSubstr(dir.Path().generic_string()), HasSubstr(c.problem)));
        }
        EXPECT_TRUE(Content::UnitTemplates().empty());
    }
}

TEST(ContentTest, FilesAlreadyReadLoadAsTheFolderDoesAndAreRefusedAlike) {
    // The site's program carries its content as texts (app/BuiltInContent.h); the rules are the folder's.
    const std::vector<platform::Catalogue::SourceFile> good = {
        {"Tier 1/Ok.json", "built-in/Tier 1/Ok.json", GoodUnit}, {"Orb.json", "built-in/Orb.json", GoodBooster}};
    test::TestWorld world{std::filesystem::path()};
    // The second argument stands in for the folder's path and is what messages about the whole set
    // begin with.
    Content::Load(good, "built-in");
    EXPECT_EQ(Names(Content::UnitTemplatesOfTier(1)), (std::vector<std::string>{"Ok"}));

    // The first set holds only the unit, so each file is fine and the set is not. In the second
    // the booster's JSON breaks off after its first field, and the message names that file instead
    // of the set.
    const std::vector<std::pair<std::vector<platform::Catalogue::SourceFile>, const char*>> refused = {
        {{good[0]}, "built-in: no booster template of tier 1"},  // the whole set's check
        {{good[0], {"Orb.json", "built-in/Orb.json", R"({"asset": "BoosterTemplate",)"}},
         "built-in/Orb.json: asset: invalid JSON"},  // a file's own
    };
    for (const auto& [files, problem] : refused) {
        SCOPED_TRACE(problem);
        try {
            // The first refused load follows a good one, so the empty list checked below shows
            // that a refusal also clears what was loaded before.
            Content::Load(files, "built-in");
            ADD_FAILURE() << "loaded";
        } catch (const platform::ContentError& error) {
            EXPECT_THAT(error.what(), HasSubstr(problem));
        }
        EXPECT_TRUE(Content::UnitTemplates().empty());  // nothing of the content before or of the half read
    }
}

TEST(ContentTest, RunSettingsComeFromTheOneAssetWithDefaultsForWhatItLeavesOut) {
    {
        test::TestWorld world;  // no RunSettings asset at all
        EXPECT_EQ(Content::Settings().startingCoins, 10);
        EXPECT_EQ(Content::Settings().tierSchedule, (std::vector<std::int32_t>{3, 5, 7}));
    }
    platform::testing::TempDirectory dir;
    dir.Write("Tier 1/Ok.json", GoodUnit);
    dir.Write("Boosters/Orb.json", GoodBooster);
    dir.Write("Rules.json", R"({"asset": "RunSettings", "tierSchedule": [4, 4, 9]})");
    {
        test::TestWorld world(dir.Path());
        EXPECT_EQ(Content::Settings().startingCoins, 10);
        EXPECT_EQ(Content::Settings().tierSchedule, (std::vector<std::int32_t>{4, 4, 9}));  // a turn twice: two rises
    }
    dir.Write("Rules.json", R"({"asset": "RunSettings", "startingCoins": 12, "tierSchedule": []})");
    {
        test::TestWorld world(dir.Path());
        EXPECT_EQ(Content::Settings().startingCoins, 12);
        EXPECT_TRUE(Content::Settings().tierSchedule.empty());
        EXPECT_EQ(Content::Settings().EnemyGrowthPercent(50), 0);  // no growth unless authored
    }
    dir.Write("Rules.json", R"({"asset": "RunSettings", "enemyGrowthFromTurn": 4, "enemyGrowthPercentPerTurn": 10})");
    {
        test::TestWorld world(dir.Path());
        // Turn by turn from the authored turn on: 10 % of the template's stats on turn 4, 30 % on turn 6.
        const std::vector<std::pair<int, int>> cases{{1, 0}, {3, 0}, {4, 10}, {6, 30}, {100, 970}};
        for (const auto& [turn, percent] : cases) EXPECT_EQ(Content::Settings().EnemyGrowthPercent(turn), percent) << turn;
    }
    // Two assets would make the run's numbers depend on which one a look-up finds first.
    dir.Write("More/Rules2.json", R"({"asset": "RunSettings", "startingCoins": 8})");
    test::TestWorld world{std::filesystem::path()};
    try {
        Content::Load(dir.Path());
        FAIL() << "loaded";
    } catch (const platform::ContentError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("Rules2.json"), HasSubstr("a second RunSettings")));
    }
}

TEST(ContentTest, AcceptsValuesTheRulesTolerate) {
    // Content may hold what the editor would not offer; only what cannot work is refused.
    platform::testing::TempDirectory dir;
    // The unit lies below "Tier 1" while its tier field is 0, and the load still finds its
    // first-tier unit, so that check goes by the folder. A null spawnedUnit passes because the
    // skill is not of type SpawnData, which would need one. A duration of 7 is within the 0 to 10
    // allowed.
    dir.Write("Tier 1/Odd.json", R"({"asset": "UnitTemplate", "name": "Odd", "sprite": "x", "tier": 0, "health": 0,
        "damage": -3, "skills": [{"count": 0, "duration": 7, "spawnedUnit": null}]})");
    dir.Write("Orb.json", GoodBooster);
    test::TestWorld world(dir.Path());
    const UnitTemplate& odd = test::TestWorld::UnitById("Odd");
    // Zero comes through unchanged, so code that uses health or count cannot take them to be at
    // least 1.
    EXPECT_EQ(odd.health, 0);
    EXPECT_EQ(odd.skills[0].count, 0);
}

}  // namespace
