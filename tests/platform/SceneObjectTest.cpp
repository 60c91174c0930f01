/*
 * Checks the life of scene objects and components by driving an Engine through a headless backend
 * and comparing what happened with exact lists. Most tests build objects with Make, whose
 * Lifecycle components append each hook call to the fixture's event list; the test then clears the
 * list, advances by ticks or frames and compares order as well as content. The rest read back
 * references, search results, tree links and world positions. Destruction is deferred, so a test
 * must advance the engine after Destroy before it looks for the effect, and raw pointers to the
 * destroyed objects are not usable from then on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/headless/HeadlessBackend.h"
#include "platform/Blueprint.h"
#include "platform/Engine.h"

using namespace platform;

namespace {

using Events = std::vector<std::string>;

// Writes every lifecycle call into a shared list as "<tag> <hook>".
struct Lifecycle : Component {
    Events* events = nullptr;
    std::string tag;
    // Printed by Awake, so the event text shows whether fields set after AddComponent were already
    // in place when the component woke.
    int value = 0;

    void Note(const std::string& hook) {
        // The list may be missing: the component look-up test adds Lifecycle components without
        // setting events, and their hooks then have nowhere to write.
        if (events) events->push_back(tag + " " + hook);
    }
    void Awake() override { Note("Awake " + std::to_string(value)); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class SceneObjectTest : public ::testing::Test {
public:
    Events events;  // outlives the engine, whose teardown still calls OnDestroy
    Engine engine;
    backend::HeadlessBackend backend{engine, platform::FramePacing(10)};  // frames of 0.1 s

    Lifecycle* Make(const std::string& tag, GameObject* parent = nullptr) {
        // Holds back Awake until this function returns. Without the scope the component would wake
        // inside AddComponent, with no list and an empty tag, and its Awake and OnEnable lines
        // would be lost.
        Engine::BuildScope scope(engine);
        auto* c = engine.CreateObject(tag, parent)->AddComponent<Lifecycle>();
        c->events = &events;
        c->tag = tag;
        return c;
    }
};

// Counts before it first suspends, so starting the routine already adds one and each later tick
// adds another. The counter is held by raw pointer and must outlive the routine.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

// Deliberately unrelated to Component, so that references and searches have to work through an
// interface the engine knows nothing about.
struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
// With Component as the first base, the Shape part lies at another address inside the object. A
// Shape pointer obtained from a search or a Ref must therefore be a converted one, not the
// component's address reinterpreted.
struct Square : Component, Shape {
    int Corners() const override { return 4; }
};

}  // namespace

TEST_F(SceneObjectTest, DestroyTakesEffectAtTheEndOfTheTickForTheWholeTree) {
    Lifecycle* parent = Make("parent");
    Lifecycle* child = Make("child", &parent->gameObject());
    // Outlives the others, which shows that the destruction stays within the parent's tree.
    Lifecycle* watcher = Make("watcher");
    Ref<GameObject> parentRef = &parent->gameObject();
    Ref<GameObject> childRef = &child->gameObject();
    Ref<Lifecycle> childComponent = child;
    int parentTicks = 0, childTicks = 0;
    auto parentRoutine = parent->StartRoutine(Forever(&parentTicks));
    auto childRoutine = child->StartRoutine(Forever(&childTicks));
    backend.Tick();

    // Destroyed in the middle of Update: everything still runs for the rest of this tick.
    struct Destroyer : Component {
        Ref<GameObject> victim;
        void Update() override {
            // The reference turns false once the victim is gone, so the ticks after the destroying
            // one skip the call.
            if (victim) victim->Destroy();
        }
    };
    // The victim can be set after AddComponent because only Update reads it, and that does not run
    // before the next tick.
    engine.CreateObject("destroyer")->AddComponent<Destroyer>()->victim = &parent->gameObject();
    events.clear();
    backend.Tick();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComponent);
    EXPECT_FALSE(parentRoutine.IsRunning());
    EXPECT_FALSE(childRoutine.IsRunning());
    // Three counts for two ticks: one from starting the routine, one from the first tick and one
    // from the tick that destroys it.
    EXPECT_EQ(parentTicks, 3);  // the routines still ran in the destroying tick
    EXPECT_EQ(childTicks, 3);
    // Teardown goes from the children up, and each component gets OnDisable directly before its
    // OnDestroy. The updates come first because Destroy only marks the tree during the tick.
    EXPECT_EQ(events, (Events{"parent Update", "child Update", "watcher Update", "child OnDisable", "child OnDestroy",
                              "parent OnDisable", "parent OnDestroy"}));
    EXPECT_EQ(engine.scheduler.RunningCount(), 0u);
    EXPECT_EQ(engine.FindObjectOfType<Lifecycle>(), watcher);

    // More ticks would raise the count if a routine of a destroyed object were still being
    // resumed.
    backend.Ticks(2);
    EXPECT_EQ(parentTicks, 3);
}

TEST_F(SceneObjectTest, DestroyTwiceOrOfAChildAndItsParentIsHarmless) {
    Lifecycle* parent = Make("parent");
    Lifecycle* child = Make("child", &parent->gameObject());
    // The child is marked on its own first and then again as part of its parent's tree, so it is
    // reached by two routes.
    child->gameObject().Destroy();
    parent->gameObject().Destroy();
    parent->gameObject().Destroy();
    // Destroy has only marked the object, so the pointer is still usable here; after the next
    // frame it is not.
    EXPECT_TRUE(parent->gameObject().IsDestroying());
    backend.Frame();
    int onDestroy = 0;
    // Each match adds one. Two objects must give 2, although Destroy was called three times.
    for (const auto& e : events) onDestroy += e.ends_with("OnDestroy");
    EXPECT_EQ(onDestroy, 2);
    EXPECT_TRUE(engine.Roots().empty());
}

TEST_F(SceneObjectTest, WeakReferencesToObjectsComponentsAndInterfaces) {
    GameObject* object = engine.CreateObject("square");
    Square* square = object->AddComponent<Square>();
    Ref<GameObject> toObject = object;
    Ref<Square> toSquare = square;
    Ref<Component> toComponent = toSquare;  // converts up
    // Built from the concrete pointer, yet it has to go empty together with the component, since
    // Shape itself has no lifetime the engine could track.
    Ref<Shape> toShape = square;            // an interface that is not an Object itself
    EXPECT_EQ(toShape->Corners(), 4);
    EXPECT_TRUE(toComponent == square);
    EXPECT_TRUE(Ref<Shape>() == nullptr);
    EXPECT_TRUE(Ref<Shape>(nullptr) == Ref<Shape>());

    backend.Frame();
    // A frame in which nothing is destroyed must leave the references intact; otherwise the checks
    // after Destroy would prove little.
    EXPECT_TRUE(toObject && toSquare && toComponent && toShape);
    object->Destroy();
    EXPECT_TRUE(toShape);  // still there until the end of the frame
    backend.Frame();
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toSquare);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(toShape);
    // An expired reference yields null rather than the old address, so testing it before use is
    // enough.
    EXPECT_EQ(toShape.Get(), nullptr);
    EXPECT_TRUE(toShape == nullptr);
}

TEST_F(SceneObjectTest, AwakeRunsOnceTheBuilderHasFinished) {
    // The builder receives the parent for the new tree and returns the component that Instantiate
    // hands back to the caller.
    Blueprint<Lifecycle> blueprint([this](GameObject* parent) {
        GameObject* root = engine.CreateObject("card", parent);
        auto* c = root->AddComponent<Lifecycle>();
        c->events = &events;
        c->tag = "root";
        c->value = 7;  // set after AddComponent: Awake must see it
        auto* inner = engine.CreateObject("inner", root)->AddComponent<Lifecycle>();
        inner->events = &events;
        inner->tag = "inner";
        inner->value = 3;
        // Marks the end of the builder in the event list: any Awake recorded ahead of it would
        // have run too early.
        events.push_back("built");
        return c;
    });
    Lifecycle* card = blueprint.Instantiate(Vec3{4, 5, 0});
    // Components wake in the order they were made, and each is enabled right after its own Awake,
    // before the next one wakes.
    EXPECT_EQ(events, (Events{"built", "root Awake 7", "root OnEnable", "inner Awake 3", "inner OnEnable"}));
    EXPECT_EQ(card->gameObject().Position(), Vec3(4, 5, 0));

    // Nested builds wake once the outermost is done.
    events.clear();
    {
        Engine::BuildScope outer(engine);
        // Instantiate ends its own build here, but the outer scope is still open, so the two new
        // components must stay asleep until that closes.
        blueprint.Instantiate(&card->gameObject());
        events.push_back("outer still building");
    }
    EXPECT_EQ(events.front(), "built");
    EXPECT_EQ(events[1], "outer still building");
    EXPECT_EQ(events[2], "root Awake 7");

    // Outside any build, a component wakes inside AddComponent.
    struct Counted : Component {
        int* awakes;
        // The counter comes in through the constructor because Awake runs inside AddComponent,
        // before the caller gets the pointer back and could set a field.
        explicit Counted(int* a) : awakes(a) {}
        void Awake() override { ++*awakes; }
    };
    int awakes = 0;
    engine.CreateObject("loose")->AddComponent<Counted>(&awakes);
    EXPECT_EQ(awakes, 1);
}

TEST_F(SceneObjectTest, StartRunsBeforeTheFirstUpdateAndOnlyOnce) {
    Make("a");
    EXPECT_EQ(events, (Events{"a Awake 0", "a OnEnable"}));
    events.clear();
    backend.Ticks(2);
    // Two ticks give one Start and two Updates, with Start in the same tick as the first Update.
    EXPECT_EQ(events, (Events{"a Start", "a Update", "a Update"}));

    // Made during an Update: Start and first Update come in the next tick.
    struct Spawner : Component {
        SceneObjectTest* test;
        bool done = false;
        void Update() override {
            // Make opens and closes its own build scope, so the new component wakes during this
            // Update even though its Start has to wait.
            if (!done) test->Make("late");
            done = true;
        }
    };
    auto* spawner = engine.CreateObject("spawner")->AddComponent<Spawner>();
    spawner->test = this;
    backend.Tick();
    // Drops the Awake and OnEnable of "late" along with the tick's other lines, leaving only what
    // the following tick does.
    events.clear();
    backend.Tick();
    // "late Start" comes ahead of "a Update": pending Starts run before the updates of the tick,
    // not just before the component's own.
    EXPECT_EQ(events, (Events{"late Start", "a Update", "late Update"}));
}

TEST_F(SceneObjectTest, ActivationChangesCallOnEnableAndOnDisable) {
    Lifecycle* parent = Make("parent");
    Lifecycle* child = Make("child", &parent->gameObject());
    Lifecycle* off = Make("off", &parent->gameObject());
    off->gameObject().SetActive(false);
    backend.Frame();
    events.clear();

    parent->gameObject().SetActive(false);
    // Disabling goes from the parent down, the reverse of the order used when a tree is destroyed.
    EXPECT_EQ(events, (Events{"parent OnDisable", "child OnDisable"}));  // "off" was already off
    // The child's own flags were not touched; the answer also depends on the objects above it.
    EXPECT_FALSE(child->IsActiveAndEnabled());
    events.clear();
    backend.Frame();
    EXPECT_TRUE(events.empty());  // nothing inactive updates

    parent->gameObject().SetActive(false);  // no change, no calls
    parent->gameObject().SetActive(true);
    // "off" is missing here because its own flag is still false: activating the parent does not
    // override it.
    EXPECT_EQ(events, (Events{"parent OnEnable", "child OnEnable"}));
    events.clear();
    off->gameObject().SetActive(true);
    EXPECT_EQ(events, (Events{"off OnEnable"}));
    child->gameObject().SetActive(false);
    EXPECT_EQ(events, (Events{"off OnEnable", "child OnDisable"}));
}

TEST_F(SceneObjectTest, AComponentOnAnInactiveObjectWakesWhenFirstActivated) {
    GameObject* hidden = engine.CreateObject("hidden");
    hidden->SetActive(false);
    // The object is inactive, so AddComponent does not wake the component and the fields can be
    // set afterwards without a build scope.
    auto* c = hidden->AddComponent<Lifecycle>();
    c->events = &events;
    c->tag = "hidden";
    backend.Frames(2);
    EXPECT_TRUE(events.empty());
    hidden->SetActive(true);
    EXPECT_EQ(events, (Events{"hidden Awake 0", "hidden OnEnable"}));
    // A frame of 0.1 s covers several ticks, so the last event is an Update and not the Start that
    // came before it.
    backend.Frame();
    EXPECT_EQ(events.back(), "hidden Update");
}

// An activation wakes what waited below the activated object, in the order it was made, and
// nothing else: an inactive child and another inactive tree keep theirs asleep.
TEST_F(SceneObjectTest, AnActivationWakesWhatWaitedBelowItInTheOrderItWasMade) {
    GameObject* panel = engine.CreateObject("panel");
    panel->SetActive(false);
    // Active by its own flag and inactive only through the panel, unlike "folded", which stays off
    // when the panel goes on.
    GameObject* row = engine.CreateObject("row", panel);
    GameObject* folded = engine.CreateObject("folded", panel);
    folded->SetActive(false);
    GameObject* other = engine.CreateObject("other");
    other->SetActive(false);
    // Setting the tag after AddComponent is early enough, since each object passed in is inactive
    // and its components sleep.
    const auto add = [&](GameObject* object, const std::string& tag) {
        auto* c = object->AddComponent<Lifecycle>();
        c->events = &events;
        c->tag = tag;
    };
    add(row, "row");        // made first, but below the panel's own component in the tree
    add(other, "other");
    add(panel, "panel");
    add(folded, "folded");
    add(row, "row again");
    backend.Frame();
    EXPECT_TRUE(events.empty());

    panel->SetActive(true);
    // Of the five in creation order (row, other, panel, folded, row again), "other" lies in
    // another tree and "folded" is still off itself, which leaves row, panel and row again.
    EXPECT_EQ(events, (Events{"row Awake 0", "row OnEnable", "panel Awake 0", "panel OnEnable", "row again Awake 0",
                              "row again OnEnable"}));
    events.clear();
    folded->SetActive(true);
    EXPECT_EQ(events, (Events{"folded Awake 0", "folded OnEnable"}));
    events.clear();
    other->SetActive(true);
    EXPECT_EQ(events, (Events{"other Awake 0", "other OnEnable"}));
}

TEST_F(SceneObjectTest, ReparentingUnderAnInactiveParentDisables) {
    Lifecycle* mover = Make("mover");
    GameObject* shelf = engine.CreateObject("shelf");
    shelf->SetActive(false);
    events.clear();
    mover->gameObject().SetParent(shelf);
    // The mover's own active flag is unchanged; only its new place in the tree switches it off,
    // and leaving that place switches it on again.
    EXPECT_EQ(events, (Events{"mover OnDisable"}));
    mover->gameObject().SetParent(nullptr);
    EXPECT_EQ(events, (Events{"mover OnDisable", "mover OnEnable"}));
    EXPECT_EQ(mover->gameObject().Parent(), nullptr);
}

TEST_F(SceneObjectTest, WorldPositionFollowsParentPositionScaleAndRotation) {
    struct Case {
        std::string name;
        Vec3 parentPosition, parentScale;
        float parentRotation;
        Vec3 local, world;
    };
    // The local position is scaled, then turned, then offset. "scaled parent": (1*2+1, 1*3+2) =
    // (3, 5). "quarter turn": (1, 0) turns to (0, 1), plus (1, 2) gives (1, 3). "mirrored parent":
    // x 2 times -1 is -2.
    const Case cases[] = {
        {"plain offset", {1, 2, 0}, {1, 1, 1}, 0, {3, 4, 5}, {4, 6, 5}},
        {"scaled parent", {1, 2, 0}, {2, 3, 1}, 0, {1, 1, 0}, {3, 5, 0}},
        {"mirrored parent", {0, 0, 0}, {-1, 1, 1}, 0, {2, 1, 0}, {-2, 1, 0}},
        {"quarter turn", {1, 2, 0}, {1, 1, 1}, 90, {1, 0, 0}, {1, 3, 0}},
        {"turned and scaled", {0, 0, 0}, {2, 2, 1}, 180, {1, 1, 0}, {-2, -2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = engine.CreateObject("parent");
        parent->localPosition = c.parentPosition;
        parent->localScale = c.parentScale;
        parent->localEulerAngles = {0, 0, c.parentRotation};
        GameObject* child = engine.CreateObject("child", parent);
        child->localPosition = c.local;
        const Vec3 world = child->Position();
        // Compared with a tolerance because a turn goes through rounded arithmetic and need not
        // land exactly on whole numbers.
        EXPECT_NEAR(world.x, c.world.x, 1e-4);
        EXPECT_NEAR(world.y, c.world.y, 1e-4);
        EXPECT_NEAR(world.z, c.world.z, 1e-4);
        // Setting the world position is the inverse.
        child->SetPosition({7, -3, 0});
        // The way back divides by the parent's scale, so the cases use scales without a zero; the
        // negative one must invert as well.
        EXPECT_NEAR(child->Position().x, 7, 1e-4);
        EXPECT_NEAR(child->Position().y, -3, 1e-4);
        parent->Destroy();
        backend.Frame();
    }
}

TEST_F(SceneObjectTest, WorldPositionOfADeepTree) {
    // Each level one step along its parent's x, turned a quarter more: a square walked round and
    // round, deeper than the position's walk keeps at hand.
    GameObject* o = engine.CreateObject("root");
    for (int depth = 1; depth <= 40; ++depth) {
        o = engine.CreateObject("level", o);
        o->localPosition = {1, 0, 0};
        o->localEulerAngles = {0, 0, 90};
        o->localScale = {1, 1, 1};
        const Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        // The first level sits at (1, 0) under the unturned root. The second steps along an x axis
        // turned by 90 degrees to (1, 1), the third goes to (0, 1) and the fourth back to (0, 0),
        // which is index 0 again.
        const Vec3 expected = corners[depth % 4];
        // Stops at the first wrong depth, since every deeper level builds on this position and
        // would fail too.
        ASSERT_NEAR(o->Position().x, expected.x, 1e-4) << depth;
        ASSERT_NEAR(o->Position().y, expected.y, 1e-4) << depth;
    }
}

TEST_F(SceneObjectTest, SetParentKeepsTheWorldPositionUnlessAskedNotTo) {
    GameObject* a = engine.CreateObject("a");
    a->localPosition = {10, 0, 0};
    a->localScale = {2, 2, 2};
    GameObject* b = engine.CreateObject("b");
    b->localPosition = {0, 5, 0};
    GameObject* item = engine.CreateObject("item");
    item->localPosition = {4, 4, 0};

    item->SetParent(a);
    EXPECT_EQ(item->Parent(), a);
    EXPECT_EQ(item->Position(), Vec3(4, 4, 0));
    // The local position is recomputed to keep the world one: (4 - 10) / 2 = -3 and (4 - 0) / 2 =
    // 2.
    EXPECT_EQ(item->localPosition, Vec3(-3, 2, 0));
    ASSERT_EQ(a->Children().size(), 1u);
    // Only a and b remain at the top: gaining a parent takes the item out of the roots.
    EXPECT_EQ(engine.Roots().size(), 2u);

    item->SetParent(b, false);
    EXPECT_EQ(item->localPosition, Vec3(-3, 2, 0));
    // With false the local position stays and the world one moves: (0 - 3, 5 + 2) = (-3, 7).
    EXPECT_EQ(item->Position(), Vec3(-3, 7, 0));
    EXPECT_TRUE(a->Children().empty());
    EXPECT_EQ(b->Find("item"), item);

    // Now b holds item and item holds a, so the next call would hang b below its own grandchild.
    a->SetParent(item);
    b->SetParent(a);  // would make a cycle: refused
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(SceneObjectTest, FindObjectOfTypeSkipsInactiveObjectsAndDisabledComponents) {
    Lifecycle* hidden = Make("hidden");
    Lifecycle* disabled = Make("disabled");
    // Active by its own flag, but skipped while its parent is hidden.
    Lifecycle* underHiddenParent = Make("under", &hidden->gameObject());
    Lifecycle* visible = Make("visible");
    hidden->gameObject().SetActive(false);
    disabled->enabled = false;
    EXPECT_EQ(engine.FindObjectOfType<Lifecycle>(), visible);
    EXPECT_EQ(engine.FindObjectsOfType<Lifecycle>(), (std::vector<Lifecycle*>{visible}));
    hidden->gameObject().SetActive(true);
    // Results come in creation order. "disabled" is still left out, because reactivating another
    // object does not touch its flag.
    EXPECT_EQ(engine.FindObjectsOfType<Lifecycle>(), (std::vector<Lifecycle*>{hidden, underHiddenParent, visible}));
    EXPECT_EQ(engine.FindObjectOfType<Square>(), nullptr);
}

// Searches by a base or an interface see components of every class that has it, made before or
// after the first search, in creation order, and lose them when they are destroyed.
TEST_F(SceneObjectTest, SearchesByTypeFollowComponentsMadeAndDestroyedAfterTheFirstSearch) {
    struct Triangle : Component, Shape {
        int Corners() const override { return 3; }
    };
    GameObject* holder = engine.CreateObject("holder");
    auto* square = holder->AddComponent<Square>();
    // This first search happens before any Triangle exists, so whatever it may remember about
    // Shape must be extended when that class turns up.
    EXPECT_EQ(engine.FindObjectsOfType<Shape>(), (std::vector<Shape*>{square}));
    EXPECT_EQ(engine.FindObjectOfType<Triangle>(), nullptr);

    auto* triangle = engine.CreateObject("later")->AddComponent<Triangle>();
    auto* square2 = engine.CreateObject("last")->AddComponent<Square>();
    const std::vector<Shape*> all{square, triangle, square2};
    EXPECT_EQ(engine.FindObjectsOfType<Shape>(), all);
    // The pointers handed out are the interface's own, so calls through them land.
    int corners = 0;
    for (Shape* shape : engine.FindObjectsOfType<Shape>()) corners += shape->Corners();
    // 4 + 3 + 4: two squares and a triangle.
    EXPECT_EQ(corners, 11);
    EXPECT_EQ(engine.FindObjectOfType<Triangle>(), triangle);

    holder->Destroy();
    backend.Frame();
    EXPECT_EQ(engine.FindObjectsOfType<Shape>(), (std::vector<Shape*>{triangle, square2}));
    // Searching by the common base finds the components of both classes; the two left are the
    // triangle and the second square.
    EXPECT_EQ(engine.FindObjectsOfType<Component>().size(), 2u);
}

TEST_F(SceneObjectTest, ComponentLookUpOnTheObjectAndInChildren) {
    GameObject* root = engine.CreateObject("root");
    GameObject* child = engine.CreateObject("child", root);
    auto* square = child->AddComponent<Square>();
    auto* first = root->AddComponent<Lifecycle>();
    auto* second = root->AddComponent<Lifecycle>();
    EXPECT_EQ(root->GetComponent<Square>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Square>(), square);
    // The search in children begins with the object itself, so the root's own component is found.
    EXPECT_EQ(root->GetComponentInChildren<Lifecycle>(), first);
    EXPECT_EQ(root->GetComponents<Lifecycle>(), (std::vector<Lifecycle*>{first, second}));
    // Called on a component, the look-up covers the object it sits on, including the component
    // itself.
    EXPECT_EQ(square->GetComponent<Shape>(), square);
    EXPECT_EQ(root->Find("child"), child);
    EXPECT_EQ(root->Find("nobody"), nullptr);
}

TEST_F(SceneObjectTest, OnDestroyMayDestroyAndCreateOtherObjects) {
    struct Chain : Component {
        Ref<GameObject> next;
        std::vector<std::string>* events = nullptr;
        void OnDestroy() override {
            events->push_back(gameObject().name);
            // Runs while the engine is already destroying objects, so the request has to be picked
            // up by a teardown in progress or a later one.
            if (next) next->Destroy();
            // The object and its engine are still reachable inside OnDestroy, and the root list
            // grows while destruction is under way.
            gameObject().engine().CreateObject("left behind");
        }
    };
    Ref<GameObject> last;
    // Built from the end backwards, so that a points to b and b to c. The first one made, "c",
    // gets an empty reference and ends the chain.
    for (const char* name : {"c", "b", "a"}) {
        auto* link = engine.CreateObject(name)->AddComponent<Chain>();
        link->events = &events;
        link->next = last;
        last = &link->gameObject();
    }
    last->Destroy();
    backend.Frame();
    EXPECT_EQ(events, (Events{"a", "b", "c"}));
    // One object left by each of the three links, and none of the links themselves.
    ASSERT_EQ(engine.Roots().size(), 3u);
    for (const auto& root : engine.Roots()) EXPECT_EQ(root->name, "left behind");
}

TEST_F(SceneObjectTest, ShuttingTheEngineDownCallsOnDestroyEvenIfThatMakesObjects) {
    int destroyed = 0;
    struct Spawner : Component {
        int* destroyed;
        explicit Spawner(int* d) : destroyed(d) {}
        void OnDestroy() override {
            ++*destroyed;
            // Four spawners add 32 objects during shutdown, so the teardown cannot rely on a root
            // list that stays fixed while it runs.
            for (int i = 0; i < 8; ++i) gameObject().engine().CreateObject("late");
        }
    };
    {
        // A separate engine in its own block, so that its destructor runs before the count is
        // checked. No tick is run: OnDestroy is due even to components that never started.
        Engine local;
        for (int i = 0; i < 4; ++i) local.CreateObject("spawner")->AddComponent<Spawner>(&destroyed);
    }
    EXPECT_EQ(destroyed, 4);
}

// A component with no Update of its own is left out of the frame loop, yet one switched off by
// its flag before its first frame still starts, once, when the flag goes on.
TEST_F(SceneObjectTest, AComponentWithoutUpdateSwitchedOnByItsFlagStartsOnce) {
    struct Starts : Component {
        int* starts = nullptr;
        void Start() override { ++*starts; }
    };
    int starts = 0;
    auto* c = engine.CreateObject("o")->AddComponent<Starts>();
    c->starts = &starts;
    // Switched off before the first frame, so Start is still owed when the flag goes back on.
    c->enabled = false;
    backend.Frame();
    EXPECT_EQ(starts, 0);
    // With nothing to run, all five ticks can be skipped. Once the flag is on, the owed Start
    // makes the answer 0: skipping then would delay it.
    EXPECT_EQ(engine.SkipIdleTicks(5), 5);
    c->enabled = true;
    EXPECT_EQ(engine.SkipIdleTicks(5), 0);
    backend.Frame();
    // The second frame would raise the count to 2 if Start were not remembered as done.
    backend.Frame();
    EXPECT_EQ(starts, 1);
}
