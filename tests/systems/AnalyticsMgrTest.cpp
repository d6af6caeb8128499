// The analytics facade: the report events and their parameters, the purchase bookkeeping (granted once per order,
// only for a purchase the game started, also when the answer comes late or after a restart), the prices in cents, the
// device information cache and the remote overrides merged into the parameter documents.
#include "AnalyticsFixture.h"

#include "core/ParamDocumentStore.h"
#include "core/StaticHelpers.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "systems/props/PropMgr.h"

#include <map>

namespace Game {
namespace {

using Key = PlayerDataKey;
using Testing::AnalyticsFixture;

// 32 lower-case hexadecimal digits in groups of 8-4-4-4-12.
bool IsGuidText(const std::string& text) {
    // 32 digits and 4 dashes make 36 characters. Any other length ends here, so the loop can
    // compare fixed positions.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Each dash index is the previous one plus 1 plus the next group's length: 8, then 8+1+4 =
        // 13, 18 and 23. The last 12 digits fill 24 to 35.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The index decides which test applies: a dash position accepts nothing but '-', and the
        // others accept 0-9 and a-f. An upper-case digit therefore fails.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Stands in for the game around the facade. The hooks answer its questions about prices and store
// ids, and two event listeners collect the commodities it announces as paid or unfinished. A test
// can then compare what the game was told with what the recorders saw being sent.
class AnalyticsMgrTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        // The base set-up resets AnalyticsMgr and has to run first. The hooks are then put into
        // the already reset manager, in the same order the tests use when they call Reset
        // themselves.
        AnalyticsFixture::SetUp();
        InstallHooks();
        // The listener is registered under this fixture as owner. TearDown removes it with the
        // same pair of event type and owner, so both places must change together.
        ZEventSystem::Regist(ZEventType::OnPaySuccess, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 granted.push_back(ArgAt<CommodityID>(args, 0));
                             }));
        ZEventSystem::Regist(ZEventType::OnPayUnFinish, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 unfinished.push_back(ArgAt<CommodityID>(args, 0));
                             }));
    }
    void TearDown() override {
        // The handlers capture this fixture. They must be gone before it is destroyed, or a later
        // payment event would write into the vectors of a dead object.
        ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
        ZEventSystem::Unregist(ZEventType::OnPayUnFinish, this);
        AnalyticsFixture::TearDown();
    }
    // The commodity table of the layers above: prices, one store id, the shop refresh counted.
    void InstallHooks() {
        AnalyticsMgr::Hooks hooks;
        // Prices are in dollars. A commodity missing from the map, such as BuyDiamond6, gives
        // 0.0f, which the tests expect to see as a price of 0 cents.
        hooks.priceDollars = [](CommodityID id) {
            static const std::map<CommodityID, float> prices{{CommodityID::BuyDiamond1, 1.99f},
                                                             {CommodityID::BuyDiamond2, 0.994f},
                                                             {CommodityID::GiftBeginner, 4.99f},
                                                             {CommodityID::RemoveAds, 2.99f}};
            auto it = prices.find(id);
            return it == prices.end() ? 0.0f : it->second;
        };
        // BuyDiamond1 alone has a store id. Starting any other commodity shows how the facade
        // handles an empty one.
        hooks.storeProductId = [](CommodityID id) {
            return id == CommodityID::BuyDiamond1 ? std::string("store.gem50") : std::string();
        };
        // Captures the fixture, so the hook must not be called after the test has ended.
        hooks.refreshShopProducts = [this] { ++refreshes; };
        AnalyticsMgr::SetHooks(std::move(hooks));
    }

    // Counts calls of the shop refresh hook; one successful payment is expected to add exactly
    // one.
    int refreshes = 0;
    std::vector<CommodityID> granted;
    std::vector<CommodityID> unfinished;
};

