// The board manager: scene objects, taps, drags and drops, texts and tips, sales and rewards, board switches.
#include "GameMgrFixture.h"

#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteVisual.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

using Testing::GameMgrFixture;
using GameMgrTest = GameMgrFixture;

// SetUp has already entered the board scene, so the first half only inspects it. The second half
// leaves by hand and checks what the manager answers when there is no scene behind it: a null
// grid, an empty board name and default camera values.
TEST_F(GameMgrTest, TheBoardSceneHasItsObjectsAndLeavingDropsThem) {
    EXPECT_NE(Mgr().Grid(), nullptr);
    EXPECT_NE(Ctx().scenes->FindNode("ParticleRoot"), nullptr);
    EXPECT_NE(Ctx().scenes->FindNode("GameCamera"), nullptr);
    EXPECT_NE(Ctx().scenes->FindNode("GameDragCamera"), nullptr);
    Engine::Node* combine = Ctx().scenes->FindNode(MergeEffectCombine::kNodeName);
    ASSERT_NE(combine, nullptr);
    EXPECT_NE(combine->Get<MergeEffectCombine>(), nullptr);
    EXPECT_EQ(combine->ChildCount(), 3); // the three indicator effects, inactive
    EXPECT_TRUE(MergeTouchInput::Instance().IsStarted());
    // 6.4 is the size on entry and also the answer expected after leaving; the scene-loss test at
    // the end expects it again once the camera node has been destroyed.
    EXPECT_FLOAT_EQ(Mgr().GetCameraSize(), 6.4f);

    // A round trip through both conversions proves that each undoes the other without fixing any
    // pixel position. The tolerance absorbs float rounding.
    const Engine::Vec2 screen = Mgr().WorldToScreen({1.0f, -2.0f});
    const Engine::Vec2 back = Mgr().ScreenToWorld(screen);
    EXPECT_NEAR(back.x, 1.0f, 1e-3f);
    EXPECT_NEAR(back.y, -2.0f, 1e-3f);

    Mgr().LeaveBoardScene();
    // One frame passes before the nodes are looked up, so the check does not depend on their being
    // removed within the call itself.
    StepFrames(1);
    EXPECT_EQ(Mgr().Grid(), nullptr);
    EXPECT_TRUE(Mgr().BoardName().empty());
    EXPECT_FALSE(MergeTouchInput::Instance().IsStarted());
    EXPECT_EQ(Ctx().scenes->FindNode(MergeEffectCombine::kNodeName), nullptr);
    EXPECT_FLOAT_EQ(Mgr().GetCameraSize(), 6.4f);
    // The screen point is not zero, so an x of 0 cannot be the input handed back: without a scene
    // the conversion answers with a default.
    EXPECT_EQ(Mgr().ScreenToWorld({10, 10}).x, 0.0f);
    Mgr().EnterBoardScene(); // for the tear-down
}

TEST_F(GameMgrTest, BoardKeysTable) {
    struct Case {
        std::string_view board;
        PlayerDataKey cache;
        PlayerDataKey orders;
    };
    // The match is on the exact board name. An unknown name and the empty one both give None for
    // the cache and the orders, so neither falls back to the keys of a real board.
    const std::vector<Case> cases = {{"main", PlayerDataKey::CacheMain, PlayerDataKey::CurOrderMain},
                                     {"massion", PlayerDataKey::CacheMassion, PlayerDataKey::CurOrderMassion},
                                     {"other", PlayerDataKey::None, PlayerDataKey::None},
                                     {"", PlayerDataKey::None, PlayerDataKey::None}};
    for (const Case& c : cases) {
        const BoardDataKeys keys = Mgr().GetBoardKeys(c.board);
        EXPECT_EQ(keys.cache, c.cache) << c.board;
        EXPECT_EQ(keys.currentOrders, c.orders) << c.board;
    }
}

// Runs each listed reason through ShowTip on one open cell and compares the whole list of recorded
// texts, so a second text for the same tip would fail as well.
TEST_F(GameMgrTest, TipsTable) {
    struct Case {
        MergeTipReason reason;
        const char* key; // "" = no text
    };
    const std::vector<Case> cases = {
        {MergeTipReason::NotEnough, "EntityNotEnough"},
        {MergeTipReason::Charging, "CreatorCharging"},
        {MergeTipReason::GridFull, "CreateorGridFull"},
        {MergeTipReason::NoFormula, ""},
        {MergeTipReason::NoEnergy, ""},
        {MergeTipReason::BoxLocked, "BoxLocked"},
        {MergeTipReason::AnotherBoxUnlocking, "AnotherBoxUnlocking"},
        {MergeTipReason::InventoryFull, "InventoryFull"},
        {MergeTipReason::Disable, ""},
        {MergeTipReason::LockByLevel, "CellLockedByLevel"},
        {MergeTipReason::None, ""},
        {MergeTipReason::Success, ""},
    };
    // NoEnergy shows no text but calls this hook. The count is checked once after the whole table,
    // so 1 also means that no other reason opened the chain.
    int noEnergyChains = 0;
    MergeGameMgr::Hooks hooks;
    hooks.openNoEnergyChain = [&] { ++noEnergyChains; };
    MergeGameMgr::SetHooks(hooks);
    MergeCell* cell = HandCell(1, 1, true);
    for (const Case& c : cases) {
        events.clear();
        Mgr().ShowTip(cell, c.reason);
        const std::vector<std::string> expected =
            std::string_view(c.key).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key};
        EXPECT_EQ(ShownTexts(), expected) << static_cast<int>(c.reason);
    }
    EXPECT_EQ(noEnergyChains, 1);
    // NotEnough does show a text in the table above, so the silence here comes from the null cell
    // alone.
    events.clear();
    Mgr().ShowTip(nullptr, MergeTipReason::NotEnough);
    EXPECT_TRUE(ShownTexts().empty());
}

