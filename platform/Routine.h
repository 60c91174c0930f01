#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Coroutine.h"
#include "platform/Pool.h"
#include "platform/Ref.h"

namespace platform {

// What a routine can wait for. Every wait lasts at least until the next tick; NextFrame is one tick.
struct WaitSeconds {
    double seconds;
};
struct WaitUnscaledSeconds {
    double seconds;
};
struct NextFrame {};

class RoutineHandle;
struct RoutineState;

// A resumable step-wise procedure on C++20 coroutines. It starts eagerly: the body runs until
// its first wait inside the call that creates it. `co_await` another Routine to run it nested
// and wait for it; `co_await` a RoutineHandle to wait for a routine started elsewhere.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Scaled, Unscaled, Frame, Other };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0;
        bool armed = false;
        double until = 0;
        std::uint64_t armedTick = 0;
        promise_type* child = nullptr;   // the nested routine this one waits for
        promise_type* parent = nullptr;  // the routine waiting for this one, resumed when it ends
        Ref<RoutineState> other;
        std::exception_ptr exception;

        // Every routine's frame; most are small and short-lived.
        static void* operator new(std::size_t size) { return pool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { pool::Free(frame, size); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        // An ended routine only stops; the scheduler resumes its parent in a loop. Handing over
        // from inside the frame would need tail calls, which not every browser's wasm has.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct WaitAwaiter {
            promise_type& self;
            Wait kind;
            double seconds;
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {
                self.wait = kind;
                self.seconds = seconds;
                self.armed = false;
            }
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(WaitSeconds w) { return {*this, Wait::Scaled, w.seconds}; }
        WaitAwaiter await_transform(WaitUnscaledSeconds w) { return {*this, Wait::Unscaled, w.seconds}; }
        WaitAwaiter await_transform(NextFrame) { return {*this, Wait::Frame, 0}; }

        struct ChildAwaiter;
        ChildAwaiter await_transform(Routine&& child);

        struct OtherAwaiter {
            promise_type& self;
            Ref<RoutineState> other;
            bool await_ready() noexcept;
            void await_suspend(std::coroutine_handle<>) noexcept {
                self.wait = Wait::Other;
                self.other = other;
            }
            void await_resume() noexcept { self.other = nullptr; }
        };
        OtherAwaiter await_transform(const RoutineHandle& handle);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }

private:
    friend class Scheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::promise_type::ChildAwaiter {
    promise_type& self;
    Routine child;
    bool await_ready() noexcept { return child.Done(); }
    void await_suspend(Handle parent) noexcept {
        self.child = &child.handle_.promise();
        child.handle_.promise().parent = &parent.promise();
    }
    void await_resume() {
        self.child = nullptr;
        if (child.handle_ && child.handle_.promise().exception)
            std::rethrow_exception(child.handle_.promise().exception);
    }
};

inline Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return ChildAwaiter{*this, std::move(child)};
}

// One started routine, owned by the scheduler; the handles that name it hold weak references,
// which read as empty once the scheduler has dropped it.
struct RoutineState : Object {
    Routine routine;
    Ref<const Object> owner;
    bool owned = false;  // false when the routine belongs to nobody
    bool stopped = false;

    bool OwnerGone() const { return owned && !owner; }
    bool Ended() const { return stopped || routine.Done() || OwnerGone(); }
};

// Names a started routine without keeping it alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(RoutineState* state) : state_(state) {}
    bool IsRunning() const {
        const RoutineState* state = state_.Get();
        return state && !state->Ended();
    }
    const Ref<RoutineState>& State() const { return state_; }

private:
    Ref<RoutineState> state_;
};

// Resumes routines in the order they were started when what they wait for has come.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();

    RoutineHandle Start(Routine routine, const Object* owner = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopAll();
    // Resumes every routine whose wait is over, once, then drops those that ended.
    void Tick();
    // Drops routines that ended, were stopped, or whose owner is gone.
    void Collect();
    std::size_t RunningCount() const;
    // An error that ends a routine is a fault of the game: it is logged as an exception whose text
    // starts with UncaughtErrorPrefix and counted, for the whole process, so that a command can fail.
    static constexpr std::string_view UncaughtErrorPrefix = "uncaught error in a routine: ";
    static std::size_t UncaughtErrors();
    // Whether a Tick at `at` could resume anything.
    bool MayResume(const Clock& at) const {
        return changed_ || everyTick_ || at.Time() + TimeEpsilon >= soonestScaled_ ||
               at.UnscaledTime() + TimeEpsilon >= soonestUnscaled_;
    }
    // How many of the coming ticks, at most `limit`, could resume nothing: found from the soonest
    // wait, not by trying tick after tick.
    long TicksBeforeResume(const Clock& clock, long limit) const;

private:
    // Guards float sums like 0.1 + 0.6 against landing a tick late.
    static constexpr double TimeEpsilon = 1e-9;

    void Arm(Routine::promise_type& leaf) const;
    bool Due(const Routine::promise_type& leaf) const;
    static Routine::promise_type& Leaf(Routine::promise_type& root);
    static void Report(const std::exception_ptr& error);
    void Expect(const Routine::promise_type& leaf);

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    // When the next Tick may resume anything, as the last one left the waits; a start or a stop
    // since then makes it look again.
    bool changed_ = false;
    bool stopped_ = false;  // a routine was stopped since the last Collect
    bool everyTick_ = false;
    double soonestScaled_ = 0;
    double soonestUnscaled_ = 0;
};

// A routine that calls `action` after `delay` scaled seconds.
Routine DelayedCall(std::function<void()> action, double delay);
// A routine that calls `action` after `delay` and then every `interval` scaled seconds.
Routine RepeatedCall(std::function<void()> action, double delay, double interval);

}  // namespace platform