TEST_F(AnalyticsMgrTest, DiamondChanges) {
    AnalyticsMgr::ReportDiamondsChange(0, DiamondChangeReason::ShopBuy);
    EXPECT_TRUE(Events("diamonds_change").empty()) << "a change of 0 sends nothing";

    // The sign is not sent as such: -30 goes out as change_num 30 with the spending type, and +50
    // as 50 with the gaining type.
    AnalyticsMgr::ReportDiamondsChange(-30, DiamondChangeReason::MergeSpeedUp);
    AnalyticsMgr::ReportDiamondsChange(50, DiamondChangeReason::ShopBuy);
    const auto events = Events("diamonds_change");
    ASSERT_EQ(events.size(), 2u);
    // Comparing the dumped text fixes the order of the keys as well as their values, because the
    // recorder's parameters are parsed into ordered_json.
    EXPECT_EQ(events[0].dump(), R"({"change_type":"消耗","change_num":30,"change_reason":"合成 - 加速CD - 消耗"})");
    EXPECT_EQ(events[1].dump(), R"({"change_type":"获得","change_num":50,"change_reason":"商店直购 - 获得"})");

    // The leading space belongs to the expected text; trimming it would change the value that is
    // sent.
    EXPECT_EQ(AnalyticsMgr::GetDiamondChangeReasonText(DiamondChangeReason::ShopEnergyBox), " 商店 - 体力箱 - 消耗");
    EXPECT_EQ(AnalyticsMgr::GetDiamondChangeReasonText(DiamondChangeReason::MergeUnlockBubble), "MergeUnlockBubble");
    // A number outside the enumeration must give an empty text and not read past the table.
    EXPECT_EQ(AnalyticsMgr::GetDiamondChangeReasonText(static_cast<DiamondChangeReason>(42)), "");
}

TEST_F(AnalyticsMgrTest, TextsOutsideTheirTablesAreEmpty) {
    EXPECT_EQ(AnalyticsMgr::GetOrderSourceText(OrderSource::None), "");
    EXPECT_EQ(AnalyticsMgr::GetOrderSourceText(static_cast<OrderSource>(9)), "");
    EXPECT_EQ(AnalyticsMgr::GetEnterwayText(PayEnterway::Merge), "地图界面");
    // A negative value tests the lower bound of the lookup, as the 9 above tests the upper one.
    EXPECT_EQ(AnalyticsMgr::GetEnterwayText(static_cast<PayEnterway>(-1)), "");
    EXPECT_EQ(AnalyticsMgr::GetCommodityEventId(CommodityID::LimitedBoosterGift), "pay_pack_booster_limited");
    EXPECT_EQ(AnalyticsMgr::GetCommodityEventName(CommodityID::RemoveAds), "");
}

TEST_F(AnalyticsMgrTest, PriceCentsInSinglePrecisionRoundedUp) {
    // The float nearest to 1.99 is slightly larger, about 1.99000001. Multiplied by 100 in single
    // precision it rounds back to exactly 199. In double precision the excess would survive, and
    // rounding up would give 200.
    EXPECT_EQ(AnalyticsMgr::GetPriceCents(CommodityID::BuyDiamond1), 199);
    // 0.994 dollars are 99.4 cents. Rounding up gives 100, where rounding to the nearest would
    // give 99.
    EXPECT_EQ(AnalyticsMgr::GetPriceCents(CommodityID::BuyDiamond2), 100);
    EXPECT_EQ(AnalyticsMgr::GetPriceCents(CommodityID::GiftBeginner), 499);
    EXPECT_EQ(AnalyticsMgr::GetPriceCents(CommodityID::BuyDiamond6), 0) << "no price";
    // An empty Hooks object removes the price callback, so the lookup has to cope with having
    // nothing to call.
    AnalyticsMgr::SetHooks({});
    EXPECT_EQ(AnalyticsMgr::GetPriceCents(CommodityID::BuyDiamond1), 0) << "no price table";
}

