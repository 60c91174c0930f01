/*
 * Derives world transforms from the chain of parents, moves objects between owners and keeps a
 * cached activation flag for each subtree. World positions, scales and rotations are not stored:
 * reads work through parent_, and SetPosition inverts the same maths to find a local position. A
 * change of parent or activation refreshes the cached flags first and tells the engine afterwards,
 * so it is notified about a subtree already in its new state.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

namespace platform {

namespace {
constexpr float DegToRad = 3.14159265358979f / 180.f;

Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float c = std::cos(degrees * DegToRad), s = std::sin(degrees * DegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale on an axis gives 0 there instead of an infinity or NaN that would spread to every
// child's position.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

// Needs a current engine, since Current() dereferences the pointer unchecked.
GameObject::GameObject(std::string&& name_) : name(std::move(name_)), engine_(&Engine::Current()) {}

GameObject::~GameObject() {
    // Children go before components so a child's OnDestroy never sees a half-torn parent.
    children_.clear();
    components_.clear();
}

Vec3 GameObject::Position() const {
    if (!parent_) return localPosition;
    // parent.Position() + RotateZ(parent.LossyScale() * localPosition, parent.WorldRotationZ()),
    // worked out in one pass down from the root with the same sums and products in the same order.
    constexpr int MaxDepth = 16;
    // Filled from this object upwards and read back from the end, so parents apply before
    // children. With more than 16 ancestors, top still has a parent and the recursive calls below
    // supply its world values.
    const GameObject* below[MaxDepth];
    int depth = 0;
    const GameObject* top = this;
    for (; top->parent_ && depth < MaxDepth; top = top->parent_) below[depth++] = top;
    // The root's own, read in place (the usual case), unless the tree is deeper still.
    const bool root = !top->parent_;
    Vec3 position = root ? top->localPosition : top->Position();
    Vec3 scale = root ? top->localScale : top->LossyScale();
    float rotation = root ? 0.f + top->localEulerAngles.z : top->WorldRotationZ();
    while (depth-- > 0) {
        const GameObject& o = *below[depth];
        // Uses the ancestors' scale and rotation before the object's own are folded in. Local (3,
        // 0) under a parent at (10, 0), scaled by 2 and turned 90 degrees, becomes (6, 0), then
        // (0, 6), then (10, 6).
        position = position + RotateZ(scale * o.localPosition, rotation);
        scale = scale * o.localScale;
        rotation += o.localEulerAngles.z;
    }
    return position;
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vec3 scale = parent_->LossyScale();
    // Undoes Position() in reverse: subtract, turn back, then divide by scale.
    const Vec3 local = RotateZ(world - parent_->Position(), -parent_->WorldRotationZ());
    localPosition = {SafeDivide(local.x, scale.x), SafeDivide(local.y, scale.y), SafeDivide(local.z, scale.z)};
}

Vec3 GameObject::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale : localScale; }

float GameObject::WorldRotationZ() const {
    return (parent_ ? parent_->WorldRotationZ() : 0.f) + localEulerAngles.z;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    for (auto* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Both values must be read while the old parent is still in place.
    const Vec3 world = Position();
    const bool wasActive = ActiveInHierarchy();
    auto self = engine_->Detach(this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        engine_->roots_.push_back(std::move(self));
    }
    // Only the position is kept; world scale and rotation follow the new parent.
    if (keepWorldPosition) SetPosition(world);
    RefreshActivation();
    PropagateActivation(wasActive);
}

GameObject* GameObject::Find(std::string_view childName) const {
    for (const auto& child : children_)
        if (child->name == childName) return child.get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (active == active_) return;
    const bool wasActive = ActiveInHierarchy();
    active_ = active;
    RefreshActivation();
    PropagateActivation(wasActive);
}

void GameObject::RefreshActivation() {
    // Reads the parent's cached flag, so parents must be refreshed before children.
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& child : children_) child->RefreshActivation();
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool isActive = ActiveInHierarchy();
    // Switching an object under an inactive parent leaves its hierarchy flag false, so nothing is
    // sent.
    if (isActive != wasActive) engine_->NotifyActivation(*this, isActive);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::size_t kind, ScreenControl* control, PressArea* area) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->ownerActive_ = &activeInHierarchy_;
    components_.push_back(std::move(component));
    engine_->RegisterComponent(raw, kind, control, area);
}

void GameObject::Destroy() {
    // Repeated calls queue the object once.
    if (destroying_) return;
    destroying_ = true;
    engine_->QueueDestroy(this);
}

}  // namespace platform
