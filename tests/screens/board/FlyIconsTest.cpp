// The flying icons of the board screen: prop flights keep a minimum length and pay infinite energy only on
// arrival, award icons leave one after the other and follow a moving cache icon, and the experience icons of
// a level change uncover and unlock exactly the cells the level opens, also when the flight is cut short.
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameScreenParts.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Game::Testing {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// With stretch the anchors sit on the parent's corners and the size offset is zero, so the rect
// takes its parent's size and the size argument is ignored. Otherwise the size offset carries the
// size.
Engine::UiRect* MakeRect(Engine::Node* parent, std::string name, Vec2 pos, Vec2 size, bool stretch = false) {
    Engine::Node* node = parent->CreateChild(std::move(name));
    auto* rect = node->GetOrAdd<Engine::UiRect>();
    if (stretch) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeOffset({0, 0});
    } else {
        rect->SetSizeOffset(size);
    }
    rect->SetAnchorPos(pos);
    return rect;
}

float Distance(Vec2 a, Vec2 b) {
    return Vec2::Distance(a, b);
}

// A board screen stand-in: show_rect over the whole screen, a resource bar whose blocks are the fly targets,
// a cache icon and an order node to fly from.
class FlyIconsTest : public ConfirmFixture {
protected:
    void SetUp() override {
        ConfirmFixture::SetUp();
        Engine::UiRect* middle = UIViewRoot::Instance()->MiddleCanvas();
        ASSERT_NE(middle, nullptr);
        screen = MakeRect(middle->GetNode(), "ui_game", {0, 0}, {0, 0}, true);
        // The parts are filled before the icons object is built from them. The canvas is the
        // middle canvas itself, while the screen and show_rect are stretched nodes below it.
        parts.owner = screen;
        parts.canvas = middle->GetNode()->Get<Engine::Canvas>();
        parts.screenRect = screen;
        parts.showRect = MakeRect(screen->GetNode(), "show_rect", {0, 0}, {0, 0}, true);
        // The bar sits at y 560 in a screen anchored at its middle. With the money block at x 200
        // and every rect inside it at offset 0, the money target lies at (200, 560) in show_rect.
        Engine::UiRect* bar = MakeRect(screen->GetNode(), "top_widget", {0, 560}, {720, 84});
        parts.topWidget = bar->GetNode()->GetOrAdd<UITopWidget>();
        // The bar aims at the icons inside its blocks; here each icon covers its whole block.
        money = MakeRect(MakeRect(MakeRect(bar->GetNode(), "ui_top_money_rect", {200, 0}, {120, 60})->GetNode(),
                                  "money", {0, 0}, {120, 60})
                             ->GetNode(),
                         "money_img_rect", {0, 0}, {120, 60});
        // The nesting and the node names matter: a test later finds this block again by the path
        // ui_top_energy_rect/energy and puts a new energy_rect under it.
        energy = MakeRect(MakeRect(MakeRect(bar->GetNode(), "ui_top_energy_rect", {0, 0}, {120, 60})->GetNode(),
                                   "energy", {0, 0}, {120, 60})
                              ->GetNode(),
                          "energy_rect", {0, 0}, {120, 60});
        Engine::UiRect* exp = MakeRect(bar->GetNode(), "ui_top_exp_rect", {-250, 0}, {160, 60});
        expHolder = MakeRect(exp->GetNode(), "exp_rect", {-40, 0}, {60, 60});
        parts.cacheIcon = MakeRect(screen->GetNode(), "cache_icon", {300, 400}, {80, 80});
        source = MakeRect(screen->GetNode(), "order_node", {-200, 380}, {120, 120});
        // Differs from 1 on purpose, so that the prop flight test can tell this scale from the one
        // a widget has when it leaves the pool.
        parts.itemFlyScale = 0.8f;
        icons = std::make_unique<UIGameFlyIcons>(parts);
        StepFrames(1);
    }

    // Destroying the icons object can still pay energy and unlock cells, so it goes first, while
    // the managers and the scene of the base fixture are still up.
    void TearDown() override {
        icons.reset();
        ConfirmFixture::TearDown();
    }

