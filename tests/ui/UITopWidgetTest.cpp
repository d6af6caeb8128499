// The resource bar: its counts and their timing, the experience bar and the level pop, the energy timer with
// infinite energy, the plus signs and the taps, the fly targets and change anchors, the punch.
#include "tests/ui/UiFixture.h"

#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;
// Drives a real top widget, spawned from its template under the middle canvas, and reads its
// labels, bar, nodes and opened screens back through its accessors. Saved values and resource
// counts are written first, then the widget is told to refresh, animate or tick, and game time is
// stepped by hand so that durations can be measured. Saved data, the caches, the event table and
// the screen registry are shared between tests, so the fixture sets them up and clears them around
// each one. Frame is the step used wherever a test watches an animation frame by frame.
constexpr double Frame = 1.0 / 60.0;

// Set-up order matters here: the buy screen's controller and template are in place before the base
// fixture starts, and the save is initialised before a level is written to it. Each test begins at
// level 1.
class UITopWidgetTest : public UiFixture {
protected:
    ~UITopWidgetTest() override { UIControllers::Register(UIId::Buy, nullptr); }

    void SetUp() override {
        // The buy screen as a test screen that records its arguments.
        UIControllers::Register<TestCtrl>(UIId::Buy);
        // The old entry is removed first so that the stream creates a new file; if the entry is a
        // link, writing straight to it would change the file it points to. The stream is a
        // temporary, closed at the end of its statement, so the template is complete before the
        // base set-up runs.
        const std::string buy = (testAssets / "templates" / "UI_BUY.json").string();
        std::filesystem::remove(buy);
        std::ofstream(buy) << R"({"name": "UI_BUY",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "TestView"}]})";
        UiFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();
        SaveMgr::SetInt(Key::CurLevel, 1);
    }
    void TearDown() override {
        PlayerDataMgr::ResetCaches();
        UiFixture::TearDown();
    }

    // Builds a widget ready for use: spawn, layer, Init, first refresh, listening, one frame.
    // Values saved before the call are what the widget shows at first; later changes need
    // AnimateTo, RefreshAll or an event. Returns null when the template can't be spawned.
    UITopWidget* Make(bool clickable, TopWidgetParts parts = TopWidgetParts::All) {
        Engine::Node* parent = Root().GetNode()->Find(ViewRootPaths::MiddleCanvas);
        Engine::Node* node = Ctx().templates->Spawn("UI_TOP_WIDGET", parent);
        if (!node) return nullptr;
        node->SetLayerRecursive(parent->Layer());
        UITopWidget* widget = node->Get<UITopWidget>();
        widget->Init(parent->Get<Engine::Canvas>(), parent->Layer(), clickable, parts);
        widget->RefreshAll();
        widget->StartListening();
        StepFrames(1);
        return widget;
    }

    static std::string Text(Engine::Label* label) { return label ? label->Text() : "<none>"; }

    // Frames until the count of the resource has ended (at most two seconds); the game time that took.
    double CountSeconds(UITopWidget& widget, PropType type) {
        double elapsed = 0;
        // The limit stops a count that never ends from hanging the test; the returned two seconds
        // then fail the caller's comparison. Time is added in whole frames, so the result can run
        // slightly over, which is why the caller allows 1.5 frames.
        while (widget.IsCounting(type) && elapsed < 2.0) {
            Step(Frame);
            elapsed += Frame;
        }
        return elapsed;
    }

    // Taps through the pointer path at the element's place on the screen instead of calling a
    // handler. A failed ASSERT leaves only this helper; the calling test goes on.
    void TapOn(Engine::UiRect* rect) {
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(rect, point));
        Tap(point);
    }

    UIMgr& Mgr() { return UIMgr::Instance(); }
};

