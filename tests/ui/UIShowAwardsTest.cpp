// The show-awards screen on the shipped templates: order of the rewards, count texts, the pop-in timing, the
// reuse of nodes, and the close: resource flights, the item refresh, the follow-up screen and the callback.
#include "tests/ui/UiFixture.h"

#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/PropFlight.h"
#include "ui/UIMgr.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Game::Testing {
namespace {

// Tests the reward screen in two parts: its static ordering and count text functions on their own,
// then the screen itself, opened through UIMgr and driven by simulated time. For the second part
// the fixture replaces the resource flights with a hook that records each request and returns a
// PropFlight whose pending count the test controls. Closing the screen starts the flights; the
// follow-up screen and the callback come only after the pending counts have dropped to zero. The
// small builders at the top make one reward each.
ShowAwardInfo Prop(ResourceType resource, int count) {
    ShowAwardInfo info;
    info.kind = ShopProductType::Prop;
    info.id = static_cast<int>(resource);
    info.count = count;
    return info;
}

ShowAwardInfo Item(int id, int level, int count) {
    ShowAwardInfo info;
    info.kind = ShopProductType::Entity;
    info.id = id;
    info.level = level;
    info.count = count;
    return info;
}

// The count keeps its default here; CountTexts expects "x1" for such a reward.
ShowAwardInfo Grant(int id) {
    ShowAwardInfo info;
    info.kind = ShopProductType::Privilege;
    info.id = id;
    return info;
}

TEST(ShowAwardsOrderTest, PrivilegesThenResourcesByRankThenItemsByDescendingId) {
    std::vector<ShowAwardInfo> list = {Item(2001, 3, 1),
                                       Prop(ResourceType::Money, 500),
                                       Prop(ResourceType::Energy, 20),
                                       Grant(1),
                                       Item(3001, 1, 2),
                                       Prop(ResourceType::BuildingMaterial1, 4),
                                       Prop(ResourceType::Diamond, 5),
                                       Prop(ResourceType::InfinityEnergy, 600),
                                       Prop(ResourceType::Exp, 9)};
    // std::sort needs a strict weak ordering: CompareAwards has to return false for two equal
    // rewards, or the behaviour is undefined.
    std::sort(list.begin(), list.end(), &UIShowAwardsView::CompareAwards);
    std::vector<std::pair<ShopProductType, int>> got;
    for (const ShowAwardInfo& a : list)
        got.emplace_back(a.kind, a.id);
    // Kind decides first, then a rank among the resources that follows neither their counts nor
    // the input order. Among items the id alone decides here: 3001 at level 1 comes before 2001 at
    // level 3.
    const std::vector<std::pair<ShopProductType, int>> want = {
        {ShopProductType::Privilege, 1},
        {ShopProductType::Prop, static_cast<int>(ResourceType::Energy)},
        {ShopProductType::Prop, static_cast<int>(ResourceType::Diamond)},
        {ShopProductType::Prop, static_cast<int>(ResourceType::Exp)},
        {ShopProductType::Prop, static_cast<int>(ResourceType::InfinityEnergy)},
        {ShopProductType::Prop, static_cast<int>(ResourceType::Money)},
        {ShopProductType::Prop, static_cast<int>(ResourceType::BuildingMaterial1)},
        {ShopProductType::Entity, 3001},
        {ShopProductType::Entity, 2001},
    };
    EXPECT_EQ(got, want);
}

TEST(ShowAwardsOrderTest, CountTexts) {
    // InfinityEnergy is counted in seconds and shown in whole minutes, rounded down: 1800 / 60
    // gives "x30m", and 90 / 60 = 1.5 gives "x1m". Other rewards show the plain count, and a
    // default-made reward shows no text.
    const struct {
        ShowAwardInfo award;
        const char* text;
    } cases[] = {
        {Prop(ResourceType::InfinityEnergy, 1800), "x30m"},
        {Prop(ResourceType::InfinityEnergy, 90), "x1m"},
        {Prop(ResourceType::Money, 500), "x500"},
        {Item(2001, 3, 2), "x2"},
        {Grant(1), "x1"},
        {ShowAwardInfo{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIShowAwardsView::CountText(c.award), c.text);
}

class UIShowAwardsTest : public UiFixture {
protected:
    void SetUp() override {
        // The got-prop and prop-change screens as plain test screens: the flights are the hook's.
        for (const char* name : {"UI_SHOW_GET_PROP", "UI_SHOW_PROP_CHANGE"}) {
            const std::filesystem::path file = testAssets / "templates" / (std::string(name) + ".json");
            std::filesystem::remove(file); // a link to a shipped template: replace it, never write through it
            std::ofstream(file) << R"({"name": ")" << name
                                << R"(", "components": [{"type": "Canvas"}, {"type": "TestView"}]})";
        }
        // The template files and these controllers are in place before UiFixture::SetUp runs, so
        // whatever it loads already finds the plain versions.
        UIControllers::Register<TestCtrl>(UIId::ShowGetProp);
        UIControllers::Register<TestCtrl>(UIId::ShowPropChange);
        UiFixture::SetUp();
        GameUtil::Hooks hooks;
        hooks.presentGetProp = [this](const ShowGetPropParam& p) -> PropFlight* {
            presented.push_back(p);
            presentedAt.push_back(Clock());
            // The vector owns the flights and the screen gets a raw pointer. Each flight is
            // allocated on its own, so that pointer stays valid when the vector grows.
            flightsMade.push_back(std::make_unique<PropFlight>());
            // One icon counts as in flight until a test sets this to 0; nothing else in the
            // fixture lands it.
            flightsMade.back()->pending = 1;
            return flightsMade.back().get();
        };
        GameUtil::SetHooks(std::move(hooks));
        ZEventSystem::Regist(ZEventType::OnRefreshCacheList, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++cacheRefreshes; }));
    }
    void TearDown() override {
        // The hook and the OnRefreshCacheList handler both capture this, so they are removed
        // before the fixture is destroyed.
        GameUtil::SetHooks({});
        ZEventSystem::Reset();
        // The controller table is reached through static calls and outlives the fixture, so the
        // test controllers are taken out for the tests that follow.
        UIControllers::Register(UIId::ShowGetProp, nullptr);
        UIControllers::Register(UIId::ShowPropChange, nullptr);
        UiFixture::TearDown();
    }
    double Clock() { return Ctx().clock->GameTime(); }
    UIShowAwardsView* Awards() { return UIMgr::Instance().GetView<UIShowAwardsView>(UIId::ShowAwards); }
    // A null node gives -1, which fails the checks for zero as well as those for a positive scale.
    float Scale(Engine::Node* node) { return node ? node->LocalScale().x : -1; }
    float NodeScale(int i) { return Scale(Awards()->Nodes()[static_cast<std::size_t>(i)]->GetNode()); }
    bool Open(std::vector<ShowAwardInfo> list, UIId next = UIId::None, ActionWrapper done = {}) {
        // The screen's open arguments go by position: the rewards, the screen to open next, the
        // callback. UIId::None means no next screen.
        return UIMgr::Instance().Open(UIId::ShowAwards, Args(std::move(list), next, std::move(done)));
    }

    std::vector<ShowGetPropParam> presented;
    std::vector<double> presentedAt;
    std::vector<std::unique_ptr<PropFlight>> flightsMade;
    int cacheRefreshes = 0;
};

