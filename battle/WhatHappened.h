#pragma once

#include <string_view>

#include "platform/Blueprint.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextLabel.h"

namespace Battle::UI {

// The match end's "What happened": the battle in words, turn by turn, in a list that scrolls by drag
// and wheel. Filled from the battle's chronicle each time it opens. Built by the battle overlay.
class WhatHappened : public platform::Component {
public:
    platform::Ref<platform::GameObject> panel;  // shown while open
    platform::Ref<platform::ScrollRect> viewport;
    platform::Blueprint<platform::TextLabel> headingBlueprint;
    platform::Blueprint<platform::TextLabel> entryBlueprint;
    float lineHeight = 34;  // of the entries' font size, at text size normal
    float gap = 8;          // between entries

    void Open();
    void Close();

    // How many lines `text` takes wrapped in `width` at `fontSize`, by a generous estimate (the
    // game does not measure text): tags take no room and a picture takes two letters' room.
    static int Lines(std::string_view text, float width, float fontSize);
};

}  // namespace Battle::UI