TEST_F(AnalyticsMgrTest, StartPaySendsPayCountsAndAsksTheStore) {
    AnalyticsMgr::CurEnterway = PayEnterway::Diamond;
    SaveMgr::SetInt(Key::CurDiamond, 12);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);

    const auto pay = Events("pay");
    ASSERT_EQ(pay.size(), 1u);
    // Keys returns the names in the order sent, so this checks the order and also that no further
    // parameter is present.
    EXPECT_EQ(Keys(pay[0]), (std::vector<std::string>{"order_source", "enterway", "item_id", "item_name", "item_price",
                                                      "trade_id", "current_diamonds"}));
    EXPECT_EQ(pay[0]["order_source"], "商店");
    EXPECT_EQ(pay[0]["enterway"], "合成界面 - 钻石");
    EXPECT_EQ(pay[0]["item_id"], "pay_gem_50");
    EXPECT_EQ(pay[0]["item_name"], "50钻石");
    EXPECT_EQ(pay[0]["item_price"], 199);
    EXPECT_EQ(pay[0]["trade_id"], AnalyticsMgr::PayTradeId);
    EXPECT_EQ(pay[0]["current_diamonds"], PropMgr::Instance().GetProp(PropType::Diamond));
    EXPECT_TRUE(IsGuidText(AnalyticsMgr::PayTradeId)) << AnalyticsMgr::PayTradeId;

    EXPECT_EQ(SaveMgr::GetInt(Key::StartPayTimes), 1);
    EXPECT_EQ(LastProperty("total_pay_times"), 1);
    // The native call carries two texts: the store id from the hook and an empty second one.
    EXPECT_EQ(SdkCalls("BuyCoins"), (std::vector<std::vector<std::string>>{{"store.gem50", ""}}));
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);

    // Another start while this one waits is refused and changes nothing.
    const std::string first = AnalyticsMgr::PayTradeId;
    // The first purchase is zero seconds old, so this start must stop before it creates a trade
    // id, counts a payment or reaches the store.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond6, OrderSource::Pop);
    EXPECT_EQ(AnalyticsMgr::PayTradeId, first);
    EXPECT_EQ(SdkCalls("BuyCoins").size(), 1u);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);

    // A purchase the store has not answered in ten minutes stops blocking: the next start goes beside it.
    Advance(static_cast<int>(AnalyticsMgr::PendingPurchaseSeconds));
    // Exactly PendingPurchaseSeconds have passed, which is the first moment the older purchase no
    // longer blocks. Both stay open, and PendingPurchase names the newer.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond2, OrderSource::Pop);
    EXPECT_NE(AnalyticsMgr::PayTradeId, first);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond2);
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 2u);
    EXPECT_EQ(SdkCalls("BuyCoins").size(), 2u);
    // A cancel carries no commodity, so it has to be matched by position. It ends BuyDiamond2, the
    // newest, and BuyDiamond1 becomes the pending one again.
    AnalyticsMgr::OnPayCancel("user_cancel"); // the newest
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    // The original purchase can still be granted although it stopped blocking and a later one came
    // and went.
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "late-order"));

    // A new start after the answers: a new trade id; a commodity without a store id still asks, with an empty id.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond6, OrderSource::Pop);
    EXPECT_NE(AnalyticsMgr::PayTradeId, first);
    EXPECT_EQ(SdkCalls("BuyCoins").back(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Events("pay").back()["item_price"], 0);
    // Three starts got through: BuyDiamond1, BuyDiamond2 and this BuyDiamond6. The refused one was
    // not counted.
    EXPECT_EQ(LastProperty("total_pay_times"), 3);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond6);
}

