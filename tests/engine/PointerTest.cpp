// Pointer routing against fake hit sources: delivery rules, drags, hover, merge order, long
// presses, destruction mid-gesture and blocking.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/input/HitBox.h"
#include "engine/input/Input.h"
#include "engine/input/PointerBlock.h"
#include "engine/input/PointerRouter.h"
#include "engine/input/WorldPicker.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Reports a fixed screen rectangle per node.
class FakeSource : public IHitSource {
public:
    // The node is held by a Ref, so an entry can outlive its node: CollectHits then gets null and
    // skips it.
    struct Entry {
        Ref<Node> node;
        Rect rect;
        // A template filled in by Add and the test. Its node stays unset here and is written into
        // the copy made in CollectHits.
        PointerHit hit;
    };
    // Returns the stored hit so a test can adjust its sort keys. The reference points into a
    // vector that the next Add may reallocate, so use it at once and don't keep it.
    PointerHit& Add(Node* n, Rect r, int depth = 0, bool ui = true) {
        PointerHit h;
        h.cameraDepth = depth;
        h.ui = ui;
        // Counts upwards, so among hits with otherwise equal keys the one added later lies on top.
        h.order = ++count;
        entries.push_back({n, r, h});
        return entries.back().hit;
    }
    // Reports hits in the order they were added, inactive nodes included. Sorting and dropping
    // inactive nodes is left to the router, which is what the merge tests check.
    void CollectHits(Vec2 screen, std::vector<PointerHit>& out) override {
        for (auto& e : entries) {
            Node* n = e.node.Get();
            if (!n || !e.rect.Contains(screen)) continue;
            PointerHit h = e.hit;
            h.node = n;
            out.push_back(h);
        }
    }
    std::vector<Entry> entries;
    std::uint64_t count = 0;
};

// What a plain button handles. Without the drag bits, a press on it can hand its drag to an
// ancestor.
constexpr PointerMask ButtonMask = PointerPress | PointerRelease | PointerTap;
// Every kind but hover, for tests whose expected calls would otherwise be mixed with hover events.
constexpr PointerMask NoHover = PointerAll & ~(PointerHoverIn | PointerHoverOut);

// Records each event it gets, as a copy for checking fields and as a "node:Kind" line in a log
// shared by all probes of a test. The shared log is what lets tests check the order of calls
// across nodes.
class Probe : public PointerTarget {
public:
    PointerMask mask = PointerAll;
    std::vector<std::string>* log = nullptr;
    std::function<void(Probe&, const std::string&, const PointerEvent&)> hook;
    std::vector<PointerEvent> events;

    // Tells the router which kinds this target takes. Kinds outside the mask pass on to the
    // nearest ancestor that handles them.
    PointerMask Handles() const override { return mask; }
    void OnPress(const PointerEvent& e) override { Record("Press", e); }
    void OnRelease(const PointerEvent& e) override { Record("Release", e); }
    void OnTap(const PointerEvent& e) override { Record("Tap", e); }
    void OnDragStart(const PointerEvent& e) override { Record("DragStart", e); }
    void OnDragMove(const PointerEvent& e) override { Record("DragMove", e); }
    void OnDragEnd(const PointerEvent& e) override { Record("DragEnd", e); }
    void OnHoverIn(const PointerEvent& e) override { Record("HoverIn", e); }
    void OnHoverOut(const PointerEvent& e) override { Record("HoverOut", e); }
    void OnWheel(const PointerEvent& e) override { Record("Wheel", e); }
    void OnDropOn(const PointerEvent& e) override { Record("DropOn", e); }
    void OnLongPress(const PointerEvent& e) override { Record("LongPress", e); }

private:
    // The hook runs last because it may destroy the node or throw. By then the event is recorded
    // and the node's name has been read.
    void Record(const std::string& kind, const PointerEvent& e) {
        events.push_back(e);
        if (log) log->push_back(GetNode()->Name() + ":" + kind);
        if (hook) hook(*this, kind, e);
    }
};

