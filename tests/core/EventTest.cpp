/*
 * Drives the static event system with small listeners that write their names into a shared trace,
 * so the order and number of calls can be compared as a list. Most of the weight is on what
 * happens when handlers are removed, added, destroyed or throw while a dispatch is running. The
 * event system outlives a single test, so it is reset around each one. The last test covers the
 * argument values that handlers receive: which types convert and when the default is returned.
 */
#include "core/Types.h"
#include "core/ZEventSystem.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

using Trace = std::vector<std::string>;

// An owner with a lifetime, like a screen controller or a component.
struct Listener {
    // Ending or destroying this silences the listener's handlers without a call to Unregist.
    Engine::Lifetime life;
    Engine::Lifetime& Life() { return life; }
    Trace* trace = nullptr;
    std::string name;
    // Optional extra step of a handler, given the listener itself so that a lambda can change or
    // unregister its own owner.
    std::function<void(Listener&, const EventArgs&)> then;

    Listener(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    void Handle(const EventArgs& args) {
        // The name is recorded before the extra step runs, so a handler that throws or removes
        // itself still shows in the trace.
        trace->push_back(name);
        if (then) then(*this, args);
    }
};

constexpr ZEventType kType = ZEventType::OnPropChange;

class EventTest : public ::testing::Test {
public:
    // Handlers live in static state, so one left behind would run in the next test and be counted
    // there.
    void SetUp() override { ZEventSystem::Reset(); }
    void TearDown() override { ZEventSystem::Reset(); }
    // Listeners are held by pointer, so their addresses stay valid when the vector grows.
    // Registrations and the references kept by the tests depend on that.
    Listener& Make(std::string name) {
        owners.push_back(std::make_unique<Listener>(&trace, std::move(name)));
        return *owners.back();
    }
    void Listen(Listener& l, ZEventType type = kType) { ZEventSystem::Regist(type, &l, &Listener::Handle); }

