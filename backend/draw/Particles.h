#pragma once

#include "platform/Math.h"

namespace platform {
class ParticleEffect;
}

namespace backend {

// One particle of a burst at a moment, relative to the effect's position, in world units.
struct Particle {
    platform::Vec2 offset;
    float size = 0;   // world units
    float alpha = 0;
    float rotation = 0;
};

// Particle `index` of `effect`, `age` seconds (scaled) after it was played. The same play gives
// the same particles every time it is drawn, so nothing about them is stored. False when the
// particle is not alive at that age.
bool ParticleAt(const platform::ParticleEffect& effect, int index, double age, Particle& out);

// Whether anything of the effect is still to be drawn at `age`.
bool ParticlesAlive(const platform::ParticleEffect& effect, double age);

}  // namespace backend