using Calls = std::vector<std::string>;

class PointerTest : public ::testing::Test {
protected:
    PointerTest() {
        Log::SetConsoleEnabled(false);
        scene = ctx.scenes->CreateEmpty("test");
        // The fake rectangles become a hit source next to any that a test adds itself.
        ctx.pointer->AddHitSource(&source);
    }
    Node* MakeNode(const std::string& name, Node* parent = nullptr) {
        return parent ? parent->CreateChild(name) : scene->CreateNode(name);
    }
    Probe* AddProbe(Node* n, PointerMask mask) {
        Probe* p = n->Add<Probe>();
        p->mask = mask;
        // All probes write to the fixture's one log.
        p->log = &log;
        return p;
    }
    // A longer dt lets timing tests reach their delays in a few round steps.
    void Step(int frames = 1, double dt = 1.0 / 60) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
    InputScript& Script() { return ctx.input->Script(); }
    // Plays just the frames the script has queued. The count is taken once, before the first step.
    void Run() { Step(Script().FramesQueued()); }

    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Scene* scene = nullptr;
    FakeSource source;
    Calls log;
};

// --- press, tap and drag threshold ---

TEST_F(PointerTest, TapDependsOnMovementSlopAndReleaseTarget) {
    struct Case {
        const char* name;
        PointerMask mask;
        float slop;
        Vec2 releaseAt; // press is at (25, 25)
        Calls expected;
    };
    // Rows without a slop rely on the drag threshold alone, which lies above 9 px. A slop of 5 px
    // is stricter: a 9 px move loses the tap even though no drag began.
    const Case cases[] = {
        {"still", ButtonMask, 0, {25, 25}, {"a:Press", "a:Release", "a:Tap"}},
        {"9 px", ButtonMask, 0, {34, 25}, {"a:Press", "a:Release", "a:Tap"}},
        // The move reaches the drag threshold: a button has no drag handler, so its release comes
        // at once and the tap is lost.
        {"11 px", ButtonMask, 0, {36, 25}, {"a:Press", "a:Release"}},
        // A target handling drags too keeps its tap; the event says it was dragged.
        {"11 px, all kinds",
         NoHover,
         0,
         {36, 25},
         {"a:Press", "a:DragStart", "a:DragMove", "a:Release", "a:Tap", "a:DragEnd"}},
        {"9 px beyond a 5 px slop", ButtonMask, 5, {34, 25}, {"a:Press", "a:Release"}},
        {"4 px within a 5 px slop", ButtonMask, 5, {29, 25}, {"a:Press", "a:Release", "a:Tap"}},
        // Released 4 px away but over another button: the tap handler under the point differs.
        {"released over b", ButtonMask, 0, {48 + 4, 25}, {"a:Press", "a:Release"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Entries from the row before refer to destroyed nodes, so each row starts with its own
        // two rectangles.
        source.entries.clear();
        Node* a = MakeNode("a");
        Node* b = MakeNode("b");
        source.Add(a, {0, 0, 50, 50});
        source.Add(b, {50, 0, 50, 50});
        Probe* pa = AddProbe(a, c.mask);
        pa->SetTapSlop(c.slop);
        AddProbe(b, ButtonMask);
        // The last argument is the frame, so press, move and release arrive in three separate
        // frames.
        Script().Press({25, 25}, 0);
        Script().Move(c.releaseAt, 1);
        Script().Release(c.releaseAt, 2);
        Run();
        EXPECT_EQ(log, c.expected);
        if (c.mask == NoHover && !pa->events.empty()) {
            // The last event is the DragEnd, which must still say that the pointer was dragged.
            EXPECT_TRUE(pa->events.back().dragged);
        }
        a->Destroy();
        b->Destroy();
        // Lets the destruction finish before the next row makes nodes with the same names.
        Step();
    }
}

TEST_F(PointerTest, PressAndReleaseInOneFrameTaps) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    AddProbe(a, ButtonMask);
    // No frame is given, so both events land in the same one. The router must still handle them in
    // order instead of seeing only the final state.
    Script().Press({10, 10});
    Script().Release({10, 10});
    Step();
    EXPECT_EQ(log, (Calls{"a:Press", "a:Release", "a:Tap"}));
}

TEST_F(PointerTest, DragFromChildWithoutDragHandlersReachesAncestor) {
    // A list item that only taps, inside a scroll-view stand-in that only drags.
    Node* list = MakeNode("list");
    Node* item = MakeNode("item", list);
    source.Add(list, {0, 0, 100, 300});
    source.Add(item, {0, 0, 100, 50});
    AddProbe(item, ButtonMask);
    // The drag goes to this ancestor, because the item under the finger has no drag handler.
    Probe* scroll = AddProbe(list, PointerDrag);
    // The first 10 px already reach the drag threshold. The item then gets its release at once,
    // before the list's DragStart, and never a tap.
    Script().Drag({50, 20}, {50, 50}, 3); // 10 px per frame
    Run();
    EXPECT_EQ(log, (Calls{"item:Press", "item:Release", "list:DragStart", "list:DragMove", "list:DragMove",
                          "list:DragMove", "list:DragEnd"}));
    // A start, three moves and an end; the first move comes in the same frame as the start.
    ASSERT_EQ(scroll->events.size(), 5u);
    const PointerEvent& start = scroll->events[0];
    EXPECT_EQ(start.pressPos, (Vec2{50, 20}));
    EXPECT_EQ(start.pos, (Vec2{50, 30}));
    EXPECT_EQ(start.delta, (Vec2{0, 10}));
    EXPECT_TRUE(start.dragged);
    EXPECT_EQ(start.dragNode, list);
    // This is the second move, at y = 40. Its delta is the 10 px since the frame before, not the
    // 20 px since the press.
    EXPECT_EQ(scroll->events[2].delta, (Vec2{0, 10}));
}

TEST_F(PointerTest, EachKindGoesToNearestHandlerOfTheTopHit) {
    // The leaf only presses; release and tap live on the parent, drags on the grandparent.
    Node* root = MakeNode("root");
    Node* mid = MakeNode("mid", root);
    Node* leaf = MakeNode("leaf", mid);
    source.Add(leaf, {0, 0, 50, 50});
    // Root handles taps too, but mid is nearer to the leaf, so root must not get one: an event
    // goes to a single handler and does not climb further.
    AddProbe(root, PointerDrag | PointerTap);
    AddProbe(mid, PointerRelease | PointerTap);
    AddProbe(leaf, PointerPress);
    Script().Tap({10, 10});
    Run();
    EXPECT_EQ(log, (Calls{"leaf:Press", "mid:Release", "mid:Tap"}));
}

// --- hover ---

TEST_F(PointerTest, HoverDuringDragSkipsTheDraggedNode) {
    Node* a = MakeNode("a");
    Node* b = MakeNode("b");
    Node* item = MakeNode("item");
    source.Add(a, {100, 0, 100, 100});
    source.Add(b, {200, 0, 100, 100});
    // The dragged item covers the whole path and is on top, as an item following the finger is.
    source.Add(item, {0, 0, 400, 100}).sortOrder = 5;
    AddProbe(a, PointerHoverIn | PointerHoverOut | PointerDropOn);
    AddProbe(b, PointerHoverIn | PointerHoverOut | PointerDropOn);
    AddProbe(item, PointerPress | PointerDrag);
    // The press is on the item, so the moves drag it across a and then b. Hover looks past the
    // dragged item to what lies beneath it. After the drop on b the item is no longer dragged and
    // covers b again, which is why b also gets a HoverOut.
    Script().Press({50, 50}, 0);
    Script().Move({150, 50}, 1);
    Script().Move({250, 50}, 2);
    Script().Release({250, 50}, 3);
    Run();
    EXPECT_EQ(log, (Calls{"item:Press", "item:DragStart", "item:DragMove", "a:HoverIn", "item:DragMove", "a:HoverOut",
                          "b:HoverIn", "item:DragEnd", "b:DropOn", "b:HoverOut"}));
    EXPECT_TRUE(ctx.pointer->IsHovered(item)); // the mouse still hovers, now over the item again
    EXPECT_FALSE(ctx.pointer->IsHovered(b));
}

TEST_F(PointerTest, TouchesHoverOnlyWhilePressedAndTheMouseAlways) {
    Node* parent = MakeNode("parent");
    Node* child = MakeNode("child", parent);
    source.Add(child, {0, 0, 50, 50});
    AddProbe(parent, PointerHoverIn | PointerHoverOut);
    AddProbe(child, PointerHoverIn | PointerHoverOut);

    // Queued before the finger goes down. Hover at this point would add a second HoverIn to the
    // expected list.
    Script().TouchMove(0, {10, 10}, 0); // a finger that is not down does not hover
    Script().TouchDown(0, {10, 10}, 1);
    Script().TouchUp(0, {10, 10}, 3);
    Run();
    // Only the child is hit, yet its ancestors count as hovered too. They are entered from the
    // outside in and left from the inside out.
    EXPECT_EQ(log, (Calls{"parent:HoverIn", "child:HoverIn", "child:HoverOut", "parent:HoverOut"}));

    log.clear();
    Script().Move({20, 20}, 0);
    Script().Move({200, 200}, 2);
    // Plays the frames before the mouse leaves. No button is down, so being hovered here shows
    // that the mouse needs no press.
    Step(2);
    EXPECT_TRUE(ctx.pointer->IsHovered(parent));
    Run();
    EXPECT_EQ(log, (Calls{"parent:HoverIn", "child:HoverIn", "child:HoverOut", "parent:HoverOut"}));
}

// --- merge order ---

TEST_F(PointerTest, BlockerWithoutHandlersAbsorbsEvents) {
    Node* button = MakeNode("button");
    Node* blocker = MakeNode("blocker");
    source.Add(button, {0, 0, 100, 100});
    source.Add(blocker, {0, 0, 720, 1280}); // added later: drawn above
    AddProbe(button, PointerAll);
    // The topmost hit alone decides the route. The blocker and its ancestors have no handler, so
    // the tap is lost and does not fall through to the button.
    Script().Tap({50, 50});
    Run();
    EXPECT_TRUE(log.empty());
    auto hits = ctx.pointer->HitsAt({50, 50});
    // The button is still listed below the blocker: absorbing concerns events, not the hit list.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node, blocker);
    EXPECT_TRUE(ctx.pointer->IsOverUi(0));
}

TEST_F(PointerTest, HitsMergeTopmostFirstAcrossSources) {
    FakeSource world;
    ctx.pointer->AddHitSource(&world);
    const Rect all{0, 0, 100, 100};
    // Every hit covers the same rectangle, so the keys alone decide the order. They are written
    // through the returned reference before the next Add can move it.
    auto add = [&](FakeSource& s, const char* name, int depth, int layer, int order, bool ui, float z = 0) {
        PointerHit& h = s.Add(MakeNode(name), all, depth, ui);
        h.sortLayer = layer;
        h.sortOrder = order;
        h.worldPos.z = z;
    };
    add(world, "ground", 0, 0, 0, false, 5);
    add(world, "building", 0, 0, 0, false, 1); // nearer than the ground
    add(world, "hud", 0, 0, 3, false);         // same layer, higher order
    add(source, "panel", 0, 0, 3, true);       // UI beats the world at an equal key
    add(world, "effect", 0, 2, -100, false);   // higher sort layer
    add(source, "front", 20, 0, 0, true);      // higher camera depth beats every key
    add(world, "dragged", 15, 0, 0, false);
    add(source, "back", -10, 9, 9, true);
    std::vector<std::string> names;
    for (const HitInfo& h : ctx.pointer->HitsAt({50, 50}))
        names.push_back(h.node->Name());
    // Keys are compared in turn: camera depth, sort layer, sort order, UI before world, then the
    // nearer z. So "effect" beats "panel" by layer 2 despite its order of -100, and "back" comes
    // last for its depth of -10 despite a layer and order of 9.
    EXPECT_EQ(names,
              (std::vector<std::string>{"front", "dragged", "effect", "panel", "hud", "building", "ground", "back"}));
}

TEST_F(PointerTest, HitsSkipInactiveAndDestroyedNodes) {
    Node* a = MakeNode("a");
    Node* b = MakeNode("b");
    Node* c = MakeNode("c");
    for (Node* n : {a, b, c})
        source.Add(n, {0, 0, 10, 10});
    // FakeSource still reports this node, so it is the router that must leave it out.
    b->SetActive(false);
    c->Destroy();
    auto hits = ctx.pointer->HitsAt({5, 5});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, a);
}

