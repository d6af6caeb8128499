// The privileges and the growth pass in the whole game, through the real input path: the privilege and growth
// widget over the board (spawned as the board screen will, driven every frame), the privilege screen opened by a
// tap on the widget, the growth screen and the pass bought through the sandbox store, also when the store answers
// after the pass screen closed. Pictures of every screen and of the widget, in English and Chinese, go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots: privilege-*.png, growup-*.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "board/MergeTouchInput.h"
#include "board/rewards/GrowUpMgr.h"
#include "board/rewards/Privileges.h"
#include "core/GameClock.h"
#include "core/ResMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGamePrivilegeWidget.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/UIGrowUpPassView.h"
#include "ui/UIGrowUpView.h"
#include "ui/UIPrivilegeView.h"
#include "ui/UIShowAwardsView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

Engine::Vec2 CentreOf(Engine::Node* node) {
    Engine::UiRect* rect = node ? node->Get<Engine::UiRect>() : nullptr;
    if (!rect) return {-1, -1};
    const Engine::Rect area = rect->LocalRect();
    return rect->LocalToScreen({area.x + area.w / 2, area.y + area.h / 2});
}

class PrivilegeGrowUpSession : public LanguageShotFixture {
protected:
    PrivilegeGrowUpSession() : LanguageShotFixture("merge-privilege") {}
    void TearDown() override {
        SandboxStore::SetAutoAnswer(std::nullopt);
        LanguageShotFixture::TearDown();
    }

    // The widget spawned over the board screen's area, as the board screen makes it.
    UIGamePrivilegeWidget* SpawnWidget(BoardScreenSession& game) {
        UIGameView* view = BoardScreenSession::View();
        Engine::Node* node = view ? ResMgr::Instance()->Spawn(PrefabName::UI_GAME_PRIVILEGE_WIDGET, view->GetNode())
                                  : nullptr;
        UIGamePrivilegeWidget* widget = node ? node->Get<UIGamePrivilegeWidget>() : nullptr;
        if (!widget) return nullptr;
        auto* rect = node->Get<Engine::UiRect>();
        rect->SetAnchors({0, 0.5f}, {0, 0.5f});
        rect->SetPivot({0, 0});
        rect->SetAnchorPos({12, -180});
        widget->Init();
        widget->RefreshTexts();
        widget->RefreshGrowUp(false);
        widget->RefreshPrivileges(false);
        game.Frames(1);
        return widget;
    }
    // Frames with the widget's per-frame step, as the board screen drives it.
    void Run(BoardScreenSession& game, UIGamePrivilegeWidget* widget, double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            game.Frames(1);
            if (widget) widget->Tick();
        }
    }
    void Shot(BoardScreenSession& game, const std::string& name) {
        ASSERT_TRUE(game.Shot(Picture(name))) << name;
    }
    static Engine::Node* ViewNode(UIId screen, std::string_view path) {
        UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(screen);
        UIViewBase* view = ctrl ? ctrl->GetView() : nullptr;
        return view ? view->GetNode()->Find(path) : nullptr;
    }
    static bool Active(Engine::Node* node) { return node && node->IsActiveInTree(); }
};

