#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backend/draw/DrawListBuilder.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace {

using backend::DrawItem;
using backend::DrawKind;
using backend::DrawList;
using backend::DrawListBuilder;
using backend::FontStyle;
using platform::Color;
using platform::GameObject;
using platform::Vec2;

// Every letter is half the font size wide; the rat is the one emoji, twice as wide as high.
class FixedMeasurer : public backend::TextMeasurer {
public:
    float Width(const std::string& text, FontStyle style, float fontSize) override {
        return static_cast<float>(text.size()) * fontSize * (style == FontStyle::Bold ? 0.6f : 0.5f);
    }
    backend::FontMetrics Metrics(FontStyle, float fontSize) override { return {fontSize * 0.8f, fontSize}; }
    bool HasGlyph(char32_t cp) override { return cp < 0x2000 || cp == 0x2680; }
    float EmojiAspect(const std::string& emoji) override { return emoji == "\xF0\x9F\x90\x80" ? 2.f : 0.f; }
};

std::string Describe(const DrawItem& i) {
    static const char* kinds[] = {"shape", "emoji", "glyph", "text", "clip", "unclip"};
    static const char* shapes[] = {"rect", "roundrect", "circle", "ring", "glow", "triangle", "diamond", "frame"};
    std::string out = kinds[static_cast<int>(i.kind)];
    if (i.kind == DrawKind::Unclip) return out;
    if (i.kind == DrawKind::Shape) out += fmt::format(" {}", shapes[static_cast<int>(i.shape)]);
    if (!i.text.empty()) out += fmt::format(" '{}'", i.text);
    out += fmt::format(" at {:g},{:g}", i.centre.x, i.centre.y);
    if (i.kind == DrawKind::Text) {
        out += fmt::format(" size {:g}", i.fontSize);
        if (i.style != FontStyle::Regular) out += fmt::format(" style {}", static_cast<int>(i.style));
    } else {
        out += fmt::format(" {:g}x{:g}", i.size.x, i.size.y);
    }
    if (i.rotation != 0) out += fmt::format(" turned {:g}", i.rotation);
    if (i.flipX) out += " flipped";
    if (i.amount < 1) out += fmt::format(" fill {} {:g}", static_cast<int>(i.fill), i.amount);
    if (i.radius > 0) out += fmt::format(" radius {:g}", i.radius);
    if (i.kind != DrawKind::Clip) out += fmt::format(" rgba {:g},{:g},{:g},{:g}", i.color.r, i.color.g, i.color.b, i.color.a);
    return out;
}

std::vector<std::string> Describe(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& item : list.items) out.push_back(Describe(item));
    return out;
}

class DrawListTest : public ::testing::Test {
protected:
    template <class T>
    T* Add(const char* name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->localPosition = {at.x, at.y, 0};
        return o->AddComponent<T>();
    }
    const DrawList& Build(Vec2 output = {1280, 720}) { return builder.Build(engine, measurer, output); }

    platform::Engine engine;
    FixedMeasurer measurer;
    DrawListBuilder builder;
};

// A small scene without a camera (world and screen coincide) gives exactly these items, in this order.
TEST_F(DrawListTest, ASmallSceneGivesItsItemsInDrawingOrder) {
    auto* top = Add<platform::Sprite>("Top", {100, 100});
    top->picture = "rect";
    top->size = {50, 20};
    top->color = {1, 0, 0, 1};
    top->sortingOrder = 2;  // first in the tree, drawn over the next one
    auto* rat = Add<platform::Sprite>("Rat", {300, 200});
    rat->picture = "\xF0\x9F\x90\x80";
    rat->size = {60, 60};  // the picture keeps its shape: 60 wide, 30 high
    rat->flipX = true;
    auto* missing = Add<platform::Sprite>("Missing", {400, 200});
    missing->picture = "nothing-by-this-name";
    missing->color = {1, 1, 1, 0.5f};
    auto* offscreen = Add<platform::Sprite>("Away", {5000, 200});
    offscreen->picture = "circle";

    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* timer = Add<platform::Image>("Timer", {640, 360}, canvas);
    timer->picture = "circle";
    timer->size = {80, 80};
    timer->fill = platform::Image::Fill::Radial;
    timer->SetFillAmount(0.25f);
    auto* panel = Add<platform::Image>("Panel", {640, 100}, canvas);
    panel->picture = "roundrect";
    panel->size = {200, 50};
    panel->gameObject().localEulerAngles = {0, 0, 90};
    auto* label = Add<platform::TextLabel>("Label", {640, 600}, canvas);
    label->text = "Hi <b>you</b>";
    label->rich = true;
    label->fontSize = 20;
    label->size = {40, 60};  // "Hi you" is 60 wide: "you" goes to a line of its own
    label->align = platform::TextAlign::Left;
    label->color = {0, 1, 0, 1};

    const DrawList& list = Build();
    EXPECT_FALSE(list.portrait);
    EXPECT_EQ(list.size, (Vec2{1280, 720}));
    const std::vector<std::string> expected = {
        "clip at 640,360 1280x720",
        "emoji '\xF0\x9F\x90\x80' at 300,200 60x30 flipped rgba 1,1,1,1",
        "shape rect at 400,200 1x1 rgba 1,0,1,0.5",
        "shape rect at 100,100 50x20 rgba 1,0,0,1",
        "shape circle at 640,360 80x80 fill 2 0.25 rgba 1,1,1,1",
        "shape roundrect at 640,100 200x50 turned 90 radius 10 rgba 1,1,1,1",
        // Two lines of 20 px (24 high with the spacing), centred in the box's height, left aligned.
        "text 'Hi' at 620,606 size 20 rgba 0,1,0,1",
        "text 'you' at 620,582 size 20 style 1 rgba 0,1,0,1",
        "unclip",
    };
    EXPECT_EQ(Describe(list), expected);
}

