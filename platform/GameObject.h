#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Pool.h"
#include "platform/Ref.h"

namespace platform {

class Engine;

// A scene object: name, activation, transform, children and owned components.
// Parents own their children; the engine owns the roots.
class GameObject : public Object {
public:
    // Most objects have a child or two and a component or two: their lists come from the pool.
    using ChildList = std::vector<std::unique_ptr<GameObject>, pool::Allocator<std::unique_ptr<GameObject>>>;
    using ComponentList = std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

    explicit GameObject(std::string&& name);
    ~GameObject() override;

    std::string name;

    // Transform. Local values are relative to the parent; world values are derived.
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    Vec3 LossyScale() const;
    float WorldRotationZ() const;

    GameObject* Parent() const { return parent_; }
    // Moves this object under `parent` (nullptr: to the scene root). With `keepWorldPosition`
    // the world position stays, otherwise the local one does.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    const ChildList& Children() const { return children_; }
    GameObject* Find(std::string_view childName) const;  // direct child by name

    bool activeSelf() const { return active_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        // The engine keeps what takes the pointer in lists of its own; the type is known here.
        ScreenControl* control = nullptr;
        PressArea* area = nullptr;
        if constexpr (std::is_base_of_v<ScreenControl, T>) control = raw;
        if constexpr (std::is_base_of_v<PressArea, T>) area = raw;
        // A class without an Update of its own never joins the tick loop's list.
        raw->needsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        Attach(std::move(component), Component::KindOf<T>(), control, area);
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* found = c->template As<T>()) return found;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* f = c->template As<T>()) found.push_back(f);
        return found;
    }

    // This object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : children_)
            if (auto* found = child->GetComponentInChildren<T>()) return found;
        return nullptr;
    }

    const ComponentList& Components() const { return components_; }

    // Takes effect at the end of the tick, for this object and all its children.
    void Destroy();
    bool IsDestroying() const { return destroying_; }

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component, std::size_t kind, ScreenControl* control, PressArea* area);
    void PropagateActivation(bool wasActive);
    // Recomputes the cached hierarchy flag of this subtree after a change of activation or parent.
    void RefreshActivation();

    Engine* engine_;
    GameObject* parent_ = nullptr;
    ChildList children_;
    ComponentList components_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // cached: read by every component every tick
    bool destroying_ = false;
    bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
