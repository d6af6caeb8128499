// Re-entrancy of the engine's walked lists: the update list and signals.
#include "engine/base/Signal.h"
#include "engine/base/UpdateList.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Engine {
namespace {

// One walk of an update list whose entries run scripted actions.
struct ListHarness {
    // The list holds plain ids, while what an id does during a walk lives in a separate map, so a
    // script can change the list and the map independently.
    UpdateList<int> list;
    std::vector<int> ran;
    std::map<int, std::function<void()>> actions;
    // Appends to ran without clearing it, so a walk started from inside an action interleaves its
    // ids with those of the outer walk. Callers clear ran between the walks they compare.
    void Walk() {
        list.ForEach([&](int id) {
            ran.push_back(id);
            if (auto it = actions.find(id); it != actions.end()) {
                // Calling through the iterator would destroy the running closure, and its captured
                // reference, as soon as the action erased its own map entry. The nested case still
                // uses that reference after the erase.
                auto action = it->second; // an action may erase itself
                action();
            }
        });
    }
};

struct ListCase {
    const char* name;
    std::function<void(ListHarness&)> setup;
    std::vector<int> firstWalk;
    std::vector<int> secondWalk;
};

TEST(UpdateListTest, ChangesDuringAWalk) {
    // Each case starts from 1, 2, 3. An action that stays in the map runs again on the second
    // walk, so "removes the next" also calls Remove(3) when 3 is already gone, and that must
    // change nothing.
    const ListCase cases[] = {
        {"removes itself", [](ListHarness& h) { h.actions[2] = [&h] { h.list.Remove(2); }; }, {1, 2, 3}, {1, 3}},
        {"removes the next", [](ListHarness& h) { h.actions[2] = [&h] { h.list.Remove(3); }; }, {1, 2}, {1, 2}},
        {"removes an earlier one",
         [](ListHarness& h) { h.actions[3] = [&h] { h.list.Remove(1); }; },
         {1, 2, 3},
         {2, 3}},
        {"adds one: not run this walk",
         [](ListHarness& h) {
             // Erasing the action keeps the second walk from adding another 4. The second walk
             // then shows that the new entry was stored at the end and only held back from the
             // walk that added it.
             h.actions[1] = [&h] {
                 h.list.Add(4);
                 h.actions.erase(1);
             };
         },
         {1, 2, 3},
         {1, 2, 3, 4}},
        {"remove and re-add in one walk",
         [](ListHarness& h) {
             // Adding 2 again does not restore its old place: it counts as a new entry, is skipped
             // for the rest of this walk, and comes after 3 on the next one.
             h.actions[1] = [&h] {
                 h.list.Remove(2);
                 h.list.Add(2);
                 h.actions.erase(1);
             };
         },
         {1, 3},
         {1, 3, 2}},
        {"nested walk sees the same rules",
         [](ListHarness& h) {
             // The erase has to come first, or the inner walk would run this action again and
             // recurse without end. Outer walk runs 1, inner walk runs 1 and 2, then the outer
             // walk goes on with 2, which gives 1, 1, 2, 2.
             h.actions[1] = [&h] {
                 h.actions.erase(1);
                 h.list.Remove(3);
                 h.Walk(); // runs 1, 2 (3 removed)
             };
         },
         {1, 1, 2, 2},
         {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListHarness h;
        for (int i : {1, 2, 3})
            h.list.Add(i);
        c.setup(h);
        h.Walk();
        EXPECT_EQ(h.ran, c.firstWalk);
        h.ran.clear();
        h.Walk();
        EXPECT_EQ(h.ran, c.secondWalk);
    }
}

TEST(UpdateListTest, OrderThenTiebreak) {
    UpdateList<int> list;
    // The arguments are id, order and tiebreak, smaller first. Orders -1 and 0 put 2 and 4 in
    // front; 3 and 1 share order 5, so 10 beats 30 although 1 was added earlier.
    list.Add(1, 5, 30);
    list.Add(2, -1, 40);
    list.Add(3, 5, 10);
    list.Add(4, 0, 20);
    std::vector<int> ran;
    list.ForEach([&](int i) { ran.push_back(i); });
    EXPECT_EQ(ran, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(list.Size(), 4u);
}

struct SignalHarness {
    // Declared first and so destroyed last: owners and subscriptions go while the signal still
    // exists.
    Signal<int> signal;
    std::vector<std::string> ran;
    std::map<std::string, Subscription> subs;
    std::map<std::string, std::unique_ptr<Lifetime>> owners;
    // The handler captures this, so the harness must stay where it is while connected. Owner and
    // subscription are stored under the same name, which lets a case end either one separately.
    void Connect(const std::string& name, std::function<void(int)> extra = {}) {
        owners[name] = std::make_unique<Lifetime>();
        subs[name] = signal.Connect(*owners[name], [this, name, extra](int v) {
            ran.push_back(name);
            if (extra) extra(v);
        });
    }
};

TEST(SignalTest, ChangesDuringAnEmit) {
    struct Case {
        const char* name;
        std::function<void(SignalHarness&)> setup;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"disconnects itself",
         [](SignalHarness& h) { h.Connect("b", [&h](int) { h.subs["b"].Disconnect(); }); },
         {"a", "b", "c"},
         {"a", "c"}},
        {"disconnects the next",
         [](SignalHarness& h) { h.Connect("b", [&h](int) { h.subs["c"].Disconnect(); }); },
         {"a", "b"},
         {"a", "b"}},
        {"connects one: skipped this emit",
         [](SignalHarness& h) {
             // The count check makes the connection happen once. Without it the second emit would
             // replace the "d" subscription mid-emit instead of reaching the existing one.
             h.Connect("b", [&h](int) {
                 if (!h.subs.count("d")) h.Connect("d");
             });
         },
         {"a", "b", "c"},
         {"a", "b", "c", "d"}},
        {"owner of the next dies mid-emit",
         [](SignalHarness& h) { h.Connect("b", [&h](int) { h.owners["c"]->End(); }); },
         {"a", "b"},
         {"a", "b"}},
        {"emits again from inside",
         [](SignalHarness& h) {
             // Only value 0 emits again, which stops the recursion at one level. The outer emit
             // runs a and b, the inner one a, b and c, and then the outer one finishes with c.
             h.Connect("b", [&h](int v) {
                 if (v == 0) h.signal.Emit(1);
             });
         },
         {"a", "b", "a", "b", "c", "c"},
         {"a", "b", "a", "b", "c", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SignalHarness h;
        h.Connect("a");
        // Setup connects "b" between "a" and "c", so its handler has a neighbour on both sides.
        // "c" does not exist yet at this point; the handlers look it up by name when they run.
        c.setup(h);
        h.Connect("c");
        h.signal.Emit(0);
        EXPECT_EQ(h.ran, c.first);
        h.ran.clear();
        h.signal.Emit(0);
        EXPECT_EQ(h.ran, c.second);
    }
}

TEST(SignalTest, RecursionIsRefusedPastTheLimit) {
    LogCapture logs;
    Log::SetConsoleEnabled(false);
    Signal<> s;
    Lifetime owner;
    int depth = 0, maxDepth = 0;
    // The handler emits unconditionally, so the test ends only because Emit refuses at the limit.
    // Each entered handler adds one to depth, which makes maxDepth the number of nested handlers
    // that really ran.
    auto sub = s.Connect(owner, [&] {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        s.Emit();
        --depth;
    });
    s.Emit();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(maxDepth, Signal<>::MaxDepth);
    EXPECT_TRUE(logs.Contains("recursion deeper than 16", LogLevel::Error));
}

TEST(SignalTest, SubscriptionAndSignalDieInEitherOrder) {
    Lifetime owner;
    int calls = 0;
    Subscription outlives;
    {
        Signal<> s;
        outlives = s.Connect(owner, [&] { ++calls; });
        s.Emit();
    }
    outlives.Disconnect(); // the signal is gone: a no-op
    Signal<> s2;
    {
        // The subscription is dropped at the closing brace, which must disconnect it. The emit on
        // s2 then reaches nobody, and calls keeps the 1 from the emit on s.
        auto sub = s2.Connect(owner, [&] { ++calls; });
    }
    s2.Emit();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, ThrowingHandlerIsLoggedAndOthersRun) {
    LogCapture logs;
    Log::SetConsoleEnabled(false);
    Signal<> s;
    Lifetime owner;
    int after = 0;
    // Connected before the counting handler, so the throw happens first and after can reach 1 only
    // if Emit catches it and carries on.
    auto a = s.Connect(owner, [] { throw std::runtime_error("boom"); });
    auto b = s.Connect(owner, [&] { ++after; });
    s.Emit();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(logs.Contains("boom", LogLevel::Error));
}

} // namespace
} // namespace Engine