    // The flying widgets shown in show_rect (scale above 0), in creation order.
    std::vector<UIGameEntityFlyWidget*> Flying() {
        // A widget back in the pool stays a child of show_rect with scale 0 and is not deactivated
        // for the purpose of this check, so the scale alone separates flying from resting widgets.
        std::vector<UIGameEntityFlyWidget*> out;
        Engine::Node* show = parts.showRect->GetNode();
        for (int i = 0; i < show->ChildCount(); ++i)
            if (auto* w = show->Child(i)->Get<UIGameEntityFlyWidget>(); w && show->Child(i)->LocalScale().x > 0)
                out.push_back(w);
        return out;
    }
    // Experience icons are plain nodes, recognised by name. Here the active flag, not the scale,
    // tells a flying icon from a pooled one.
    std::vector<Engine::Node*> ExpIcons() {
        std::vector<Engine::Node*> out;
        Engine::Node* show = parts.showRect->GetNode();
        for (int i = 0; i < show->ChildCount(); ++i)
            if (Engine::Node* child = show->Child(i); child->Name() == "UIGameShowExp" && child->IsActiveSelf())
                out.push_back(child);
        return out;
    }
    // The position is local to show_rect, the same space GetShowPosition answers in, so the two
    // can be compared directly.
    static Vec2 Pos(UIGameEntityFlyWidget* w) {
        const Vec3 p = w->GetNode()->LocalPosition();
        return {p.x, p.y};
    }

    // Tests change these parts after the icons object is built, for example by clearing cacheIcon,
    // and expect the change to count. Declared before icons, the struct is also destroyed after
    // it.
    UIGameScreenParts parts;
    std::unique_ptr<UIGameFlyIcons> icons;
    Engine::UiRect* screen = nullptr;
    Engine::UiRect* money = nullptr;
    Engine::UiRect* energy = nullptr;
    Engine::UiRect* expHolder = nullptr;
    Engine::UiRect* source = nullptr;
};

TEST_F(FlyIconsTest, ScreenPointsComeBackAsShowPositions) {
    const Vec3 screenPoint = icons->ToScreenPoint(money);
    EXPECT_GT(screenPoint.x, 0);
    EXPECT_GT(screenPoint.y, 0);
    const Vec2 inShow = icons->GetShowPosition(money);
    // show_rect covers the screen with its pivot in the middle: the block's place in it is its place on screen.
    const Vec2 expected{200, 560};
    EXPECT_LT(Distance(inShow, expected), 1.0f) << inShow.x << "," << inShow.y;
    // A missing rect gives the zero point.
    EXPECT_EQ(icons->ToScreenPoint(nullptr), (Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(UIGameFlyIcons::CumulativeScale(money, screen), 1.0f);
    // The scales multiply on the way up to the given ancestor: 0.8 on the icon times 0.5 on its
    // parent gives 0.4. The ancestor's own scale is left out, which is why the icon measured
    // against itself gives 1 although it is scaled to 0.8.
    money->GetNode()->Parent()->SetLocalScale(0.5f);
    money->GetNode()->SetLocalScale(0.8f);
    EXPECT_FLOAT_EQ(UIGameFlyIcons::CumulativeScale(money, screen), 0.4f);
    EXPECT_FLOAT_EQ(UIGameFlyIcons::CumulativeScale(money, money), 1.0f);
}

TEST_F(FlyIconsTest, WidgetsArePooledAndTakenBackAtScaleOne) {
    UIGameEntityFlyWidget* first = icons->TakeFlyWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->Burst(), nullptr) << Logs().Dump();
    EXPECT_FALSE(first->BurstOn());
    icons->ReturnFlyWidget(first);
    // A second return of the same widget and a null must both be ignored. If the pool took the
    // widget twice, the two takes below would hand one widget to two flights.
    icons->ReturnFlyWidget(first);
    icons->ReturnFlyWidget(nullptr);
    EXPECT_EQ(icons->PooledFlyWidgets(), 1);
    EXPECT_FLOAT_EQ(first->GetNode()->LocalScale().x, 0.0f);
    EXPECT_EQ(icons->TakeFlyWidget(), first);
    EXPECT_FLOAT_EQ(first->GetNode()->LocalScale().x, 1.0f);
    EXPECT_NE(icons->TakeFlyWidget(), first);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(FlyIconsTest, PropFlightsLastAtLeastSixTenthsOfASecond) {
    struct Case {
        const char* name;
        Vec2 fromShow; // where the item lies, in show_rect
        float seconds;
    };
    const Vec2 target = icons->GetShowPosition(money);
    // At one second per 1000 units the first flight of 10 units would last 0.01 s, so the lower
    // limit of 0.6 s applies. The second, at 1500 units, is above the limit and keeps its 1.5 s.
    const Case cases[] = {
        {"next to the counter", target + Vec2{0, -10}, 0.6f},
        // 1500 units away: one second per 1000 units.
        {"far below", target + Vec2{0, -1500}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flight takes a screen point, so the wanted place in show_rect is converted to the
        // screen first. The start position checked below proves the way back.
        const Vec2 screenPoint = parts.showRect->LocalToScreen(c.fromShow);
        icons->FlyPropFromBoard(Vec3(screenPoint, 0), ResourceChain, 0, PropType::Money, 50);
        ASSERT_EQ(Flying().size(), 1u);
        UIGameEntityFlyWidget* w = Flying().front();
        EXPECT_FLOAT_EQ(w->GetNode()->LocalScale().x, 0.8f);
        EXPECT_LT(Distance(Pos(w), c.fromShow), 1.0f);
        // The landing is bracketed by 0.05 s on both sides: for 0.6 s the icon must still fly at
        // 0.55 s and be gone at 0.65 s.
        RunFor(c.seconds - 0.05);
        EXPECT_EQ(Flying().size(), 1u) << "landed early";
        RunFor(0.1);
        EXPECT_TRUE(Flying().empty()) << "still flying";
        // The widget can still be read after landing because it is pooled and not destroyed, and
        // it keeps the place where its flight ended.
        EXPECT_LT(Distance(Pos(w), target), 1.0f);
    }
}

TEST_F(FlyIconsTest, InfiniteEnergyIsPaidWhenItsIconArrives) {
    PropMgr& props = PropMgr::Instance();
    const int before = props.GetProp(PropType::InfinityEnergy);
    // Starting 50 units from the counter puts the flight on its minimum of 0.6 s, so nothing may
    // be paid at 0.55 s and all of it must be paid at 0.65 s.
    const Vec2 screenPoint = parts.showRect->LocalToScreen(icons->GetShowPosition(energy) + Vec2{0, -50});
    icons->FlyPropFromBoard(Vec3(screenPoint, 0), ResourceChain, 2, PropType::InfinityEnergy, 600);
    RunFor(0.55);
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before);
    RunFor(0.1);
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before + 600);
    // A further second shows that the payment is made once.
    RunFor(1.0);
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before + 600);
}