// --- long press ---

TEST_F(PointerTest, LongPressTimingAndRepeat) {
    struct Case {
        float delay, repeat;
        int releaseFrame;         // frames after the press
        std::vector<int> firesAt; // frames after the press (0 = the press frame)
    };
    // Frames of 0.1 s: held time after k frames is k * 0.1.
    const Case cases[] = {
        {0.5f, 0, 20, {5}},
        {0.5f, 0.2f, 12, {5, 8, 11}}, // repeat needs more than 0.2 s since the last
        {0.5f, 0.2f, 9, {5, 8}},      // stops at the release
        {0.5f, 0.05f, 8, {5, 6, 7}},  // at most once per frame
        {0, 0, 3, {0}},
        {0.5f, 0, 4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " repeat " << c.repeat);
        Node* n = MakeNode("n");
        source.entries.clear();
        source.Add(n, {0, 0, 50, 50});
        Probe* p = AddProbe(n, PointerPress | PointerLongPress);
        p->SetLongPress(c.delay, c.repeat);
        std::vector<int> fired;
        // Declared outside the loop because the hook reads it by reference to stamp each call.
        int frame = 0;
        p->hook = [&](Probe&, const std::string& kind, const PointerEvent&) {
            if (kind == "LongPress") fired.push_back(frame);
        };
        Script().Press({10, 10}, 0);
        Script().Release({10, 10}, c.releaseFrame);
        // Runs three frames past the release, so a call that came too late would be recorded as
        // well.
        for (frame = 0; frame <= c.releaseFrame + 3; ++frame)
            Step(1, 0.1);
        EXPECT_EQ(fired, c.firesAt);
        n->Destroy();
        Step();
    }
}

