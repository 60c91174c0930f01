/*
 * Checks that the collection screen makes one card per unit template, orders the cards, shows
 * their number and sizes its grid. Open builds a small collection by hand with known paddings,
 * spacing and card size, and the first frame fills it from the loaded content. The width tests
 * work out the expected size from those same numbers, so a change in Open has to be carried over
 * to them.
 */
#include "frontend/Collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Content.h"
#include "tests/common/FrontendTest.h"

namespace {

using Main_menu::Collection;
using Main_menu::CollectionGrid;
using Main_menu::CollectionUnit;

class CollectionTest : public test::FrontendTest {
protected:
    void Open(int rows, float cardScale) {
        platform::Engine::BuildScope scope(engine());
        platform::GameObject* root = engine().CreateObject("Collection");
        collection = root->AddComponent<Collection>();
        collection->counter = engine().CreateObject("Counter", root)->AddComponent<platform::TextLabel>();
        grid = engine().CreateObject("Grid", root)->AddComponent<CollectionGrid>();
        grid->rows = rows;
        grid->paddingLeft = 40;
        grid->paddingRight = 60;
        grid->spacing = {10, 10};
        collection->contentGrid = grid;
        // The card scale is captured by value, since the blueprint is kept and can run after Open
        // has returned.
        collection->collectionUnitBlueprint = platform::Blueprint<CollectionUnit>([cardScale](platform::GameObject* parent) {
            platform::Engine& engine = platform::Engine::Current();
            platform::GameObject* card = engine.CreateObject("Card", parent);
            card->localScale = {cardScale, cardScale, 1};
            auto* unit = card->AddComponent<CollectionUnit>();
            unit->width = 150;
            unit->image = engine.CreateObject("Image", card)->AddComponent<platform::Image>();
            unit->name = engine.CreateObject("Name", card)->AddComponent<platform::TextLabel>();
            return unit;
        });
    }

    Collection* collection = nullptr;
    CollectionGrid* grid = nullptr;
};

TEST_F(CollectionTest, ListsEveryUnitByTierWithTheSummonsLast) {
    Open(2, 1);
    Frames(1);
    const auto templates = Content::UnitTemplates();
    ASSERT_GE(templates.size(), 6u);  // the test content has units of tiers 1 to 3 and a summon
    EXPECT_EQ(collection->counter->text, std::to_string(templates.size()));
    const auto& cards = grid->gameObject().Children();
    // An assertion rather than an expectation, so the names are compared only when there is one
    // card for each template.
    ASSERT_EQ(cards.size(), templates.size());
    std::vector<std::string> names;
    for (const auto& card : cards) names.push_back(card->GetComponent<CollectionUnit>()->name->text);
    // The catalogue lists the "Summons" folder first; the collection shows what the shop offers
    // first, tier by tier, in catalogue order within a tier.
    EXPECT_EQ(names, (std::vector<std::string>{"Beekeeper", "Mage", "Squire", "Hermit", "Knight", "Dragon", "Bee"}));
}

struct WidthCase {
    int rows;
    float cardScale;
};

class CollectionWidthTest : public CollectionTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(CollectionWidthTest, GridWidthSubtractsColumnsPlusThreeSpacings) {
    const WidthCase& c = GetParam();
    Open(c.rows, c.cardScale);
    Frames(1);
    const int cards = static_cast<int>(Content::UnitTemplates().size());
    // Division rounded up, so a part-filled column counts: the 7 units of the test content take (7
    // + 1) / 2 = 4 columns in two rows, and (7 + 2) / 3 = 3 columns in three.
    const int columns = (cards + c.rows - 1) / c.rows;
    // The spacings are taken off the width, not added. With 7 units, two rows and scale 1 this is
    // 150 * 4 + 100 - 7 * 10 = 630.
    EXPECT_FLOAT_EQ(grid->width, 150 * c.cardScale * columns + 40 + 60 - (columns + 3) * 10);
    EXPECT_EQ(grid->columns, columns);
}

INSTANTIATE_TEST_SUITE_P(Layouts, CollectionWidthTest,
                         ::testing::Values(WidthCase{1, 1}, WidthCase{2, 1}, WidthCase{3, 0.5f}, WidthCase{4, 2}),
                         [](const ::testing::TestParamInfo<WidthCase>& info) {
                             // Test names may not hold a decimal point, so the scale is written
                             // times ten: 0.5 becomes "3RowsScale5".
                             return std::to_string(info.param.rows) + "RowsScale" +
                                    std::to_string(static_cast<int>(info.param.cardScale * 10));
                         });

TEST_F(CollectionTest, EmptyCatalogueShowsZeroAndOnlyPaddingsAndSpacings) {
    // The fixture has already loaded the shared content, so it is dropped before the collection
    // reads it.
    Content::Reset();
    Open(2, 1);
    Frames(1);
    EXPECT_EQ(collection->counter->text, "0");
    // With no cards there are no columns, which leaves 100 - 30 = 70.
    EXPECT_FLOAT_EQ(grid->width, 40 + 60 - 3 * 10);
}

}  // namespace
