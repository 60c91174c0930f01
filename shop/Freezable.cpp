/*
 * Switches aura and flag before calling onFreeze, which sees the new state.
 */
#include "shop/Freezable.h"

#include "shop/MenuUI.h"

void Freezable::SetIsFrozen(bool value) {
    if (auto* aura = frozenAura.Get()) aura->SetActive(value);
    isFrozen = value;
    if (MenuUI::onFreeze) MenuUI::onFreeze();
}
