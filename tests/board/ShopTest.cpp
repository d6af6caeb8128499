#include "board/shop/CommodityInfoMgr.h"
#include "board/shop/ShopGroupKinds.h"
#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/InterstitialPolicy.h"
#include "testkit/EngineFixture.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Game {
namespace {

using Key = PlayerDataKey;
using OfferSet = std::set<std::pair<int, int>>;

// Items the shop sells: the flash sale's three defaults, two order chains and the catalogue items.
constexpr const char* ShopItemTable = R"pb(
  List { Id: 1002 Group { } Group { } Group { } Group { } Group { BuyDiamond: 9 BuyCount: 2 }
         Group { BuyDiamond: 12 BuyCount: 2 } Group { BuyDiamond: 15 BuyCount: 1 } }
  List { Id: 1003 Group { BuyDiamond: 2 BuyCount: 3 } Group { BuyDiamond: 3 BuyCount: 3 }
         Group { BuyDiamond: 5 BuyCount: 2 } }
  List { Id: 1005 Group { } Group { } Group { } Group { } Group { } Group { BuyDiamond: 20 BuyCount: 1 } }
  List { Id: 2001 Group { BuyDiamond: 1 BuyCount: 3 } Group { BuyDiamond: 2 BuyCount: 1 }
         Group { BuyDiamond: 4 BuyCount: 2 } Group { BuyDiamond: 8 BuyCount: 1 } }
  List { Id: 2002 Group { BuyDiamond: 3 BuyCount: 2 } Group { } Group { } }
  List { Id: 2003 Group { BuyDiamond: 1 BuyCount: 1 } Group { BuyDiamond: 2 BuyCount: 1 } }
  List { Id: 2004 Group { BuyDiamond: 1 BuyCount: 1 } Group { BuyDiamond: 2 BuyCount: 1 } }
  List { Id: 9708 Group { } }
  List { Id: 9710 Group { } }
  List { Id: 9802 Group { } }
)pb";

class ShopTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        SetNow(DateTime::Make(2026, 3, 5, 10, 0, 0));
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ShopMgr::Instance().Reset();
        ShopProduct::ClearPending();

        ConfigMgr& config = ConfigMgr::Instance();
        savedItems = config.Items;
        MergeProto::MergeEntityConfigGroupList items;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(ShopItemTable, &items));
        config.Items = items;
        config.InvalidateItemIndex();

        for (ZEventType type :
             {ZEventType::OnShopRefresh, ZEventType::OnGetShopAwards, ZEventType::OnRefreshCacheList}) {
            ZEventSystem::Regist(type, this, ZeventHandler::For(this, [this, type](const EventArgs& args) {
                                     events.emplace_back(type, args);
                                 }));
        }
    }

    void TearDown() override {
        ShopMgr::Instance().Reset();
        ShopProduct::ClearPending();
        ZEventSystem::Reset();
        ConfigMgr::Instance().Items = savedItems;
        ConfigMgr::Instance().InvalidateItemIndex();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    static ShopMgr& Shop() { return ShopMgr::Instance(); }

    void SetNow(DateTime local) { wall->Set(GameClock::ToEpochMilliseconds(local)); }

    // A little over a second of engine time: the groups check their refresh times and a change is saved.
    void Second() { Step(0.25, 5); }

    ShopProduct* Product(ShopGroupKind kind, int type, int id, const char* name = nullptr) {
        ShopGroup* group = Shop().GetGroup(kind);
        if (!group) return nullptr;
        for (ShopProduct* p : group->GetProducts())
            if (p->record.Type == type && p->ID() == id && (!name || p->ProductName() == name)) return p;
        return nullptr;
    }
    ShopProduct* EnergyPack() {
        for (ShopProduct* p : Shop().GetGroup(ShopGroupKind::Energy)->GetProducts())
            if (p->nameKey == GameUtil::EnergyProductName) return p;
        return nullptr;
    }
    ShopProduct* EnergyAdvert() {
        return Product(ShopGroupKind::Energy, 1, 1002, EnergyShopGroup::EnergyAdProductName);
    }
    ShopProduct* EnergyBox() { return Product(ShopGroupKind::Energy, 2, ShopProduct::EnergyBoxId); }

    std::vector<EventArgs> EventsOf(ZEventType type) const {
        std::vector<EventArgs> found;
        for (const auto& [t, args] : events)
            if (t == type) found.push_back(args);
        return found;
    }

    static std::vector<std::pair<int, int>> Offers() {
        std::vector<std::pair<int, int>> list;
        if (ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::FlashSale))
            for (ShopProduct* p : group->GetProducts())
                list.emplace_back(p->ID(), p->Lv());
        return list;
    }

    // Active orders of the main board, each asking for the given (item, level) demands.
    static void GiveOrders(const std::vector<std::vector<std::pair<int, int>>>& orders) {
        int id = PlayerDataMgr::DynamicOrderIdBase + 1;
        for (const auto& demands : orders) {
            MergeProto::MergeOrderConfig config;
            config.set_id(id);
            for (const auto& [item, level] : demands) {
                MergeProto::MergeOrderEntity* demand = config.add_demands();
                demand->set_id(item);
                demand->set_lv(level);
                demand->set_count(1);
            }
            PlayerDataMgr::GetDynamicOrders("main").push_back(config);
            MergeOrderData order;
            order.ID = id;
            PlayerDataMgr::GetOrders("main").push_back(order);
            id += 2;
        }
    }

    Engine::FakeWallClock* wall = nullptr;
    std::optional<MergeProto::MergeEntityConfigGroupList> savedItems;
    std::vector<std::pair<ZEventType, EventArgs>> events;
};

// --- start, load and save ---