TEST_F(UITopWidgetTest, CountsTakeATenthOfASecondPerUnitAndAtMostSixTenths) {
    struct Case {
        int from, to;
        double seconds;
    };
    // The time follows the distance, whichever way the count runs: 250 to 247 is 3 units, so 0.3
    // s. From 0 to 250 would take 25 s at that rate and is held to 0.6 s.
    const Case cases[] = {{0, 3, 0.3}, {0, 250, 0.6}, {250, 247, 0.3}, {40, 40, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        PropMgr::Instance().SetProp(PropType::Money, c.from);
        // A new widget per case starts from the case's own number; the count before it would
        // otherwise leave its end value as the start.
        UITopWidget* widget = Make(true);
        ASSERT_NE(widget, nullptr);
        // Only the target is passed. The count starts from the number on show, and the stored
        // amount stays at c.from throughout.
        widget->AnimateTo(PropType::Money, c.to);
        // No change ends at once, the label already there.
        EXPECT_NEAR(CountSeconds(*widget, PropType::Money), c.seconds, 1.5 * Frame);
        EXPECT_EQ(Text(widget->MoneyLabel()), std::to_string(c.to));
        EXPECT_EQ(widget->ShownValue(PropType::Money), c.to);
        widget->GetNode()->Destroy();
        StepFrames(1);
    }
}

TEST_F(UITopWidgetTest, ASecondEnergyCountStartsFromTheNumberTheFirstReached) {
    PropMgr::Instance().SetProp(PropType::Energy, 0);
    UITopWidget* widget = Make(true);
    widget->AnimateTo(PropType::Energy, 100);
    // 15 frames are 0.25 s of a 0.6 s count, so the number must lie strictly between the ends.
    Step(Frame, 15);
    const int reached = widget->ShownValue(PropType::Energy);
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 100);

    widget->AnimateTo(PropType::Energy, 10);
    // Right after the call the label still shows the number reached, without a jump to 0 or to the
    // old target 100.
    EXPECT_EQ(Text(widget->EnergyLabel()), std::to_string(reached));
    int last = reached;
    // 60 frames are one second, longer than the longest count of 0.6 s, so the label must have
    // arrived by the end.
    for (int i = 0; i < 60; ++i) {
        Step(Frame);
        const int now = widget->ShownValue(PropType::Energy);
        EXPECT_LE(now, last) << "the count only goes down towards 10";
        EXPECT_GE(now, 10);
        last = now;
    }
    EXPECT_EQ(Text(widget->EnergyLabel()), "10");

    // Fresh values stop a running count: it would write its older target over them.
    widget->AnimateTo(PropType::Energy, 90);
    Step(Frame, 5);
    PropMgr::Instance().SetProp(PropType::Energy, 33);
    widget->RefreshAll();
    EXPECT_FALSE(widget->IsCounting(PropType::Energy));
    // Waits past the time the stopped count would have needed, so a late write of 90 would show
    // up.
    RunFor(1.0);
    EXPECT_EQ(Text(widget->EnergyLabel()), "33");
    EXPECT_EQ(widget->ShownValue(PropType::Energy), 33);
}

TEST_F(UITopWidgetTest, ExperienceThatFillsTheLevelExactlyKeepsAFullBar) {
    // Level 1 needs 20.
    PropMgr::Instance().SetProp(PropType::Exp, 5);
    UITopWidget* widget = Make(true);
    // 5 of the 20 needed is a quarter of the bar.
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 0.25f);
    // The saved level stays 1, so 20 of 20 must end at 1.0 and not wrap round to an empty bar.
    widget->AnimateTo(PropType::Exp, 20);
    EXPECT_TRUE(widget->IsExpAnimating());
    RunFor(0.8);
    EXPECT_FALSE(widget->IsExpAnimating());
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 1.0f);
    EXPECT_EQ(Text(widget->LevelLabel()), "1");
}

