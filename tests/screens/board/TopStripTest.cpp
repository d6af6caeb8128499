// The board screen's top strip: the top-node widget (nodes by kind, springy show and hide, the two-row grid, its
// width following its nodes), the upgrade and cache nodes, the gift entries, the strip layout where a hidden
// widget takes no room, the upgrade hint's sound, and the bag pulse.
#include "board/MergeGameMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/audio/SilentAudio.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/scene/Node.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameUpgradeWidget.h"
#include "screens/board/UIGameView.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIRedPointWidget.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

// Opens the board screen on a 5 by 5 board and checks its top strip through the widgets'
// positions, sizes and scales and through the sounds played. What the screen reads at opening,
// such as saved unlocks and gift times, has to be saved before Open(); later changes reach it by a
// refresh call, an event or its own one-second update. Sizes and strip positions are settled by
// the per-frame layout, so tests step a frame before reading them. The last count of affordable
// steps is static and outlives the screen, so it is reset around each test.
class TopStripTest : public ConfirmFixture {
protected:
    TopStripTest() {
        // Set in the constructor so that it is in place before ConfirmFixture::SetUp runs. It is
        // an assignment, not an addition, so it registers the engine, interface and confirm
        // components as well as the board's own.
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterConfirmScreens(*ctx.components);
            RegisterGameShowTxtComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
        };
    }

    void SetUp() override {
        ConfirmFixture::SetUp();
        // -1 stands for "no refresh yet"; the first refresh after it makes no sound, whatever it
        // counts.
        PlayerDataMgr::lastUpgradableBuildings = -1;
        UIGameView::Hooks hooks;
        // Reads the member at each call, so a test changes the answer by assigning to affordable
        // and refreshing again.
        hooks.collectUpgrades = [this](std::vector<UpgradeInfo>& list) {
            list.insert(list.end(), affordable.begin(), affordable.end());
        };
        UIGameView::SetHooks(std::move(hooks));
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it is dropped before the fixture goes away.
        UIGameView::SetHooks({});
        PlayerDataMgr::lastUpgradableBuildings = -1;
        ConfirmFixture::TearDown();
    }

    // Opening already does the first upgrade refresh with whatever affordable holds at that
    // moment, which uses up the silent one. The result may be null, so most callers assert on it.
    UIGameView* Open() {
        LoadBoard(5, 5);
        OpenScreen(UIId::Game);
        StepFrames(1);
        return UIMgr::Instance().GetView<UIGameView>(UIId::Game);
    }

    // Counts over the whole event log, so the result is a running total and not the sounds since
    // the last call.
    int HintSounds() {
        int n = 0;
        for (const auto& e : Backend().Audio().Events())
            n += e.kind == Engine::AudioEventKind::Play && e.clip == "SFX_MERGE_UI_HINT" ? 1 : 0;
        return n;
    }

    static float ScaleX(Engine::UiRect* rect) { return rect->GetNode()->LocalScale().x; }

    // What the map manager would answer: the building steps affordable now.
    std::vector<UpgradeInfo> affordable;
};

TEST_F(TopStripTest, ShowingAKindInItsStateOrOneNeverRegisteredChangesNothing) {
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    UIGameTopNodeWidget* nodes = view->TopNodeWidget();
    ASSERT_NE(nodes, nullptr);
    // Nothing waits and nothing is affordable: the screen hid both nodes at once.
    for (TopNodeKind kind : {TopNodeKind::Upgrade, TopNodeKind::Cache}) {
        EXPECT_FALSE(nodes->IsNodeShown(kind));
        // Asks for an animated hide of a node that is hidden already; no spring may start from it.
        nodes->SetNodeShown(kind, false, true);
        EXPECT_FALSE(nodes->IsNodeAnimating(kind));
    }
    const auto unknown = static_cast<TopNodeKind>(7);
    nodes->SetNodeShown(unknown, true, true);
    EXPECT_FALSE(nodes->IsNodeShown(unknown));
    EXPECT_FALSE(nodes->IsNodeAnimating(unknown));

    // A second node of a registered kind is refused: the first keeps its place.
    UIGameCacheWidget* cache = view->CacheWidgetView();
    Engine::Node* other = Ctx().templates->Spawn("UI_GAME_CACHE_WIDGET", nodes->GetNode());
    nodes->AddNode(TopNodeKind::Cache, other->GetOrAdd<UIGameCacheWidget>());
    // Shows by kind, which must reach the node registered first. Had the second taken over the
    // kind, the first would have kept its hidden scale.
    nodes->SetNodeShown(TopNodeKind::Cache, true, false);
    EXPECT_FLOAT_EQ(ScaleX(cache->Rect()), 1.f);
    EXPECT_FLOAT_EQ(ScaleX(other->Get<Engine::UiRect>()), 1.f) << "never touched";
}

