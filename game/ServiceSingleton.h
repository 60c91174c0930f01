#pragma once

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

// The rule every service follows: the first copy becomes the instance and survives scene loads; a
// later copy, while the instance lives, removes its own scene object. Returns whether `candidate` is
// the instance. The instance is a weak handle, so a destroyed service reads as absent.
template <class T>
bool ClaimInstance(platform::Ref<T>& instance, T* candidate) {
    if (instance && instance.Get() != candidate) {
        candidate->gameObject().Destroy();
        return false;
    }
    instance = candidate;
    candidate->gameObject().engine().DontDestroyOnLoad(&candidate->gameObject());
    return true;
}
