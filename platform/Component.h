#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class GameObject;

// Base of everything attached to a scene object. The engine calls the hooks:
// Awake once the object that holds it is built, Start before its first Update,
// Update every frame while active, OnPointerDown/Up for presses on the object.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }

    virtual void Awake() {}
    virtual void Start() {}
    // The base version only tells the engine that this kind of component has nothing to do every
    // frame, so the frame loop stops calling it. Overrides never call it.
    virtual void Update() { needsUpdate_ = false; }
    // Whether this frame's Update would change nothing. A frame on which every component that
    // updates rests, and nothing else would run, may be passed over (Engine::SkipIdleFrames).
    // Asked only of started, active components that update; by default Update always has work.
    virtual bool Resting() const { return false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnDestroy() {}

    template <class T>
    T* GetComponent() const;

    // Active and enabled: the object and all its parents are active. Asked every frame.
    bool IsActiveAndEnabled() const { return enabled && ownerActive_ && *ownerActive_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void Invoke(std::function<void()> action, double delay);
    void InvokeRepeating(std::function<void()> action, double delay, double interval);

    bool enabled = true;

    // A number for each class, handed out on first use: components are registered under their
    // own class's number, searches by type use the searched type's.
    template <class T>
    static std::size_t KindOf() {
        static const std::size_t kind = nextKind_++;
        return kind;
    }

private:
    static inline std::size_t nextKind_ = 0;
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    const bool* ownerActive_ = nullptr;  // the owner's cached ActiveInHierarchy
    std::size_t kind_ = 0;  // the engine's number for this component's class
    std::uint64_t order_ = 0;  // place in creation order
    bool awoken_ = false;
    bool dormant_ = false;  // its turn to awake came while its object was inactive
    bool started_ = false;
    bool needsUpdate_ = true;
    bool screenOnly_ = false;

    friend class Presentation;
};

// A component whose Update only changes what the screen shows: texts, colours, the places of
// decorations. An engine without a screen never calls its Update.
class Presentation : public Component {
protected:
    Presentation() { screenOnly_ = true; }
};

}  // namespace platform