// --- destruction mid-gesture ---

TEST_F(PointerTest, TapHandlerDestroyingItsNodeSkipsLaterEvents) {
    Node* screen = MakeNode("screen");
    Node* close = MakeNode("close", screen);
    source.Add(close, {0, 0, 50, 50});
    // Handles every kind but hover, so the 12 px move starts a drag and the release still taps.
    Probe* p = AddProbe(close, NoHover);
    AddProbe(screen, PointerAll);
    p->hook = [&](Probe&, const std::string& kind, const PointerEvent&) {
        // Destroys the parent of the node whose handler is running, which takes the button with
        // it. A DragEnd would normally follow this tap, and it must not be sent.
        if (kind == "Tap") screen->Destroy(); // closes its own screen
    };
    Script().Press({10, 10}, 0);
    Script().Move({22, 10}, 1);
    Script().Release({22, 10}, 2);
    Run();
    Step(3); // the flush frees the nodes; hover must not touch them again
    // The screen's hover ends while the button's own node is dragged; nothing reaches either after
    // the tap.
    EXPECT_EQ(log, (Calls{"close:Press", "screen:HoverIn", "close:DragStart", "close:DragMove", "screen:HoverOut",
                          "close:Release", "close:Tap"}));
    // Dropping events for destroyed nodes is normal and logs no error.
    EXPECT_EQ(logs.Errors(), 0);
}

