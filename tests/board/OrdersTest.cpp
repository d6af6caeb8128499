// The board orders: conditions, activation, portraits, progress, completion with its payouts and records, the
// dynamic orders added by the refresh, and the marks on wanted items.
#include "GameMgrFixture.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/MergeProtoUtils.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Game {
namespace {

using Testing::GameMgrFixture;
using OrderConfig = MergeProto::MergeOrderConfig;

// Drives the order functions of the game manager on a small board named main. A test writes a
// fixed order list, lets RefreshOrders activate the due ones, spawns the wanted items, calls
// CompleteOrder and then looks at the board, the money, the counters and the past orders. Active
// and past orders live in the caches of PlayerDataMgr, so several tests call ResetCaches halfway
// to read back what was really saved. The ordersStale flag links the steps: a refresh clears it,
// and a completion attempt that gets as far as looking for items sets it.
struct Demand {
    int id, level, count;
};

// Builds an order without an award; tests that need one add it afterwards through mutable_award.
// The meaning of param depends on the unlock type: it is a player level for Level and an order id
// for FinishOrder, so order 104 with FinishOrder and 102 waits until order 102 is done.
OrderConfig MakeOrder(int id, OrderConditionType unlock, int param, std::vector<Demand> demands, int money = 0,
                      int portrait = 0) {
    OrderConfig config;
    config.set_id(id);
    config.set_unlocktype(static_cast<int>(unlock));
    config.set_unlockparam(param);
    for (const Demand& d : demands) {
        auto* entity = config.add_demands();
        entity->set_id(d.id);
        entity->set_lv(d.level);
        entity->set_count(d.count);
    }
    config.set_money(money);
    config.set_orderportraittype(portrait);
    return config;
}

class OrdersTest : public GameMgrFixture {
protected:
    void SetUp() override {
        GameMgrFixture::SetUp();
        // The caches are static and outlive a test, so orders left by the previous one are dropped
        // before anything here reads them.
        PlayerDataMgr::ResetCaches();
        chain = PlainChain(3);
        ASSERT_NE(chain.first, 0) << "the shipped content has no plain chain";
        id = chain.first;
        // The board and its order list are written before SwitchBoard asks for them. The 3 by 2
        // size gives the tests x from 0 to 2 and y from 0 to 1.
        WriteBoard("main", 3, 2);
        WriteOrders({});
        Mgr().SwitchBoard("main");
        ASSERT_EQ(Mgr().BoardName(), "main");
        // Level conditions are measured against this 3: a limit of 2 or 3 is met, 4 or 10 is not.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
    }
    void TearDown() override {
        // The source is a static callback, and one test sets a lambda that holds references to its
        // own locals. Left in place, it could be called in a later test after those locals are
        // gone.
        MergeGameMgr::SetDynamicOrderSource({});
        PlayerDataMgr::ResetCaches();
        GameMgrFixture::TearDown();
    }

    // The fixed order list of "main", read again.
    static void WriteOrders(const std::vector<OrderConfig>& orders) {
        MergeProto::MergeOrderListConfig list;
        for (const OrderConfig& order : orders)
            *list.add_orders() = order;
        ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", MergeProtoUtils::Serialize(list)));
        ConfigMgr::Instance().GetOrderList("main");
        // A list that is already loaded, such as the empty one from SetUp, would otherwise stay in
        // use.
        ConfigMgr::Instance().ReloadOrders("main");
    }
    static std::vector<int> ActiveIds() {
        std::vector<int> ids;
        for (const MergeOrderData& order : PlayerDataMgr::GetOrders("main"))
            ids.push_back(order.ID);
        return ids;
    }
    static bool IsPast(int orderId) {
        const auto& past = PlayerDataMgr::GetPastOrders("main");
        return std::find(past.begin(), past.end(), orderId) != past.end();
    }
    MergeCell* Cell(int x, int y) const { return Mgr().Grid()->GetCell(x, y); }
    static void Activate(const OrderConfig& config) { Mgr().ActivateOrder(config, OrderDifficulty::None); }

