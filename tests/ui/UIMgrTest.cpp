// The UI manager over small test screens: open and close with their animations, the failures that change
// nothing, the back stack and key, the shared mask, layers and orders, the safe area, closing everything.
#include "tests/ui/UiFixture.h"

#include "core/RoutineTask.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "ui/UIClearDataView.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Game::Testing {
namespace {

using Engine::Color;

// Drives the real UI manager over small test screens and compares what it did with what it should
// have done. A test opens and closes screens through Mgr(), lets time pass with RunFor, Step or
// StepFrames, and then reads the evidence: Journal() for the order of calls, Logs() for messages,
// Ctrl() and View() for the state of one screen, Root() for the mask and the input blocks that the
// screens share. Journal and log add up over a test, so they are cleared just before the step
// whose effect is measured.
class UIMgrTest : public UiFixture {
protected:
    UIMgr& Mgr() { return UIMgr::Instance(); }
    // Null as long as the screen has no view, so a test that uses the canvas first asserts that it
    // is there.
    Engine::Canvas* CanvasOf(UIId id) { return View(id) ? View(id)->GetCanvas() : nullptr; }
    // The routine runs up to its first wait inside this call; the test of CloseAllAnimated relies
    // on that when it checks closed screens without stepping a frame.
    void RunRoutine(Engine::Routine routine) { RoutineTask::Get()->Run(std::move(routine)); }
};

TEST_F(UIMgrTest, FirstOpenBindsAndCallsInOrderAndCloseHides) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp, Args(7, "x")));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::LevelUp));
    // Binding and creation come before OnOpen, and the view is refreshed before it is shown and
    // animated. The whole list is compared, so an extra or repeated call fails the test as surely
    // as a missing one.
    const std::vector<std::string> opened = {
        "Bind UI_LEVEL_UP",   "OnCreate UI_LEVEL_UP",    "OnOpen",
        "OnOpened",           "OnRefresh UI_LEVEL_UP",   "RefreshTexts UI_LEVEL_UP",
        "OnShow UI_LEVEL_UP", "PlayOpenAnim UI_LEVEL_UP"};
    EXPECT_EQ(Journal(), opened);
    EXPECT_EQ(ArgAt<int>(Ctrl(UIId::LevelUp)->lastArgs, 0), 7);
    Engine::Canvas* canvas = CanvasOf(UIId::LevelUp);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsEnabled());
    ASSERT_NE(View(UIId::LevelUp)->GR(), nullptr);
    EXPECT_TRUE(View(UIId::LevelUp)->GR()->IsEnabled());

    // Without this the comparison below would also contain the eight entries of the open.
    Journal().clear();
    ASSERT_TRUE(Mgr().Close(UIId::LevelUp));
    // No time is stepped after Close, so for this screen hiding and OnClosed both happen within
    // the call.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"PlayCloseAnim UI_LEVEL_UP", "OnHide UI_LEVEL_UP", "OnClosed"}));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::LevelUp));
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_FALSE(View(UIId::LevelUp)->GR()->IsEnabled());

    // The view is kept: the next open neither spawns nor binds again.
    TestView* first = View(UIId::LevelUp);
    Journal().clear();
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    EXPECT_EQ(View(UIId::LevelUp), first);
    // OnOpen in first place is the proof: a second Bind or OnCreate would have been written ahead
    // of it.
    EXPECT_EQ(Journal().front(), "OnOpen");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIMgrTest, AnimationsKeepTheScreenBusyAndInputBlocked) {
    // Inventory has an open animation that takes time, so Open returns with the screen already
    // counted as open but still busy, and with one input block held.
    ASSERT_TRUE(Mgr().Open(UIId::Inventory));
    auto* ctrl = Ctrl(UIId::Inventory);
    EXPECT_TRUE(ctrl->isOpen);
    EXPECT_TRUE(ctrl->isBusy);
    EXPECT_EQ(Root().BlockCount(), 1);

    // A close during the open animation fails and changes nothing.
    EXPECT_FALSE(Mgr().Close(UIId::Inventory));
    EXPECT_EQ(ErrorsWith("UIMgr._close failed, ui Inventory is busy"), 1);
    EXPECT_TRUE(ctrl->isOpen);

    // Long enough for the open animation to end, which must clear the busy flag and give back the
    // block.
    RunFor(0.25);
    EXPECT_FALSE(ctrl->isBusy);
    EXPECT_EQ(Root().BlockCount(), 0);

    ASSERT_TRUE(Mgr().Close(UIId::Inventory));
    EXPECT_TRUE(ctrl->isBusy);
    EXPECT_TRUE(ctrl->isOpen) << "open until the close animation has ended";
    // Opening a closing screen fails as well.
    Journal().clear();
    // The screen counts as open until its close animation ends, so this attempt gets the "has been
    // opend" error and not the "busy" one.
    EXPECT_FALSE(Mgr().Open(UIId::Inventory));
    EXPECT_EQ(ErrorsWith("UIMgr._open failed, uiid Inventory has been opend"), 1);
    EXPECT_TRUE(Journal().empty());
    RunFor(0.25);
    EXPECT_FALSE(ctrl->isOpen);
    EXPECT_FALSE(ctrl->isBusy);
    EXPECT_EQ(Root().BlockCount(), 0);
    // PlayCloseAnim is missing here because Close had called it before the journal was cleared.
    // The two entries left are those that wait for the end of the animation.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnHide UI_INVENTORY", "OnClosed"}));
}