TEST_F(PointerTest, TargetDestroyedBeforeReleaseGetsNothingMore) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    AddProbe(a, NoHover);
    Script().Press({10, 10}, 0);
    Step();
    // Destroyed between frames while the pointer is still down, so the router must notice on its
    // own.
    a->Destroy();
    // Frames count from the next one to be played. A move of 30 px and a release would bring a
    // drag, a release and a tap if the node were still there.
    Script().Move({40, 10}, 0);
    Script().Release({40, 10}, 1);
    Step(4);
    EXPECT_EQ(log, (Calls{"a:Press"}));
}

TEST_F(PointerTest, ThrowingHandlerIsLoggedAndRoutingGoesOn) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    Probe* p = AddProbe(a, ButtonMask);
    p->hook = [](Probe&, const std::string& kind, const PointerEvent&) {
        // The probe has already logged the press when this throws, so "a:Press" is still expected.
        if (kind == "Press") throw std::runtime_error("boom");
    };
    Script().Tap({10, 10});
    Run();
    // The release and the tap follow as if the press handler had returned normally.
    EXPECT_EQ(log, (Calls{"a:Press", "a:Release", "a:Tap"}));
    EXPECT_TRUE(logs.Contains("PointerTarget.OnPress: callback threw: boom"));
    EXPECT_TRUE(logs.Contains("the handler was a ("));
}

