/*
 * Pins down which units ListEx::GetUnits picks from a line, in what order, and what it logs.
 * MakeLine builds a line from letters, Unit finds the caster or supplies one from outside, and
 * Names turns the picks back into letters to compare. A capturing log sink and the run's random
 * source are shared global state, set afresh before each test. A table covers the positions; the
 * tests after it cover counts, sorting, randomness and log text.
 */
#include "game/ListEx.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Random.h"
#include "model/RunState.h"

namespace {

using Target = Skill::Target;

// The selection only reads Health and Damage, so a plain record stands in for a unit.
struct FakeUnit {
    std::string name;
    int health = 1;
    int damage = 1;
    int Health() const { return health; }
    int Damage() const { return damage; }
};

class ListExTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sinks are global, so old ones are removed before this test's log is added, and TearDown
        // removes it again. The fixed seed makes random picks repeatable.
        platform::Debug::ClearSinks();
        platform::Debug::AddSink(log);
        Storage::Run().random.Seed(7);
    }
    void TearDown() override { platform::Debug::ClearSinks(); }

    // Units named by letter, healths and damages as given (1 when left out).
    void MakeLine(const std::string& names, std::vector<int> healths = {}, std::vector<int> damages = {}) {
        // storage owns the units and line only points at them. Pointers from an earlier line,
        // picked units included, are no longer valid after this.
        storage.clear();
        for (std::size_t i = 0; i < names.size(); ++i)
            storage.push_back(std::make_unique<FakeUnit>(FakeUnit{std::string(1, names[i]),
                                                                  i < healths.size() ? healths[i] : 1,
                                                                  i < damages.size() ? damages[i] : 1}));
        line.clear();
        for (auto& unit : storage) line.push_back(unit.get());
    }
    FakeUnit* Unit(char name) {
        for (auto& unit : storage)
            if (unit->name[0] == name) return unit.get();
        // There is a single outsider, renamed on each call, so two different outside letters
        // cannot be used side by side.
        outsider.name = std::string(1, name);
        return &outsider;
    }
    static std::string Names(const std::vector<FakeUnit*>& units) {
        std::string names;
        // A null among the picks appears as a question mark instead of crashing the comparison.
        for (const FakeUnit* unit : units) names += unit ? unit->name : "?";
        return names;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        // Whatever is logged above the plain message level counts as an error.
        for (const auto& entry : log->entries)
            if (entry.level != platform::LogLevel::Message) errors.push_back(entry.text);
        return errors;
    }

    std::shared_ptr<platform::CaptureSink> log = std::make_shared<platform::CaptureSink>();
    std::vector<std::unique_ptr<FakeUnit>> storage;
    std::vector<FakeUnit*> line;
    FakeUnit outsider;
};

struct SelectionCase {
    const char* line;
    Target target;
    int count;
    char caster;  // a letter not in the line stands for a caster outside it
    // The place where a fallen caster stood, or -1 when none is given and the caster is looked for
    // in the line itself.
    int index;
    const char* expected;
    bool failureLogged;
};

class ListExTable : public ListExTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ListExTable, SelectsInEffectOrder) {
    const SelectionCase& c = GetParam();
    MakeLine(c.line);
    const auto picked = ListEx::GetUnits(line, c.target, c.count, Unit(c.caster), c.index);
    EXPECT_EQ(Names(picked), c.expected);
    EXPECT_EQ(!Errors().empty(), c.failureLogged) << (Errors().empty() ? "" : Errors().front());
}

