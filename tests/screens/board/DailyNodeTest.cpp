// The daily task card of the top strip, spawned from its template into the interface's canvas and driven as the
// board screen drives it: the reward it shows, when it is shown, its spring open and shut, the countdown, and its
// tap (the daily tasks screen, or the final award claimed once).
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "tests/screens/board/BoardWidgetFixture.h"
#include "tests/ui/BoundTemplateCheck.h"

#include <climits>
#include <memory>

namespace Game::Testing {
namespace {

// The card is driven by direct calls against a fake wall clock and a daily record written by hand,
// and the outcome is read back from its nodes. SetUp fixes the time, sets the level at which the
// tasks open and spawns the card; the tests then call SetReward, SetShown, RefreshFromTasks or
// OnTap and compare pictures, texts and the horizontal scale. Claims are counted through an event
// whose handler captures the fixture, so TearDown clears the handlers first.
class DailyNodeTest : public BoardWidgetFixture {
protected:
    void SetUp() override {
        BoardWidgetFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // One hour before midnight, which gives the countdown of "1h 0m 0s" expected by the
        // progress test.
        fake->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2027, 1, 5, 23, 0, 0)));
        Ctx().wallClock = std::move(fake);
        // Done after the clock is swapped, so that game time starts from the fake one; TearDown
        // does it again so the next test doesn't inherit this time.
        GameClock::ResetAnchor();
        SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
        Engine::UiRect* middle = UIViewRoot::Instance()->MiddleCanvas();
        ASSERT_NE(middle, nullptr);
        Engine::Node* node = ResMgr::Instance()->Spawn(PrefabName::UI_GAME_DAILY_NODE_WIDGET, middle->GetNode());
        ASSERT_NE(node, nullptr);
        card = node->GetOrAdd<UIGameDailyNodeWidget>();
        ZEventSystem::Regist(ZEventType::OnDailyTaskComplete, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++completes; }));
    }
    void TearDown() override {
        ZEventSystem::Reset();
        GameClock::ResetAnchor();
        BoardWidgetFixture::TearDown();
    }
    // Today's record with `done` of four goals reached.
    static void SetRecord(int done, bool claimed = false) {
        // A reference, so the writes below change the player's record itself.
        DailyTaskData& task = PlayerDataMgr::GetDailyTask();
        task.SubTasks = std::vector<DailyTaskSubData>(4, DailyTaskSubData{1, 0, 5, false, PlainChain, 0, 1});
        // A goal counts as reached with Cur at 5. With done = 3 the first three get it and the
        // fourth keeps its start value. The index isn't checked, so done must stay within 0 to 4.
        for (int i = 0; i < done; ++i)
            (*task.SubTasks)[static_cast<std::size_t>(i)].Cur = 5;
        task.AwardProp = false;
        task.EntityId = PlainChain;
        task.EntityLv = 2;
        task.Count = 1;
        task.ClaimAward = claimed;
    }
    // A null node counts as not shown, so an element that wasn't found fails an expectation
    // instead of crashing.
    static bool Shown(Engine::Node* node) { return node && node->IsActiveSelf(); }
    static bool Shown(Engine::Component* c) { return c && Shown(c->GetNode()); }
    float ScaleX() const { return card->GetNode()->LocalScale().x; }

    UIGameDailyNodeWidget* card = nullptr;
    int completes = 0;
};