    std::pair<int, int> chain;
    int id = 0;
};

TEST_F(OrdersTest, ConditionsTable) {
    PlayerDataMgr::GetPastOrders("main").push_back(100);
    // NewEntity counts levels from 1 in its second parameter: 2 asks for level 1, which is Known
    // and passes, and 3 asks for level 2, which is only OrderKnown and fails.
    PlayerDataMgr::SetKnowState(id, 1, KnowState::Known);
    PlayerDataMgr::SetKnowState(id, 2, KnowState::OrderKnown);
    // One item each goes to the board, the inventory and the cache. OverEntity therefore finds 2:
    // enough for the order of two, one short for the order of three, although three exist.
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    MergeEntity* stored = Spawn(id, 0, 1, 0);
    ASSERT_TRUE(Mgr().Grid()->PutIntoInventory(stored));          // inventories count for OverEntity
    Mgr().Grid()->AddToCache(id, 0, EntityCreateReason::UnKnown); // the cache does not

    const OrderConfig two = MakeOrder(1, OrderConditionType::None, 0, {{id, 0, 2}});
    const OrderConfig three = MakeOrder(1, OrderConditionType::None, 0, {{id, 0, 3}});
    const OrderConfig mixed = MakeOrder(1, OrderConditionType::None, 0, {{id, 0, 1}, {id, 1, 1}});
    struct Case {
        const char* name;
        OrderConditionType type;
        int param, param2;
        const OrderConfig* demands;
        bool whenNone, expected;
    };
    // The whenNone column is the answer for the type None and nothing else: the unknown type
    // passes true and still expects false. An order without a condition thus counts as met when
    // the caller asks about activation and as unmet when it asks about unlocking.
    const std::vector<Case> cases = {
        {"none for activation", OrderConditionType::None, 0, 0, &two, true, true},
        {"none for unlock", OrderConditionType::None, 0, 0, &two, false, false},
        {"level reached", OrderConditionType::Level, 3, 0, &two, false, true},
        {"level not reached", OrderConditionType::Level, 4, 0, &two, false, false},
        {"finished order", OrderConditionType::FinishOrder, 100, 0, &two, false, true},
        {"unfinished order", OrderConditionType::FinishOrder, 101, 0, &two, false, false},
        {"board and inventory hold all", OrderConditionType::OverEntity, 0, 0, &two, false, true},
        {"one short (cache not counted)", OrderConditionType::OverEntity, 0, 0, &three, false, false},
        {"a kind missing", OrderConditionType::OverEntity, 0, 0, &mixed, false, false},
        {"task", OrderConditionType::Task, 0, 0, &two, false, true},
        {"item known (level from 1)", OrderConditionType::NewEntity, id, 2, &two, false, true},
        {"item only seen in an order", OrderConditionType::NewEntity, id, 3, &two, false, false},
        {"item unknown", OrderConditionType::NewEntity, 987654, 1, &two, false, false},
        {"unknown type", static_cast<OrderConditionType>(99), 0, 0, &two, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mgr().CheckOrderCondition(c.type, c.param, c.param2, c.demands->demands(), c.whenNone), c.expected)
            << c.name;
}

TEST_F(OrdersTest, RefreshActivatesDueFixedOrdersOnceAndSavesThem) {
    OrderConfig awarded = MakeOrder(106, OrderConditionType::Task, 0, {{id, 2, 1}}, 0, 5);
    awarded.mutable_award()->set_id(id);
    awarded.mutable_award()->set_lv(1);
    // At player level 3 only 102 (level 2) and 106 (task) are due. 101 has no condition, which a
    // refresh does not treat as met; 103 needs level 10, 104 waits for 102, and 105 waits for an
    // item.
    WriteOrders({MakeOrder(101, OrderConditionType::None, 0, {{id, 0, 1}}),
                 MakeOrder(102, OrderConditionType::Level, 2, {{id, 0, 1}}),
                 MakeOrder(103, OrderConditionType::Level, 10, {{id, 0, 1}}),
                 MakeOrder(104, OrderConditionType::FinishOrder, 102, {{id, 0, 1}}),
                 MakeOrder(105, OrderConditionType::OverEntity, 0, {{id, 0, 1}}), awarded});
    Mgr().ordersStale = true;
    std::vector<int> newIds;
    EXPECT_EQ(Mgr().RefreshOrders(&newIds), 2);
    EXPECT_EQ(newIds, (std::vector<int>{102, 106}));
    EXPECT_FALSE(Mgr().ordersStale);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(id, 2), KnowState::OrderKnown); // demand
    EXPECT_EQ(PlayerDataMgr::GetKnowState(id, 1), KnowState::OrderKnown); // award

    // Active orders are not added twice; the finished order and the held items unlock the next ones.
    EXPECT_EQ(Mgr().RefreshOrders(), 0);
    // Forced, so no items are needed. Finishing 102 meets the condition of 104, and the item
    // spawned next meets that of 105.
    ASSERT_TRUE(Mgr().CompleteOrder(102, nullptr, true).has_value());
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    newIds.clear();
    EXPECT_EQ(Mgr().RefreshOrders(&newIds), 2);
    EXPECT_EQ(newIds, (std::vector<int>{104, 105}));

    PlayerDataMgr::ResetCaches(); // read back from the store
    EXPECT_EQ(ActiveIds(), (std::vector<int>{106, 104, 105}));
    const auto& orders = PlayerDataMgr::GetOrders("main");
    EXPECT_EQ(orders[0].Portrait, 5); // the configuration's portrait
    EXPECT_EQ(orders[0].DynamicOrderType, 0);
}

TEST_F(OrdersTest, RecordsCarryTheSpentTotalsAndAFreePortrait) {
    PropMgr::Instance().SetProp(PropType::Money, 100);
    PropMgr::Instance().SetProp(PropType::Diamond, 100);
    PropMgr::Instance().AddProp(PropType::Money, -30, PropChangeReason::None, false, false);
    PropMgr::Instance().AddProp(PropType::Diamond, -4, PropChangeReason::None, false, false);
    const MergeOrderData& record = Mgr().CreateOrderRecord(7, OrderDifficulty::CoinHard);
    EXPECT_EQ(record.ID, 7);
    EXPECT_EQ(record.Money, PropMgr::Instance().GetPropCost(PropType::Money));
    EXPECT_GE(record.Money, 30);
    EXPECT_EQ(record.Diamond, PropMgr::Instance().GetPropCost(PropType::Diamond));
    EXPECT_EQ(record.DynamicOrderType, static_cast<int>(OrderDifficulty::CoinHard));
    EXPECT_EQ(record.Portrait, 1); // no configuration: picked
}

TEST_F(OrdersTest, PortraitTable) {
    struct Case {
        int taskPortrait;
        std::vector<int> used;
        int expected; // 0: any of 1 to 7
    };
    // The pick is the lowest portrait that neither the daily task nor an active order uses: with 3
    // on the task and 1 and 2 on orders it is 4. When all seven are taken, a repeat is allowed and
    // any value from 1 to 7 passes.
    const std::vector<Case> cases = {
        {0, {}, 1},
        {1, {}, 2},
        {0, {1, 2, 3}, 4},
        {3, {1, 2}, 4},
        {7, {1, 2, 3, 4, 5, 6}, 0},
        {0, {1, 2, 3, 4, 5, 6, 7}, 0},
    };
    for (const Case& c : cases) {
        PlayerDataMgr::GetDailyTask().Portrait = c.taskPortrait;
        auto& orders = PlayerDataMgr::GetOrders("main");
        orders.clear();
        for (int portrait : c.used)
            orders.push_back({.ID = 1, .Portrait = portrait});
        const int picked = Mgr().PickPortrait("main");
        if (c.expected > 0) {
            EXPECT_EQ(picked, c.expected) << c.taskPortrait;
        } else {
            EXPECT_GE(picked, 1);
            EXPECT_LT(picked, OrderPortraitCount);
        }
    }
}

TEST_F(OrdersTest, ProgressCountsTheBoardOnly) {
    WriteOrders({MakeOrder(200, OrderConditionType::Task, 0, {{id, 0, 2}, {id, 1, 1}, {id, 2, 1}})});
    for (int x = 0; x < 3; ++x)
        ASSERT_NE(Spawn(id, 0, x, 0), nullptr);
    MergeEntity* stored = Spawn(id, 1, 0, 1);
    ASSERT_TRUE(Mgr().Grid()->PutIntoInventory(stored));
    ASSERT_NE(Spawn(id, 2, 1, 1), nullptr);

    std::vector<int> counts;
    Mgr().GetOrderProgress(200, &counts);
    // Each count stops at the demand, so three level 0 items on the board give 2. The level 1 item
    // lies in the inventory and gives 0.
    EXPECT_EQ(counts, (std::vector<int>{2, 0, 1}));

    // The old content shows that an order without a configuration leaves the caller's vector alone
    // instead of clearing it.
    counts = {9};
    Mgr().GetOrderProgress(999, &counts); // no configuration
    EXPECT_EQ(counts, (std::vector<int>{9}));
    Mgr().GetOrderProgress(200, nullptr);
}

class OrderCompletionTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before the manager is used.
        if (HasFatalFailure()) return;
        OrderConfig order = MakeOrder(300, OrderConditionType::Task, 0, {{id, 0, 2}}, 25);
        order.mutable_award()->set_id(id);
        order.mutable_award()->set_lv(2);
        order.mutable_award()->set_count(1);
        WriteOrders({order, MakeOrder(301, OrderConditionType::OverEntity, 0, {{id, 0, 1}}, 5)});
        ASSERT_EQ(Mgr().RefreshOrders(), 1); // 300; 301 waits for an item
        // Taken after the refresh, so that later checks compare only what a completion pays,
        // whatever the starting amount was.
        moneyBefore = PropMgr::Instance().GetProp(PropType::Money);
    }
    int moneyBefore = 0;
};