TEST_F(UIShowAwardsTest, FiveRewardsPopInATenthApartAndTheTapLineLast) {
    const double start = Clock();
    ASSERT_TRUE(Open({Prop(ResourceType::Money, 1), Prop(ResourceType::Energy, 2), Prop(ResourceType::Diamond, 3),
                      Prop(ResourceType::Exp, 4), Item(1001, 1, 1)}))
        << Logs().Dump();
    ASSERT_NE(Awards(), nullptr);
    ASSERT_EQ(Awards()->Nodes().size(), 5u);
    // Node i begins at i x 0.1 s: just after that it has grown, the next one not yet.
    for (int i = 0; i < 5; ++i) {
        // Stops on the first frame at least 0.04 s into node i. For i = 2 that is 0.24 s: node 2
        // began at 0.2 and node 3 begins at 0.3, which leaves 0.06 s of room for the frame step.
        while (Clock() - start < i * 0.1 + 0.04) {
            StepFrames(1);
        }
        EXPECT_GT(NodeScale(i), 0) << i;
        if (i < 4) {
            EXPECT_EQ(NodeScale(i + 1), 0) << i;
        }
    }
    // The tap line follows the five nodes as if it were a sixth: still at zero scale at 0.58 s,
    // growing by 0.65 s, so it begins at about 0.6 s.
    while (Clock() - start < 0.58) {
        StepFrames(1);
    }
    EXPECT_EQ(Scale(Awards()->ClaimRect()), 0);
    while (Clock() - start < 0.65) {
        StepFrames(1);
    }
    EXPECT_GT(Scale(Awards()->ClaimRect()), 0);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(Scale(Awards()->ClaimRect()), 1);
    EXPECT_FLOAT_EQ(NodeScale(4), 1);
    EXPECT_EQ(Awards()->ClaimTxt()->Text(), "TapToContinue");
    EXPECT_EQ(Awards()->TittleTxt()->Text(), "ShowAwardsTittle");
}

