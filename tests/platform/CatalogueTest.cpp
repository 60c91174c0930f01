/*
 * Tests how JSON assets become linked records, and how broken content is reported. A catalogue
 * first learns its kinds through Register, each with a function that fills one record from a
 * JsonReader; Load then reads a folder or a set of texts, and records are looked up by id, type or
 * folder. The fixture registers two kinds that point at each other, so references can be tried in
 * both directions. Failing loads go through ContentErrorOf, which hands back the message for
 * comparison. The last tests use JsonReader directly on parsed JSON, without a catalogue.
 */
#include "platform/Catalogue.h"

#include "platform/TextFile.h"
#include "tests/platform/TempDirectory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDirectory;

enum class Trigger { None, Start, Faint };
// The order here is also the order in which error messages list the allowed names.
constexpr std::array<EnumName<Trigger>, 3> TriggerNames{{{"None", Trigger::None}, {"Start", Trigger::Start}, {"Faint", Trigger::Faint}}};

// Declared early because Trick and Charm point to Creature, while Creature holds a vector of
// Trick.
struct Creature;

// The field order matters: the parse function fills a Trick by position, as trigger, count,
// factor, spawned.
struct Trick {
    Trigger trigger = Trigger::None;
    int count = 1;
    float factor = 1;
    // May point back to the creature that owns the trick, as the egg does below.
    Creature* spawned = nullptr;
};

struct Charm {
    std::string name;
    int amount = 0;
    Creature* owner = nullptr;
};

// The rival and charm pointers do not own anything; they lead to records kept by the catalogue.
struct Creature {
    std::string name;
    int tier = 0;
    bool elite = false;
    Creature* rival = nullptr;
    Charm* charm = nullptr;
    std::vector<Trick> tricks;
};

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        // The function receives an existing record and fills it in, which is what lets two
        // creatures refer to each other.
        catalogue.Register<Creature>("Creature", [](Creature& creature, JsonReader& reader) {
            creature.name = reader.String("name");
            creature.tier = reader.Int("tier");
            // Fail places the text behind the file and field, so tier 0 is reported as "bad.json:
            // tier: must be at least 1".
            if (creature.tier < 1) reader.Fail("tier", "must be at least 1");
            creature.elite = reader.Bool("elite", false);
            // A missing field and an explicit null both give nullptr; an id that no asset has is
            // still an error.
            creature.rival = reader.OptionalRef<Creature>("rival");
            creature.charm = reader.OptionalRef<Charm>("charm");
            // Each element gets its own reader that knows its position, so a fault in the second
            // one is reported under tricks[1].
            for (JsonReader trick : reader.Array("tricks")) {
                // Only the trigger is required. The other fallbacks repeat the defaults in Trick
                // and must be kept in step with them.
                creature.tricks.push_back({trick.Enum("trigger", TriggerNames), trick.Int("count", 1),
                                           trick.Float("factor", 1), trick.OptionalRef<Creature>("spawned")});
            }
        });
        catalogue.Register<Charm>("Charm", [](Charm& charm, JsonReader& reader) {
            charm.name = reader.String("name");
            // The nested object is required, and its fields are reported with the full path, as in
            // effect.amount.
            charm.amount = reader.Object("effect").Int("amount");
            // Unlike OptionalRef, Ref refuses null.
            charm.owner = reader.Ref<Creature>("owner");
        });
    }

    // Builds a valid creature with an empty trick list. The text in extra is pasted in before the
    // closing brace, so it must begin with a comma. Doubled braces are how fmt writes a literal
    // one.
    static std::string CreatureJson(std::string_view name, int tier, std::string_view extra = "") {
        return fmt::format(R"({{"asset": "Creature", "name": "{}", "tier": {}, "tricks": []{}}})", name, tier, extra);
    }

    // Keeps the order of the input, so callers can check the sorting. An id is the file name
    // without folder and extension: Tier 2/wolf.json becomes wolf.
    std::vector<std::string> Ids(const std::vector<Creature*>& creatures) const {
        std::vector<std::string> ids;
        for (const Creature* creature : creatures) ids.push_back(catalogue.IdOf(creature));
        return ids;
    }

    TempDirectory temp;
    Catalogue catalogue;
};

