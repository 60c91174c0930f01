#include "shop/Selectable.h"

#include "platform/Engine.h"
#include "shop/DragAndDrop.h"

Notification Selectable::OnSelected;
platform::Ref<Selectable> Selectable::selectedUnit;

void Selectable::OnPointerDown() {
    // Also when this object is the selected one: it is unselected and selected again.
    if (auto* selected = selectedUnit.Get()) selected->Unselect();
    Select();
}

void Selectable::OnDestroy() {
    if (selectedUnit.Get() != this) return;
    selectedUnit = nullptr;
    OnSelected.Invoke();
}

void Selectable::Select() {
    selectedUnit = this;
    if (auto* a = aura.Get()) a->SetActive(true);
    if (auto* o = outline.Get()) o->SetFloat(Thickness, widthOutline);
    OnSelected.Invoke();
}

void Selectable::Unselect() {
    if (auto* a = aura.Get()) a->SetActive(false);
    if (auto* o = outline.Get()) o->SetFloat(Thickness, 0);
    selectedUnit = nullptr;  // whichever object was selected
    OnSelected.Invoke();
}

namespace Menu::Interfaces {

void Deselector::OnPointerDown() {
    DragAndDrop::Unpick();  // a tap on the table puts down what a tap picked up
    auto* selected = Selectable::selectedUnit.Get();
    if (selected && !gameObject().engine().input.IsPointerOverScreenControl()) selected->Unselect();
}

}  // namespace Menu::Interfaces