// Next runs from the caster towards the front and Previous towards the end: from C in ABCDE they
// give BA and DE. Adjacent takes one of each in turn, front side first, hence BDAE. For a caster
// outside the line without an index, Previous starts at the first unit and Next finds nothing. A
// fallen caster at index 2 of ABC has B before it, and C has moved up into its place, so Adjacent
// gives BC.
INSTANTIATE_TEST_SUITE_P(
    Positions, ListExTable,
    ::testing::Values(
        // Caster C inside the line, no index.
        SelectionCase{"ABCDE", Target::Next, 2, 'C', -1, "BA", false},
        SelectionCase{"ABCDE", Target::Previous, 2, 'C', -1, "DE", false},
        SelectionCase{"ABCDE", Target::Adjacent, 2, 'C', -1, "BDAE", false},
        SelectionCase{"ABCDE", Target::First, 2, 'C', -1, "AB", false},
        SelectionCase{"ABCDE", Target::Last, 2, 'C', -1, "ED", false},
        SelectionCase{"ABCDE", Target::All, 1, 'C', -1, "ABCDE", false},
        SelectionCase{"ABCDE", Target::Self, 3, 'C', -1, "C", false},
        // Too large a count: the positional kinds give everything, then log the overrun.
        SelectionCase{"ABCDE", Target::First, 9, 'C', -1, "ABCDE", true},
        SelectionCase{"ABCDE", Target::Last, 9, 'C', -1, "EDCBA", true},
        SelectionCase{"ABCDE", Target::Next, 9, 'C', -1, "BA", false},
        SelectionCase{"ABCDE", Target::Previous, 9, 'C', -1, "DE", false},
        SelectionCase{"ABCDE", Target::Adjacent, 9, 'C', -1, "BDAE", false},
        // The sorted kinds give nothing at all.
        SelectionCase{"ABCDE", Target::HightestHp, 9, 'C', -1, "", true},
        SelectionCase{"ABCDE", Target::LowestHp, 6, 'C', -1, "", true},
        SelectionCase{"ABCDE", Target::HightestDmg, 6, 'C', -1, "", true},
        SelectionCase{"ABCDE", Target::LowestDmg, 6, 'C', -1, "", true},
        SelectionCase{"ABCDE", Target::LowestDmg, 5, 'C', -1, "EDCBA", false},
        // Two units, caster at the front.
        SelectionCase{"AB", Target::Next, 1, 'A', -1, "", false},
        SelectionCase{"AB", Target::Previous, 1, 'A', -1, "B", false},
        // A caster outside the line (the opposing line, or fallen without an index).
        SelectionCase{"ABC", Target::Next, 2, 'X', -1, "", false},
        SelectionCase{"ABC", Target::Previous, 2, 'X', -1, "AB", false},
        SelectionCase{"ABC", Target::Adjacent, 2, 'X', -1, "AB", false},
        SelectionCase{"ABC", Target::Self, 1, 'X', -1, "X", false},
        // A fallen caster that stood at position 2 of (A, B, X, C).
        SelectionCase{"ABC", Target::Next, 1, 'X', 2, "B", false},
        SelectionCase{"ABC", Target::Adjacent, 1, 'X', 2, "BC", false},
        SelectionCase{"ABC", Target::Adjacent, 2, 'X', 2, "BCA", false},
        SelectionCase{"ABC", Target::Previous, 1, 'X', 2, "", false},
        // An index beyond the end of a line that has shrunk.
        SelectionCase{"AB", Target::Adjacent, 2, 'X', 3, "", true},
        SelectionCase{"ABC", Target::Adjacent, 2, 'X', 3, "CB", false},
        // Empty lines.
        SelectionCase{"", Target::First, 1, 'X', -1, "", true},
        SelectionCase{"", Target::Last, 2, 'X', -1, "", false},
        SelectionCase{"", Target::Previous, 2, 'X', -1, "", false},
        SelectionCase{"", Target::Random, 2, 'X', -1, "", false},
        SelectionCase{"", Target::All, 2, 'X', -1, "", false},
        SelectionCase{"", Target::Self, 2, 'X', -1, "X", false}));

TEST_F(ListExTest, CountOfZeroOrLessSelectsNothingForEveryTarget) {
    MakeLine("ABC");
    for (int count : {0, -1}) {
        // Targets are walked by number, which relies on LowestDmg being the last one; a target
        // added after it would not be covered here.
        for (int t = 0; t <= static_cast<int>(Target::LowestDmg); ++t) {
            const auto target = static_cast<Target>(t);
            EXPECT_TRUE(ListEx::GetUnits(line, target, count, Unit('B'), -1).empty()) << ToString(target);
        }
    }
    // The count is turned away quietly, with no error logged.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ListExTest, AHugeCountEndsWithFewLogLines) {
    // Every positional kind steps once per count; a count far past any line ends after a few misses.
    MakeLine("ABC");
    for (Target target : {Target::First, Target::Last, Target::Next, Target::Previous, Target::Adjacent,
                          Target::Random, Target::LowestHp}) {
        log->entries.clear();
        // The largest int as the count catches a loop that would run its full length, by the time
        // it takes or by the lines it logs.
        const auto picked = ListEx::GetUnits(line, target, std::numeric_limits<int>::max(), Unit('B'), -1);
        EXPECT_LE(picked.size(), 3u) << ToString(target);
        EXPECT_LT(log->entries.size(), 40u) << ToString(target);
    }
}

