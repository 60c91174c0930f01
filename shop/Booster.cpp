/*
 * Turns a booster template into a shop offer and carries out its purchase. Awake puts the offer
 * into its drag holder, through which slots and drops reach it; the frozen state lives in
 * Freezable alone, so an offer without that component reads as not frozen.
 */
#include "shop/Booster.h"

#include "platform/GameObject.h"
#include "game/CoinManager.h"
#include "shop/DragAndDrop.h"
#include "shop/Freezable.h"
#include "shop/MenuUI.h"

void Booster::Awake() {
    if (!dragAndDrop) dragAndDrop = GetComponent<DragAndDrop>();
    if (auto* holder = dragAndDrop.Get()) holder->slotable = this;
    freezable = GetComponent<Freezable>();
}

// With null only the template pointer changes; the other fields keep their former values.
void Booster::Construct(BoosterTemplate* value) {
    boosterTemplate = value;
    if (!value) return;
    name = value->name;
    tier = value->tier;
    description = value->description;
    skill = value->skill;
    if (auto* s = sprite.Get()) s->picture = value->sprite;
    if (auto* view = tierView.Get()) {
        view->SetTier(tier);
        view->ChangeIconToDice();
    }
}

bool Booster::IsFrozen() const {
    const Freezable* f = freezable.Get();
    return f && f->IsFrozen();
}

void Booster::SetIsFrozen(bool value) {
    if (auto* f = freezable.Get()) f->SetIsFrozen(value);
}

void Booster::Sell() {
    if (MenuUI::onSell) MenuUI::onSell();
}

void Booster::Buy() {
    if (auto* purse = coinManager.Get()) purse->Lose(BoosterPrice);
    SetIsFrozen(false);
    if (MenuUI::onSell) MenuUI::onSell();
    // Still present for the rest of the frame, while the unit eats it.
    gameObject().Destroy();
}