TEST_P(PrivilegeGrowUpSession, APrivilegeRunsForItsTimeAndTheWidgetCountsDown) {
    BoardScreenSession game({data, GetParam(), true});
    ASSERT_TRUE(game.Ready());
    UIGamePrivilegeWidget* widget = SpawnWidget(game);
    ASSERT_NE(widget, nullptr);
    // Nothing on, no activity (a new player): the stack stays shut.
    EXPECT_FALSE(widget->StackShown());
    EXPECT_FLOAT_EQ(widget->GetNode()->LocalScale().x, 0);

    InventoryPrivilege& inventory = InventoryPrivilege::Instance();
    inventory.Extend(0, 0, 0, 20);
    Run(game, widget, 1.6);
    ASSERT_TRUE(widget->PrivilegeShown());
    EXPECT_TRUE(widget->StackShown());
    EXPECT_FLOAT_EQ(widget->GetNode()->LocalScale().x, 1) << "opened with its two-step spring";
    Engine::Label* time = widget->PrivilegeTimeTxt();
    const std::string first = time->Text();
    Run(game, widget, 3);
    EXPECT_NE(time->Text(), first) << "the time left counts down";
    EXPECT_EQ(time->Text(), inventory.GetTimeLeftText());

    // A tap on the privilege panel opens the privilege screen, which holds the board's touches.
    const int locks = MergeTouchInput::Instance().BlockCount();
    game.Tap(CentreOf(widget->PrivilegeRect()->GetNode()));
    Run(game, widget, 0.6);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Privilege));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), locks + 1);
    auto* view = UIMgr::Instance().GetView<UIPrivilegeView>(UIId::Privilege);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Nodes().size(), 3u);
    EXPECT_FALSE(view->Nodes()[0]->GetNode()->IsActiveSelf());
    EXPECT_TRUE(view->Nodes()[1]->GetNode()->IsActiveSelf()) << "the inventory privilege alone, at the top";
    EXPECT_FLOAT_EQ(view->Nodes()[1]->GetNode()->Get<Engine::UiRect>()->AnchorPos().y, 0);
    EXPECT_FLOAT_EQ(view->ListRect()->Size().y, view->NodeSize().y);
    Shot(game, "privilege-one");

    // It runs out while the screen is open: its row goes within about a second, and so does the widget's panel;
    // with no activity running the stack shuts.
    Run(game, widget, 17);
    EXPECT_FALSE(inventory.IsOn());
    EXPECT_FALSE(view->Nodes()[1]->GetNode()->IsActiveSelf());
    EXPECT_FALSE(widget->PrivilegeShown());
    Run(game, widget, 0.6);
    EXPECT_FALSE(widget->StackShown());
    EXPECT_FLOAT_EQ(widget->GetNode()->LocalScale().x, 0);

    // The confirm button closes it and gives the board its touches back.
    game.Tap(CentreOf(ViewNode(UIId::Privilege, PrivilegePaths::Confirm)));
    Run(game, widget, 0.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Privilege));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), locks);

    // All three granted (the pass's grant): the screen lists all three, the widget turns through them.
    for (IPrivilege* p : PrivilegeList::Instance().GetAll())
        p->Extend(2, 3, 0, 0);
    Run(game, widget, 1.2);
    EXPECT_EQ(widget->DisplayIndex(), 0);
    Run(game, widget, 10.5);
    EXPECT_EQ(widget->DisplayIndex(), 1) << "a turn every 10 s";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Privilege));
    Run(game, widget, 1.2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(view->Nodes()[static_cast<std::size_t>(i)]->GetNode()->IsActiveSelf()) << i;
    Shot(game, "privilege-all");
    UIMgr::Instance().Close(UIId::Privilege);
    Run(game, widget, 0.6);
    Shot(game, "privilege-widget");
}