TEST_F(TopStripTest, ShownNodesFillTheGridAndAHiddenOneMovesTheOthersOnlyWhenItsSpringEnds) {
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    UIGameTopNodeWidget* nodes = view->TopNodeWidget();
    Engine::UiRect* upgrade = view->UpgradeWidgetView()->Rect();
    Engine::UiRect* cache = view->CacheWidgetView()->Rect();
    nodes->SetNodeShown(TopNodeKind::Upgrade, true, false);
    nodes->SetNodeShown(TopNodeKind::Cache, true, false);
    // Cells fill downwards first: the first shown node at the top, the second one cell size along
    // y in the same column. Positions change within the call, while the width waits for the next
    // frame.
    EXPECT_EQ(upgrade->AnchorPos(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(cache->AnchorPos(), (Engine::Vec2{0, UIGameTopNodeWidget::CellSize}));
    StepFrames(1);
    EXPECT_FLOAT_EQ(nodes->Rect()->Size().x, upgrade->Size().x);

    nodes->SetNodeShown(TopNodeKind::Upgrade, false, true);
    // The state flips at once and the spring follows, so a node can be not shown and still
    // animating. The grid goes by the end of the spring, not by the state.
    EXPECT_FALSE(nodes->IsNodeShown(TopNodeKind::Upgrade));
    EXPECT_TRUE(nodes->IsNodeAnimating(TopNodeKind::Upgrade));
    RunFor(0.2);
    EXPECT_GT(ScaleX(upgrade), 0.f);
    EXPECT_EQ(cache->AnchorPos(), (Engine::Vec2{0, UIGameTopNodeWidget::CellSize})) << "still in its cell";
    // 0.6 s in all since the hide began, enough for the spring to end and the cache node to take
    // the first cell.
    RunFor(0.4);
    EXPECT_FALSE(nodes->IsNodeAnimating(TopNodeKind::Upgrade));
    EXPECT_FLOAT_EQ(ScaleX(upgrade), 0.f);
    EXPECT_EQ(cache->AnchorPos(), (Engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(nodes->Rect()->Size().x, cache->Size().x);

    // Both hidden: the width is the distance between the nodes' x, 0 when both sit at x = 0.
    nodes->SetNodeShown(TopNodeKind::Cache, false, false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(nodes->Rect()->Size().x, 0.f);
    // Moved by hand, as hidden nodes are not placed by the grid: x of 40 and 0 give a width of 40.
    upgrade->SetAnchorPos({40, 0});
    StepFrames(1);
    EXPECT_FLOAT_EQ(nodes->Rect()->Size().x, 40.f);

    // A show while the hide still plays lands the hide first and springs back to full width.
    nodes->SetNodeShown(TopNodeKind::Cache, true, true);
    RunFor(0.1);
    // The hide comes 0.1 s into the show and the new show in the same frame. The end scale must be
    // exactly 1, with nothing left over from the springs cut short.
    nodes->SetNodeShown(TopNodeKind::Cache, false, true);
    nodes->SetNodeShown(TopNodeKind::Cache, true, true);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(ScaleX(cache), 1.f);
    EXPECT_TRUE(nodes->IsNodeShown(TopNodeKind::Cache));
}

TEST_F(TopStripTest, TheUpgradeWidgetPicturesTheKindAndFallsBackToTheNullPicture) {
    UIGameView* view = Open();
    UIGameUpgradeWidget* upgrade = view->UpgradeWidgetView();
    ASSERT_NE(upgrade, nullptr);
    const Engine::AssetLists& assets = *Ctx().assets;
    struct Case {
        UpgradeKind kind;
        const char* sprite;
    };
    const Case cases[] = {
        {UpgradeKind::MiniGame, "UI_GAME_UPGRADE_ICON_MINIGAME"},
        {UpgradeKind::Upgrade, "UI_GAME_UPGRADE_ICON_UPGRADE"},
        {UpgradeKind::Upstage, "UI_GAME_UPGRADE_ICON_UPSTAGE"},
        {static_cast<UpgradeKind>(9), "SPRITE_COMMON_NULL"},
    };
    // Counts run 1, 11, 21, 31, so a label left from the case before cannot pass.
    int count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        upgrade->SetInfo({c.kind, 99}, count);
        EXPECT_EQ(upgrade->IconImg()->SpriteId(), assets.FindSprite(c.sprite));
        EXPECT_EQ(upgrade->CountTmpu()->Text(), std::to_string(count));
        count += 10;
    }
    // The loop ended on the null picture, so a real one is set again before its size is measured.
    upgrade->SetInfo({UpgradeKind::Upgrade, 99}, 1);
    EXPECT_EQ(upgrade->IconImg()->GetNode()->Get<Engine::UiRect>()->Size(), (Engine::Vec2{72, 72}))
        << "the picture at its own size";
}

TEST_F(TopStripTest, TheUpgradeHintSoundsOnlyWhenMoreStepsBecameAffordableAfterTheFirstRefresh) {
    // Without this unlock the hint stays hidden however many steps are affordable, as the end of
    // the test shows.
    SaveMgr::SetInt(Key::UnlockDressEntry, 1);
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    struct Step {
        const char* name;
        int level;
        int affordable;
        int sounds; // in all so far
        bool shown;
    };
    // The open itself was the first refresh (level 1, nothing affordable).
    const Step steps[] = {
        {"grew at level 1", 1, 2, 0, false},
        {"grew at level 2", 2, 3, 1, true},
        {"same count", 2, 3, 1, true},
        {"fewer", 2, 1, 1, true},
        {"grew again", 2, 2, 2, true},
        {"none left", 2, 0, 2, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SaveMgr::SetInt(Key::CurLevel, s.level);
        affordable.assign(static_cast<std::size_t>(s.affordable), {UpgradeKind::Upstage, 7});
        view->RefreshUpgradeNode(false);
        StepFrames(1); // one sound of a name a frame at most
        EXPECT_EQ(HintSounds(), s.sounds);
        EXPECT_EQ(view->IsTopNodeShown(TopNodeKind::Upgrade), s.shown);
        // The count is stored on every refresh, silent or not, and is what the next step is
        // compared with.
        EXPECT_EQ(PlayerDataMgr::lastUpgradableBuildings, s.affordable);
    }

    // A fresh start: the first refresh is silent whatever it finds.
    PlayerDataMgr::lastUpgradableBuildings = -1;
    // Four is more than -1, yet the total stays at 2: the starting value is not treated as a count
    // to grow from.
    affordable.assign(4, {UpgradeKind::Upgrade, 3});
    view->RefreshUpgradeNode(false);
    EXPECT_EQ(HintSounds(), 2);
    // The map still locked: the hint stays hidden.
    SaveMgr::SetInt(Key::UnlockDressEntry, 0);
    view->RefreshUpgradeNode(false);
    EXPECT_FALSE(view->IsTopNodeShown(TopNodeKind::Upgrade));
}

TEST_F(TopStripTest, TheStripLaysOutOnlyWhatIsShownAndHoldsStillWhileFrozen) {
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    UIGameGiftEntry* newbie = view->NewbieGiftEntry();
    UIGameGiftEntry* diamond = view->DiamondGiftEntry();
    ASSERT_NE(newbie, nullptr);
    ASSERT_NE(diamond, nullptr);
    EXPECT_FALSE(newbie->Shown());
    EXPECT_FALSE(diamond->Shown());
    Engine::UiRect* top = view->TopNodeWidget()->Rect();
    // Room taken along the strip: width plus gap, both times the scale. A widget sprung shut to
    // scale 0 therefore takes nothing, gap included, and its neighbours close up smoothly as it
    // shrinks.
    const auto extent = [](Engine::UiRect* rect) {
        return (rect->Size().x + UIGameView::TopStripGap) * rect->GetNode()->LocalScale().x;
    };
    const float start = UIGameView::TopStripStart;

    // Both top nodes hidden, no gift entry: only the top-node widget's gap before the orders.
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, start + extent(top));
    EXPECT_FLOAT_EQ(view->TopContentRect()->Size().x, start + extent(top) + UIGameView::TopStripGap);

    // The cache node shown: the top-node widget widens and the orders move on by as much, scaled.
    view->TopNodeWidget()->SetNodeShown(TopNodeKind::Cache, true, false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(top->Size().x, view->CacheWidgetView()->Rect()->Size().x);
    // The extent is read again after the frame, so it holds the widened size and the expected x
    // moves with it.
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, start + extent(top));

    // A gift entry shown takes its width and a gap; hidden it takes nothing.
    newbie->SetShown(true, false);
    StepFrames(1);
    // The entry stands where the orders stood a moment ago; the orders come after it.
    EXPECT_FLOAT_EQ(newbie->Rect()->AnchorPos().x, start + extent(top));
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x,
                    start + extent(top) + newbie->Rect()->Size().x + UIGameView::TopStripGap);
    newbie->SetShown(false, false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, start + extent(top));

    // Frozen: nothing moves and the strip keeps its width.
    const float width = view->TopContentRect()->Size().x;
    view->topLayoutFrozen = true;
    // Two changes that a running layout would act on: the orders pushed to 400 and an entry newly
    // shown. Neither may have any effect while frozen.
    view->OrdersRect()->SetAnchorPos({400, 0});
    diamond->SetShown(true, false);
    StepFrames(2);
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, 400.f);
    EXPECT_FLOAT_EQ(view->TopContentRect()->Size().x, width);
    view->topLayoutFrozen = false;
    StepFrames(1);
    // One frame after the thaw the orders are placed afresh, and the entry shown during the freeze
    // is now counted.
    EXPECT_FLOAT_EQ(view->OrdersRect()->AnchorPos().x, start + extent(top) + extent(diamond->Rect()));
}

TEST_F(TopStripTest, AGiftEntryStartsShownShowsItsGroupsFaceAndSpringsShutOnce) {
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    // A separate entry under the strip's content, apart from the two the view hands out.
    Engine::Node* node = Ctx().templates->Spawn("UI_GAME_GIFT_ENTRY", view->TopContentRect()->GetNode());
    UIGameGiftEntry* entry = node->GetOrAdd<UIGameGiftEntry>();
    struct Face {
        ShopGroupKind group;
        bool newbie, diamond;
    };
    // One entry goes through all three groups, so each Init must also switch off the face of the
    // group before. The daily gift has neither face.
    for (const Face& f : {Face{ShopGroupKind::NewbieShop, true, false}, Face{ShopGroupKind::DiamondGiftShop, false, true},
                          Face{ShopGroupKind::DailyGift, false, false}}) {
        SCOPED_TRACE(static_cast<int>(f.group));
        entry->Init(f.group);
        EXPECT_EQ(entry->NewbieGiftGo()->IsActiveSelf(), f.newbie);
        EXPECT_EQ(entry->DiamondGiftGo()->IsActiveSelf(), f.diamond);
    }

    EXPECT_TRUE(entry->Shown());
    entry->SetShown(true, true);
    EXPECT_FALSE(entry->Animating()) << "a new entry counts as shown";

    entry->SetShown(false, true);
    RunFor(0.2);
    // The entry is already marked hidden, so this call changes nothing. The checks below find the
    // spring over 0.6 s after the first hide.
    entry->SetShown(false, true);
    EXPECT_TRUE(entry->Animating()) << "the second hide leaves the first running";
    RunFor(0.4);
    EXPECT_FALSE(entry->Animating());
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.f);
    entry->SetShown(true, false);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.f);
}