// The item level counts from 0 while the text keys count from 1: level 2 gives "PopOnSpawnAtLv3"
// and level 4 gives "PopOnSpawnAtLv5". Levels 1 and 5 lie just outside that range and show
// nothing, and level 3 without popOnSpawn shows nothing either.
TEST_F(GameMgrTest, SpawnPopTextsTable) {
    struct Case {
        int level;
        bool isNew;
        bool popOnSpawn;
        const char* key;
        BoardTextColour colour;
    };
    const std::vector<Case> cases = {
        {0, true, false, "NewItem", BoardTextColour::Blue},
        {2, false, true, "PopOnSpawnAtLv3", BoardTextColour::Purple},
        {3, false, true, "PopOnSpawnAtLv4", BoardTextColour::Blue},
        {4, false, true, "PopOnSpawnAtLv5", BoardTextColour::Yellow},
        {5, false, true, "", BoardTextColour::Normal}, // level index 5 shows nothing
        {1, false, true, "", BoardTextColour::Normal},
        {3, false, false, "", BoardTextColour::Normal},
    };
    MergeCell* cell = HandCell(2, 2, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MergeEntity* item = HandItem(1001, c.level, cell);
        // Cleared after the item is made and placed, so that only events of the pop text itself
        // are counted.
        events.clear();
        Mgr().ShowSpawnPopText(item, c.isNew, c.popOnSpawn);
        const auto shown = EventsOf(ZEventType::OnGameShowText);
        if (std::string_view(c.key).empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            // The event's arguments are read by position: 1 is the text key and 2 the colour. The
            // side hint at position 3 has its own test, TextsAtTheBoardEdgesCarryASideHint.
            EXPECT_EQ(ArgAt<std::string>(shown[0], 1), c.key);
            EXPECT_EQ(shown[0].at(2).Get<BoardTextColour>(), c.colour);
        }
        // The cell lets go of the item before it returns to the pool. The same cell serves the
        // next case, so it must not keep a pointer to a released item.
        cell->SetEntity(nullptr);
        MergeEntity::Release(item);
    }
    // While the guide runs, no pop texts.
    MergeGameMgr::Hooks hooks;
    // The first row of the table shows that a new item at level 0 gets a text, so with both flags
    // set it is the running guide that keeps this one quiet.
    hooks.guideRunning = [] { return true; };
    MergeGameMgr::SetHooks(hooks);
    MergeEntity* item = HandItem(1001, 0, cell);
    events.clear();
    Mgr().ShowSpawnPopText(item, true, true);
    EXPECT_TRUE(ShownTexts().empty());
    cell->SetEntity(nullptr);
    MergeEntity::Release(item);
}

