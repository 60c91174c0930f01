#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

using namespace platform;

namespace {

class UiTest : public ::testing::Test {
protected:
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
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
    // Puts the value back to off silently, so the SetIsOn(false) that follows is no change either
    // and the list still holds the single true.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // already off
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_FALSE(toggle->IsOn());

    backend.Tap({100, 100});  // a click flips it
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    // The value must still be on after this second tap: a tap that got through would flip it to
    // off and add a false to the list.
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
    // Values outside the range read back as the nearer end, -0.5 as 0 and 1.7 as 1, and the ends
    // themselves pass unchanged. The comparison allows a few units of float rounding, which the
    // computed 0.1f * 3 may need.
    for (const Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0}, Case{1.7f, 1}, Case{0, 0}, Case{1, 1}, Case{0.1f * 3, 0.3f}}) {
        image->SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.read) << c.set;
    }
}

TEST_F(UiTest, TextLabelComposesByArgumentPosition) {
    auto* label = engine.CreateObject("label", canvas)->AddComponent<TextLabel>();
    label->SetFormat("{0}/10", 3);
    EXPECT_EQ(label->text, "3/10");
    // The arguments are numbered from 0 and may be used out of order or more than once: {1} is the
    // 2 in both places, {0} is "five".
    label->SetFormat("{1} of {0}, {1}!", std::string("five"), 2);
    EXPECT_EQ(label->text, "2 of five, 2!");
    label->SetFormat("plain");
    EXPECT_EQ(label->text, "plain");
    label->SetText("{0}");  // set as it stands
    EXPECT_EQ(label->text, "{0}");
}

// A grid is centred on the columns it really uses: 3 children in 4 columns take x = -110, 0, 110.
// Once a row is full, a shorter last row starts at the same left edge instead of being centred by
// itself, so the fifth child of 5 in 4 sits at -165. Rows run downwards, with y falling by 110
// from one to the next.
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
        // Called directly, so the positions are checked without a frame having run on this grid.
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
    // A position no arrangement here would give, so finding it untouched shows that the inactive
    // child was passed over. The other two are spaced as a pair, at -55 and 55.
    hidden->localPosition = {999, 999, 0};
    backend.Frame();
    EXPECT_EQ(a->localPosition, Vec3(-55, 0, 0));
    EXPECT_EQ(b->localPosition, Vec3(55, 0, 0));
    EXPECT_EQ(hidden->localPosition, Vec3(999, 999, 0));

    // Once active, it takes the middle place, since it was created between a and b, and the row
    // widens to three. Nothing calls Arrange here: the frame alone does it.
    hidden->SetActive(true);
    backend.Frame();
    EXPECT_EQ(a->localPosition, Vec3(-110, 0, 0));
    EXPECT_EQ(hidden->localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(b->localPosition, Vec3(110, 0, 0));
}

