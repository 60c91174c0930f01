/*
 * Feeds KeptItems one list of draw items after another and checks the plan each one gets: how many
 * items from the start come from a kept picture, and whether they are painted into it first. A
 * plan depends on the lists before it, so the order of the steps is part of every case.
 */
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

// A case's lists one after another, each with the plan it must get.
struct Script {
    std::vector<Step> steps;
    // `n` more lists, which `make` makes from the list's number, each planned {count, repaint}.
    template <typename Make>
    Script& Lists(std::size_t n, Make make, std::size_t count, bool repaint) {
        // The number starts at 1 and runs on across calls, so `moving` gives its item a y that is
        // new in each list and never the 0 of an unmoved item.
        for (std::size_t k = 0; k < n; ++k) steps.push_back({make(static_cast<float>(steps.size() + 1)), count, repaint});
        // Calls chain on a temporary `Script{}`; a case copies `steps` out of it before the
        // expression ends.
        return *this;
    }
};

TEST(KeptItemsTest, KeepsTheStartThatHeldStillAndPaintsItAgainWhenItChanges) {
    constexpr std::size_t Held = KeptItems::HeldLists;
    const auto still = [](int count) { return [count](float) { return List(count); }; };
    // Item `i` sits elsewhere in every list.
    const auto moving = [](int count, int i) { return [count, i](float list) { return List(count, {i}, list); }; };
    // Item `i` sits in one other place in all of these lists, so it changes once and then holds
    // still again.
    const auto moved = [](int i) { return [i](float) { return List(20, {i}); }; };
    // Item 0 swaps between y 0 and 1: neighbouring lists never agree on it, though every second
    // one does.
    const auto flickering = [](float list) { return static_cast<int>(list) % 2 == 0 ? List(20, {0}) : List(20); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The list that first shows a state counts towards its hold: Held - 1 lists get no picture and
    // the next one paints it. In the last case item 12 moves, so 12 items are kept; once it stops,
    // Held - 1 lists still copy those 12 before all 30 are painted.
    const std::vector<Case> cases = {
        {"a still list is kept once it held still, then copied",
         Script{}.Lists(Held - 1, still(20), 0, false).Lists(1, still(20), 20, true).Lists(Held, still(20), 20, false).steps},
        {"a start that moves every other list is never painted", Script{}.Lists(3 * Held, flickering, 0, false).steps},
        {"a pause between moves shorter than the hold is not painted",
         Script{}.Lists(Held - 1, still(20), 0, false).Lists(1, moving(20, 0), 0, false).Lists(Held - 1, still(20), 0, false)
             .Lists(1, still(20), 20, true).steps},
        {"the moving end stays out of the picture",
         Script{}.Lists(Held - 1, moving(20, 15), 0, false).Lists(1, moving(20, 15), 15, true)
             .Lists(2, moving(20, 15), 15, false).steps},
        {"a kept item that changes takes the picture away at once",
         Script{}.Lists(Held - 1, still(20), 0, false).Lists(1, still(20), 20, true).Lists(Held - 1, moved(2), 0, false)
             .Lists(1, moved(2), 20, true).steps},
        {"fewer still items than are worth a copy are painted directly", Script{}.Lists(2 * Held, still(5), 0, false).steps},
        {"more of the start holding still is painted in once it held",
         Script{}.Lists(Held - 1, moving(30, 12), 0, false).Lists(1, moving(30, 12), 12, true)
             .Lists(Held - 1, still(30), 12, false).Lists(1, still(30), 30, true).steps},
    };
    for (const Case& c : cases) {
        // What it remembers must not carry over from one case to the next.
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
    for (std::size_t i = 0; i < KeptItems::HeldLists; ++i) kept.Next(List(20));
    EXPECT_FALSE(kept.Next(List(20)).repaint);
    // Forgetting drops the picture but not how long the items have held still, so the next list
    // paints all 20 without a new wait.
    kept.Forget();
    const KeptItems::Plan plan = kept.Next(List(20));
    EXPECT_EQ(plan.count, 20u);
    EXPECT_TRUE(plan.repaint);
}

}  // namespace
