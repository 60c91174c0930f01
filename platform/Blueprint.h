#pragma once

#include <functional>
#include <utility>

#include "platform/Engine.h"

namespace platform {

// An authored factory for an object tree. Copying it builds a fresh tree and returns the root
// component the game asked for; Awake runs once the whole tree is built.
template <class T>
class Blueprint {
public:
    using Build = std::function<T*(GameObject* parent)>;

    Blueprint() = default;
    explicit Blueprint(Build build) : build_(std::move(build)) {}
    explicit operator bool() const { return static_cast<bool>(build_); }

    T* Instantiate(Vec3 worldPosition) const {
        Engine::BuildScope scope(Engine::Current());
        T* root = build_(nullptr);
        root->gameObject().SetPosition(worldPosition);
        return root;
    }

    T* Instantiate(GameObject* parent) const {
        Engine::BuildScope scope(Engine::Current());
        return build_(parent);
    }

private:
    Build build_;
};

}  // namespace platform