TEST_F(GameMgrTest, TapsOnCellsWithoutItems) {
    struct Case {
        const char* name;
        bool open;
        int unlockLevel;
        bool blocked;
        std::vector<std::string> texts;
    };
    // The unlock level separates the cases: 5 gives the cover a level to wait for, 0 writes an
    // unlock entry with level 0, and -1 makes HandCell leave the entry out. Only the first one
    // explains itself with a text.
    const std::vector<Case> cases = {
        {"a cover with an unlock level tells why", false, 5, false, {"CellLockedByLevel"}},
        {"a cover without one only shakes", false, 0, false, {}},
        {"a blocked cell does nothing", false, -1, true, {}},
        {"an open empty cell does nothing", true, -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Each case gets a cell of its own. HandCell remembers them all, and TearDown releases
        // them.
        Mgr().OnCellTapped(HandCell(1, 1, c.open, c.unlockLevel, c.blocked));
        EXPECT_EQ(ShownTexts(), c.texts);
        EXPECT_TRUE(EventsOf(ZEventType::OnTouchEntity).empty());
        EXPECT_EQ(Mgr().SelectedEntity(), nullptr);
    }
    // No expectation follows: the test passes if a tap on no cell returns without a crash.
    Mgr().OnCellTapped(nullptr);
}

TEST_F(GameMgrTest, AFirstTapSelectsAndShowsTheSelector) {
    MergeCell* cell = HandCell(1, 1, true);
    MergeEntity* item = HandItem(1001, 0, cell);
    Mgr().OnCellTapped(cell);
    EXPECT_EQ(Mgr().SelectedEntity(), item);
    EXPECT_EQ(EventsOf(ZEventType::OnTouchEntity).size(), 1u);
    ASSERT_FALSE(EventsOf(ZEventType::OnShowEntityInfo).empty());
    EXPECT_EQ(EventsOf(ZEventType::OnShowEntityInfo).back().at(0).Get<MergeEntity*>(), item);
    // The selector is found by its node name "show" somewhere below the grid's root. A missing
    // root gives null, which the assertion reports instead of crashing.
    Engine::Node* selector = Mgr().Grid()->Root() ? Mgr().Grid()->Root()->FindDescendant("show") : nullptr;
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->IsActiveInTree());
    RunFor(2); // the intro ends, the loop runs; the frame stays between 0.97 and 1.05
    // The pulse is applied to the parent of the "show" node, so the scale is read there. The
    // bounds leave 0.001 on each side of 0.97 and 1.05 for rounding.
    const float scale = selector->Parent()->LocalScale().x;
    EXPECT_GE(scale, 0.969f);
    EXPECT_LE(scale, 1.051f);

    // The item leaves the board: the selection goes.
    Mgr().OnEntityRemoved(item);
    // The item still sits in the cell at this point, so it is the OnEntityRemoved call alone that
    // clears the selection and hides the selector.
    EXPECT_EQ(Mgr().SelectedEntity(), nullptr);
    EXPECT_FALSE(selector->IsActiveInTree());
    cell->SetEntity(nullptr);
    MergeEntity::Release(item);
}

TEST_F(GameMgrTest, GuideLocksAndGuideItemsRestrictTaps) {
    MergeCell* cell = HandCell(1, 1, true);
    MergeEntity* item = HandItem(1001, 0, cell);
    MergeEntity* other = HandItem(1001, 1, nullptr);
    Mgr().AddGuideEntity(other);
    // Added twice on purpose: a single ClearGuideEntities must still leave the list empty, with no
    // second entry behind.
    Mgr().AddGuideEntity(other);
    EXPECT_TRUE(Mgr().HasGuideEntities());
    EXPECT_TRUE(Mgr().IsGuideEntity(other));
    EXPECT_FALSE(Mgr().IsGuideEntity(item));
    EXPECT_FALSE(Mgr().IsGuideEntity(nullptr));
    Mgr().ClearGuideEntities();
    EXPECT_FALSE(Mgr().HasGuideEntities());

    // The lock does not swallow taps: both are reported through OnTouchEntity, and the item stays
    // selected after the second one.
    Mgr().tapLocked = true;
    Mgr().OnCellTapped(cell);
    Mgr().OnCellTapped(cell); // a tap only selects
    EXPECT_EQ(Mgr().SelectedEntity(), item);
    EXPECT_EQ(EventsOf(ZEventType::OnTouchEntity).size(), 2u);
    // The selection is dropped before the item is released, so that the manager does not keep
    // pointing at an item that is back in the pool.
    Mgr().Select(nullptr);
    cell->SetEntity(nullptr);
    MergeEntity::Release(item);
    MergeEntity::Release(other);
}

TEST_F(GameMgrTest, TheMergeIndicatorShowsOneEffectAndScalesInAndOut) {
    Engine::Node* combine = Ctx().scenes->FindNode(MergeEffectCombine::kNodeName);
    ASSERT_NE(combine, nullptr);
    ASSERT_EQ(combine->ChildCount(), 3);
    EXPECT_FLOAT_EQ(combine->LocalScale().x, 0.0f);
    MergeCell* cell = HandCell(1, 1, true);

    struct Case {
        PrefabName effect;
        int shownChild; // order of Init: normal, speed-up, creator
    };
    // None stands for the ordinary merge effect here, not for hiding; hiding takes a null cell, as
    // at the end of the test.
    for (const Case& c : {Case{PrefabName::None, 0}, Case{PrefabName::EFFECT_CLOCK_SPEEDUP, 1},
                          Case{PrefabName::EFFECT_CREATOR_IDLE, 2}}) {
        Mgr().ShowMergeIndicator(cell, c.effect);
        // In 0.3 s that speed would cover 1.5 units, so a scale of exactly 1 also shows that the
        // growth stops at full size.
        RunFor(0.3f); // 5 units a second: 0 -> 1 within 0.2 s
        EXPECT_FLOAT_EQ(combine->LocalScale().x, 1.0f);
        // All three children are checked after each call, so the effect of the previous case must
        // have been switched off when the new one came on.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(combine->Child(i)->IsActiveSelf(), i == c.shownChild) << i;
    }
    // The way out follows the same rule: 0.3 s is longer than the shrinking needs, and the scale
    // must stop at 0 instead of turning negative.
    Mgr().ShowMergeIndicator(nullptr, PrefabName::None);
    RunFor(0.3f);
    EXPECT_FLOAT_EQ(combine->LocalScale().x, 0.0f);
}