TEST_F(AnalyticsMgrTest, FirstAndSecondPayment) {
    // Local time two hours ahead of UTC: PayTime is kept in UTC, the analytics texts in local time.
    SetUtcNow(DateTime::Make(2027, 3, 10, 12, 0, 0), 120);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "order-1"));

    const auto once = Properties("UserSetOnce");
    // Exactly two one-time properties go out with a first payment. The count is checked again
    // after the second payment to show that none were added.
    ASSERT_EQ(once.size(), 2u);
    // 12:00 UTC plus the offset of 120 minutes is 14:00 local time. The saved PayTime checked
    // further down stays at 12:00.
    EXPECT_EQ(once[0].dump(), R"({"first_pay_time":"2027-03-10 14:00:00"})");
    EXPECT_EQ(once[1].dump(), R"({"first_revenue":199})");
    EXPECT_EQ(LastProperty("last_pay_time"), "2027-03-10 14:00:00");
    EXPECT_EQ(LastProperty("payment_max"), 199);
    EXPECT_EQ(LastProperty("total_revenue_true"), 199);
    EXPECT_EQ(LastProperty("total_pay_success_times"), 1);

    auto result = Events("pay_result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(Keys(result[0]),
              (std::vector<std::string>{"is_success", "order_source", "enterway", "order_id", "trade_id", "item_id",
                                        "item_name", "item_price", "fail_code", "is_first_pay_real"}));
    EXPECT_EQ(result[0]["is_success"], true);
    EXPECT_EQ(result[0]["order_id"], "order-1");
    EXPECT_EQ(result[0]["is_first_pay_real"], true);
    const auto buy = Events("buy_item");
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0]["pay_type"], "美元");
    EXPECT_EQ(buy[0]["item_price"], 199);

    // TotalPay adds up dollars as a float, while the revenue keys below hold whole cents.
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::TotalPay), 1.99f);
    EXPECT_EQ(SaveMgr::GetInt(Key::PayTimes), 1);
    EXPECT_EQ(SaveMgr::GetDateTime(Key::PayTime), DateTime::Make(2027, 3, 10, 12, 0, 0)) << "UTC";
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(granted, (std::vector<CommodityID>{CommodityID::BuyDiamond1}));
    // The tokens come from the send hook that the base fixture sets on AttributionLogger, so this
    // counts attribution events and not native calls.
    EXPECT_EQ(tokens.size(), 1u) << "the attribution payment event";
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::None);

    // The second: no one-time properties, not a first payment; the larger price raises the maximum.
    AnalyticsMgr::StartPay(CommodityID::GiftBeginner, OrderSource::Pop);
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::GiftBeginner, "order-2"));
    EXPECT_EQ(Properties("UserSetOnce").size(), 2u);
    EXPECT_EQ(Events("pay_result").back()["is_first_pay_real"], false);
    // The larger of 199 and 499 cents. The total below is their sum, 199 + 499 = 698.
    EXPECT_EQ(SaveMgr::GetInt(Key::PayMaxRevenue), 499);
    EXPECT_EQ(SaveMgr::GetInt(Key::TotalRevenue), 698);
    EXPECT_EQ(SaveMgr::GetInt(Key::PaySuccessTimes), 2);
    EXPECT_FLOAT_EQ(SaveMgr::GetFloat(Key::TotalPay), 1.99f + 4.99f);
}

