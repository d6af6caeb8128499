// The guide's steps on the board screen and the other screens: which element each one points at, with which
// highlight and record, when it ends, what it leaves behind (a frozen strip, a lifted order node, the guided
// order) and what it does when its screen or element is not there.
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "engine/base/Math.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "tests/guide/GuideScreenStepsFixture.h"
#include "ui/UIBindings.h"
#include "ui/UITopWidget.h"

#include <map>

namespace Game::Testing {
namespace {

// Handed to the building-information screen as its argument in OpenFor, so the upgrade-button case
// always opens on the same building.
constexpr int Bakery = 99;

using StepFn = Engine::Routine (GuideMgr::*)(GuideMgr::Guide);

// The steps of this file by their configured action.
StepFn StepOf(int action) {
    // Built once, on the first call. Every entry has the same signature, one Guide by value and a
    // Routine back, which lets Start call any of them through one pointer type.
    static const std::map<int, StepFn> steps = {
        {5, &GuideMgr::RunBoxButtonStep},       {6, &GuideMgr::RunBubbleButtonStep}, {7, &GuideMgr::RunBuildingStep},
        {8, &GuideMgr::RunBuildingUpgradeStep}, {9, &GuideMgr::RunOrderStep},        {10, &GuideMgr::RunMapButtonStep},
        {11, &GuideMgr::RunPlayButtonStep},     {12, &GuideMgr::RunDialogStep},      {13, &GuideMgr::RunOrderItemStep},
        {14, &GuideMgr::RunEnergyStep},         {15, &GuideMgr::RunBookButtonStep},  {16, &GuideMgr::RunShopButtonStep},
        {18, &GuideMgr::RunFinishConfirmStep},  {19, &GuideMgr::RunCacheStep},       {20, &GuideMgr::RunInfoCloseStep},
        {21, &GuideMgr::RunUpgradeStep},
    };
    // An action without an entry, 17 for instance, throws std::out_of_range here, so a mistyped
    // number in a test cannot silently start some other step.
    return steps.at(action);
}

// Null passes through, so a widget that is not there shows up as a null rect in the caller's
// assertion and not as a crash in here.
Engine::UiRect* RectOf(Engine::Component* element) {
    return element ? element->GetNode()->Get<Engine::UiRect>() : nullptr;
}
// Both the view and the node at the path may be missing; either way the result is null. The path
// is looked up from the view's own node.
Engine::UiRect* RectBelow(UIViewBase* view, std::string_view path) {
    Engine::Node* node = view ? view->GetNode()->Find(path) : nullptr;
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

// The base fixture starts, stops and steps the routine; this class adds starting by action number,
// opening the screen a step needs, and reading the order strip.
class GuideScreenStepsTest : public GuideScreenStepsFixture {
protected:
    // The same action number picks the routine and goes into the record, so the two cannot
    // disagree. A record made with force false is expected to reach the guide screen as a soft
    // guide.
    void Start(int action, std::string param = {}, bool force = true) {
        StartStep((Guides().*StepOf(action))(MakeGuide(action, std::move(param), force)));
    }

    // Opens the screen a step of the table points into.
    void OpenFor(UIId screen) {
        // The two building screens are opened over the map and with arguments; every screen
        // without a case of its own is opened plainly and left to settle.
        switch (screen) {
        case UIId::Game:
            OpenBoard();
            break;
        case UIId::Main:
            OpenMap();
            break;
        case UIId::BuildingInfo:
            OpenMap();
            OpenSettled(UIId::BuildingInfo, Args(Bakery));
            break;
        case UIId::BuildingFinish:
            OpenMap();
            OpenSettled(UIId::BuildingFinish, Args(Engine::Vec3{300, 700, 0}, Engine::Vec3{420, 560, 0}));
            break;
        default:
            OpenSettled(screen);
            break;
        }
    }

    // Holds the body shared by the forced-cache tests. A failed ASSERT in it returns from this
    // helper only, and the calling test then runs on.
    void RunForcedCache(int cached, int freeCells, int expectedPasses);

    // Null when no node shows the order, for example after it was handed in. The board screen must
    // be open, since GameView() is dereferenced unchecked.
    static UIGameOrderNodeWidget* Node(int orderId) { return GameView()->FindOrderNode(orderId); }
    // Gives the order of the node list, not of the positions on screen; a test that cares about
    // the layout compares the anchors' x as well.
    static std::vector<int> StripOrder() {
        std::vector<int> ids;
        for (UIGameOrderNodeWidget* node : GameView()->OrderNodes())
            ids.push_back(node->GetOrderId());
        return ids;
    }
};

// --- the table of screen elements ---

struct ElementCase {
    const char* name;
    int action;
    UIId screen;
    bool force;
    // A function and not a pointer, because the element can be looked up only once the case's
    // screen has been opened and its view exists.
    std::function<Engine::UiRect*(UIViewBase*)> target;
    std::function<Engine::UiRect*(UIViewBase*)> highlight; // null: none
    // The value expected in GuideParam::okButton; of the cases below, only the energy counter's
    // sets it.
    bool okButton;
};

// The lambdas that use the locals below capture them by copy. They are called after this function
// has returned, so a capture by reference would dangle.
std::vector<ElementCase> ElementCases() {
    // The cast gives null for a view of another type and the cases dereference it at once, so a
    // case's screen must be the one whose view its lambda casts to.
    const auto game = [](UIViewBase* v) { return dynamic_cast<UIGameView*>(v); };
    const auto main = [](UIViewBase* v) { return dynamic_cast<UIMainView*>(v); };
    // Prefix for the two buttons of the info panel, which are found by path from the board view
    // and not through an accessor.
    const std::string info = std::string(GamePaths::Info) + "/";
    return {
        {"map button", 10, UIId::Game, true, [=](UIViewBase* v) { return RectOf(game(v)->MapBtn()); }, {}, false},
        {"shop button", 16, UIId::Game, false, [=](UIViewBase* v) { return RectOf(game(v)->ShopBtn()); }, {}, false},
        {"box button",
         5,
         UIId::Game,
         true,
         [=](UIViewBase* v) { return RectBelow(v, info + std::string(InfoPanelPaths::BoxBtn)); },
         {},
         false},
        {"bubble button",
         6,
         UIId::Game,
         true,
         [=](UIViewBase* v) { return RectBelow(v, info + std::string(InfoPanelPaths::BubbleBtn)); },
         {},
         false},
        {"energy counter",
         14,
         UIId::Game,
         false,
         [=](UIViewBase* v) { return game(v)->TopWidget()->EnergyRect(); },
         {},
         true},
        {"cache widget (weak)", 19, UIId::Game, false,
         [=](UIViewBase* v) { return game(v)->CacheWidgetView()->CacheRect(); },
         [=](UIViewBase* v) { return game(v)->CacheWidgetView()->Rect(); }, false},
        {"play button", 11, UIId::Main, true, [=](UIViewBase* v) { return RectOf(main(v)->PlayBtn()); }, {}, false},
        {"book button", 15, UIId::Main, false, [=](UIViewBase* v) { return RectOf(main(v)->BookBtn()); }, {}, false},
        {"upgrade button",
         8,
         UIId::BuildingInfo,
         true,
         [](UIViewBase* v) { return RectOf(dynamic_cast<UIBuildingInfoView*>(v)->UpgradeBtn()); },
         {},
         false},
        {"finish confirm",
         18,
         UIId::BuildingFinish,
         true,
         [](UIViewBase* v) { return RectOf(dynamic_cast<UIBuildingFinishView*>(v)->ConfirmBtn()); },
         {},
         false},
        {"item information close",
         20,
         UIId::EntityInfo,
         true,
         [](UIViewBase* v) { return RectBelow(v, "main_rect/tittle/close_btn"); },
         {},
         false},
    };
}

TEST_F(GuideScreenStepsTest, EachUiStepPointsAtItsElementAndEndsWhenTheGuideCloses) {
    // The building's Build button is shown (and pointed at) only for a stage the player can pay.
    PropMgr::Instance().AddProp(PropType::Money, 100000, PropChangeReason::None, false, false);
    for (const ElementCase& c : ElementCases()) {
        SCOPED_TRACE(c.name);
        OpenFor(c.screen);
        UIViewBase* view = UIMgr::Instance().GetCtrl(c.screen)->GetView();
        ASSERT_NE(view, nullptr);
        Engine::UiRect* target = c.target(view);
        ASSERT_NE(target, nullptr);
        // Emptied for each case, so that the size of one checked below counts only what this step
        // opened.
        GuideStandInCtrl::opened.clear();

        Start(c.action, {}, c.force);
        ASSERT_TRUE(StepUntil([] { return GuideOpen(); }, 5));
        ASSERT_EQ(GuideStandInCtrl::opened.size(), 1u);
        const GuideParam& p = LastGuide();
        EXPECT_EQ(p.kind, GuideKind::UI);
        EXPECT_EQ(p.target.Get(), target);
        // A case without a highlight demands a null lift target, so a step that starts lifting
        // something by mistake fails here too.
        EXPECT_EQ(p.liftTarget.Get(), c.highlight ? c.highlight(view) : nullptr);
        EXPECT_EQ(p.okButton, c.okButton);
        EXPECT_EQ(p.arrowDir, GuideArrowDir::RT);
        EXPECT_EQ(p.soft, !c.force);
        EXPECT_EQ(p.text, "guide_test");
        EXPECT_EQ(p.textPosY, 420);

        // The step waits on the guide screen, however long it stays.
        RunFor(2);
        EXPECT_TRUE(StepRunning());
        CloseGuide();
        EXPECT_TRUE(StepUntil([this] { return !StepRunning(); }, 3));
        // Still one after the close: the step did not point a second time. This matters for the
        // weak cache case, as the forced cache step does point again while items remain.
        EXPECT_EQ(GuideStandInCtrl::opened.size(), 1u);
        // The map cases may have no board view, so the frozen strip is checked only where there is
        // one.
        if (UIGameView* game = GameView()) {
            EXPECT_FALSE(game->topLayoutFrozen);
        }

        // The next case must open its own screen from nothing; the pause gives the closing screens
        // time to go.
        UIMgr::Instance().CloseAllExcept({});
        RunFor(0.5);
    }
}

TEST_F(GuideScreenStepsTest, UiStepsWithoutTheirScreenEndAtOnceAndOpenNothing) {
    // The board's data is loaded but its screen is not opened, so the steps that point into the
    // board also find their screen missing.
    LoadBoard(5, 5);
    for (const ElementCase& c : ElementCases()) {
        SCOPED_TRACE(c.name);
        // Log lines pile up over the cases, so each case compares with the count taken just before
        // its start and expects exactly one more.
        const int lines = LogsWith("is not open; the step ends");
        Start(c.action, {}, c.force);
        StepFrames(1);
        EXPECT_FALSE(StepRunning());
        EXPECT_FALSE(GuideOpen());
        EXPECT_EQ(LogsWith("is not open; the step ends"), lines + 1);
    }
    EXPECT_TRUE(GuideStandInCtrl::opened.empty());
}

TEST_F(GuideScreenStepsTest, StepsWhoseElementOrOrderIsMissingEndWithALogLineAndChangeNothing) {
    OpenBoard({{90001, {{PlainChain, 0}}}});
    struct Case {
        const char* name;
        int action;
        const char* param;
        const char* log;
    };
    // The level in a parameter counts from one while the orders here count from zero. Order 90001
    // demands level 0, which would be written 90001-100-1, so 90001-100-3 asks for level 2 and
    // finds no such demand. The text "abc" is read as order 0.
    const Case cases[] = {
        {"no such order", 9, "777", "no order node of order 777"},
        {"unreadable order", 9, "abc", "no order node of order 0"},
        {"no such order for an item", 13, "777-100-1", "no order node of order 777"},
        {"the order does not demand the item", 13, "90001-100-3", "order 90001 demands no item 100-3"},
        {"a parameter of two parts", 13, "90001-100", "is not order-item-level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int lines = LogsWith(c.log);
        Start(c.action, c.param);
        StepFrames(1);
        EXPECT_FALSE(StepRunning());
        EXPECT_EQ(LogsWith(c.log), lines + 1);
        EXPECT_FALSE(GuideOpen());
        EXPECT_FALSE(GameView()->topLayoutFrozen);
        // Zero stands for no guided order. A step that gives up must not have set one, frozen the
        // strip or lifted the node, as nothing would be left to undo it.
        EXPECT_EQ(Guides().GuideOrderId(), 0);
        EXPECT_FALSE(Node(90001)->GuideHighlight());
    }
    EXPECT_TRUE(GuideStandInCtrl::opened.empty());
}

TEST_F(GuideScreenStepsTest, AStepWaitsForItsScreensOpenTransitionBeforePointing) {
    LoadBoard(5, 5);
    // Opened without settling, on purpose: the screen has to be in its transition when the step
    // starts. The next line makes sure of it, or the waiting would go untested.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Game));
    ASSERT_TRUE(UIMgr::Instance().GetCtrl(UIId::Game)->isBusy);
    Start(10);
    EXPECT_TRUE(StepRunning());
    EXPECT_FALSE(GuideOpen());
    ASSERT_TRUE(StepUntil([] { return GuideOpen(); }, 60));
    EXPECT_FALSE(UIMgr::Instance().GetCtrl(UIId::Game)->isBusy);
    EXPECT_EQ(LastGuide().target.Get(), RectOf(GameView()->MapBtn()));
}

TEST_F(GuideScreenStepsTest, PlayAndBookStepsWaitUntilTheMapPanelsStopSliding) {
    OpenMap();
    for (int action : {11, 15}) {
        SCOPED_TRACE(action);
        // Sets the panels sliding just before the step starts. The step waits for the slide to
        // stop, not for the panels to come back: the guide opens though they were told to hide.
        MainView()->ShowPanels(false, true);
        StepFrames(1);
        ASSERT_TRUE(MainView()->IsPanelsMoving());
        Start(action);
        StepFrames(3);
        EXPECT_FALSE(GuideOpen());
        ASSERT_TRUE(StepUntil([] { return GuideOpen(); }, 120));
        EXPECT_FALSE(MainView()->IsPanelsMoving());
        CloseGuide();
        EXPECT_FALSE(StepRunning());
        // Brings the panels back and lets them come to rest, so that hiding them for the second
        // action is a real slide again.
        MainView()->ShowPanels(true, true);
        RunFor(1);
    }
}

// --- the order strip ---

TEST_F(GuideScreenStepsTest, OrderStepPointsAtTheClaimButtonAndLiftsTheNodeUntilTheGuideCloses) {
    OpenBoard({{90001, {{PlainChain, 0}}}, {90002, {{PlainChain, 1}}}});
    UIGameOrderNodeWidget* node = Node(90001);
    ASSERT_NE(node, nullptr);
    Start(9, "90001");
    ASSERT_TRUE(GuideOpen());
    EXPECT_EQ(LastGuide().target.Get(), RectOf(node->ClaimBtn()));
    EXPECT_EQ(LastGuide().liftTarget.Get(), node->Rect());
    EXPECT_TRUE(node->GuideHighlight());
    EXPECT_TRUE(GameView()->topLayoutFrozen);
    // The lift belongs to the guided order's node alone; its neighbour in the strip stays as it
    // was.
    EXPECT_FALSE(Node(90002)->GuideHighlight());

    CloseGuide();
    EXPECT_FALSE(StepRunning());
    EXPECT_FALSE(node->GuideHighlight());
    EXPECT_FALSE(GameView()->topLayoutFrozen);
}

TEST_F(GuideScreenStepsTest, TheGuidedClaimHandsTheOrderInAndTheNodeItLiftedIsLoweredAgain) {
    OpenBoard({{90001, {{PlainChain, 0}}}, {90002, {{PlainChain, 1}}}});
    // Puts the one item order 90001 demands on the board, which brings up its claim button.
    // Without it the press further down would have no order to hand in.
    ASSERT_NE(Place(PlainChain, 0, 2, 2), nullptr);
    ASSERT_TRUE(StepUntil([this] { return Node(90001)->ClaimShown(); }, 10));
    // Taken before the claim, because afterwards Node(90001) finds nothing and the node object
    // could no longer be checked.
    Engine::Ref<UIGameOrderNodeWidget> node(Node(90001));
    Start(9, "90001");
    ASSERT_TRUE(GuideOpen());
    ASSERT_TRUE(node->GuideHighlight());

    PressGuideTarget();
    EXPECT_TRUE(StepUntil([this] { return !StepRunning(); }, 3));
    RunFor(3);
    EXPECT_EQ(Node(90001), nullptr);
    // The item placed above was used up by the claim, which shows that the press really handed the
    // order in and did not merely close the guide.
    EXPECT_EQ(MergeGameMgr::Instance().Grid()->GetCell(2, 2)->GetEntity(), nullptr);
    // The node object goes back to the pool: it must not carry the lift to the next order it shows.
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->GuideHighlight());
    EXPECT_FALSE(GameView()->topLayoutFrozen);
}

TEST_F(GuideScreenStepsTest, OrderItemStepPutsItsOrderFirstWhileItPointsAndTheStripBackAfterwards) {
    OpenBoard({{90001, {{PlainChain, 0}, {PlainChain, 2}}}, {90002, {{PlainChain, 1}}}});
    // Both unfinished: the higher id comes first.
    ASSERT_EQ(StripOrder(), (std::vector<int>{90002, 90001}));
    // The last part counts levels from one: 3 here is the order's second demand, level 2, whose
    // widget is the expected target below.
    Start(13, "90001-100-3");
    ASSERT_TRUE(GuideOpen());
    EXPECT_EQ(Guides().GuideOrderId(), 90001);
    EXPECT_EQ(StripOrder(), (std::vector<int>{90001, 90002}));
    // The list order alone would not show that the strip was laid out again, so the positions are
    // compared too, here and after the close.
    EXPECT_LT(Node(90001)->Rect()->AnchorPos().x, Node(90002)->Rect()->AnchorPos().x);
    EXPECT_EQ(LastGuide().target.Get(), Node(90001)->FindEntityWidget(PlainChain, 2)->Rect());
    EXPECT_EQ(LastGuide().liftTarget.Get(), nullptr);
    EXPECT_TRUE(GameView()->topLayoutFrozen);

    CloseGuide();
    EXPECT_FALSE(StepRunning());
    EXPECT_EQ(Guides().GuideOrderId(), 0);
    EXPECT_FALSE(GameView()->topLayoutFrozen);
    EXPECT_EQ(StripOrder(), (std::vector<int>{90002, 90001}));
    EXPECT_LT(Node(90002)->Rect()->AnchorPos().x, Node(90001)->Rect()->AnchorPos().x);
}

TEST_F(GuideScreenStepsTest, AStoppedStepStillUndoesWhatItsEnterActionDid) {
    OpenBoard({{90001, {{PlainChain, 0}}}, {90002, {{PlainChain, 1}}}});
    Start(13, "90001-100-1");
    ASSERT_TRUE(GuideOpen());
    ASSERT_EQ(Guides().GuideOrderId(), 90001);
    // The step is ended from outside while its guide is still open, so the restoring cannot depend
    // on the guide screen closing. The checks follow with no frame stepped by the test in between.
    StopStep();
    EXPECT_EQ(Guides().GuideOrderId(), 0);
    EXPECT_FALSE(GameView()->topLayoutFrozen);
    EXPECT_EQ(StripOrder(), (std::vector<int>{90002, 90001}));
    // Stopping the step is not relied on to close the guide screen; it is closed here so that the
    // second half starts without it.
    UIMgr::Instance().Close(UIId::Guide);
    RunFor(0.3);

    Start(9, "90002");
    ASSERT_TRUE(Node(90002)->GuideHighlight());
    StopStep();
    EXPECT_FALSE(Node(90002)->GuideHighlight());
    EXPECT_FALSE(GameView()->topLayoutFrozen);
}

// --- the cache ---

// The forced cache step over a board with `freeCells` free cells and `cached` items in the cache: how many times it
// points at the cache before it ends, each pass taking one item out.
void GuideScreenStepsTest::RunForcedCache(int cached, int freeCells, int expectedPasses) {
    OpenBoard();
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    // Counts only the placements that succeeded. With freeCells at 1 the loop stops at 24 filled
    // and leaves the last cell, x 4 and y 4, empty; with 25 it places nothing.
    int filled = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (25 - filled > freeCells && Place(PlainChain, 4, x, y)) ++filled;
    if (cached > 0) {
        MergeProto::MergeOrderEntity reward;
        reward.set_id(PlainChain);
        reward.set_lv(0);
        reward.set_count(cached);
        MergeGameMgr::Instance().GiveReward(&reward, EntityCreateReason::Debug);
    }
    // The cache node springs open first; the step waits for it to stand still (checked below).
    StepFrames(2);
    // Makes sure that the whole reward went into the cache and none of it onto the board, since
    // the expected number of passes rests on that.
    ASSERT_EQ(static_cast<int>(grid->Cache().size()), cached);

    Start(19);
    // An empty cache gives the step nothing to wait for, so the pause is needed only when there
    // are items.
    if (cached > 0) {
        EXPECT_FALSE(GuideOpen()) << "the guide pointed at the cache node while it sprang open";
        RunFor(0.6);
    }
    int passes = 0;
    // The limit of five keeps a step that never ends from hanging the test; it lies above the two
    // passes expected at most.
    while (StepRunning() && passes < 5) {
        ASSERT_TRUE(GuideOpen());
        EXPECT_TRUE(GameView()->topLayoutFrozen);
        ++passes;
        PressGuideTarget();
    }
    EXPECT_FALSE(StepRunning());
    EXPECT_EQ(passes, expectedPasses);
    // Each pass takes out one item. Two cached items with 25 free cells leave 0 after two passes;
    // with 1 free cell the first item fills the board and 1 stays in the cache.
    EXPECT_EQ(static_cast<int>(grid->Cache().size()), cached - expectedPasses);
    EXPECT_FALSE(GameView()->topLayoutFrozen);
}

TEST_F(GuideScreenStepsTest, ForcedCacheStepWithAnEmptyCacheEndsBeforePointing) {
    RunForcedCache(0, 25, 0);
    EXPECT_TRUE(GuideStandInCtrl::opened.empty());
}

TEST_F(GuideScreenStepsTest, ForcedCacheStepPointsAgainAfterEachItemUntilTheCacheIsEmpty) {
    RunForcedCache(2, 25, 2);
}

TEST_F(GuideScreenStepsTest, ForcedCacheStepEndsAfterThePassThatFilledTheBoard) {
    RunForcedCache(2, 1, 1);
}

// --- the energy pop-up ---

TEST_F(GuideScreenStepsTest, EnergyStepOpensThePopUpAfterTheGuideAlsoWhenItPointedAtNothing) {
    AddEnergyPopUp();
    UIMgr::Instance().Reset();
    StepFrames(1);
    LoadBoard(5, 5);
    // No board screen: nothing to point at, the pop-up opens all the same.
    Start(14, {}, false);
    // No frame is stepped after the start: without its screen the step runs to its end at once,
    // pop-up included.
    EXPECT_FALSE(StepRunning());
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::PopEnergy));
    // Closed again so that the second half can tell a newly opened pop-up from this one.
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::PopEnergy));
    RunFor(0.5);

    OpenSettled(UIId::Game);
    Start(14, {}, false);
    ASSERT_TRUE(GuideOpen());
    // The pop-up must not cover the counter the guide is pointing at; it opens only once the guide
    // has closed.
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PopEnergy));
    CloseGuide();
    EXPECT_FALSE(StepRunning());
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::PopEnergy));
}

