#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

using namespace platform;

namespace {

// Moves a little every frame, as units and projectiles do.
struct Drift : Component {
    float speed = 1;
    void Update() override {
        GameObject& o = gameObject();
        o.localPosition.x += speed * o.engine().clock.DeltaTime();
        if (o.localPosition.x > 10) o.localPosition.x = -10;
    }
};

// Reads its parent's world position every frame, as markers that follow a unit do.
struct Follow : Component {
    Vec3 seen;
    void Update() override { seen = gameObject().Position(); }
};

Routine Pulse(double seconds, int* counter) {
    for (;;) {
        co_await WaitSeconds{seconds};
        ++*counter;
    }
}

Routine EveryFrame(int* counter) {
    for (;;) {
        co_await NextFrame{};
        ++*counter;
    }
}

// 200 objects in 50 small trees (a root and three children), two components each, half of
// them with an Update; 100 routines, half waiting seconds and half a frame at a time.
void BuildScene(Engine& engine, int* counter) {
    Engine::BuildScope scope(engine);
    for (int tree = 0; tree < 50; ++tree) {
        GameObject* root = engine.CreateObject(fmt::format("unit {}", tree));
        root->localPosition = {static_cast<float>(tree % 10), static_cast<float>(tree / 10), 0};
        root->AddComponent<Sprite>()->picture = "circle";
        root->AddComponent<Drift>()->speed = 0.5f + tree % 3;
        for (int i = 0; i < 3; ++i) {
            GameObject* child = engine.CreateObject("part", root);
            child->localPosition = {0, 0.5f * static_cast<float>(i), 0};
            child->AddComponent<Sprite>();
            if (i == 0) child->AddComponent<Follow>();
            else child->AddComponent<TextLabel>()->fontSize = 18;
        }
        if (tree % 2 == 0) {
            auto* drift = root->GetComponent<Drift>();
            drift->StartRoutine(Pulse(0.05 * (1 + tree % 4), counter));
            drift->StartRoutine(EveryFrame(counter));
            drift->StartRoutine(Pulse(0.5, counter));
            drift->StartRoutine(EveryFrame(counter));
        }
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    Engine engine;
    int counter = 0;
    BuildScene(engine, &counter);
    if (state.range(0) != 0) {
        // Tweens running as well, as during a pop-up: one on every tree.
        for (const auto& root : engine.Roots()) Tween::Scale(root.get(), 2.f, 1e9f).SetEase(Ease::Linear);
    }
    engine.Step(1.0 / 60);  // Start everything outside the timing
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        benchmark::DoNotOptimize(counter);
    }
    state.counters["routines"] = static_cast<double>(engine.scheduler.RunningCount());
    state.counters["tweens"] = static_cast<double>(engine.tweens().ActiveCount());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