// --- blocking and multi-touch ---

TEST_F(PointerTest, BlockedInputCancelsAndIgnoresPointers) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    AddProbe(a, ButtonMask | PointerDrag);

    {
        // Blocks input for as long as it is in scope. The whole tap is played inside, so none of
        // it may arrive.
        PointerBlock block;
        Script().Tap({10, 10});
        Run();
    }
    EXPECT_TRUE(log.empty());

    // Blocked mid-press: the gesture ends without a tap; the held pointer stays ignored after the
    // unblock until it is released.
    Script().Press({10, 10});
    Step();
    ctx.pointer->Block();
    // Blocks are counted: it takes two calls to Unblock to let input through again.
    ctx.pointer->Block(); // nested
    // The frame in which the held press is cancelled: the target gets its release but no tap.
    Step();
    ctx.pointer->Unblock();
    Step();
    EXPECT_TRUE(ctx.pointer->IsBlocked());
    ctx.pointer->Unblock();
    // The pointer is still down from before the block. Its moves and its release must do nothing,
    // so the log stays at press and release.
    Script().Move({40, 10}, 0);
    Script().Release({40, 10}, 1);
    Run();
    EXPECT_EQ(log, (Calls{"a:Press", "a:Release"}));

    log.clear();
    // A new press after that release works again.
    Script().Tap({10, 10});
    Run();
    EXPECT_EQ(log, (Calls{"a:Press", "a:Release", "a:Tap"}));

    // One call too many logs an error.
    ctx.pointer->Unblock();
    EXPECT_TRUE(logs.Contains("PointerRouter.Unblock: input is not blocked", LogLevel::Error));
}

TEST_F(PointerTest, HandlerBlockingDuringPressEndsTheGesture) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    Probe* p = AddProbe(a, ButtonMask);
    p->hook = [&](Probe&, const std::string& kind, const PointerEvent&) {
        // Blocks from inside the routing, with the release waiting in the same frame. The same
        // input gives a tap without the block.
        if (kind == "Press") ctx.pointer->Block();
    };
    Script().Press({10, 10});
    Script().Release({10, 10});
    Step();
    // The target still gets the release that matches its press, so it is not left looking pressed.
    EXPECT_EQ(log, (Calls{"a:Press", "a:Release"}));
}