TEST_F(GuideScreenStepsTest, EnergyStepWithoutThePopUpInTheBuildOpensNothingAndShowsNoNotice) {
    OpenBoard();
    Start(14, {}, false);
    ASSERT_TRUE(GuideOpen());
    CloseGuide();
    EXPECT_FALSE(StepRunning());
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PopEnergy));
    // The two counts belong together: the general notice stays away and the step logs its own line
    // once instead.
    EXPECT_EQ(LogsWith("not in this build yet"), 0);
    EXPECT_EQ(LogsWith("the energy pop-up is not in this build"), 1);
}

// --- the dialogue ---

TEST_F(GuideScreenStepsTest, DialogStepShowsOnlyItsDialogueAndEndsWhenTheGuideCloses) {
    // Start cannot be used here, as the record needs a dialogue id and an empty text, which are
    // set before the step gets its copy.
    GuideMgr::Guide guide = MakeGuide(12);
    guide.set_dialogid(2);
    guide.set_guidetext("");
    StartStep(Guides().RunDialogStep(guide));
    ASSERT_TRUE(GuideOpen());
    const GuideParam& p = LastGuide();
    EXPECT_EQ(p.kind, GuideKind::Dialog);
    EXPECT_EQ(p.dialogId, 2);
    EXPECT_EQ(p.target.Get(), nullptr);
    EXPECT_FALSE(p.soft);
    RunFor(1);
    EXPECT_TRUE(StepRunning());
    CloseGuide();
    EXPECT_FALSE(StepRunning());
}

} // namespace
} // namespace Game::Testing