TEST_P(PrivilegeGrowUpSession, TheGrowthPassBoughtThroughTheStoreGrantsItsStages) {
    BoardScreenSession game({data, GetParam(), true});
    ASSERT_TRUE(game.Ready());
    // The player reaches level 9: the activity starts with the level-up's check.
    SaveMgr::SetInt(Key::CurLevel, 9);
    ASSERT_TRUE(GrowUpMgr::Instance().StartActivityIfDue());
    EXPECT_FALSE(GrowUpMgr::Instance().StartActivityIfDue()) << "once";
    UIGamePrivilegeWidget* widget = SpawnWidget(game);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->GrowUpShown());
    EXPECT_TRUE(Active(widget->ClaimGo())) << "free awards wait";
    EXPECT_NEAR(widget->GrowUpProgress()->Fill(), 6.0f / 13.0f, 1e-5f);

    // A tap on the growth panel opens the ladder; on the first open the reached steps show reached, step 0 too.
    game.Tap(CentreOf(widget->GrowUpRect()->GetNode()));
    Run(game, widget, 3);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUp));
    auto* growUp = UIMgr::Instance().GetView<UIGrowUpView>(UIId::GrowUp);
    ASSERT_NE(growUp, nullptr);
    ASSERT_EQ(growUp->Nodes().size(), 13u);
    EXPECT_EQ(SaveMgr::GetInt(Key::GrowUpShowLv), 9);
    for (int step = 0; step < 13; ++step) {
        UIGrowUpNode* node = growUp->Nodes()[static_cast<std::size_t>(step)].Get();
        const bool reached = step <= 5;
        EXPECT_EQ(Active(node->FreeClaimBtn()->GetNode()), reached) << step;
        EXPECT_FLOAT_EQ(node->ProgressImage()->Fill(), reached ? 1.0f : 0.0f) << step;
        EXPECT_TRUE(Active(node->Part(GrowUpNodePaths::PayLock))) << step;
    }
    Shot(game, "growup-ladder");

    // The opening glided up to the newest step reached; a free claim through its button pays once.
    const int energy = PropMgr::Instance().GetProp(PropType::Energy);
    game.Tap(CentreOf(growUp->Nodes()[5]->FreeClaimBtn()->GetNode()));
    Run(game, widget, 0.3);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energy + 30);
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(5, true));
    EXPECT_FALSE(Active(growUp->Nodes()[5]->FreeClaimBtn()->GetNode()));
    EXPECT_EQ(growUp->FlyingCount(), 1);
    Run(game, widget, 1.2);
    EXPECT_EQ(growUp->FlyingCount(), 0);

    // The buy button opens the pass screen; a success for another product grants nothing.
    game.Tap(CentreOf(growUp->BuyBtn()->GetNode()));
    Run(game, widget, 0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));
    Engine::Label* price = ViewNode(UIId::GrowUpPass, GrowUpPassPaths::Price)->Get<Engine::Label>();
    EXPECT_NE(price->Text().find("4.99"), std::string::npos) << price->Text();
    Shot(game, "growup-pass");
    SandboxStore::SetAutoAnswer(true);
    AnalyticsMgr::StartPay(PurchaseProductId::BuyDiamond1, OrderSource::Shop);
    Run(game, widget, 0.2);
    EXPECT_EQ(SaveMgr::GetInt(Key::HasBuyGrowUpPass), 0);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));

    // The info button swaps to the information screen, whose close comes back.
    game.Tap(CentreOf(ViewNode(UIId::GrowUpPass, GrowUpPassPaths::Info)));
    Run(game, widget, 1);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUpPassInfo));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));
    Shot(game, "growup-pass-info");
    game.Tap(CentreOf(ViewNode(UIId::GrowUpPassInfo, GrowUpPassInfoPaths::Confirm)));
    Run(game, widget, 1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GrowUpPassInfo));
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));

    // Pay; the store asks, and the player closes the pass screen before answering: the answer still grants the
    // pass and its privileges, once.
    SandboxStore::SetAutoAnswer(std::nullopt);
    game.Tap(CentreOf(ViewNode(UIId::GrowUpPass, GrowUpPassPaths::Pay)));
    Run(game, widget, 0.2);
    ASSERT_TRUE(SandboxStore::IsShowing());
    UIMgr::Instance().Close(UIId::GrowUpPass);
    Run(game, widget, 0.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));
    EXPECT_EQ(SaveMgr::GetInt(Key::HasBuyGrowUpPass), 0);
    game.Tap(SandboxPoints::Buy);
    Run(game, widget, 0.5);
    EXPECT_EQ(SaveMgr::GetInt(Key::HasBuyGrowUpPass), 1);
    EXPECT_TRUE(PlayerDataMgr::IsGrowUpAwardTaken(0, false)) << "step 0's pass award: the privileges";
    for (IPrivilege* p : PrivilegeList::Instance().GetAll())
        EXPECT_TRUE(p->IsOn());
    const float left = InventoryPrivilege::Instance().GetSecondsLeft();
    EXPECT_NEAR(left, static_cast<float>(GrowUpMgr::Instance().GetSecondsLeft()), 2.0f);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
    Shot(game, "growup-privileges-granted");
    // A repeat of the success (a second order) grants nothing more.
    EXPECT_FALSE(GrowUpMgr::Instance().OnPaySuccess(PurchaseProductId::GrowUpPass));
    EXPECT_NEAR(InventoryPrivilege::Instance().GetSecondsLeft(), left, 2.0f);
    Run(game, widget, 1.5);
    game.Tap({360, 200});
    Run(game, widget, 2.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));

    // The ladder now offers the pass awards of the reached steps; the widget shows the mark and the privileges.
    EXPECT_TRUE(Active(growUp->ActiveBadge()));
    EXPECT_FALSE(Active(growUp->BuyBtn()->GetNode()));
    EXPECT_TRUE(Active(growUp->Nodes()[3]->PayClaimBtn()->GetNode()));
    EXPECT_FALSE(Active(growUp->Nodes()[0]->PayClaimBtn()->GetNode()));
    EXPECT_TRUE(Active(growUp->Nodes()[0]->Part(GrowUpNodePaths::PayDone)));
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    game.Tap(CentreOf(growUp->Nodes()[3]->PayClaimBtn()->GetNode()));
    Run(game, widget, 0.3);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 25);
    EXPECT_TRUE(widget->PrivilegeShown());
    Shot(game, "growup-ladder-bought");
    game.Tap(CentreOf(growUp->CloseBtn()->GetNode()));
    Run(game, widget, 1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GrowUp));
    Shot(game, "growup-widget");
}