TEST_F(ShopTest, FirstStartMakesOneRecordPerGroupAndSavesOnTheNextFrame) {
    Shop().Start();
    std::vector<int> kinds;
    for (const ShopGroupData& g : Shop().GetRecord().Groups)
        kinds.push_back(g.Type);
    EXPECT_EQ(kinds, (std::vector<int>{1, 2, 9, 10, 11})); // no flash sale and no beginner pack yet
    EXPECT_GT(Shop().DirtyCount(), 0);
    EXPECT_EQ(SaveMgr::GetString(Key::ShopData), "");

    Second();
    ShopData stored;
    ASSERT_TRUE(RecordFromText(SaveMgr::GetString(Key::ShopData), stored));
    ASSERT_EQ(stored.Groups.size(), 5u);
    EXPECT_EQ(stored.Groups[1].Products.size(), 3u); // the energy group writes its counts back
    EXPECT_TRUE(stored.Groups[0].Products.empty());  // the diamond packs do not
    EXPECT_EQ(Shop().DirtyCount(), 0);
    // The energy group's LastUpdateTime was 0: it refreshed on its first tick.
    std::vector<int> refreshed;
    for (const EventArgs& args : EventsOf(ZEventType::OnShopRefresh))
        refreshed.push_back(ArgAt<int>(args, 0));
    EXPECT_EQ(refreshed, (std::vector<int>{2}));
}

TEST_F(ShopTest, GroupsCheckTheirTimesOnceASecondAndChangesAreSavedOnTheNextFrame) {
    Shop().Start();
    const ShopGroupData* energy = Shop().GetGroup(ShopGroupKind::Energy)->Record();
    Step(0.25, 3);
    EXPECT_EQ(energy->LastUpdateTime, 0);
    Step(0.25, 2);
    EXPECT_DOUBLE_EQ(energy->LastUpdateTime, GameClock::LocalEpochSeconds());

    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, false));
    EXPECT_GT(Shop().DirtyCount(), 0);
    Step(1.0 / 60);
    EXPECT_EQ(Shop().DirtyCount(), 0);
    ShopData stored;
    ASSERT_TRUE(RecordFromText(SaveMgr::GetString(Key::ShopData), stored));
    EXPECT_EQ(stored.Groups[1].Products[2].BuyCount, 1);
}

// A purchase made after the shop's tick in a frame is in that frame's commit: the shop saves it first.
TEST_F(ShopTest, APendingChangeIsSavedBeforeTheStoresCommit) {
    Shop().Start();
    Second();
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, false));
    ASSERT_GT(Shop().DirtyCount(), 0);
    ASSERT_TRUE(SaveMgr::Flush());
    EXPECT_EQ(Shop().DirtyCount(), 0);
    Engine::PrefStore stored;
    ASSERT_TRUE(stored.Open(Ctx().prefs->Path()));
    ShopData record;
    ASSERT_TRUE(RecordFromText(stored.ReadString("ShopData"), record));
    EXPECT_EQ(record.Groups[1].Products[2].BuyCount, 1);
}

TEST_F(ShopTest, UnreadableStoredTextIsKeptAsideAndTheShopStartsEmpty) {
    SaveMgr::SetString(Key::ShopData, "{\"Groups\": [");
    Shop().Start();
    EXPECT_TRUE(Logs().Contains("加载商店数据失败，msg:"));
    EXPECT_EQ(Ctx().prefs->ReadString("ShopData.bad"), "{\"Groups\": [");
    EXPECT_EQ(Shop().GetRecord().Groups.size(), 5u);
    Second();
    ShopData stored;
    EXPECT_TRUE(RecordFromText(SaveMgr::GetString(Key::ShopData), stored));
}

TEST_F(ShopTest, BuyCountsSurviveARestartAndResetAfterMidnight) {
    SetNow(DateTime::Make(2026, 3, 5, 23, 0, 0));
    Shop().Start();
    Second();
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, false));
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, false));
    Second();

    // Restarted the same evening: the counts come back.
    Shop().Reset();
    PlayerDataMgr::ResetCaches();
    SetNow(DateTime::Make(2026, 3, 5, 23, 59, 59));
    Shop().Start();
    Second();
    EXPECT_EQ(EnergyBox()->BuyCount(), 2);
    EXPECT_EQ(EnergyBox()->GetPrice(), 72);

    // Closed before midnight and opened after it: the first tick renews the catalogue.
    Shop().Reset();
    PlayerDataMgr::ResetCaches();
    SetNow(DateTime::Make(2026, 3, 6, 0, 0, 5));
    Shop().Start();
    EXPECT_EQ(EnergyBox()->BuyCount(), 2);
    Second();
    EXPECT_EQ(EnergyBox()->BuyCount(), 0);
    EXPECT_EQ(EnergyBox()->GetPrice(), 24);
    ShopData stored;
    ASSERT_TRUE(RecordFromText(SaveMgr::GetString(Key::ShopData), stored));
    for (const ShopProductData& p : stored.Groups[1].Products)
        EXPECT_EQ(p.BuyCount, 0);
}

// --- refresh times ---

struct RefreshCase {
    const char* name;
    ShopRefreshKind kind;
    int param;
    DateTime now;
    double expected;
};

