#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Routine.h"

namespace platform {

class TweenRunner;

// Owns the scene graph, the clock, the routines, the tweens and the input state, and runs the
// ticks: input -> Start of new components -> Update -> routines -> tweens -> end-of-tick
// destruction -> pending scene load. One engine is current at a time; components reach it
// through Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return *current_; }
    static bool HasCurrent() { return current_ != nullptr; }

    Clock clock;
    Scheduler scheduler{clock};
    Input input;
    TweenRunner& tweens() { return *tweens_; }
    Vec2 screenSize{1280, 720};  // logical screen size
    // False when nothing is drawn (headless runs and commands): what only the screen would show is
    // skipped. Set before the first scene is built. Read only here in platform/: a blueprint's look
    // and the second step of BuildInTwoSteps run only with a screen.
    bool hasScreen = true;
    float textScale = 1;         // every label's font size is drawn this many times larger
    // The system asks for less motion on the screen (a browser's prefers-reduced-motion); the
    // backend sets it before the first scene. The player's own choice, once made, goes over it.
    bool systemReducesMotion = false;

    // Scene objects. Components added while building (a blueprint, a scene) get Awake once the
    // outermost build is done, so they see the fields their builder set.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void DontDestroyOnLoad(GameObject* root);
    const GameObject::ChildList& Roots() const { return roots_; }

    class BuildScope {
    public:
        explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
        ~BuildScope() {
            if (--engine_.buildDepth_ == 0) engine_.AwakePending();
        }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Engine& engine_;
    };

    // First active component of type T in creation order, or nullptr.
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& member : Index<T>().members)
            if (Component* c = member.component.Get(); c && c->IsActiveAndEnabled()) return static_cast<T*>(member.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> all;
        for (const auto& member : Index<T>().members)
            if (Component* c = member.component.Get(); c && c->IsActiveAndEnabled()) all.push_back(static_cast<T*>(member.typed));
        return all;
    }

    // What takes the pointer, in creation order; kept apart so input needs no search by type.
    template <class T>
    std::vector<T*> Live(const std::vector<Ref<T>>& list) const {
        std::vector<T*> live;
        for (const auto& ref : list)
            if (T* c = ref.Get(); c && c->IsActiveAndEnabled()) live.push_back(c);
        return live;
    }
    std::vector<ScreenControl*> ScreenControls() const { return Live(screenControls_); }
    std::vector<PressArea*> PressAreas() const { return Live(pressAreas_); }

    // Scenes are registered builders; the build index is the order of registration.
    void RegisterScene(std::string name, std::function<void(Engine&)> build);
    // Builds in two steps, rules first, looks second: `rules(engine)` makes what the rules need
    // and returns what it made; `look(engine, made)` dresses it, only when there is a screen.
    template <class Rules, class Look>
    auto BuildInTwoSteps(Rules&& rules, Look&& look) {
        auto made = rules(*this);
        if (hasScreen) look(*this, made);
        return made;
    }
    void LoadScene(std::string_view name);  // at the end of the tick
    void LoadScene(int buildIndex);
    const std::string& ActiveScene() const { return activeScene_; }
    int ActiveSceneIndex() const;
    bool HasScene(std::string_view name) const;

    // Runs one frame of `realSeconds` of real time: as many whole ticks as that time times the time
    // scale gives, the rest carried to the next frame. Presses queued since the last frame reach the
    // first of its ticks.
    void Step(double realSeconds);
    // Runs exactly one tick, whatever frame time is carried: tests, and ticks jumped to.
    void RunTick();
    // Moves the clock over the coming ticks on which nothing would happen: no input, nothing to
    // awake or start, every updating component resting, no tween, nothing to destroy or load and
    // no routine whose wait ends. It jumps straight to the tick before the next one on which a
    // routine wakes, so every wait still ends on the tick it ends on when each tick is run. At most
    // `limit` ticks; returns how many.
    long SkipIdleTicks(long limit);

    // Engine side of the object lifecycle. `kind` names the component's own class (Component::KindOf).
    void RegisterComponent(Component* component, std::size_t kind, ScreenControl* control, PressArea* area);

    void QueueDestroy(GameObject* object);
    void NotifyActivation(GameObject& object, bool active);

private:
    friend class GameObject;
    static inline Engine* current_ = nullptr;

    // The components of one type, base or interface, in creation order: searches by type read
    // this list instead of asking every component.
    struct TypeIndex {
        struct Member {
            Ref<Component> component;
            void* typed;  // the component as the indexed type
        };
        std::vector<Member> members;
    };
    // What a class of component is indexed under, and where the indexed type sits in it.
    struct KindEntry {
        struct Membership {
            TypeIndex* index;
            std::ptrdiff_t offset;
        };
        std::vector<Membership> memberships;
        std::size_t checked = 0;  // indices tested so far, by their order in indexCasts_
    };
    using Cast = Component::Cast;
    template <class T>
    TypeIndex& Index() const {
        const std::size_t type = Component::KindOf<T>();
        if (type < indexOfType_.size() && indexOfType_[type]) return *indexOfType_[type];
        return NewIndex(type, &Component::CastTo<T>);
    }
    TypeIndex& NewIndex(std::size_t type, Cast cast) const;
    KindEntry& Kind(std::size_t kind, Component* sample) const {
        if (kind < kinds_.size() && kinds_[kind].checked == indexCasts_.size()) return kinds_[kind];
        return CheckKind(kind, sample);
    }
    KindEntry& CheckKind(std::size_t kind, Component* sample) const;
    void AddToIndices(Component* component, std::size_t kind);

    using ComponentRefs = std::vector<Ref<Component>, pool::Allocator<Ref<Component>>>;
    void AwakePending();
    void NotifySubtree(GameObject& object, bool active, ComponentRefs& woken);
    void SweepRegistry();
    void StartPending();
    void RunPipeline();  // one tick of the clock already advanced
    void UpdateAll();
    bool Idle() const;
    void DestroyQueued();
    void DestroyTree(std::unique_ptr<GameObject> object);
    void CallOnDestroy(GameObject& object);
    void LoadPendingScene();
    std::unique_ptr<GameObject> Detach(GameObject* object);

    struct SceneEntry {
        std::string name;
        std::function<void(Engine&)> build;
    };

    std::unique_ptr<TweenRunner> tweens_;
    GameObject::ChildList roots_;
    std::vector<Ref<Component>> components_;
    // Made on the first search for a type, kept up to date from then on.
    mutable std::vector<std::unique_ptr<TypeIndex>> indexOfType_;  // by KindOf the indexed type
    struct IndexCast {
        TypeIndex* index;
        std::size_t type;  // KindOf the indexed type
        Cast cast;
    };
    mutable std::vector<IndexCast> indexCasts_;  // in the order the indices were made
    mutable std::vector<KindEntry> kinds_;                         // by KindOf the component's class
    std::vector<Ref<ScreenControl>> screenControls_;
    std::vector<Ref<PressArea>> pressAreas_;
    std::vector<Ref<Component>> updating_;  // components that may still want Update, in creation order
    // Components whose object was inactive when their turn to awake came are only marked; the
    // activation of an object wakes those below it.
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;  // awoken, not started yet
    std::vector<Ref<Component>> awaitingEnable_;  // without an Update, not started while switched off
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    int pendingScene_ = -1;
    int buildDepth_ = 0;
    std::uint64_t registered_ = 0;  // components registered so far: their creation order
    // Components destroyed since the registries were last swept of them. Lists with dead entries
    // still work (every reader skips them): they are swept once the dead make up half the lot.
    std::size_t destroyedSinceSweep_ = 0;
};

}  // namespace platform
