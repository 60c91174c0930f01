/*
 * Fills the process-wide table of cast answers read by Component::AsType, and hands routines and
 * delayed calls to the engine's scheduler, for which the component must already be on an object.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace platform {

void* Component::Learn(std::size_t type, Cast cast) const {
    auto* self = const_cast<Component*>(this);
    void* typed = cast(self);
    if (kind_ >= casts_.size()) casts_.resize(kind_ + 1);
    auto& row = casts_[kind_];
    if (type >= row.size()) row.resize(type + 1);
    // A failed cast is remembered too, as known but not a member. The offset matters because an
    // interface part may start at another address than the Component.
    row[type] = {typed ? static_cast<char*>(typed) - reinterpret_cast<char*>(self) : 0, true, typed != nullptr};
    return typed;
}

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