class ShopRefreshTimeTest : public ShopTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(ShopRefreshTimeTest, SecondsToRefresh) {
    const RefreshCase& c = GetParam();
    SetNow(c.now);
    ShopGroupData data;
    data.ResetTime = GameClock::LocalEpochSeconds() + 100;
    ShopGroup group;
    group.refreshKind = c.kind;
    group.refreshParam = c.param;
    group.Bind(data);
    EXPECT_DOUBLE_EQ(group.SecondsToRefresh(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShopRefreshTimeTest,
    ::testing::Values(
        RefreshCase{"StaticAtItsHour", ShopRefreshKind::Static, 0, DateTime::Make(2026, 3, 5), 0},
        RefreshCase{"StaticOneSecondLater", ShopRefreshKind::Static, 0, DateTime::Make(2026, 3, 5, 0, 0, 1), 86399},
        RefreshCase{"StaticLaterToday", ShopRefreshKind::Static, 20, DateTime::Make(2026, 3, 5, 18), 7200},
        RefreshCase{"ThreeADayAtSeven", ShopRefreshKind::StaticInterval, 3, DateTime::Make(2026, 3, 5, 7), 3600},
        RefreshCase{"FiveADayAfterTheLast", ShopRefreshKind::StaticInterval, 5, DateTime::Make(2026, 3, 5, 17), 25200},
        RefreshCase{"DynamicCountsToItsResetTime", ShopRefreshKind::Dynamic, 600, DateTime::Make(2026, 3, 5, 9), 100},
        RefreshCase{"NeverByTime", ShopRefreshKind::None, 0, DateTime::Make(2026, 3, 5, 9), -1}),
    [](const auto& info) { return std::string(info.param.name); });

class CountingGroup : public ShopGroup {
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(ShopTest, IntervalGroupsRefreshAtEqualStepsOfTheDay) {
    struct Case {
        int perDay;
        std::vector<int> hours;
    };
    for (const Case& c : {Case{3, {0, 8, 16}}, Case{5, {0, 4, 8, 12, 16}}, Case{0, {}}}) {
        ShopGroupData data;
        SetNow(DateTime::Make(2026, 3, 4, 23, 59, 59));
        data.LastUpdateTime = GameClock::LocalEpochSeconds();
        CountingGroup group;
        group.refreshKind = ShopRefreshKind::StaticInterval;
        group.refreshParam = c.perDay;
        group.Bind(data);
        std::vector<int> hours;
        for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
            SetNow(DateTime::Make(2026, 3, 5, minutes / 60, minutes % 60, 1));
            const int before = group.refreshes;
            group.Tick();
            if (group.refreshes != before) hours.push_back(minutes / 60);
        }
        EXPECT_EQ(hours, c.hours) << c.perDay << " a day";
    }
}

TEST_F(ShopTest, PayRefreshActsOnlyOnGroupsThatAllowIt) {
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    Shop().Start();
    events.clear();
    Shop().GetGroup(ShopGroupKind::Energy)->PayRefresh();
    EXPECT_TRUE(EventsOf(ZEventType::OnShopRefresh).empty());

    SetNow(DateTime::Make(2026, 3, 5, 12, 0, 0));
    ShopGroup* flash = Shop().GetGroup(ShopGroupKind::FlashSale);
    flash->PayRefresh();
    EXPECT_DOUBLE_EQ(flash->Record()->ResetTime, GameClock::LocalEpochSeconds() + 21600);
    const auto refreshed = EventsOf(ZEventType::OnShopRefresh);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(ArgAt<int>(refreshed[0], 0), 5);
    EXPECT_TRUE(ArgAt<bool>(refreshed[0], 1));
}

// --- prices and limits ---

TEST_F(ShopTest, EnergyPricesFollowLifetimeThenDailyThenBasePrices) {
    Shop().Start();
    const int energyBefore = PropMgr::Instance().GetProp(PropType::Energy);
    std::vector<int> packPrices;
    for (int i = 0; i < 7; ++i) {
        packPrices.push_back(EnergyPack()->GetPrice());
        ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyPack(), ShopBuySource::Shop, false));
    }
    EXPECT_EQ(packPrices, (std::vector<int>{0, 0, 10, 20, 40, 80, 80}));
    EXPECT_EQ(EnergyPack()->BuyCount(), 5); // the two lifetime purchases do not count for the day
    EXPECT_EQ(PlayerDataMgr::GetLifetimeBuyCount(EnergyPack()->record), 2);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energyBefore + 700);

    std::vector<int> boxPrices;
    for (int i = 0; i < 4; ++i) {
        boxPrices.push_back(EnergyBox()->GetPrice());
        ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, false));
    }
    EXPECT_EQ(boxPrices, (std::vector<int>{24, 48, 72, 72}));
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"),
              (std::vector<std::int32_t>{9802, 0, 9802, 0, 9802, 0, 9802, 0}));
}

TEST_F(ShopTest, IncreasingPriceAndNoRule) {
    ShopProduct product;
    product.priceRule = ShopPriceRule::Increase;
    product.basePrice = 10;
    product.priceStep = 5;
    product.record.BuyCount = 3;
    EXPECT_EQ(product.GetPrice(), 25);
    product.priceRule = ShopPriceRule::None;
    EXPECT_EQ(product.GetPrice(), 0);
    product.limit = 0;
    EXPECT_EQ(product.GetRemaining(), -1);
    product.limit = 4;
    product.record.BuyCount = 4;
    EXPECT_EQ(product.GetRemaining(), 0);
}

TEST_F(ShopTest, AProductPastItsOwnLimitIsRefusedWhileTheGroupSellsOn) {
    Shop().Start();
    const int energyBefore = PropMgr::Instance().GetProp(PropType::Energy);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shop().CanBuyNow(ShopGroupKind::Energy, EnergyAdvert()));
        ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyAdvert(), ShopBuySource::Shop, false));
    }
    EXPECT_EQ(EnergyAdvert()->GetRemaining(), 0);
    EXPECT_FALSE(Shop().CanBuyNow(ShopGroupKind::Energy, EnergyAdvert()));
    EXPECT_TRUE(Shop().GetGroup(ShopGroupKind::Energy)->CanBuy(0, 0)); // the other products are unlimited
    events.clear();
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::Energy, EnergyAdvert(), ShopBuySource::Shop, false));
    EXPECT_TRUE(Logs().Contains("不可购买"));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energyBefore + 100);
    EXPECT_EQ(EnergyAdvert()->BuyCount(), 4);
    EXPECT_TRUE(events.empty());
}

TEST_F(ShopTest, ARefusedPurchaseUsesUpNoLifetimePrice) {
    Shop().Start();
    ShopProduct* pack = EnergyPack();
    // Not a product of the diamond group.
    EXPECT_FALSE(Shop().CanBuyNow(ShopGroupKind::Diamond, pack));
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::Diamond, pack, ShopBuySource::Shop, false));
    EXPECT_EQ(PlayerDataMgr::GetLifetimeBuyCount(pack->record), 0);
    EXPECT_EQ(pack->GetPrice(), 0);
    // A product no group holds is refused without being read.
    ShopProduct stranger;
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::Energy, &stranger, ShopBuySource::Shop, false));
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::DailyGift, nullptr, ShopBuySource::Shop, false));
}