TEST_F(UIMgrTest, OpeningAnOpenScreenFailsWithoutCallingItAgain) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    Journal().clear();
    EXPECT_FALSE(Mgr().Open(UIId::LevelUp));
    EXPECT_EQ(ErrorsWith("UIMgr._open failed, uiid LevelUp has been opend"), 1);
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::LevelUp));
}

TEST_F(UIMgrTest, FailuresLogTheirLineAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<bool(UIMgr&)> call;
        std::string line;
    };
    // The cases fail at different stages: Map and None have no controller, LevelUp has one but was
    // not opened in this test, and Setting and Language get as far as loading and fail over their
    // view.
    const Case cases[] = {
        {"open Map", [](UIMgr& m) { return m.Open(UIId::Map); }, "UIMgr._open failed, uiid Map has no ctrl"},
        {"open None", [](UIMgr& m) { return m.Open(UIId::None); }, "UIMgr._open failed, uiid None has no ctrl"},
        {"close Map", [](UIMgr& m) { return m.Close(UIId::Map); }, "UIMgr._close failed, uiid Map not registed"},
        {"close a closed screen", [](UIMgr& m) { return m.Close(UIId::LevelUp); },
         "UIMgr._close failed, ui LevelUp is closed, no need to close again"},
        {"ask for Map", [](UIMgr& m) { return m.IsUIOpen(UIId::Map); }, "UIMgr.IsUIOpen failed, ui Map not registed"},
        {"template without a view", [](UIMgr& m) { return m.Open(UIId::Setting); },
         "UIMgr._loadUI failed, UIViewBase component not found on the ui gameobject:UI_SETTING, uiid Setting"},
        {"view of another class", [](UIMgr& m) { return m.Open(UIId::Language); }, "UIController.SetView failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must find exactly one matching line, so lines of the case before it must not
        // be counted.
        Logs().Clear();
        EXPECT_FALSE(c.call(Mgr()));
        EXPECT_EQ(ErrorsWith(c.line), 1) << Logs().Dump();
    }
    // The lookups come a frame later, so a node whose removal waits for the end of the frame also
    // counts as gone.
    StepFrames(1);
    // A failed load leaves no object behind, and nothing is open.
    EXPECT_EQ(Root().GetNode()->Find("UI_SETTING"), nullptr);
    EXPECT_EQ(Root().GetNode()->Find("UI_LANGUAGE"), nullptr);
    EXPECT_TRUE(Mgr().NoneOpenExcept({}));
    EXPECT_EQ(Mgr().GetCtrl(UIId::Map), nullptr);
    // The controller itself survives the failed load, but it must not hold on to the view it
    // refused.
    EXPECT_EQ(Mgr().GetCtrl(UIId::Language)->GetView(), nullptr);
}

