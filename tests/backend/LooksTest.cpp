/*
 * Checks the values behind animations, particles and sounds without drawing or playing anything.
 * Looks and particles are asked for at a given time, so a test jumps straight to a moment instead
 * of running frames up to it. Sounds come as whole buffers of samples, which the tests measure and
 * compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "backend/draw/AnimationLooks.h"
#include "backend/draw/Particles.h"
#include "platform/Engine.h"
#include "platform/ui/ParticleEffect.h"

#include "backend/audio/SoundSynth.h"

namespace {

using backend::LookAfterTrigger;

TEST(AnimationLooks, StrikesLeanTowardsTheEnemyAndEveryAnimationSettles) {
    EXPECT_GT(LookAfterTrigger("DoDamageRight", 0.17).offset.x, 0.2f);
    EXPECT_LT(LookAfterTrigger("DoDamageLeft", 0.17).offset.x, -0.2f);
    // The falls are not in this list, as they end at alpha 0 instead of back at rest.
    for (const char* trigger : {"DoDamageRight", "DoDamageLeft", "GetDamage", "GetHeal", "GetIncreaseDamage",
                                "GetDecreaseDamage", "Cast", "Spawn", "SomethingNew"}) {
        const auto look = LookAfterTrigger(trigger, 5);
        EXPECT_EQ(look.offset, platform::Vec2{}) << trigger;
        EXPECT_FLOAT_EQ(look.scale, 1) << trigger;
        EXPECT_FLOAT_EQ(look.alpha, 1) << trigger;
    }
    EXPECT_NE(LookAfterTrigger("SomethingNew", 0.1).scale, 1.f);  // an unknown trigger still shows
    // An empty trigger is not treated like an unknown one: it leaves the scale at 1.
    EXPECT_FLOAT_EQ(LookAfterTrigger("", 0.1).scale, 1);
}

TEST(AnimationLooks, FallsHoldTheirLastPose) {
    for (const char* trigger : {"DiePlayer", "DieEnemy", "DieOnSkill"}) {
        EXPECT_FLOAT_EQ(LookAfterTrigger(trigger, 0).alpha, 1) << trigger;
        EXPECT_FLOAT_EQ(LookAfterTrigger(trigger, 3).alpha, 0) << trigger;
    }
}

TEST(AnimationLooks, SpawnGrowsFromNothing) {
    EXPECT_FLOAT_EQ(LookAfterTrigger("Spawn", 0).scale, 0);
    EXPECT_GT(LookAfterTrigger("Spawn", 0.25).scale, 1);  // overshoots before it settles
}

TEST(Particles, ABurstIsTheSameEveryTimeItIsDrawnAndEndsWithItsLifetime) {
    platform::Engine engine;
    auto* effect = engine.CreateObject("burst")->AddComponent<platform::ParticleEffect>();
    effect->burstCount = 8;
    effect->lifetime = 0.5f;
    effect->Play();
    backend::Particle a, b;
    ASSERT_TRUE(backend::ParticleAt(*effect, 3, 0.2, a));
    ASSERT_TRUE(backend::ParticleAt(*effect, 3, 0.2, b));
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_GT(a.offset.Length(), 0.1f);
    EXPECT_LT(a.alpha, 1);
    // The end of the lifetime is exclusive: at 0.5 the particle is already gone.
    EXPECT_FALSE(backend::ParticleAt(*effect, 3, 0.5, a));
    EXPECT_FALSE(backend::ParticlesAlive(*effect, 0.6));
    // Set after Play and still obeyed, so looping is read when the particles are asked for.
    effect->looping = true;
    EXPECT_TRUE(backend::ParticlesAlive(*effect, 10));
    int alive = 0;
    for (int i = 0; i < 8; ++i) alive += backend::ParticleAt(*effect, i, 10.1, a);
    EXPECT_EQ(alive, 8);  // a stream keeps every particle going
}

TEST(SoundSynth, TheHitIsAShortLoudSoundThatFadesOut) {
    const auto hit = backend::SynthesiseClip("hit", 44100);
    // More than 2205 samples (50 ms) and fewer than 22050 (half a second). Stopping here on a
    // shorter clip also keeps `tenth` at 220 or more, so `energy` never divides by zero.
    ASSERT_GT(hit.size(), 44100u / 20);
    EXPECT_LT(hit.size(), 44100u / 2);
    // The mean absolute sample, not the sum, so the 3000 below does not depend on the clip's
    // length.
    const auto energy = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += std::abs(static_cast<double>(hit[i]));
        return sum / static_cast<double>(to - from);
    };
    const std::size_t tenth = hit.size() / 10;
    EXPECT_GT(energy(0, tenth), 3000);
    EXPECT_GT(energy(0, tenth), 10 * energy(hit.size() - tenth, hit.size()));
    // Made twice, the clip must match sample for sample, so anything random in it has to repeat.
    EXPECT_EQ(hit, backend::SynthesiseClip("hit", 44100));
    EXPECT_NE(backend::SynthesiseClip("chime", 44100), backend::SynthesiseClip("gong", 44100));
}


TEST(SoundSynth, TheTavernMusicIsAQuietLongLoopWithoutASeam) {
    const auto music = backend::SynthesiseClip(backend::TavernMusic, 22050);
    // 22050 samples a second for 8 seconds is 176400.
    ASSERT_GT(music.size(), 22050u * 8);  // long enough not to tire at once
    // The loop's end runs into its start: the wave steps no further where it wraps than inside.
    int steepest = 0;
    for (std::size_t i = 1; i < music.size(); ++i) steepest = std::max(steepest, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), steepest);
    EXPECT_EQ(music, backend::SynthesiseClip(backend::TavernMusic, 22050));
}

// The browser makes the loop over many frames; it must be the loop made whole, to the sample.
TEST(SoundSynth, TheMusicMadeAFewNotesAtATimeIsTheWholeLoop) {
    backend::MusicLoopMaker music(22050);
    // Starts at 1 because the call that returns true ends the loop without being counted in its
    // body.
    int steps = 1;
    while (!music.Step(20000)) ++steps;
    // Without this, a maker that did everything in its first call would pass the comparison below.
    EXPECT_GT(steps, 10);
    EXPECT_TRUE(music.Done());
    EXPECT_EQ(music.Pcm(), backend::SynthesiseClip(backend::TavernMusic, 22050));
}


}  // namespace
