#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/TextLabel.h"

// The shop's coin purse: the count, its display, spending, earning and the not-enough notice.
class CoinManager : public platform::Component {
public:
    platform::Ref<platform::TextLabel> coinDisplay;
    int count = 100;  // coins every shop turn starts with; the scene authors its own
    platform::Ref<platform::TextLabel> notEnoughText;
    float notEnoughTime = 1.5f;
    // Spending is allowed; the controller sets it after its opening roll, which makes that roll free.
    bool readyToBuy = false;

    void Awake() override;

    void Earn(int coin);
    void Lose(int coin);
    // A failed check always shows the notice, whoever asks.
    bool AtLeast(int coin);

private:
    static platform::Routine Show(platform::Ref<platform::GameObject> target, float time);
    void Display();

    platform::RoutineHandle notice_;
};
