/*
 * Moves properties of scene objects and plain numbers over time, singly or in timelines. A factory
 * builds a core object, gives the engine's runner the owning pointer and returns a handle that
 * holds a weak one. TweenRunner::Tick advances a tween's elapsed time and calls Goto, which turns
 * that time into progress, eases it and writes the value. A tween put into a sequence is marked
 * nested: the runner lets go of it, and the sequence drives it with times counted from the part's
 * start. Killed and completed tweens are swept out after the runner's pass.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {

namespace {
// Guards float sums of steps and intervals against landing a tick late.
constexpr double TimeEpsilon = 1e-5;
constexpr float Pi = 3.14159265358979f;
}  // namespace

float Eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        // With u running from -1 to 0, the cubic and square terms cancel to 0 at the start and
        // vanish at the end. In between the result passes 1: t = 0.5 gives about 1.09.
        case Ease::OutBack: {
            constexpr float overshoot = 1.70158f;
            const float u = t - 1;
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
    }
    return t;
}

// [SECTION] Running state

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Moves to `time` seconds after the tween began, its delay included.
    virtual void Goto(double time) = 0;
    virtual double Length() const = 0;
    virtual bool TargetsGone() const { return LinksGone(); }
    virtual void Kill() { killed = true; }
    virtual bool Contains(const TweenCore* other) const { return other == this; }

    // A completed tween can stay in the runner's list until the sweep, so the flags are checked
    // here and not just whether the core still exists.
    bool IsActive() const { return !killed && !completed && !TargetsGone(); }
    // Only the runner advances `elapsed`; a sequence calls Goto on its parts directly, so theirs
    // stays as it was when they were added.
    void Advance(double step) { Goto(elapsed += step); }

    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool killed = false;
    bool completed = false;
    bool nested = false;  // run by a sequence, no longer by the runner
    double elapsed = 0;
    std::uint64_t bornTick = 0;
    std::function<void()> onComplete;
    std::vector<Ref<Object>> links;

protected:
    bool LinksGone() const {
        return std::any_of(links.begin(), links.end(), [](const Ref<Object>& r) { return !r; });
    }
    void Finish() {
        // Set before the callback runs, so a handle used inside it already reads inactive and
        // another Goto returns at once.
        completed = true;
        if (onComplete) {
            auto callback = std::move(onComplete);  // may start a tween that reuses our slot
            callback();
        }
    }
};

namespace {

// Progress in [0, 1] through a tween of `duration` after `delay`, or -1 before it begins.
double Progress(double time, float delay, float duration) {
    // With delay 0.5 and duration 2, time 1.5 gives t = 1 and progress 0.5, while time 0.4 gives
    // -1.
    const double t = time - delay;
    if (t + TimeEpsilon < 0) return -1;
    // A zero or negative duration jumps straight to the end once the delay is over, which also
    // keeps the division below from dividing by zero.
    if (duration <= 0 || t + TimeEpsilon >= duration) return 1;
    // The epsilon lets t be slightly negative here; the clamp turns that into 0.
    return std::clamp(t / duration, 0.0, 1.0);
}

// One property of a scene object; the tween writes only the axes in `mask`.
struct Channel {
    Vec3 (*get)(const GameObject&);
    void (*set)(GameObject&, Vec3);
};

const Channel LocalScale{[](const GameObject& o) { return o.localScale; },
                         [](GameObject& o, Vec3 v) { o.localScale = v; }};
const Channel WorldPosition{[](const GameObject& o) { return o.Position(); },
                            [](GameObject& o, Vec3 v) { o.SetPosition(v); }};
const Channel LocalPosition{[](const GameObject& o) { return o.localPosition; },
                            [](GameObject& o, Vec3 v) { o.localPosition = v; }};

Vec3 Masked(Vec3 value, Vec3 current, Vec3 mask) {
    return {mask.x != 0 ? value.x : current.x, mask.y != 0 ? value.y : current.y, mask.z != 0 ? value.z : current.z};
}

// A swing that starts and ends at 0: `swings` lobes, the first towards +1, each smaller than the
// last, and those on the far side scaled by `elasticity`.
float PunchShape(float t, int swings, float elasticity) {
    // The caller passes eased progress, which OutBack can push above 1.
    t = std::clamp(t, 0.f, 1.f);
    // With 2 swings, t = 0.25 is in lobe 0: amplitude 1, wave 1, result 1. At t = 0.75 it is in
    // lobe 1: amplitude 0.5, wave -1, result -0.5 times the elasticity.
    const float lobe = std::floor(t * swings);
    const float amplitude = (swings - lobe) / swings;
    const float wave = std::sin(Pi * swings * t);
    return wave * amplitude * (wave < 0 ? elasticity : 1);
}

// Drives one Channel of one object. The target is held weakly twice: in `target_` for writing and
// in `links`, so that its loss ends the tween.
class PropertyTween : public TweenCore {
public:
    PropertyTween(GameObject* target, Channel channel, Vec3 to, float duration, Vec3 mask = {1, 1, 1})
        : target_(target), channel_(channel), to_(to), mask_(mask), duration_(duration) {
        links.emplace_back(target);
    }

    // Makes this a punch: `to_` becomes the offset at the peak of the first swing.
    void MakePunch(int vibrato, float elasticity) {
        punch_ = true;
        // Clamped as a float before the cast, so a huge product cannot overflow the int. Vibrato
        // 10 over 0.5 seconds gives 5 swings; over 0.1 seconds it gives 1, raised to 2.
        swings_ = static_cast<int>(std::clamp(static_cast<float>(vibrato) * duration_, 2.f, 10000.f));
        elasticity_ = std::clamp(elasticity, 0.f, 1.f);
    }

    double Length() const override { return delay + duration_; }

    void Goto(double time) override {
        if (completed || killed) return;
        const double progress = Progress(time, delay, duration_);
        GameObject* target = target_.Get();
        if (progress < 0 || !target) return;
        const Vec3 current = channel_.get(*target);
        // The start value is read on the first step past the delay, not at creation, so the tween
        // picks up from wherever the object is by then.
        if (!started_) {
            started_ = true;
            from_ = current;
        }
        const float t = Eased(ease, static_cast<float>(progress));
        Vec3 value;
        if (punch_) {
            // The final step writes the exact end value, free of rounding from the easing or the
            // sine. For a punch that is the start value.
            value = progress >= 1 ? from_ : from_ + to_ * PunchShape(t, swings_, elasticity_);
        } else {
            value = progress >= 1 ? to_ : Lerp(from_, to_, t);
        }
        // `current` was read in this same step, so masked-out axes keep what other code or another
        // tween last wrote to them.
        channel_.set(*target, Masked(value, current, mask_));
        if (progress >= 1) Finish();
    }

private:
    Ref<GameObject> target_;
    Channel channel_;
    Vec3 from_, to_, mask_;
    float duration_;
    bool started_ = false;
    bool punch_ = false;
    int swings_ = 2;
    float elasticity_ = 1;
};

class FloatTween : public TweenCore {
public:
    FloatTween(float from, float to, float duration, std::function<void(float)> setter)
        : from_(from), to_(to), duration_(duration), setter_(std::move(setter)) {}

    double Length() const override { return delay + duration_; }

    void Goto(double time) override {
        if (completed || killed) return;
        const double progress = Progress(time, delay, duration_);
        if (progress < 0) return;
        const float value = progress >= 1 ? to_ : Lerp(from_, to_, Eased(ease, static_cast<float>(progress)));
        if (setter_) setter_(value);
        // The setter may kill this tween through its handle; the completion callback must then
        // stay silent.
        if (progress >= 1 && !killed) Finish();
    }

private:
    float from_, to_, duration_;
    std::function<void(float)> setter_;
};

}  // namespace

// Holds its parts in start order and replays them against one clock. Part starts count from the
// end of the sequence's own delay, and parts may themselves be sequences.
class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Part {
        double start = 0, end = 0;              // end is only used by pauses
        std::shared_ptr<TweenCore> tween;       // a tween part
        std::function<void()> callback;         // a callback part
        bool done = false;
    };

    double Length() const override { return delay + Span(); }

    void Add(std::shared_ptr<TweenCore> tween, bool join) {
        // Append A (1 s), Join B (2 s), Append C: A and B start at 0, C at 2. The start is fixed
        // here, so a part's delay must be set before the next part is appended. Join on an empty
        // sequence starts at 0.
        const double start = join ? lastStart_ : Span();
        tween->nested = true;
        parts_.push_back({start, start, std::move(tween), nullptr, false});
        lastStart_ = start;
    }
    void AddInterval(double seconds) {
        const double start = Span();
        parts_.push_back({start, start + std::max(0.0, seconds), nullptr, nullptr, false});
        // A Join that follows an interval starts together with the pause, not after it.
        lastStart_ = start;
    }
    void AddCallback(std::function<void()> callback) {
        const double start = Span();
        parts_.push_back({start, start, nullptr, std::move(callback), false});
        lastStart_ = start;
    }

    void Goto(double time) override {
        if (completed || killed) return;
        const double at = time - delay;
        if (at + TimeEpsilon < 0) return;
        // By index and re-read each time: a callback may add parts or kill this sequence.
        for (std::size_t i = 0; i < parts_.size() && !killed; ++i) {
            if (parts_[i].done) continue;
            if (at + TimeEpsilon < parts_[i].start) break;  // parts are in start order
            if (auto tween = parts_[i].tween) {
                // The part gets the time since its own start, so a late tick loses nothing: a
                // tween starting at 0.5 and reached at 0.6 begins 0.1 seconds in.
                if (!tween->killed) tween->Goto(std::max(0.0, at - parts_[i].start));
                // A part killed through its own handle counts as done, so it cannot hold up the
                // rest of the timeline.
                parts_[i].done = tween->killed || tween->completed;
            } else if (parts_[i].callback) {
                // Marked done before the call, so the callback cannot run twice.
                parts_[i].done = true;
                // Copied out because a callback that adds parts may reallocate `parts_` and
                // destroy the function while it runs.
                auto callback = parts_[i].callback;
                callback();
            } else {
                // A pause, or an empty callback, whose end equals its start and which is therefore
                // done when reached.
                parts_[i].done = at + TimeEpsilon >= parts_[i].end;
            }
        }
        if (killed) return;
        const bool allDone = std::all_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.done; });
        // A killed part still fills its length in Span(), so the sequence ends at its planned
        // time. An empty sequence finishes on its first step past the delay.
        if (allDone && at + TimeEpsilon >= Span()) Finish();
    }

    bool TargetsGone() const override {
        if (LinksGone()) return true;
        // Finished or killed parts are skipped, since the loss of their targets no longer matters.
        // One lost target in a part still to be finished ends the whole sequence, because the
        // runner kills it.
        return std::any_of(parts_.begin(), parts_.end(),
                           [](const Part& p) { return !p.done && p.tween && !p.tween->killed && p.tween->TargetsGone(); });
    }

    void Kill() override {
        // Parts are killed too, so handles to them also read inactive. No completion callback
        // runs.
        killed = true;
        for (auto& part : parts_)
            if (part.tween) part.tween->Kill();
    }

    // Searches nested sequences as well; TakePart uses it to keep a sequence from ending up inside
    // itself.
    bool Contains(const TweenCore* other) const override {
        if (other == this) return true;
        return std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return p.tween && p.tween->Contains(other); });
    }

private:
    double Span() const {
        double span = 0;
        // The latest end wins, not the last part's: a joined 2 s tween outlasts the 1 s tween it
        // was joined to.
        for (const auto& part : parts_) span = std::max(span, part.tween ? part.start + part.tween->Length() : part.end);
        return span;
    }

    std::vector<Part> parts_;
    double lastStart_ = 0;
};

// [SECTION] Handles

bool TweenHandle::IsActive() const {
    auto core = core_.lock();
    return core && core->IsActive();
}

void TweenHandle::Kill() {
    if (auto core = core_.lock()) core->Kill();
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Negative delays become 0. Progress subtracts the delay at each step, so a change also
    // affects a tween that has already been made.
    if (auto core = core_.lock()) core->delay = std::max(0.f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto core = core_.lock()) core->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto core = core_.lock()) core->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::SetLink(Object* object) {
    if (auto core = core_.lock(); core && object) core->links.emplace_back(object);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto core = core_.lock()) core->onComplete = std::move(callback);
    return *this;
}

namespace {
SequenceCore* AsSequence(const std::weak_ptr<TweenCore>& core) {
    auto locked = core.lock();
    // The pointer returned does not own the sequence; the runner or an enclosing sequence keeps it
    // alive while the handle's method uses it.
    return locked && !locked->completed && !locked->killed ? dynamic_cast<SequenceCore*>(locked.get()) : nullptr;
}

// A part must be fresh: a tween that already ran, or one already in a sequence, stays where it is.
std::shared_ptr<TweenCore> TakePart(const std::weak_ptr<TweenCore>& sequence, const TweenHandle& handle) {
    auto part = handle.Core().lock();
    if (!part || part->killed || part->completed) return nullptr;
    auto owner = sequence.lock();
    // `nested` is tested separately because a part's `elapsed` can still be 0 while its sequence
    // is running it. The Contains test refuses a sequence added to itself or to one of its own
    // parts, which would make Length() recurse without end.
    if (part->nested || part->elapsed > 0 || part->Contains(owner.get())) {
        Debug::LogError("A tween that already runs can't be added to a sequence");
        return nullptr;
    }
    return part;
}
}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto* sequence = AsSequence(core_))
        if (auto part = TakePart(core_, tween)) sequence->Add(std::move(part), false);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto* sequence = AsSequence(core_))
        if (auto part = TakePart(core_, tween)) sequence->Add(std::move(part), true);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto* sequence = AsSequence(core_)) sequence->AddInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto* sequence = AsSequence(core_)) sequence->AddCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::SetDelay(float seconds) {
    // These setters repeat the base ones only to return a SequenceHandle, so that Append or Join
    // can follow in the same chain.
    TweenHandle::SetDelay(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::SetUnscaled(bool unscaled) {
    TweenHandle::SetUnscaled(unscaled);
    return *this;
}

SequenceHandle& SequenceHandle::SetLink(Object* object) {
    TweenHandle::SetLink(object);
    return *this;
}

SequenceHandle& SequenceHandle::OnComplete(std::function<void()> callback) {
    TweenHandle::OnComplete(std::move(callback));
    return *this;
}

// [SECTION] Factories

namespace {
template <class T>
std::weak_ptr<TweenCore> Start(std::shared_ptr<T> tween) {
    Engine& engine = Engine::Current();
    // Taken before the move below empties `tween`. Once this function returns, the runner holds
    // the owning pointer.
    std::weak_ptr<TweenCore> handle = tween;
    engine.tweens().Add(std::move(tween), engine.clock.Ticks());
    return handle;
}

TweenHandle Property(GameObject* target, Channel channel, Vec3 to, float duration, Vec3 mask = {1, 1, 1}) {
    return TweenHandle(Start(std::make_shared<PropertyTween>(target, channel, to, duration, mask)));
}

TweenHandle Punch(GameObject* target, Channel channel, Vec3 punch, float duration, int vibrato, float elasticity) {
    auto tween = std::make_shared<PropertyTween>(target, channel, punch, duration);
    tween->MakePunch(vibrato, elasticity);
    return TweenHandle(Start(std::move(tween)));
}
}  // namespace

TweenHandle Tween::Scale(GameObject* target, Vec3 to, float duration) {
    return Property(target, LocalScale, to, duration);
}

TweenHandle Tween::Scale(GameObject* target, float to, float duration) {
    return Property(target, LocalScale, {to, to, to}, duration);
}

TweenHandle Tween::Move(GameObject* target, Vec3 to, float duration) {
    return Property(target, WorldPosition, to, duration);
}

TweenHandle Tween::LocalMove(GameObject* target, Vec3 to, float duration) {
    return Property(target, LocalPosition, to, duration);
}

TweenHandle Tween::AnchorMove(GameObject* target, Vec2 to, float duration) {
    // The zero in the mask leaves z alone, so the z of the target value is never used.
    return Property(target, LocalPosition, to, duration, {1, 1, 0});
}

TweenHandle Tween::AnchorMoveX(GameObject* target, float x, float duration) {
    return Property(target, LocalPosition, {x, 0, 0}, duration, {1, 0, 0});
}

TweenHandle Tween::PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(target, LocalScale, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::PunchPosition(GameObject* target, Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(target, LocalPosition, punch, duration, vibrato, elasticity);
}

TweenHandle Tween::Float(Object* link, float from, float to, float duration, std::function<void(float)> setter) {
    auto tween = std::make_shared<FloatTween>(from, to, duration, std::move(setter));
    // LinksGone treats an empty link as a lost object, so none is added for nullptr.
    if (link) tween->links.emplace_back(link);
    return TweenHandle(Start(std::move(tween)));
}

SequenceHandle Tween::Sequence() { return SequenceHandle(Start(std::make_shared<SequenceCore>())); }

// [SECTION] Runner

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

void TweenRunner::Add(std::shared_ptr<TweenCore> tween, std::uint64_t tick) {
    tween->bornTick = tick;
    tweens_.push_back(std::move(tween));
}

void TweenRunner::Tick(const Clock& clock) {
    ticking_ = true;
    // Tweens made by callbacks during this pass are appended and first run next tick.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        auto tween = tweens_[i];  // keeps it alive through its callbacks
        // A tween made in tick N has bornTick N and is skipped until N + 1, even if it was added
        // before this pass began.
        if (tween->killed || tween->completed || tween->nested || tween->bornTick >= clock.Ticks()) continue;
        if (tween->TargetsGone()) {
            // Kill and not completion: onComplete stays silent, and a sequence takes its parts
            // down with it.
            tween->Kill();
            continue;
        }
        tween->Advance(tween->unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime());
    }
    ticking_ = false;
    // Removal waits until the loop is over so that its indices stay valid. A nested tween lives on
    // through the sequence that now owns it.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->completed || t->nested; });
}

void TweenRunner::Clear() {
    for (auto& tween : tweens_) tween->Kill();
    // During a pass the list must not shrink under the loop, so killed tweens are left for Tick to
    // sweep.
    if (!ticking_) tweens_.clear();
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<TweenCore>& t) {
        // Nested tweens can sit in the list until the next sweep; skipping them counts a sequence
        // as one.
        return !t->nested && t->IsActive();
    }));
}

}  // namespace platform