TEST_F(CatalogueTest, FolderLookupCoversSubfoldersInBytewisePathOrder) {
    // Written out of order on purpose, so that the order checked below has to come from the
    // catalogue's sorting.
    temp.Write("Tier 2/wolf.json", CreatureJson("Wolf", 2));
    temp.Write("Tier 1/rat.json", CreatureJson("Rat", 1));
    temp.Write("Tier 10/dragon.json", CreatureJson("Dragon", 10));
    temp.Write("Tier 2/Extra/bear.json", CreatureJson("Bear", 2));
    temp.Write("Tier 1/ant.json", CreatureJson("Ant", 1, R"(, "_note": "fields starting with _ are authors' notes")"));
    temp.Write("loose.json", CreatureJson("Loose", 3));
    temp.Write("Charms/ring.json", R"({"asset": "Charm", "name": "Ring", "effect": {"amount": 2}, "owner": "ant"})");
    temp.Write("Tier 1/readme.txt", "not an asset");

    catalogue.Load(temp.Path());

    // Six creatures and one charm; readme.txt is not counted.
    EXPECT_EQ(catalogue.Size(), 7u);
    // Paths are compared byte by byte. The slash (0x2F) sorts before the digit 0 (0x30), so Tier
    // 1/rat comes before Tier 10/dragon, which comes before Tier 2. Within Tier 2, capital E puts
    // Extra/bear before wolf, and capital T puts the tier folders before loose.
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("")),
              (std::vector<std::string>{"ant", "rat", "dragon", "bear", "wolf", "loose"}));
    // A folder matches by its whole name, so the dragon in Tier 10 is not picked up here.
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("Tier 1")), (std::vector<std::string>{"ant", "rat"}));
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("Tier 2")), (std::vector<std::string>{"bear", "wolf"}));
    // A slash at the end makes no difference.
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("Tier 2/")), (std::vector<std::string>{"bear", "wolf"}));
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("Tier 2/Extra")), (std::vector<std::string>{"bear"}));
    // The beginning of a folder name matches nothing, although several folders start with it.
    EXPECT_TRUE(catalogue.LoadAll<Creature>("Tier").empty());
    EXPECT_TRUE(catalogue.LoadAll<Creature>("Tier 3").empty());
    // The folder exists but holds only a charm, and the requested type filters it out.
    EXPECT_TRUE(catalogue.LoadAll<Creature>("Charms").empty());
    ASSERT_EQ(catalogue.LoadAll<Charm>("").size(), 1u);

    Creature* bear = catalogue.Find<Creature>("bear");
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->name, "Bear");
    // The folder is given relative to the loaded root, and is empty for a file lying directly in
    // it.
    EXPECT_EQ(catalogue.FolderOf(bear), "Tier 2/Extra");
    EXPECT_EQ(catalogue.FolderOf(catalogue.Find<Creature>("loose")), "");
    EXPECT_EQ(catalogue.Find<Creature>("ring"), nullptr);  // another type
    EXPECT_EQ(catalogue.Find<Creature>("missing"), nullptr);
    // An address that belongs to no loaded record gives an empty id, not an error.
    int unrelated = 0;
    EXPECT_EQ(catalogue.IdOf(&unrelated), "");
}