// Each case prepares a state, then delivers one success. A refusal must leave the grants, the
// success counter and the result events untouched and log one error.
TEST_F(AnalyticsMgrTest, OnlyThePendingPurchaseIsGrantedAndOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void()> before; // what the game did before the success arrives
        CommodityID commodity;
        const char* orderId;
        bool granted;
    };
    // A success needs both an open purchase of the same commodity and an order id not granted
    // before. The cases break one or both of these conditions in turn.
    const Case cases[] = {
        {"nothing started", [] {}, CommodityID::BuyDiamond1, "o-1", false},
        {"the pending purchase", [] { AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop); },
         CommodityID::BuyDiamond1, "o-1", true},
        {"another commodity", [] { AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop); },
         CommodityID::BuyDiamond2, "o-1", false},
        {"an unreadable product", [] { AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop); },
         CommodityID::None, "o-1", false},
        {"repeated",
         [] {
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
             AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1");
         },
         CommodityID::BuyDiamond1, "o-1", false},
        {"an old order for a new start of the same product",
         [] {
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
             AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1");
             // The commodity matches the new open purchase here, so the order id o-1 is what must
             // cause the refusal.
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
         },
         CommodityID::BuyDiamond1, "o-1", false},
        {"a granted order again while another purchase of the product is open",
         [this] {
             // Two purchases of one product are open, ten minutes apart. The first o-1 ends one of
             // them, and its repeat must not use up the other.
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
             Advance(static_cast<int>(AnalyticsMgr::PendingPurchaseSeconds));
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
             AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1");
         },
         CommodityID::BuyDiamond1, "o-1", false},
        {"after a cancel",
         [] {
             AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
             AnalyticsMgr::OnPayCancel("user_cancel");
         },
         CommodityID::BuyDiamond1, "o-1", false},
        {"a restore of remove-ads while it is pending",
         [] { AnalyticsMgr::StartPay(CommodityID::RemoveAds, OrderSource::Shop); }, CommodityID::RemoveAds, "restore-1",
         true},
        {"a restore of remove-ads while another is pending",
         [] { AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop); }, CommodityID::RemoveAds,
         "restore-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsMgr::Reset();
        // The cases reuse the order id o-1. Without deleting the ledger, an order granted in one
        // case would be refused in the next.
        SaveMgr::DeleteKey(Key::PurchaseLedger);
        InstallHooks();
        c.before();
        // The starting values are taken after the preparation, since some cases already grant a
        // purchase there. The save counters also carry over from case to case, so the checks
        // compare differences and not totals.
        const int grantedBefore = static_cast<int>(granted.size());
        const int paysBefore = SaveMgr::GetInt(Key::PaySuccessTimes);
        const auto resultsBefore = Events("pay_result").size();
        // Drops whatever the preparation logged, so that the error count below belongs to the one
        // call under test.
        Logs().Clear();

        EXPECT_EQ(AnalyticsMgr::OnPaySuccess(c.commodity, c.orderId), c.granted);
        EXPECT_EQ(static_cast<int>(granted.size()) - grantedBefore, c.granted ? 1 : 0);
        EXPECT_EQ(SaveMgr::GetInt(Key::PaySuccessTimes) - paysBefore, c.granted ? 1 : 0);
        EXPECT_EQ(Events("pay_result").size() - resultsBefore, c.granted ? 1u : 0u);
        EXPECT_EQ(Logs().Errors(), c.granted ? 0 : 1) << Logs().Dump();
        // Checked for grants alone, because a refused success may rightly leave the started
        // purchase open.
        if (c.granted) {
            EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::None);
        }
    }
}

TEST_F(AnalyticsMgrTest, ALateSuccessIsGrantedForThePurchaseItAnswers) {
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    const std::string first = AnalyticsMgr::PayTradeId;
    // 600 + 60 = 660 seconds, past the limit, so the second start is accepted while the first
    // remains open.
    Advance(static_cast<int>(AnalyticsMgr::PendingPurchaseSeconds) + 60);
    AnalyticsMgr::StartPay(CommodityID::GiftBeginner, OrderSource::Pop);
    const std::string second = AnalyticsMgr::PayTradeId;
    ASSERT_NE(first, second);

    // The first answer comes eleven minutes late: granted, and reported as the purchase it answers.
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "late-1"));
    EXPECT_EQ(granted, (std::vector<CommodityID>{CommodityID::BuyDiamond1}));
    // AnalyticsMgr::PayTradeId already holds the second trade id. The result must therefore use
    // the values stored with the purchase it answers, its order source included.
    EXPECT_EQ(Events("pay_result").back()["trade_id"], first);
    EXPECT_EQ(Events("pay_result").back()["order_source"], "商店");
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::GiftBeginner);

    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::GiftBeginner, "o-2"));
    EXPECT_EQ(Events("pay_result").back()["trade_id"], second);
    EXPECT_EQ(Events("pay_result").back()["order_source"], "弹窗");
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
    EXPECT_EQ(SaveMgr::GetInt(Key::PaySuccessTimes), 2);
}

