/*
 * Picks the pictures for a tier and switches the badge between die and level. SetTier updates both
 * icons, hidden or not, so a later switch needs no refresh.
 */
#include "model/TierView.h"

namespace Game {

namespace {
std::string PictureOfTier(const std::vector<std::string>& pictures, std::int32_t tier) {
    // Tiers count from 1: with six pictures, tier 6 reads entry 5, while 0 and 7 give an empty
    // name.
    if (tier < 1 || static_cast<std::size_t>(tier) > pictures.size()) return {};
    return pictures[static_cast<std::size_t>(tier) - 1];
}

void Show(const platform::Sprite* sprite, bool visible) {
    if (sprite) sprite->gameObject().SetActive(visible);
}
}  // namespace

void TierView::SetTier(std::int32_t value) {
    tier = value;
    if (diceIcon) diceIcon->picture = PictureOfTier(diceIcons, value);
    if (lvlIcon) lvlIcon->picture = PictureOfTier(lvlIcons, value);
}

void TierView::ChangeIconToDice() {
    Show(lvlIcon.Get(), false);
    Show(diceIcon.Get(), true);
    if (expBar) expBar->SetActive(false);
}

void TierView::ChangeIconToLvl() {
    Show(diceIcon.Get(), false);
    Show(lvlIcon.Get(), true);
    if (expBar) expBar->SetActive(true);
}

}  // namespace Game