TEST_F(TopStripTest, TheDiamondGiftEntryFollowsItsWindowEverySecondWithItsTimeLeft) {
    // 3600 + 125 s is 1 h 2 min 5 s. The device clock runs on between this line and the reading of
    // the label, so one second less is accepted too.
    SaveMgr::SetDateTime(Key::DiamondGiftHideTime, GameClock::DeviceUtcNow().AddSeconds(3600 + 125));
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    UIGameGiftEntry* diamond = view->DiamondGiftEntry();
    ASSERT_TRUE(diamond->Shown());
    const std::string shown = diamond->TimeLeftTmpu()->Text();
    EXPECT_TRUE(shown == "1h 2m 5s" || shown == "1h 2m 4s") << shown;
    EXPECT_TRUE(diamond->DiamondGiftGo()->IsActiveSelf());

    // Bought: within a second the entry springs shut, and the orders take its place.
    SaveMgr::SetBool(Key::DiamondGiftHasBuy, true);
    // Longer than the one-second update, so at least one falls inside it. The entry counts as
    // hidden from then on, and the next wait lets its spring finish.
    RunFor(1.2);
    EXPECT_FALSE(diamond->Shown());
    RunFor(0.6);
    EXPECT_FLOAT_EQ(diamond->GetNode()->LocalScale().x, 0.f);
}

