// The node tree: lifecycle hooks, deferred destruction, paths, transforms and scenes.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Shared by all probes, since hooks have no other way to reach the running test. The fixture
// points it at its own log and sets it back to null in TearDown. Note checks for null, so hooks
// that run without a journal are simply not recorded.
std::vector<std::string>* journal = nullptr;

// Records every hook as "<node>.<hook>" and runs optional actions.
class Probe : public Component {
public:
    // Extra work that a test hangs on a hook. It runs after the hook has been noted, so whatever
    // it sets off appears later in the log than the hook itself.
    std::function<void(Probe&)> onUpdate, onEnabled, onCreated;
    // Read once, in OnCreated, so setting it later has no effect on the probe.
    bool updates = false;

protected:
    void Note(const char* hook) {
        if (journal) journal->push_back(GetNode()->Name() + "." + hook);
    }
    void OnCreated() override {
        Note("created");
        if (updates) SetUpdates(true);
        if (onCreated) onCreated(*this);
    }
    void OnEnabled() override {
        Note("enabled");
        if (onEnabled) onEnabled(*this);
    }
    void OnStarted() override { Note("started"); }
    void OnUpdate() override {
        Note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }
};

class SceneGraphTest : public ::testing::Test {
protected:
    // Destroyed after log, because members go in reverse order. Probes that are torn down with the
    // context would otherwise write into a vector that is already gone, which is why TearDown
    // clears the journal first.
    Context ctx;
    ContextScope scope{ctx};
    std::vector<std::string> log;
    Scene* scene = nullptr;
    void SetUp() override {
        journal = &log;
        scene = ctx.scenes->CreateEmpty("Test");
    }
    void TearDown() override { journal = nullptr; }
    void Frame() { StepFrame(ctx, 1.0 / 60, true); }
    Probe* AddProbe(Node* n, bool updates = false) {
        // Hooks run on Add for an active node, so set flags through a disabled add.
        auto p = std::make_unique<Probe>();
        p->updates = updates;
        // The node takes ownership, so the returned pointer is good only for as long as the
        // component lives. On an active node the created and enabled hooks have already run when
        // this returns.
        return static_cast<Probe*>(n->AddComponent(std::move(p)));
    }
};

TEST_F(SceneGraphTest, SpawnedTreeRunsEveryCreatedBeforeAnyEnabled) {
    Node* root = scene->CreateNode("root");
    // Inactive while the tree is built, so adding the probes runs no hook. Activation then goes
    // over the whole tree twice, once for created and once for enabled, and thus an enabled hook
    // can rely on every node below being created.
    root->SetActive(false);
    Node* a = root->CreateChild("a");
    Node* b = a->CreateChild("b");
    AddProbe(root);
    AddProbe(a);
    AddProbe(b);
    EXPECT_TRUE(log.empty());
    root->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"root.created", "a.created", "b.created", "root.enabled", "a.enabled",
                                             "b.enabled"}));
    log.clear();
    Frame();
    // Started waits for the next frame. No update follows, as these probes were added with updates
    // off.
    EXPECT_EQ(log, (std::vector<std::string>{"root.started", "a.started", "b.started"}));
}

TEST_F(SceneGraphTest, UpdateOrderAndEnableDuringAWalk) {
    Node* n1 = scene->CreateNode("n1");
    Node* n2 = scene->CreateNode("n2");
    Probe* p1 = AddProbe(n1, true);
    // A lower order runs earlier, so n2 is updated before n1 although it was created later.
    AddProbe(n2, true)->SetUpdateOrder(-5);
    Node* late = scene->CreateNode("late");
    late->SetActive(false);
    AddProbe(late, true);
    // Gets the started hooks and the first updates out of the way, so the log below holds just the
    // frame under test.
    Frame();
    p1->onUpdate = [&](Probe& me) {
        late->SetActive(true);
        me.onUpdate = nullptr;
    };
    log.clear();
    Frame();
    // late was enabled during the walk: created and enabled at once, started and updated next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"n2.update", "n1.update", "late.created", "late.enabled"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"late.started", "n2.update", "n1.update", "late.update"}));
}