TEST_F(UIMgrTest, AScreenNotInThisBuildIsRefusedWithANoticeAndNothingChanges) {
    // A screen with a controller but no template yet.
    UIControllers::Register<TestCtrl>(UIId::EditorOrderConfig);
    // The registration has to come before the reset, so that the manager starts over with the new
    // controller in the registry.
    Mgr().Reset();
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::Inventory));
    // Lets Inventory's open animation finish, so that the cases start from two settled screens.
    RunFor(0.3);
    const std::vector<UIId> backStack = Mgr().BackStack();
    struct Case {
        UIId id;
        const char* line;
    };
    // One case for each reason to refuse: no controller, no record, no template.
    const Case cases[] = {
        {UIId::Shop, "uiid Shop is not in this build yet (no controller), res name UI_SHOP"},
        {UIId::Map, "uiid Map is not in this build yet (no record)"},
        {UIId::EditorOrderConfig,
         "uiid EditorOrderConfig is not in this build yet (no template), res name UI_EDITOR_ORDER_CONFIG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Logs().Clear();
        Journal().clear();
        EXPECT_FALSE(UIMgr::IsAvailable(c.id));
        // The list of kept screens is empty, so a manager that closed first and checked afterwards
        // would have lost LevelUp and Inventory. The refusal has to come before the first close.
        EXPECT_FALSE(Mgr().OpenInstead(c.id, {}));
        StepFrames(1);
        EXPECT_EQ(WarningsWith(c.line), 1) << Logs().Dump();
        EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
        // Nothing was closed, and the player is told.
        EXPECT_TRUE(Journal().empty());
        EXPECT_TRUE(Mgr().IsOpen(UIId::LevelUp));
        EXPECT_EQ(Mgr().BackStack(), backStack);
        EXPECT_EQ(ShownNotices(), std::vector<std::string>{UIMgr::NotReadyNotice});
        // Outlasts the notice. The next case expects exactly one on screen, so none may be left
        // over from this one.
        RunFor(3);
        EXPECT_TRUE(ShownNotices().empty());
    }
    Logs().Clear();
    EXPECT_FALSE(Mgr().Open(UIId::Shop));
    EXPECT_EQ(WarningsWith("uiid Shop is not in this build yet"), 1);
    EXPECT_EQ(ShownNotices(), std::vector<std::string>{UIMgr::NotReadyNotice});
    EXPECT_FALSE(Mgr().IsOpen(UIId::Shop));
    // The registry is static and outlives this test, so the controller added at the top is taken
    // out again for the tests that follow.
    UIControllers::Register(UIId::EditorOrderConfig, nullptr);
}