TEST_F(UIShowAwardsTest, ASecondOpenWithFewerRewardsHidesTheSurplusNodes) {
    ASSERT_TRUE(Open({Prop(ResourceType::Money, 1), Prop(ResourceType::Energy, 2), Prop(ResourceType::Diamond, 3)}));
    RunFor(1);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::ShowAwards));
    RunFor(2);
    // The 2 s before this let the three flights be presented first. One presented after this loop
    // would start with pending = 1 and hold the screen open.
    for (auto& f : flightsMade)
        f->pending = 0;
    RunFor(0.5);
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards)) << Logs().Dump();
    ASSERT_TRUE(Open({Item(999999, 1, 1)}));
    RunFor(1);
    // The three nodes of the first opening are kept. The single reward takes node 0 and the other
    // two are only deactivated.
    ASSERT_EQ(Awards()->Nodes().size(), 3u);
    EXPECT_TRUE(Awards()->Nodes()[0]->GetNode()->IsActiveSelf());
    EXPECT_FALSE(Awards()->Nodes()[1]->GetNode()->IsActiveSelf());
    EXPECT_FALSE(Awards()->Nodes()[2]->GetNode()->IsActiveSelf());
    // A missing item configuration shows no picture, with its count.
    EXPECT_FALSE(Awards()->Nodes()[0]->Icon()->IsEnabled());
    EXPECT_EQ(Awards()->Nodes()[0]->Count()->Text(), "x1");
}

TEST_F(UIShowAwardsTest, CloseFliesResourcesWaitsForLandingThenOpensNextAndCallsBack) {
    std::vector<std::string> order;
    // Records whether LevelUp was already open when the callback ran, so the order of the two can
    // be checked at the end. It captures locals by reference and must not run after the test
    // returns.
    ActionWrapper done{
        [&] { order.push_back(UIMgr::Instance().IsOpen(UIId::LevelUp) ? "done after next" : "done before next"); }};
    ASSERT_TRUE(Open({Item(1001, 1, 1), Prop(ResourceType::Money, 500), Item(1002, 2, 3),
                      Prop(ResourceType::Energy, 20), Prop(ResourceType::Diamond, 7)},
                     UIId::LevelUp, done));
    RunFor(1.2);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::ShowAwards));
    const double closed = Clock();
    RunFor(2.5);
    // Only the three resources fly; the two items do not. The rewards were passed in mixed order,
    // and the flights leave in the sorted order.
    ASSERT_EQ(presented.size(), 3u);
    const ResourceType want[] = {ResourceType::Energy, ResourceType::Diamond, ResourceType::Money};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(presented[i].resource, want[i]);
        EXPECT_TRUE(presented[i].shown);
        // The first flight leaves 0.4 s after the close and the others 0.1 s apart: Energy at 0.4,
        // Diamond at 0.5, Money at 0.6. The tolerance covers the frame step.
        EXPECT_NEAR(presentedAt[i] - closed, 0.4 + 0.1 * static_cast<double>(i), 0.03) << i;
    }
    EXPECT_EQ(presented[2].amount, 500);
    // Two item rewards, but a single refresh for the whole close.
    EXPECT_EQ(cacheRefreshes, 1);
    // Icons still in flight: the screen waits.
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::LevelUp));
    EXPECT_TRUE(order.empty());
    // Landing two of the three flights must change nothing; only the last one lets the close go
    // on.
    flightsMade[0]->pending = 0;
    flightsMade[1]->pending = 0;
    RunFor(0.2);
    EXPECT_TRUE(order.empty());
    flightsMade[2]->pending = 0;
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::LevelUp));
    // A single entry shows that the callback ran exactly once, and that it ran after the next
    // screen had opened.
    EXPECT_EQ(order, std::vector<std::string>{"done after next"});
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
}

TEST_F(UIShowAwardsTest, ATapAnywhereClosesAndAScreenWithoutResourcesEndsAtOnce) {
    int calls = 0;
    ASSERT_TRUE(Open({Grant(2), Item(1001, 1, 1)}, UIId::None, ActionWrapper{[&] { ++calls; }}));
    RunFor(1);
    Tap({100, 100});
    RunFor(2);
    // Nothing in this test lands a flight, so one started by mistake would keep the screen open
    // and fail here.
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards)) << Logs().Dump();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(presented.empty());
    EXPECT_EQ(cacheRefreshes, 1);
}

} // namespace
} // namespace Game::Testing
