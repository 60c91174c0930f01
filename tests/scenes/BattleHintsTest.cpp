// The battle's first drawn frame already teaches one thing at a time: the scene is drawn once before
// its parts have had an update, so what a hint shows then is what it was built with.
#include <gtest/gtest.h>

#include "game/TutorialFinger.h"
#include "model/Content.h"
#include "model/RunState.h"
#include "platform/Preferences.h"
#include "tests/common/FrontendTest.h"

namespace {

class BattleHintsTest : public test::FrontendTest {
protected:
    BattleHintsTest() : FrontendTest(true) {}

    static const platform::GameObject* FindDeep(const platform::GameObject& at, std::string_view name) {
        if (at.name == name) return &at;
        for (const auto& child : at.Children())
            if (const platform::GameObject* found = FindDeep(*child, name)) return found;
        return nullptr;
    }
    const platform::GameObject* FingerLook() {
        for (const auto& root : engine().Roots())
            if (const platform::GameObject* finger = FindDeep(*root, "TutorialFinger")) return finger->Find("Look");
        return nullptr;
    }
};

TEST_F(BattleHintsTest, TheAutoPlayFingerWaitsForTheTapHintFromTheFirstFrameOn) {
    struct Case {
        int turn;
        bool fingerOnceUpdated;  // whether the finger shows once the hints have had their frames
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.turn);
        Storage::Run().playerInfo.timeCount = c.turn;
        Storage::Run().temporaryStorage.creationInfos = {
            MakeCreationInfo(Content::Catalogue().Find<UnitTemplate>("Knight"), nullptr, true, 0)};
        platform::Preferences::Current().SetInt(TutorialFinger::UsedKey, 0);
        engine().LoadScene("Battle");
        Frames(1);
        const platform::GameObject* look = FingerLook();
        ASSERT_NE(look, nullptr);
        EXPECT_FALSE(look->activeSelf()) << "the scene's first frame";
        Frames(2);
        EXPECT_EQ(look->activeSelf(), c.fingerOnceUpdated);
    }
}

}  // namespace