TEST_F(SceneGraphTest, NodeDestroyedInItsOwnUpdateIsFreedAtTheEndOfTheFrame) {
    Node* parent = scene->CreateNode("parent");
    Node* self = parent->CreateChild("self");
    Node* child = self->CreateChild("child");
    Node* next = scene->CreateNode("next");
    AddProbe(child);
    Probe* p = AddProbe(self, true);
    AddProbe(next, true);
    // Unlike the raw pointer self, a Ref can be asked afterwards whether its node still exists.
    Ref<Node> ref = self;
    Frame(); // start
    p->onUpdate = [](Probe& me) { me.GetNode()->Destroy(); };
    log.clear();
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->ChildCount(), 0);
    // Destroy only marks the node: "next" still gets its update in the same frame. The teardown
    // comes after the walk and takes the child before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"self.update", "next.update", "child.disabled", "child.destroyed",
                                             "self.disabled", "self.destroyed"}));
}

TEST_F(SceneGraphTest, DestroyMarksAtOnceAndSkipsLaterWork) {
    Node* a = scene->CreateNode("a");
    Node* b = scene->CreateNode("b");
    Probe* pa = AddProbe(a, true);
    AddProbe(b, true);
    Frame();
    // Node a is updated first, as both have the same update order and a was created earlier. That
    // is what puts the Destroy ahead of b's turn.
    pa->onUpdate = [&](Probe&) { b->Destroy(); };
    log.clear();
    Frame();
    // b was destroyed before its turn: never updated again.
    EXPECT_EQ(log, (std::vector<std::string>{"a.update", "b.disabled", "b.destroyed"}));
    EXPECT_EQ(scene->Root()->Find("b"), nullptr);
}

TEST_F(SceneGraphTest, EnabledHookThatDeactivatesASibling) {
    Node* parent = scene->CreateNode("parent");
    parent->SetActive(false);
    Node* a = parent->CreateChild("a");
    Node* b = parent->CreateChild("b");
    Probe* pa = AddProbe(a);
    AddProbe(b);
    // Runs between the two passes over the tree: b is already created but its own enabled hook is
    // still to come.
    pa->onEnabled = [&](Probe&) { b->SetActive(false); };
    parent->SetActive(true);
    // b was created with the tree, but never enabled.
    EXPECT_EQ(log, (std::vector<std::string>{"a.created", "b.created", "a.enabled"}));
    EXPECT_FALSE(b->IsActiveInTree());
}

TEST_F(SceneGraphTest, ComponentDestroyedDuringUpdate) {
    Node* n = scene->CreateNode("n");
    Probe* first = AddProbe(n, true);
    Probe* second = AddProbe(n, true);
    Frame();
    first->onUpdate = [&](Probe&) { second->Destroy(); };
    log.clear();
    Frame();
    // Both probes sit on the same node and log the same names. A single "n.update" therefore shows
    // that the second one was skipped in the frame that destroyed it.
    EXPECT_EQ(log, (std::vector<std::string>{"n.update", "n.disabled", "n.destroyed"}));
    EXPECT_EQ(n->Components().size(), 1u);
}

