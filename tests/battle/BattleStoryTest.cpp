/*
 * Checks how a battle's chronicle turns into readable text, and what the game does with that text.
 * Tests built on BattleStoryTest play a battle in the fixture's scene, then pass the master's
 * recorded events to BattleStory::Tell and compare the lines. Tests built on StoryWordsTest skip
 * the scene and feed Tell events made by hand. Two tests play a finished battle again through
 * matchEnd, where a new Master takes over from the one the fixture found. The remaining ones
 * measure the list that shows the entries on screen.
 */
#include "battle/BattleStory.h"
#include "battle/WhatHappened.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/RunState.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "scenes/GameScenes.h"
#include "tests/battle/BattleTestFixture.h"

namespace battletest {
namespace {

using Trigger = Skill::Trigger;
using Side = Skill::Side;
using Target = Skill::Target;
using Type = Skill::Type;
using Kind = BattleChronicle::Kind;
using Event = BattleChronicle::Event;

// The story as the command line prints it: headings flush, entries indented.
std::vector<std::string> Lines(const std::vector<BattleStory::Entry>& story) {
    std::vector<std::string> lines;
    for (const auto& entry : story) lines.push_back((entry.heading ? "" : "  ") + entry.text);
    return lines;
}

class BattleStoryTest : public BattleTest {};

TEST_F(BattleStoryTest, TellsAWholeBattleTurnByTurnFromWhatTheRulesDid) {
    // Bard leads the line, so Target::Last picks Archer. The +8 turns its damage of 2 into 10,
    // which is why its later blows read −10.
    Skill inspire = MakeSkill({.type = Type::Affect, .trigger = Trigger::Start, .side = Side::Ally, .target = Target::Last,
                               .damageChange = 8});
    UnitTemplate& bee = Template("Bee", 1, 1);
    // When Rat faints, this skill puts a Bee with 1 health and 1 damage in its place. The battle
    // therefore goes on to a third turn.
    Skill swarm = MakeSkill({.type = Type::SpawnData, .trigger = Trigger::Faint, .side = Side::Ally, .target = Target::Last});
    swarm.spawnedUnit = &bee;
    swarm.spawnedHealth = 1;
    swarm.spawnedDamage = 1;
    UnitTemplate& bard = Template("Bard", 2, 1, {inspire});
    UnitTemplate& archer = Template("Archer", 3, 2);
    UnitTemplate& rat = Template("Rat", 3, 2, {swarm});
    BoosterTemplate& clover = Booster("Clover", BoosterTemplate::Type::ExtraLife);
    // The first unit of each list stands in front. Bard meets Rat in turn 1 and falls (2 − 2 = 0),
    // and Archer moves up for turn 2.
    BuildAndOpen({Ally(bard), Ally(archer, &clover)}, {Enemy(rat)});
    RunToEnd();

    // The amounts are the full strength of the blow, not the health that was there to lose: Rat
    // has 2 left when it takes −10. The "left" part appears only for a unit that survives. Archer
    // goes from 3 to 1 on Rat's blow and to 0 on Bee's, and then Clover brings it back with 3. The
    // minus is the sign "−", not a hyphen, so new expectations have to use the same character.
    const std::vector<std::string> expected = {
        "Start of battle",
        "  🙂 Bard gives 🙂 Archer +8 ⚔️",
        "Turn 1",
        "  🙂 Bard hits enemy 🙂 Rat: −1 ❤️, 2 left",
        "  enemy 🙂 Rat hits 🙂 Bard: −2 ❤️",
        "  💀 🙂 Bard falls",
        "Turn 2",
        "  🙂 Archer hits enemy 🙂 Rat: −10 ❤️",
        "  💀 enemy 🙂 Rat falls",
        "  enemy 🙂 Rat hits 🙂 Archer: −2 ❤️, 1 left",
        "  enemy 🙂 Rat summons enemy 🙂 Bee with 1 ❤️ 1 ⚔️",
        "Turn 3",
        "  🙂 Archer hits enemy 🙂 Bee: −10 ❤️",
        "  💀 enemy 🙂 Bee falls",
        "  enemy 🙂 Bee hits 🙂 Archer: −1 ❤️",
        "  💀 🙂 Archer falls",
        "  🙂 Archer comes back with 3 ❤️, its 🎁 Clover used up",
        "  🏆 Victory: no enemy is left standing",
    };
    EXPECT_EQ(Lines(BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Plain)), expected);
}

TEST_F(BattleStoryTest, AnEmptyTeamLosesAtTheStart) {
    UnitTemplate& wall = Template("Wall", 50, 1);
    // No RunToEnd is needed, because BuildAndOpen also stops waiting when the match ends during
    // the opening.
    BuildAndOpen({}, {Enemy(wall)});
    EXPECT_EQ(Lines(BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Plain)),
              (std::vector<std::string>{"Start of battle", "  💔 Defeat: none of your units is left standing"}));
}

