#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

RoutineHandle Component::StartRoutine(Routine routine) {
    return owner_->engine().scheduler.Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) { owner_->engine().scheduler.Stop(handle); }

void Component::Invoke(std::function<void()> action, double delay) {
    StartRoutine(DelayedCall(std::move(action), delay));
}

void Component::InvokeRepeating(std::function<void()> action, double delay, double interval) {
    StartRoutine(RepeatedCall(std::move(action), delay, interval));
}

}  // namespace platform
