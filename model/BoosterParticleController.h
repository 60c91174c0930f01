#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/ParticleEffect.h"

// Sits next to a particle effect and makes its particles show a picture: the carried booster, or the
// weakened mark of a battle unit.
class BoosterParticleController : public platform::Component {
public:
    void Awake() override;

    const std::string& Sprite() const { return sprite; }
    // An empty picture is ignored, so the effect keeps its previous picture.
    void SetSprite(const std::string& picture);
    // No picture and no particles, until the next SetSprite.
    void Clear();

private:
    platform::ParticleEffect* Particle();

    platform::Ref<platform::ParticleEffect> particle;
    std::string sprite;
};