TEST_F(ShopTest, AGrantReportsThePriceTheProductHad) {
    Shop().Start();
    EXPECT_EQ(EnergyBox()->GetPrice(), 24);
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyBox(), ShopBuySource::Shop, true));
    const auto awards = EventsOf(ZEventType::OnGetShopAwards);
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(ArgAt<int>(awards[0], 2), 24); // the price the product had
    EXPECT_EQ(ArgAt<ShopBuySource>(awards[0], 1), ShopBuySource::Shop);
    const auto* granted = awards[0][0].TryGet<std::vector<ShopProduct*>>();
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(*granted, std::vector<ShopProduct*>{EnergyBox()});
    EXPECT_EQ(EnergyBox()->GetPrice(), 48);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopBuyTimes), 1);
    EXPECT_EQ(EventsOf(ZEventType::OnRefreshCacheList).size(), 1u); // an item was given, with notify
}

// --- purchases paid with the player's currencies, the store's money or an advert ---

TEST_F(ShopTest, ACurrencyPurchaseIsCheckedThenDeliveredThenCharged) {
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    Shop().Start();
    // The balance at the moment each grant is made.
    std::vector<int> balanceAtGrant;
    int owner = 0;
    ZEventSystem::Regist(ZEventType::OnGetShopAwards, &owner, ZeventHandler::For(&owner, [&](const EventArgs&) {
                             balanceAtGrant.push_back(PropMgr::Instance().GetProp(PropType::Diamond));
                         }));
    ShopProduct* offer = Shop().GetGroup(ShopGroupKind::FlashSale)->GetProducts().front();
    ASSERT_GT(offer->GetPrice(), 0);
    ASSERT_GT(offer->limit, 0);
    const struct {
        const char* name;
        ShopGroupKind kind;
        ShopProduct* product;
        int balance;
        int soldBefore; // purchases already made in the period
        ShopPayResult result;
        int balanceAfter;
    } cases[] = {
        {"short of diamonds", ShopGroupKind::Energy, EnergyBox(), 23, 0, ShopPayResult::NotEnough, 23},
        {"enough", ShopGroupKind::Energy, EnergyBox(), 30, 0, ShopPayResult::Bought, 6},
        {"sold out", ShopGroupKind::FlashSale, offer, 100, offer->limit, ShopPayResult::Refused, 100},
        {"not of that group", ShopGroupKind::Energy, offer, 100, 0, ShopPayResult::Refused, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropMgr::Instance().SetProp(PropType::Diamond, c.balance);
        c.product->record.BuyCount = c.soldBefore;
        balanceAtGrant.clear();
        EXPECT_EQ(Shop().BuyWithCurrency(c.kind, c.product, ShopBuySource::Shop, true), c.result);
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), c.balanceAfter);
        const std::vector<int> expected =
            c.result == ShopPayResult::Bought ? std::vector<int>{c.balance} : std::vector<int>{};
        EXPECT_EQ(balanceAtGrant, expected) << "granted before the charge, or not at all";
    }
    ZEventSystem::Unregist(ZEventType::OnGetShopAwards, &owner);
}

TEST_F(ShopTest, AStorePurchaseIsDeliveredOnceByTheShopForTheSourceThatStartedIt) {
    Shop().Start();
    PropMgr::Instance().SetProp(PropType::Diamond, 0);
    ShopProduct* pack = Shop().GetGroup(ShopGroupKind::Diamond)->GetProducts()[1];
    ASSERT_EQ(pack->purchaseId, PurchaseProductId::BuyDiamond2);
    std::vector<bool> freeAtGrant;
    int owner = 0;
    ZEventSystem::Regist(ZEventType::OnGetShopAwards, &owner, ZeventHandler::For(&owner, [&](const EventArgs&) {
                             freeAtGrant.push_back(pack->IsFreeNow());
                         }));
    const auto anyFree = [] {
        for (const auto& group : ShopMgr::Instance().Groups())
            for (const ShopProduct* p : group->GetProducts())
                if (p->IsFreeNow()) return true;
        return false;
    };

    ASSERT_TRUE(Shop().StartPurchase(PurchaseProductId::BuyDiamond2, ShopBuySource::Shop, OrderSource::Shop));
    EXPECT_FALSE(anyFree()) << "a purchase under way makes nothing free";
    // A screen that would deliver it itself is refused: the shop alone delivers what the store confirms.
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::Diamond, pack, ShopBuySource::Shop, false));
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::DiamondGiftShop, nullptr, ShopBuySource::DiamondGift, false));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 0);
    EXPECT_TRUE(AnalyticsMgr::OnPaySuccess(PurchaseProductId::BuyDiamond2, "o-1"));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 250);
    EXPECT_EQ(freeAtGrant, std::vector<bool>{true}) << "free from the confirmation until delivered";
    EXPECT_FALSE(anyFree());

    // The store repeats the success, and reports one for a product nobody is buying: nothing more.
    EXPECT_FALSE(AnalyticsMgr::OnPaySuccess(PurchaseProductId::BuyDiamond2, "o-1"));
    EXPECT_FALSE(AnalyticsMgr::OnPaySuccess(PurchaseProductId::BuyDiamond3, "o-2"));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 250);
    ASSERT_EQ(EventsOf(ZEventType::OnGetShopAwards).size(), 1u);
    EXPECT_EQ(ArgAt<ShopBuySource>(EventsOf(ZEventType::OnGetShopAwards)[0], 1), ShopBuySource::Shop);

    // A gift pack reports the source of the screen that started it.
    ASSERT_TRUE(Shop().StartPurchase(PurchaseProductId::DiamondGift, ShopBuySource::DiamondGift, OrderSource::Pop));
    EXPECT_TRUE(AnalyticsMgr::OnPaySuccess(PurchaseProductId::DiamondGift, "o-3"));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 430);
    ASSERT_EQ(EventsOf(ZEventType::OnGetShopAwards).size(), 2u);
    EXPECT_EQ(ArgAt<ShopBuySource>(EventsOf(ZEventType::OnGetShopAwards)[1], 1), ShopBuySource::DiamondGift);

    // What the shop does not sell is neither started nor delivered by it.
    EXPECT_FALSE(Shop().StartPurchase(PurchaseProductId::GrowUpPass, ShopBuySource::Shop, OrderSource::Shop));
    EXPECT_FALSE(Shop().DeliverPaid(PurchaseProductId::GrowUpPass));
    ZEventSystem::Unregist(ZEventType::OnGetShopAwards, &owner);
}