TEST_F(GameMgrTest, TheFirstEntryOfTheDayRecordsThePlayTime) {
    MergeGameMgr::Hooks hooks;
    float playTime = 42;
    hooks.mergePlayTime = [&] { return playTime; };
    MergeGameMgr::SetHooks(hooks);
    struct Case {
        const char* board;
        float stored;
        float expected;
    };
    // A stored time of 0 or -1 counts as not recorded yet and is replaced by the hook's 42, while
    // 7 is kept. The empty name behaves like "main" here, and entering "massion" leaves the stored
    // 0 alone.
    for (const Case& c : {Case{"", 0, 42}, Case{"main", -1, 42}, Case{"main", 7, 7}, Case{"massion", 0, 0}}) {
        SaveMgr::SetFloat(PlayerDataKey::EnterMergeTimePerDay, c.stored);
        events.clear();
        Mgr().EnterBoard(c.board);
        EXPECT_FLOAT_EQ(SaveMgr::GetFloat(PlayerDataKey::EnterMergeTimePerDay), c.expected) << c.board;
        // No frame is stepped between EnterBoard and these checks, so the entry has to be finished
        // when the call returns.
        EXPECT_FALSE(Mgr().IsEnteringBoard());
        EXPECT_EQ(EventsOf(ZEventType::OnCheckUnlockCell).size(), 1u); // the routine ran in one step
    }
}

TEST_F(GameMgrTest, CoverCheckAndOrderCheck) {
    Mgr().CheckUnlockCells();
    EXPECT_EQ(EventsOf(ZEventType::OnCheckUnlockCell).size(), 1u);
    // The events are not cleared in between, so a count that stays at 1 means the second check was
    // held back while the main view is shown.
    Mgr().mainViewShown = true; // the town screen is open
    Mgr().CheckUnlockCells();
    EXPECT_EQ(EventsOf(ZEventType::OnCheckUnlockCell).size(), 1u);
    // The main view is still shown here: it holds back the cover check but not the request to
    // check the orders.
    Mgr().RequestOrderCheck();
    EXPECT_EQ(EventsOf(ZEventType::RequestCheckOrdersState).size(), 1u);
}

TEST_F(GameMgrTest, RewardsAwayFromTheMainBoardWaitForIt) {
    // Starts from an empty list, because the comparison at the end covers its whole content.
    PlayerDataMgr::GetPendingRewards("main").clear();
    MergeProto::MergePropConfig prop;
    prop.set_entityid(1001);
    prop.set_entitylv(2);
    prop.set_count(0); // at least one
    Mgr().GiveReward(&prop, EntityCreateReason::UnKnown);

    MergeProto::MergeOrderEntity entity;
    entity.set_id(1002);
    entity.set_lv(1);
    entity.set_count(2);
    Mgr().GiveReward(&entity, EntityCreateReason::UnKnown);

    MergeProto::MergePropConfig resource;
    resource.set_isprop(true);
    resource.set_entityid(1003);
    resource.set_count(5);
    Mgr().GiveReward(&resource, EntityCreateReason::UnKnown); // a resource is no item
    // GiveReward takes more than one pointer type, so a bare nullptr would not tell the compiler
    // which overload is meant; the cast picks one. The call must add nothing.
    Mgr().GiveReward(static_cast<const MergeProto::MergePropConfig*>(nullptr), EntityCreateReason::UnKnown);

    // The list is flat, an id followed by a level for each single item. Count 0 still gives one
    // pair (1001, 2), count 2 gives the pair (1002, 1) twice, and the resource and the null reward
    // leave no trace.
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"), (std::vector<std::int32_t>{1001, 2, 1002, 1, 1002, 1}));
    EXPECT_TRUE(PlayerDataMgr::GetPendingRewards("massion").empty());
}

