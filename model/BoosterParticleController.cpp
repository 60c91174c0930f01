#include "model/BoosterParticleController.h"

#include "platform/GameObject.h"

void BoosterParticleController::Awake() { particle = GetComponent<platform::ParticleEffect>(); }

platform::ParticleEffect* BoosterParticleController::Particle() {
    // A unit may hand over its booster before this component's object was ever active (and awake).
    if (!particle) particle = GetComponent<platform::ParticleEffect>();
    return particle.Get();
}

void BoosterParticleController::SetSprite(const std::string& picture) {
    if (picture.empty()) return;
    sprite = picture;
    if (auto* effect = Particle()) {
        effect->sheetPicture = picture;
        if (!effect->IsPlaying()) effect->Play();
    }
}

void BoosterParticleController::Clear() {
    sprite.clear();
    if (auto* effect = Particle()) {
        effect->Stop();
        effect->sheetPicture.clear();
    }
}
