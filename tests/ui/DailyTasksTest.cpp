// The daily task screens on the shipped templates: the list's and the panel's sizes for few and many goals,
// the awards and completed marks of the rows, the final award's progress, the time label's once-a-second
// refresh and the ways out; the hint's pop-in, hold and close.
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiFixture.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIDailyTasksView.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Game::Testing {
namespace {

// The fourth argument decides how id is read: false makes it an item id with a level, true makes
// it a PropType cast to int, where the tests pass level 0. The braces fill the record by position,
// so a field moved in DailyTaskSubData would silently shift these values.
DailyTaskSubData Goal(DailyTaskType type, int cur, int max, bool prop = false, int id = 1012, int level = 1,
                      int count = 1) {
    return {static_cast<int>(type), cur, max, prop, id, level, count};
}

// Today's record is set by each test; the device clock stands at a chosen local time.
class DailyTasksTest : public UiFixture {
protected:
    DailyTasksTest() : UiFixture(false) {}

    // The base set-up comes first because it provides the context whose wall clock is replaced
    // here. The player data caches are dropped after the save store is initialised, so that no
    // record read by an earlier test is carried into this one.
    void SetUp() override {
        UiFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The raw pointer is taken before the move, since the context owns the clock afterwards
        // and the test still has to set it.
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        // One hour before midnight, which is where the "1h 0m 0s" of the time label comes from.
        SetNow(DateTime::Make(2027, 1, 5, 23, 0, 0));
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();
        // A key without an entry in texts comes back unchanged, so a test can expect the key
        // itself, such as "DailyTasksDesc", and see which text was asked for.
        UIText::SetSource([this](std::string_view key) {
            auto it = texts.find(std::string(key));
            return it != texts.end() ? it->second : std::string(key);
        });
        UISound::SetClickPlayer([this] { ++clicks; });
    }
    // The text source and the click player both capture this test object, so they are taken away
    // before it goes. The caches and the clock anchor are reached through static calls and would
    // otherwise reach the next test.
    void TearDown() override {
        UIText::SetSource({});
        UISound::SetClickPlayer({});
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        UiFixture::TearDown();
    }

    // Takes local time and hands the wall clock epoch milliseconds. The two steps belong together:
    // the anchor is dropped after the clock is set, so that GameClock starts again from the new
    // time.
    void SetNow(DateTime local) {
        wall->Set(GameClock::ToEpochMilliseconds(local));
        GameClock::ResetAnchor();
    }
    // Writes into the cached record through its reference, so it has to run before the screen is
    // opened. The final award is fixed to one item 1012 of level 2; a test that wants another
    // changes the record itself.
    static void SetGoals(std::vector<DailyTaskSubData> goals) {
        DailyTaskData& task = PlayerDataMgr::GetDailyTask();
        task.SubTasks = std::move(goals);
        task.AwardProp = false;
        task.EntityId = 1012;
        task.EntityLv = 2;
        task.Count = 1;
    }
    // The view is also asked for after a close: the size test reads the row count of a closed
    // screen through it.
    UIDailyTasksView* Tasks() { return UIMgr::Instance().GetView<UIDailyTasksView>(UIId::DailyTasks); }
    UIDailyTasksHintView* Hint() { return UIMgr::Instance().GetView<UIDailyTasksHintView>(UIId::DailyTasksHint); }
    // ASSERT needs a function returning void and, when it fails, leaves only this helper; the
    // calling test goes on.
    void OpenTasks() {
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasks)) << Logs().Dump();
        RunFor(0.5);
        ASSERT_NE(Tasks(), nullptr);
    }
    // Turns the element's rectangle into a screen point and taps there, so the tap takes the way
    // of real input instead of emitting the button's event directly. The time run afterwards lets
    // the reaction play out.
    void TapAt(Engine::Node* node) {
        ASSERT_NE(node, nullptr);
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(node->Get<Engine::UiRect>(), point));
        Tap(point);
        RunFor(0.3);
    }
    // Reads the node's own flag, not its parents', so a part counts as shown even while the screen
    // around it is closed. Null counts as hidden, hence EXPECT_FALSE also passes for an element
    // that is absent.
    static bool Shown(Engine::Node* node) { return node && node->IsActiveSelf(); }
    static bool Shown(Engine::Component* c) { return c && Shown(c->GetNode()); }

    // Not owned: it points into the context's wall clock and is valid as long as that clock stays
    // in place.
    Engine::FakeWallClock* wall = nullptr;
    // The {0} is filled with the goal's maximum: 40 of 140 merges reads "Merge 140 times". The
    // diamond goal has no entry on purpose of its row's check, which expects the bare key.
    std::map<std::string, std::string> texts = {{"DailyTaskMergeDesc", "Merge {0} times"},
                                                {"DailyTaskOrderDesc", "Complete {0} orders"}};
    int clicks = 0;
};