TEST_F(OrderCompletionTest, TakesTheFirstItemsInRowOrderOrTheTappedOne) {
    struct Case {
        const char* name;
        int preferredX; // -1: none
        int leftX;      // the item left on the board
    };
    // Two of the three items are handed in. Without a tapped item these are x 0 and 1; with x 2
    // tapped it takes the place of the first one, so 1 and 2 go and 0 stays. Tapping x 0 changes
    // nothing, since it is among the first two anyway.
    const std::vector<Case> cases = {{"row order", -1, 2}, {"tapped item", 2, 0}, {"tapped among the first", 0, 2}};
    for (const Case& c : cases) {
        for (int x = 0; x < 3; ++x)
            ASSERT_NE(Spawn(id, 0, x, 0), nullptr) << c.name;
        // The first round uses the order activated in SetUp; later rounds have already completed
        // it and need it activated again.
        if (!PlayerDataMgr::FindOrder(300, "main")) Activate(*Mgr().FindOrderConfig(300));
        MergeEntity* preferred = c.preferredX >= 0 ? Cell(c.preferredX, 0)->GetEntity() : nullptr;
        Mgr().ordersStale = false;

        const auto flights = Mgr().CompleteOrder(300, preferred);
        ASSERT_TRUE(flights.has_value()) << c.name;
        ASSERT_EQ(flights->size(), 2u) << c.name;
        EXPECT_EQ((*flights)[0].id, id);
        EXPECT_EQ((*flights)[0].level, 0);
        EXPECT_TRUE(Mgr().ordersStale);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Cell(x, 0)->GetEntity() != nullptr, x == c.leftX) << c.name << " cell " << x;
        // The leftover item and the finished order are removed, so that the next round can spawn
        // on all three cells and starts like the first.
        Cell(c.leftX, 0)->GetEntity()->Destroy(false);
        PlayerDataMgr::GetPastOrders("main").clear();
    }
}