TEST_F(TopStripTest, TheBagPulsesOnTheHintEventAndComesBackToItsSize) {
    // Saved before the screen opens, so the bag entry is unlocked when the view sets itself up.
    SaveMgr::SetInt(Key::UnlockInventoryEntry, 1);
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    Engine::Node* bag = view->BagBtn()->GetNode();
    ZEventSystem::Dispatch(ZEventType::OnShowInventoryHintAnim, Args(true));
    float largest = 1;
    // Follows the pulse frame by frame to catch its peak, and checks the lower bound on each
    // frame, since a dip between two samples would go unseen.
    for (int i = 0; i < 90; ++i) {
        StepFrames(1);
        largest = std::max(largest, bag->LocalScale().x);
        EXPECT_GE(bag->LocalScale().x, 0.95f);
    }
    EXPECT_GT(largest, 1.05f);
    EXPECT_LE(largest, 1.0f + UIGameView::BagPulseAmplitude * 1.2f) << "out-back overshoots a little at most";
    ZEventSystem::Dispatch(ZEventType::OnShowInventoryHintAnim, Args(false));
    StepFrames(2);
    // The stop event can come at any point of a pulse, so the scale must be put back to 1 and not
    // left where it was.
    EXPECT_FLOAT_EQ(bag->LocalScale().x, 1.f);
}

TEST_F(TopStripTest, TheMapRedDotIsMadeHiddenAndHiddenAgainOnCoinChanges) {
    UIGameView* view = Open();
    ASSERT_NE(view, nullptr);
    UIRedPointWidget* dot = view->MapRedDot();
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->GetNode()->IsActiveSelf());
    // Hidden, it rests: its bounce would move it (and lay the screen out) every frame.
    const Engine::Vec2 resting = dot->Dot()->AnchorPos();
    for (int i = 0; i < 20; ++i) {
        StepFrames(1);
        // Exact equality on every frame, so even a slight drift of a hidden dot fails.
        EXPECT_EQ(dot->Dot()->AnchorPos(), resting);
    }
    dot->SetShown(true);
    RunFor(0.2);
    EXPECT_GT(dot->Dot()->AnchorPos().y, resting.y) << "shown, it bounces";
    // No frame is stepped before the check: the dot is hidden within the dispatch itself.
    ZEventSystem::Dispatch(ZEventType::OnPropChange, Args(PropType::Money, 10, 5));
    EXPECT_FALSE(dot->GetNode()->IsActiveSelf());
}

} // namespace
} // namespace Game::Testing