TEST_F(PointerTest, MultiTouchOffRoutesOnlyThePrimaryFinger) {
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        log.clear();
        source.entries.clear();
        Node* a = MakeNode("a");
        Node* b = MakeNode("b");
        source.Add(a, {0, 0, 50, 50});
        source.Add(b, {100, 0, 50, 50});
        AddProbe(a, ButtonMask);
        AddProbe(b, ButtonMask);
        ctx.input->SetMultiTouch(multi);
        // The first finger down is the primary one, whatever its id; neither id here is 0.
        Script().TouchDown(3, {10, 10}, 0);
        Script().TouchDown(4, {110, 10}, 0);
        Script().TouchUp(4, {110, 10}, 1);
        Script().TouchUp(3, {10, 10}, 2);
        Run();
        if (multi) {
            // Each finger runs its own gesture, so b is tapped while a is still held.
            EXPECT_EQ(log, (Calls{"a:Press", "b:Press", "b:Release", "b:Tap", "a:Release", "a:Tap"}));
        } else {
            // With multi-touch off, nothing from the second finger arrives, not even its release.
            EXPECT_EQ(log, (Calls{"a:Press", "a:Release", "a:Tap"}));
        }
        a->Destroy();
        b->Destroy();
        Step();
    }
}

TEST_F(PointerTest, WheelGoesToTheHandlerUnderTheMouse) {
    Node* list = MakeNode("list");
    Node* item = MakeNode("item", list);
    source.Add(item, {0, 0, 50, 50});
    // The item under the mouse has no wheel handler, so the wheel goes up to the list.
    Probe* p = AddProbe(list, PointerWheel);
    AddProbe(item, ButtonMask);
    Script().Move({10, 10}, 0);
    Script().Wheel(2, 0);
    // Moves off the item before the second wheel step, which then has no target.
    Script().Move({300, 300}, 1);
    Script().Wheel(1, 1);
    Run();
    ASSERT_EQ(log, (Calls{"list:Wheel"}));
    EXPECT_EQ(p->events[0].wheel, 2);
}

TEST_F(PointerTest, DoubleClickCountsUp) {
    Node* a = MakeNode("a");
    source.Add(a, {0, 0, 50, 50});
    Probe* p = AddProbe(a, PointerTap);
    Script().Tap({10, 10}, 0);
    // Two frames later and 2 px away, which is close enough in time and place to count as the
    // second click.
    Script().Tap({12, 10}, 2);
    Script().Tap({12, 10}, 60); // a second later
    Run();
    ASSERT_EQ(p->events.size(), 3u);
    EXPECT_EQ(p->events[0].clickCount, 1);
    EXPECT_EQ(p->events[1].clickCount, 2);
    // The pause of about a second starts the count again at 1.
    EXPECT_EQ(p->events[2].clickCount, 1);
}

// --- world picking ---

class FakeVisual : public Component, public IDrawable {
public:
    // The one value that matters to the picking tests: a HitBox on the same node takes its sort
    // layer from it.
    int layer = 0;
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return true; }
    int DrawSortLayer() const override { return layer; }
    int DrawSortOrder() const override { return 0; }
    void Draw(DrawEmitter&) override {}
};

// A camera at z -100 showing 6.4 units above and below the centre of a 720x1280 screen: 100 px per
// unit, world (0, 0) at screen (360, 640).
class WorldPickTest : public PointerTest {
protected:
    WorldPickTest() {
        camNode = MakeNode("camera");
        camNode->SetLocalPosition({0, 0, -100});
        camera = camNode->Add<Camera>();
        picker = camNode->Add<WorldPicker>();
        Step(); // the screen size reaches everyone
    }
    // World units to pixels, with y pointing up: (0.2, 0.4) becomes (380, 680).
    static Vec2 Screen(float x, float y) { return {360 + 100 * x, 640 + 100 * y}; }
    // The box is centred on its node, so the default size reaches half a unit to each side.
    HitBox* Box(const std::string& name, Vec3 pos, Vec2 size = {1, 1}) {
        Node* n = MakeNode(name);
        n->SetLocalPosition(pos);
        HitBox* b = n->Add<HitBox>();
        b->SetSize(size);
        return b;
    }
    std::vector<std::string> NamesAt(Vec2 screen) {
        std::vector<std::string> out;
        for (const HitInfo& h : ctx.pointer->HitsAt(screen))
            out.push_back(h.node->Name());
        return out;
    }
    Node* camNode = nullptr;
    Camera* camera = nullptr;
    WorldPicker* picker = nullptr;
};

