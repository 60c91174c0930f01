/*
 * Turns the battle's chronicle into a scrolling list of labels. Open rebuilds the list from
 * nothing in two passes: the first creates the labels and adds up their heights as estimated by
 * Lines, the second places them once the total height is known. Close only hides the panel.
 */
#include "battle/WhatHappened.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleStory.h"
#include "battle/Master.h"
#include "platform/Engine.h"

namespace Battle::UI {

namespace {
// Wider than DejaVu Sans's average letter, so that an estimate errs toward room to spare.
constexpr float LetterWidth = 0.6f;
}  // namespace

int WhatHappened::Lines(std::string_view text, float width, float fontSize) {
    float letters = 0;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte of a UTF-8 sequence gives its length, so a multi-byte letter counts once.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        if (lead == '<') inTag = true;
        if (!inTag) {
            // Four-byte letters and the symbols from U+2600 are pictures; U+FE0F and the joiners are not drawn.
            const bool joiner = length == 3 && (text.compare(i, 3, "\uFE0F") == 0 || text.compare(i, 3, "\u200D") == 0);
            const bool picture = length == 4 || (length == 3 && lead == 0xe2 && static_cast<unsigned char>(text[i + 1]) >= 0x98);
            letters += joiner ? 0.f : picture ? 2.f : 1.f;
        }
        // Cleared only after the counting above, so the closing bracket takes no room either.
        if (lead == '>') inTag = false;
        i += length;
    }
    // At width 360 and font size 20 a line holds 360 / (0.6 * 20) = 30 letters, so 61 letters take
    // 3 lines. Empty text still takes one.
    const float perLine = std::max(1.f, width / (LetterWidth * fontSize));
    return std::max(1, static_cast<int>(std::ceil(letters / perLine)));
}

void WhatHappened::Open() {
    auto& engine = gameObject().engine();
    platform::ScrollRect* list = viewport.Get();
    const Master* master = engine.FindObjectOfType<Master>();
    if (!list || !master) return;
    platform::GameObject* content = list->content.Get();
    if (!content) return;
    for (const auto& child : content->Children()) child->Destroy();

    // Laid out from the top; each label is as tall as its lines.
    const auto story = BattleStory::Tell(master->chronicle.Events(), BattleStory::Style::Rich);
    std::vector<std::pair<platform::TextLabel*, float>> placed;
    float top = 0;
    for (const auto& entry : story) {
        const auto& blueprint = entry.heading ? headingBlueprint : entryBlueprint;
        platform::TextLabel* label = blueprint.Instantiate(content);
        label->SetText(entry.text);
        const float font = label->fontSize * engine.textScale;
        const float height = static_cast<float>(Lines(entry.text, label->size.x, font)) * lineHeight * font / label->fontSize;
        label->size.y = height;
        // A heading gets a second gap above it, except at the top of the list.
        if (entry.heading && top > 0) top += gap;
        placed.emplace_back(label, top + height / 2);
        top += height + gap;
    }
    list->contentSize = {list->size.x, top};
    for (auto& [label, middle] : placed) {
        auto& object = label->gameObject();
        // Stored middles count down from the top, while positions count up from the content's
        // centre: in a list 200 tall, a middle of 17 lands at 100 - 17 = 83.
        object.localPosition = {object.localPosition.x, top / 2 - middle, object.localPosition.z};
    }
    list->SetScroll({0, 0});
    if (auto* shown = panel.Get()) shown->SetActive(true);
}

void WhatHappened::Close() {
    if (auto* shown = panel.Get()) shown->SetActive(false);
}

}  // namespace Battle::UI