TEST_F(AnalyticsMgrTest, AnOpenPurchaseOutlivesARestartAndIsGrantedOnce) {
    // A new process on the same device: what was not written to the device is lost.
    const auto restart = [this] {
        // Reopening the preferences from their own path reads back what is on the device, so a
        // value that was never flushed disappears. Reset then drops the manager's memory. The
        // assertion sits in a lambda, so a failure returns from the lambda and the test itself
        // goes on.
        ASSERT_TRUE(Ctx().prefs->Open(Ctx().prefs->Path()));
        AnalyticsMgr::Reset();
        InstallHooks();
    };
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    const std::string trade = AnalyticsMgr::PayTradeId;
    restart();
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    // The open purchase was read back from the save together with its start time, so this start is
    // refused and the number of store calls stays at 1.
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond2, OrderSource::Shop);
    EXPECT_EQ(SdkCalls("BuyCoins").size(), 1u) << "the restored purchase still blocks for its ten minutes";

    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1"));
    EXPECT_EQ(Events("pay_result").back()["trade_id"], trade);
    // Restarts straight after the grant, with no flush by the test. The counter and the closed
    // purchase survive only if OnPaySuccess wrote them to the device itself.
    restart();
    EXPECT_EQ(SaveMgr::GetInt(Key::PaySuccessTimes), 1) << "the grant reached the device";
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);

    // The store repeats the success after the restart, also while a new purchase of the product is open.
    Logs().Clear();
    EXPECT_FALSE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1"));
    EXPECT_TRUE(Logs().Contains("order o-1 was already granted"));
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    // An open purchase of the right product is not enough, since o-1 is remembered as granted
    // across the restart. The new purchase stays open for its own order.
    EXPECT_FALSE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1"));
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    EXPECT_EQ(granted.size(), 1u);
    EXPECT_EQ(SaveMgr::GetInt(Key::PaySuccessTimes), 1);
}

// The limit is tested on both sides, 599 and 600 seconds. Setting the clock back makes the
// purchase appear to start in the future, and that must not block the player for the hour until
// the clock catches up.
TEST_F(AnalyticsMgrTest, ASecondStartWaitsForTheOpenPurchaseOnlyTenMinutes) {
    const struct {
        const char* name;
        int secondsLater;
        bool started;
    } cases[] = {
        {"at once", 0, false},
        {"after 599 s", 599, false},
        {"after ten minutes", 600, true},
        {"after the clock was set an hour back", -3600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the saved ledger is enough to forget the open purchases; no Reset is needed
        // between the cases.
        SaveMgr::DeleteKey(Key::PurchaseLedger);
        AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
        // The fake clock is not set back between cases. Each purchase starts at the current time,
        // so only the step made here counts.
        Advance(c.secondsLater);
        AnalyticsMgr::StartPay(CommodityID::BuyDiamond2, OrderSource::Shop);
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), c.started ? 2u : 1u);
        EXPECT_EQ(AnalyticsMgr::PendingPurchase(), c.started ? CommodityID::BuyDiamond2 : CommodityID::BuyDiamond1);
    }

    // Unanswered purchases are never forgotten; beyond the bound a new start is refused.
    SaveMgr::DeleteKey(Key::PurchaseLedger);
    // Every start is followed by a full waiting time, so none blocks the next. After the last one
    // the clock has moved on as well, which leaves the bound as the sole reason for the refusal
    // below.
    for (std::size_t i = 0; i < AnalyticsMgr::MaxPendingPurchases; ++i) {
        AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
        Advance(static_cast<int>(AnalyticsMgr::PendingPurchaseSeconds));
    }
    const auto asked = SdkCalls("BuyCoins").size();
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond2, OrderSource::Shop);
    EXPECT_EQ(SdkCalls("BuyCoins").size(), asked);
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), AnalyticsMgr::MaxPendingPurchases);
    EXPECT_TRUE(Logs().Contains("16 purchases are still unanswered; 2 refused")) << Logs().Dump();
    // Each success grants one of them.
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-1"));
    ASSERT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-2"));
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), AnalyticsMgr::MaxPendingPurchases - 2);
}