TEST_F(ShopTest, AOnceOnlyPackPaidTwiceIsDeliveredOnce) {
    Shop().Start();
    ASSERT_TRUE(Shop().EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop));
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    EXPECT_TRUE(Shop().DeliverPaid(PurchaseProductId::GiftBeginner));
    EXPECT_FALSE(Shop().DeliverPaid(PurchaseProductId::GiftBeginner));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 50);
    EXPECT_EQ(EventsOf(ZEventType::OnGetShopAwards).size(), 1u);
    EXPECT_FALSE(Shop().StartPurchase(PurchaseProductId::GiftBeginner, ShopBuySource::NewbieGift, OrderSource::Pop))
        << "nothing left to deliver: not started";
}

TEST_F(ShopTest, RemoveAdsIsDeliveredByItsPurchaseOrItsRestoreOnce) {
    InterstitialPolicy::SetHasNoAdsHook([] { return AnalyticsMgr::HasNoAds(); });
    const struct {
        const char* name;
        bool started; // a purchase of remove-ads is open when the store answers
        bool restore;
        const char* order;
        bool granted;
    } cases[] = {
        {"bought", true, false, "r-1", true},
        {"restored with a purchase open", true, true, "r-2", true},
        {"restored without one", false, true, "r-3", true},
        {"restored again with the same order", false, true, "r-3", false},
        {"paid without a purchase open", false, false, "r-4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveMgr::SetInt(Key::HasRemoveAds, 0);
        Shop().Reset();
        Shop().Start();
        events.clear();
        if (c.started) {
            ASSERT_TRUE(Shop().StartPurchase(PurchaseProductId::RemoveAds, ShopBuySource::RemoveAds, OrderSource::Pop));
        }
        const bool granted = c.restore ? AnalyticsMgr::OnRestoreSuccess(PurchaseProductId::RemoveAds, c.order)
                                       : AnalyticsMgr::OnPaySuccess(PurchaseProductId::RemoveAds, c.order);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(SaveMgr::GetInt(Key::HasRemoveAds), c.granted ? 1 : 0);
        EXPECT_EQ(AnalyticsMgr::HasNoAds(), c.granted);
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u) << "the open purchase is answered";
        const auto awards = EventsOf(ZEventType::OnGetShopAwards);
        ASSERT_EQ(awards.size(), c.granted ? 1u : 0u);
        if (c.granted) {
            EXPECT_EQ(ArgAt<ShopBuySource>(awards[0], 1), ShopBuySource::RemoveAds);
        }
    }
    // Removed: the offer is neither shown nor sold again, and a second delivery changes nothing.
    SaveMgr::SetInt(Key::HasPopRemoveAds, 1);
    EXPECT_TRUE(Shop().DeliverRemoveAds(ShopBuySource::RemoveAds));
    EXPECT_FALSE(Shop().IsGroupAvailable(ShopGroupKind::RemoveAdsShop));
    EXPECT_FALSE(Shop().StartPurchase(PurchaseProductId::RemoveAds, ShopBuySource::RemoveAds, OrderSource::Pop));
    EXPECT_FALSE(Shop().DeliverRemoveAds(ShopBuySource::RemoveAds));
    EXPECT_FALSE(AnalyticsMgr::OnRestoreSuccess(PurchaseProductId::BuyDiamond1, "r-5")) << "only remove-ads restores";
    InterstitialPolicy::SetHasNoAdsHook(nullptr);
}

// A group refreshed several times a day, counting its refreshes.
class CountingIntervalGroup : public ShopGroup {
public:
    CountingIntervalGroup() {
        refreshKind = ShopRefreshKind::StaticInterval;
        refreshParam = 4;
    }
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

TEST_F(ShopTest, ARefreshVideoRefreshesOnlyTheGroupItWasStartedFor) {
    InterstitialPolicy::Instance().Init();
    AnalyticsMgr::AdvertHooks adverts;
    adverts.rewardedReady = [] { return true; };
    adverts.showRewarded = [] {};
    AnalyticsMgr::SetAdvertHooks(std::move(adverts));
    Shop().Start();
    auto* first = Shop().EnsureGroup<CountingIntervalGroup>(ShopGroupKind::DailyDeal);
    auto* second = Shop().EnsureGroup<CountingIntervalGroup>(ShopGroupKind::BoxShop);
    ASSERT_TRUE(first && second);
    const auto videoOver = [] {
        ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::replace, VideoAdSource::PayRefresh));
    };

    EXPECT_FALSE(Shop().PlayRefreshVideo(ShopGroupKind::Energy)) << "a group refreshed by the day only";
    ASSERT_TRUE(Shop().PlayRefreshVideo(ShopGroupKind::BoxShop));
    videoOver();
    EXPECT_EQ(first->refreshes, 0);
    EXPECT_EQ(second->refreshes, 1);
    videoOver(); // a second end of the same video
    ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::energy, VideoAdSource::Shop));
    EXPECT_EQ(first->refreshes + second->refreshes, 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopRefreshAdTimes), 1);
    const auto refreshed = EventsOf(ZEventType::OnShopRefresh);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(ArgAt<ShopGroupKind>(refreshed[0], 0), ShopGroupKind::BoxShop);
    EXPECT_TRUE(ArgAt<bool>(refreshed[0], 1));
    AnalyticsMgr::SetAdvertHooks({});
    InterstitialPolicy::Instance().Reset();
}

