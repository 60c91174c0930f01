#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

class UiTest : public ::testing::Test {
protected:
    Engine engine;
    backend::HeadlessBackend backend{engine, 0.1};
    GameObject* canvas = engine.CreateObject("canvas");

    UiTest() { canvas->AddComponent<Canvas>(); }
};

}  // namespace

TEST_F(UiTest, ToggleNotifiesEveryChangeOfValueAndNothingElse) {
    GameObject* o = engine.CreateObject("pause", canvas);
    o->localPosition = {100, 100};
    auto* toggle = o->AddComponent<Toggle>();
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });

    toggle->SetIsOn(true);   // from code
    toggle->SetIsOn(true);   // no change
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // already off
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->IsOn());

    backend.Tap({100, 100});  // a click flips it
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    toggle->interactable = false;
    backend.Tap({100, 100});
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(UiTest, ImageFillIsClampedToZeroToOne) {
    auto* image = engine.CreateObject("bar", canvas)->AddComponent<Image>();
    EXPECT_EQ(image->FillAmount(), 1);
    struct Case {
        float set, read;
    };
    for (const Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{1.7f, 1}, Case{0, 0}, Case{1, 1}, Case{0.1f * 3, 0.3f}}) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.read) << c.set;
    }
}

TEST_F(UiTest, TextLabelComposesByArgumentPosition) {
    auto* label = engine.CreateObject("label", canvas)->AddComponent<TextLabel>();
    label->SetFormat("{0}/10", 3);
    EXPECT_EQ(label->text, "3/10");
    label->SetFormat("{1} of {0}, {1}!", std::string("five"), 2);
    EXPECT_EQ(label->text, "2 of five, 2!");
    label->SetFormat("plain");
    EXPECT_EQ(label->text, "plain");
    label->SetText("{0}");  // set as it stands
    EXPECT_EQ(label->text, "{0}");
}

TEST_F(UiTest, GridLayoutPlacesActiveChildrenInCentredRows) {
    struct Case {
        int children, columns;
        std::vector<Vec3> positions;
    };
    // Cells 100 wide and high with 10 spacing: a step of 110 either way.
    const std::vector<Case> cases = {
        {1, 4, {{0, 0, 0}}},
        {3, 4, {{-110, 0, 0}, {0, 0, 0}, {110, 0, 0}}},
        {4, 2, {{-55, 55, 0}, {55, 55, 0}, {-55, -55, 0}, {55, -55, 0}}},
        {5, 4, {{-165, 55, 0}, {-55, 55, 0}, {55, 55, 0}, {165, 55, 0}, {-165, -55, 0}}},
        {3, 1, {{0, 110, 0}, {0, 0, 0}, {0, -110, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.children << " in " << c.columns << " columns");
        GameObject* gridObject = engine.CreateObject("grid", canvas);
        auto* grid = gridObject->AddComponent<GridLayout>();
        grid->columns = c.columns;
        std::vector<GameObject*> cells;
        for (int i = 0; i < c.children; ++i) cells.push_back(engine.CreateObject("cell", gridObject));
        grid->Arrange();
        for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->localPosition, c.positions[i]) << i;
        gridObject->Destroy();
        backend.Frame();
    }
}

TEST_F(UiTest, GridLayoutSkipsInactiveChildrenAndKeepsArrangingEveryFrame) {
    GameObject* gridObject = engine.CreateObject("grid", canvas);
    auto* grid = gridObject->AddComponent<GridLayout>();
    grid->columns = 3;
    GameObject* a = engine.CreateObject("a", gridObject);
    GameObject* hidden = engine.CreateObject("hidden", gridObject);
    GameObject* b = engine.CreateObject("b", gridObject);
    hidden->SetActive(false);
    hidden->localPosition = {999, 999, 0};
    backend.Frame();
    EXPECT_EQ(a->localPosition, Vec3(-55, 0, 0));
    EXPECT_EQ(b->localPosition, Vec3(55, 0, 0));
    EXPECT_EQ(hidden->localPosition, Vec3(999, 999, 0));

    hidden->SetActive(true);
    backend.Frame();
    EXPECT_EQ(a->localPosition, Vec3(-110, 0, 0));
    EXPECT_EQ(hidden->localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(b->localPosition, Vec3(110, 0, 0));
}