TEST_F(UIMgrTest, OpenInsteadClosesAllButTheKeptScreensAtOnce) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::GameShowTxt));
    ASSERT_TRUE(Mgr().Open(UIId::Inventory));
    RunFor(0.3);
    // The search for "OnOpen" below must find the one of Main, not those of the three screens
    // opened above.
    Journal().clear();
    ASSERT_TRUE(UIMgr::IsAvailable(UIId::Main));
    const std::vector<UIId> keep{UIId::GameShowTxt};
    ASSERT_TRUE(Mgr().OpenInstead(UIId::Main, keep));
    EXPECT_FALSE(Mgr().IsOpen(UIId::LevelUp));
    EXPECT_FALSE(Mgr().IsOpen(UIId::Inventory));
    EXPECT_TRUE(Mgr().IsOpen(UIId::GameShowTxt));
    EXPECT_TRUE(Mgr().IsOpen(UIId::Main));
    // GameShowTxt is open as well but does not appear, so being open does not by itself put a
    // screen on the back stack.
    EXPECT_EQ(Mgr().BackStack(), std::vector<UIId>{UIId::Main});
    // The closes came first, without their animations.
    const auto& journal = Journal();
    const auto opened = std::find(journal.begin(), journal.end(), "OnOpen");
    // A hide that never happened also fails: find then returns end(), which is not less than the
    // position of OnOpen.
    for (const char* hidden : {"OnHide UI_LEVEL_UP", "OnHide UI_INVENTORY"})
        EXPECT_LT(std::find(journal.begin(), journal.end(), hidden), opened) << hidden;
    // Inventory is the telling one here, since its ordinary close has an animation that takes
    // time.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "PlayCloseAnim UI_INVENTORY"), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIMgrTest, LayersParentsOrdersAndInputReceivers) {
    struct Case {
        UIId id;
        const char* parent;
        const char* sortLayer;
        int order;
        const char* renderLayer;
        bool ownInput;
    };
    // The render layer goes with the parent canvas, while the sorting layer is set per screen:
    // LevelUp, Exit and GameShowTxt all hang under UICanvas but sort in UI9, Overlay and UI8.
    const Case cases[] = {
        {UIId::LevelUp, "UICanvas", "UI9", 300, "UI", true},
        {UIId::Exit, "UICanvas", "Overlay", 200, "UI", true},
        {UIId::GameShowTxt, "UICanvas", "UI8", 0, "UI", true},
        {UIId::Game, "MiddleCanvas", "UI7", 0, "MiddleUI", true},
        {UIId::GameBackground, "BackCanvas", "UI5", 0, "BackUI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.id));
        ASSERT_TRUE(Mgr().Open(c.id));
        TestView* view = View(c.id);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetNode()->Parent()->Name(), c.parent);
        EXPECT_EQ(view->GetCanvas()->SortLayer(), SortingLayers::IdOf(c.sortLayer));
        EXPECT_EQ(view->GetCanvas()->SortOrder(), c.order);
        EXPECT_TRUE(view->GetCanvas()->OwnSorting());
        EXPECT_EQ(view->GetNode()->Layer(), RenderLayers::LayerOf(c.renderLayer));
        EXPECT_EQ(view->GR() != nullptr, c.ownInput);
    }
}

TEST_F(UIMgrTest, EvenLayerScreensShowWithOrderZero) {
    ASSERT_TRUE(Mgr().Open(UIId::GameShowTxt));
    Engine::Canvas* canvas = CanvasOf(UIId::GameShowTxt);
    ASSERT_TRUE(Mgr().Close(UIId::GameShowTxt));
    // A marker value that neither screen uses. Whether it survives the next open shows if opening
    // writes the order.
    canvas->SetSortOrder(77);
    ASSERT_TRUE(Mgr().Open(UIId::GameShowTxt));
    EXPECT_EQ(canvas->SortOrder(), 0);
    // An odd layer keeps its fixed order.
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    Engine::Canvas* odd = CanvasOf(UIId::LevelUp);
    Mgr().Close(UIId::LevelUp);
    // LevelUp starts with order 300. Reopening the kept view does not write it again, so whoever
    // changes the order of a screen on an odd layer has to put it back.
    odd->SetSortOrder(77);
    Mgr().Open(UIId::LevelUp);
    EXPECT_EQ(odd->SortOrder(), 77);
}