TEST_F(GameMgrTest, PrivilegeItemsGoBackToTheInventoryThenTheCache) {
    MergeGrid* grid = Mgr().Grid();
    std::vector<MergeEntity*> made;
    // The index in `made` tells where an item started: 0 to 2 in the ordinary inventory, 3 to 6 in
    // the privilege one. The checks below follow the items by these numbers.
    for (int i = 0; i < 3; ++i)
        grid->MutableInventory().push_back(made.emplace_back(HandItem(1001, i, nullptr)));
    for (int i = 0; i < 4; ++i)
        grid->MutablePrivilegeInventory().push_back(made.emplace_back(HandItem(1002, i, nullptr)));

    bool active = true;
    MergeGameMgr::Hooks hooks;
    hooks.inventoryPrivilegeActive = [&] { return active; };
    MergeGameMgr::SetHooks(hooks);
    Mgr().ReturnPrivilegeItems();
    EXPECT_EQ(grid->PrivilegeInventory().size(), 4u); // still active: nothing moves

    active = false;
    // With the privilege over, its four items move in order. The inventory already holds three and
    // ends with five, so made[3] and made[4] fit, and made[5] and made[6] go on to the cache.
    Mgr().ReturnPrivilegeItems();
    EXPECT_TRUE(grid->PrivilegeInventory().empty());
    ASSERT_EQ(grid->Inventory().size(), 5u);
    EXPECT_EQ(grid->Inventory()[3], made[3]);
    EXPECT_EQ(grid->Inventory()[4], made[4]);
    ASSERT_EQ(grid->Cache().size(), 2u);
    EXPECT_EQ(grid->Cache()[0], made[5]);
    // Two items reached the cache, but the list is refreshed once for the whole move.
    EXPECT_EQ(EventsOf(ZEventType::OnRefreshCacheList).size(), 1u);

    // The grid's lists are emptied before the items are released, so the grid holds no pointers to
    // pooled items when the scene is left.
    grid->MutableInventory().clear();
    grid->MutableCache().clear();
    for (MergeEntity* item : made)
        MergeEntity::Release(item);
}

TEST_F(GameMgrTest, SwitchBoardPicksTheFirstConfiguredBoardAndIgnoresTheSameOrAnUnknownOne) {
    const auto& boards = ConfigMgr::Instance().Boards;
    ASSERT_TRUE(boards && boards->list_size() > 0);
    Mgr().SwitchBoard("");
    EXPECT_EQ(Mgr().BoardName(), boards->list(0));
    Mgr().SwitchBoard(boards->list(0));
    EXPECT_EQ(Mgr().BoardName(), boards->list(0));
    // Clears earlier messages, so that the error found below can only come from the failed switch.
    Logs().Clear();
    Mgr().SwitchBoard("no_such_board");
    // A switch to a board without a configuration must leave the current board in place, not end
    // with no board at all.
    EXPECT_EQ(Mgr().BoardName(), boards->list(0));
    EXPECT_TRUE(Logs().Contains("no grid configuration for no_such_board", Engine::LogLevel::Error));
}

// --- with a laid-out board and configured items (the grid and the item logic) ---

class GameMgrBoardTest : public GameMgrFixture {
protected:
    // The order matters: the base SetUp loads the configuration and moves into the test's own
    // folder, then the boards are written there, and only then does SwitchBoard read one. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        GameMgrFixture::SetUp();
        chain = PlainChain(3);
        ASSERT_NE(chain.first, 0) << "the shipped content has no plain chain";
        WriteBoard("main", 3, 2);
        WriteBoard("massion", 2, 2);
        Mgr().SwitchBoard("main");
        ASSERT_EQ(Mgr().BoardName(), "main");
    }
    // Looks the cell up on the manager's current grid at each call, so after a SwitchBoard the
    // same coordinates mean a cell of the new board.
    MergeCell* Cell(int x, int y) const { return Mgr().Grid()->GetCell(x, y); }
    // Starts a drag on (fx, fy) and drops it on the cell (tx, ty) (none when off the board).
    void DragAndDrop(int fx, int fy, int tx, int ty) {
        // Calls the manager's three drag handlers directly, in the order of a real drag, so these
        // tests need no screen positions. TapAndDragThroughTheTouchInput covers the way through
        // the touch input.
        Mgr().OnDragStarted(Cell(fx, fy));
        // The bounds are checked before the cell is fetched. Off the board the handlers get a null
        // cell, and the move gets a point away from the small test boards.
        MergeCell* target = Mgr().Grid()->InBounds(tx, ty) ? Cell(tx, ty) : nullptr;
        Mgr().OnDragMoved(target ? target->Position() : Engine::Vec2{9, 9}, target);
        Mgr().OnDragEnded(target);
    }
    // Counts from the start of the test or from the last events.clear(), so the expected number
    // grows with each drag.
    std::size_t StopDrags() const { return EventsOf(ZEventType::OnStopDragEntity).size(); }

    // The group id of a plain chain and the number of its levels that were checked, here 3. Items
    // are therefore spawned with `first` as the id and levels 0 to 2; `second` is not the level of
    // any item.
    std::pair<int, int> chain;
};