TEST_F(BattleStoryTest, ABattleAtItsTurnLimitEndsInADrawThatNamesTheLimit) {
    // With 50 health against 1 damage neither wall can fall within two turns, so only the limit
    // can end this battle.
    UnitTemplate& wall = Template("Wall", 50, 1);
    BuildAndOpen({Ally(wall)}, {Enemy(wall)});
    // The limit is set after the opening, while the first turn has yet to start.
    master->turnLimit = 2;
    RunToEnd();
    const auto lines = Lines(BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Plain));
    EXPECT_EQ(lines.back(), "  🤝 Draw: the battle reached its limit of 2 turns");
    // Nothing happens in this opening, so the story has no "Start of battle" heading and begins
    // with the first turn.
    EXPECT_EQ(lines[0], "Turn 1");
    EXPECT_EQ(lines[1], "  🙂 Wall hits enemy 🙂 Wall: −1 ❤️, 49 left");
}

// Hand-made chronicles for the entries a small battle rarely shows together.
class StoryWordsTest : public ::testing::Test {
protected:
    // Events refer to units, boosters and skills by pointer. As members of the fixture these
    // outlive the events a test makes from them.
    UnitTemplate knight, rat, bee;
    BoosterTemplate bomb, shield;
    Skill affect, copy, give, summon, plain;
    void SetUp() override {
        knight.name = "Knight", knight.sprite = "🛡️";
        rat.name = "Rat", rat.sprite = "🐀";
        bee.name = "Bee", bee.sprite = "🐝";
        bomb.name = "Bomb", bomb.sprite = "💣";
        shield.name = "Shield", shield.sprite = "🛡️";
        // The skill's type selects the wording of a cast entry. The description is used for the
        // skill of type None, which has no effect to tell.
        affect.type = Type::Affect;
        copy.type = Type::CopyHealth;
        give.type = Type::GiveBooster;
        summon.type = Type::SpawnTier;
        plain.type = Type::None;
        plain.description = "Hums a tune";
    }
    // The turn is fixed at 2, so each story made from these events opens with the heading "Turn
    // 2". Fields not set here keep the defaults of a fresh Event.
    Event Make(Kind kind, BattleChronicle::Who actor, BattleChronicle::Who target = {}) {
        Event e;
        e.kind = kind;
        e.turn = 2;
        e.actor = actor;
        e.target = target;
        return e;
    }
    // The flag beside the template tells the sides apart: true is the player's unit, and false
    // gets the word "enemy" in plain style.
    BattleChronicle::Who Mine(const UnitTemplate& unit) { return {&unit, true}; }
    BattleChronicle::Who Theirs(const UnitTemplate& unit) { return {&unit, false}; }
};

