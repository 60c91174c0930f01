/*
 * Play, even while already playing, restamps the start time and raises the count.
 */
#include "platform/ui/ParticleEffect.h"

#include "platform/Engine.h"

namespace platform {

void ParticleEffect::Play() {
    playing_ = true;
    startTime_ = gameObject().engine().clock.Time();
    ++playCount_;
}

}  // namespace platform
