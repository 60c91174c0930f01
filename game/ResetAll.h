#pragma once

#include "platform/Component.h"

namespace Storage {

// Part of the main menu scene: a new run starts whenever the main menu is created.
class ResetAll : public platform::Component {
public:
    void Awake() override;
};

}  // namespace Storage
