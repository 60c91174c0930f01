#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace platform;

namespace {

struct Marker : Component {
    // While this is null the hooks record nothing, but awakes still counts.
    std::vector<std::string>* events = nullptr;
    int awakes = 0;
    void Awake() override { ++awakes; }
    void Start() override {
        if (events) events->push_back(gameObject().name + " Start");
    }
    void OnDestroy() override {
        if (events) events->push_back(gameObject().name + " OnDestroy");
    }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::AddSink(sink);
        // The order here gives the build index: MainMenu is 0, Menu 1 and Battle 2, so 3 is the
        // first index out of range.
        for (const char* name : {"MainMenu", "Menu", "Battle"}) {
            engine.RegisterScene(name, [this, name](Engine& e) {
                GameObject* root = e.CreateObject(std::string(name) + " root");
                e.CreateObject(std::string(name) + " child", root);
                auto* marker = root->AddComponent<Marker>();
                marker->events = &events;  // set after AddComponent, before Awake
                // Read while the builder still runs, so it shows whether AddComponent woke the
                // marker too early.
                awakeWhenBuilt = marker->awakes;
            });
        }
    }
    void TearDown() override { Debug::RemoveSink(sink); }

    // Looks at top-level objects only and returns the first match, or null. The engine keeps
    // ownership, so the pointer is good only until that root is destroyed.
    GameObject* Root(const std::string& name) const {
        for (const auto& root : engine.Roots())
            if (root->name == name) return root.get();
        return nullptr;
    }

    std::vector<std::string> events;
    std::shared_ptr<CaptureSink> sink = std::make_shared<CaptureSink>();
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s
    int awakeWhenBuilt = -1;
};

}  // namespace

TEST_F(SceneLoadingTest, LoadsByNameAtTheEndOfTheTick) {
    engine.LoadScene("Menu");
    EXPECT_EQ(engine.ActiveScene(), "");
    backend.Tick();
    EXPECT_EQ(engine.ActiveScene(), "Menu");
    EXPECT_EQ(engine.ActiveSceneIndex(), 1);
    ASSERT_NE(Root("Menu root"), nullptr);
    EXPECT_NE(Root("Menu root")->Find("Menu child"), nullptr);
    EXPECT_EQ(awakeWhenBuilt, 0);  // Awake waits for the whole scene
    EXPECT_EQ(Root("Menu root")->GetComponent<Marker>()->awakes, 1);
    EXPECT_TRUE(events.empty());  // Start comes with the scene's first tick
    backend.Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"Menu root Start"}));
}

TEST_F(SceneLoadingTest, TheOldSceneGoesAndPersistentObjectsStay) {
    engine.LoadScene(0);
    backend.Tick();
    GameObject* service = engine.CreateObject("service");
    engine.CreateObject("service part", service);
    service->AddComponent<Marker>()->events = &events;
    engine.DontDestroyOnLoad(service);
    Ref<GameObject> oldRoot = Root("MainMenu root");
    Ref<GameObject> oldChild = oldRoot->Find("MainMenu child");
    backend.Tick();
    events.clear();

    // Asked for in the middle of a tick: the old scene lives to the end of it.
    struct Loader : Component {
        void Update() override { gameObject().engine().LoadScene("Battle"); }
    };
    oldRoot->AddComponent<Loader>();
    backend.Tick();  // Loader starts
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(oldChild);
    EXPECT_EQ(engine.ActiveScene(), "Battle");
    EXPECT_EQ(events, (std::vector<std::string>{"MainMenu root OnDestroy"}));
    ASSERT_NE(Root("service"), nullptr);
    EXPECT_NE(Root("service")->Find("service part"), nullptr);
    EXPECT_NE(Root("Battle root"), nullptr);
    EXPECT_EQ(engine.Roots().size(), 2u);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneLoadingTest, ObjectsQueuedForDestructionGoBeforeTheLoad) {
    engine.LoadScene("MainMenu");
    backend.Frame();
    GameObject* service = engine.CreateObject("service");
    engine.DontDestroyOnLoad(service);
    // Being persistent protects from a load, not from Destroy: the queued object is gone before
    // the load could carry it over.
    service->Destroy();
    engine.LoadScene("Menu");
    backend.Frame();
    EXPECT_EQ(Root("service"), nullptr);
    EXPECT_EQ(engine.ActiveScene(), "Menu");
}

TEST_F(SceneLoadingTest, UnknownScenesAreLoggedAndNothingChanges) {
    engine.LoadScene("Menu");
    backend.Frame();
    struct Case {
        std::function<void()> load;
        std::string line;
    };
    const Case cases[] = {
        {[&] { engine.LoadScene("Shop"); }, "Scene 'Shop' couldn't be loaded because it is not registered"},
        {[&] { engine.LoadScene(3); }, "Scene with build index 3 couldn't be loaded"},
        {[&] { engine.LoadScene(-1); }, "Scene with build index -1 couldn't be loaded"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the count of one below belongs to this request alone.
        sink->entries.clear();
        c.load();
        backend.Frame();
        // Must stop the test on failure, as the next lines read entry 0.
        ASSERT_EQ(sink->entries.size(), 1u);
        EXPECT_EQ(sink->entries[0].level, LogLevel::Error);
        EXPECT_EQ(sink->entries[0].text, c.line);
        EXPECT_EQ(engine.ActiveScene(), "Menu");
        EXPECT_NE(Root("Menu root"), nullptr);
    }
    EXPECT_TRUE(engine.HasScene("Battle"));
    EXPECT_FALSE(engine.HasScene("Shop"));
}

TEST_F(SceneLoadingTest, OnlyRootsCanBePersistent) {
    GameObject* root = engine.CreateObject("root");
    GameObject* child = engine.CreateObject("child", root);
    engine.DontDestroyOnLoad(child);
    EXPECT_TRUE(sink->Contains("DontDestroyOnLoad only works for root objects"));
    // The refused child stays an ordinary part of its root's tree, so the load is expected to
    // remove it.
    Ref<GameObject> childRef = child;
    engine.LoadScene("Battle");
    backend.Frame();
    EXPECT_FALSE(childRef);
}

TEST_F(SceneLoadingTest, TheLastRequestInAFrameWinsAndRoutinesOfTheOldSceneEnd) {
    engine.LoadScene("MainMenu");
    backend.Frame();
    auto* marker = Root("MainMenu root")->GetComponent<Marker>();
    // Never finishes by itself, so only the removal of its scene can end it.
    auto forever = []() -> Routine {
        for (;;) co_await NextFrame{};
    };
    auto routine = marker->StartRoutine(forever());
    engine.LoadScene("Menu");
    // Index 2 is Battle. It replaces the request for Menu, so no Menu root is left behind.
    engine.LoadScene(2);
    backend.Frame();
    EXPECT_EQ(engine.ActiveScene(), "Battle");
    EXPECT_EQ(Root("Menu root"), nullptr);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
}