TEST_F(OrderCompletionTest, PaysRecordsAndCountsAFinishedOrder) {
    // More than 24 hours ago, so the daily counter takes part; the next test uses 2 hours and
    // expects it to stay 0.
    SaveMgr::SetDateTime(PlayerDataKey::FirstOpenTime, GameClock::Now().AddSeconds(-25 * 3600));
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    ASSERT_NE(Spawn(id, 0, 0, 1), nullptr);
    const std::size_t cacheBefore = Mgr().GetCache()->size();

    const auto flights = Mgr().CompleteOrder(300);
    ASSERT_TRUE(flights.has_value());
    EXPECT_EQ(flights->size(), 2u);
    EXPECT_EQ(Mgr().Grid()->CountEntities(id, 0), 0);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), moneyBefore + 25);
    // The award arrives in the cache, not on a cell of the board.
    ASSERT_EQ(Mgr().GetCache()->size(), cacheBefore + 1);
    EXPECT_EQ(Mgr().GetCache()->back()->Level(), 2); // the award
    EXPECT_TRUE(ActiveIds().empty());
    EXPECT_TRUE(IsPast(300));
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount), 1);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCntCurLevel), 1);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCountDaily), 1);
    EXPECT_TRUE(Logs().Contains("1_complete_mergeorder1_act"));

    PlayerDataMgr::ResetCaches(); // saved
    EXPECT_TRUE(ActiveIds().empty());
    EXPECT_TRUE(IsPast(300));
    // A finished order is not active any more.
    EXPECT_FALSE(Mgr().CompleteOrder(300, nullptr, true).has_value());
}