TEST_F(UIMgrTest, BackKeyClosesTheTopScreenOfTheBackStack) {
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    ASSERT_TRUE(Mgr().Open(UIId::BuyEnergy));
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp)); // not on the back stack
    // The newest screen stands last, and the last one is what the back key closes: BuyEnergy goes
    // first, then EntityInfo.
    EXPECT_EQ(Mgr().BackStack(), (std::vector<UIId>{UIId::EntityInfo, UIId::BuyEnergy}));

    PressBack();
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::BuyEnergy));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::EntityInfo));
    EXPECT_EQ(Mgr().BackStack(), (std::vector<UIId>{UIId::EntityInfo}));

    // A controller that handles the key keeps its screen.
    Ctrl(UIId::EntityInfo)->handlesBack = true;
    // The controller is asked before the screen is closed, and its yes leaves the screen open.
    PressBack();
    EXPECT_EQ(Ctrl(UIId::EntityInfo)->backAsked, 1);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::EntityInfo));

    Ctrl(UIId::EntityInfo)->handlesBack = false;
    PressBack();
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::EntityInfo));
    EXPECT_TRUE(Mgr().BackStack().empty());
    // An empty back stack: nothing happens, nothing is logged.
    PressBack();
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::LevelUp));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIMgrTest, BackKeyDoesNothingWhileInputIsBlocked) {
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    Root().BlockInput();
    PressBack();
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::EntityInfo));
    // Zero means that the block is checked before the controller is asked, not just before the
    // close.
    EXPECT_EQ(Ctrl(UIId::EntityInfo)->backAsked, 0);
    Root().UnblockInput();
    PressBack();
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::EntityInfo));

    // The open animation of a screen blocks the key too.
    ASSERT_TRUE(Mgr().Open(UIId::Inventory));
    PressBack();
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Inventory));
    RunFor(0.25);
    PressBack();
    // The key press only starts the close animation, and the screen counts as open until that has
    // ended.
    RunFor(0.25);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Inventory));
}

TEST_F(UIMgrTest, MaskLiesUnderTheTopmostMaskedScreen) {
    const int ui9 = SortingLayers::IdOf("UI9");
    const int overlay = SortingLayers::IdOf("Overlay");
    Engine::Canvas* mask = Root().MaskCanvas();
    ASSERT_NE(mask, nullptr);

    ASSERT_TRUE(Mgr().Open(UIId::BuyEnergy));  // UI9, 300
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo)); // UI9, 500
    // Two masked screens share one mask, so the count is 1 and not 2.
    EXPECT_EQ(Root().MaskCount(), 1);
    EXPECT_EQ(mask->SortLayer(), ui9);
    // The mask sits five below its screen: 500 - 5 = 495 here, and by the same rule 195 under Exit
    // and 295 under BuyEnergy.
    EXPECT_EQ(mask->SortOrder(), 495);
    RunFor(0.4);
    EXPECT_NEAR(Root().MaskColor().a, UIViewRoot::ShowBgAlpha, 1e-4);

    // A higher layer with a lower order is still the top: the mask goes just under it.
    ASSERT_TRUE(Mgr().Open(UIId::Exit)); // Overlay, 200
    EXPECT_EQ(mask->SortLayer(), overlay);
    EXPECT_EQ(mask->SortOrder(), 195);
    ASSERT_TRUE(Mgr().Close(UIId::Exit));

    // Closing the upper one leaves the mask dark under the remaining one.
    ASSERT_TRUE(Mgr().Close(UIId::EntityInfo));
    EXPECT_EQ(mask->SortLayer(), ui9);
    EXPECT_EQ(mask->SortOrder(), 295);
    EXPECT_EQ(Root().MaskCount(), 1);
    // A few frames give a fade that was started by mistake time to show in the alpha.
    StepFrames(3);
    EXPECT_NEAR(Root().MaskColor().a, UIViewRoot::ShowBgAlpha, 1e-4);

    // Closing the last one fades it out in 0.1 seconds.
    ASSERT_TRUE(Mgr().Close(UIId::BuyEnergy));
    EXPECT_EQ(Root().MaskCount(), 0);
    // Half of the fade: the count is already 0, but the colour must still be visibly on its way.
    Step(0.05);
    EXPECT_GT(Root().MaskColor().a, 0.1f);
    RunFor(0.1);
    // An exact comparison, so the fade has to end on 0 itself and not merely come near it.
    EXPECT_EQ(Root().MaskColor().a, 0.f);
    EXPECT_TRUE(Mgr().MaskStack().empty());
}

