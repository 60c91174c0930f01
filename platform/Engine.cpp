/*
 * Runs the life of scene objects tick by tick and decides when each component's hooks are called.
 * Step and RunTick move the clock, and RunPipeline then does one tick's work in a set order.
 * Awakes, starts, destructions and scene loads are noted in pending lists first and carried out at
 * their own point, so hooks may ask for more of them while a list is being worked through. The
 * registries hold Refs, which read as null once their target is gone, so destruction need not
 * search them. Searches by type use indices built on first demand and extended by each
 * registration.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Tween.h"

namespace platform {

Engine::Engine() : tweens_(std::make_unique<TweenRunner>()) { current_ = this; }

Engine::~Engine() {
    scheduler.StopAll();
    scheduler.Collect();
    // By index: an OnDestroy may still make objects, and they are torn down with the rest.
    for (std::size_t i = 0; i < roots_.size(); ++i) CallOnDestroy(*roots_[i]);
    roots_.clear();
    // A newer engine may have made itself current since; its claim is left alone.
    if (current_ == this) current_ = nullptr;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->parent_ = parent;
    raw->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
    if (parent) {
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return raw;
}

void Engine::DontDestroyOnLoad(GameObject* root) {
    if (root->Parent()) {
        Debug::LogError("DontDestroyOnLoad only works for root objects");
        return;
    }
    root->persistent_ = true;
}

// Takes the object out of the list that owns it and hands that ownership to the caller. The object
// must still be in its parent's list, or in roots_ when it has no parent. The cached
// activeInHierarchy_ is untouched, so CallOnDestroy can still tell whether OnDisable is due.
std::unique_ptr<GameObject> Engine::Detach(GameObject* object) {
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object->parent_ = nullptr;
    return owned;
}

// Brings a class's entry up to date with indexCasts_. With checked at 1 and three indices made,
// only the second and third are tested, and checked ends at 3, after which Kind answers without
// coming here.
Engine::KindEntry& Engine::CheckKind(std::size_t kind, Component* sample) const {
    if (kind >= kinds_.size()) kinds_.resize(kind + 1);
    KindEntry& entry = kinds_[kind];
    // Indices made since this class was last seen are tested once, on any of its components: the
    // answer and the offset are the same for every object of one class.
    for (; entry.checked < indexCasts_.size(); ++entry.checked) {
        const IndexCast& index = indexCasts_[entry.checked];
        if (void* typed = sample->AsType(index.type, index.cast))
            entry.memberships.push_back({index.index, static_cast<char*>(typed) - reinterpret_cast<char*>(sample)});
    }
    return entry;
}

// Adds a new component to every existing index its class belongs to. The typed pointer is the
// component's address plus the stored offset, so no cast is needed per object.
void Engine::AddToIndices(Component* component, std::size_t kind) {
    for (const auto& membership : Kind(kind, component).memberships)
        membership.index->members.push_back({Ref<Component>(component), reinterpret_cast<char*>(component) + membership.offset});
}

Engine::TypeIndex& Engine::NewIndex(std::size_t type, Cast cast) const {
    if (type >= indexOfType_.size()) indexOfType_.resize(type + 1);
    indexOfType_[type] = std::make_unique<TypeIndex>();
    TypeIndex& index = *indexOfType_[type];
    // Must come before the walk below: it makes every class's checked count fall short, so that
    // Kind tests the new index.
    indexCasts_.push_back({&index, type, cast});
    for (const auto& ref : components_)
        if (Component* c = ref.Get()) {
            KindEntry& entry = Kind(c->kind_, c);
            // The new index is the last in indexCasts_, so a class that belongs to it has it as
            // its last membership. Any other index in that place means the class does not match.
            if (!entry.memberships.empty() && entry.memberships.back().index == &index)
                index.members.push_back({ref, reinterpret_cast<char*>(c) + entry.memberships.back().offset});
        }
    return index;
}

void Engine::RegisterComponent(Component* component, std::size_t kind, ScreenControl* control, PressArea* area) {
    component->kind_ = kind;
    component->order_ = registered_++;
    components_.emplace_back(component);
    // With no index made yet there is nothing to extend; NewIndex later collects this component
    // from components_.
    if (!indexCasts_.empty()) AddToIndices(component, kind);
    if (component->needsUpdate_ && (hasScreen || !component->screenOnly_)) updating_.emplace_back(component);
    if (control) screenControls_.emplace_back(control);
    if (area) pressAreas_.emplace_back(area);
    pendingAwake_.emplace_back(component);
    // Outside a build the component awakes before this call returns. Inside one it waits until the
    // outermost BuildScope ends.
    if (buildDepth_ == 0) AwakePending();
}

// Wakes what is pending in rounds, since an Awake may register more. The batch is swapped out
// first, so a nested call sees only newcomers: with A and B pending, a C added by A's Awake
// outside a build awakes before B. A round that wakes nothing ends the loop.
void Engine::AwakePending() {
    bool progress = true;
    while (progress && !pendingAwake_.empty()) {
        progress = false;
        std::vector<Ref<Component>> pending;
        pending.swap(pendingAwake_);
        for (auto& ref : pending) {
            Component* c = ref.Get();
            if (!c) continue;
            if (!c->owner_->ActiveInHierarchy()) {
                c->dormant_ = true;  // wakes when its object is activated
                continue;
            }
            progress = true;
            c->awoken_ = true;
            // Queued before Awake runs, so a component added by that Awake comes later in the
            // start order.
            pendingStart_.push_back(std::move(ref));
            c->Awake();
            if (c->IsActiveAndEnabled()) c->OnEnable();
        }
        pending.clear();
        if (pendingAwake_.empty()) pendingAwake_.swap(pending);  // keeps the buffer for the next
    }
}

void Engine::NotifyActivation(GameObject& object, bool active) {
    ComponentRefs woken;
    NotifySubtree(object, active, woken);
    // Deactivation wakes nothing, so woken is empty and the work is done.
    if (!active) return;
    // What waited for this activation awakes after the walk, in the order it was made.
    std::erase_if(woken, [](const Ref<Component>& ref) { return !ref; });
    // The walk meets components by their place in the tree; sorting by order_ restores creation
    // order.
    std::sort(woken.begin(), woken.end(), [](const Ref<Component>& a, const Ref<Component>& b) { return a->order_ < b->order_; });
    for (auto& ref : woken) pendingAwake_.push_back(std::move(ref));
    if (buildDepth_ == 0) AwakePending();
}

void Engine::NotifySubtree(GameObject& object, bool active, ComponentRefs& woken) {
    // The object that changed may itself have just been switched off; below it, an inactive
    // child stays as it was.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->dormant_ && active) {
            c->dormant_ = false;
            woken.emplace_back(c);
            continue;
        }
        // A component that has not awoken gets no OnEnable or OnDisable here; AwakePending calls
        // its first OnEnable after Awake.
        if (!c->awoken_ || !c->enabled) continue;
        if (active) {
            c->OnEnable();
            // It may already be in the list from before. The started_ check in StartPending makes
            // a second entry harmless.
            if (!c->started_) pendingStart_.emplace_back(c);
        } else {
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.active_) NotifySubtree(child, active, woken);
    }
}

void Engine::QueueDestroy(GameObject* object) { destroyQueue_.emplace_back(object); }

void Engine::StartPending() {
    // A Start may add components; those awoken meanwhile start in this tick too. A component that
    // is inactive now leaves the list and comes back when its object is activated.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // Read by index, with the size checked again each time, because a Start may append to the
        // list and move its storage.
        Component* c = pendingStart_[i].Get();
        if (!c || c->started_) continue;
        if (!c->IsActiveAndEnabled()) {
            // Switched off by its flag, it starts when the flag goes on (UpdateAll looks).
            if (!c->enabled && !c->needsUpdate_) awaitingEnable_.push_back(pendingStart_[i]);
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::UpdateAll() {
    if (!awaitingEnable_.empty())
        std::erase_if(awaitingEnable_, [](const Ref<Component>& ref) {
            Component* c = ref.Get();
            if (!c || c->started_) return true;
            if (!c->IsActiveAndEnabled()) return false;
            c->started_ = true;
            c->Start();
            return true;
        });
    // The count is fixed before the loop, so components added by an Update get their first Update
    // on the next tick.
    const std::size_t count = updating_.size();
    bool prune = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updating_[i].Get();
        if (!c || !c->awoken_ || !c->IsActiveAndEnabled()) continue;
        if (!c->started_) {
            // Switched on by its enabled flag, which tells no one: Start still comes first.
            c->started_ = true;
            c->Start();
        }
        c->Update();
        // Only noted here: erasing during the loop would shift the entries still to be visited. A
        // component with the base Update is therefore called once and then dropped.
        prune = prune || !c->needsUpdate_;
    }
    if (prune) std::erase_if(updating_, [](const Ref<Component>& ref) { return !ref || !ref->needsUpdate_; });
}

// Runs the teardown hooks of a whole subtree, children before the object's own components, and
// frees nothing itself.
void Engine::CallOnDestroy(GameObject& object) {
    object.destroying_ = true;
    // By index: an OnDestroy may add children or components to the object going away.
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallOnDestroy(*object.children_[i]);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        // Counted even if it never awoke, because it was registered all the same and leaves a dead
        // entry behind.
        ++destroyedSinceSweep_;
        if (!c->awoken_) continue;
        if (c->IsActiveAndEnabled()) c->OnDisable();
        c->OnDestroy();
    }
}

// All hooks run before anything in the tree is freed, so an OnDestroy can still reach its own
// object, parents and siblings.
void Engine::DestroyTree(std::unique_ptr<GameObject> object) {
    CallOnDestroy(*object);
    object.reset();
}

void Engine::DestroyQueued() {
    if (destroyQueue_.empty()) return;
    std::vector<Ref<GameObject>> queue;
    while (!destroyQueue_.empty()) {
        queue.swap(destroyQueue_);  // an OnDestroy may queue more
        // An object queued twice, or lying below one already destroyed in this pass, reads as null
        // here and is skipped.
        for (auto& ref : queue)
            if (GameObject* object = ref.Get()) DestroyTree(Detach(object));
        queue.clear();
    }
    destroyQueue_.swap(queue);  // keeps the buffer for the next
    scheduler.Collect();
    SweepRegistry();
}

void Engine::SweepRegistry() {
    // With 100 registered components, 49 destroyed give 98 and the sweep waits; the 50th gives 100
    // and it runs. The cost of walking every list is thus spread over many destructions.
    if (destroyedSinceSweep_ * 2 < components_.size()) return;
    destroyedSinceSweep_ = 0;
    const auto gone = [](const auto& ref) { return !ref; };
    std::erase_if(components_, gone);
    std::erase_if(updating_, gone);
    std::erase_if(screenControls_, gone);
    std::erase_if(pressAreas_, gone);
    for (const auto& index : indexOfType_)
        if (index) std::erase_if(index->members, [](const TypeIndex::Member& m) { return !m.component; });
}

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> build) {
    scenes_.push_back({std::move(name), std::move(build)});
}

bool Engine::HasScene(std::string_view name) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.name == name; });
}

// Only notes the scene; LoadPendingScene builds it. A later call in the same tick replaces the
// earlier one, and of two scenes with the same name the first registered is taken.
void Engine::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        if (scenes_[i].name == name) {
            pendingScene_ = static_cast<int>(i);
            return;
        }
    }
    Debug::LogError(fmt::format("Scene '{}' couldn't be loaded because it is not registered", name));
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Debug::LogError(fmt::format("Scene with build index {} couldn't be loaded", buildIndex));
        return;
    }
    pendingScene_ = buildIndex;
}

int Engine::ActiveSceneIndex() const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == activeScene_) return static_cast<int>(i);
    return -1;
}

void Engine::LoadPendingScene() {
    if (pendingScene_ < 0) return;
    const auto& scene = scenes_[static_cast<std::size_t>(pendingScene_)];
    // Cleared before any hook or builder runs, so a LoadScene made by one of them stays pending
    // and is served at the end of the next tick.
    pendingScene_ = -1;
    GameObject::ChildList leaving;
    for (auto& root : roots_) {
        if (!root->persistent_) leaving.push_back(std::move(root));
    }
    // Moving the leaving roots out left null entries; they must go before an OnDestroy can look
    // through roots_.
    std::erase(roots_, nullptr);
    for (auto& root : leaving) DestroyTree(std::move(root));
    destroyQueue_.clear();
    scheduler.Collect();
    SweepRegistry();
    // Set before the build, so the builder already sees its own scene as the active one.
    activeScene_ = scene.name;
    // Holds back every Awake until the scene is complete. They run as this scope ends, and the
    // matching Starts follow on the next tick.
    BuildScope scope(*this);
    scene.build(*this);
}

bool Engine::Idle() const {
    if (!input.Quiet() || !pendingStart_.empty() || !pendingAwake_.empty() || !destroyQueue_.empty() ||
        pendingScene_ >= 0 || !tweens_->Empty())
        return false;
    for (const auto& ref : awaitingEnable_)
        if (const Component* c = ref.Get(); c && !c->started_ && c->IsActiveAndEnabled()) return false;
    // One that is active but not started also counts as work, since UpdateAll would call its
    // Start.
    for (const auto& ref : updating_)
        if (const Component* c = ref.Get(); c && c->awoken_ && c->IsActiveAndEnabled() && (!c->started_ || !c->Resting()))
            return false;
    return true;
}

// Moves only the clock, without running the pipeline. That is sound because Idle has ruled out all
// other work and the scheduler limits the jump to the ticks before a routine resumes.
long Engine::SkipIdleTicks(long limit) {
    if (limit <= 0 || !Idle()) return 0;
    const long skipped = scheduler.TicksBeforeResume(clock, limit);
    clock.AdvanceTicks(static_cast<std::uint64_t>(skipped));
    return skipped;
}

void Engine::Step(double realSeconds) {
    clock.AddFrameTime(realSeconds);
    // Asked again after each tick, because a tick may change the time scale. At scale 1 a frame of
    // 0.05 s pays for 3 ticks; if the first sets the scale to 2, the 2 left become 4.
    while (clock.TickDue()) {
        clock.AdvanceTick();
        RunPipeline();
    }
}

void Engine::RunTick() {
    clock.AdvanceTicks(1);
    RunPipeline();
}

// The order matters: a component made by a press starts and updates in the same tick, while one
// made in an Update starts on the next. Destruction comes after all game code of the tick, and the
// scene changes last.
void Engine::RunPipeline() {
    // Before the first scene is built nothing could take a press: input waits for it.
    if (!activeScene_.empty() || pendingScene_ < 0) input.Dispatch(*this);
    StartPending();
    UpdateAll();
    scheduler.Tick();
    tweens_->Tick(clock);
    DestroyQueued();
    LoadPendingScene();
}

}  // namespace platform