TEST_F(FlyIconsTest, InfiniteEnergyIsNeverLostToAMissingCounterOrAClosedScreen) {
    PropMgr& props = PropMgr::Instance();
    const int before = props.GetProp(PropType::InfinityEnergy);
    // No energy block to fly to: paid at once.
    energy->GetNode()->Destroy();
    // The fixture's energy pointer is stale from here on, so the target is rebuilt through its
    // path and not through that pointer.
    StepFrames(1);
    icons->FlyPropFromBoard({100, 100, 0}, ResourceChain, 2, PropType::InfinityEnergy, 600);
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before + 600);
    EXPECT_TRUE(Flying().empty());
    // The screen goes while the icon flies: paid then, once.
    UIBindings::Find(parts.topWidget->GetNode(), "ui_top_energy_rect/energy")
        ->CreateChild("energy_rect")
        ->GetOrAdd<Engine::UiRect>();
    // The recreated energy_rect is a valid target again, so this prop flies and is not paid at
    // once.
    icons->FlyPropFromBoard({100, 100, 0}, ResourceChain, 2, PropType::InfinityEnergy, 600);
    ASSERT_EQ(Flying().size(), 1u);
    // At 0.2 s the icon is well short of the 0.6 s minimum, so the reset that follows hits it in
    // flight.
    RunFor(0.2);
    icons.reset();
    // Two amounts of 600 have been paid by now: the first at once for want of a target, the second
    // by the destructor.
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before + 1200);
    // Runs past the time the flight would have landed, to catch a second payment from an animation
    // that outlived its owner.
    RunFor(1.0);
    EXPECT_EQ(props.GetProp(PropType::InfinityEnergy), before + 1200);
}

TEST_F(FlyIconsTest, CoinsLandAfterHalfASecondAndShowTheCurrentAmount) {
    std::vector<EventArgs> shown;
    ZEventSystem::Regist(ZEventType::OnAddProp, this,
                         ZeventHandler::For(this, [&shown](const EventArgs& args) { shown.push_back(args); }));
    // Set before the flight, and the list must still be empty just before the landing, so the
    // event recorded later comes from the arriving coin.
    PropMgr::Instance().SetProp(PropType::Money, 321);
    icons->FlyCoin(PropType::Money, source, 1.2f);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_FLOAT_EQ(Flying().front()->GetNode()->LocalScale().x, 1.2f);
    RunFor(0.45);
    EXPECT_TRUE(shown.empty());
    RunFor(0.1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ArgAt<PropType>(shown[0], 0), PropType::Money);
    // The event carries the balance at the landing, 321, and not an amount that was added, since
    // FlyCoin is given no amount.
    EXPECT_EQ(ArgAt<int>(shown[0], 1), 321);
    EXPECT_TRUE(Flying().empty());
    // Without a source nothing flies.
    icons->FlyCoin(PropType::Money, nullptr, 1.0f);
    EXPECT_TRUE(Flying().empty());
    // The handler refers to the local vector, so it must be unregistered before the vector goes
    // out of scope.
    ZEventSystem::Unregist(ZEventType::OnAddProp, this);
}