TEST_F(ShopTest, ARefreshForDiamondsIsCheckedThenMadeThenChargedOnce) {
    Shop().Start();
    auto* group = Shop().EnsureGroup<CountingIntervalGroup>(ShopGroupKind::DailyDeal);
    const struct {
        const char* name;
        ShopGroupKind kind;
        int balance;
        ShopPayResult result;
        int balanceAfter;
        int refreshes;
    } cases[] = {
        {"a group refreshed by the day only", ShopGroupKind::Energy, 50, ShopPayResult::Refused, 50, 0},
        {"no such group", ShopGroupKind::FlashSale, 50, ShopPayResult::Refused, 50, 0},
        {"one diamond short", ShopGroupKind::DailyDeal, 9, ShopPayResult::NotEnough, 9, 0},
        {"exactly enough", ShopGroupKind::DailyDeal, 10, ShopPayResult::Bought, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropMgr::Instance().SetProp(PropType::Diamond, c.balance);
        group->refreshes = 0;
        EXPECT_EQ(Shop().BuyRefresh(c.kind, 10), c.result);
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), c.balanceAfter);
        EXPECT_EQ(group->refreshes, c.refreshes);
    }
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopRefreshPayTimes), 1);
}

TEST_F(ShopTest, DiamondPacksGiveTheirDiamondsUnderTheStoreIdentifier) {
    Shop().Start();
    ShopGroup* diamonds = Shop().GetGroup(ShopGroupKind::Diamond);
    const auto packs = diamonds->GetProducts();
    ASSERT_EQ(packs.size(), 6u);
    std::vector<int> counts;
    for (ShopProduct* p : packs)
        counts.push_back(p->count);
    EXPECT_EQ(counts, (std::vector<int>{50, 250, 500, 1250, 2500, 5000}));
    EXPECT_EQ(packs[0]->nameKey, "BuyDiamond1Name");
    EXPECT_EQ(packs[0]->GetReasonName(), GameUtil::GetStoreProductId(PurchaseProductId::BuyDiamond1));
    const int before = PropMgr::Instance().GetProp(PropType::Diamond);
    ASSERT_TRUE(Shop().DeliverPaid(PurchaseProductId::BuyDiamond2));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), before + 250);
    EXPECT_TRUE(Logs().Contains("diamonds_change"));
}

TEST_F(ShopTest, ReasonNames) {
    auto product = ShopGroup::MakeProduct(ShopProductType::Entity, 2001, 1, 1);
    EXPECT_EQ(product->GetReasonName(), "ShopEntity");
    product = ShopGroup::MakeProduct(ShopProductType::Entity, ShopProduct::EnergyBoxId, 0, 1);
    EXPECT_EQ(product->GetReasonName(), "ShopEnergyBox");
    product = ShopGroup::MakeProduct(ShopProductType::Prop, 1002, 0, 25);
    EXPECT_EQ(product->GetReasonName(), "ShopEnergy");
    product->adPlacement = AdPlacement::energy;
    EXPECT_EQ(product->GetReasonName(), "ShopVideoEnergy");
    product = ShopGroup::MakeProduct(ShopProductType::Prop, 1003, 0, 25);
    EXPECT_EQ(product->GetReasonName(), "");
}

// --- gift packs ---

TEST_F(ShopTest, TheBeginnerPackAppearsWithTheFirstPaidEnergyAndSellsOnce) {
    Shop().Start();
    EXPECT_EQ(Shop().GetGroup(ShopGroupKind::NewbieShop), nullptr);
    EXPECT_TRUE(Shop().HasEnergySpecialPrice());
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyPack(), ShopBuySource::Shop, false));
    EXPECT_EQ(Shop().GetGroup(ShopGroupKind::NewbieShop), nullptr);
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyPack(), ShopBuySource::Shop, false));
    EXPECT_FALSE(Shop().HasEnergySpecialPrice());
    // The first paid purchase makes it due.
    EXPECT_EQ(Shop().GetGroup(ShopGroupKind::NewbieShop), nullptr);
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::Energy, EnergyPack(), ShopBuySource::Shop, false));
    ShopGroup* newbie = Shop().GetGroup(ShopGroupKind::NewbieShop);
    ASSERT_NE(newbie, nullptr);
    EXPECT_EQ(newbie->purchaseId, PurchaseProductId::GiftBeginner);
    EXPECT_TRUE(Shop().HasNewbieGiftLeft());

    // Not offered before its window opens.
    EXPECT_FALSE(Shop().IsGroupAvailable(ShopGroupKind::NewbieShop));
    EXPECT_FALSE(Shop().CanBuyNow(ShopGroupKind::NewbieShop, nullptr));
    GameUtil::StartNewbieGiftWindow();
    EXPECT_TRUE(Shop().CanBuyNow(ShopGroupKind::NewbieShop, nullptr));

    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    ASSERT_TRUE(Shop().DeliverPaid(PurchaseProductId::GiftBeginner));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 50);
    EXPECT_EQ(SaveMgr::GetInt(Key::HasBuyNewbieGift), 1);
    EXPECT_FALSE(Shop().CanBuyNow(ShopGroupKind::NewbieShop, nullptr));
    EXPECT_FALSE(Shop().DeliverPaid(PurchaseProductId::GiftBeginner));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 50);
    EXPECT_TRUE(Shop().NewbieGiftSoldOut());
    EXPECT_FALSE(Shop().IsGroupAvailable(ShopGroupKind::NewbieShop));
}

TEST_F(ShopTest, GiftPacksGiveTheirWholeContent) {
    Shop().Start();
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    ASSERT_TRUE(Shop().DeliverPaid(PurchaseProductId::DiamondGift));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 180);
    EXPECT_TRUE(SaveMgr::GetBool(Key::DiamondGiftHasBuy));
    ASSERT_TRUE(Shop().DeliverPaid(PurchaseProductId::LimitedBoosterGift));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 430);
    EXPECT_TRUE(SaveMgr::GetBool(Key::LimitedBoosterGiftHasBuy));
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"), (std::vector<std::int32_t>{9708, 0, 9710, 0}));
}

TEST_F(ShopTest, GroupAvailability) {
    Shop().Start();
    EXPECT_FALSE(Shop().IsGroupAvailable(ShopGroupKind::DailyGift));
    EXPECT_TRUE(Shop().IsGroupAvailable(ShopGroupKind::CombineGift));
    EXPECT_FALSE(Shop().IsGroupAvailable(ShopGroupKind::FlashSale));
    EXPECT_TRUE(Shop().IsGroupAvailable(ShopGroupKind::Energy));
    EXPECT_EQ(Shop().GetGroup(ShopGroupKind::BoxShop), nullptr);
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    Shop().RefreshAll();
    EXPECT_TRUE(Shop().IsGroupAvailable(ShopGroupKind::FlashSale));
}

