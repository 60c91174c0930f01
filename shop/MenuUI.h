#pragma once

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

class Booster;
class DragAndDrop;
class MasterMenu;
class MenuUnit;
class Selectable;

// The shop screen: the sell, freeze and unfreeze buttons that follow the selection, and the run
// counters in the header.
class MenuUI : public platform::Component {
public:
    // Raised by every frozen-flag write; set only while the shop screen is enabled.
    static std::function<void()> onFreeze;
    // Raised after drops onto team cells and by booster trades; set only while the screen is enabled.
    static std::function<void()> onSell;

    platform::Ref<platform::Button> freezeBtn;
    platform::Ref<platform::Button> unfreezeBtn;
    platform::Ref<platform::Button> sellBtn;
    platform::Ref<platform::TextLabel> hearts;
    platform::Ref<platform::TextLabel> time;
    platform::Ref<platform::TextLabel> win;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Sell();    // the sell button
    void Freeze();  // the freeze and unfreeze buttons
    void UpdateBtn();

    // A button is shown or hidden with its picture; a hidden one takes no presses either.
    static void SetShown(platform::Button* button, bool shown);
    static bool IsShown(const platform::Button* button);

private:
    // The selected object's unit or booster and its holder, looked up once per object selected:
    // the buttons follow the selection on every trade, freeze and drop.
    struct Selected {
        platform::Ref<Selectable> selectable;
        platform::Ref<MenuUnit> unit;
        platform::Ref<Booster> booster;
        platform::Ref<DragAndDrop> holder;
    };
    const Selected& Look(Selectable& selectable);

    platform::Ref<MasterMenu> masterMenu;
    Selected looked;
};

// A screen element that hides itself when the pointer goes down on it.
class PointerBlocked : public platform::ScreenControl {
public:
    void OnPointerDown() override;
};

// A notice that hides itself at the next press anywhere, whatever else that press does.
class HidesOnAnyPress : public platform::Component {
public:
    void OnEnable() override;
    void Update() override;

private:
    bool wasHeld = false;
};