TEST_F(DailyTasksTest, TheTemplatesHaveEveryBoundElement) {
    // A path that is absent ends the check of its own template only, because the ASSERT sits
    // inside ExpectBoundPaths; the other templates are still checked.
    for (const auto list : {UIDailyTasksView::BoundTemplates(), UIDailyTasksHintView::BoundTemplates(),
                            UIDailyTasksSubNodeWidget::BoundTemplates()})
        for (const UIBoundTemplate& bound : list)
            ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(DailyTasksTest, TheListIsSizedForThreeToFourRowsAndScrollsBeyond) {
    // The order of the cases matters, since one view serves them all: 3 after 6 checks that
    // surplus rows are hidden, and 5 after a scrolled 6 checks that the list is back at its top.
    // sizedFor is the number of goals held between 3 and 4.
    const struct {
        int goals;
        int sizedFor;
        bool scrolls;
    } cases[] = {{0, 3, false}, {2, 3, false}, {4, 4, false}, {6, 4, true}, {3, 3, false}, {6, 4, true}, {5, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goals);
        SetGoals(std::vector<DailyTaskSubData>(static_cast<std::size_t>(c.goals), Goal(DailyTaskType::Merge, 1, 5)));
        OpenTasks();
        UIDailyTasksView* view = Tasks();
        const Engine::Vec2 row = view->RowSize();
        ASSERT_GT(row.y, 0);
        const float n = static_cast<float>(c.goals);
        const float v = static_cast<float>(c.sizedFor);
        // Rows are 5 apart with 24 of padding in all, so six goals give 6 rows + 25 + 24. With no
        // goals the same sum gives -5 + 24 = 19, while the visible part keeps the height of three
        // rows.
        EXPECT_FLOAT_EQ(view->ContentRect()->Size().y, (n - 1) * 5 + row.y * n + 24);
        EXPECT_FLOAT_EQ(view->ScrollRect()->Size().y, row.y * v + (v - 1) * 5 + 24);
        EXPECT_FLOAT_EQ(view->MainRect()->Size().y, view->ScrollRect()->Size().y + view->ExtraHeight());
        EXPECT_EQ(view->Scroll()->Vertical(), c.scrolls);
        // The list starts at its top, also after a longer one was scrolled down.
        EXPECT_EQ(view->ContentRect()->AnchorPos(), (Engine::Vec2{0, 0}));
        // Leaves the long list at its bottom for the next case, whose position check would
        // otherwise pass without any reset. It has to come after this case's own check.
        if (c.scrolls) view->Scroll()->SetVerticalFraction(0);
        int shown = 0;
        for (std::size_t i = 0; i < view->Rows().size(); ++i) {
            UIDailyTasksSubNodeWidget* r = view->Rows()[i].Get();
            // Hidden rows are skipped but still counted in i, so the shown ones have to fill the
            // first places: row 0 at -12, row 1 at -(row height + 17).
            if (!Shown(r)) continue;
            ++shown;
            EXPECT_FLOAT_EQ(r->Rect()->AnchorPos().y, -((row.y + 5) * static_cast<float>(i) + 12));
        }
        // Rows are made once and reused: a shorter list hides the rest.
        EXPECT_EQ(shown, c.goals);
        EXPECT_GE(view->Rows().size(), static_cast<std::size_t>(c.goals));
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::DailyTasks));
        RunFor(0.3);
    }
    // Six rows were made for the longest list and kept.
    EXPECT_EQ(Tasks()->Rows().size(), 6u);
}