TEST_F(StoryWordsTest, CastsNameCasterTargetsAndEffectGroupedByChange) {
    struct Case {
        std::vector<Event> events;
        std::string entry;
    };
    // A cast event names only the caster, the skill and perhaps a booster. What the cast did
    // follows in events of its own, which Tell folds into the same entry.
    auto cast = [&](const Skill& skill, const BoosterTemplate* booster = nullptr) {
        Event e = Make(Kind::Cast, Mine(knight));
        e.skill = &skill;
        e.booster = booster;
        return e;
    };
    // Effects carry a target but no actor, since the cast before them already says who acted.
    auto change = [&](BattleChronicle::Who who, int health, int damage) {
        Event e = Make(Kind::Change, {}, who);
        e.health = health, e.damage = damage;
        return e;
    };
    Event copied = Make(Kind::CopyHealth, {}, Theirs(rat));
    copied.value = 7;
    Event given = Make(Kind::GiveBooster, {}, Mine(bee));
    given.booster = &shield;
    Event summoned = Make(Kind::Summon, Mine(knight), Mine(bee));
    summoned.value = 2, summoned.damage = 3;
    // Targets with an equal change share one phrase and a different change starts another after a
    // semicolon: −3, −3 and +2 damage become "Rat and Bee −3 ❤️; Knight +2 ⚔️". A cast with no
    // effect events found no target, while one followed by a change of 0 and 0 did find one but
    // altered nothing. The two cases read differently.
    const Case cases[] = {
        {{cast(affect), change(Theirs(rat), -3, 0), change(Theirs(bee), -3, 0), change(Mine(knight), 0, 2)},
         "🛡️ Knight gives enemy 🐀 Rat and enemy 🐝 Bee −3 ❤️; 🛡️ Knight +2 ⚔️"},
        {{cast(affect, &bomb), change(Theirs(rat), -1, -1)}, "🛡️ Knight's 💣 Bomb gives enemy 🐀 Rat −1 ❤️ −1 ⚔️"},
        {{cast(affect)}, "🛡️ Knight finds no one to cast on"},
        {{cast(affect), change(Theirs(rat), 0, 0)}, "🛡️ Knight casts but changes nothing"},
        {{cast(copy), copied}, "🛡️ Knight takes the ❤️ of enemy 🐀 Rat: 7"},
        {{cast(give), given}, "🛡️ Knight gives 🛡️ Shield to 🐝 Bee"},
        {{cast(summon), summoned}, "🛡️ Knight summons 🐝 Bee with 2 ❤️ 3 ⚔️"},  // the summon says it all
        {{cast(summon)}, "🛡️ Knight finds nothing to summon"},
        {{cast(plain)}, "🛡️ Knight: Hums a tune"},
    };
    for (const Case& c : cases) {
        const auto story = BattleStory::Tell(c.events, BattleStory::Style::Plain);
        // One heading and one entry, however many events went in. The fatal check also keeps
        // story[1] from being read when it does not exist.
        ASSERT_EQ(story.size(), 2u) << c.entry;
        EXPECT_EQ(story[0].text, "Turn 2");
        EXPECT_EQ(story[1].text, c.entry);
    }
}

TEST_F(StoryWordsTest, ASplashStrikeIsOneEntryAndEveryEndHasItsReason) {
    std::vector<Event> events;
    // Two blows by the same actor, both marked as splash and both of −4, have to merge into one
    // entry ending in "each".
    for (const UnitTemplate* victim : {&knight, &bee}) {
        Event blow = Make(Kind::Blow, Theirs(rat), Mine(*victim));
        blow.health = -4, blow.splash = true;
        events.push_back(blow);
    }
    // This blow keeps the default health change, which the story tells as a hit that deals no
    // damage.
    Event miss = Make(Kind::Blow, Mine(knight), Theirs(rat));
    events.push_back(miss);
    using Reason = BattleChronicle::EndReason;
    using Result = BattleChronicle::Result;
    struct End {
        Result result;
        Reason reason;
        int turns;
        std::string entry;
    };
    // A draw is worded by its reason, and two of the reasons also print the number of turns. The
    // last row shows that a defeat keeps its own words even when the reason is Unsettled.
    const End ends[] = {
        {Result::Win, Reason::LineEmpty, 0, "🏆 Victory: no enemy is left standing"},
        {Result::Draw, Reason::LineEmpty, 0, "🤝 Draw: no unit is left standing on either side"},
        {Result::Draw, Reason::Unchanged, 20, "🤝 Draw: nothing changed for 20 turns"},
        {Result::Draw, Reason::GoneRound, 20, "🤝 Draw: the battle went round the same turns for 20 turns"},
        {Result::Draw, Reason::Unsettled, 0, "🤝 Draw: the skills kept answering one another without end"},
        {Result::Defeat, Reason::Unsettled, 0, "💔 Defeat: none of your units is left standing"},
    };
    for (const End& end : ends) {
        // Each ending is added to a fresh copy of the blows, so a story never holds more than one
        // End event.
        auto all = events;
        Event e = Make(Kind::End, {});
        e.result = end.result, e.reason = end.reason, e.value = end.turns;
        all.push_back(e);
        EXPECT_EQ(Lines(BattleStory::Tell(all, BattleStory::Style::Plain)),
                  (std::vector<std::string>{"Turn 2", "  enemy 🐀 Rat hits 🛡️ Knight and 🐝 Bee with its splash: −4 ❤️ each",
                                            "  🛡️ Knight hits enemy 🐀 Rat but deals no damage", "  " + end.entry}));
    }
}