TEST_F(UITopWidgetTest, ALevelUpRunsTheBarPastFullWhileTheLevelPops) {
    PropMgr::Instance().SetProp(PropType::Exp, 10);
    UITopWidget* widget = Make(true);
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 0.5f);
    // Level 2 needs 50: the bar runs 0.5 -> 1.5 and ends at 0.5 of the new level.
    SaveMgr::SetInt(Key::CurLevel, 2);
    // The widget takes the new level from the save, so the level has to be written before this
    // call. ShownLevel answers 2 at once, while the label keeps the old number until the pop.
    widget->AnimateTo(PropType::Exp, 25);
    EXPECT_EQ(widget->ShownLevel(), 2);
    Engine::Node* level = widget->LevelLabel()->GetNode();

    bool wrapped = false;
    float maxScale = 1, lastFill = widget->ExpBar()->Fill();
    double elapsed = 0;
    std::string textAtHalf;
    while (widget->IsExpAnimating() && elapsed < 2) {
        Step(Frame);
        elapsed += Frame;
        const float fill = widget->ExpBar()->Fill();
        // The bar otherwise rises in small steps, so a drop of more than 0.2 within one frame can
        // only be the jump from full back to the start of the new level.
        wrapped = wrapped || fill < lastFill - 0.2f;
        lastFill = fill;
        maxScale = std::max(maxScale, level->LocalScale().x);
        // A narrow window shortly before 0.6 s: the frames at about 0.517 s and 0.533 s fall
        // inside it, and the last one read is kept.
        if (elapsed > 0.5 && elapsed < 0.55) textAtHalf = Text(widget->LevelLabel());
    }
    EXPECT_TRUE(wrapped);
    // The scale is sampled once a frame and may miss the exact peak, hence the tolerance.
    EXPECT_NEAR(maxScale, 1.3f, 0.02f);
    EXPECT_EQ(textAtHalf, "1") << "the new level shows at 0.6 s";
    EXPECT_NEAR(elapsed, 1.0, 2 * Frame);
    EXPECT_EQ(Text(widget->LevelLabel()), "2");
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 0.5f);
    EXPECT_FLOAT_EQ(level->LocalScale().x, 1.0f);

    // A new animation completes a running one first: its level shows at once.
    SaveMgr::SetInt(Key::CurLevel, 3);
    widget->AnimateTo(PropType::Exp, 0);
    // The first animation has had no frame yet. Completing it is what puts 3 on the label now;
    // merely dropping it would leave 2 there until the second one's own pop.
    widget->AnimateTo(PropType::Exp, 45);
    EXPECT_EQ(Text(widget->LevelLabel()), "3");
    RunFor(1.2);
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 0.5f); // level 3 needs 90

    // A level-up that fills the new level exactly ends on a full bar, not on an empty one.
    SaveMgr::SetInt(Key::CurLevel, 4);
    widget->AnimateTo(PropType::Exp, 140); // level 4 needs 140
    // Reckoned as above, the bar runs 0.5 -> 2.0. The fractional part of 2.0 is 0, so taking just
    // that would leave the bar empty; the end of a level filled exactly has to stay at 1.0.
    RunFor(2.0);
    EXPECT_FALSE(widget->IsExpAnimating());
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), 1.0f);
    EXPECT_EQ(Text(widget->LevelLabel()), "4");
}