TEST_F(DrawListTest, TextCarriesEmojiAsPicturesAndSkipsWhatCannotShow) {
    auto* label = Add<platform::TextLabel>("Label", {200, 200});
    label->text = "a\xF0\x9F\x90\x80";  // a letter, then the rat inline
    label->fontSize = 10;
    label->size = {100, 20};
    auto* hidden = Add<platform::TextLabel>("Hidden", {200, 300});
    hidden->text = "gone";
    hidden->color = {1, 1, 1, 0};
    auto* tiny = Add<platform::TextLabel>("Tiny", {200, 400});
    tiny->text = "too small to read";
    tiny->fontSize = 1;

    const auto items = Describe(Build());
    // "a" is 5 wide, the rat 2 x 11 = 22: the line of 27 is centred on x 200. The line is 12 high;
    // the rat stands 9.68 above the baseline, which sits 6 - 9.84 below the label's centre, and dips
    // 0.12 of its height below it.
    const std::vector<std::string> expected = {
        "clip at 640,360 1280x720",
        "text 'a' at 186.5,196.16 size 10 rgba 1,1,1,1",
        "emoji '\xF0\x9F\x90\x80' at 202.5,200.34 22x11 rgba 1,1,1,1",
        "unclip",
    };
    EXPECT_EQ(items, expected);
}

// What lies wholly under a later opaque rectangle is left out; a see-through, turned or partly
// filled rectangle hides nothing, and neither does one that only overlaps.
TEST_F(DrawListTest, ItemsUnderAnOpaqueRectangleAreLeftOut) {
    const auto add = [&](const char* name, Vec2 at, Vec2 size, const char* picture, int order, Color color = Color{}) {
        auto* s = Add<platform::Sprite>(name, at);
        s->picture = picture;
        s->size = size;
        s->sortingOrder = order;
        s->color = color;
        return s;
    };
    add("Under", {100, 100}, {20, 20}, "circle", 0);
    add("Overlapping", {190, 100}, {40, 40}, "circle", 0);
    add("Cover", {100, 100}, {200, 100}, "rect", 1);
    add("ClearCover", {600, 100}, {200, 100}, "rect", 1, {1, 1, 1, 0.5f});
    add("UnderClear", {600, 100}, {20, 20}, "circle", 0);
    add("Turned", {900, 100}, {200, 100}, "rect", 1)->gameObject().localEulerAngles = {0, 0, 10};
    add("UnderTurned", {900, 100}, {20, 20}, "circle", 0);
    auto* label = Add<platform::TextLabel>("Label", {100, 100});
    label->text = "hidden";
    label->fontSize = 10;
    label->size = {100, 20};

    std::vector<std::string> shapes;
    for (const DrawItem& item : Build().items)
        shapes.push_back(fmt::format("{:g},{:g} {:g}", item.centre.x, item.centre.y, item.size.x));
    const std::vector<std::string> expected = {"640,360 1280", "190,100 40",  "600,100 20", "900,100 20",
                                               "100,100 200",  "600,100 200", "900,100 200", "0,0 0"};
    EXPECT_EQ(shapes, expected);
}