    Engine::LogCapture logs;
    // Declared before the owners and therefore destroyed after them, since each listener keeps a
    // pointer to it.
    Trace trace;
    std::vector<std::unique_ptr<Listener>> owners;
};

TEST_F(EventTest, HandlersRunInRegistrationOrderWithTheArguments) {
    auto& a = Make("a");
    auto& b = Make("b");
    int seen = 0;
    // Index 2 is the third argument, 25 in the dispatch below.
    b.then = [&](Listener&, const EventArgs& args) { seen = ArgAt<int>(args, 2); };
    Listen(a);
    Listen(b);
    ZEventSystem::Dispatch(kType, Args(ResourceType::Money, 10, 25));
    EXPECT_EQ(trace, (Trace{"a", "b"}));
    EXPECT_EQ(seen, 25);
}

TEST_F(EventTest, ChangesDuringADispatch) {
    // The first trace is from the dispatch in which the change happens, the second from a plain
    // dispatch after it with the handlers that are left.
    struct Case {
        const char* what;
        std::function<void(EventTest&, Listener& a, Listener& b, Listener& c)> setUp;
        Trace first;
        Trace second;
    };
    const std::vector<Case> cases = {
        {"a removes itself",
         [](EventTest&, Listener& a, Listener&, Listener&) {
             a.then = [](Listener& self, const EventArgs&) { ZEventSystem::Unregist(kType, &self); };
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a removes the next one",
         [](EventTest&, Listener& a, Listener& b, Listener&) {
             // Removal counts at once: b is still ahead in the running dispatch but is skipped.
             a.then = [&b](Listener&, const EventArgs&) { ZEventSystem::Unregist(kType, &b); };
         },
         {"a", "c"},
         {"a", "c"}},
        {"b adds a handler, which runs in this dispatch after the others",
         [](EventTest& t, Listener&, Listener& b, Listener&) {
             Listener& d = t.Make("d");
             // Dropping the extra step after one use keeps d registered once. Otherwise the second
             // dispatch would register it again, and d would run twice.
             b.then = [&d, &t](Listener& self, const EventArgs&) {
                 t.Listen(d);
                 self.then = nullptr;
             };
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"b's owner dies during the dispatch of a",
         [](EventTest&, Listener& a, Listener& b, Listener&) {
             a.then = [&b](Listener&, const EventArgs&) { b.life.End(); };
         },
         {"a", "c"},
         {"a", "c"}},
        {"a dispatches the same type again once and removes c first",
         [](EventTest&, Listener& a, Listener&, Listener& c) {
             // The outer dispatch records a, the nested one then runs a and b completely, and the
             // outer one goes on with b, giving a, a, b, b. Both skip c.
             a.then = [&c](Listener& self, const EventArgs&) {
                 self.then = nullptr;
                 ZEventSystem::Unregist(kType, &c);
                 ZEventSystem::Dispatch(kType);
             };
         },
         {"a", "a", "b", "b"},
         {"a", "b"}},
        {"unregistering with no owner silences every handler",
         [](EventTest&, Listener& a, Listener&, Listener&) {
             // A null owner matches every handler of the type, so b and c, not yet reached, are
             // dropped too.
             a.then = [](Listener&, const EventArgs&) { ZEventSystem::Unregist(kType, nullptr); };
         },
         {"a"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Handlers and listeners from the case before must go, or their names would appear in this
        // trace.
        ZEventSystem::Reset();
        owners.clear();
        auto& a = Make("a");
        auto& b = Make("b");
        auto& cc = Make("c");
        Listen(a);
        Listen(b);
        Listen(cc);
        c.setUp(*this, a, b, cc);
        trace.clear();
        ZEventSystem::Dispatch(kType);
        EXPECT_EQ(trace, c.first);
        trace.clear();
        ZEventSystem::Dispatch(kType);
        EXPECT_EQ(trace, c.second);
    }
    // Changing the handlers in the middle of a dispatch is normal use and must not log an error.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(EventTest, AnOwnerDestroyedWithoutUnregisteringIsNeverCalled) {
    auto dying = std::make_unique<Listener>(&trace, "dying");
    auto& other = Make("other");
    Listen(*dying);
    Listen(other);
    dying.reset(); // the memory is gone: calling it would be a use after free
    ZEventSystem::Dispatch(kType);
    EXPECT_EQ(trace, (Trace{"other"}));
    // The dead owner's handler no longer counts after the dispatch.
    EXPECT_EQ(ZEventSystem::HandlerCount(kType), 1);
}

TEST_F(EventTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto& a = Make("a");
    auto& b = Make("b");
    a.then = [](Listener&, const EventArgs&) { throw std::runtime_error("boom"); };
    Listen(a);
    Listen(b);
    ZEventSystem::Dispatch(kType);
    EXPECT_EQ(trace, (Trace{"a", "b"}));
    // The message holds the event's name, a line break and the exception's text.
    EXPECT_TRUE(logs.Contains("ZEventSystem.Dispatch failed, eventType OnPropChange\nboom", Engine::LogLevel::Error))
        << logs.Dump();
}

TEST_F(EventTest, RegistrationFailures) {
    auto& a = Make("a");
    auto& b = Make("b");
    // The owner given and the object the handler is bound to must be the same; a with a handler of
    // b is refused.
    ZEventSystem::Regist(kType, &a, ZeventHandler::Bind(&b, &Listener::Handle));
    EXPECT_TRUE(logs.Contains("ZEventSystem.Regist failed, eventType:OnPropChange obj:", Engine::LogLevel::Error));
    EXPECT_TRUE(logs.Contains("obj and event handler not compatiable"));
    // Here the owner matches, so the empty function alone causes the refusal.
    ZEventSystem::Regist(kType, &a, ZeventHandler{&a, {}});
    EXPECT_TRUE(logs.Contains(", no event handler"));
    logs.Clear();
    // The handler is bound to a, which also differs from the null owner, yet no mismatch is
    // logged: the null owner ends the call first.
    ZEventSystem::Regist(kType, static_cast<Listener*>(nullptr), ZeventHandler::Bind(&a, &Listener::Handle));
    EXPECT_EQ(logs.Lines().size(), 0u); // no owner: silently nothing
    EXPECT_EQ(ZEventSystem::HandlerCount(kType), 0);
}

TEST_F(EventTest, DuplicatesRunTwiceAndUnknownTypesCreateNothing) {
    auto& a = Make("a");
    Listen(a);
    Listen(a);
    ZEventSystem::Dispatch(kType);
    EXPECT_EQ(trace, (Trace{"a", "a"}));
    // Dispatching or unregistering a type that has no handlers must not leave an empty list
    // behind.
    ZEventSystem::Dispatch(ZEventType::OnUpgradeBuildingByDialog);
    ZEventSystem::Unregist(ZEventType::OnUpgradeBuildingByDialog, &a);
    EXPECT_FALSE(ZEventSystem::HasList(ZEventType::OnUpgradeBuildingByDialog));
}

// Pins the numbers, so an entry inserted or removed ahead of these fails here instead of silently
// shifting the later ones.
TEST_F(EventTest, IdentifiersKeepTheirValues) {
    EXPECT_EQ(static_cast<int>(ZEventType::None), 0);
    EXPECT_EQ(static_cast<int>(ZEventType::OnAddProp), 13);
    EXPECT_EQ(static_cast<int>(ZEventType::UpdateOfflineState), 48);
    EXPECT_EQ(static_cast<int>(ZEventType::OnUpgradeBuildingByDialog), 72);
    EXPECT_EQ(ZEventTypeName(ZEventType::OnPopText), "OnPopText");
}

TEST(VariantTest, NumbersAndEnumerationsConvertOtherTypesDoNot) {
    EventArgs args = Args(ResourceType::Diamond, 3, 2.5f, "key", true);
    EXPECT_EQ(args[0].Get<ResourceType>(), ResourceType::Diamond);
    EXPECT_TRUE(args[0].Is<ResourceType>());
    // Is asks for the exact type stored, while Get converts between numbers and enumerations.
    EXPECT_FALSE(args[0].Is<OrderState>());
    EXPECT_EQ(args[0].Get<int>(), 1004);
    EXPECT_EQ(args[1].Get<ResourceType>(), ResourceType{3});
    EXPECT_FLOAT_EQ(args[2].Get<float>(), 2.5f);
    EXPECT_EQ(args[3].Get<std::string>(), "key");
    // Text and numbers do not convert into each other: "key" as an int gives the default -1, and 3
    // as a string gives "none", not "3".
    EXPECT_EQ(args[3].Get<int>(-1), -1);
    EXPECT_EQ(args[1].Get<std::string>("none"), "none");
    // There are five arguments, so index 9 is out of range and returns the default 7.
    EXPECT_EQ(ArgAt<int>(args, 9, 7), 7);
    EXPECT_TRUE(args[4].Get<bool>());
}

} // namespace
} // namespace Game