TEST_F(AnalyticsMgrTest, AnUnreadableLedgerIsKeptAsideAndItsReadableEntriesStayOpen) {
    const struct {
        const char* name;
        const char* text;
        std::size_t open;
    } cases[] = {
        {"not JSON", R"({"pending":[)", 0},
        {"entries of unknown forms",
         R"({"pending":[{"commodity":"x"},7,{"commodity":1,"source":"shop","trade":"t-1","since":5}],)"
         R"("granted":["o-9",7]})",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the save folder, including the copy kept aside by the previous case, so that the
        // file checks below see this case's copy alone.
        SaveMgr::DeleteSaveFolder();
        ASSERT_TRUE(SaveMgr::Flush());
        SaveMgr::SetString(Key::PurchaseLedger, c.text);
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), c.open);
        // The first read deals with the damaged text. A second one must neither change the result
        // nor set aside another copy.
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), c.open) << "read again: the same";
        const std::string aside = SaveMgr::GetFilePath("purchase_ledger.txt.bad");
        // The copy holds the whole original text, with the entries that could be read as well as
        // those that could not.
        EXPECT_EQ(Engine::Files::ReadText(aside).value_or(""), c.text);
        EXPECT_FALSE(Engine::Files::Exists(aside + ".2")) << "kept aside once";
    }
    // The readable entries: the open purchase is granted, the granted order is not again.
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::BuyDiamond1);
    // Works on the ledger of the last case. o-9 is refused as already granted and must leave the
    // purchase open, because o-10 needs it next.
    EXPECT_FALSE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-9"));
    EXPECT_TRUE(AnalyticsMgr::OnPaySuccess(CommodityID::BuyDiamond1, "o-10"));
}

TEST_F(AnalyticsMgrTest, FailedPurchase) {
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Merge);
    // The error brings a code but no commodity. The unfinished event and the result take theirs
    // from the pending purchase.
    AnalyticsMgr::OnPayError("network");

    EXPECT_EQ(SaveMgr::GetInt(Key::PayUnFinishTimes), 1);
    EXPECT_EQ(LastProperty("total_pay_fail_times"), 1);
    EXPECT_EQ(unfinished, (std::vector<CommodityID>{CommodityID::BuyDiamond1}));
    const auto result = Events("pay_result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["is_success"], false);
    EXPECT_EQ(result[0]["order_source"], "合成界面 - 限时点位");
    EXPECT_EQ(result[0]["order_id"], "");
    EXPECT_EQ(result[0]["fail_code"], "network");
    EXPECT_EQ(result[0]["is_first_pay_real"], false);
    EXPECT_EQ(Events("buy_item").back()["is_trade_success"], false);
    EXPECT_EQ(AnalyticsMgr::PendingPurchase(), CommodityID::None);

    // A second answer for the ended purchase changes nothing.
    AnalyticsMgr::OnPayCancel("user_cancel");
    // The failure already closed the purchase, so the cancel finds nothing to end. Counting it
    // would report one purchase as failed twice.
    EXPECT_EQ(SaveMgr::GetInt(Key::PayUnFinishTimes), 1);
    EXPECT_EQ(Events("pay_result").size(), 1u);
    EXPECT_EQ(unfinished.size(), 1u);
}