// --- flash sale ---

struct FlashCase {
    const char* name;
    std::vector<std::vector<std::pair<int, int>>> orders;
    std::set<std::pair<int, int>> offers;
};

class ShopFlashSaleTest : public ShopTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(ShopFlashSaleTest, OffersFollowTheOrders) {
    const FlashCase& c = GetParam();
    GiveOrders(c.orders);
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    Shop().Start();
    const auto offers = Offers();
    EXPECT_EQ(OfferSet(offers.begin(), offers.end()), c.offers);
    EXPECT_EQ(offers.size(), c.offers.size()); // no level twice
    EXPECT_LE(offers.size(), 6u);
    for (ShopProduct* p : Shop().GetGroup(ShopGroupKind::FlashSale)->GetProducts()) {
        EXPECT_EQ(p->basePrice, ConfigMgr::Instance().GetItemConfig(p->ID(), p->Lv())->buydiamond());
        EXPECT_EQ(p->limit, ConfigMgr::Instance().GetItemConfig(p->ID(), p->Lv())->buycount());
        EXPECT_EQ(p->count, 1);
        EXPECT_EQ(p->analyticsKey, "buy_flashsale");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, ShopFlashSaleTest,
    ::testing::Values(FlashCase{"NoOrdersGiveTheDefaults", {}, {{1002, 5}, {1003, 2}, {1005, 5}}},
                      FlashCase{"LevelThreeGivesTwoAndOne", {{{2001, 3}}}, {{2001, 2}, {2001, 1}}},
                      FlashCase{"LevelZeroGivesZero", {{{2001, 0}}}, {{2001, 0}}},
                      FlashCase{"UnpricedLevelsAreSkipped", {{{2002, 2}}}, {{2002, 0}}},
                      FlashCase{"TwoOrdersOfOneItemGiveTwoOffers", {{{2001, 3}}, {{2001, 2}}}, {{2001, 2}, {2001, 1}}},
                      FlashCase{"NothingPricedGivesTheDefaults", {{{9802, 1}}}, {{1002, 5}, {1003, 2}, {1005, 5}}},
                      FlashCase{"AtMostSix",
                                {{{2001, 3}, {2003, 1}, {2004, 1}}, {{1003, 2}, {1002, 6}}},
                                {{2001, 2}, {2003, 0}, {2004, 0}, {1003, 1}, {1002, 5}, {2001, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, StoredOffersKeepTheirPlaceAndCountsAfterARestart) {
    ShopData data;
    ShopGroupData& flash = data.Groups.emplace_back();
    flash.Type = static_cast<int>(ShopGroupKind::FlashSale);
    flash.ResetTime = GameClock::LocalEpochSeconds() + 1000;
    flash.Products = {{2, 2001, 3, std::nullopt, 1}, {2, 777, 0, std::nullopt, 0}, {2, 1003, 1, std::nullopt, 2}};
    SaveMgr::SetString(Key::ShopData, RecordToText(data));
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    GiveOrders({{{1002, 6}}});
    Shop().Start();

    const auto offers = Offers();
    ASSERT_EQ(offers.size(), 4u);
    EXPECT_EQ(offers[0], std::make_pair(2001, 3)); // stored ones first, in order; the unknown item is dropped
    EXPECT_EQ(offers[1], std::make_pair(1003, 1));
    EXPECT_EQ(OfferSet(offers.begin() + 2, offers.end()), (OfferSet{{1002, 5}, {1002, 4}}));
    ShopGroup* group = Shop().GetGroup(ShopGroupKind::FlashSale);
    EXPECT_EQ(group->GetProducts()[0]->BuyCount(), 1);
    EXPECT_EQ(group->GetProducts()[1]->BuyCount(), 2);
    EXPECT_DOUBLE_EQ(group->Record()->ResetTime, flash.ResetTime);

    // 1003 level 1 has a limit of 3; 2001 level 3 of 1, reached.
    ShopProduct* soldOut = group->GetProducts()[0];
    EXPECT_EQ(soldOut->GetRemaining(), 0);
    EXPECT_TRUE(group->CanBuy(0, 0));
    EXPECT_FALSE(Shop().Buy(ShopGroupKind::FlashSale, soldOut, ShopBuySource::EntityInfo, true));
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::FlashSale, group->GetProducts()[1], ShopBuySource::EntityInfo, true));
    EXPECT_EQ(group->GetProducts()[1]->GetRemaining(), 0);
    EXPECT_EQ(PlayerDataMgr::GetPendingRewards("main"), (std::vector<std::int32_t>{1003, 1}));
}

TEST_F(ShopTest, TheFlashSaleRenewsEverySixHoursAndAtALevelUp) {
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    Shop().Start();
    ShopGroup* group = Shop().GetGroup(ShopGroupKind::FlashSale);
    const double resetTime = group->Record()->ResetTime;
    EXPECT_DOUBLE_EQ(resetTime, GameClock::LocalEpochSeconds() + 21600);
    ASSERT_TRUE(Shop().Buy(ShopGroupKind::FlashSale, group->GetProducts()[0], ShopBuySource::EntityInfo, false));

    GiveOrders({{{2001, 1}}});
    Shop().RenewFlashSale(5);
    EXPECT_EQ(Offers(), (std::vector<std::pair<int, int>>{{2001, 0}}));
    EXPECT_EQ(group->GetProducts()[0]->BuyCount(), 0);
    EXPECT_DOUBLE_EQ(group->Record()->ResetTime, resetTime); // a level-up keeps the reset time

    events.clear();
    SetNow(DateTime::Make(2026, 3, 5, 16, 0, 0));
    Second();
    EXPECT_DOUBLE_EQ(group->Record()->ResetTime, GameClock::LocalEpochSeconds() + 21600);
    std::vector<int> refreshed;
    for (const EventArgs& args : EventsOf(ZEventType::OnShopRefresh))
        refreshed.push_back(ArgAt<int>(args, 0));
    EXPECT_NE(std::find(refreshed.begin(), refreshed.end(), 5), refreshed.end());
}

// --- offers for the hooks ---

TEST_F(ShopTest, EnergyOfferForTheOutOfEnergyChain) {
    EXPECT_EQ(Shop().EnergyProduct(GameUtil::EnergyProductName), std::nullopt);
    Shop().Start();
    auto offer = Shop().EnergyProduct(GameUtil::EnergyProductName);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->price, 0);
    EXPECT_EQ(offer->record.ID, 1002);
    EXPECT_TRUE(Shop().EnergyProduct(EnergyShopGroup::EnergyAdProductName));
    EXPECT_EQ(Shop().EnergyProduct("Nothing"), std::nullopt);
}

// --- store prices ---

class CommodityInfoTest : public Engine::Testing::EngineFixture {
protected:
    static CommodityInfoMgr& Infos() { return CommodityInfoMgr::Instance(); }
    void TearDown() override {
        Infos().LoadDefault();
        EngineFixture::TearDown();
    }
    static std::string Entry(std::string_view id, std::string_view currency, std::string_view price) {
        return fmt::format(R"({{"productId": "{0}", "price_currency_code": "{1}", "price": "{2}"}})", id, currency,
                           price);
    }
    static std::string Store(PurchaseProductId product) { return GameUtil::GetStoreProductId(product); }
};

TEST_F(CommodityInfoTest, TheShippedPricesCoverEveryStoreProduct) {
    Infos().LoadDefault();
    for (int i = 1; i <= static_cast<int>(PurchaseProductId::LimitedBoosterGift); ++i) {
        const auto product = static_cast<PurchaseProductId>(i);
        if (Store(product).empty()) continue;
        EXPECT_NE(Infos().Find(product), nullptr) << Store(product);
    }
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond1), "$ 1.99");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(CommodityInfoTest, DisplayPriceByCurrency) {
    ASSERT_TRUE(Infos().UpdateFromStore("[" + Entry(Store(PurchaseProductId::BuyDiamond1), "$", "0.99") + "," +
                                        Entry(Store(PurchaseProductId::BuyDiamond2), "USD", "0.99") + "," +
                                        Entry(Store(PurchaseProductId::BuyDiamond4), "EUR", "1.99") + "," +
                                        Entry(Store(PurchaseProductId::BuyDiamond5), "", "4.99") + "]"));
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond1), "$ 0.99");
    // Another currency than "$" shows its amount too.
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond2), "USD 0.99");
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond4), "EUR 1.99");
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond5), "4.99");
    EXPECT_FLOAT_EQ(Infos().Find(PurchaseProductId::BuyDiamond1)->priceFloat, 0.99f);
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond2), "0.99");
    // Without information.
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond3), "0");
    EXPECT_EQ(Infos().GetCurrency(PurchaseProductId::BuyDiamond3), "");
    EXPECT_EQ(Infos().GetDisplayPrice(PurchaseProductId::BuyDiamond3), "");
}