TEST_F(StoryWordsTest, RichNamesTakeTheirSidesColourInsteadOfAWord) {
    Event fall = Make(Kind::Fall, Theirs(rat));
    Event other = Make(Kind::Fall, Mine(bee));
    // Both falls share a turn, so the story has three entries: the heading and one for each fall.
    const auto story = BattleStory::Tell({fall, other}, BattleStory::Style::Rich);
    ASSERT_EQ(story.size(), 3u);
    EXPECT_EQ(story[1].text, "💀 <color=#ff9d8a>🐀 Rat</color> falls");
    EXPECT_EQ(story[2].text, "💀 <color=#9ad1ff>🐝 Bee</color> falls");
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BattleStoryTest, WatchingAgainPlaysTheSameBattleAndLeavesTheRunAsTheBattleLeftIt) {
    // Casts on random targets, so that the battle draws from the run's random stream.
    Skill scatter = MakeSkill({.type = Type::Affect, .trigger = Trigger::Hurt, .side = Side::Enemy, .target = Target::Random,
                               .healthChange = -1});
    UnitTemplate& thrower = Template("Thrower", 9, 2, {scatter});
    UnitTemplate& rat = Template("Rat", 4, 1);
    // Both tests that watch a battle again register the game's scenes first; the tests that play a
    // battle only once do without.
    RegisterGameScenes(world.engine());
    auto& run = Storage::Run();
    run.playerInfo.timeCount = 3;
    BuildAndOpen({Ally(thrower), Ally(rat)}, {Enemy(rat), Enemy(thrower), Enemy(rat)});
    RunToEnd();
    const auto story = Lines(BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Plain));
    // Two nearly empty stories would match without proving much, so the battle has to be of some
    // length before it is compared.
    ASSERT_GT(story.size(), 8u);
    // Returns plain values instead of a reference to the run, so the figures taken now stay as
    // they are while the battle is watched.
    const auto counters = [](const Storage::RunState& state) {
        const auto& p = state.playerInfo;
        return std::vector<int>{p.heartsCount, p.winCount, p.timeCount, p.lostBattle ? 1 : 0};
    };
    const auto after = counters(run);
    // A copy, not a reference: it keeps the stream's position at the battle's end, whatever is
    // drawn from the run's stream later.
    platform::Random stream = run.random;

    master->matchEnd->WatchAgain();
    Master* watched = nullptr;
    // The search is repeated each frame because the new Master appears some time after the
    // request. Until then it may find nothing, or a Master that is not watching.
    RunUntil([&] {
        watched = world.engine().FindObjectOfType<Master>();
        return watched && watched->Watching();
    });
    EXPECT_EQ(world.engine().clock.timeScale, 1) << "at normal speed";
    RunUntil([&] { return watched->matchEnded; }, 60000);
    EXPECT_EQ(Lines(BattleStory::Tell(watched->chronicle.Events(), BattleStory::Style::Plain)), story);
    EXPECT_EQ(counters(Storage::Run()), after) << "nothing counted twice";
    // Streams are compared by drawing one number from each. Had watching used up numbers of the
    // run's stream, the two draws would almost surely differ.
    EXPECT_EQ(Storage::Run().random.Range(0, 1 << 30), stream.Range(0, 1 << 30)) << "the stream as the battle left it";
    EXPECT_TRUE(watched->matchEnd->watched);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BattleStoryTest, WhatHappenedListsEveryEntryInAListTallerThanItsViewport) {
    // Each wall loses 1 of its 30 health a turn. Thirty turns with a heading and two blows make at
    // least 90 entries, far more than the viewport shows.
    UnitTemplate& wall = Template("Wall", 30, 1);
    BuildAndOpen({Ally(wall)}, {Enemy(wall)});
    RunToEnd();
    auto* list = world.engine().FindObjectOfType<Battle::UI::WhatHappened>();
    ASSERT_NE(list, nullptr);
    list->Open();
    // The list gets a frame after opening, before its children and scroll range are read.
    world.Frames(1);
    const std::size_t entries = BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Rich).size();
    EXPECT_EQ(list->viewport->content->Children().size(), entries);
    EXPECT_GT(list->viewport->MaxScroll().y, 0) << "thirty turns do not fit";
    EXPECT_TRUE(list->panel->ActiveInHierarchy());
    list->Close();
    EXPECT_FALSE(list->panel->activeSelf());
}

