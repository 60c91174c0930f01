/*
 * Builds the scrolling account of the battle as a panel that starts hidden. The function lays out
 * card, title and list from the given size, then hands the story component its viewport, its panel
 * and two label blueprints, from which headings and entries can be made later. The back button
 * closes the panel through the story.
 */
#include "scenes/battle/WhatHappenedPanel.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"
#include "scenes/Palette.h"
#include "scenes/PanelBuilders.h"
#include "scenes/ScreenBuilders.h"

namespace battlescene {

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using namespace panels;
using namespace palette;

namespace {
constexpr float TitleBand = 96;       // the title and the back button, as in the collection
constexpr float ListInset = 60;       // the list's edges inside the card
constexpr float EntryFont = 24;       // the battle's pop-up text
constexpr float HeadingFont = 26;
constexpr float EntryIndent = 28;     // entries sit under their turn's heading
}  // namespace

Battle::UI::WhatHappened* BuildWhatHappened(GameObject* parent, Vec2 size) {
    GameObject* holder = screen::Make("WhatHappened", parent, {size.x / 2, size.y / 2});
    // The story sits on the holder, not on the panel it is given below, so hiding the panel leaves
    // the story's own object active.
    auto* story = holder->AddComponent<Battle::UI::WhatHappened>();
    GameObject* panel = screen::Make("WhatHappenedPanel", holder);
    screen::MakePressBlocker(panel, Dim);
    const Vec2 card{size.x - 60, size.y - 40};
    MakeFramed("Card", panel, {}, card, Card, 5);
    const float top = card.y / 2 - TitleBand / 2;
    MakeText("Title", panel, "📜 What happened", {0, top}, 40, {600, 56}, Gold);

    // The list fills the card under the title band; it is cut off at its edges.
    const Vec2 list{card.x - 2 * ListInset, card.y - TitleBand - 40};
    // The list's top edge lies 10 under the title band and, as 40 was taken off its height, its
    // bottom edge ends 30 above the card's.
    auto* viewport = screen::Make("Viewport", panel, {0, top - TitleBand / 2 - 10 - list.y / 2})
                         ->AddComponent<platform::ScrollRect>();
    viewport->size = list;
    viewport->horizontal = false;
    viewport->vertical = true;
    viewport->content = screen::Make("Entries", &viewport->gameObject());
    story->viewport = viewport;
    story->panel = panel;

    const float left = -list.x / 2;
    auto label = [left, list](GameObject* under, float indent, float font, platform::Color color) {
        platform::TextLabel* made = MakeText("Entry", under, "", {}, font, {list.x - indent, font * 1.4f}, color,
                                             platform::TextAlign::Left);
        made->rich = true;
        // Positions are centres, so a label spans from its indent to the list's right edge: in a
        // list 1000 wide, an entry is 972 wide and centred at -500 + 28 + 486 = 14.
        made->gameObject().localPosition.x = left + indent + (list.x - indent) / 2;
        return made;
    };
    story->entryBlueprint = platform::Blueprint<platform::TextLabel>(
        [label](GameObject* under) { return label(under, EntryIndent, EntryFont, TextColor); });
    story->headingBlueprint = platform::Blueprint<platform::TextLabel>(
        [label](GameObject* under) { return label(under, 0, HeadingFont, Gold); });
    story->lineHeight = EntryFont * 1.4f;

    const Ref<Battle::UI::WhatHappened> storyRef = story;
    MakeFramedButton("BackButton", panel, "⬅️ Back", {-card.x / 2 + 120, top}, {180, 84}, ToggleColor)
        ->AddListener([storyRef] {
            if (storyRef) storyRef->Close();
        });
    panel->SetActive(false);
    return story;
}

}  // namespace battlescene