TEST_F(FlyIconsTest, AwardIconsLeaveApartAndFollowTheMovingCacheIcon) {
    const Vec2 start = icons->GetShowPosition(source);
    icons->FlyAwardToCache(PlainChain, 1, 3, source, 0.6f);
    // The list is kept because Flying() no longer reports a widget once its scale is 0, and the
    // test still needs all three after they land.
    std::vector<UIGameEntityFlyWidget*> widgets = Flying();
    ASSERT_EQ(widgets.size(), 3u);
    for (UIGameEntityFlyWidget* w : widgets)
        EXPECT_LT(Distance(Pos(w), start), 1.0f);
    // One frame in, the first icon has left and the others wait their turn (0.05 s apart).
    StepFrames(2);
    // Two frames are enough for the first icon to move, while the third has to wait for two gaps
    // of 0.05 s, that is 0.1 s.
    EXPECT_GT(Distance(Pos(widgets[0]), start), 1.0f);
    EXPECT_LT(Distance(Pos(widgets[2]), start), 1.0f);
    // Together with the two frames this passes the third icon's start at 0.1 s. All three now fly,
    // and the earlier one left, the farther it has come.
    RunFor(0.12);
    EXPECT_GT(Distance(Pos(widgets[2]), start), 1.0f);
    EXPECT_GT(Distance(Pos(widgets[0]), start), Distance(Pos(widgets[1]), start));
    EXPECT_GT(Distance(Pos(widgets[1]), start), Distance(Pos(widgets[2]), start));
    // The strip scrolls: the icons now head for the icon's new place.
    parts.cacheIcon->SetAnchorPos({-300, 200});
    // Read after the icon was moved, so it is the new place. An icon that kept the target from its
    // start would end at the old one and fail the check below.
    const Vec2 moved = icons->GetShowPosition(parts.cacheIcon.Get());
    RunFor(0.6);
    for (UIGameEntityFlyWidget* w : widgets) {
        EXPECT_LT(Distance(Pos(w), moved), 1.0f);
        EXPECT_FLOAT_EQ(w->GetNode()->LocalScale().x, 0.0f) << "returned to the pool";
    }
    EXPECT_EQ(icons->PooledFlyWidgets(), 3);
}

TEST_F(FlyIconsTest, AwardsWithoutCacheOrConfigurationFlyNothing) {
    // Id 99999 has no item configuration, so there is nothing to draw and no icon may start, even
    // though the source and the cache icon exist.
    icons->FlyAwardToCache(99999, 0, 2, source, 1.0f);
    EXPECT_TRUE(Flying().empty());
    // The second case has a valid item but no target. The reference is cleared on the fixture's
    // own parts, after the icons object was built.
    parts.cacheIcon.Reset();
    icons->FlyAwardToCache(PlainChain, 0, 2, source, 1.0f);
    EXPECT_TRUE(Flying().empty());
}

// A 4 x 1 board whose first three cells open at levels 2, 3 and 3 and whose last one at level 9.
class FlyIconsCellsTest : public FlyIconsTest {
protected:
    // The configuration is saved before the board is entered and switched to, so that the grid
    // built there has these four cells.
    void SetUp() override {
        FlyIconsTest::SetUp();
        MergeProto::MergeGridConfig gridConfig;
        gridConfig.set_width(4);
        gridConfig.set_height(1);
        for (const int level : {2, 3, 3, 9}) {
            auto* cell = gridConfig.add_cells();
            cell->mutable_unlock()->set_unlocklv(level);
            cell->mutable_item()->set_id(PlainChain);
            cell->mutable_item()->set_lv(0);
        }
        config->SaveGridConfig(&gridConfig, MainBoardName);
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.EnterBoardScene();
        mgr.SwitchBoard(MainBoardName);
        StepFrames(1);
        grid = mgr.Grid();
        ASSERT_NE(grid, nullptr);
        // The level is raised after the grid stands and does not open anything by itself: the
        // tests still find all four cells locked. At level 3 the cells for 2, 3 and 3 are due and
        // the one for 9 is not.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
    }
    // One entry per cell from left to right, so the index in the list is the cell's x.
    std::vector<bool> Unlocked() {
        std::vector<bool> out;
        for (int x = 0; x < 4; ++x)
            out.push_back(grid->GetCell(x, 0)->IsUnlocked());
        return out;
    }