TEST_F(GameMgrBoardTest, DropOnItsOwnCellReturnsAndSelects) {
    MergeEntity* item = Spawn(chain.first, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    DragAndDrop(0, 0, 0, 0);
    EXPECT_EQ(item->Cell(), Cell(0, 0));
    EXPECT_EQ(Mgr().SelectedEntity(), item);
    EXPECT_EQ(Mgr().DraggedEntity(), nullptr);
    // The drag is reported as ended even though the item did not change its place.
    EXPECT_EQ(StopDrags(), 1u);
}

TEST_F(GameMgrBoardTest, DropsOnEmptyCoveredAndOffBoardCells) {
    // Replaces the board written by SetUp before switching to it: one row of three cells, with the
    // cell at x = 2 covered and its unlock level 0.
    WriteBoard("massion", 3, 1, {{2, 0, false, 0}});
    Mgr().SwitchBoard("massion");
    MergeEntity* item = Spawn(chain.first, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    DragAndDrop(0, 0, 2, 0); // covered: back
    EXPECT_EQ(item->Cell(), Cell(0, 0));
    DragAndDrop(0, 0, 5, 5); // off the board: back
    EXPECT_EQ(item->Cell(), Cell(0, 0));
    DragAndDrop(0, 0, 1, 0); // open and empty: moves
    EXPECT_EQ(item->Cell(), Cell(1, 0));
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    // Three drags, two of them refused, and each ended exactly once.
    EXPECT_EQ(StopDrags(), 3u);
}

TEST_F(GameMgrBoardTest, AMergeThatDestroysTheDraggedItemEndsTheDragOnce) {
    ASSERT_NE(Spawn(chain.first, 0, 0, 0), nullptr);
    ASSERT_NE(Spawn(chain.first, 0, 1, 0), nullptr);
    DragAndDrop(0, 0, 1, 0);
    // The result is read from the target cell, because the dragged item does not survive the merge
    // and its pointer would be useless here. Two items of level 0 leave one of level 1.
    MergeEntity* merged = Cell(1, 0)->GetEntity();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->Level(), 1);
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    EXPECT_EQ(Mgr().SelectedEntity(), merged);
    EXPECT_EQ(Mgr().DraggedEntity(), nullptr);
    EXPECT_EQ(StopDrags(), 1u);
}

TEST_F(GameMgrBoardTest, AMergeOpensOnlyTheNeighbourCoversWithoutAnUnlockLevel) {
    // Both covers touch (1, 0), where the merge takes place: the one at (2, 0) has unlock level 0
    // and opens, the one at (1, 1) has level 5 and stays shut.
    WriteBoard("massion", 3, 2, {{2, 0, false, 0}, {1, 1, false, 5}});
    Mgr().SwitchBoard("massion");
    ASSERT_NE(Spawn(chain.first, 0, 0, 0), nullptr);
    ASSERT_NE(Spawn(chain.first, 0, 1, 0), nullptr);
    DragAndDrop(0, 0, 1, 0);
    EXPECT_TRUE(Cell(2, 0)->IsOpen());
    EXPECT_FALSE(Cell(1, 1)->IsOpen());
}

TEST_F(GameMgrBoardTest, AnUnmergeableDropOnAFullBoardPushesTheTargetIntoTheFreedCell) {
    // Every cell full; the dragged item and the target differ, so they cannot merge.
    MergeEntity* dragged = Spawn(chain.first, 0, 0, 0);
    MergeEntity* target = Spawn(chain.first, 1, 2, 1);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {0, 1}, {1, 1}})
        ASSERT_NE(Spawn(chain.first, 2, x, y), nullptr);
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(target, nullptr);
    // All six cells of the 3 x 2 board are taken, so the only place for the pushed target is (0,
    // 0), which the dragged item leaves behind.
    DragAndDrop(0, 0, 2, 1);
    EXPECT_EQ(dragged->Cell(), Cell(2, 1));
    EXPECT_EQ(target->Cell(), Cell(0, 0));
    EXPECT_EQ(Mgr().SelectedEntity(), dragged);
    EXPECT_EQ(StopDrags(), 1u);
}

TEST_F(GameMgrBoardTest, ADropOnATargetStillFlyingBackReturnsTheDraggedItem) {
    MergeEntity* dragged = Spawn(chain.first, 0, 0, 0);
    MergeEntity* target = Spawn(chain.first, 1, 1, 0);
    ASSERT_NE(dragged, nullptr);
    ASSERT_NE(target, nullptr);
    target->ReturnToCell(); // flying back to its cell for 0.4 s
    // Guards the setup: no frame runs between this check and the drop, so the target is still in
    // flight when the dragged item arrives. The two levels differ, which rules out a merge.
    ASSERT_TRUE(target->IsMoving());
    DragAndDrop(0, 0, 1, 0);
    EXPECT_EQ(dragged->Cell(), Cell(0, 0));
    EXPECT_EQ(target->Cell(), Cell(1, 0));
    EXPECT_EQ(Mgr().SelectedEntity(), dragged);
}