TEST_F(CatalogueTest, ReferencesResolveToTheOneSharedRecordEvenInCycles) {
    // Cat names dog, which comes later in path order, and dog names cat back, so neither file
    // order could satisfy both. Cat and bell form a second cycle.
    temp.Write("Tier 1/cat.json", CreatureJson("Cat", 1, R"(, "rival": "dog", "charm": "bell")"));
    temp.Write("Tier 1/dog.json", CreatureJson("Dog", 1, R"(, "rival": "cat", "charm": null)"));
    // The first trick leaves out its optional fields to show the defaults, and the second one
    // spawns the egg itself.
    temp.Write("Tier 1/egg.json", R"({"asset": "Creature", "name": "Egg", "tier": 1, "elite": true,
        "tricks": [{"trigger": "Start"}, {"trigger": "Faint", "count": 3, "factor": 0.5, "spawned": "egg"}]})");
    temp.Write("bell.json", R"({"asset": "Charm", "name": "Bell", "effect": {"amount": -4}, "owner": "cat"})");

    catalogue.Load(temp.Path());

    Creature* cat = catalogue.Find<Creature>("cat");
    Creature* dog = catalogue.Find<Creature>("dog");
    Creature* egg = catalogue.Find<Creature>("egg");
    Charm* bell = catalogue.Find<Charm>("bell");
    ASSERT_TRUE(cat && dog && egg && bell);
    EXPECT_EQ(cat->rival, dog);
    EXPECT_EQ(dog->rival, cat);
    EXPECT_EQ(cat->charm, bell);
    EXPECT_EQ(bell->owner, cat);
    EXPECT_EQ(dog->charm, nullptr);
    EXPECT_EQ(egg->rival, nullptr);
    EXPECT_EQ(bell->amount, -4);

    EXPECT_TRUE(egg->elite);
    ASSERT_EQ(egg->tricks.size(), 2u);
    EXPECT_EQ(egg->tricks[0].trigger, Trigger::Start);
    EXPECT_EQ(egg->tricks[0].count, 1);
    EXPECT_EQ(egg->tricks[0].spawned, nullptr);
    EXPECT_EQ(egg->tricks[1].trigger, Trigger::Faint);
    EXPECT_EQ(egg->tricks[1].count, 3);
    // 0.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(egg->tricks[1].factor, 0.5f);
    EXPECT_EQ(egg->tricks[1].spawned, egg);

    // A write through one reference is seen through every other.
    bell->owner->name = "Renamed";
    // Index 0 is the cat, first by path in Tier 1, and also the owner of the bell.
    EXPECT_EQ(catalogue.LoadAll<Creature>("Tier 1")[0]->name, "Renamed");
}

// The message of the ContentError that `load` throws; a test failure when it throws none.
template <class Load>
std::string ContentErrorOf(Load&& load) {
    // Only ContentError is caught. An exception of another type passes through and fails the test.
    try {
        load();
    } catch (const ContentError& error) {
        return error.what();
    }
    // ADD_FAILURE records the failure and carries on, which a function returning a string needs,
    // since ASSERT works only where nothing is returned.
    ADD_FAILURE() << "no error";
    return "";
}

// The files are pairs of relative path and text. The expected parts are searched for one by one,
// so wording or folder paths between them need not be spelt out.
struct ErrorCase {
    const char* label;
    std::vector<std::pair<const char*, std::string>> files;
    std::vector<const char*> expected;  // parts of the message
};

