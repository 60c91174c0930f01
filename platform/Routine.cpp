#include "platform/Routine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Log.h"

namespace platform {

namespace {
// Whether a routine waited for has ended; one the scheduler dropped has.
bool Over(const Ref<RoutineState>& routine) {
    const RoutineState* state = routine.Get();
    return !state || state->Ended();
}
}  // namespace

bool Routine::promise_type::OtherAwaiter::await_ready() noexcept { return Over(other); }

Routine::promise_type::OtherAwaiter Routine::promise_type::await_transform(const RoutineHandle& handle) {
    return {*this, handle.State()};
}

Scheduler::~Scheduler() {
    // Destroy frames in reverse start order so later routines never outlive what they awaited.
    while (!routines_.empty()) routines_.pop_back();
}

RoutineHandle Scheduler::Start(Routine routine, const Object* owner) {
    auto state = std::make_unique<RoutineState>();
    state->routine = std::move(routine);
    if (owner) {
        state->owner = owner;
        state->owned = true;
    }
    RoutineHandle handle(state.get());
    if (state->routine.Done()) {
        if (state->routine.handle_) Report(state->routine.handle_.promise().exception);
        return handle;
    }
    Arm(Leaf(state->routine.handle_.promise()));
    routines_.push_back(std::move(state));
    changed_ = true;
    return handle;
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (RoutineState* state = handle.State().Get()) state->stopped = true;
    changed_ = true;
    stopped_ = true;
}

void Scheduler::StopAll() {
    for (auto& state : routines_) state->stopped = true;
    changed_ = true;
    stopped_ = true;
}

Routine::promise_type& Scheduler::Leaf(Routine::promise_type& root) {
    auto* leaf = &root;
    while (leaf->child) leaf = leaf->child;
    return *leaf;
}

void Scheduler::Arm(Routine::promise_type& leaf) const {
    if (leaf.armed) return;
    leaf.armed = true;
    leaf.armedTick = clock_.Ticks();
    if (leaf.wait == Routine::Wait::Scaled) leaf.until = clock_.Time() + leaf.seconds;
    if (leaf.wait == Routine::Wait::Unscaled) leaf.until = clock_.UnscaledTime() + leaf.seconds;
}

inline bool Scheduler::Due(const Routine::promise_type& leaf) const {
    if (clock_.Ticks() <= leaf.armedTick) return false;
    switch (leaf.wait) {
        case Routine::Wait::Scaled: return clock_.Time() + TimeEpsilon >= leaf.until;
        case Routine::Wait::Unscaled: return clock_.UnscaledTime() + TimeEpsilon >= leaf.until;
        case Routine::Wait::Other: return Over(leaf.other);
        default: return true;
    }
}

void Scheduler::Tick() {
    // Most ticks only wait out timed waits: nothing to look at before the first of them is due.
    if (!changed_ && !everyTick_ && clock_.Time() + TimeEpsilon < soonestScaled_ &&
        clock_.UnscaledTime() + TimeEpsilon < soonestUnscaled_)
        return;
    changed_ = false;
    everyTick_ = false;
    soonestScaled_ = soonestUnscaled_ = std::numeric_limits<double>::infinity();
    const std::size_t count = routines_.size();
    bool ended = false;
    for (std::size_t i = 0; i < count; ++i) {
        // Routines started meanwhile may move the list, never the state: Collect runs after the pass.
        RoutineState* state = routines_[i].get();
        if (state->Ended()) {
            ended = true;
            continue;
        }
        auto& root = state->routine.handle_.promise();
        auto* leaf = &Leaf(root);
        if (Due(*leaf)) {
            leaf->wait = Routine::Wait::None;
            // A routine that ends hands over to the one waiting for it, up the chain.
            auto* step = leaf;
            Routine::Handle::from_promise(*step).resume();
            while (Routine::Handle::from_promise(*step).done() && step->parent) {
                step = step->parent;
                Routine::Handle::from_promise(*step).resume();
            }
            if (state->routine.Done()) {
                Report(root.exception);
                ended = true;
                continue;
            }
            leaf = &Leaf(root);
            Arm(*leaf);
        }
        Expect(*leaf);
    }
    // Owners go only at the end of a tick, and the engine collects then: here only a routine that
    // ended or was stopped leaves the list.
    if (ended || stopped_) Collect();
}

long Scheduler::TicksBeforeResume(const Clock& clock, long limit) const {
    if (limit <= 0 || MayResume(clock.After(1))) return 0;
    // The guess from the soonest waits is off by rounding at most: the exact test settles the tick.
    const double guess = clock.TicksUntil(soonestScaled_ - TimeEpsilon, soonestUnscaled_ - TimeEpsilon);
    long wake = guess > static_cast<double>(limit) ? limit + 1 : std::max(1L, static_cast<long>(std::ceil(guess)));
    while (wake > 1 && MayResume(clock.After(static_cast<std::uint64_t>(wake - 1)))) --wake;
    while (wake <= limit && !MayResume(clock.After(static_cast<std::uint64_t>(wake)))) ++wake;
    return wake - 1;
}

void Scheduler::Expect(const Routine::promise_type& leaf) {
    switch (leaf.wait) {
        case Routine::Wait::Scaled: soonestScaled_ = std::min(soonestScaled_, leaf.until); break;
        case Routine::Wait::Unscaled: soonestUnscaled_ = std::min(soonestUnscaled_, leaf.until); break;
        default: everyTick_ = true;  // the next tick, or whenever another routine ends
    }
}

void Scheduler::Collect() {
    stopped_ = false;
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& state) { return state->Ended(); });
}

std::size_t Scheduler::RunningCount() const {
    std::size_t running = 0;
    for (const auto& state : routines_)
        if (!state->Ended()) ++running;
    return running;
}

namespace {
std::size_t uncaughtErrors = 0;
}  // namespace

std::size_t Scheduler::UncaughtErrors() { return uncaughtErrors; }

void Scheduler::Report(const std::exception_ptr& error) {
    if (!error) return;
    ++uncaughtErrors;
    std::string what = "an exception of unknown type";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogException(std::string(UncaughtErrorPrefix) + what);
}

Routine DelayedCall(std::function<void()> action, double delay) {
    co_await WaitSeconds{delay};
    action();
}

Routine RepeatedCall(std::function<void()> action, double delay, double interval) {
    co_await WaitSeconds{delay};
    for (;;) {
        action();
        co_await WaitSeconds{interval};
    }
}

}  // namespace platform
