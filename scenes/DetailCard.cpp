/*
 * Builds the object tree of a unit's detail card and returns the Game::UnitDetail whose fields
 * point at the picture and labels just made. BuildDetailCard lays the parts out inside a box the
 * caller sized. BuildModalDetailCard makes a dimmed modal with a panel on it, then calls
 * BuildDetailCard with the panel as the box and the modal as the object that carries the
 * component. The labels start empty, so the card has no unit to show until those fields are
 * filled.
 */
#include "scenes/DetailCard.h"

#include "platform/Ref.h"
#include "scenes/Palette.h"
#include "scenes/ScreenBuilders.h"
#include "scenes/WorldBuilders.h"

using platform::Color;
using platform::GameObject;
using platform::TextAlign;
using platform::Vec2;
using platform::Vec3;

namespace {

const Color RuleColor = Color::FromRgba(0xd4a24c80);
const Color DimColor = Color::FromRgba(0x000000b0);

platform::TextLabel* Line(const std::string& name, GameObject* parent, Vec3 at, float fontSize, Vec2 box, int order,
                          Color color = palette::TextColor, TextAlign align = TextAlign::Left) {
    platform::TextLabel* label = screen::MakeLabel(name, parent, "", at, fontSize, box);
    label->color = color;
    label->align = align;
    label->sortingOrder = order;
    return label;
}

}  // namespace

namespace cards {

Game::UnitDetail* BuildDetailCard(GameObject* object, Vec2 size, int order, GameObject* shown) {
    auto* detail = (shown ? shown : object)->AddComponent<Game::UnitDetail>();
    // Positions are relative to the centre of `object`, with y growing upwards. A box of 800 by
    // 640 gives top 320, left -400 and inner 772, a margin of 14 on either side.
    const float top = size.y / 2, left = -size.x / 2, inner = size.x - 28;
    screen::MakeShape("PicturePlate", object, "circle", {left + 50, top - 50}, {80, 80}, palette::Shade, order);
    detail->picture = screen::MakeImage("Picture", object, "", {left + 50, top - 50}, {66, 66});
    detail->picture->sortingOrder = order + 1;
    // Centring on 50 with a width of size.x - 128 puts the column's left edge 24 past the picture
    // plate and its right edge 14 inside the box, whatever the width. At 800 it runs from -286 to
    // 386.
    const float textX = 50, textWidth = size.x - 128;
    detail->name = Line("Name", object, {textX, top - 34}, 28, {textWidth, 38}, order + 1, palette::TitleColor);
    detail->name->oneLine = true;
    detail->tier = Line("Tier", object, {textX, top - 68}, 22, {textWidth, 30}, order + 1, palette::Gold);
    detail->tier->oneLine = true;
    detail->stats = Line("Stats", object, {0, top - 108}, 26, {inner, 34}, order + 1, palette::TextColor, TextAlign::Center);
    detail->level = Line("Level", object, {0, top - 138}, 22, {inner, 28}, order + 1, palette::MutedTextColor, TextAlign::Center);
    screen::MakeShape("Rule", object, "rect", {0, top - 156}, {inner, 2}, RuleColor, order + 1);
    const float bottom = -size.y / 2;
    // The skills, and the description after them, fill what lies between the rule and the value.
    const float skillsTop = top - 162, skillsBottom = bottom + 40;
    // For a height of 640 the band runs from 158 down to -280, so the label is 438 high and
    // centred on -61. The height is size.y - 202, so a box must be taller than 202 to leave room
    // here.
    detail->skills = Line("Skills", object, {0, (skillsTop + skillsBottom) / 2}, 22, {inner, skillsTop - skillsBottom},
                          order + 1);
    detail->skills->rich = true;
    detail->value = Line("Value", object, {0, bottom + 20}, 22, {inner, 30}, order + 1, palette::PriceColor,
                         TextAlign::Center);
    return detail;
}

Game::UnitDetail* BuildModalDetailCard(GameObject* canvas, Vec2 screenSize) {
    GameObject* modal = screen::Make("DetailCard", canvas, {screenSize.x / 2, screenSize.y / 2});
    screen::PressBlocker* blocker = screen::MakePressBlocker(modal, DimColor);
    const platform::Ref<GameObject> modalRef = modal;
    blocker->onPress = [modalRef] {
        if (modalRef) modalRef->SetActive(false);
    };
    const Vec2 size{800, 640};
    GameObject* card = screen::Make("Card", modal);
    auto* panel = card->AddComponent<platform::Image>();
    panel->size = size;
    panel->color = palette::PopUpColor;
    panel->sortingOrder = 61;
    screen::MakeFrame(card, size, palette::RimColor, 4, 62);
    Game::UnitDetail* detail = BuildDetailCard(card, size, 62, modal);
    // The hint hangs below the card, 26 under its lower edge, so its parent is the modal and not
    // the card.
    platform::TextLabel* hint = Line("CloseHint", modal, {0, -size.y / 2 - 26}, 22, {400, 30}, 62, palette::MutedTextColor,
                                     TextAlign::Center);
    hint->text = "Tap anywhere to close";
    modal->SetActive(false);
    return detail;
}

}  // namespace cards
