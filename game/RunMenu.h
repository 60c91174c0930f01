#pragma once

#include <functional>

#include "game/GetRewardPanel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

// The menu of the shop and the battle. Its button, or Escape (a phone's back button), opens it over
// the scene, which stands still meanwhile; Resume goes on where the scene stood, Settings opens the
// settings over it, and Abandon run asks first and then ends the run as losing the last heart does:
// no hearts left and the run summary, which leads to the main menu. Escape steps back one panel.
//
// Most scenes end without the menu ever being opened, so its panels are made when it first opens.
class RunMenu : public platform::Component {
public:
    platform::Ref<platform::GameObject> button;        // while it is hidden, Escape does nothing
    platform::Ref<platform::GameObject> panel;         // Resume, Settings, Abandon run
    platform::Ref<platform::GameObject> confirmation;  // asks before abandoning
    platform::Ref<platform::GameObject> settings;
    platform::Ref<GetRewardPanel> runSummary;
    // Makes and sets `panel`, `confirmation` and `settings`; run once, before the first of them shows.
    std::function<void(RunMenu&)> buildPanels;

    void Update() override;
    // Only a key pressed this frame moves it.
    bool Resting() const override;

    void Open();
    void Resume();
    void OpenSettings();
    void AskToAbandon();
    void KeepPlaying();  // the confirmation's No
    void Abandon();      // the confirmation's Yes

    bool IsOpen() const { return open; }

private:
    void BuildPanels();
    static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }
    static void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
        if (auto* target = object.Get()) target->SetActive(shown);
    }

    bool open = false;
    float resumeTimeScale = 1;  // the scene's own, paused or not, given back on Resume
};
