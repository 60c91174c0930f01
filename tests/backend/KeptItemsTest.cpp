#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/draw/KeptItems.h"

namespace {

using backend::DrawItem;
using backend::KeptItems;

// A list of `count` items; item i sits at x = i, and the ones listed in `moved` sit elsewhere.
std::vector<DrawItem> List(int count, std::vector<int> moved = {}, float by = 1) {
    std::vector<DrawItem> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<std::size_t>(i)].centre = {static_cast<float>(i), 0};
    for (int i : moved) items[static_cast<std::size_t>(i)].centre.y = by;
    return items;
}

struct Step {
    std::vector<DrawItem> items;
    std::size_t count;  // items from the picture
    bool repaint;       // painted into it first
};

// Lists one after another and the plan each gets.
TEST(KeptItemsTest, KeepsTheStartThatHeldStillAndPaintsItAgainWhenItChanges) {
    static_assert(KeptItems::HeldLists == 4, "the cases are written for four lists");
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a still list is kept once it held still, then copied",
         {{List(20), 0, false}, {List(20), 0, false}, {List(20), 0, false}, {List(20), 20, true}, {List(20), 20, false},
          {List(20), 20, false}}},
        {"a start that moves every other list is never painted",
         {{List(20), 0, false}, {List(20, {0}), 0, false}, {List(20), 0, false}, {List(20, {0}), 0, false},
          {List(20), 0, false}, {List(20, {0}), 0, false}}},
        {"the moving end stays out of the picture",
         {{List(20, {15}, 1), 0, false}, {List(20, {15}, 2), 0, false}, {List(20, {15}, 3), 0, false},
          {List(20, {15}, 4), 15, true}, {List(20, {15}, 5), 15, false}}},
        {"a kept item that changes takes the picture away at once",
         {{List(20), 0, false}, {List(20), 0, false}, {List(20), 0, false}, {List(20), 20, true},
          {List(20, {2}), 0, false}, {List(20, {2}), 0, false}, {List(20, {2}), 0, false}, {List(20, {2}), 20, true}}},
        {"fewer still items than are worth a copy are painted directly",
         {{List(5), 0, false}, {List(5), 0, false}, {List(5), 0, false}, {List(5), 0, false}, {List(5), 0, false}}},
        {"more of the start holding still is painted in once it held",
         {{List(30, {12}, 1), 0, false}, {List(30, {12}, 2), 0, false}, {List(30, {12}, 3), 0, false},
          {List(30, {12}, 4), 12, true}, {List(30), 12, false}, {List(30), 12, false}, {List(30), 12, false},
          {List(30), 30, true}}},
    };
    for (const Case& c : cases) {
        KeptItems kept;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const KeptItems::Plan plan = kept.Next(c.steps[i].items);
            EXPECT_EQ(plan.count, c.steps[i].count) << c.name << ", list " << i;
            EXPECT_EQ(plan.repaint, c.steps[i].repaint) << c.name << ", list " << i;
        }
    }
}

TEST(KeptItemsTest, AForgottenPictureIsPaintedAgainFromTheNextList) {
    KeptItems kept;
    for (int i = 0; i < 4; ++i) kept.Next(List(20));
    EXPECT_FALSE(kept.Next(List(20)).repaint);
    kept.Forget();
    const KeptItems::Plan plan = kept.Next(List(20));
    EXPECT_EQ(plan.count, 20u);
    EXPECT_TRUE(plan.repaint);
}

}  // namespace