TEST_F(UITopWidgetTest, WithoutALevelConfigurationTheBarStays) {
    // No level data exists for this number, so there is no requirement to divide the experience
    // by.
    SaveMgr::SetInt(Key::CurLevel, 9999);
    PropMgr::Instance().SetProp(PropType::Money, 12);
    UITopWidget* widget = Make(true);
    const float fill = widget->ExpBar()->Fill();
    // The missing level data must not stop the rest of the refresh: the money count is still
    // written.
    EXPECT_EQ(Text(widget->MoneyLabel()), "12");
    widget->AnimateTo(PropType::Exp, 30);
    // With nothing to measure against, the request starts no animation and the bar keeps its fill,
    // without logging an error.
    EXPECT_FALSE(widget->IsExpAnimating());
    RunFor(0.5);
    EXPECT_FLOAT_EQ(widget->ExpBar()->Fill(), fill);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UITopWidgetTest, TheTimerShowsInfiniteEnergyThenRecoveryThenHides) {
    // Both times are set at once to show which one wins: infinite energy takes the timer, 90 s
    // reading as 1m 30s, and the recovery time waits behind it.
    SaveMgr::SetFloat(Key::InfinityEnergy, 90);
    SaveMgr::SetFloat(Key::EnergyRecoverTime, 45);
    UITopWidget* widget = Make(true);
    widget->Tick();
    Engine::Node* amount = widget->EnergyLabel()->GetNode();
    // While energy is infinite the number gives way to the infinity sign; the two swap back
    // together below.
    EXPECT_FALSE(amount->IsActiveSelf());
    EXPECT_TRUE(widget->EnergyInfinityGo()->IsActiveSelf());
    EXPECT_TRUE(widget->EnergyTimeGo()->IsActiveSelf());
    EXPECT_EQ(Text(widget->EnergyTimeLabel()), "1m 30s");

    // The pass runs at most every tenth of a second.
    SaveMgr::SetFloat(Key::InfinityEnergy, 0);
    // No game time has passed since the last pass, so this call changes nothing and the infinity
    // sign stays although its time is already 0.
    widget->Tick();
    EXPECT_TRUE(widget->EnergyInfinityGo()->IsActiveSelf());
    Step(0.1);
    widget->Tick();
    EXPECT_TRUE(amount->IsActiveSelf());
    EXPECT_FALSE(widget->EnergyInfinityGo()->IsActiveSelf());
    EXPECT_EQ(Text(widget->EnergyTimeLabel()), "0m 45s");

    SaveMgr::SetFloat(Key::EnergyRecoverTime, 0);
    Step(0.1);
    widget->Tick();
    EXPECT_FALSE(widget->EnergyTimeGo()->IsActiveSelf());
    // Recovery stopped (full energy) reads -1: no timer either.
    SaveMgr::SetFloat(Key::EnergyRecoverTime, -1);
    Step(0.1);
    widget->Tick();
    EXPECT_FALSE(widget->EnergyTimeGo()->IsActiveSelf());
}