TEST_F(SceneGraphTest, FindPathRules) {
    LogCapture logs;
    Log::SetConsoleEnabled(false);
    Node* root = scene->CreateNode("root");
    Node* a = root->CreateChild("a");
    Node* b1 = a->CreateChild("b");
    a->CreateChild("b"); // a second "b": the first in sibling order wins
    Node* hidden = b1->CreateChild("c");
    hidden->SetActive(false);
    struct Case {
        const char* path;
        Node* expected;
        bool logsError;
    };
    // A path is followed from child to child, so "b" is not found below root while "a/b" is. A
    // well-formed path that leads nowhere gives null without a log line, whereas an empty path or
    // an empty part logs an error. Inactive nodes are found like others.
    const Case cases[] = {{"a", a, false},       {"a/b", b1, false},      {"a/b/c", hidden, false},
                          {"b", nullptr, false}, {"a/x", nullptr, false}, {"", nullptr, true},
                          {"/a", nullptr, true}, {"a//b", nullptr, true}, {"a/", nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        logs.Clear();
        EXPECT_EQ(root->Find(c.path), c.expected);
        EXPECT_EQ(logs.Errors() > 0, c.logsError);
    }
    // Takes a bare name and looks at any depth, where Find needs the full path.
    EXPECT_EQ(root->FindDescendant("c"), hidden);
    EXPECT_EQ(hidden->Path(), "root/a/b/c");
    EXPECT_EQ(ctx.scenes->FindNode("c"), hidden);
    Log::SetConsoleEnabled(true);
}

TEST_F(SceneGraphTest, ReparentingKeepsTheWorldPose) {
    Node* from = scene->CreateNode("from");
    from->SetLocalPosition({3, 4, 0});
    from->SetLocalScale({2, 2, 1});
    Node* to = scene->CreateNode("to");
    to->SetLocalPosition({-1, 0, 5});
    to->SetLocalScale({0.5f, 4, 1});
    to->SetLocalRotationZ(90);
    Node* n = from->CreateChild("n");
    n->SetLocalPosition({1, 1, 0});
    // World position before the move: the parent's (3, 4, 0) plus its scale of 2 times (1, 1, 0)
    // gives (5, 6, 0). The new parent is moved, turned by 90 degrees and scaled unevenly, so the
    // local values have to change for this to stay the same.
    Vec3 before = n->WorldPosition();
    Vec3 scaleBefore = n->WorldScale();
    n->SetParent(to, true);
    EXPECT_NEAR(n->WorldPosition().x, before.x, 1e-4);
    EXPECT_NEAR(n->WorldPosition().y, before.y, 1e-4);
    EXPECT_NEAR(n->WorldPosition().z, before.z, 1e-4);
    EXPECT_NEAR(n->WorldScale().x, scaleBefore.x, 1e-5);
    EXPECT_NEAR(n->WorldScale().y, scaleBefore.y, 1e-5);
    // Moving the new parent moves the child; its cached matrix follows.
    to->SetLocalPosition({0, 0, 5});
    // The new parent moves from x = -1 to x = 0, so the child goes along by exactly 1. A world
    // matrix left over from the checks above would still give the old value.
    EXPECT_NEAR(n->WorldPosition().x, before.x + 1, 1e-4);
    // World <-> local round trip, also through a mirrored and a collapsed scale.
    to->SetLocalScale({-2, 3, 1});
    // The negative x scale mirrors the space. Going to world and back must still give the starting
    // point, sign included.
    Vec3 w = n->LocalToWorld({0.25f, -0.5f, 0});
    Vec3 back = n->WorldToLocal(w);
    EXPECT_NEAR(back.x, 0.25f, 1e-4);
    EXPECT_NEAR(back.y, -0.5f, 1e-4);
    // A collapsed scale has no inverse: world-to-local answers the origin instead of NaNs.
    to->SetLocalScale({0, 1, 1});
    Vec3 collapsed = n->WorldToLocal({5, 5, 5});
    EXPECT_FALSE(std::isnan(collapsed.x) || std::isnan(collapsed.y));
}

TEST_F(SceneGraphTest, ReparentingRefusesCyclesAndDestroyedNodes) {
    LogCapture logs;
    Log::SetConsoleEnabled(false);
    Node* a = scene->CreateNode("a");
    Node* b = a->CreateChild("b");
    // Node b is a child of a, so this would close a loop. The call is refused and a stays where it
    // was, under the scene root.
    a->SetParent(b, false);
    EXPECT_EQ(a->Parent(), scene->Root());
    EXPECT_TRUE(logs.Contains("would contain itself", LogLevel::Error));
    b->Destroy();
    // The pointer b can still be used here because a destroyed node is not freed before the end of
    // the frame. It just takes no new children.
    EXPECT_EQ(b->CreateChild("x"), nullptr);
    Log::SetConsoleEnabled(true);
}

TEST_F(SceneGraphTest, SiblingOrder) {
    Node* p = scene->CreateNode("p");
    Node* a = p->CreateChild("a");
    Node* b = p->CreateChild("b");
    Node* c = p->CreateChild("c");
    a->MoveToLast();
    // The order goes from a, b, c to b, c, a here, and moving c to the front below makes it c, b,
    // a. Node b is therefore first now and second afterwards.
    EXPECT_EQ(p->Child(0), b);
    EXPECT_EQ(p->Child(2), a);
    c->SetChildIndex(0);
    EXPECT_EQ(c->ChildIndex(), 0);
    EXPECT_EQ(p->Child(1), b);
}

TEST_F(SceneGraphTest, KeptNodesSurviveAReplace) {
    ctx.scenes->SetBuildList({"One", "Two"});
    Scene* one = ctx.scenes->Load("One", LoadMode::Replace);
    ASSERT_NE(one, nullptr);
    Node* kept = one->CreateNode("kept");
    Node* lost = one->CreateNode("lost");
    AddProbe(lost);
    ctx.scenes->KeepAcrossLoads(kept);
    Ref<Node> keptRef = kept, lostRef = lost;
    // Loads by position in the build list: index 1 is "Two".
    ctx.scenes->Load(1, LoadMode::Replace);
    Frame();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(lostRef);
    // The fixture's "Test" scene went with the first replace and "One" with the second. The kept
    // node lives on without counting as a scene of its own.
    EXPECT_EQ(ctx.scenes->SceneCount(), 1);
    EXPECT_EQ(ctx.scenes->Current()->Name(), "Two");
    EXPECT_EQ(ctx.scenes->FindNode("kept"), kept);
    EXPECT_NE(std::find(log.begin(), log.end(), "lost.destroyed"), log.end());
}

TEST_F(SceneGraphTest, AsyncLoadIsDoneNoSoonerThanTheNextFrame) {
    ctx.scenes->SetBuildList({"Splash", "Main"});
    ctx.scenes->SetSlowLoads(3);
    // Added beside the fixture's scene instead of replacing it. With slow loads set to 3 the
    // operation takes three frames, which the loop below counts through its progress values.
    auto op = ctx.scenes->LoadAsync("Main", LoadMode::Add);
    EXPECT_FALSE(op->IsDone());
    std::vector<float> progress;
    while (!op->IsDone()) {
        Frame();
        progress.push_back(op->Progress());
    }
    EXPECT_EQ(progress.size(), 3u);
    EXPECT_LT(progress[0], progress[1]);
    EXPECT_EQ(progress.back(), 1.f);
    EXPECT_NE(ctx.scenes->ByName("Main"), nullptr);

    LogCapture logs;
    Log::SetConsoleEnabled(false);
    auto bad = ctx.scenes->LoadAsync("Nowhere");
    Log::SetConsoleEnabled(true);
    // An unknown scene still gives an operation object and not null: it is finished and failed
    // from the start, so code waiting for it does not hang.
    EXPECT_TRUE(bad->IsDone());
    EXPECT_TRUE(bad->Failed());
    EXPECT_TRUE(logs.Contains("\"Nowhere\" is not in the build list"));
}

TEST_F(SceneGraphTest, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    LogCapture logs;
    Log::SetConsoleEnabled(false);
    Node* n = scene->CreateNode("thrower");
    Probe* p = AddProbe(n, true);
    Node* other = scene->CreateNode("other");
    AddProbe(other, true);
    // Runs the started hooks and one clean update first. The throwing callback is set afterwards,
    // so the frame under test has a single failure.
    Frame();
    p->onUpdate = [](Probe&) { throw std::runtime_error("bad update"); };
    log.clear();
    Frame();
    Log::SetConsoleEnabled(true);
    // "thrower.update" is there because the probe notes the hook before it calls the throwing
    // callback. The entry of "other" is what proves that the walk went on.
    EXPECT_EQ(log, (std::vector<std::string>{"thrower.update", "other.update"}));
    EXPECT_TRUE(logs.Contains("bad update", LogLevel::Error));
    EXPECT_TRUE(logs.Contains("thrower", LogLevel::Error));
}

} // namespace
} // namespace Engine
