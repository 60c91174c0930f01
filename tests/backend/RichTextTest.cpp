#include <gtest/gtest.h>

#include "backend/draw/RichText.h"

namespace {

using backend::LayoutText;
using backend::ParseText;
using backend::SplitEmoji;
using backend::TextRun;
using platform::Color;

std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
        out += "[";
        if (r.bold) out += "b";
        if (r.italic) out += "i";
        if (r.emoji) out += "e";
        if (r.size != 20) out += std::to_string(static_cast<int>(r.size));
        if (r.color != Color{}) out += "c";
        out += "]" + r.text;
    }
    return out;
}

TEST(RichText, TagsOpenAndCloseStyles) {
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"plain", "[]plain"},
        {"a <b>bold</b> word", "[]a [b]bold[] word"},
        {"<b><i>both</i> bold</b>", "[bi]both[b] bold"},
        {"<size=30>big</size> <size=50%>half</size>", "[30]big[] [10]half"},
        {"<size=22.5>a</size> <size=150.5%>b</size>", "[22]a[] [30]b"},
        {"<color=#ff0000>red</color> and <color=#00ff0080>faint</color>", "[c]red[] and [c]faint"},
        {"<color=red>named</color>", "[c]named"},
        // Tags the labels do not know, broken ones and stray closers stay as text or are harmless.
        {"<u>under</u>", "[]<u>under</u>"},
        {"<size=x>odd", "[]<size=x>odd"},
        {"<size=1.>odd", "[]<size=1.>odd"},
        {"<size=inf>odd", "[]<size=inf>odd"},
        {"<size= 5>odd", "[]<size= 5>odd"},
        {"<color=#12>odd", "[]<color=#12>odd"},
        {"a < b", "[]a < b"},
        {"</b>x", "[]x"},
        {"two\nlines", "[]two[]\n[]lines"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ParseText(c.text, true, 20, Color{})), c.runs) << c.text;
}

TEST(RichText, PlainLabelsKeepTagsAsText) {
    EXPECT_EQ(Describe(ParseText("<b>x</b>", false, 20, Color{})), "[]<b>x</b>");
}

TEST(RichText, ColourTagsCarryTheirValue) {
    const auto runs = ParseText("<color=#336699cc>x</color>y", true, 20, Color{});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color::FromRgba(0x336699cc));
    EXPECT_EQ(runs[1].color, Color{});
}

TEST(RichText, EmojiGetTheirOwnRunsWithTheirJoinersAndSelectors) {
    const auto hasGlyph = [](char32_t cp) { return cp < 0x2000 || cp == 0x2764; };
    struct Case {
        const char* text;
        const char* runs;
    };
    const Case cases[] = {
        {"10 \xF0\x9F\xAA\x99", "[]10 [e]\xF0\x9F\xAA\x99"},  // a coin after a number
        // A heart the text font has is text, unless it asks for emoji presentation.
        {"\xE2\x9D\xA4 and \xE2\x9D\xA4\xEF\xB8\x8F", "[]\xE2\x9D\xA4 and [e]\xE2\x9D\xA4\xEF\xB8\x8F"},
        // A keycap begins with a plain digit.
        {"Lv \x31\xEF\xB8\x8F\xE2\x83\xA3", "[]Lv [e]\x31\xEF\xB8\x8F\xE2\x83\xA3"},
        // Man + ZWJ + mage stays one picture.
        {"\xF0\x9F\xA7\x99\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8Fx", "[e]\xF0\x9F\xA7\x99\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8F[]x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(SplitEmoji(ParseText(c.text, false, 20, Color{}), hasGlyph)), c.runs) << c.text;
}

TEST(RichText, LayoutWrapsAtSpacesAndKeepsLongWordsWhole) {
    // Every character is 10 units wide.
    const auto measure = [](const TextRun& r) { return 10.f * static_cast<float>(r.text.size()); };
    const auto lines = LayoutText(ParseText("one two three fourteenchars", false, 20, Color{}), 75, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].runs[0].run.text, "one two");
    EXPECT_FLOAT_EQ(lines[0].width, 70);  // the trailing space does not count
    EXPECT_EQ(lines[1].runs[0].run.text, "three");
    EXPECT_EQ(lines[2].runs[0].run.text, "fourteenchars");
    EXPECT_FLOAT_EQ(lines[2].width, 130);
    EXPECT_FLOAT_EQ(lines[0].height, 24);
}

TEST(RichText, LayoutPlacesStyledRunsSideBySideAndBreaksAtNewlines) {
    const auto measure = [](const TextRun& r) { return r.size / 2 * static_cast<float>(r.text.size()); };
    const auto lines = LayoutText(ParseText("a <size=40>BIG</size>\n\nend", true, 20, Color{}), 0, measure);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].runs[1].x, 20);  // "a " is 2 x 10
    EXPECT_FLOAT_EQ(lines[0].width, 80);
    EXPECT_FLOAT_EQ(lines[0].height, 48);  // the tallest run sets the line
    EXPECT_TRUE(lines[1].runs.empty());
    EXPECT_GT(lines[1].height, 0);  // an empty line still takes room
    EXPECT_EQ(lines[2].runs[0].run.text, "end");
}

// A card's name plate: one line, shrunk as far as it may go, then cut short.
TEST(RichText, FitOneLineShrinksThenCutsWithAnEllipsis) {
    // Half the size per character, so a width follows from size and count alone.
    const auto measure = [](const TextRun& r) {
        std::size_t count = 0;
        for (std::size_t pos = 0; pos < r.text.size(); ++count) backend::NextCodePoint(r.text, pos);
        return r.size / 2 * static_cast<float>(count);
    };
    struct Case {
        const char* text;
        float maxWidth, minSize;
        std::string expected;
        float size;
        bool cut;
    };
    for (const Case& c : {Case{"Squire", 100, 22, "Squire", 30, false},          // fits as it is
                          Case{"Tavern Rat", 125, 22, "Tavern Rat", 25, false},  // shrinks to fit
                          Case{"Goblin Pickpocket", 125, 22, "Goblin Pic\u2026", 22, true},  // shrinks, then is cut
                          Case{"Quartermaster", 10, 22, "", 22, true}}) {       // not even the ellipsis fits
        bool cut = !c.cut;
        const auto runs = FitOneLine(ParseText(c.text, false, 30, Color{}), c.maxWidth, c.minSize, measure, &cut);
        EXPECT_EQ(cut, c.cut) << c.text;
        std::string text;
        float width = 0;
        for (const TextRun& run : runs) {
            text += run.text;
            width += measure(run);
            EXPECT_FLOAT_EQ(run.size, c.size) << c.text;
        }
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_LE(width, c.maxWidth) << c.text;
    }
}

// A name of any length is cut in a few dozen measures: one per character made the shop of a
// 10,000-character name appear after 46 seconds.
TEST(RichText, FitOneLineCutsALongNameInFewMeasures) {
    long measures = 0;
    const auto measure = [&](const TextRun& r) {
        ++measures;
        return r.size / 2 * static_cast<float>(r.text.size());  // ASCII: a byte a character
    };
    const auto runs = FitOneLine(ParseText(std::string(100'000, 'a'), false, 30, Color{}), 125, 22, measure);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "aaaaaaaa\u2026");  // 11 bytes (the ellipsis takes 3) at 11 each: 121 <= 125
    EXPECT_LT(measures, 60);
}

}  // namespace
