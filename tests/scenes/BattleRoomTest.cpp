// The battle's room is painted past every edge of the view by more than the camera shake moves, so
// a shaking camera never shows an unpainted edge.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/Impact.h"
#include "platform/Camera.h"
#include "platform/ui/Sprite.h"
#include "tests/common/FrontendTest.h"

namespace {

class BattleRoomTest : public test::FrontendTest {
protected:
    BattleRoomTest() : FrontendTest(true) {}
};

TEST_F(BattleRoomTest, TheWallAndFloorReachPastTheViewByMoreThanTheShake) {
    engine().LoadScene("Battle");
    Frames(1);
    const platform::Camera* camera = platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Impact* impact = camera->GetComponent<Impact>();
    ASSERT_NE(impact, nullptr);
    const float shake = impact->Force() * 21;  // the first and widest of a shake's steps
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * engine().screenSize.x / engine().screenSize.y;

    float left = 0, right = 0, top = 0, bottom = 0;
    for (const char* name : {"Wall", "Floor"}) {
        const platform::GameObject* part = nullptr;
        for (const auto& root : engine().Roots())
            if (!part) part = root->Find(name);
        ASSERT_NE(part, nullptr) << name;
        const auto* sprite = part->GetComponent<platform::Sprite>();
        const platform::Vec3 at = part->Position();
        left = std::min(left, at.x - sprite->size.x / 2);
        right = std::max(right, at.x + sprite->size.x / 2);
        top = std::max(top, at.y + sprite->size.y / 2);
        bottom = std::min(bottom, at.y - sprite->size.y / 2);
    }
    EXPECT_LT(left, -halfWidth - shake);
    EXPECT_GT(right, halfWidth + shake);
    EXPECT_GT(top, halfHeight + shake);
    EXPECT_LT(bottom, -halfHeight - shake);
}

}  // namespace