TEST_F(GameMgrBoardTest, OverAFullInventoryTheDropContinuesOnTheCell) {
    MergeGrid* grid = Mgr().Grid();
    std::vector<MergeEntity*> stored;
    // Filled up to whatever capacity the grid reports, so the test does not depend on a fixed
    // number of slots. The items are kept in `stored` because the test has to release them itself.
    while (static_cast<int>(grid->Inventory().size()) < grid->GetInventoryCapacity())
        grid->MutableInventory().push_back(stored.emplace_back(HandItem(chain.first, 0, nullptr)));
    MergeEntity* item = Spawn(chain.first, 1, 0, 0);
    ASSERT_NE(item, nullptr);
    Mgr().pointerOverInventory = true;
    DragAndDrop(0, 0, 1, 0);
    EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"InventoryFull"}));
    EXPECT_EQ(item->Cell(), Cell(1, 0)); // an ordinary drop on the cell under the pointer
    EXPECT_EQ(StopDrags(), 1u);

    // With room the item goes in, and the drop ends there without OnStopDragEntity.
    grid->MutableInventory().clear();
    for (MergeEntity* each : stored)
        MergeEntity::Release(each);
    // The pointer still counts as over the inventory, which now has room, so the target cell (2,
    // 0) is ignored. The item then has no cell, and the count of ended drags stays at 1.
    DragAndDrop(1, 0, 2, 0);
    EXPECT_EQ(item->Cell(), nullptr);
    ASSERT_EQ(grid->Inventory().size(), 1u);
    EXPECT_EQ(StopDrags(), 1u);
    EXPECT_EQ(Mgr().DraggedEntity(), nullptr);
}

TEST_F(GameMgrBoardTest, TapAndDragThroughTheTouchInput) {
    MergeEntity* item = Spawn(chain.first, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    StepFrames(2);
    // Screen positions come from the cells through the manager's own camera conversion, so the
    // simulated pointer meets the cells wherever the camera shows them.
    const auto screenOf = [&](int x, int y) {
        const Engine::Vec2 p = Cell(x, y)->Position();
        return Mgr().WorldToScreen(p);
    };
    Tap(screenOf(0, 0));
    EXPECT_EQ(Mgr().SelectedEntity(), item);
    Drag(screenOf(0, 0), screenOf(2, 1), 6);
    EXPECT_EQ(item->Cell(), Cell(2, 1));
    EXPECT_EQ(StopDrags(), 1u);
}

TEST_F(GameMgrBoardTest, SellingTwiceAndUndoingBringsBackOnlyTheSecond) {
    MergeEntity* first = Spawn(chain.first, 0, 0, 0);
    MergeEntity* second = Spawn(chain.first, 1, 1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The prices are read before the sales, because the first item goes back to its pool as soon
    // as the second is sold.
    const int prices = first->Config()->price() + second->Config()->price();
    const int coins = PropMgr::Instance().GetProp(ResourceType::Money);
    ASSERT_TRUE(Mgr().Sell(first));
    ASSERT_TRUE(Mgr().Sell(second)); // the first goes back to its pool for good
    EXPECT_EQ(Mgr().SoldEntity(), second);
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    EXPECT_EQ(Cell(1, 0)->GetEntity(), nullptr);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), coins + prices);

    // One sale is held at a time, so the undo brings back `second` to its old cell (1, 0), and the
    // cell of `first` stays empty.
    Mgr().UndoSell();
    EXPECT_EQ(Cell(1, 0)->GetEntity(), second);
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    EXPECT_EQ(Mgr().SoldEntity(), nullptr);
    Mgr().UndoSell(); // nothing held any more
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
}