TEST_F(UITopWidgetTest, TapsOpenTheLevelUpAndBuyScreensOnlyWhereAllowed) {
    struct Case {
        bool clickable;
        int level;
        bool boardOpen;
        bool plusShown;
        bool levelUpOpens;
        // The buy screen's arguments after the energy and the diamond tap; empty: it stays closed.
        std::vector<int> energyArgs, diamondArgs;
    };
    // Levels 3 and 4 lie on either side of the shop unlock. Level 3 opens the level-up screen but
    // not the buy screen; level 5 without clicks opens neither. The first argument passed to the
    // buy screen changes when the board is open, for example energy gives 3, 2 without it and 1, 2
    // over it.
    const Case cases[] = {
        {false, 5, false, false, false, {}, {}},
        {true, 3, false, false, true, {}, {}},
        {true, 4, false, true, true, {3, 2}, {2, 1}},
        {true, 4, true, true, true, {1, 2}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("clickable " + std::to_string(c.clickable) + " level " + std::to_string(c.level) +
                     (c.boardOpen ? " over the board" : ""));
        SaveMgr::SetInt(Key::CurLevel, c.level);
        if (c.boardOpen) {
            ASSERT_TRUE(Mgr().Open(UIId::Game));
        }
        // Made after the level and the board are in place, since the plus signs are checked
        // straight away without another refresh.
        UITopWidget* widget = Make(c.clickable);
        EXPECT_EQ(widget->EnergyAddFlag()->IsActiveSelf(), c.plusShown);
        EXPECT_EQ(widget->DiamondAddFlag()->IsActiveSelf(), c.plusShown);

        TapOn(widget->ExpRect());
        EXPECT_EQ(Mgr().IsOpen(UIId::LevelUp), c.levelUpOpens);
        // The level-up screen has to go before the next tap, but the board stays, because the buy
        // screen's arguments depend on it.
        Mgr().CloseAllExcept({UIId::Game});
        StepFrames(2);
        for (const auto& [block, want] :
             {std::pair{widget->EnergyRect(), c.energyArgs}, std::pair{widget->DiamondRect(), c.diamondArgs}}) {
            TapOn(block);
            // An ASSERT, since the lines below read the arguments of the controller, which are
            // only meaningful once the screen has opened.
            ASSERT_EQ(Mgr().IsOpen(UIId::Buy), !want.empty());
            if (!want.empty()) {
                const EventArgs& args = Ctrl(UIId::Buy)->lastArgs;
                ASSERT_EQ(args.size(), 2u);
                EXPECT_EQ(ArgAt<int>(args, 0), want[0]);
                EXPECT_EQ(ArgAt<int>(args, 1), want[1]);
            }
            Mgr().CloseAllExcept({UIId::Game});
            StepFrames(2);
        }
        widget->GetNode()->Destroy();
        // This time the board closes too, so the next case starts with no screen open.
        Mgr().CloseAllExcept({});
        StepFrames(2);
    }
}

TEST_F(UITopWidgetTest, PlusSignsFollowTheShopUnlockWhileListening) {
    SaveMgr::SetInt(Key::CurLevel, 3);
    UITopWidget* widget = Make(true);
    EXPECT_FALSE(widget->EnergyAddFlag()->IsActiveSelf());
    SaveMgr::SetInt(Key::CurLevel, 4);
    // The event carries no level; the widget reads the saved one again, so the save has to come
    // first.
    ZEventSystem::Dispatch(ZEventType::OnShopUnlock);
    EXPECT_TRUE(widget->EnergyAddFlag()->IsActiveSelf());
    EXPECT_TRUE(widget->DiamondAddFlag()->IsActiveSelf());

    // Besides leaving the event, this hides the level label's node, as checked below.
    widget->StopListening();
    EXPECT_FALSE(widget->IsListening());
    EXPECT_FALSE(widget->LevelLabel()->GetNode()->IsActiveSelf());
    // At level 2 a widget still listening would take its plus signs away, so their staying proves
    // that the handler didn't run.
    SaveMgr::SetInt(Key::CurLevel, 2);
    ZEventSystem::Dispatch(ZEventType::OnShopUnlock);
    EXPECT_TRUE(widget->EnergyAddFlag()->IsActiveSelf()) << "not listening";
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnShopUnlock), 0);

    // Listening twice registers once; a destroyed widget is never called.
    widget->StartListening();
    widget->StartListening();
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnShopUnlock), 1);
    widget->GetNode()->Destroy();
    ZEventSystem::Dispatch(ZEventType::OnShopUnlock);
    // The event above went out in the same frame as the destroy; the handler count is read only
    // after a frame has passed.
    StepFrames(1);
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnShopUnlock), 0);
}

TEST_F(UITopWidgetTest, FlyTargetsAndChangeAnchorsByResource) {
    UITopWidget* widget = Make(true);
    struct Case {
        PropType type;
        std::string_view target, anchor;
    };
    // An empty path means that the widget must answer null. Experience and infinite energy have a
    // place to fly to but no anchor for a change; building material has neither, as it isn't on
    // the bar.
    const Case cases[] = {
        {PropType::Exp, TopWidgetPaths::Level, ""},
        {PropType::Energy, TopWidgetPaths::EnergyIcon, TopWidgetPaths::EnergyChange},
        {PropType::InfinityEnergy, TopWidgetPaths::EnergyIcon, ""},
        {PropType::Money, TopWidgetPaths::MoneyIcon, TopWidgetPaths::MoneyChange},
        {PropType::Diamond, TopWidgetPaths::DiamondIcon, TopWidgetPaths::DiamondChange},
        {PropType::BuildingMaterial1, "", ""},
        {PropType::None, "", ""},
    };
    Engine::Node* root = widget->GetNode();
    // Looks the element up from the widget's own root, so the comparisons below are between
    // pointers: the same element, not one that merely looks alike.
    auto rectAt = [root](std::string_view path) -> Engine::UiRect* {
        return path.empty() ? nullptr : root->Find(path)->Get<Engine::UiRect>();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(widget->GetFlyTarget(c.type), rectAt(c.target));
        EXPECT_EQ(widget->GetChangeAnchor(c.type), rectAt(c.anchor));
    }
    // Infinite energy lands on the energy block.
    EXPECT_TRUE(
        widget->EnergyRect()->GetNode()->IsAncestorOf(widget->GetFlyTarget(PropType::InfinityEnergy)->GetNode()));
}