TEST_F(DailyNodeTest, TheTemplateHasEveryBoundElement) {
    for (const UIBoundTemplate& bound : UIGameDailyNodeWidgetBase::BoundTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(DailyNodeTest, TheRewardIsAResourceIconOrTheItemsPictureWithItsCount) {
    ResMgr* res = ResMgr::Instance();
    // Both sizes are taken before any reward is set, to show at the end that changing pictures
    // leaves the boxes as they were.
    const Engine::Vec2 propBox = card->PropImg()->GetNode()->Get<Engine::UiRect>()->Size();
    const Engine::Vec2 itemBox = card->EntityImg()->GetNode()->Get<Engine::UiRect>()->Size();
    const struct {
        bool prop;
        int id, level, count;
        int sprite;
        const char* text;
    } cases[] = {
        {true, static_cast<int>(PropType::Money), 0, 50, res->GetSprite(SpriteName::SPRITE_COMMON_MONEY), "x50"},
        {false, PlainChain, 1, 3, res->GetEntitySprite(ConfigMgr::Instance().GetItemConfig(PlainChain, 1)->sprite()),
         "x3"},
        {false, 987654, 0, 1, res->GetSprite(SpriteName::SPRITE_COMMON_NULL), "x1"},
    };
    // The last case uses an id expected to have no item, which must give the common null picture
    // and still show its count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        card->SetReward(c.prop, c.id, c.level, c.count);
        EXPECT_EQ(Shown(card->PropImg()), c.prop);
        EXPECT_EQ(Shown(card->EntityImg()), !c.prop);
        EXPECT_EQ((c.prop ? card->PropImg() : card->EntityImg())->SpriteId(), c.sprite);
        EXPECT_EQ(card->CountTxt()->Text(), c.text);
    }
    EXPECT_EQ(card->PropImg()->GetNode()->Get<Engine::UiRect>()->Size(), propBox);
    EXPECT_EQ(card->EntityImg()->GetNode()->Get<Engine::UiRect>()->Size(), itemBox);
}

TEST_F(DailyNodeTest, ItSpringsOpenAndShutByItsWidthAndIgnoresTheStateItIsIn) {
    ASSERT_TRUE(card->Shown());
    // The card is already shown, so even with animation asked for nothing may start.
    card->SetShown(true, true);
    EXPECT_FALSE(card->Animating());
    EXPECT_FLOAT_EQ(ScaleX(), 1);

    card->SetShown(false, true);
    // The largest width seen while closing. It is sampled once a frame and can miss the exact top,
    // hence the tolerance of 0.01 below.
    float peak = 0;
    const double start = Ctx().clock->GameTime();
    while (Ctx().clock->GameTime() - start < 0.5) {
        StepFrames(1);
        peak = std::max(peak, ScaleX());
    }
    EXPECT_NEAR(peak, SpringPeak, 0.01);
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    EXPECT_FLOAT_EQ(card->GetNode()->LocalScale().y, 1);
    EXPECT_FALSE(card->Animating());

    // A change while one plays lands the running one first.
    card->SetShown(true, true);
    // Stops partway through the opening, so the next call meets a running animation.
    RunFor(0.1);
    card->SetShown(false, false);
    EXPECT_FALSE(card->Animating());
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    // Gives the interrupted opening time to finish, had it survived, and checks that it doesn't
    // widen the card again.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    card->SetShown(true, false);
    EXPECT_EQ(card->GetNode()->LocalScale(), (Engine::Vec3{1, 1, 1}));
}

TEST_F(DailyNodeTest, ItShowsTodaysProgressWhileTheTasksAreOpenAndTheAwardUnclaimed) {
    const struct {
        const char* name;
        int level;
        int done;
        bool record;
        bool claimed;
        bool shown;
        bool complete;
        const char* progress;
    } cases[] = {
        {"one of four", DailyTaskMgr::OpenLevel, 1, true, false, true, false, "1/4"},
        {"all four", DailyTaskMgr::OpenLevel, 4, true, false, true, true, "4/4"},
        {"claimed", DailyTaskMgr::OpenLevel, 4, true, true, false, false, ""},
        {"no record", DailyTaskMgr::OpenLevel, 0, false, false, false, false, ""},
        {"below the opening level", 30, 1, true, false, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveMgr::SetInt(PlayerDataKey::CurLevel, c.level);
        SetRecord(c.done, c.claimed);
        // SetRecord always fills the four goals, so the case without a record takes them out
        // again.
        if (!c.record) PlayerDataMgr::GetDailyTask().SubTasks.reset();
        // Every case starts from a shown card, so a hidden one is the work of the refresh and not
        // left over from the case before.
        card->SetShown(true, false);
        EXPECT_EQ(card->RefreshFromTasks(false), c.shown);
        EXPECT_EQ(card->Shown(), c.shown);
        EXPECT_FLOAT_EQ(ScaleX(), c.shown ? 1.0f : 0.0f);
        // A hidden card's texts aren't checked; those cases leave their progress empty.
        if (!c.shown) continue;
        EXPECT_EQ(card->ProgressTxt()->Text(), c.progress);
        // The bar fills by goals reached, not by progress within a goal: one of four gives 0.25.
        EXPECT_FLOAT_EQ(card->ProgressBar()->Fill(), static_cast<float>(c.done) / 4);
        EXPECT_EQ(Shown(card->CompleteGo()), c.complete);
        EXPECT_EQ(Shown(card->UncompleteGo()), !c.complete);
        EXPECT_EQ(card->TimeLeftTxt()->Text(), "1h 0m 0s");
        EXPECT_EQ(card->CountTxt()->Text(), "x1");
    }
}

TEST_F(DailyNodeTest, ATapOpensTheTasksUntilAllAreDoneThenClaimsTheAwardOnce) {
    SetRecord(3);
    ASSERT_TRUE(card->RefreshFromTasks(false));
    card->OnTap();
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyTasks)) << Logs().Dump();
    EXPECT_EQ(completes, 0);
    // Closed here so that the last check can only find a screen opened by the later taps.
    UIMgr::Instance().Close(UIId::DailyTasks);
    RunFor(0.3);

    SetRecord(4);
    ASSERT_TRUE(card->RefreshFromTasks(false));
    card->OnTap();
    // The second tap comes with no frame in between, while the card has had no time to close; the
    // award must still be claimed only once.
    card->OnTap();
    // Long enough for the card to spring shut after the claim, so its width can be compared with
    // 0.
    RunFor(0.6);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(PlayerDataMgr::GetDailyTask().ClaimAward);
    EXPECT_FALSE(card->Shown());
    EXPECT_FLOAT_EQ(ScaleX(), 0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasks));
}

} // namespace
} // namespace Game::Testing