TEST_F(GameMgrBoardTest, AnUndoThatCannotBePaidKeepsTheSaleForLater) {
    MergeEntity* item = Spawn(chain.first, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(Mgr().Sell(item));
    // The cell is taken meanwhile and every coin spent.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            Spawn(chain.first, 2, x, y);
    // PlainChain accepts only levels with a price above 0, so with no coins the undo cannot be
    // paid. Both the item and its cell must stay on record for the next attempt.
    PropMgr::Instance().SetProp(ResourceType::Money, 0);
    Mgr().UndoSell();
    EXPECT_EQ(Mgr().SoldEntity(), item);
    EXPECT_EQ(Mgr().SoldCell(), Cell(0, 0));

    PropMgr::Instance().SetProp(ResourceType::Money, 1000);
    Mgr().UndoSell(); // the board is full: into the cache
    EXPECT_EQ(Mgr().SoldEntity(), nullptr);
    ASSERT_FALSE(Mgr().Grid()->Cache().empty());
    EXPECT_EQ(Mgr().Grid()->Cache().back(), item);
}

TEST_F(GameMgrBoardTest, SwitchingBoardsSavesTheBoardBeingLeft) {
    MergeEntity* item = Spawn(chain.first, 0, 1, 1);
    ASSERT_NE(item, nullptr);
    Mgr().SwitchBoard("massion"); // no frame ran: the grid had not saved the new item yet
    EXPECT_EQ(Mgr().BoardName(), "massion");
    MergeGridData* saved = BoardSaveData::ReadBoardFile("main");
    // This only shows that a file was written. The object was obtained for the caller, who has to
    // release it; what was saved is checked by going back to the board.
    ASSERT_NE(saved, nullptr);
    MergeGridData::Release(saved);

    Mgr().SwitchBoard("main");
    ASSERT_NE(Cell(1, 1)->GetEntity(), nullptr);
    // Compared by id and not with the old pointer, since the board was left and entered again in
    // between.
    EXPECT_EQ(Cell(1, 1)->GetEntity()->Id(), chain.first);
}

TEST_F(GameMgrBoardTest, RewardsGoToTheMainCacheOrWaitOnTheMissionBoard) {
    MergeProto::MergeOrderEntity entity;
    entity.set_id(chain.first);
    entity.set_lv(0);
    entity.set_count(2);
    Mgr().GiveReward(&entity, EntityCreateReason::UnKnown);
    EXPECT_EQ(Mgr().GetCache()->size(), 2u);

    PlayerDataMgr::GetPendingRewards("main").clear();
    Mgr().SwitchBoard("massion");
    Mgr().GiveReward(&entity, EntityCreateReason::UnKnown);
    // Two items make four numbers, because each waits as an id and a level.
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main").size(), 4u);
    Mgr().SwitchBoard("main"); // the pending rewards arrive
    // The two items given on the main board earlier are still in its cache, and the two waiting
    // ones join them: 2 + 2 = 4.
    EXPECT_EQ(Mgr().GetCache()->size(), 4u);
}

TEST_F(GameMgrBoardTest, TextsAtTheBoardEdgesCarryASideHint) {
    // The hint is an optional bool, written as a number for the table: 0 is false at the left
    // edge, 1 is true at the right edge, and -1 is no value, for the middle column of this board
    // three cells wide.
    for (auto [x, hint] : std::vector<std::pair<int, int>>{{0, 0}, {1, -1}, {2, 1}}) {
        events.clear();
        Mgr().ShowTextAtCell(Cell(x, 0), BoardTextColour::Normal, "Key");
        const auto shown = EventsOf(ZEventType::OnGameShowText);
        ASSERT_EQ(shown.size(), 1u);
        // TryGet gives a pointer, so an argument of another type shows up as null in the assertion
        // below. In the check after it, the first star follows that pointer and the second opens
        // the optional.
        const auto* side = shown[0].at(3).TryGet<std::optional<bool>>();
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->has_value() ? (**side ? 1 : 0) : -1, hint) << x;
    }
}

TEST_F(GameMgrBoardTest, TheViewRectFitsBothCameras) {
    Mgr().SetBoardViewRect({0, 0.2f, 1, 0.6f});
    EXPECT_TRUE(Logs().Contains("view rect"));
    auto* game = Ctx().scenes->FindNode("GameCamera")->Get<Engine::Camera>();
    auto* drag = Ctx().scenes->FindNode("GameDragCamera")->Get<Engine::Camera>();
    // The fitted size itself is not fixed here. Both cameras must agree, so that a dragged item
    // keeps the scale of the board, and the size must differ from the default 6.4, which shows
    // that the rect was applied.
    EXPECT_FLOAT_EQ(game->OrthoSize(), drag->OrthoSize());
    EXPECT_NE(game->OrthoSize(), 6.4f);
    EXPECT_FLOAT_EQ(Ctx().scenes->FindNode("GameCamera")->LocalPosition().z, -100.0f);
}

} // namespace
} // namespace Game

namespace Game {
namespace {

// The scene may unload before the manager hears of it: the next visit starts cleanly.
using SceneLossTest = Testing::GameMgrFixture;

// Destroys two of the manager's nodes without telling it through LeaveBoardScene, then uses the
// calls that depend on them. They must fall back to defaults instead of following pointers to
// destroyed nodes.
TEST_F(SceneLossTest, ASceneThatWentBeforeLeaveBoardSceneLeavesNoDanglingObjects) {
    Ctx().scenes->FindNode("GameCamera")->Destroy();
    Ctx().scenes->FindNode(MergeEffectCombine::kNodeName)->Destroy();
    StepFrames(1);
    EXPECT_FLOAT_EQ(Mgr().GetCameraSize(), 6.4f);
    EXPECT_EQ(MergeTouchInput::Instance().GetPointerWorld().x, 0.0f);
    // Nothing is checked after this call: with the indicator's node gone, it only has to return.
    Mgr().ShowMergeIndicator(HandCell(0, 0, true), PrefabName::None);
    // Entered a second time without leaving first: the manager must notice that its nodes are gone
    // and make new ones.
    Mgr().EnterBoardScene();
    EXPECT_NE(Ctx().scenes->FindNode("GameCamera"), nullptr);
    EXPECT_NE(Ctx().scenes->FindNode(MergeEffectCombine::kNodeName), nullptr);
}

} // namespace
} // namespace Game