// The ladder's opening on a visit after levels were gained: the bars of the steps reached since the last visit fill
// as the list glides, and on the first open the lowest step shows reached once the growth level reached it.
TEST_P(PrivilegeGrowUpSession, TheLadderShowsTheStepsReachedSinceTheLastVisit) {
    if (std::string(GetParam()) != "en") GTEST_SKIP() << "one language is enough";
    BoardScreenSession game({data, GetParam(), false});
    ASSERT_TRUE(game.Ready());
    SaveMgr::SetInt(Key::CurLevel, 4);
    ASSERT_TRUE(GrowUpMgr::Instance().StartActivityIfDue());
    struct Case {
        const char* what;
        int shownBefore, level;
        int reachedSteps; // steps 0 .. reachedSteps - 1 show reached after the opening
        int firstFilling, lastFilling; // the bars that fill during the rise (-1: no rise)
    };
    const Case cases[] = {
        {"first open at the first step's level", 0, 4, 1, -1, -1},
        {"first open a few levels on", 0, 7, 4, 1, 3},
        {"levels 5 to 9 gained since", 5, 9, 6, 2, 5},
        {"nothing gained since", 9, 9, 6, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveMgr::SetInt(Key::CurLevel, c.level);
        if (c.shownBefore == 0)
            SaveMgr::DeleteKey(Key::GrowUpShowLv);
        else
            SaveMgr::SetInt(Key::GrowUpShowLv, c.shownBefore);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GrowUp));
        auto* view = UIMgr::Instance().GetView<UIGrowUpView>(UIId::GrowUp);
        ASSERT_NE(view, nullptr);
        if (c.firstFilling >= 0) {
            // Part way: the first bar of the rise has started, the steps above the last stay empty.
            game.Frames(3);
            EXPECT_GT(view->Nodes()[static_cast<std::size_t>(c.firstFilling)]->ProgressImage()->Fill(), 0.0f);
            EXPECT_FLOAT_EQ(view->Nodes()[static_cast<std::size_t>(c.lastFilling + 1)]->ProgressImage()->Fill(), 0.0f);
        }
        game.RunFor(4);
        EXPECT_EQ(SaveMgr::GetInt(Key::GrowUpShowLv), c.level);
        for (int step = 0; step < 13; ++step) {
            const bool reached = step < c.reachedSteps;
            UIGrowUpNode* node = view->Nodes()[static_cast<std::size_t>(step)].Get();
            EXPECT_FLOAT_EQ(node->ProgressImage()->Fill(), reached ? 1.0f : 0.0f) << step;
            EXPECT_EQ(Active(node->FreeClaimBtn()->GetNode()), reached) << step;
        }
        UIMgr::Instance().Close(UIId::GrowUp);
        game.RunFor(1);
    }

    // Without the pass a pass award opens the pass screen while the activity runs, and nothing once it ended.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GrowUp));
    game.RunFor(3);
    auto* view = UIMgr::Instance().GetView<UIGrowUpView>(UIId::GrowUp);
    view->Claim(1, true);
    game.RunFor(1);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));
    EXPECT_FALSE(PlayerDataMgr::IsGrowUpAwardTaken(1, false));
    UIMgr::Instance().Close(UIId::GrowUpPass);
    game.RunFor(1);
    SaveMgr::SetDateTime(Key::GrowUpActivityEndTime, GameClock::Now());
    GrowUpMgr::Instance().Tick();
    ASSERT_TRUE(GrowUpMgr::Instance().IsActivityEnded());
    view->Claim(1, true);
    game.RunFor(1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GrowUpPass));
    // An item award gives exactly one item to the board's cache.
    const int cached = static_cast<int>(BoardScreenSession::Grid()->Cache().size());
    view->Claim(2, false);
    EXPECT_EQ(static_cast<int>(BoardScreenSession::Grid()->Cache().size()), cached + 1);
}