TEST_F(WorldPickTest, BoxesMergeByDrawKeyDepthAndUi) {
    Box("ground", {0, 0, 5}, {10, 10});
    // Given a sort layer of its own, since this node has no visual to take one from.
    Box("cell", {0, 0, 0})->SetSortKey(1, 0);
    HitBox* entity = Box("entity", {0, 0, 1}); // farther, but on a higher sort layer from its visual
    entity->GetNode()->Add<FakeVisual>()->layer = 3;
    EXPECT_EQ(entity->SortLayer(), 3);
    // Entity wins with layer 3 although it lies behind the cell, the cell follows with layer 1,
    // and the ground comes last with layer 0.
    EXPECT_EQ(NamesAt(Screen(0, 0)), (std::vector<std::string>{"entity", "cell", "ground"}));
    // Two units to the side is outside the two small boxes but within the 10 unit ground.
    EXPECT_EQ(NamesAt(Screen(2, 0)), (std::vector<std::string>{"ground"}));
    EXPECT_FALSE(ctx.pointer->IsOverUi(0));

    // A UI hit from a higher camera beats every box.
    Node* hud = MakeNode("hud");
    // The centre of the screen is at y = 640, within the hud's 660 px. Its camera depth of 10 puts
    // it above the boxes.
    source.Add(hud, {0, 0, 720, 660}, 10);
    EXPECT_EQ(NamesAt(Screen(0, 0)).front(), "hud");

    AddProbe(entity->GetNode(), ButtonMask);
    // At y = 680 this is past the hud's top edge of 660 and still inside the entity's box, which
    // ends at 690.
    Script().Tap(Screen(0.2f, 0.4f)); // above the hud, inside the entity's box
    Run();
    EXPECT_EQ(log, (Calls{"entity:Press", "entity:Release", "entity:Tap"}));
}

TEST_F(WorldPickTest, MissesForHiddenBoxes) {
    Box("plain", {0, 0, 0});
    // Shifted to cover x from 2.5 to 3.5, so it misses the centre and is found at 3.4 below.
    Box("offset", {0, 0, 0})->SetOffset({3, 0});
    Box("zeroScale", {0, 0, 0})->GetNode()->SetLocalScale(Vec3{0, 1, 1});
    Box("zeroSize", {0, 0, 0}, {0, 1});
    Box("disabled", {0, 0, 0})->SetEnabled(false);
    // The camera stands at z = -100 and looks towards higher z, so this box is at its back.
    Box("behind", {0, 0, -200});
    Box("otherLayer", {0, 0, 0})->GetNode()->SetLayer(4);
    // Hides layer 4 in the picker while the camera still shows it.
    picker->SetLayerMask(~(1u << 4));
    Node* inactive = Box("inactive", {0, 0, 0})->GetNode();
    inactive->SetActive(false);
    EXPECT_EQ(NamesAt(Screen(0, 0)), (std::vector<std::string>{"plain"}));
    EXPECT_EQ(NamesAt(Screen(3.4f, 0.4f)), (std::vector<std::string>{"offset"}));

    // The picker takes every layer again, so this time the camera's mask alone must keep
    // "otherLayer" out.
    picker->SetLayerMask(0xFFFFFFFFu);
    camera->SetLayerMask(~(1u << 4)); // the camera must see the layer too
    EXPECT_EQ(NamesAt(Screen(0, 0)), (std::vector<std::string>{"plain"}));

    // With the picker disabled no box is reported, not even "plain".
    picker->SetEnabled(false);
    EXPECT_TRUE(NamesAt(Screen(0, 0)).empty());
}

} // namespace
} // namespace Engine
