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
// frame: input -> Start of new components -> Update -> routines -> tweens -> end-of-frame
// destruction -> pending scene load. One engine is current at a time; components reach it
// through Engine::Current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    Clock clock;
    Scheduler scheduler{clock};
    Input input;
    TweenRunner& tweens() { return *tweens_; }
    Vec2 screenSize{1280, 720};  // logical screen size
    float textScale = 1;         // every label's font size is drawn this many times larger

    // Scene objects. Components added while building (a blueprint, a scene) get Awake once the
    // outermost build is done, so they see the fields their builder set.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    void DontDestroyOnLoad(GameObject* root);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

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
        for (const auto& ref : components_)
            if (auto* c = ref.Get(); c && c->IsActiveAndEnabled())
                if (auto* found = dynamic_cast<T*>(c)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> all;
        for (const auto& ref : components_)
            if (auto* c = ref.Get(); c && c->IsActiveAndEnabled())
                if (auto* found = dynamic_cast<T*>(c)) all.push_back(found);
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
    void LoadScene(std::string_view name);  // at the end of the frame
    void LoadScene(int buildIndex);
    const std::string& ActiveScene() const { return activeScene_; }
    int ActiveSceneIndex() const;
    bool HasScene(std::string_view name) const;

    // Runs one frame with the given unscaled time step in seconds.
    void Step(double unscaledStep);

    // Engine side of the object lifecycle.
    void RegisterComponent(Component* component, ScreenControl* control, PressArea* area);
    void QueueDestroy(GameObject* object);
    void NotifyActivation(GameObject& object, bool active);

private:
    friend class GameObject;
    void AwakePending();
    void NotifySubtree(GameObject& object, bool active);
    void SweepRegistry();
    void StartPending();
    void UpdateAll();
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
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> components_;
    std::vector<Ref<ScreenControl>> screenControls_;
    std::vector<Ref<PressArea>> pressAreas_;
    std::vector<Ref<Component>> updating_;  // components that may still want Update, in creation order
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> dormant_;       // awaiting their object's first activation
    std::vector<Ref<Component>> pendingStart_;  // awoken, not started yet
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<SceneEntry> scenes_;
    std::string activeScene_;
    int pendingScene_ = -1;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
};

}  // namespace platform