namespace {

// A 300-wide viewport over a row of 10 cards of 100: 700 to scroll. Card i is a button that counts
// its clicks.
class ScrollRectTest : public UiTest {
protected:
    ScrollRectTest() {
        GameObject* o = engine.CreateObject("viewport", canvas);
        o->localPosition = {400, 300};
        view = o->AddComponent<ScrollRect>();
        view->size = {300, 100};
        GameObject* row = engine.CreateObject("row", o);
        view->content = row;
        view->contentSize = {1000, 100};
        for (int i = 0; i < 10; ++i) {
            GameObject* card = engine.CreateObject("card", row);
            // Positions are centres relative to the row's centre: the 1000-wide row spans -500 to
            // 500, so card 0 is at -450 and card 9 at 450.
            card->localPosition = {-450.f + 100.f * static_cast<float>(i), 0};
            auto* button = card->AddComponent<Button>();
            button->size = {90, 90};
            button->AddListener([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
        }
        // The content and its size are plain fields set above, so a frame runs to let the viewport
        // place the row before a test reads CardX.
        backend.Frame();
    }
    // Where card i is on the screen now.
    float CardX(int i) const { return view->content->Children()[static_cast<std::size_t>(i)]->Position().x; }

    ScrollRect* view = nullptr;
    std::vector<int> clicks = std::vector<int>(10, 0);
};

}  // namespace

TEST_F(ScrollRectTest, TheContentStartsAtTheViewportsStartAndADragMovesItWithinItsEnds) {
    EXPECT_FLOAT_EQ(CardX(0), 400 - 150 + 50) << "the first card at the left edge";
    // Drag left by 200: the content follows the pointer.
    backend.Press({400, 300});
    backend.Frame();
    // Ten moves of 20 with a frame after each, 400 down to 200, so the scroll has to add up over
    // frames to 200.
    for (float x = 380; x >= 200; x -= 20) {
        backend.Move({x, 300});
        backend.Frame();
    }
    EXPECT_FLOAT_EQ(view->Scroll().x, 200);
    EXPECT_FLOAT_EQ(CardX(0), 300 - 200);
    // Further than the end, and the release there, click nothing.
    backend.Move({-800, 300});
    backend.Frame();
    backend.Release({-800, 300});
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, 700);
    EXPECT_FLOAT_EQ(CardX(9), 400 + 150 - 50) << "the last card at the right edge";
    EXPECT_EQ(clicks, std::vector<int>(10, 0));
}

TEST_F(ScrollRectTest, ATapOrAPressThatWandersLessThanATapClicksTheCardAndScrollsNothing) {
    const Vec2 card1{CardX(1), 300};
    backend.Tap(card1);
    backend.Press(card1);
    backend.Frame();
    // Stays 4 short of the tap limit, so the release still counts as a click, the second after the
    // tap, and the content does not move.
    backend.Move(card1 + Vec2{Input::TapSlop - 4, 0});
    backend.Frame();
    backend.Release(card1 + Vec2{Input::TapSlop - 4, 0});
    backend.Frame();
    EXPECT_EQ(clicks[1], 2);
    EXPECT_FLOAT_EQ(view->Scroll().x, 0);

    // Dragged off and back onto the card: a drag, no click.
    backend.Press(card1);
    backend.Frame();
    backend.Move(card1 - Vec2{100, 0});
    backend.Frame();
    // The release lands exactly where the press began, so comparing only those two points would
    // make it a click. Having wandered 100 away in between is what rules it out.
    backend.Move(card1);
    backend.Frame();
    backend.Release(card1);
    backend.Frame();
    EXPECT_EQ(clicks[1], 2);
}

TEST_F(ScrollRectTest, TheWheelScrollsOnlyOverTheViewportAndNotUnderAPopUp) {
    backend.Move({400, 300});
    // A negative y scrolls forward, so -2 adds two wheel steps and the later 1 takes one back.
    engine.input.QueueScroll({0, -2});  // two notches down: forward
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, 2 * view->wheelStep);
    engine.input.QueueScroll({0, 1});
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, view->wheelStep);

    backend.Move({900, 300});  // beside the viewport
    engine.input.QueueScroll({0, -3});
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, view->wheelStep);

    GameObject* popUp = engine.CreateObject("pop-up", canvas);
    engine.CreateObject("blocker", popUp)->AddComponent<ScreenControl>()->coversScreen = true;
    // The pointer is back over the viewport, which spans x from 250 to 550, so only the blocker
    // can keep the scroll where it was.
    backend.Move({400, 300});
    engine.input.QueueScroll({0, -3});
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, view->wheelStep);
}

TEST_F(ScrollRectTest, ContentThatFitsStaysWhereItIs) {
    view->contentSize = {250, 100};
    // Lets the new size take effect before the position is noted. At 250 wide in a viewport of 300
    // there is nothing to scroll, so neither the drag of 200 nor the wheel may move the card.
    backend.Frame();
    const float before = CardX(0);
    backend.Press({400, 300});
    backend.Frame();
    backend.Move({200, 300});
    backend.Frame();
    backend.Release({200, 300});
    engine.input.QueueScroll({0, -5});
    backend.Frame();
    EXPECT_FLOAT_EQ(view->Scroll().x, 0);
    EXPECT_FLOAT_EQ(CardX(0), before);
}

TEST_F(UiTest, AListFilledAndScrolledBeforeItsFirstFrameStartsAtItsTop) {
    // A list filled as its panel opens: its scroll is set before the viewport has started.
    GameObject* o = engine.CreateObject("viewport", canvas);
    o->localPosition = {400, 300};
    auto* view = o->AddComponent<ScrollRect>();
    view->size = {300, 100};
    view->horizontal = false;
    view->vertical = true;
    GameObject* column = engine.CreateObject("column", o);
    view->content = column;
    view->contentSize = {300, 500};
    GameObject* first = engine.CreateObject("first", column);
    first->localPosition = {0, 250 - 20};
    view->SetScroll({0, 0});
    backend.Frame();
    EXPECT_FLOAT_EQ(first->Position().y, 300 + 50 - 20) << "the first entry at the top edge";
    view->SetScroll({0, 400});
    EXPECT_FLOAT_EQ(first->Position().y, 300 + 50 - 20 + 400);
}