TEST_F(UITopWidgetTest, APunchShrinksTheBlockAndSnapsBack) {
    UITopWidget* widget = Make(true);
    Engine::Node* block = widget->MoneyRect()->GetNode();
    widget->Punch(PropType::Money);
    Step(0.05);
    // Caught 0.05 s in, the block is smaller but never under nine tenths of its size.
    EXPECT_LT(block->LocalScale().x, 1.0f);
    EXPECT_GT(block->LocalScale().x, 0.9f);
    // A second punch first ends the running one.
    widget->Punch(PropType::Money);
    EXPECT_FLOAT_EQ(block->LocalScale().x, 1.0f);
    // 7 frames are about 0.117 s, enough for the second punch to finish and leave exactly 1, not a
    // scale drifting with each punch.
    Step(Frame, 7);
    EXPECT_FLOAT_EQ(block->LocalScale().x, 1.0f);

    widget->Punch(PropType::Exp);
    widget->Punch(PropType::InfinityEnergy);
    StepFrames(2);
    // Two frames into a punch the money block would be visibly smaller; the experience block
    // doesn't take part and stays at full size.
    EXPECT_FLOAT_EQ(widget->ExpRect()->GetNode()->LocalScale().x, 1.0f);

    // A widget destroyed in the middle of its animations is left alone by them.
    widget->Punch(PropType::Diamond);
    widget->AnimateTo(PropType::Money, 200);
    widget->AnimateTo(PropType::Exp, 15);
    widget->GetNode()->Destroy();
    // One second is longer than the punch and the money count would have run, so anything still
    // touching the destroyed nodes has had its chance to log an error.
    RunFor(1.0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UITopWidgetTest, InitShowsTheAskedBlocksAndTheEffectDrawsBelowTheLevel) {
    // Only the diamond bit is asked for, so the other three blocks are switched off as nodes, not
    // just left unfilled.
    UITopWidget* diamondsOnly = Make(false, TopWidgetParts::Diamond);
    EXPECT_FALSE(diamondsOnly->ExpRect()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(diamondsOnly->EnergyRect()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(diamondsOnly->MoneyRect()->GetNode()->IsActiveSelf());
    EXPECT_TRUE(diamondsOnly->DiamondRect()->GetNode()->IsActiveSelf());

    UITopWidget* widget = Make(true);
    ASSERT_TRUE(widget->HasExpEffect());
    Engine::Node* holder = widget->ExpEffectRect();
    // Init has put a single effect under the holder. It starts hidden and is switched by
    // SetExpEffectVisible alone in this test.
    ASSERT_EQ(holder->ChildCount(), 1);
    Engine::Node* effect = holder->Child(0);
    EXPECT_FALSE(effect->IsActiveSelf());
    widget->SetExpEffectVisible(true);
    EXPECT_TRUE(effect->IsActiveSelf());
    widget->SetExpEffectVisible(false);
    EXPECT_FALSE(effect->IsActiveSelf());

    const Engine::Canvas* host = Root().GetNode()->Find(ViewRootPaths::MiddleCanvas)->Get<Engine::Canvas>();
    const Engine::Canvas* own = widget->LevelLabel()->GetNode()->Get<Engine::Canvas>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->OwnSorting());
    EXPECT_EQ(own->SortLayer(), host->SortLayer());
    // The label's canvas sorts by itself on the host's layer, at least two orders up. With the
    // host at 0 the label is at 2 or more, which leaves 1 between them for the effect.
    EXPECT_GT(own->SortOrder(), host->SortOrder() + 1);
}

} // namespace
} // namespace Game::Testing