TEST_F(DailyTasksTest, RowsShowTheirAwardProgressAndCompletedMarks) {
    // One goal for each kind of row: a single item, two of an item, a resource, a finished goal
    // and an item id without configuration. The table below follows the same order.
    SetGoals({Goal(DailyTaskType::Merge, 40, 140, false, 1013, 2, 1), Goal(DailyTaskType::Order, 1, 4, false, 1012, 1, 2),
              Goal(DailyTaskType::UseDiamond, 0, 10, true, static_cast<int>(PropType::Money), 0, 50),
              Goal(DailyTaskType::Order, 3, 3), Goal(DailyTaskType::Merge, 0, 5, false, 999999, 0, 1)});
    OpenTasks();
    const auto& rows = Tasks()->Rows();
    ASSERT_EQ(rows.size(), 5u);
    ResMgr* res = ResMgr::Instance();
    ASSERT_NE(res, nullptr);
    // An item's count is written only above one, as "x2", while a resource has its amount with a
    // plus. The fill is current over maximum, so 1 of 4 gives 0.25.
    const struct {
        bool prop;
        const char* count;
        const char* progress;
        float fill;
        bool done;
        const char* desc;
    } want[] = {
        {false, "", "40/140", 40.0f / 140, false, "Merge 140 times"},
        {false, "x2", "1/4", 0.25f, false, "Complete 4 orders"},
        {true, "+50", "0/10", 0, false, "DailyTaskDiamondDesc"},
        {false, "", "3/3", 1, true, "Complete 3 orders"},
        {false, "", "0/5", 0, false, "Merge 5 times"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        UIDailyTasksSubNodeWidget* row = rows[i].Get();
        const DailyAwardElements award = row->AwardElements();
        EXPECT_EQ(Shown(award.propGo), want[i].prop);
        EXPECT_EQ(Shown(award.entityGo), !want[i].prop);
        EXPECT_EQ((want[i].prop ? award.propCount : award.entityCount)->Text(), want[i].count);
        EXPECT_EQ(row->BarTxt()->Text(), want[i].progress);
        EXPECT_FLOAT_EQ(row->Bar()->Fill(), want[i].fill);
        EXPECT_EQ(Shown(row->CompleteGo()), want[i].done);
        EXPECT_EQ(Shown(row->CompleteBg()), want[i].done);
        // The award and the completed marks exclude each other: a finished row shows its marks in
        // place of the award.
        EXPECT_EQ(Shown(row->AwardGo()), !want[i].done);
        EXPECT_EQ(row->DescTxt()->Text(), want[i].desc);
    }
    EXPECT_EQ(rows[0]->AwardElements().entityImg->SpriteId(),
              res->GetEntitySprite(ConfigMgr::Instance().GetItemConfig(1013, 2)->sprite()));
    EXPECT_EQ(rows[2]->AwardElements().propImg->SpriteId(), res->GetSprite(SpriteName::SPRITE_COMMON_MONEY));
    // An item the configuration does not know shows the null picture.
    EXPECT_EQ(rows[4]->AwardElements().entityImg->SpriteId(), res->GetSprite(SpriteName::SPRITE_COMMON_NULL));

    // The final award: one goal of five done.
    EXPECT_EQ(Tasks()->MainBarTxt()->Text(), "1/5");
    // Only the 3/3 goal is finished, and finished goals count whole: 1 / 5 = 0.2. The partial
    // 40/140 and 1/4 add nothing.
    EXPECT_FLOAT_EQ(Tasks()->MainBar()->Fill(), 0.2f);
    EXPECT_TRUE(Shown(Tasks()->AwardElements().entityGo));
    EXPECT_EQ(Tasks()->TitleTxt()->Text(), "DailyTasks");
    EXPECT_EQ(Tasks()->DescTxt()->Text(), "DailyTasksDesc");
}

TEST_F(DailyTasksTest, WithoutGoalsTheFinalBarIsEmptyAndAResourceAwardKeepsItsBox) {
    DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    // No list at all, unlike the empty list of the size test; both have to open without a goal.
    task.SubTasks.reset();
    task.AwardProp = true;
    task.EntityId = static_cast<int>(PropType::Diamond);
    task.Count = 30;
    Engine::Node* proto = Ctx().templates->Prototype("UI_DAILY_TASKS");
    // Measured on the prototype before the screen opens, to be compared with the box after the
    // picture is set: the sprite must not resize it.
    const Engine::Vec2 box = proto->Find(DailyTasksPaths::PropImg)->Get<Engine::UiRect>()->Size();
    OpenTasks();
    EXPECT_EQ(Tasks()->MainBarTxt()->Text(), "0/0");
    // 0 of 0 must give an empty bar; a plain division would yield no number here.
    EXPECT_FLOAT_EQ(Tasks()->MainBar()->Fill(), 0);
    const DailyAwardElements award = Tasks()->AwardElements();
    EXPECT_TRUE(Shown(award.propGo));
    EXPECT_FALSE(Shown(award.entityGo));
    EXPECT_EQ(award.propCount->Text(), "+30");
    EXPECT_EQ(award.propImg->GetNode()->Get<Engine::UiRect>()->Size(), box);
}

TEST_F(DailyTasksTest, TheTimeLeftChangesOnceASecond) {
    SetGoals({Goal(DailyTaskType::Merge, 0, 5)});
    OpenTasks();
    Engine::Label* label = Tasks()->TimeLeftTxt();
    EXPECT_EQ(label->Text(), "1h 0m 0s");
    // The device clock jumps on: the label follows at its next refresh, which marks the second.
    auto stepUntilChanged = [&](double limit) {
        const std::string before = label->Text();
        const double start = Ctx().clock->GameTime();
        while (label->Text() == before && Ctx().clock->GameTime() - start < limit)
            StepFrames(1);
        return Ctx().clock->GameTime();
    };
    // The first jump can fall anywhere within the label's one-second interval, so its change only
    // fixes the phase. The second is set right after that refresh and has to wait a full interval.
    SetNow(DateTime::Make(2027, 1, 5, 23, 30, 0));
    const double first = stepUntilChanged(1.1);
    EXPECT_EQ(label->Text(), "30m 0s");
    SetNow(DateTime::Make(2027, 1, 5, 23, 50, 0));
    const double second = stepUntilChanged(1.1);
    EXPECT_EQ(label->Text(), "10m 0s");
    // Changes are seen only at frame ends, so the tolerance is one and a half frames at 60 a
    // second.
    EXPECT_NEAR(second - first, 1.0, 1.5 / 60);
}

TEST_F(DailyTasksTest, TheCloseButtonClicksTheBackdropAndTheBackKeyDoNot) {
    SetGoals({Goal(DailyTaskType::Merge, 0, 5)});
    const struct {
        const char* way;
        int clicks;
    } ways[] = {{"close button", 1}, {"backdrop", 0}, {"back key", 0}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        clicks = 0;
        OpenTasks();
        // Copied to a string because comparing two const char pointers would compare addresses,
        // not text.
        const std::string way = w.way;
        if (way == "close button")
            TapAt(Tasks()->CloseBtn()->GetNode());
        else if (way == "backdrop")
            Tap({360, 40});
        else
            PressBack();
        RunFor(0.3);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasks));
        EXPECT_EQ(clicks, w.clicks);
    }
}

