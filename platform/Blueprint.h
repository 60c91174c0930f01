#pragma once

#include <functional>
#include <utility>

#include "platform/Engine.h"

namespace platform {

// An authored factory for an object tree. Copying it builds a fresh tree and returns the root
// component the game asked for; Awake runs once the whole tree is built.
//
// Rules first, looks second: `build` makes what the rules need, and `look` then dresses what it
// made; the look is made only when there is a screen.
template <class T>
class Blueprint {
public:
    using Build = std::function<T*(GameObject* parent)>;
    using Look = std::function<void(T& root)>;

    Blueprint() = default;
    explicit Blueprint(Build build, Look look = {}) : build_(std::move(build)), look_(std::move(look)) {}
    explicit operator bool() const { return static_cast<bool>(build_); }

    T* Instantiate(Vec3 worldPosition) const {
        Engine& engine = Engine::Current();
        Engine::BuildScope scope(engine);
        T* root = build_(nullptr);
        if (look_ && engine.hasScreen) look_(*root);
        root->gameObject().SetPosition(worldPosition);
        return root;
    }

    T* Instantiate(GameObject* parent) const {
        Engine& engine = Engine::Current();
        Engine::BuildScope scope(engine);
        T* root = build_(parent);
        if (look_ && engine.hasScreen) look_(*root);
        return root;
    }

private:
    Build build_;
    Look look_;
};

}  // namespace platform