    MergeGrid* grid = nullptr;
};

TEST_F(FlyIconsCellsTest, ALevelThatOpensThreeCellsSendsThreeIconsAndUnlocksThemAtTheEnd) {
    ASSERT_EQ(Unlocked(), (std::vector<bool>{false, false, false, false}));
    // The flight has two stages, the icons' travel and then the fading of the covers. The cells
    // unlock only after the second, so the checks look between the stages and after both.
    icons->PlayCellUnlockFlight();
    EXPECT_TRUE(icons->CellUnlockRunning());
    EXPECT_EQ(ExpIcons().size(), 3u);
    RunFor(0.75);
    // The icons have landed; the covers are still fading.
    EXPECT_TRUE(ExpIcons().empty());
    // Landed icons go to a pool of their own, apart from the fly widgets.
    EXPECT_EQ(icons->PooledExpIcons(), 3);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{false, false, false, false}));
    RunFor(1.0);
    EXPECT_FALSE(icons->CellUnlockRunning());
    // The last cell needs level 9 and stays locked, which shows that the flight opens the cells
    // that are due and not the whole board.
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, false}));
    for (int x = 0; x < 3; ++x)
        EXPECT_NE(grid->GetCell(x, 0)->GetEntity(), nullptr) << x;
    // Nothing is left to open: a second call flies nothing.
    icons->PlayCellUnlockFlight();
    EXPECT_FALSE(icons->CellUnlockRunning());
    EXPECT_TRUE(ExpIcons().empty());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(FlyIconsCellsTest, StoppingOrRestartingTheFlightUnlocksAtOnce) {
    // The screen hides during the flight: its cells open at once.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    icons->PlayCellUnlockFlight();
    // At level 2 only the first cell is due, so one icon flies.
    EXPECT_EQ(ExpIcons().size(), 1u);
    RunFor(0.3);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{false, false, false, false}));
    // Stopping completes the flight and does not cancel it. The cell is open as soon as the call
    // returns, without another frame, and the icon is gone.
    icons->StopCellUnlockFlight();
    EXPECT_FALSE(icons->CellUnlockRunning());
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(ExpIcons().empty());

    // A new flight completes the running one first.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
    icons->PlayCellUnlockFlight();
    // The first cell is already open, so level 3 leaves two cells to fly to and not three.
    EXPECT_EQ(ExpIcons().size(), 2u);
    RunFor(0.3);
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 9);
    // The second call finds a flight 0.3 s old. It first opens that flight's two cells at once,
    // then starts a new one for the level 9 cell. A single icon afterwards means the old two were
    // taken away.
    icons->PlayCellUnlockFlight();
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(ExpIcons().size(), 1u);
    RunFor(1.8);
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(FlyIconsCellsTest, CellsOpenWhenTheScreenGoesDuringTheFlight) {
    icons->PlayCellUnlockFlight();
    // At 0.9 s the icons have landed but the covers are still fading, so this interrupts the
    // second stage, where the cells are still locked.
    RunFor(0.9);
    screen->GetNode()->Destroy();
    StepFrames(1);
    // Losing the nodes does not open the cells. That is left to the icons object, whose
    // destruction below must do it without the screen's nodes.
    EXPECT_EQ(Unlocked(), (std::vector<bool>{false, false, false, false}));
    icons.reset();
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, true, false}));
    // Gives any animation left behind time to run, so that an error from touching the destroyed
    // nodes would show up in the log.
    RunFor(1.0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(FlyIconsCellsTest, WithoutABoardNothingFlies) {
    MergeGameMgr::Instance().LeaveBoardScene();
    // With the board scene left there is no grid to look for cells in, so the call must return
    // without starting a flight.
    icons->PlayCellUnlockFlight();
    EXPECT_FALSE(icons->CellUnlockRunning());
    EXPECT_TRUE(ExpIcons().empty());
    // Enters the scene again so that the teardown starts from an entered board scene, as after the
    // other tests.
    MergeGameMgr::Instance().EnterBoardScene();
}

} // namespace
} // namespace Game::Testing