TEST_F(UIMgrTest, KeepMaskHoldsTheMaskBetweenTwoMaskedScreens) {
    ASSERT_TRUE(Mgr().Open(UIId::BuyEnergy));
    RunFor(0.4);
    // Has to be set before the close, since it is the close of the last masked screen that would
    // release the mask.
    Mgr().keepMask = true;
    ASSERT_TRUE(Mgr().Close(UIId::BuyEnergy));
    // Twice the length of the fade-out, so a mask that was released would be clear by now.
    RunFor(0.2);
    EXPECT_EQ(Root().MaskCount(), 1);
    EXPECT_NEAR(Root().MaskColor().a, UIViewRoot::ShowBgAlpha, 1e-4);
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    // Switched off only after the next masked screen is open. From then on that screen holds the
    // mask, and its close releases it as usual.
    Mgr().keepMask = false;
    EXPECT_EQ(Root().MaskCount(), 1);
    // The held mask moves to the new screen, from 295 to 495, and is not counted a second time.
    EXPECT_EQ(Root().MaskCanvas()->SortOrder(), 495);
    ASSERT_TRUE(Mgr().Close(UIId::EntityInfo));
    RunFor(0.2);
    EXPECT_EQ(Root().MaskCount(), 0);
    EXPECT_EQ(Root().MaskColor().a, 0.f);
}

TEST_F(UIMgrTest, CloseAllAnimatedRetriesBusyScreensUntilAllHaveClosed) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::Main)); // its open animation runs for 0.1 s
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    // The first pass closes LevelUp and EntityInfo at once, while Main is still in its open
    // animation, so its close fails with the one error expected below.
    RunRoutine(Mgr().CloseAllAnimated());
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::LevelUp));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::EntityInfo));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Main));
    EXPECT_EQ(ErrorsWith("UIMgr._close failed, ui Main is busy"), 1);
    RunFor(0.15);
    // Its open animation has ended: closed again, now with its 0.3 s close animation.
    EXPECT_TRUE(Ctrl(UIId::Main)->isBusy);
    // By now 0.15 + 0.35 = 0.5 s have passed, more than the 0.1 s of the open animation and the
    // 0.3 s of the close animation together.
    RunFor(0.35);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Main));
    EXPECT_TRUE(Mgr().NoneOpenExcept({}));
    EXPECT_EQ(Root().BlockCount(), 0);
}

TEST_F(UIMgrTest, CloseAllExceptClosesAtOnce) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    ASSERT_TRUE(Mgr().Open(UIId::Exit));
    Mgr().CloseAllExcept({UIId::Exit});
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::LevelUp));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::EntityInfo));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Exit));
    EXPECT_TRUE(Mgr().NoneOpenExcept({UIId::Exit}));
    // False because Exit is open and not in the list. That LevelUp is in the list but closed does
    // not matter.
    EXPECT_FALSE(Mgr().NoneOpenExcept({UIId::LevelUp}));
    EXPECT_EQ(Mgr().MaskStack(), (std::vector<UIId>{UIId::Exit}));
}

TEST_F(UIMgrTest, CloseAllExceptPassesOverAScreenThatAnotherClosedOnItsWayOut) {
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    // EntityInfo comes first in the controllers' order and closes LevelUp as it closes.
    Ctrl(UIId::EntityInfo)->whenClosed = [this] {
        if (Mgr().IsOpen(UIId::LevelUp)) Mgr().Close(UIId::LevelUp);
    };
    Logs().Clear();
    Mgr().CloseAllExcept({});
    // The callback captures this test, so it is removed before any later close could call it.
    Ctrl(UIId::EntityInfo)->whenClosed = nullptr;
    EXPECT_TRUE(Mgr().NoneOpenExcept({}));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIMgrTest, OpenViewsTickAndAllViewsRefresh) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    ASSERT_TRUE(Mgr().Close(UIId::EntityInfo));
    StepFrames(5);
    EXPECT_GE(View(UIId::LevelUp)->ticks, 5);
    // EntityInfo was opened and closed before the first frame, so even one tick would mean that a
    // hidden view is updated.
    EXPECT_EQ(View(UIId::EntityInfo)->ticks, 0);
    Journal().clear();
    Mgr().RefreshAll();
    // In the order of the controllers (EntityInfo 13 before LevelUp 14), open or hidden.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnRefresh UI_ENTITY_INFO", "RefreshTexts UI_ENTITY_INFO",
                                                   "OnRefresh UI_LEVEL_UP", "RefreshTexts UI_LEVEL_UP"}));
}