TEST_F(AnalyticsMgrTest, OffThePhoneNothingIsSent) {
    // Removes both native classes from the layer. The fixture still holds the recorders, so their
    // empty call lists can be checked afterwards.
    NativeLayer::Clear();
    AnalyticsMgr::ReportDiamondsChange(5, DiamondChangeReason::ShopBuy);
    AnalyticsMgr::UserSet("total_pay_times", 3);
    AnalyticsMgr::StartPay(CommodityID::BuyDiamond1, OrderSource::Shop);
    EXPECT_TRUE(analytics->calls.empty());
    EXPECT_TRUE(sdk->calls.empty());
    EXPECT_EQ(AnalyticsMgr::GetAppVersionName(), "");
    // A missing native class is a normal state off the phone and must not be logged as an error.
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(AnalyticsMgrTest, UserPropertiesGoOutAsJsonObjects) {
    AnalyticsMgr::UserSet("total_pay_times", 3);
    AnalyticsMgr::UserSetOnce("device_info", "desk");
    // Counts all calls on the analytics class, so an extra send of any kind fails the test too.
    ASSERT_EQ(analytics->calls.size(), 2u);
    EXPECT_EQ(analytics->calls[0].method, "UserSet");
    // The property travels as one JSON text. The 3 stays a number there, without quotes.
    EXPECT_EQ(analytics->calls[0].args, (std::vector<std::string>{R"({"total_pay_times":3})"}));
    EXPECT_EQ(analytics->calls[1].method, "UserSetOnce");
    EXPECT_EQ(analytics->calls[1].args, (std::vector<std::string>{R"({"device_info":"desk"})"}));
}

TEST_F(AnalyticsMgrTest, DeviceInformationIsAskedOnlyWhileNothingIsSaved) {
    sdk->textAnswer = "Linux 6.1 x86_64";
    sdk->intAnswer = 8192;
    EXPECT_EQ(AnalyticsMgr::GetDeviceInfo(), "Linux 6.1 x86_64");
    EXPECT_EQ(AnalyticsMgr::GetDeviceInfo(), "Linux 6.1 x86_64");
    // The second read was answered from the save, so the native layer was asked once.
    EXPECT_EQ(SdkCalls("GetDeviceInfo").size(), 1u);
    EXPECT_EQ(AnalyticsMgr::GetSystemMemory(), 8192);
    EXPECT_EQ(AnalyticsMgr::GetSystemMemory(), 8192);
    EXPECT_EQ(SdkCalls("GetDeviceMemory").size(), 1u);

    // A saved empty text counts as saved.
    SaveMgr::SetString(Key::OAID, "");
    EXPECT_EQ(AnalyticsMgr::GetOaid(), "");
    EXPECT_TRUE(SdkCalls("getUniqueId").empty());
    // The campaign values are asked each time.
    AnalyticsMgr::GetCampaignInfo();
    AnalyticsMgr::GetCampaignInfo();
    EXPECT_EQ(SdkCalls("GetPlayerCampaignInformation").size(), 2u);
}

TEST_F(AnalyticsMgrTest, RemoteOverridesMergeIntoTheDocumentsAndRereadThePolicy) {
    ParamDocumentStore& store = ParamDocumentStore::Instance();
    // The starting value of 10 differs from the 77 of the override, so the later check can tell a
    // recomputed layer from a stale one.
    store.LoadDocument(ParamDocument::player_layer_policy, R"({"default": {"parachute_cd": 10}})");
    store.LoadDocument(ParamDocument::ads_video, R"({"keep": 1})");
    // Gives the list three entries before the override replaces it with one. A merge by element
    // would leave three, and an append would give four.
    store.MergeDocument(ParamDocument::ads_video, R"({"list": [1, 2, 3], "keep": 1})");
    OnlineParamMgr::UseDocumentStore(nullptr);

    // Sets 77 both in the default and in the free layer's policy, so the expected value does not
    // depend on which of the two is read.
    PlayerDataMgr::SetParamOverride("player_layer_policy",
                                    R"({"default": {"parachute_cd": 77}, "policy": {"free": {"parachute_cd": 77}}})");
    PlayerDataMgr::SetParamOverride("ads_video", R"({"list": [9]})");
    // This text cannot be parsed. It must not keep the two valid overrides from being applied in
    // the same pass.
    PlayerDataMgr::SetParamOverride("misc_config", "{not json");

    // Without the test overrides only the remote values count (none here).
    EXPECT_EQ(AnalyticsMgr::GetRemoteValue("ads_video", false), "");
    // The saved overrides are already there, but false leaves them out, so the list must still
    // have its three entries.
    AnalyticsMgr::ApplyRemoteConfig(false);
    EXPECT_EQ(store.GetValue(ParamDocument::ads_video, {"list"}).Token()->size(), 3u);

    AnalyticsMgr::ApplyRemoteConfig(true);
    EXPECT_EQ(OnlineParamMgr::ParachuteCd(), 77) << "the layer was recomputed with force";
    EXPECT_EQ(store.GetValue(ParamDocument::ads_video, {"list"}).Token()->size(), 1u) << "arrays are replaced whole";
    EXPECT_EQ(store.GetValue(ParamDocument::ads_video, {"keep"}).AsInt(), 1) << "other members stay";

    // Empties each override set above by its name; an override added to this test needs its own
    // line here.
    PlayerDataMgr::SetParamOverride("player_layer_policy", "");
    PlayerDataMgr::SetParamOverride("ads_video", "");
    PlayerDataMgr::SetParamOverride("misc_config", "");
}

} // namespace
} // namespace Game
