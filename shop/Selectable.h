#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/ui/Material.h"
#include "shop/Notification.h"

// The shop's single selection: pressing a unit or booster selects it, the background clears it.
class Selectable : public platform::Component {
public:
    // Raised whenever the selection is set or cleared.
    static Notification OnSelected;
    // None once the selected object is destroyed; its destruction notifies like an Unselect, so the
    // buttons and pop-ups never point at an object that is gone.
    static platform::Ref<Selectable> selectedUnit;
    // The outline material's parameter that draws nothing at 0.
    static constexpr const char* Thickness = "_Thickness";

    platform::Ref<platform::GameObject> aura;
    platform::Ref<platform::Material> outline;
    float widthOutline = 0.05f;

    void OnPointerDown() override;
    void OnDestroy() override;
    void Select();
    void Unselect();
};

namespace Menu::Interfaces {

// On the shop background: a press there clears the selection, unless it lands on a screen control.
class Deselector : public platform::Component {
public:
    void OnPointerDown() override;
};

}  // namespace Menu::Interfaces