TEST_F(OrderCompletionTest, TheDailyCountWaitsForTheFirstDayToPass) {
    SaveMgr::SetDateTime(PlayerDataKey::FirstOpenTime, GameClock::Now().AddSeconds(-2 * 3600));
    ASSERT_TRUE(Mgr().CompleteOrder(300, nullptr, true).has_value());
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount), 1);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCountDaily), 0);
}

TEST_F(OrderCompletionTest, AnOrderShortOfItemsStaysAndTouchesNothing) {
    MergeEntity* item = Spawn(id, 0, 0, 0);
    ASSERT_NE(item, nullptr);
    MergeEntity* stored = Spawn(id, 0, 1, 0);
    ASSERT_TRUE(Mgr().Grid()->PutIntoInventory(stored)); // the inventory does not hand in
    // Cleared so that the check below proves that even a refused attempt marks the orders as
    // stale.
    Mgr().ordersStale = false;

    // One matching item is on the board and one in the inventory. Only the first counts, so the
    // order stays one short of its two even with the stored item passed as the tapped one.
    EXPECT_FALSE(Mgr().CompleteOrder(300, stored).has_value());
    EXPECT_TRUE(Mgr().ordersStale);
    EXPECT_EQ(Cell(0, 0)->GetEntity(), item);
    EXPECT_EQ(Mgr().Grid()->Inventory().size(), 1u);
    EXPECT_EQ(ActiveIds(), (std::vector<int>{300}));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), moneyBefore);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount), 0);

    // Not active, or no configuration: nothing happens at all.
    Mgr().ordersStale = false;
    // Forced, so missing items cannot be the reason for the refusal: 301 is configured but not
    // active, and 555 below is active but has no configuration. Neither call touches the stale
    // flag.
    EXPECT_FALSE(Mgr().CompleteOrder(301, nullptr, true).has_value());
    PlayerDataMgr::GetOrders("main").push_back({.ID = 555});
    EXPECT_FALSE(Mgr().CompleteOrder(555, nullptr, true).has_value());
    EXPECT_FALSE(Mgr().ordersStale);
}

TEST_F(OrderCompletionTest, AnItemOutsideTheBoardIsNeverHandedInForTheTappedOne) {
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    ASSERT_NE(Spawn(id, 0, 1, 0), nullptr);
    MergeEntity* stored = Spawn(id, 0, 2, 0);
    ASSERT_TRUE(Mgr().Grid()->PutIntoInventory(stored));

    // The stored item is passed as the tapped one, but it is not on the board. It is passed over,
    // and the items in cells 0 and 1 are taken.
    const auto flights = Mgr().CompleteOrder(300, stored);
    ASSERT_TRUE(flights.has_value());
    EXPECT_EQ(flights->size(), 2u);
    ASSERT_EQ(Mgr().Grid()->Inventory().size(), 1u);
    EXPECT_EQ(Mgr().Grid()->Inventory()[0], stored);
    EXPECT_EQ(Cell(0, 0)->GetEntity(), nullptr);
    EXPECT_EQ(Cell(1, 0)->GetEntity(), nullptr);
}

