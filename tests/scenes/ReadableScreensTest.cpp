// Every screen of the game is walked whole, shown and hidden parts alike, for what a phone player
// can read and touch: a 6.5-inch phone shows one logical pixel at about 0.094 mm, so text below 22
// pixels is too small to read, and a control below screen::MinControlSide on its short side (48 CSS
// px on a phone 375 px high held sideways) too small to hit reliably.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/TextSize.h"
#include "model/RunState.h"
#include "model/UnitCreationInfo.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/ui/TextLabel.h"
#include "scenes/ScreenBuilders.h"
#include "tests/common/FrontendTest.h"

namespace {

using platform::GameObject;

constexpr float MinTextPixels = 22;
constexpr float MinControlPixels = screen::MinControlSide;

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) path = o->name + "/" + path;
    return path;
}

bool OnCanvas(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o->GetComponent<platform::Canvas>()) return true;
    return false;
}

class ReadableScreensTest : public test::FrontendTest {
protected:
    ReadableScreensTest() : FrontendTest(true) {}

    void Walk(const std::function<void(const GameObject&)>& visit) {
        std::function<void(const GameObject&)> walk = [&](const GameObject& object) {
            visit(object);
            for (const auto& child : object.Children()) walk(*child);
        };
        for (const auto& root : engine().Roots()) walk(*root);
    }

    // World sizes count in the camera's pixels; screen sizes are pixels already.
    float PixelsPerUnit(const GameObject& object) {
        if (OnCanvas(object)) return 1;
        const platform::Camera* camera = platform::Camera::Main();
        return camera ? engine().screenSize.y / (2 * camera->orthographicSize) : 1;
    }

    // Checks every label and control of the screen, and that the walk met the ones named in
    // `expected`: a screen that built nothing would otherwise pass.
    void ExpectReadableAndTouchable(const std::string& scene, const std::vector<std::string>& expected) {
        std::set<std::string> checked;
        Walk([&](const GameObject& object) {
            const platform::Vec3 scale = object.LossyScale();
            // Something scaled to nothing is not shown at all (a pop-in that has not begun).
            if (std::abs(scale.x) < 0.01f || std::abs(scale.y) < 0.01f) return;
            for (const auto& component : object.Components()) {
                if (dynamic_cast<const platform::TextLabel*>(component.get()) ||
                    dynamic_cast<const platform::ScreenControl*>(component.get()) ||
                    dynamic_cast<const platform::PressArea*>(component.get()))
                    checked.insert(object.name);
                if (const auto* label = dynamic_cast<const platform::TextLabel*>(component.get())) {
                    const float least = label->oneLine ? std::min(label->fontSize, label->minFontSize) : label->fontSize;
                    const float smallest = least * std::abs(scale.y);
                    EXPECT_GE(smallest, MinTextPixels) << scene << ": " << PathOf(object) << " \"" << label->text << "\"";
                }
                if (const auto* control = dynamic_cast<const platform::ScreenControl*>(component.get())) {
                    const float side = std::min(control->size.x * std::abs(scale.x), control->size.y * std::abs(scale.y));
                    EXPECT_GE(side, MinControlPixels) << scene << ": " << PathOf(object);
                }
                if (const auto* area = dynamic_cast<const platform::PressArea*>(component.get())) {
                    const float side = std::min(area->size.x * std::abs(scale.x), area->size.y * std::abs(scale.y));
                    EXPECT_GE(side * PixelsPerUnit(object), MinControlPixels) << scene << ": " << PathOf(object);
                }
            }
        });
        for (const std::string& name : expected) EXPECT_TRUE(checked.contains(name)) << scene << ": no " << name << " walked";
    }
};

TEST_F(ReadableScreensTest, EveryTextIsLargeEnoughAndEveryControlBigEnoughOnEveryScreen) {
    engine().LoadScene("MainMenu");
    RunFor(1);
    ExpectReadableAndTouchable("MainMenu", {"PlayButton", "Caption"});

    engine().LoadScene("Menu");
    RunFor(3);
    ExpectReadableAndTouchable("Menu", {"RollButton", "BattleButton", "MenuButton", "Slot", "MenuUnit", "Name"});

    Storage::Run().temporaryStorage.ResetValues();
    Storage::Run().temporaryStorage.creationInfos->push_back(
        MakeCreationInfo(&test::TestWorld::UnitById("Squire"), nullptr, true, 0));
    engine().LoadScene("Battle");
    RunFor(1);
    ExpectReadableAndTouchable("Battle", {"PauseToggle", "SpeedToggle", "AutoplayToggle", "Nickname"});
    // The match-end pop-up and the reward panel, once the battle is over.
    RunFor(60);
    ExpectReadableAndTouchable("Battle end", {"ContinueButton", "Title", "Subtitle"});
}

// The settings row switches every label to the large size at once, the choice is kept, and the
// next screen comes up in it; switching back restores the normal size.
TEST_F(ReadableScreensTest, LargeTextIsAStoredSettingThatEveryScreenFollows) {
    engine().LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(engine().textScale, 1);
    auto tapNamed = [&](const std::string& name) {
        GameObject* found = nullptr;
        Walk([&](const GameObject& object) {
            if (object.name == name && object.ActiveInHierarchy()) found = const_cast<GameObject*>(&object);
        });
        ASSERT_NE(found, nullptr) << name;
        world.backend().Tap(found->Position().XY());
        Frames(1);
    };
    tapNamed("SettingsButton");
    tapNamed("TextSizeToggle");
    EXPECT_EQ(world.preferences().GetInt(Game::TextSize::Key), 1);
    EXPECT_FLOAT_EQ(engine().textScale, Game::TextSize::LargeScale);

    engine().textScale = 1;  // as a new start of the game has it, before any scene is built
    engine().LoadScene("Menu");
    Frames(1);
    EXPECT_FLOAT_EQ(engine().textScale, Game::TextSize::LargeScale);

    world.preferences().SetInt(Game::TextSize::Key, 0);
    engine().LoadScene("MainMenu");
    Frames(1);
    EXPECT_EQ(engine().textScale, 1);
}

}  // namespace
