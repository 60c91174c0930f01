/*
 * Builds tween sequences and returns at once; the visible work happens later, as the sequences
 * play. The callbacks hold labels and objects through Ref and test them before use, because a
 * screen may be destroyed in the meantime. The caller's callback still runs when its label or
 * object is gone.
 */
#include "game/GameAnims.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

void GameAnims::lerpTextLabel(platform::TextLabel* textLabel, double oldValue, double newValue, int /*roundValue*/,
                              std::function<void()> callback, float lerpEndValue, platform::TextLabel* richLabel) {
    const platform::Ref<platform::TextLabel> plain = textLabel, rich = richLabel;
    const platform::Ref<platform::TextLabel> target = textLabel ? plain : rich;
    auto writeFinal = [plain, rich, newValue, callback = std::move(callback)] {
        if (auto* label = plain ? plain.Get() : rich.Get()) label->SetText(fmt::format("{}", newValue));
        if (callback) callback();
    };

    const float dt = platform::Engine::Current().clock.DeltaTime();
    // Written as a negation so that a NaN step also takes this exit.
    if (!(dt > 0)) {
        // Counting in steps of zero would never end (a paused clock): show the end value at once.
        writeFinal();
        return;
    }

    auto sequence = platform::Tween::Sequence();
    // float like the time step, so the number of steps is the one the step size gives
    float sum = 0;
    // All texts are worked out now, using this frame's step throughout. Progress grows by dt for
    // every dt waited, so lerpEndValue is also roughly the running time in seconds.
    while (sum <= lerpEndValue) {
        sum += dt;
        // Counting from 0 to 10 with dt 0.25, the first values 2.5, 5 and 7.5 show as 2, 5 and 8.
        // Negative values are held at 0, since converting them to an unsigned type is undefined.
        const double value = (newValue - oldValue) * sum + oldValue;
        // nearbyint rounds halves to even in the default rounding mode
        const auto shown = static_cast<std::uint64_t>(std::max(0.0, std::nearbyint(value)));
        sequence.AppendInterval(dt);
        sequence.AppendCallback([target, shown] {
            if (auto* label = target.Get()) label->SetText(fmt::format("{}", shown));
        });
    }
    // One more interval keeps the last counted value on screen before the exact one replaces it.
    sequence.AppendInterval(dt);
    sequence.AppendCallback(std::move(writeFinal));
}

void GameAnims::moveLabelAnimation(const platform::Blueprint<platform::TextLabel>& blueprint,
                                   platform::GameObject* parent, platform::GameObject* gemBar,
                                   platform::Vec3 startPos, platform::Vec3 endPos, float time,
                                   std::function<void()> callback) {
    platform::GameObject* copy = &blueprint.Instantiate(parent)->gameObject();
    copy->localEulerAngles = {};
    // Starts at zero size so the first tween can grow it into view.
    copy->localScale = {0, 0, 0};
    copy->localPosition = startPos;
    copy->SetActive(true);

    const platform::Ref<platform::GameObject> copyRef = copy;
    auto sequence = platform::Tween::Sequence();
    // The parts run one after another: with time 1 the callback comes after about 1.45 s, or 1.2 s
    // when there is no gemBar to bump.
    sequence.Append(platform::Tween::Scale(copy, 1.f, 0.1f));
    sequence.Append(platform::Tween::LocalMove(copy, endPos, time));
    sequence.Append(platform::Tween::Scale(copy, 0.f, 0.1f));
    if (gemBar) sequence.Append(platform::Tween::PunchScale(gemBar, {0.2f, 0.2f, 0.2f}, 0.25f, 15, 1));
    sequence.AppendCallback([copyRef, callback = std::move(callback)] {
        if (auto* object = copyRef.Get()) object->Destroy();
        if (callback) callback();
    });
}
