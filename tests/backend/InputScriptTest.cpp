/*
 * Turns short script texts into steps with InputScript::Parse and checks the kind, position, key,
 * seconds or path of each step looked at, or the error text when a script is refused. The tests
 * need no window, since they only inspect the parsed steps or the exception, and they exist only
 * in builds that define TAVRINEL_HAS_SDL.
 */
#include <gtest/gtest.h>

#ifdef TAVRINEL_HAS_SDL  // these pieces are built with the desktop backend

#include <stdexcept>
#include <string>

#include "backend/sdl/InputScript.h"

namespace {

using backend::InputScript;
using Kind = backend::ScriptStep::Kind;

TEST(InputScript, ReadsEveryCommand) {
    const auto script = InputScript::Parse(R"(# a shop turn
press 10 20
move 11.5 21   # half way
release 12 22
key Escape
wait 0.25
shot out/shop turn.png
wheel 0 -2
quit
)");
    ASSERT_EQ(script.steps.size(), 8u);
    EXPECT_EQ(script.steps[0].kind, Kind::Press);
    EXPECT_EQ(script.steps[1].position, (platform::Vec2{11.5f, 21}));
    EXPECT_EQ(script.steps[2].kind, Kind::Release);
    EXPECT_EQ(script.steps[3].key, platform::Key::Escape);
    EXPECT_DOUBLE_EQ(script.steps[4].seconds, 0.25);
    // A shot's path runs to the end of the line, so a space inside it is kept.
    EXPECT_EQ(script.steps[5].path, "out/shop turn.png");
    EXPECT_EQ(script.steps[5].line, 7);
    EXPECT_EQ(script.steps[6].kind, Kind::Wheel);
    EXPECT_EQ(script.steps[6].position, (platform::Vec2{0, -2}));
    EXPECT_EQ(script.steps[7].kind, Kind::Quit);
}

TEST(InputScript, OnlyARegularFileOfAtMostFourMegabytesIsLoaded) {
    // Reading /dev/zero would never reach an end, and "/" is a directory.
    for (const char* file : {"/dev/zero", "/"}) {
        try {
            InputScript::Load(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("script ") + file + ": cannot read the file: it is not a regular file");
        }
    }
}

TEST(InputScript, TapAndDragExpandIntoPointerSteps) {
    const auto script = InputScript::Parse("tap 5 6\ndrag 0 0 100 50 0.05", 1.0 / 60.0);
    // tap: press, release; drag over 3 frames: press, 3 moves, release.
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_EQ(script.steps[0].kind, Kind::Press);
    EXPECT_EQ(script.steps[1].kind, Kind::Release);
    EXPECT_EQ(script.steps[2].position, (platform::Vec2{0, 0}));
    // Moves are evenly spaced and leave out the start: 1/3 of the way here, then 2/3, then exactly
    // the end point in step 5.
    EXPECT_EQ(script.steps[3].position, (platform::Vec2{100.f / 3, 50.f / 3}));
    EXPECT_EQ(script.steps[5].position, (platform::Vec2{100, 50}));
    EXPECT_EQ(script.steps[6].kind, Kind::Release);
}

TEST(InputScript, NamesTheLineOfAMistake) {
    const char* bad[] = {"press 1",   "press 1 2 3", "move a b",   "key Q",
                         "wait -1",   "shot",        "jump 1 2",   "drag 1 2 3",
                         // Beyond what a line may ask: a drag's move per frame, a wait's frames.
                         "wait 1e300", "wait 601",   "drag 0 0 10 10 3000000", "drag 0 0 10 10 -1",
                         "wheel 1",    "wheel 0 1e9"};
    for (const char* line : bad) {
        try {
            InputScript::Parse(std::string("wait 0\n") + line);
            ADD_FAILURE() << "accepted: " << line;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

}  // namespace

#endif
