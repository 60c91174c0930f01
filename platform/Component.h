#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/Ref.h"
#include "platform/Routine.h"

namespace platform {

class GameObject;

// Base of everything attached to a scene object. The engine calls the hooks:
// Awake once the object that holds it is built, Start before its first Update,
// Update every tick while active, OnPointerDown/Up for presses on the object.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }

    virtual void Awake() {}
    virtual void Start() {}
    // The base version only tells the engine that this kind of component has nothing to do every
    // tick, so the tick loop stops calling it. Overrides never call it.
    virtual void Update() { needsUpdate_ = false; }
    // Whether this tick's Update would change nothing. A tick on which every component that
    // updates rests, and nothing else would run, may be passed over (Engine::SkipIdleTicks).
    // Asked only of started, active components that update; by default Update always has work.
    virtual bool Resting() const { return false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnDestroy() {}

    template <class T>
    T* GetComponent() const;

    // Active and enabled: the object and all its parents are active. Asked every tick.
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
    friend class Input;

    // This component as a T (a class, base or interface), or nullptr: what dynamic_cast answers.
    // The answer and where the T sits are the same for every component of one class, so each pair
    // of classes is cast once per process. Only for components on an object (their class is known).
    template <class T>
    T* As() const {
        return static_cast<T*>(AsType(KindOf<T>(), &CastTo<T>));
    }
    using Cast = void* (*)(Component*);
    // `type` is KindOf the T, `cast` its dynamic_cast.
    void* AsType(std::size_t type, Cast cast) const {
        if (kind_ < casts_.size() && type < casts_[kind_].size()) {
            const CastAnswer answer = casts_[kind_][type];
            if (answer.known) return answer.member ? reinterpret_cast<char*>(const_cast<Component*>(this)) + answer.offset : nullptr;
        }
        return Learn(type, cast);
    }
    template <class T>
    static void* CastTo(Component* c) {
        return const_cast<std::remove_const_t<T>*>(dynamic_cast<T*>(c));
    }
    void* Learn(std::size_t type, Cast cast) const;
    struct CastAnswer {
        std::ptrdiff_t offset = 0;
        bool known = false;
        bool member = false;
    };
    static inline std::vector<std::vector<CastAnswer>> casts_;  // by KindOf the class, then of the T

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
