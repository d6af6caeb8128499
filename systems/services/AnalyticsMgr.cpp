/*
 * Turns game actions into event objects, sends them through TrackEvent and the user-property calls
 * to TavrinBridge, and carries a real-money purchase from start to answer through a ledger in the
 * save. StartPay appends an open purchase, flushes the save and then asks the store through
 * VornikBridge. OnPaySuccess, OnRestoreSuccess and OnPayFailed later read the ledger afresh, close
 * the entry that matches, write the ledger back and report with the source and trade id kept in
 * that entry. An answer can therefore be handled after a restart, when the static Pay fields are
 * back at their defaults. The rest merges remote parameter texts and forwards device queries.
 */
#include "systems/services/AnalyticsMgr.h"

#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "core/ZEventSystem.h"
#include "engine/base/Fail.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/NativeBridges.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace Game {

namespace {

using Key = PlayerDataKey;

// Process-wide and empty until SetHooks; Reset empties it again, so each use here tests the member
// before calling it.
AnalyticsMgr::Hooks hooks;

// Builds the one-member object that lets the name-and-value overloads share the path of the object
// overloads: "payment_max" with 499 becomes {"payment_max":499}.
AnalyticsMgr::Params One(std::string_view name, const AnalyticsMgr::Params& value) {
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params[std::string(name)] = value;
    return params;
}

// The result is declared outside the call, so an unset hook leaves it an empty text.
std::string StoreProductId(CommodityID commodity) {
    std::string id;
    if (hooks.storeProductId)
        Engine::SafeCall("AnalyticsMgr store product id", [&] { id = hooks.storeProductId(commodity); });
    return id;
}

float PriceDollars(CommodityID commodity) {
    float price = 0;
    if (hooks.priceDollars) Engine::SafeCall("AnalyticsMgr price", [&] { price = hooks.priceDollars(commodity); });
    // Negative, infinite and NaN prices all become 0, the value for an unknown price.
    // GetPriceCents relies on this, because converting a NaN or an infinity to int is undefined.
    return std::isfinite(price) && price > 0 ? price : 0.0f;
}

std::int64_t CurrentDiamonds() {
    return PropMgr::Instance().GetProp(PropType::Diamond);
}

// A new trade identifier: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12 (a random GUID).
std::string NewTradeId() {
    // Seeded once per process, at the first purchase started. The masks fix the bits that mark a
    // random GUID: bits 12 to 15 of hi become 4, so the third group starts with 4, and the top two
    // bits of lo become 10, so the fourth group starts with 8, 9, a or b.
    static std::mt19937_64 engine{std::random_device{}()};
    const std::uint64_t hi = (engine() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    const std::uint64_t lo = (engine() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // The first three groups are the upper 32, the next 16 and the last 16 bits of hi; the last
    // two are the upper 16 and lower 48 bits of lo. Zero padding keeps the length at 36 characters
    // with the hyphens.
    return fmt::format("{0:08x}-{1:04x}-{2:04x}-{3:04x}-{4:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFULL);
}

// Returns the value just saved, so a caller can count and report in one expression and the
// property sent equals the counter in the save.
int Increment(Key key) {
    const int value = SaveMgr::GetInt(key) + 1;
    SaveMgr::SetInt(key, value);
    return value;
}

// --- the purchase ledger: the purchases waiting for the store's answer and the orders granted, kept in the save
// under PurchaseLedger as one JSON text, so that both survive a restart and change together:
//   {"pending":[{"commodity":1,"source":1,"trade":"<guid>","since":1799193480.5}],"granted":["o-1234"]}
// "since" is GameClock::UtcEpochSeconds at the start. The save is the only copy: every operation reads it and
// writes it back.

// Granted order ids remembered, the newest; a store repeats a success soon after the first, not years later.
constexpr std::size_t RememberedOrders = 200;
constexpr std::string_view LedgerAsideFile = "purchase_ledger.txt";

// The defaults also stand in for members missing from a saved entry. A since of 0 makes such an
// entry look far older than PendingPurchaseSeconds, so it stays open for its answer but does not
// block a new purchase.
struct OpenPurchase {
    CommodityID commodity = CommodityID::None;
    OrderSource source = OrderSource::None;
    std::string tradeId;
    double since = 0;
};

// A working copy of the saved text: a change counts only once WriteLedger has run. The order of
// pending carries meaning, since a success searches from the front while a failure and the age
// check in StartPay take the back. New purchases must therefore be appended at the end.
struct Ledger {
    std::vector<OpenPurchase> pending; // oldest first
    std::vector<std::string> granted;  // oldest first

    bool WasGranted(std::string_view orderId) const {
        return std::find(granted.begin(), granted.end(), orderId) != granted.end();
    }
};

// Keeps an unreadable ledger text in the save folder before the readable rest replaces it.
void KeepLedgerAside(const std::string& text, std::string_view reason) {
    Log::Error("AnalyticsMgr: the purchase ledger cannot be read whole ({0}); it is kept aside", reason);
    // The text is first written under the fixed name and then handed to KeepAside, whose empty
    // result counts as a failure. If either step fails, the whole text goes to the log, so that it
    // is not lost when the caller overwrites the ledger.
    if (!SaveMgr::WriteText(LedgerAsideFile, text) || SaveMgr::KeepAside(LedgerAsideFile, reason).empty())
        Log::Error("AnalyticsMgr: the unreadable purchase ledger could not be kept aside: {0}", text);
}

// Replaces the whole saved text but does not flush; the callers that need it on the device call
// SaveMgr::Flush themselves. Commodity and source are stored as their enum numbers, so renumbering
// those enums would change the meaning of purchases already saved.
void WriteLedger(const Ledger& ledger) {
    nlohmann::json pending = nlohmann::json::array();
    for (const OpenPurchase& p : ledger.pending)
        pending.push_back({{"commodity", static_cast<int>(p.commodity)},
                           {"source", static_cast<int>(p.source)},
                           {"trade", p.tradeId},
                           {"since", p.since}});
    const nlohmann::json doc{{"pending", std::move(pending)}, {"granted", ledger.granted}};
    // An indent of -1 gives a single line. Order ids come from outside, and the strict handler
    // would throw on bytes that are not valid UTF-8; this one writes a replacement character
    // instead.
    SaveMgr::SetString(Key::PurchaseLedger, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Reading can also write: a damaged text is kept aside and replaced by its readable part, so the
// next read finds a whole ledger and does not report the same damage again. This holds for plain
// queries such as PendingPurchase too.
Ledger ReadLedger() {
    Ledger ledger;
    const std::string text = SaveMgr::GetString(Key::PurchaseLedger);
    // No text means that no purchase was recorded yet; it is not treated as damage.
    if (text.empty()) return ledger;
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches together with valid JSON of another kind, such as a bare array.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        KeepLedgerAside(text, "not a JSON object");
        WriteLedger(ledger);
        return ledger;
    }
    // A member of another form than written here makes the ledger not whole; what can be read is kept.
    bool whole = true;
    // Returns null both for an absent member and for one of the wrong type, but only the wrong
    // type clears whole. An entry {"commodity":1} is thus accepted without complaint, with source
    // None, no trade id and since 0, while {"commodity":1,"since":"x"} gives the same entry and
    // has the text kept aside.
    auto member = [&whole](const nlohmann::json& object, const char* name, auto check) -> const nlohmann::json* {
        auto it = object.find(name);
        if (it == object.end()) return nullptr;
        if (check(*it)) return &*it;
        whole = false;
        return nullptr;
    };
    const auto isArray = [](const nlohmann::json& v) { return v.is_array(); };
    const auto isInteger = [](const nlohmann::json& v) { return v.is_number_integer(); };
    const auto isNumber = [](const nlohmann::json& v) { return v.is_number(); };
    const auto isText = [](const nlohmann::json& v) { return v.is_string(); };
    if (const nlohmann::json* pending = member(doc, "pending", isArray)) {
        for (const nlohmann::json& entry : *pending) {
            // The commodity is the one member an entry cannot do without, because a success is
            // matched by it. An entry lacking it is dropped and marks the ledger as not whole,
            // even when the member is merely absent.
            const nlohmann::json* commodity = entry.is_object() ? member(entry, "commodity", isInteger) : nullptr;
            if (!commodity) {
                whole = false;
                continue;
            }
            OpenPurchase p;
            p.commodity = static_cast<CommodityID>(commodity->get<int>());
            if (const nlohmann::json* source = member(entry, "source", isInteger))
                p.source = static_cast<OrderSource>(source->get<int>());
            if (const nlohmann::json* trade = member(entry, "trade", isText)) p.tradeId = trade->get<std::string>();
            if (const nlohmann::json* since = member(entry, "since", isNumber)) p.since = since->get<double>();
            ledger.pending.push_back(std::move(p));
        }
    }
    if (const nlohmann::json* granted = member(doc, "granted", isArray)) {
        for (const nlohmann::json& id : *granted) {
            if (id.is_string())
                ledger.granted.push_back(id.get<std::string>());
            else
                whole = false;
        }
    }
    // Runs after both lists are read, so the text written back holds every entry that could be
    // saved from the old one.
    if (!whole) {
        KeepLedgerAside(text, "entries of an unknown form");
        WriteLedger(ledger);
    }
    return ledger;
}

} // namespace

// Replaces the whole set: a member left empty in h is unset afterwards, even if an earlier call
// had installed it.
void AnalyticsMgr::SetHooks(Hooks h) {
    hooks = std::move(h);
}

const AnalyticsMgr::Hooks& AnalyticsMgr::GetHooks() {
    return hooks;
}

// --- sending: off the phone the bridge has no native class and drops everything; the debug log keeps a copy ---

void AnalyticsMgr::TrackEvent(std::string_view name, const Params& params) {
    Log::Debug("AnalyticsMgr.TrackEvent {0} {1}", name, TavrinBridge::ToJsonText(params));
    TavrinBridge::TrackEvent(name, params);
}

void AnalyticsMgr::UserSet(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSet {0}", TavrinBridge::ToJsonText(params));
    TavrinBridge::UserSet(params);
}

void AnalyticsMgr::UserSet(std::string_view name, const Params& value) {
    UserSet(One(name, value));
}

void AnalyticsMgr::UserSetOnce(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSetOnce {0}", TavrinBridge::ToJsonText(params));
    TavrinBridge::UserSetOnce(params);
}

void AnalyticsMgr::UserSetOnce(std::string_view name, const Params& value) {
    UserSetOnce(One(name, value));
}

// --- reports ---

void AnalyticsMgr::ReportDiamondsChange(int amount, DiamondChangeReason reason) {
    if (amount == 0) return;
    Params params = Params::object();
    params["change_type"] = amount > 0 ? "获得" : "消耗";
    // Widened before the sign is changed, because the lowest int has no positive counterpart in
    // int. A change of -100 is sent as 消耗 with 100, so the number itself is never negative.
    params["change_num"] = amount > 0 ? static_cast<std::int64_t>(amount) : -static_cast<std::int64_t>(amount);
    params["change_reason"] = std::string(GetDiamondChangeReasonText(reason));
    TrackEvent("diamonds_change", params);
}

std::string_view AnalyticsMgr::GetDiamondChangeReasonText(DiamondChangeReason reason) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a reason added without a text. A value outside the enum ends in the empty text below.
    switch (reason) {
    case DiamondChangeReason::PayGift:
        return "付费礼包 - 获得";
    case DiamondChangeReason::ShopBuy:
        return "商店直购 - 获得";
    case DiamondChangeReason::MergeResource:
        return "合成 - 钻石资源 - 获得";
    case DiamondChangeReason::FlashSale:
        return "商店 - 闪购 - 消耗";
    case DiamondChangeReason::ShopEnergy:
        return "商店 - 体力100 - 消耗";
    case DiamondChangeReason::ShopEnergyBox:
        return " 商店 - 体力箱 - 消耗";
    case DiamondChangeReason::MergeSpeedUp:
        return "合成 - 加速CD - 消耗";
    case DiamondChangeReason::MergeUnlockBubble:
        return "MergeUnlockBubble";
    case DiamondChangeReason::UnlockInventorySlot:
        return "背包 - 解锁槽位 - 消耗";
    case DiamondChangeReason::PopEnergy:
        return "能量不足 - 体力100 - 消耗";
    }
    return {};
}

void AnalyticsMgr::SendAdStageEvent(AdStage stage, std::string_view position, bool rewarded, bool, double) {
    std::string_view name;
    // Play and Tap both report "ad_start". A value outside the enum leaves the name empty, and
    // then nothing is sent.
    switch (stage) {
    case AdStage::Appear:
        name = "ad_show_button";
        break;
    case AdStage::Click:
        name = "ad_click_button";
        break;
    case AdStage::Play:
    case AdStage::Tap:
        name = "ad_start";
        break;
    case AdStage::Over:
        name = "ad_end";
        break;
    }
    if (name.empty()) return;
    Params params = Params::object();
    params["ad_position"] = std::string(position);
    params["ad_type"] = rewarded ? "激励" : "插屏";
    TrackEvent(name, params);
}

void AnalyticsMgr::ReportVideoStage(AdStage stage, VideoAdType videoType, bool flag, double seconds) {
    // Only the energy video has a position text; the other types are not reported.
    if (videoType != VideoAdType::energy) return;
    SendAdStageEvent(stage, "体力+25", true, flag, seconds);
}

void AnalyticsMgr::ReportDiamondPurchase(bool success, OrderSource orderSource, PayEnterway enterway, int price,
                                         std::string_view itemId, std::string_view itemName) {
    Params params = Params::object();
    params["is_trade_success"] = success;
    params["order_source"] = std::string(GetOrderSourceText(orderSource));
    params["enterway"] = std::string(GetEnterwayText(enterway));
    params["item_id"] = std::string(itemId);
    params["item_name"] = std::string(itemName);
    params["pay_type"] = "钻石";
    // The price is in the currency that pay_type implies, here diamonds. SendPayResult sends the
    // same "buy_item" event for real money with pay_type 美元 and the price in cents, so the two
    // prices must not be added up without looking at pay_type.
    params["item_price"] = price;
    params["current_diamonds"] = CurrentDiamonds();
    TrackEvent("buy_item", params);
}

void AnalyticsMgr::ReportGiftShown(CommodityID) {}

// --- purchases ---

void AnalyticsMgr::StartPay(CommodityID commodity, OrderSource orderSource) {
    Ledger ledger = ReadLedger();
    if (!ledger.pending.empty()) {
        // One purchase at a time while the store is working on one: it refuses a second, and that refusal must
        // not end the first. A purchase left unanswered that long no longer blocks buying, but it stays open:
        // its answer may still come (a store that was slow, a restart in between), and then it is granted.
        const OpenPurchase& newest = ledger.pending.back();
        const double age = GameClock::UtcEpochSeconds() - newest.since;
        // With a limit of 600, an age of 599 s refuses the new purchase and 600 s lets it through.
        // A negative age means the clock was set back since the start; it does not block, since
        // otherwise buying could stay shut until the clock caught up.
        if (age >= 0 && age < PendingPurchaseSeconds) {
            Log::Warn("AnalyticsMgr.StartPay, the purchase of {0} is still open; {1} refused",
                      static_cast<int>(newest.commodity), static_cast<int>(commodity));
            return;
        }
        // Reached only when the newest entry no longer blocks. With 15 open the new one becomes
        // the sixteenth; with 16 it is refused. Both refusals return before any state, event or
        // counter is touched.
        if (ledger.pending.size() >= MaxPendingPurchases) {
            Log::Warn("AnalyticsMgr.StartPay, {0} purchases are still unanswered; {1} refused", ledger.pending.size(),
                      static_cast<int>(commodity));
            return;
        }
        Log::Warn("AnalyticsMgr.StartPay, the purchase of {0} (trade {1}) has no answer after {2:.0f} s; it stays "
                  "open and {3} starts beside it",
                  static_cast<int>(newest.commodity), newest.tradeId, age, static_cast<int>(commodity));
    }
    // These three serve ReportPayResult and other readers of the last start. The answers from the
    // store use the ledger entry instead, because these fields are overwritten by the next start
    // and lost with the process.
    PayCommodity = commodity;
    PayOrderSource = orderSource;
    PayTradeId = NewTradeId();
    // Appended at the back, which makes it the newest. It has to be in the ledger before BuyCoins,
    // because a payment answer finds its purchase only there and a success without an entry grants
    // nothing.
    ledger.pending.push_back({commodity, orderSource, PayTradeId, GameClock::UtcEpochSeconds()});
    WriteLedger(ledger);

    const std::string storeId = StoreProductId(commodity);

    Params params = Params::object();
    params["order_source"] = std::string(GetOrderSourceText(orderSource));
    params["enterway"] = std::string(GetCurEnterwayText());
    params["item_id"] = std::string(GetCommodityEventId(commodity));
    params["item_name"] = std::string(GetCommodityEventName(commodity));
    params["item_price"] = GetPriceCents(commodity);
    params["trade_id"] = PayTradeId;
    params["current_diamonds"] = CurrentDiamonds();
    TrackEvent("pay", params);

    // The payment count: purchases started.
    UserSet("total_pay_times", Increment(Key::StartPayTimes));

    // On the device before the store is asked: the answer may come after a restart.
    SaveMgr::Flush();
    VornikBridge::BuyCoins(storeId, "");
}

bool AnalyticsMgr::OnPaySuccess(CommodityID commodity, std::string_view orderId) {
    // Tested before the ledger is read, so an answer for an unknown product leaves the open
    // purchases as they are.
    if (commodity == CommodityID::None) {
        Log::Error("AnalyticsMgr.OnPaySuccess, unknown product, order {0}; nothing granted", orderId);
        return false;
    }
    Ledger ledger = ReadLedger();
    // An empty id cannot tell one order from another, so it is neither looked up here nor
    // remembered below.
    if (!orderId.empty() && ledger.WasGranted(orderId)) {
        Log::Error("AnalyticsMgr.OnPaySuccess, order {0} was already granted; nothing granted", orderId);
        return false;
    }
    // The oldest open purchase of the commodity: the store answers in the order it was asked.
    auto open = std::find_if(ledger.pending.begin(), ledger.pending.end(),
                             [commodity](const OpenPurchase& p) { return p.commodity == commodity; });
    if (open == ledger.pending.end()) {
        if (ledger.pending.empty())
            Log::Error("AnalyticsMgr.OnPaySuccess, no purchase is pending for {0}, order {1}; nothing granted",
                       static_cast<int>(commodity), orderId);
        else
            Log::Error("AnalyticsMgr.OnPaySuccess, {0} is not a pending purchase (the newest is {1}), order {2}; "
                       "nothing granted",
                       static_cast<int>(commodity), static_cast<int>(ledger.pending.back().commodity), orderId);
        return false;
    }
    // Copied before the erase, which invalidates the iterator; the source and trade id are still
    // needed for the report. With commodities 1, 3, 1 open, a success for 1 closes the first entry
    // and leaves 3, 1.
    const OpenPurchase purchase = *open;
    ledger.pending.erase(open);
    if (!orderId.empty()) {
        ledger.granted.emplace_back(orderId);
        // Drops from the front, where the oldest ids are: with 201 ids the first goes and 200
        // stay. Counting back from the end also trims a longer saved list in one step.
        if (ledger.granted.size() > RememberedOrders)
            ledger.granted.erase(ledger.granted.begin(),
                                 ledger.granted.end() - static_cast<std::ptrdiff_t>(RememberedOrders));
    }
    // Written back before the shop refresh and the event, so code they run that asks for
    // PendingPurchase no longer sees this purchase as open.
    WriteLedger(ledger);

    const float price = PriceDollars(commodity);
    const std::string now = StaticHelpers::FormatDateTime(GameClock::Now());
    const int cents = GetPriceCents(commodity);
    // Read before this payment is added further down, since a total of 0 is what marks the first
    // payment. Moving the addition up would make every priced payment look like a later one. This
    // total is in dollars, whereas TotalRevenue and PayMaxRevenue are in cents.
    const float before = SaveMgr::GetFloat(Key::TotalPay);
    const bool firstPay = before == 0.0f;

    if (firstPay) {
        UserSetOnce("first_pay_time", now);
        UserSetOnce("first_revenue", cents);
    }
    UserSet("last_pay_time", now);
    // Sent only when the record is broken: with 499 saved, a payment of 199 changes nothing and
    // one of 999 is saved and reported.
    if (SaveMgr::GetInt(Key::PayMaxRevenue) < cents) {
        SaveMgr::SetInt(Key::PayMaxRevenue, cents);
        UserSet("payment_max", cents);
    }
    const int totalRevenue = SaveMgr::GetInt(Key::TotalRevenue) + cents;
    SaveMgr::SetInt(Key::TotalRevenue, totalRevenue);
    UserSet("total_revenue_true", totalRevenue);
    UserSet("total_pay_success_times", Increment(Key::PaySuccessTimes));

    // Source and trade id come from the closed entry, so the result carries the same trade id as
    // the "pay" event of its own start, even if another purchase was started since.
    SendPayResult(commodity, purchase.source, purchase.tradeId, true, orderId, "", firstPay);
    AttributionLogger::Instance().LogPayment(static_cast<int>(commodity));

    SaveMgr::SetFloat(Key::TotalPay, before + price);
    // UTC: the interstitial policy measures its protection after a payment against the UTC clock.
    SaveMgr::SetDateTime(Key::PayTime, GameClock::UtcNow());
    Increment(Key::PayTimes);

    if (hooks.refreshShopProducts)
        Engine::SafeCall("AnalyticsMgr shop refresh", hooks.refreshShopProducts);
    else
        Log::Debug("AnalyticsMgr.OnPaySuccess, no shop to refresh");
    // This method hands out no goods itself; the event tells the rest of the game. It comes after
    // the payment keys are set, so handlers can read them, and before the flush, so what handlers
    // put in the save is written with the ledger.
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(commodity));
    // The grant and the order id that stops a second one reach the device together.
    SaveMgr::Flush();
    return true;
}

bool AnalyticsMgr::OnRestoreSuccess(CommodityID commodity, std::string_view orderId) {
    if (commodity != CommodityID::RemoveAds) {
        Log::Error("AnalyticsMgr.OnRestoreSuccess, {0} cannot be restored, order {1}; nothing granted",
                   static_cast<int>(commodity), orderId);
        return false;
    }
    Ledger ledger = ReadLedger();
    if (!orderId.empty() && ledger.WasGranted(orderId)) {
        Log::Info("AnalyticsMgr.OnRestoreSuccess, order {0} was granted already; nothing more granted", orderId);
        return false;
    }
    // An open purchase takes the full payment path, with revenue, counters and result events.
    // OnPaySuccess reads the ledger again for itself, so this copy must not be changed before that
    // call. Without an open purchase, only the order id is recorded and the event dispatched,
    // since no new money was paid.
    const bool open = std::any_of(ledger.pending.begin(), ledger.pending.end(),
                                  [commodity](const OpenPurchase& p) { return p.commodity == commodity; });
    // An open purchase of the product is answered by the restore as by a payment.
    if (open) return OnPaySuccess(commodity, orderId);
    if (!orderId.empty()) {
        ledger.granted.emplace_back(orderId);
        if (ledger.granted.size() > RememberedOrders)
            ledger.granted.erase(ledger.granted.begin(),
                                 ledger.granted.end() - static_cast<std::ptrdiff_t>(RememberedOrders));
    }
    WriteLedger(ledger);
    Log::Info("AnalyticsMgr.OnRestoreSuccess, {0} restored, order {1}", static_cast<int>(commodity), orderId);
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(commodity));
    SaveMgr::Flush();
    return true;
}

void AnalyticsMgr::OnPayError(std::string_view failCode) {
    OnPayFailed(failCode);
}

// A cancel is handled exactly like an error: it closes the newest purchase and raises the same
// fail counter. Only the fail code can tell them apart in the report.
void AnalyticsMgr::OnPayCancel(std::string_view failCode) {
    OnPayFailed(failCode);
}

void AnalyticsMgr::OnPayFailed(std::string_view failCode) {
    Ledger ledger = ReadLedger();
    if (ledger.pending.empty()) {
        Log::Warn("AnalyticsMgr.OnPayFailed, no purchase is pending, fail code {0}; ignored", failCode);
        return;
    }
    // A failure names no product: it answers the purchase the store was asked for last.
    const OpenPurchase purchase = ledger.pending.back();
    ledger.pending.pop_back();
    WriteLedger(ledger);
    // Flushed before anything is reported or dispatched, so a restart from here on does not bring
    // the failed purchase back as open and blocking.
    SaveMgr::Flush();
    UserSet("total_pay_fail_times", Increment(Key::PayUnFinishTimes));
    OnlineParamMgr::UpdateLayer(false);
    ZEventSystem::Dispatch(ZEventType::OnPayUnFinish, Args(purchase.commodity));
    SendPayResult(purchase.commodity, purchase.source, purchase.tradeId, false, "", failCode,
                  SaveMgr::GetFloat(Key::TotalPay) == 0.0f);
}

void AnalyticsMgr::OnIapJson(const std::string& json) {
    if (hooks.storeProductInfo)
        Engine::SafeCall("AnalyticsMgr store product info", hooks.storeProductInfo, json);
    else
        Log::Debug("AnalyticsMgr.OnIapJson, no product information manager");
}

// Takes source and trade id from the static fields, not from the ledger. In a new process, or
// after Reset, both are therefore sent as empty texts until StartPay has run.
void AnalyticsMgr::ReportPayResult(CommodityID commodity, bool success, std::string_view orderId,
                                   std::string_view failCode, bool firstPay) {
    SendPayResult(commodity, PayOrderSource, PayTradeId, success, orderId, failCode, firstPay);
}

// One answer produces two events, "pay_result" with the order, trade and fail code and "buy_item"
// in the form shared with diamond purchases. The enterway is the current one at the time of the
// answer, because the ledger does not keep it.
void AnalyticsMgr::SendPayResult(CommodityID commodity, OrderSource orderSource, std::string_view tradeId, bool success,
                                 std::string_view orderId, std::string_view failCode, bool firstPay) {
    const std::string itemId(GetCommodityEventId(commodity));
    const std::string itemName(GetCommodityEventName(commodity));
    const int cents = GetPriceCents(commodity);
    const std::string source(GetOrderSourceText(orderSource));
    const std::string enterway(GetCurEnterwayText());

    Params result = Params::object();
    result["is_success"] = success;
    result["order_source"] = source;
    result["enterway"] = enterway;
    result["order_id"] = std::string(orderId);
    result["trade_id"] = std::string(tradeId);
    result["item_id"] = itemId;
    result["item_name"] = itemName;
    result["item_price"] = cents;
    result["fail_code"] = std::string(failCode);
    // OnPayFailed passes firstPay as true for a player who has never paid, so success has to be
    // part of the condition or a failed attempt would count as the first payment.
    result["is_first_pay_real"] = success && firstPay;
    TrackEvent("pay_result", result);

    Params buy = Params::object();
    buy["is_trade_success"] = success;
    buy["order_source"] = source;
    buy["enterway"] = enterway;
    buy["item_id"] = itemId;
    buy["item_name"] = itemName;
    buy["pay_type"] = "美元";
    buy["item_price"] = cents;
    // OnPaySuccess sends this before it dispatches its event, so the balance does not yet include
    // diamonds that handlers of the event add.
    buy["current_diamonds"] = CurrentDiamonds();
    TrackEvent("buy_item", buy);
}

// Answers from the save, so it also works after a restart, unlike PayCommodity, which only knows
// the starts of this process.
CommodityID AnalyticsMgr::PendingPurchase() {
    const Ledger ledger = ReadLedger();
    return ledger.pending.empty() ? CommodityID::None : ledger.pending.back().commodity;
}

std::size_t AnalyticsMgr::PendingPurchaseCount() {
    return ReadLedger().pending.size();
}

std::string_view AnalyticsMgr::GetOrderSourceText(OrderSource source) {
    switch (source) {
    case OrderSource::Shop:
        return "商店";
    case OrderSource::Merge:
        return "合成界面 - 限时点位";
    case OrderSource::Main:
        return "地图界面 - 限时点位";
    case OrderSource::Pop:
        return "弹窗";
    case OrderSource::EntityInfo:
        return "合成界面 - 物品信息页";
    case OrderSource::None:
        break;
    }
    return {};
}

std::string_view AnalyticsMgr::GetEnterwayText(PayEnterway enterway) {
    switch (enterway) {
    case PayEnterway::Merge:
        return "地图界面";
    case PayEnterway::Diamond:
        return "合成界面 - 钻石";
    case PayEnterway::Energy:
        return "合成界面 - 体力";
    case PayEnterway::ShopEntry:
        return "合成界面 - 商店按钮";
    case PayEnterway::BuyFailed:
        return "钻石不足";
    case PayEnterway::FlashSale:
        return "合成界面 - 快速购买";
    case PayEnterway::None:
        break;
    }
    return {};
}

// Keep this in step with GetCommodityEventName, as both texts go out in the same events:
// BuyDiamond2 is "pay_gem_250" here and 250钻石 there. A commodity without a case, RemoveAds among
// them, is reported with empty texts.
std::string_view AnalyticsMgr::GetCommodityEventId(CommodityID commodity) {
    switch (commodity) {
    case CommodityID::BuyDiamond1:
        return "pay_gem_50";
    case CommodityID::BuyDiamond2:
        return "pay_gem_250";
    case CommodityID::BuyDiamond3:
        return "pay_gem_500";
    case CommodityID::BuyDiamond4:
        return "pay_gem_1250";
    case CommodityID::BuyDiamond5:
        return "pay_gem_2500";
    case CommodityID::BuyDiamond6:
        return "pay_gem_5000";
    case CommodityID::GiftBeginner:
        return "pay_pack_beginner";
    case CommodityID::DiamondGift:
        return "pay_pack_gem";
    case CommodityID::BoosterGift:
        return "pay_pack_booster";
    case CommodityID::LimitedBoosterGift:
        return "pay_pack_booster_limited";
    default:
        break;
    }
    return {};
}

std::string_view AnalyticsMgr::GetCommodityEventName(CommodityID commodity) {
    switch (commodity) {
    case CommodityID::BuyDiamond1:
        return "50钻石";
    case CommodityID::BuyDiamond2:
        return "250钻石";
    case CommodityID::BuyDiamond3:
        return "500钻石";
    case CommodityID::BuyDiamond4:
        return "1250钻石";
    case CommodityID::BuyDiamond5:
        return "2500钻石";
    case CommodityID::BuyDiamond6:
        return "5000钻石";
    case CommodityID::GiftBeginner:
        return "新手礼包";
    case CommodityID::DiamondGift:
        return "钻石礼包";
    case CommodityID::BoosterGift:
        return "道具礼包";
    case CommodityID::LimitedBoosterGift:
        return "限时道具礼包";
    default:
        break;
    }
    return {};
}

int AnalyticsMgr::GetPriceCents(CommodityID commodity) {
    // Single precision on purpose: 0.994 * 100 rounds up to 100, 1.99 * 100 stays 199.
    const float cents = PriceDollars(commodity) * 100.0f;
    // Rounding up keeps a product that lands just under a whole cent from losing that cent, as
    // cutting off would. A price of 0.125 gives 12.5 and so 13; an unknown price stays 0.
    return static_cast<int>(std::ceil(cents));
}

// --- remote configuration and device information ---

void AnalyticsMgr::ApplyRemoteConfig(bool useTestOverrides) {
    for (ParamDocument kind : AllParamDocuments) {
        const std::string text = GetRemoteValue(ParamDocumentName(kind), useTestOverrides);
        // An empty or unreadable text, or a kind without a built-in document, changes nothing.
        if (!text.empty()) ParamDocumentStore::Instance().MergeDocument(kind, text);
    }
    // Runs once, after all documents are merged, so the layer is computed from the complete new
    // set and not from a mix of old and new.
    OnlineParamMgr::UpdateLayer(true);
}

std::string AnalyticsMgr::GetRemoteValue(std::string_view key, bool useTestOverrides) {
    if (useTestOverrides) {
        std::string value = PlayerDataMgr::GetParamOverride(key);
        if (!value.empty()) return value;
    }
    return VornikBridge::GetRemoteString(key);
}

std::string AnalyticsMgr::GetAppVersionName() {
    return VornikBridge::GetAppVersionName();
}

std::string AnalyticsMgr::GetDeviceInfo() {
    // A saved empty text counts as saved: the native layer is asked once.
    if (SaveMgr::HasKey(Key::DeviceInfo)) return SaveMgr::GetString(Key::DeviceInfo);
    // The first answer is kept in the save and so outlives the process; GetSystemMemory and
    // GetOaid work the same way. A later change on the device is not picked up while the key
    // exists.
    std::string info = VornikBridge::GetDeviceInfo();
    SaveMgr::SetString(Key::DeviceInfo, info);
    return info;
}

int AnalyticsMgr::GetSystemMemory() {
    if (SaveMgr::HasKey(Key::SystemMemory)) return SaveMgr::GetInt(Key::SystemMemory);
    const int memory = VornikBridge::GetDeviceMemory();
    SaveMgr::SetInt(Key::SystemMemory, memory);
    return memory;
}

std::string AnalyticsMgr::GetOaid() {
    if (SaveMgr::HasKey(Key::OAID)) return SaveMgr::GetString(Key::OAID);
    std::string oaid = VornikBridge::GetOaid();
    SaveMgr::SetString(Key::OAID, oaid);
    return oaid;
}

// Asked of the native layer on each call and not saved, as are the version name, the channel and
// the unique id, so an answer that changes later is seen.
std::string AnalyticsMgr::GetCampaignInfo() {
    return VornikBridge::GetCampaignInfo();
}

std::string AnalyticsMgr::GetChannelInfo() {
    return VornikBridge::GetChannelInfo();
}

std::string AnalyticsMgr::GetUniqueId() {
    return VornikBridge::GetUniqueId();
}

void AnalyticsMgr::LoadAds() {
    VornikBridge::LoadAds();
}

void AnalyticsMgr::ShowMediationDebugger() {
    VornikBridge::ShowMediationDebugger();
}

// The hooks are cleared too and must be installed again afterwards. As the ledger is not touched,
// a purchase started shortly before still makes StartPay refuse a new one.
void AnalyticsMgr::Reset() {
    hooks = {};
    SetAdvertHooks({});
    CurEnterway = PayEnterway::None;
    PayCommodity = CommodityID::None;
    PayOrderSource = OrderSource::None;
    PayTradeId.clear();
    CurInterstitialPlacement = InterstitialPlacement::shop;
    CurVideoType = VideoAdType::None;
    CurVideoSource = VideoAdSource::None;
    AdStartTime = {};
    IsInterstitialPlaying = false;
    VideoTargetEntityId.clear();
    VideoFinishTimes.clear();
}

} // namespace Game
