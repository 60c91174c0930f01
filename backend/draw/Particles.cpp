/*
 * Works out a particle's place and look from the effect's settings, its play count, the particle's
 * index and the age alone, so particles can be asked for in any order. ParticleAt does not look at
 * IsPlaying, which is left to ParticlesAlive.
 */
#include "backend/draw/Particles.h"

#include <cmath>
#include <cstdint>

#include "platform/ui/ParticleEffect.h"

namespace backend {

namespace {

// A stateless hash so a particle's spread depends only on the play and its index.
float Hash01(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 24 bits fit a float exactly, so the result runs from 0 to 1, both included.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

constexpr float Pi = 3.14159265f;

}  // namespace

bool ParticlesAlive(const platform::ParticleEffect& effect, double age) {
    return effect.IsPlaying() && age >= 0 && (effect.looping || age < effect.lifetime);
}

bool ParticleAt(const platform::ParticleEffect& effect, int index, double age, Particle& out) {
    if (effect.lifetime <= 0 || age < 0 || index < 0 || index >= effect.burstCount) return false;
    const auto play = static_cast<std::uint32_t>(effect.PlayCount());
    auto i = static_cast<std::uint32_t>(index);
    double t = age;
    if (effect.looping) {
        // A stream: particles are born one after another through each cycle.
        const double birth = effect.lifetime * index / effect.burstCount;
        if (t < birth) return false;
        const double sinceBirth = t - birth;
        const auto cycle = static_cast<std::uint32_t>(sinceBirth / effect.lifetime);
        // With a lifetime of 2 and 4 particles, index 1 is born at 0.5; at age 3 it is 0.5 into
        // its second life.
        t = sinceBirth - cycle * static_cast<double>(effect.lifetime);
        // A new hash input each cycle, so a reborn particle does not repeat its last flight.
        i += cycle * 7919u;
    } else if (t >= effect.lifetime) {
        return false;
    }
    const float u = static_cast<float>(t / effect.lifetime);
    // Each index owns an equal slice of the circle: of 4 particles, index 1 flies between 90 and
    // 162 degrees.
    const float angle = 2 * Pi * (static_cast<float>(index) + 0.8f * Hash01(play, i)) / static_cast<float>(effect.burstCount);
    const float speed = effect.speed * (0.55f + 0.45f * Hash01(play + 1, i));
    const float tf = static_cast<float>(t);
    // Slows down as it goes and sinks a little.
    const float distance = speed * tf * (1 - 0.5f * u);
    out.offset = {std::cos(angle) * distance, std::sin(angle) * distance - 0.8f * tf * tf};
    const float base = effect.sheetPicture.empty() ? 0.16f : 0.4f;
    out.size = base * (0.7f + 0.6f * Hash01(play + 2, i)) * (1 - 0.5f * u);
    out.alpha = 1 - u * u;
    out.rotation = 360 * Hash01(play + 3, i) + 180 * tf;
    return true;
}

}  // namespace backend