TEST_F(OrderCompletionTest, AHandlerAskingAgainWhileItemsLeaveIsRefused) {
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    ASSERT_NE(Spawn(id, 0, 1, 0), nullptr);
    std::vector<bool> nested;
    int owner = 0;
    ZEventSystem::Regist(ZEventType::RequestCheckOrdersState, &owner, ZeventHandler::For(&owner, [&](const EventArgs&) {
                             // Forced, so that a lack of items cannot be what refuses the nested
                             // call. It is made while the outer completion is still running, and a
                             // second success would pay the 25 twice.
                             nested.push_back(Mgr().CompleteOrder(300, nullptr, true).has_value());
                         }));
    ASSERT_TRUE(Mgr().CompleteOrder(300).has_value());
    ZEventSystem::Unregist(ZEventType::RequestCheckOrdersState, &owner);
    // Without this check the next one would pass even if the event had never been sent.
    EXPECT_FALSE(nested.empty());
    EXPECT_EQ(std::count(nested.begin(), nested.end(), true), 0);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), moneyBefore + 25); // paid once
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CompleteOrderCount), 1);
}

TEST_F(OrderCompletionTest, ForcePaysWithoutTouchingTheBoard) {
    MergeEntity* item = Spawn(id, 0, 0, 0);
    const auto flights = Mgr().CompleteOrder(300, item, true);
    ASSERT_TRUE(flights.has_value());
    // An empty list, not a missing value: the order is done, but no item was taken for it.
    EXPECT_TRUE(flights->empty());
    EXPECT_EQ(Cell(0, 0)->GetEntity(), item);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), moneyBefore + 25);
    EXPECT_TRUE(IsPast(300));
}

TEST_F(OrderCompletionTest, AnOrderUnlockedByItemsCanComeAgain) {
    ASSERT_NE(Spawn(id, 0, 0, 0), nullptr);
    ASSERT_EQ(Mgr().RefreshOrders(), 1);
    ASSERT_TRUE(Mgr().CompleteOrder(301).has_value());
    // An order of type OverEntity is not entered among the past orders, unlike 300 in the tests
    // above, and becomes active again as soon as the board holds its item.
    EXPECT_FALSE(IsPast(301));
    EXPECT_EQ(Mgr().RefreshOrders(), 0); // the board no longer holds the item
    ASSERT_NE(Spawn(id, 0, 1, 0), nullptr);
    std::vector<int> newIds;
    EXPECT_EQ(Mgr().RefreshOrders(&newIds), 1);
    EXPECT_EQ(newIds, (std::vector<int>{301}));
}