TEST(WhatHappenedLinesTest, LongEntriesTakeMoreLinesAndTagsTakeNoRoom) {
    using Battle::UI::WhatHappened;
    // The arguments are the text, the width and the font size. At 14.4 a letter, a width of 1000
    // holds 69 letters, so 200 letters need three lines.
    EXPECT_EQ(WhatHappened::Lines("Turn 3", 1000, 24), 1);
    const std::string long_(200, 'x');
    EXPECT_EQ(WhatHappened::Lines(long_, 1000, 24), 3);  // 200 letters at 14.4 each in 1000
    // The two tags have 23 characters. Counted with the 60 letters they would make 83 and spill
    // onto a second line.
    EXPECT_EQ(WhatHappened::Lines("<color=#ff9d8a>" + std::string(60, 'x') + "</color>", 1000, 24), 1);
    // An emoji counts as two letters: 35 + 16 × 2 = 67 fits. Counting its four bytes instead would
    // give 99 and a second line.
    EXPECT_EQ(WhatHappened::Lines(std::string(35, 'x') + "🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀", 1000, 24), 1);  // 67 of 69 letters
    // Two more emoji make 35 + 18 × 2 = 71, just over the 69 that fit.
    EXPECT_EQ(WhatHappened::Lines(std::string(35, 'x') + "🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀🐀", 1000, 24), 2);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

TEST_F(BattleStoryTest, TheExtraHeartOnOfferBeforeWatchingIsStillOnOfferAfterIt) {
    // Weak has 1 health against 5 damage and falls in the first turn, which costs the run its only
    // heart.
    UnitTemplate& weak = Template("Weak", 1, 1);
    UnitTemplate& strong = Template("Strong", 20, 5);
    RegisterGameScenes(world.engine());
    auto& run = Storage::Run();
    run.playerInfo.heartsCount = 1;
    BuildAndOpen({Ally(weak)}, {Enemy(strong)});
    RunToEnd();
    // The offer is looked for two seconds after the match ends, here and again after the watched
    // battle.
    world.RunFor(2);
    ASSERT_TRUE(master->matchEnd->addLifeBtn->activeSelf()) << "the last heart lost: the extra one is offered";

    master->matchEnd->WatchAgain();
    Master* watched = nullptr;
    RunUntil([&] {
        watched = world.engine().FindObjectOfType<Master>();
        // Waiting for matchEnded alone could stop at the first Master, whose match is already
        // over.
        return watched && watched->Watching() && watched->matchEnded;
    }, 60000);
    world.RunFor(2);
    // Still 0: the watched defeat takes no second heart and gives none back.
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 0);
    ASSERT_TRUE(watched->matchEnd->addLifeBtn->activeSelf());
    watched->matchEnd->AddLife();
    EXPECT_EQ(Storage::Run().playerInfo.heartsCount, 1) << "the heart goes to the run, not to the watched copy";
}

}  // namespace
}  // namespace battletest