TEST_F(ListExTest, RejectedTargetsLogTheFailureAndSelectNothing) {
    MakeLine("ABC");
    // The last value is a number outside the named targets, as a cast can produce.
    for (Target target : {Target::None, Target::Spawned, static_cast<Target>(42)}) {
        // Emptied on each round so that the size below counts the errors of this one call.
        log->entries.clear();
        EXPECT_TRUE(ListEx::GetUnits(line, target, 2, Unit('A'), -1).empty());
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_EQ(Errors().front(), "invalid target value");
    }
}

TEST_F(ListExTest, SortedKindsPickTheOppositeOfTheirNamesWithStableTies) {
    // All four kinds fit one stable ascending sort, read from the front for the Hightest kinds and
    // from the back for the Lowest ones. Healths 3, 1, 3, 5 sort to B, A, C, D: the front gives
    // BA, the back DC and then A. Equal units thus keep line order from the front and reverse it
    // from the back.
    MakeLine("ABCD", {3, 1, 3, 5}, {2, 7, 2, 4});
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::HightestHp, 2, Unit('A'), -1)), "BA");
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::LowestHp, 2, Unit('A'), -1)), "DC");
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::LowestHp, 3, Unit('A'), -1)), "DCA");
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::HightestDmg, 3, Unit('A'), -1)), "ACD");
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::LowestDmg, 2, Unit('A'), -1)), "BD");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ListExTest, RandomPicksDistinctUnitsClippedToTheLine) {
    MakeLine("ABCDE");
    const auto all = ListEx::GetUnits(line, Target::Random, 9, Unit('A'), -1);
    ASSERT_EQ(all.size(), 5u);
    std::string sorted = Names(all);
    // The order of the picks is random, so they are sorted before checking that each unit came
    // exactly once.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "ABCDE");

    const auto two = ListEx::GetUnits(line, Target::Random, 2, Unit('A'), -1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
}

TEST_F(ListExTest, RandomFollowsTheSeed) {
    MakeLine("ABCDEFGH");
    Storage::Run().random.Seed(99);
    const std::string first = Names(ListEx::GetUnits(line, Target::Random, 8, Unit('A'), -1));
    Storage::Run().random.Seed(99);
    EXPECT_EQ(Names(ListEx::GetUnits(line, Target::Random, 8, Unit('A'), -1)), first);
    // One draw per unit: the source has moved on by exactly the line's length.
    Storage::Run().random.Seed(99);
    // Eight draws for eight units, so next is the ninth value after the seed. Asking for a single
    // unit must still use up eight, or the run's later random values would depend on the count.
    for (int i = 0; i < 8; ++i) Storage::Run().random.Value();
    const float next = Storage::Run().random.Value();
    Storage::Run().random.Seed(99);
    ListEx::GetUnits(line, Target::Random, 1, Unit('A'), -1);
    EXPECT_EQ(Storage::Run().random.Value(), next);
}

TEST_F(ListExTest, WritesTheDiagnosticLines) {
    MakeLine("AB");
    // The table expects no failure for this same call, so even the last of these lines is logged
    // as a plain message.
    ListEx::GetUnits(line, Target::Next, 1, Unit('A'), -1);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"line.count: 2 target: Next count: 1", "next: currentIndex 0",
                                                      "FIX EXCEPTION!!"}));
    log->entries.clear();
    // The first step picks B at 0 + 0 + 1 = 1. The second would need index 2 in a line of two, and
    // the selection ends there.
    ListEx::GetUnits(line, Target::Previous, 2, Unit('A'), -1);
    EXPECT_EQ(log->Lines(),
              (std::vector<std::string>{"line.count: 2 target: Previous count: 2", "currentIndex: 0",
                                        "currentIndex + i + 1 = 1", "line.Count: 2", "currentIndex: 0", "WRONG INDEX"}));
    log->entries.clear();
    MakeLine("");
    ListEx::GetUnits(line, Target::Previous, 1, Unit('A'), -1);
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"line.count: 0 target: Previous count: 1", "line.Count = 0"}));
}

TEST_F(ListExTest, LeavesTheLineUnchanged) {
    // The healths fall along the line, so an ascending sort made in place would reverse it and be
    // noticed.
    MakeLine("ABCD", {4, 3, 2, 1});
    const auto before = line;
    ListEx::GetUnits(line, Target::HightestHp, 4, Unit('A'), -1);
    ListEx::GetUnits(line, Target::Random, 4, Unit('A'), -1);
    EXPECT_EQ(line, before);
}

}  // namespace