TEST_F(UIMgrTest, AViewOfAnotherClassLeavesTheControllerAsItWas) {
    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    TestCtrl* ctrl = Ctrl(UIId::LevelUp);
    TestView* view = ctrl->GetView();
    ASSERT_NE(view, nullptr);
    // The wrong view is a real component on a node of its own, so only its class can be the reason
    // for the refusal.
    Engine::Node* other = Root().GetNode()->CreateChild("other");
    auto* wrong = other->Add<UIClearDataView>();
    EXPECT_FALSE(ctrl->SetView(wrong));
    // The class is checked before anything is replaced: the old view is still in place after the
    // failure.
    EXPECT_EQ(ctrl->GetView(), view);
    EXPECT_EQ(ErrorsWith("UIController.SetView failed"), 1);
}

TEST_F(UIMgrTest, AFreshStartForgetsScreensViewsAndTheMask) {
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    ASSERT_TRUE(Mgr().Open(UIId::Inventory)); // in its open animation
    // A Ref turns empty when its object is destroyed, so it can be tested after the reset, where a
    // plain pointer would dangle.
    Engine::Ref<TestView> old = View(UIId::EntityInfo);
    Mgr().Reset();
    StepFrames(2);
    EXPECT_FALSE(old);
    EXPECT_TRUE(Mgr().NoneOpenExcept({}));
    EXPECT_TRUE(Mgr().BackStack().empty());
    EXPECT_EQ(Root().MaskCount(), 0);
    // Inventory was holding a block for its open animation. The reset cuts that animation short,
    // so it must give the block back too, or input would stay blocked.
    EXPECT_EQ(Root().BlockCount(), 0);
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo));
    EXPECT_NE(View(UIId::EntityInfo), nullptr);
}

TEST_F(UIMgrTest, ControllersFollowTheRegistryWithTheOrderScreenAfterPayRefresh) {
    std::vector<UIId> order = Mgr().CtrlOrder();
    EXPECT_EQ(order.size(), UIRegistry::All().size());
    // An id that is not in the list yields the size of the list. If both ids were missing, the
    // check below would compare n with n + 1 and fail.
    auto at = [&](UIId id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_EQ(at(UIId::EditorOrderConfig), at(UIId::PayRefresh) + 1);
    EXPECT_EQ(order.front(), UIId::Game);
    EXPECT_EQ(order.back(), UIId::ClearData);
}

class UIMgrSafeAreaTest : public UIMgrTest {
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the insets are in the config
    // before any screen is set up from it.
    UIMgrSafeAreaTest() {
        config.safeTop = 88;
        config.safeBottom = 34;
    }
};

TEST_F(UIMgrSafeAreaTest, SafeAreaScreensAreShrunkByTheInsets) {
    EXPECT_NEAR(Root().SafeTopInset(), 88, 0.01);
    EXPECT_NEAR(Root().SafeBottomInset(), 34, 0.01);
    ASSERT_TRUE(Mgr().Open(UIId::Main));       // safe area
    ASSERT_TRUE(Mgr().Open(UIId::EntityInfo)); // none
    auto* safe = View(UIId::Main)->GetNode()->Get<Engine::UiRect>();
    auto* full = View(UIId::EntityInfo)->GetNode()->Get<Engine::UiRect>();
    // Both insets come off the height, 88 + 34 = 122 in all. The offsets below show where: the top
    // edge moves down by 88, hence the minus sign, and the bottom edge up by 34.
    EXPECT_NEAR(safe->Size().y, Root().RootSize().y - 88 - 34, 0.01);
    EXPECT_NEAR(safe->EdgeOffsetMax().y, -88, 0.01);
    EXPECT_NEAR(safe->EdgeOffsetMin().y, 34, 0.01);
    EXPECT_NEAR(full->Size().y, Root().RootSize().y, 0.01);
}

} // namespace
} // namespace Game::Testing