TEST_F(CatalogueTest, BrokenContentNamesFileFieldAndProblemAndLeavesNothingLoaded) {
    const std::string charm = R"({"asset": "Charm", "name": "Bell", "effect": {"amount": 1}, "owner": "rat"})";
    // "nite" is two edits from both "elite" and "name". Although name is read first, elite wins by
    // the alphabet. For the string in place of an int, the first "1" in the text is the tier
    // value, so that is what gets replaced. 3000000000 is above 2147483647, the largest 32-bit
    // integer, and 2e444 is beyond what a double can hold. References are tried at top level and
    // inside an array element.
    const std::vector<ErrorCase> cases = {
        {"invalid JSON", {{"Tier 1/bad.json", R"({"asset": )"}}, {"Tier 1/bad.json: asset: invalid JSON: ", "parse error"}},
        {"number beyond double range",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": "None", "factor": 2e444}]})"}},
         {"bad.json: tricks[0].factor: invalid JSON: number overflow", "2e444"}},
        {"duplicate key",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{}, {"count": 1, "count": 2}]})"}},
         {"bad.json: tricks[1].count: duplicate key"}},
        {"duplicate top-level key",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "name": "Y", "tricks": []})"}},
         {"bad.json: name: duplicate key"}},
        {"duplicate key below an empty one, which the path leaves out",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [], "extra": {"": {"x": 1, "x": 2}}})"}},
         {"bad.json: extra.x: duplicate key"}},
        {"misspelt field",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "Elite": true, "tricks": []})"}},
         {"bad.json: Elite: unknown field (the nearest known one is \"elite\")"}},
        {"misspelt field as near to two names: the first in alphabetical order, not in reading order",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "nite": true, "tricks": []})"}},
         {"bad.json: nite: unknown field (the nearest known one is \"elite\")"}},
        {"misspelt field in element",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": "None", "factr": 2}]})"}},
         {"bad.json: tricks[0].factr: unknown field (the nearest known one is \"factor\")"}},
        {"misspelt field in nested object",
         {{"Tier 1/rat.json", CreatureJson("Rat", 1)},
          {"bad.json", R"({"asset": "Charm", "name": "B", "effect": {"amount": 1, "amuont": 2}, "owner": "rat"})"}},
         {"bad.json: effect.amuont: unknown field (the nearest known one is \"amount\")"}},
        {"not an object", {{"bad.json", "[1]"}}, {"bad.json: expected an object, got an array"}},
        {"no kind", {{"bad.json", R"({"name": "x"})"}}, {"bad.json: asset: missing field"}},
        {"kind not a string", {{"bad.json", R"({"asset": 3})"}}, {"bad.json: asset: expected a string, got integer 3"}},
        {"unknown kind",
         {{"bad.json", R"({"asset": "Monster"})"}},
         {"bad.json: asset: unknown asset kind \"Monster\" (known kinds: Charm, Creature)"}},
        {"missing field", {{"bad.json", R"({"asset": "Creature", "tier": 1, "tricks": []})"}}, {"bad.json: name: missing field"}},
        {"string for int",
         {{"bad.json", CreatureJson("X", 1).replace(CreatureJson("X", 1).find("1"), 1, "\"two\"")}},
         {"bad.json: tier: expected an integer, got string \"two\""}},
        {"fraction for int",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1.5, "tricks": []})"}},
         {"bad.json: tier: expected an integer, got number 1.5"}},
        {"int too large",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 3000000000, "tricks": []})"}},
         {"bad.json: tier: 3000000000 does not fit a 32-bit integer"}},
        {"null for required",
         {{"bad.json", R"({"asset": "Creature", "name": null, "tier": 1, "tricks": []})"}},
         {"bad.json: name: expected a string, got null"}},
        {"string for bool",
         {{"bad.json", CreatureJson("X", 1, R"(, "elite": "yes")")}},
         {"bad.json: elite: expected true or false, got string \"yes\""}},
        {"own check", {{"bad.json", CreatureJson("X", 0)}}, {"bad.json: tier: must be at least 1"}},
        {"object for array",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": {}})"}},
         {"bad.json: tricks: expected an array, got an object"}},
        {"unknown enumeration name",
         {{"Tier 1/goblin.json",
           R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": "Start"}, {"trigger": "Strat"}]})"}},
         {"Tier 1/goblin.json: tricks[1].trigger: unknown name \"Strat\" (expected one of: None, Start, Faint)"}},
        {"number for enumeration",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": 1}]})"}},
         {"bad.json: tricks[0].trigger: expected a name (one of: None, Start, Faint), got integer 1"}},
        {"wrong type in element",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": "None", "factor": "big"}]})"}},
         {"bad.json: tricks[0].factor: expected a number, got string \"big\""}},
        {"element not an object",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [7]})"}},
         {"bad.json: tricks[0]: expected an object, got integer 7"}},
        {"nested object field",
         {{"bad.json", R"({"asset": "Charm", "name": "Bell", "effect": {"amount": false}, "owner": "x"})"}},
         {"bad.json: effect.amount: expected an integer, got boolean false"}},
        {"missing nested object",
         {{"bad.json", R"({"asset": "Charm", "name": "Bell", "owner": "x"})"}},
         {"bad.json: effect: missing field"}},
        {"unknown reference", {{"bad.json", CreatureJson("X", 1, R"(, "rival": "ghost")")}}, {"bad.json: rival: no asset with id \"ghost\""}},
        {"reference to another kind",
         {{"Tier 1/rat.json", CreatureJson("Rat", 1)}, {"bell.json", charm}, {"bad.json", CreatureJson("X", 1, R"(, "rival": "bell")")}},
         {"bad.json: rival: \"bell\" is a Charm (", "bell.json), expected Creature"}},
        {"reference not a string",
         {{"bad.json", CreatureJson("X", 1, R"(, "rival": 5)")}},
         {"bad.json: rival: expected an asset id, got integer 5"}},
        {"required reference null",
         {{"Tier 1/rat.json", CreatureJson("Rat", 1)}, {"bad.json", R"({"asset": "Charm", "name": "B", "effect": {"amount": 1}, "owner": null})"}},
         {"bad.json: owner: expected an asset id, got null"}},
        {"reference in element",
         {{"bad.json", R"({"asset": "Creature", "name": "X", "tier": 1, "tricks": [{"trigger": "None", "spawned": "nobody"}]})"}},
         {"bad.json: tricks[0].spawned: no asset with id \"nobody\""}},
        {"duplicate id",
         {{"Tier 1/rat.json", CreatureJson("Rat", 1)}, {"Tier 2/rat.json", CreatureJson("Rat", 2)}},
         {"Tier 2/rat.json: duplicate asset id \"rat\", also used by ", "Tier 1/rat.json"}},
    };

    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is new for each case, but the catalogue is shared, so each later case also
        // shows that it can load again after a failure.
        TempDirectory folder;
        folder.Write("Tier 1/good.json", CreatureJson("Good", 1));
        // A good load comes first. Without it, the checks for emptiness below would pass on a
        // catalogue that never held anything.
        catalogue.Load(folder.Path());
        ASSERT_EQ(catalogue.Size(), 1u);
        // The broken files join good.json, so the second load meets valid content as well.
        for (const auto& [path, text] : c.files) folder.Write(path, text);

        const std::string message = ContentErrorOf([&] { catalogue.Load(folder.Path()); });
        for (const char* part : c.expected) EXPECT_NE(message.find(part), std::string::npos) << message;
        // The message must also contain the path of the folder, so that a content author can find
        // the file on disk.
        EXPECT_NE(message.find(folder.Path().generic_string()), std::string::npos) << message;
        // The good creature must be gone too: a failed load leaves neither the earlier records nor
        // part of the new ones.
        EXPECT_EQ(catalogue.Size(), 0u);
        EXPECT_TRUE(catalogue.LoadAll<Creature>("").empty());
        EXPECT_EQ(catalogue.Find<Creature>("good"), nullptr);
    }
}

