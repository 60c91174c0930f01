#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/Pool.h"

namespace platform {

class Object;

// What every weak reference to an object shares. The object clears it when it is destroyed,
// so a reference can tell without touching freed memory. Counted without atomics: objects and
// the references to them live on the game's one thread. Anchors come from the pool, whose memory
// is never given back: a reference may outlive every scene, even the end of the program's
// statics, and still read its anchor safely.
struct Anchor {
    Object* object;  // the object, or nullptr once it is gone
    std::uint32_t holders;  // the object while it lives, and every reference

    static Anchor* Make(Object* object) {
        auto* anchor = static_cast<Anchor*>(pool::Allocate(sizeof(Anchor)));
        anchor->object = object;
        anchor->holders = 1;
        return anchor;
    }
    void Hold() { ++holders; }
    void Release() {
        if (--holders == 0) pool::Free(this, sizeof(Anchor));
    }
};

// Base of everything a weak reference can point to: scene objects and components.
class Object {
public:
    Object() : anchor_(Anchor::Make(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        anchor_->object = nullptr;
        anchor_->Release();
    }

    Anchor* GetAnchor() const { return anchor_; }

    // Scene objects and components are made and dropped by the thousand with every scene.
    static void* operator new(std::size_t size) { return pool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { pool::Free(block, size); }

private:
    Anchor* anchor_;
};

// A weak reference that reads as empty once its object is destroyed.
// T may be any class that is, or is implemented by, an Object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const Ref& other) : anchor_(other.anchor_), target_(other.target_) {
        if (anchor_) anchor_->Hold();
    }
    Ref(Ref&& other) noexcept
        : anchor_(std::exchange(other.anchor_, nullptr)), target_(std::exchange(other.target_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : anchor_(other.anchor_), target_(other.target_) {
        if (anchor_) anchor_->Hold();
    }
    Ref& operator=(Ref other) noexcept {
        std::swap(anchor_, other.anchor_);
        std::swap(target_, other.target_);
        return *this;
    }
    ~Ref() {
        if (anchor_) anchor_->Release();
    }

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
        anchor_->Hold();
        target_ = target;
    }

    Anchor* anchor_ = nullptr;
    T* target_ = nullptr;  // only handed out while the anchor says the object lives
};

template <class T>
Ref<T> MakeRef(T* target) {
    return Ref<T>(target);
}

}  // namespace platform
