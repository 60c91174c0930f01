#pragma once

#include <memory>
#include <type_traits>

namespace platform {

class Object;

// What every weak reference to an object shares. The object clears it when it is destroyed,
// so a reference can tell without touching freed memory.
struct Anchor {
    Object* object = nullptr;
};

// Base of everything a weak reference can point to: scene objects and components.
class Object {
public:
    Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { anchor_->object = nullptr; }

    const std::shared_ptr<Anchor>& GetAnchor() const { return anchor_; }

private:
    std::shared_ptr<Anchor> anchor_;
};

// A weak reference that reads as empty once its object is destroyed.
// T may be any class that is, or is implemented by, an Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor_), target_(other.target_) {}

    T* Get() const { return anchor_ && anchor_->object ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    void Reset(T* target) {
        if (!target) return;
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>) {
            object = target;
        } else {
            object = dynamic_cast<const Object*>(target);
        }
        if (!object) return;
        anchor_ = object->GetAnchor();
        target_ = target;
    }

    std::shared_ptr<Anchor> anchor_;
    T* target_ = nullptr;  // only handed out while the anchor says the object lives
};

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace platform
