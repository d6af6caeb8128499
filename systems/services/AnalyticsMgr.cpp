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

#include <cmath>
#include <random>
#include <set>
#include <string>

namespace Game {

namespace {

using Key = PlayerDataKey;

AnalyticsMgr::Hooks hooks;

// The purchase of the last StartPay is waiting for the store's answer.
bool purchasePending = false;
// When the pending purchase was started (GameClock::UtcEpochSeconds).
double pendingSince = 0;
// Order identifiers already granted in this run: the store repeating a success grants nothing.
std::set<std::string, std::less<>> grantedOrders;

AnalyticsMgr::Params One(std::string_view name, const AnalyticsMgr::Params& value) {
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params[std::string(name)] = value;
    return params;
}

std::string StoreProductId(CommodityID commodity) {
    std::string id;
    if (hooks.storeProductId)
        Engine::SafeCall("AnalyticsMgr store product id", [&] { id = hooks.storeProductId(commodity); });
    return id;
}

float PriceDollars(CommodityID commodity) {
    float price = 0;
    if (hooks.priceDollars) Engine::SafeCall("AnalyticsMgr price", [&] { price = hooks.priceDollars(commodity); });
    return std::isfinite(price) && price > 0 ? price : 0.0f;
}

std::int64_t CurrentDiamonds() {
    return PropMgr::Instance().GetProp(PropType::Diamond);
}

// A new trade identifier: 32 lower-case hexadecimal digits in groups of 8-4-4-4-12 (a random GUID).
std::string NewTradeId() {
    static std::mt19937_64 engine{std::random_device{}()};
    const std::uint64_t hi = (engine() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    const std::uint64_t lo = (engine() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    return fmt::format("{0:08x}-{1:04x}-{2:04x}-{3:04x}-{4:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFULL);
}

int Increment(Key key) {
    const int value = SaveMgr::GetInt(key) + 1;
    SaveMgr::SetInt(key, value);
    return value;
}

} // namespace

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
    params["change_num"] = amount > 0 ? static_cast<std::int64_t>(amount) : -static_cast<std::int64_t>(amount);
    params["change_reason"] = std::string(GetDiamondChangeReasonText(reason));
    TrackEvent("diamonds_change", params);
}

std::string_view AnalyticsMgr::GetDiamondChangeReasonText(DiamondChangeReason reason) {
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
    params["item_price"] = price;
    params["current_diamonds"] = CurrentDiamonds();
    TrackEvent("buy_item", params);
}

void AnalyticsMgr::ReportGiftShown(CommodityID) {}

// --- purchases ---

void AnalyticsMgr::StartPay(CommodityID commodity, OrderSource orderSource) {
    // One purchase at a time: the store refuses a second one while the first waits for its answer, and that
    // refusal must not end the first (its success would then grant nothing).
    // A store that never answers must not block buying for the rest of the run: after a while the open purchase
    // counts as unanswered and the new start replaces it.
    if (purchasePending && GameClock::UtcEpochSeconds() - pendingSince < PendingPurchaseSeconds) {
        Log::Warn("AnalyticsMgr.StartPay, the purchase of {0} is still open; {1} refused",
                  static_cast<int>(PayCommodity), static_cast<int>(commodity));
        return;
    }
    if (purchasePending)
        Log::Warn("AnalyticsMgr.StartPay, the purchase of {0} was never answered; {1} replaces it",
                  static_cast<int>(PayCommodity), static_cast<int>(commodity));
    PayCommodity = commodity;
    PayOrderSource = orderSource;
    PayTradeId = NewTradeId();
    purchasePending = true;
    pendingSince = GameClock::UtcEpochSeconds();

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

    VornikBridge::BuyCoins(storeId, "");
}

bool AnalyticsMgr::OnPaySuccess(CommodityID commodity, std::string_view orderId) {
    if (commodity == CommodityID::None) {
        Log::Error("AnalyticsMgr.OnPaySuccess, unknown product, order {0}; nothing granted", orderId);
        return false;
    }
    if (!orderId.empty() && grantedOrders.contains(orderId)) {
        Log::Error("AnalyticsMgr.OnPaySuccess, order {0} was already granted; nothing granted", orderId);
        return false;
    }
    if (!purchasePending) {
        Log::Error("AnalyticsMgr.OnPaySuccess, no purchase is pending for {0}, order {1}; nothing granted",
                   static_cast<int>(commodity), orderId);
        return false;
    }
    if (commodity != PayCommodity) {
        Log::Error("AnalyticsMgr.OnPaySuccess, {0} is not the pending purchase {1}, order {2}; nothing granted",
                   static_cast<int>(commodity), static_cast<int>(PayCommodity), orderId);
        return false;
    }
    purchasePending = false;
    if (!orderId.empty()) grantedOrders.emplace(orderId);

    const float price = PriceDollars(commodity);
    const std::string now = StaticHelpers::FormatDateTime(GameClock::Now());
    const int cents = GetPriceCents(commodity);
    const float before = SaveMgr::GetFloat(Key::TotalPay);
    const bool firstPay = before == 0.0f;

    if (firstPay) {
        UserSetOnce("first_pay_time", now);
        UserSetOnce("first_revenue", cents);
    }
    UserSet("last_pay_time", now);
    if (SaveMgr::GetInt(Key::PayMaxRevenue) < cents) {
        SaveMgr::SetInt(Key::PayMaxRevenue, cents);
        UserSet("payment_max", cents);
    }
    const int totalRevenue = SaveMgr::GetInt(Key::TotalRevenue) + cents;
    SaveMgr::SetInt(Key::TotalRevenue, totalRevenue);
    UserSet("total_revenue_true", totalRevenue);
    UserSet("total_pay_success_times", Increment(Key::PaySuccessTimes));

    ReportPayResult(commodity, true, orderId, "", firstPay);
    AttributionLogger::Instance().LogPayment(static_cast<int>(commodity));

    SaveMgr::SetFloat(Key::TotalPay, before + price);
    // UTC: the interstitial policy measures its protection after a payment against the UTC clock.
    SaveMgr::SetDateTime(Key::PayTime, GameClock::UtcNow());
    Increment(Key::PayTimes);

    if (hooks.refreshShopProducts)
        Engine::SafeCall("AnalyticsMgr shop refresh", hooks.refreshShopProducts);
    else
        Log::Debug("AnalyticsMgr.OnPaySuccess, no shop to refresh");
    ZEventSystem::Dispatch(ZEventType::OnPaySuccess, Args(commodity));
    return true;
}

void AnalyticsMgr::OnPayError(std::string_view failCode) {
    OnPayFailed(failCode);
}

void AnalyticsMgr::OnPayCancel(std::string_view failCode) {
    OnPayFailed(failCode);
}

void AnalyticsMgr::OnPayFailed(std::string_view failCode) {
    if (!purchasePending) {
        Log::Warn("AnalyticsMgr.OnPayFailed, no purchase is pending, fail code {0}; ignored", failCode);
        return;
    }
    purchasePending = false;
    UserSet("total_pay_fail_times", Increment(Key::PayUnFinishTimes));
    OnlineParamMgr::UpdateLayer(false);
    ZEventSystem::Dispatch(ZEventType::OnPayUnFinish, Args(PayCommodity));
    ReportPayResult(PayCommodity, false, "", failCode, SaveMgr::GetFloat(Key::TotalPay) == 0.0f);
}

void AnalyticsMgr::OnIapJson(const std::string& json) {
    if (hooks.storeProductInfo)
        Engine::SafeCall("AnalyticsMgr store product info", hooks.storeProductInfo, json);
    else
        Log::Debug("AnalyticsMgr.OnIapJson, no product information manager");
}

void AnalyticsMgr::ReportPayResult(CommodityID commodity, bool success, std::string_view orderId,
                                   std::string_view failCode, bool firstPay) {
    const std::string itemId(GetCommodityEventId(commodity));
    const std::string itemName(GetCommodityEventName(commodity));
    const int cents = GetPriceCents(commodity);
    const std::string orderSource(GetOrderSourceText(PayOrderSource));
    const std::string enterway(GetCurEnterwayText());

    Params result = Params::object();
    result["is_success"] = success;
    result["order_source"] = orderSource;
    result["enterway"] = enterway;
    result["order_id"] = std::string(orderId);
    result["trade_id"] = PayTradeId;
    result["item_id"] = itemId;
    result["item_name"] = itemName;
    result["item_price"] = cents;
    result["fail_code"] = std::string(failCode);
    result["is_first_pay_real"] = success && firstPay;
    TrackEvent("pay_result", result);

    Params buy = Params::object();
    buy["is_trade_success"] = success;
    buy["order_source"] = orderSource;
    buy["enterway"] = enterway;
    buy["item_id"] = itemId;
    buy["item_name"] = itemName;
    buy["pay_type"] = "美元";
    buy["item_price"] = cents;
    buy["current_diamonds"] = CurrentDiamonds();
    TrackEvent("buy_item", buy);
}

CommodityID AnalyticsMgr::PendingPurchase() {
    return purchasePending ? PayCommodity : CommodityID::None;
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
    return static_cast<int>(std::ceil(cents));
}

// --- remote configuration and device information ---

void AnalyticsMgr::ApplyRemoteConfig(bool useTestOverrides) {
    for (ParamDocument kind : AllParamDocuments) {
        const std::string text = GetRemoteValue(ParamDocumentName(kind), useTestOverrides);
        // An empty or unreadable text, or a kind without a built-in document, changes nothing.
        if (!text.empty()) ParamDocumentStore::Instance().MergeDocument(kind, text);
    }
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

void AnalyticsMgr::Reset() {
    hooks = {};
    SetAdvertHooks({});
    purchasePending = false;
    grantedOrders.clear();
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