TEST_F(DailyTasksTest, TheHintFillsHoldsTwoAndAHalfSecondsThenShrinksAndCloses) {
    // Taken before the hint opens, so that the limits below count from its very beginning: 0.4 s
    // of pop-in, 2.5 s of hold and 0.4 s of shrinking, 3.3 s in all.
    const double start = Ctx().clock->GameTime();
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasksHint,
                                       Args(Goal(DailyTaskType::Order, 4, 4, true, static_cast<int>(PropType::Money),
                                                 0, 25))));
    StepFrames(1);
    UIDailyTasksSubNodeWidget* row = Hint()->Row();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->DescTxt()->Text(), "Complete 4 orders");
    EXPECT_EQ(row->BarTxt()->Text(), "4/4");
    EXPECT_EQ(row->AwardElements().propCount->Text(), "+25");
    // The goal is already at 4/4, yet the row begins as unfinished: unlike in the list, the marks
    // replace the award only once the bar has filled.
    EXPECT_FALSE(Shown(row->CompleteGo()));
    EXPECT_TRUE(Shown(row->AwardGo()));
    EXPECT_LT(row->GetNode()->LocalScale().x, 1.0f);
    EXPECT_GE(row->Bar()->Fill(), UIDailyTasksHintView::StartFill);

    // Waits for a time counted from start rather than for a duration, so the rounding to whole
    // frames does not add up over the steps.
    auto runUntil = [&](double t) {
        while (Ctx().clock->GameTime() - start < t)
            StepFrames(1);
    };
    runUntil(0.45);
    EXPECT_FLOAT_EQ(row->Bar()->Fill(), 1);
    EXPECT_FLOAT_EQ(row->GetNode()->LocalScale().x, 1);
    EXPECT_TRUE(Shown(row->CompleteGo()));
    EXPECT_FALSE(Shown(row->AwardGo()));
    // Just before the end of the hold, at 2.85 s; the next stops are 3.1 s, in the middle of the
    // shrinking, and 3.4 s, just after the close.
    runUntil(0.4 + 2.5 - 0.05);
    EXPECT_FLOAT_EQ(row->GetNode()->LocalScale().x, 1);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));
    runUntil(0.4 + 2.5 + 0.2);
    EXPECT_GT(row->GetNode()->LocalScale().x, 0);
    EXPECT_LT(row->GetNode()->LocalScale().x, 1);
    runUntil(0.4 + 2.5 + 0.4 + 0.1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));

    // A second hint shows its own goal and plays the whole routine again.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasksHint, Args(Goal(DailyTaskType::Merge, 140, 140))));
    StepFrames(1);
    EXPECT_EQ(Hint()->Row()->DescTxt()->Text(), "Merge 140 times");
    EXPECT_FALSE(Shown(Hint()->Row()->CompleteGo()));
    // Longer than the whole 3.3 s routine, so the hint must have closed by itself.
    RunFor(3.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));
}

// Opened without arguments, the hint has no goal to show; its timing must not depend on one, and
// the absence must not be logged as an error.
TEST_F(DailyTasksTest, AHintWithoutItsGoalStillClosesItself) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasksHint));
    RunFor(3.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