// The widget's panels: the growth panel at the bottom, the privilege panel right above it; the claim mark only
// while an award of an open track waits.
TEST_P(PrivilegeGrowUpSession, TheWidgetStacksItsPanelsAndMarksWaitingAwards) {
    if (std::string(GetParam()) != "en") GTEST_SKIP() << "one language is enough";
    BoardScreenSession game({data, GetParam(), false});
    ASSERT_TRUE(game.Ready());
    SaveMgr::SetInt(Key::CurLevel, 3);
    EXPECT_FALSE(GrowUpMgr::Instance().StartActivityIfDue()) << "below the first step's level";
    SaveMgr::SetInt(Key::GrowUpAcitivityState, 1);
    SaveMgr::SetDateTime(Key::GrowUpActivityEndTime, GameClock::Now().AddDays(1));
    UIGamePrivilegeWidget* widget = SpawnWidget(game);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->GrowUpShown());
    EXPECT_FALSE(widget->PrivilegeShown());
    EXPECT_FLOAT_EQ(widget->GrowUpProgress()->Fill(), 0);
    EXPECT_FALSE(Active(widget->ClaimGo()));
    EXPECT_EQ(widget->GrowUpRect()->AnchorPos(), (Engine::Vec2{0, 0}));

    SkipBubblePrivilege::Instance().Extend(0, 1, 0, 0);
    widget->RefreshPrivileges(false);
    EXPECT_EQ(widget->PrivilegeRect()->AnchorPos(), (Engine::Vec2{0, widget->GrowUpRect()->Size().y}));

    // Level 5, both free awards claimed, no pass: no mark; with the pass its awards wait.
    SaveMgr::SetInt(Key::CurLevel, 5);
    PlayerDataMgr::SetGrowUpAwardTaken(0, true);
    PlayerDataMgr::SetGrowUpAwardTaken(1, true);
    widget->RefreshGrowUp(false);
    EXPECT_FALSE(Active(widget->ClaimGo()));
    EXPECT_NEAR(widget->GrowUpProgress()->Fill(), 2.0f / 13.0f, 1e-5f);
    SaveMgr::SetInt(Key::HasBuyGrowUpPass, 1);
    widget->RefreshGrowUp(false);
    EXPECT_TRUE(Active(widget->ClaimGo()));
}

// Every path the screens and the widget bind is in their templates, with its component.
TEST_P(PrivilegeGrowUpSession, TheTemplatesHaveEveryBoundElement) {
    if (std::string(GetParam()) != "en") GTEST_SKIP() << "one language is enough";
    BoardScreenSession game({data, GetParam(), false});
    ASSERT_TRUE(game.Ready());
    const UIBoundTemplate bound[] = {
        {"UI_PRIVILEGES", PrivilegePaths::Bindings},
        {"UI_PRIVILEGE_NODE", PrivilegeNodePaths::Bindings},
        {"UI_GROW_UP", GrowUpPaths::Bindings},
        {"UI_GROWUP_NODE", GrowUpNodePaths::Bindings},
        {"UI_GROWUP_AWARD_NODE", GrowUpAwardNodePaths::Bindings},
        {"UI_GROWUP_PAY_AWARD_NODE", GrowUpAwardNodePaths::Bindings},
        {"UI_GROW_UP_PASS", GrowUpPassPaths::Bindings},
        {"UI_GROW_UP_PASS_NODE", GrowUpPassNodePaths::Bindings},
        {"UI_GROW_UP_PASS_INFO", GrowUpPassInfoPaths::Bindings},
        {"UI_GROWUP_PASS_INFO_NODE", GrowUpPassInfoNodePaths::Bindings},
        {"UI_GAME_PRIVILEGE_WIDGET", GamePrivilegeWidgetPaths::Bindings},
    };
    for (const UIBoundTemplate& b : bound)
        ExpectBoundPaths(*game.Ctx().templates, b);
}

INSTANTIATE_TEST_SUITE_P(Languages, PrivilegeGrowUpSession, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
