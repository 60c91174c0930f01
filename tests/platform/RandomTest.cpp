#include "platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace platform {
namespace {

// Values from an independent implementation of splitmix64 + xoshiro256** and of our mappings.
// If one of these changes, every seeded run of the game changes with it.
TEST(RandomTest, KnownAnswersForFixedSeed) {
    Random random(42);
    EXPECT_EQ(random.NextU64(), 1546998764402558742ull);
    EXPECT_EQ(random.NextU64(), 6990951692964543102ull);
    EXPECT_EQ(random.NextU64(), 12544586762248559009ull);
    EXPECT_EQ(random.NextU64(), 17057574109182124193ull);

    random.Seed(0);
    EXPECT_EQ(random.NextU64(), 11091344671253066420ull);
    EXPECT_EQ(random.NextU64(), 13793997310169335082ull);

    random.Seed(42);
    std::vector<int> ints;
    // The results match the minimum plus the raw draw modulo the span of 10: the draws above end
    // in 2, 2, 9 and 3, which gives -3, -3, 4 and -2.
    for (int i = 0; i < 10; ++i) ints.push_back(random.Range(-5, 5));
    EXPECT_EQ(ints, (std::vector<int>{-3, -3, 4, -2, 1, -1, -1, 2, 3, 0}));

    random.Seed(42);
    // Hexadecimal literals state the float exactly, so no tolerance is needed. The values are the
    // raw draws scaled to the unit interval: 1546998764402558742 / 2^64 is about 0.0839.
    EXPECT_EQ(random.Value(), 0x1.5780b2p-4f);
    EXPECT_EQ(random.Value(), 0x1.841366p-2f);
    EXPECT_EQ(random.Value(), 0x1.5c2ea8p-1f);
}

TEST(RandomTest, SameSeedGivesSameSequenceAcrossAllOperations) {
    Random a(7), b(99);
    // Starting from another seed shows that Seed replaces the whole state.
    b.Seed(7);
    // Mixing the operations also catches one that uses up a different number of draws in the two
    // generators, since everything after it would drift apart.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.NextU64(), b.NextU64());
        ASSERT_EQ(a.Range(0, 13), b.Range(0, 13));
        ASSERT_EQ(a.Range(-2.5f, 4.0f), b.Range(-2.5f, 4.0f));
        ASSERT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
    }
}

TEST(RandomTest, DifferentSeedsGiveDifferentSequences) {
    Random a(1), b(2);
    EXPECT_NE(a.NextU64(), b.NextU64());
}

TEST(RandomTest, IntRangeStaysInHalfOpenBoundsAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 1}, Case{0, 6}, Case{-10, -3}, Case{-4, 4}, Case{100, 103}}) {
        Random random(3);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            seen.insert(v);
        }
        // With the bounds checked above, a full count means that every value came up: -10 to -3
        // has the seven values -10 to -4.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntRangeWithEmptyOrReversedBoundsReturnsMin) {
    Random random(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    // Reversed integer bounds are not swapped, unlike those of the float version.
    EXPECT_EQ(random.Range(9, 2), 9);
    EXPECT_EQ(random.Range(-1, -8), -1);
}

TEST(RandomTest, IntRangeOverWholeIntSpanDoesNotOverflow) {
    Random random(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, which does not fit in an int, so subtracting the bounds as ints
        // would overflow.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(RandomTest, ValueIsInClosedUnitIntervalAndSpreadsOverIt) {
    Random random(13);
    // Each starts at the opposite end, so the first draw replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

TEST(RandomTest, FloatRangeStaysInClosedBoundsEitherWayRound) {
    Random random(17);
    for (int i = 0; i < 5000; ++i) {
        const float up = random.Range(-3.0f, 0.5f);
        ASSERT_GE(up, -3.0f);
        ASSERT_LE(up, 0.5f);
        const float down = random.Range(2.0f, -2.0f);
        ASSERT_GE(down, -2.0f);
        ASSERT_LE(down, 2.0f);
    }
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, InsideUnitCircleStaysInsideAndCoversAllQuadrants) {
    Random random(19);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i) {
        const Vec2 p = random.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // A negative x adds 1 and a negative y adds 2, so (-0.5, -0.5) counts under 3. An even
        // spread puts about 1000 of the 4000 points in each quarter.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    for (int count : quadrants) EXPECT_GT(count, 800);
}

TEST(RandomTest, AStateTakenAndSetGoesOnWhereItWas) {
    Random random(42);
    random.NextU64();
    const Random::State state = random.GetState();
    const std::uint64_t next = random.NextU64();

    Random resumed(7);
    ASSERT_TRUE(resumed.SetState(state));
    EXPECT_EQ(resumed.NextU64(), next);
    // All zeros would only ever give zeros.
    EXPECT_FALSE(resumed.SetState(Random::State{}));
    EXPECT_EQ(resumed.GetState(), random.GetState());
}

}  // namespace
}  // namespace platform
