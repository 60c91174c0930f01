/*
 * Gives the pose of an animated object purely from the trigger's name and the time since it fired,
 * so no animation state is kept between frames. LookAfterTrigger finds the trigger's row in a
 * table, turns the age into a progress u from 0 to 1 and hands it to the row's curve. LookTints
 * samples the same rows halfway through to learn their colours, so a new row serves both.
 */
#include "backend/draw/AnimationLooks.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

constexpr float Pi = 3.14159265f;

float Bump(float u) { return std::sin(Pi * u); }  // 0 -> 1 -> 0

Look Lunge(float u, float direction) {
    Look look;
    // Quick wind-up back, strike forward, settle.
    const float strike = u < 0.2f ? -0.15f * (u / 0.2f) : 0.6f * Bump((u - 0.2f) / 0.8f);
    look.offset = {direction * strike, 0.08f * Bump(u)};
    look.rotation = -direction * 8 * Bump(u);
    return look;
}

// Three full swings sideways that shrink to nothing while the red flash fades: green and blue
// climb from 0.35 at u = 0 back to 1 at u = 1.
Look Hurt(float u) {
    Look look;
    look.offset.x = 0.12f * std::sin(u * 6 * Pi) * (1 - u);
    const float flash = 1 - u;
    look.tint = {1, 1 - 0.65f * flash, 1 - 0.65f * flash, 1};
    return look;
}

Look Pulse(float u, float amount, platform::Color tint) {
    Look look;
    look.scale = 1 + amount * Bump(u);
    const float k = Bump(u);
    look.tint = {platform::Lerp(1.f, tint.r, k), platform::Lerp(1.f, tint.g, k), platform::Lerp(1.f, tint.b, k), 1};
    return look;
}

Look Fall(float u, float direction) {
    Look look;
    look.scale = 1 - 0.6f * u;
    look.rotation = direction * 80 * u;
    look.offset.y = -0.4f * u * u;
    look.alpha = 1 - u;
    return look;
}

Look Pop(float u) {
    // Overshoots a little before it settles at full size.
    Look look;
    // With v running from -1 to 0 the curve starts at 1 - 2.70158 + 1.70158 = 0 and ends at 1; the
    // clamp keeps rounding from giving a negative scale.
    const float c = 1.70158f, v = u - 1;
    look.scale = std::max(0.f, 1 + (c + 1) * v * v * v + c * v * v);
    return look;
}

Look Hop(float u) {
    Look look;
    look.offset.y = 0.35f * Bump(u);
    look.scale = 1 + 0.1f * Bump(u);
    return look;
}

struct Entry {
    std::string_view trigger;
    float duration;
    // Past the duration, keep the pose at u = 1 instead of the rest look; for Fall that pose has
    // alpha 0, so the object stays invisible.
    bool hold;
    Look (*at)(float u);
};

const Entry kTable[] = {
    {"DoDamageRight", 0.35f, false, [](float u) { return Lunge(u, 1); }},
    {"DoDamageLeft", 0.35f, false, [](float u) { return Lunge(u, -1); }},
    {"GetDamage", 0.4f, false, Hurt},
    {"GetHeal", 0.45f, false, [](float u) { return Pulse(u, 0.2f, {0.55f, 1, 0.55f, 1}); }},
    {"GetIncreaseDamage", 0.45f, false, [](float u) { return Pulse(u, 0.25f, {1, 0.7f, 0.35f, 1}); }},
    {"GetDecreaseDamage", 0.45f, false, [](float u) { return Pulse(u, -0.15f, {0.7f, 0.55f, 1, 1}); }},
    {"Cast", 0.4f, false, Hop},
    {"Spawn", 0.35f, false, Pop},
    {"GiveBooster", 0.45f, false, [](float u) { return Pulse(u, 0.18f, {1, 0.9f, 0.45f, 1}); }},
    {"DiePlayer", 0.5f, true, [](float u) { return Fall(u, 1); }},
    {"DieEnemy", 0.5f, true, [](float u) { return Fall(u, -1); }},
    {"DieOnSkill", 0.5f, true, [](float u) { return Fall(u, 1); }},
};

}  // namespace

Look LookAfterTrigger(std::string_view trigger, double age) {
    if (trigger.empty() || age < 0) return {};
    const Entry* entry = nullptr;
    for (const Entry& e : kTable)
        if (e.trigger == trigger) entry = &e;
    static const Entry pulse{"", 0.25f, false, [](float u) { return Pulse(u, 0.12f, {1, 1, 1, 1}); }};
    if (!entry) entry = &pulse;
    if (age >= entry->duration) return entry->hold ? entry->at(1) : Look{};
    // GetHeal at an age of 0.225 seconds out of 0.45 gives u = 0.5, the peak of its pulse.
    return entry->at(static_cast<float>(age / entry->duration));
}

std::vector<platform::Color> LookTints() {
    std::vector<platform::Color> tints;
    for (const Entry& e : kTable) {
        const platform::Color tint = e.at(0.5f).tint;  // every look that tints does so halfway
        if (tint != platform::Color{} && std::find(tints.begin(), tints.end(), tint) == tints.end()) tints.push_back(tint);
    }
    return tints;
}

}  // namespace backend
