#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class GameObject;
class TweenCore;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// Maps linear progress t in [0, 1] to eased progress. Every ease keeps 0 -> 0 and 1 -> 1;
// OutBack overshoots in between.
float Eased(Ease ease, float t);

// Weakly names a tween or a sequence. It reads as inactive once the tween completed, was
// killed or lost its target; every setter on an inactive tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    bool IsActive() const;
    // Stops the tween where it is, without its completion callback.
    void Kill();

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);  // OutQuad unless set
    // Runs on unscaled time, so it plays while the time scale is 0.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // The tween also dies when `object` is destroyed (its target already counts).
    TweenHandle& SetLink(Object* object);
    TweenHandle& OnComplete(std::function<void()> callback);

    const std::weak_ptr<TweenCore>& Core() const { return core_; }

protected:
    std::weak_ptr<TweenCore> core_;
};

// A timeline of tweens, pauses and callbacks. Parts added with Append run one after another;
// a part added with Join starts together with the part added just before it. A tween added to
// a sequence is run by the sequence from then on: its own delay still counts, its time scale
// setting does not. The sequence dies when the target of any part it has yet to finish dies.
class SequenceHandle : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    SequenceHandle& Append(const TweenHandle& tween);
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);

    SequenceHandle& SetDelay(float seconds);
    SequenceHandle& SetUnscaled(bool unscaled = true);
    SequenceHandle& SetLink(Object* object);
    SequenceHandle& OnComplete(std::function<void()> callback);

private:
    using TweenHandle::SetEase;  // a sequence's parts carry their own eases
};

// Starts tweens on the current engine. A tween takes its start value when it begins (after its
// delay), advances from the tick after the one it was made in, and holds its target weakly:
// when the target is destroyed the tween dies without completing.
class Tween {
public:
    Tween() = delete;

    static TweenHandle Scale(GameObject* target, Vec3 to, float duration);  // local scale
    static TweenHandle Scale(GameObject* target, float to, float duration);
    static TweenHandle Move(GameObject* target, Vec3 to, float duration);  // world position
    static TweenHandle LocalMove(GameObject* target, Vec3 to, float duration);
    // Screen elements under a canvas sit at their local position; the anchored moves leave z
    // (and for AnchorMoveX, y) to whoever else moves the element.
    static TweenHandle AnchorMove(GameObject* target, Vec2 to, float duration);
    static TweenHandle AnchorMoveX(GameObject* target, float x, float duration);
    // Swings away from the start value by up to `punch` and back, ending exactly at the start.
    // `vibrato` is swings per second (at least two swings in all); `elasticity` in [0, 1]
    // scales the swings to the far side of the start (0: never passes it).
    static TweenHandle PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle PunchPosition(GameObject* target, Vec3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1);  // local position
    // Calls `setter` with a value going from `from` to `to`. NOTE: the setter usually points at
    // an object; pass it as `link` (or nullptr for none) so the tween dies with it.
    static TweenHandle Float(Object* link, float from, float to, float duration, std::function<void(float)> setter);
    static SequenceHandle Sequence();
};

// Runs every live tween once per tick, each on scaled or unscaled time. Owned by the engine.
class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void Tick(const Clock& clock);
    void Clear();  // kills every tween
    std::size_t ActiveCount() const;
    bool Empty() const { return tweens_.empty(); }

    // Tween side: takes a new tween made in tick `tick`.
    void Add(std::shared_ptr<TweenCore> tween, std::uint64_t tick);

private:
    std::vector<std::shared_ptr<TweenCore>> tweens_;
    bool ticking_ = false;
};

}  // namespace platform