TEST_F(OrdersTest, DynamicOrdersAreKeptActivatedAndRecordedWhenDone) {
    const int orderId = DynamicOrderIdFloor + 1;
    OrderConfig made = MakeOrder(orderId, OrderConditionType::None, 0, {{id, 1, 1}}, 40, 3);
    // The lambda holds made by reference, so its id becomes 0 after the first call. The next
    // refresh is then offered an order with id 0 and must add nothing.
    MergeGameMgr::SetDynamicOrderSource([&](auto& out) {
        out.emplace_back(OrderDifficulty::CoinNormal, made);
        made.set_id(0); // one order only
    });
    std::vector<int> newIds;
    EXPECT_EQ(Mgr().RefreshOrders(&newIds), 1);
    EXPECT_EQ(newIds, (std::vector<int>{orderId}));
    EXPECT_EQ(Mgr().RefreshOrders(), 0);

    PlayerDataMgr::ResetCaches(); // both lists were saved
    ASSERT_EQ(PlayerDataMgr::GetDynamicOrders("main").size(), 1u);
    ASSERT_NE(Mgr().FindOrderConfig(orderId), nullptr);
    EXPECT_EQ(Mgr().FindOrderConfig(orderId)->money(), 40);
    ASSERT_EQ(PlayerDataMgr::GetOrders("main").size(), 1u);
    EXPECT_EQ(PlayerDataMgr::GetOrders("main")[0].DynamicOrderType, static_cast<int>(OrderDifficulty::CoinNormal));
    EXPECT_EQ(PlayerDataMgr::GetOrders("main")[0].Portrait, 3);

    // The demanded item of level 1 is written here as 2, one higher. The record is added before
    // the completion so that its removal can be seen below, while the last completed order stays
    // available by difficulty.
    PlayerDataMgr::AddDynamicOrderRecord(orderId, 2, 2, 1.5f, fmt::format("{0}-2", id), "", 40, "2027-01-05 10:00:00");
    ASSERT_NE(Spawn(id, 1, 0, 0), nullptr);
    const int moneyBefore = PropMgr::Instance().GetProp(PropType::Money);
    const auto flights = Mgr().CompleteOrder(orderId);
    ASSERT_TRUE(flights.has_value());
    EXPECT_EQ(flights->size(), 1u);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), moneyBefore + 40);
    EXPECT_TRUE(Logs().Contains("merge_task_finish"));
    EXPECT_TRUE(Logs().Contains("\"difficulty_type\":\"B\""));
    EXPECT_FALSE(PlayerDataMgr::FindDynamicOrderRecord(orderId).has_value());
    EXPECT_EQ(Mgr().FindOrderConfig(orderId), nullptr);
    EXPECT_TRUE(IsPast(orderId));

    PlayerDataMgr::ResetCaches();
    EXPECT_TRUE(PlayerDataMgr::GetDynamicOrders("main").empty());
    const auto last = PlayerDataMgr::GetLastCompletedDynamicOrder(static_cast<int>(OrderDifficulty::CoinNormal));
    ASSERT_TRUE(last.has_value());
    ASSERT_EQ(last->Entities.size(), 1u);
    EXPECT_EQ(last->Entities[0].EntityId, id);
    EXPECT_EQ(last->Entities[0].EntityLv, 1);
}

TEST_F(OrdersTest, MarksTakeTheHighestStateOfTheOrdersWantingAnItem) {
    const OrderConfig first = MakeOrder(1, OrderConditionType::None, 0, {{id, 0, 1}});
    const OrderConfig second = MakeOrder(2, OrderConditionType::None, 0, {{id, 0, 1}, {id, 1, 1}});
    const OrderConfig third = MakeOrder(3, OrderConditionType::None, 0, {{id, 2, 1}});
    MergeEntity* low = Spawn(id, 0, 0, 0);
    MergeEntity* middle = Spawn(id, 1, 1, 0);
    MergeEntity* high = Spawn(id, 2, 2, 0);
    ASSERT_TRUE(low && middle && high);
    high->SetOrderMark(OrderState::Finish); // an old mark goes back

    // The item low is wanted by orders 1 (Finish) and 2 (PartFinish) and ends at Finish; middle is
    // wanted by 2 only. An inactive order marks nothing, so high falls back to UnFinish, and the
    // entry without demands is skipped.
    Mgr().RefreshOrderMarks({{1, &first.demands(), OrderState::Finish},
                             {2, &second.demands(), OrderState::PartFinish},
                             {3, &third.demands(), OrderState::InActive},
                             {4, nullptr, OrderState::Finish}});
    EXPECT_EQ(low->OrderMark(), OrderState::Finish);
    EXPECT_EQ(middle->OrderMark(), OrderState::PartFinish);
    EXPECT_EQ(high->OrderMark(), OrderState::UnFinish);
}

TEST_F(OrdersTest, TheOrderTableIsWrittenBack) {
    WriteOrders({MakeOrder(700, OrderConditionType::Level, 1, {{id, 0, 1}})});
    ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", "")); // lost on disk
    Mgr().SaveOrderConfigs();
    // Reads the list from the file again. Without this the checks would only see the table still
    // held in memory, which is also where SaveOrderConfigs took it from.
    ConfigMgr::Instance().ReloadOrders("main");
    const auto* orders = Mgr().GetOrderConfigs();
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->size(), 1);
    EXPECT_EQ(orders->Get(0).id(), 700);
}

} // namespace
} // namespace Game