TEST_F(CommodityInfoTest, TheFirstOfTwoEntriesOfAProductHolds) {
    const std::string id = Store(PurchaseProductId::BuyDiamond1);
    ASSERT_TRUE(Infos().UpdateFromStore("[" + Entry(id, "$", "1.99") + "," + Entry(id, "$", "2.99") + "," +
                                        Entry("no.such.product", "$", "1") + "]"));
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond1), "1.99");
    int duplicates = 0;
    for (const auto& line : Logs().Lines())
        if (line.text == "CommodityInfoMgr._loadInfo, dumplicate productid " + id) ++duplicates;
    EXPECT_EQ(duplicates, 1);
    EXPECT_TRUE(Logs().Contains("CommodityInfoMgr._loadInfo, invalid productId no.such.product"));
    EXPECT_EQ(Infos().Count(), 1u);
}

TEST_F(CommodityInfoTest, AStoreUpdateReplacesEveryPrice) {
    Infos().LoadDefault();
    ASSERT_GT(Infos().Count(), 1u);
    ASSERT_TRUE(Infos().UpdateFromStore("[" + Entry(Store(PurchaseProductId::BuyDiamond2), "$", "8.49") + "]"));
    EXPECT_EQ(Infos().Count(), 1u);
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond1), "0");
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond2), "8.49");
}

TEST_F(CommodityInfoTest, BadTextsKeepThePricesAndABadPriceCostsOnlyItsEntry) {
    ASSERT_TRUE(Infos().UpdateFromStore("[" + Entry(Store(PurchaseProductId::BuyDiamond1), "$", "1.99") + "]"));
    for (const char* bad : {"", "not json", "{\"productId\": \"x\"}", "[1, 2]", "[{\"productId\": 5}]"}) {
        EXPECT_FALSE(Infos().UpdateFromStore(bad)) << bad;
        EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond1), "1.99") << bad;
    }
    ASSERT_TRUE(Infos().UpdateFromStore("[" + Entry(Store(PurchaseProductId::BuyDiamond1), "$", "abc") + "," +
                                        Entry(Store(PurchaseProductId::BuyDiamond2), "$", "7.99") + "]"));
    EXPECT_EQ(Infos().Find(PurchaseProductId::BuyDiamond1), nullptr);
    EXPECT_EQ(Infos().GetPrice(PurchaseProductId::BuyDiamond2), "7.99");
}

TEST_F(CommodityInfoTest, PricesParseTheSameUnderAnyNumberLocale) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const std::vector<Case> cases = {{"0.99", 0.99f},        {"12", 12.f},       {" 4.99 ", 4.99f},
                                     {"0,99", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt},
                                     {"inf", std::nullopt}};
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue;
        for (const Case& c : cases) {
            float value = -1;
            const bool ok = CommodityInfoMgr::ParsePrice(c.text, value);
            EXPECT_EQ(ok, c.value.has_value()) << c.text << " under " << locale;
            if (c.value && ok) {
                EXPECT_FLOAT_EQ(value, *c.value) << c.text << " under " << locale;
            }
        }
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

} // namespace
} // namespace Game