TEST_F(CatalogueTest, TextsLoadLikeFilesInPathOrderAndNameTheirShownPath) {
    // A source has a relative path, a shown path and its text. The first decides order, folder and
    // id, while the second is used in messages. Tier 2 is passed first but has to come out second.
    catalogue.Load(std::vector<Catalogue::SourceFile>{{"Tier 2/b.json", "mem/b", CreatureJson("B", 2)},
                                                      {"Tier 1/a.json", "mem/a", CreatureJson("A", 1)}});
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("")), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Ids(catalogue.LoadAll<Creature>("Tier 2")), (std::vector<std::string>{"b"}));
    // The number overflows, and the error names mem/x instead of x.json.
    const std::string message = ContentErrorOf(
        [&] { catalogue.Load(std::vector<Catalogue::SourceFile>{{"x.json", "mem/x", "{\"asset\": 2e444}"}}); });
    EXPECT_NE(message.find("mem/x: asset: invalid JSON"), std::string::npos) << message;
    // The failed load also drops the two records loaded before it.
    EXPECT_EQ(catalogue.Size(), 0u);
}

// Only a regular file of at most 4 MB is read: a FIFO would wait for ever, a device or a huge file
// would fill memory. Each is refused by its name.
TEST_F(CatalogueTest, AFileThatIsNotASmallRegularFileIsRefusedByName) {
    // Each make function creates the entry at the path it is given. A null problem means that the
    // load has to succeed.
    const struct {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* problem;
    } cases[] = {
        {"broken link", [](const fs::path& at) { fs::create_symlink(at.parent_path() / "nowhere.json", at); },
         "cannot read the file: it does not exist"},
        {"FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "cannot read the file: it is not a regular file"},
        {"link to a device", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "cannot read the file: it is not a regular file"},
        {"folder", [](const fs::path& at) { fs::create_directory(at); }, nullptr},  // a folder is looked into
        {"too large",
         [](const fs::path& at) { std::ofstream(at) << std::string(platform::MaxTextFileBytes + 1, ' '); },
         "cannot read the file: it is larger than the 4194304 bytes allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        platform::testing::TempDirectory dir;
        // Only the parent folder is made here; x.json itself is left to the case, which may turn
        // it into a link, a pipe or a folder.
        fs::create_directories(dir.Path() / "Tier 1");
        c.make(dir.Path() / "Tier 1" / "x.json");
        // No kinds are registered, and none are needed: the entries are refused before their
        // content matters, and the folder is empty.
        Catalogue fresh;
        if (!c.problem) {
            EXPECT_NO_THROW(fresh.Load(dir.Path()));
            continue;
        }
        const std::string message = ContentErrorOf([&] { fresh.Load(dir.Path()); });
        // The size message contains 4194304, which is 4 * 1024 * 1024, so it must change together
        // with MaxTextFileBytes. The file made for that case is one byte longer.
        EXPECT_NE(message.find(std::string("Tier 1/x.json: ") + c.problem), std::string::npos) << message;
    }
}

TEST_F(CatalogueTest, MissingRootIsAnError) {
    // A missing folder must not pass for an empty catalogue.
    EXPECT_THROW(catalogue.Load(temp.Path() / "absent"), ContentError);
}

TEST_F(CatalogueTest, ExceptionsFromParseFunctionsGetTheFileName) {
    // A separate catalogue, because the fixture has already registered Charm with a function that
    // does not throw this.
    Catalogue own;
    own.Register<Charm>("Charm", [](Charm&, JsonReader&) { throw std::out_of_range("index 9"); });
    temp.Write("odd.json", R"({"asset": "Charm"})");
    // A standard exception from a parse function arrives as a ContentError, with its own text kept
    // behind the file name.
    const std::string message = ContentErrorOf([&] { own.Load(temp.Path()); });
    EXPECT_NE(message.find("odd.json: index 9"), std::string::npos) << message;
}

TEST(JsonReaderTest, ReadsScalarsAndFallsBackOnMissingOrNull) {
    const auto document = nlohmann::json::parse(R"({"i": -7, "f": 2, "b": true, "s": "text", "n": null,
        "list": [1, "two", 3.5], "t": "Faint"})");
    const JsonReader reader(document, "inline.json");
    EXPECT_EQ(reader.Int("i"), -7);
    // A whole number is accepted where a float is asked for.
    EXPECT_EQ(reader.Float("f"), 2.0f);
    EXPECT_TRUE(reader.Bool("b"));
    EXPECT_EQ(reader.String("s"), "text");
    EXPECT_EQ(reader.Enum("t", TriggerNames), Trigger::Faint);
    // Null counts as missing: the fallback is used here, and Has answers false for the same field
    // below.
    EXPECT_EQ(reader.Int("n", 4), 4);
    EXPECT_EQ(reader.Int("absent", 5), 5);
    EXPECT_EQ(reader.String("absent", "x"), "x");
    EXPECT_EQ(reader.Enum("absent", TriggerNames, Trigger::Start), Trigger::Start);
    EXPECT_FALSE(reader.Has("n"));
    EXPECT_TRUE(reader.Has("i"));

    // Elements have no name, so they are read with the As functions and report themselves by
    // index.
    const auto list = reader.Array("list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].AsInt(), 1);
    EXPECT_EQ(list[1].AsString(), "two");
    EXPECT_EQ(list[2].AsFloat(), 3.5f);
    EXPECT_EQ(list[2].Path(), "list[2]");
    // The whole message is compared, as the reader was given a fixed file name and no temporary
    // folder is involved.
    EXPECT_EQ(ContentErrorOf([&] { list[1].AsInt(); }), "inline.json: list[1]: expected an integer, got string \"two\"");
    // A present but mistyped optional field is still an error, not a silent default.
    EXPECT_THROW(reader.Int("s", 0), ContentError);
    // References need a catalogue.
    EXPECT_THROW(reader.Ref<Charm>("s"), ContentError);
}

TEST(JsonReaderTest, RangedReadsAcceptTheirBoundsAndRefuseBeyond) {
    const auto document = nlohmann::json::parse(R"({"low": 0, "high": 10, "over": 11, "f": 10.5, "g": -0.5})");
    const JsonReader reader(document, "inline.json");
    // Both ends belong to the range: 0 and 10 pass, 11 does not.
    EXPECT_EQ(reader.Int("low", {0, 10}), 0);
    EXPECT_EQ(reader.Int("high", 3, {0, 10}), 10);
    EXPECT_EQ(reader.Int("absent", 3, {5, 10}), 3);  // a fallback is the code's own value
    EXPECT_FLOAT_EQ(reader.Float("g", 1, {-1, 1}), -0.5f);
    EXPECT_EQ(ContentErrorOf([&] { reader.Int("over", {0, 10}); }), "inline.json: over: 11 is outside the range 0 to 10");
    // The fallback 1 stands in only for a missing value; 10.5 is present and above 10, so it is an
    // error.
    EXPECT_THROW(reader.Float("f", 1, {0, 10}), ContentError);
}

}  // namespace
}  // namespace platform