// A scrolling viewport paints its content inside itself only: its clip takes the screen's place
// (within the screen) and gives it back; what lies wholly outside it is left out, and a viewport
// inside another shows only where both do.
TEST_F(DrawListTest, WhatAViewportScrollsOutOfItIsNotPainted) {
    GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<platform::Canvas>();
    auto* viewport = Add<platform::ScrollRect>("Viewport", {640, 360}, canvas);
    viewport->size = {400, 200};  // 440..840 by 260..460
    GameObject* content = engine.CreateObject("Content", &viewport->gameObject());
    viewport->content = content;
    const auto card = [&](const char* name, Vec2 at, GameObject* parent) {
        auto* image = Add<platform::Image>(name, at, parent);
        image->picture = "circle";
        image->size = {60, 60};
        return image;
    };
    // At 600, 840 and 1100 on the screen.
    card("Inside", {-40, 0}, content);
    card("Across", {200, 0}, content);
    card("Away", {460, 0}, content);
    auto* inner = Add<platform::ScrollRect>("Inner", {-200, 100}, content);
    inner->size = {100, 100};  // overlaps the outer one in 440..490 by 410..460
    card("InInner", {20, -20}, &inner->gameObject());
    card("Outside", {200, 600}, canvas);

    const std::vector<std::string> expected = {
        "clip at 640,360 400x200",
        "shape circle at 600,360 60x60 rgba 1,1,1,1",
        "shape circle at 840,360 60x60 rgba 1,1,1,1",
        "unclip",
        "clip at 465,435 50x50",
        "shape circle at 460,440 60x60 rgba 1,1,1,1",
        "unclip",
        "clip at 640,360 1280x720",
        "shape circle at 200,600 60x60 rgba 1,1,1,1",
        "unclip",
    };
    EXPECT_EQ(Describe(Build()), expected);

    // A viewport off the screen shows nothing and leaves the screen's clip alone.
    viewport->gameObject().localPosition = {2000, 360, 0};
    EXPECT_EQ(Describe(Build()), (std::vector<std::string>{"clip at 640,360 1280x720",
                                                           "shape circle at 200,600 60x60 rgba 1,1,1,1", "unclip"}));
}

// A picture tinted by an animation (a hit's flash), and whatever lies below it, is marked, so that a
// painter keeping tinted pictures can draw a colour that changes every frame another way; a steady
// tint and an animation that only moves are not.
TEST_F(DrawListTest, PicturesAnAnimationTintsAreMarked) {
    const std::string rat = "\xF0\x9F\x90\x80";
    auto* hurt = Add<platform::Sprite>("Hurt", {100, 100});
    hurt->gameObject().AddComponent<platform::Animator>()->SetTrigger("GetDamage");
    auto* badge = Add<platform::Sprite>("Badge", {0, -40}, &hurt->gameObject());
    auto* lunging = Add<platform::Sprite>("Lunging", {300, 100});
    lunging->gameObject().AddComponent<platform::Animator>()->SetTrigger("DoDamageRight");
    auto* dimmed = Add<platform::Sprite>("Dimmed", {500, 100});
    dimmed->color = {0.5f, 0.5f, 0.5f, 1};
    for (auto* sprite : {hurt, badge, lunging, dimmed}) {
        sprite->picture = rat;
        sprite->size = {60, 60};
    }
    std::vector<std::pair<float, bool>> marked;  // by x: whether the picture is marked
    for (const DrawItem& item : Build().items)
        if (item.kind == DrawKind::Emoji) marked.emplace_back(std::round(item.centre.x / 100) * 100, item.animatedTint);
    std::sort(marked.begin(), marked.end());
    const std::vector<std::pair<float, bool>> expected = {{100, true}, {100, true}, {300, false}, {500, false}};
    EXPECT_EQ(marked, expected);
}

TEST_F(DrawListTest, AnUprightScreenAsksToTurnThePhoneInsteadOfShowingTheGame) {
    auto* sprite = Add<platform::Sprite>("Game", {100, 100});
    sprite->picture = "rect";
    const DrawList& list = Build({400, 800});
    EXPECT_TRUE(list.portrait);
    EXPECT_EQ(list.size, (Vec2{720, 1440}));
    EXPECT_FLOAT_EQ(builder.PixelScale(), 400.f / 720.f);
    bool title = false;
    for (const DrawItem& item : list.items) {
        EXPECT_NE(item.kind, DrawKind::Clip);
        EXPECT_FALSE(item.kind == DrawKind::Shape && item.size == (Vec2{1, 1})) << "the game's sprite shows";
        title |= item.kind == DrawKind::Text && item.text.find("Turn") != std::string::npos;
        // Everything stays on the upright screen.
        EXPECT_GE(item.centre.x, 0);
        EXPECT_LE(item.centre.x, list.size.x);
    }
    EXPECT_TRUE(title);
    // Turned back, the game shows again.
    EXPECT_FALSE(Build({800, 400}).portrait);
    EXPECT_EQ(Build({800, 400}).items.size(), 3u);
}

}  // namespace
