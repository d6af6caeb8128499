#pragma once
// The analytics facade: the one place through which the game reports events and user properties (through the
// native analytics bridge, NativeBridges.h), keeps the bookkeeping of a real-money purchase from its start to its
// result, applies the remote configuration to the parameter documents and hands out what the native layer knows
// of the device and the installation. Its second half (AnalyticsMgrAds.cpp) is the advert flow: rewarded videos
// and interstitials asked for by the screens, and the handlers the advert component and the native callback
// listener call as an advert goes through its stages.
//
// Sends are fire-and-forget; nothing here blocks. Main thread only; all members are static.
#include "core/DateTime.h"
#include "core/OnlineParamMgr.h"
#include "core/Types.h"
#include "engine/anim/Routine.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Game {

// Why the player's diamonds changed; each value has its reason text ("change_reason").
enum class DiamondChangeReason : std::int32_t {
    PayGift = 0,
    ShopBuy = 1,
    MergeResource = 2,
    FlashSale = 3,
    ShopEnergy = 4,
    ShopEnergyBox = 5,
    MergeSpeedUp = 6,
    MergeUnlockBubble = 7,
    UnlockInventorySlot = 8,
    PopEnergy = 9,
};
using DiamondChangeKind = DiamondChangeReason;

enum class AdStage : std::int32_t { Appear = 0, Click = 1, Play = 2, Over = 3, Tap = 4 };
// Where a purchase was started.
enum class OrderSource : std::int32_t { None = 0, Shop = 1, Merge = 2, Main = 3, Pop = 4, EntityInfo = 5 };
// Through which entry the buy screen was reached.
enum class PayEnterway : std::int32_t {
    None = 0,
    Merge = 1,
    Diamond = 2,
    Energy = 3,
    ShopEntry = 4,
    BuyFailed = 5,
    FlashSale = 6,
};
// The remote configuration entries that carry JSON documents; the value's name is the remote key.
enum class RemoteConfigKey : std::int32_t {
    ads_interstitial = 0,
    ads_video = 1,
    misc_config = 2,
    player_layer_policy = 3
};
// What a rewarded video pays for (the names are the policy's keys).
using VideoAdType = AdPlacement;
// Which screen asked for a video.
enum class VideoAdSource : std::int32_t {
    None = 0,
    Game = 1,
    Shop = 2,
    BuyEnergy = 3,
    EnergyGift = 4,
    PayCd = 5,
    Parachute = 6,
    PayRefresh = 7,
    EntityInfo = 8,
};
// Where an interstitial is shown.
using InterstitialPlacement = InterstitialPlace;
using CommodityID = PurchaseProductId;

class AnalyticsMgr {
public:
    // Parameters and properties: an object of names to integers, booleans or texts, sent in insertion order.
    using Params = nlohmann::ordered_json;

    // What the facade needs of the layers above it; app/ installs them. Unset: the answer is empty or 0, and a
    // notice or refresh is only logged.
    struct Hooks {
        std::function<std::string(CommodityID)> storeProductId; // the store's identifier of a commodity
        std::function<float(CommodityID)> priceDollars;         // the commodity's price in dollars, 0 unknown
        std::function<CommodityID(std::string_view storeId)> commodityOfStoreId;
        std::function<void(std::string_view key)> showNotice;          // the floating notice of a localisation key
        std::function<void()> refreshShopProducts;                     // every shop product re-reads its state
        std::function<void(const std::string& json)> storeProductInfo; // the store's product information
    };
    static void SetHooks(Hooks hooks);
    static const Hooks& GetHooks();

    // The advert component as the advert flow sees it. An unset member goes to VornikBridge's forwards to the
    // advert component (with an empty placement); tests replace them.
    struct AdvertHooks {
        std::function<bool()> rewardedReady;
        std::function<void()> showRewarded;
        std::function<bool()> interstitialReady;
        std::function<void()> showInterstitial;
    };
    static void SetAdvertHooks(AdvertHooks hooks);
    static const AdvertHooks& GetAdvertHooks();

    // --- sending ---
    static void TrackEvent(std::string_view name, const Params& params);
    // User properties that may change.
    static void UserSet(const Params& params);
    static void UserSet(std::string_view name, const Params& value);
    // User properties that keep their first value.
    static void UserSetOnce(const Params& params);
    static void UserSetOnce(std::string_view name, const Params& value);

    // --- reports ---
    // "diamonds_change" of a gain (amount above 0) or a spend; nothing for 0.
    static void ReportDiamondsChange(int amount, DiamondChangeReason reason);
    static void LogDiamondChange(int amount, DiamondChangeReason reason) { ReportDiamondsChange(amount, reason); }
    static std::string_view GetDiamondChangeReasonText(DiamondChangeReason reason);
    static void SendAdStageEvent(AdStage stage, std::string_view position, bool rewarded, bool flag = false,
                                 double seconds = 0);
    static void ReportVideoStage(AdStage stage, VideoAdType videoType, bool flag = false, double seconds = 0);
    static void ReportDiamondPurchase(bool success, OrderSource orderSource, PayEnterway enterway, int price,
                                      std::string_view itemId, std::string_view itemName);
    static void ReportGiftShown(CommodityID commodity);

    // --- purchases ---
    // A purchase the game started stays open until the store answers it, also across a restart: the open
    // purchases and the order ids already granted are kept in the save (PurchaseLedger) and written to the device
    // before the store is asked and after every answer.
    //
    // StartPay is refused while the newest open purchase was started less than PendingPurchaseSeconds ago (the
    // store works on one purchase at a time). After that the new purchase starts beside it: the old one stays
    // open and is still granted when its success comes. At most MaxPendingPurchases stay open; a start beyond
    // that is refused (a store that left that many unanswered is not answering at all).
    static void StartPay(CommodityID commodity, OrderSource orderSource);
    static constexpr double PendingPurchaseSeconds = 600;
    static constexpr std::size_t MaxPendingPurchases = 16;
    // The store reports a completed payment. Granted for the oldest open purchase of the commodity, once per order
    // id (a success repeating a granted order id grants nothing); a success for a commodity without an open
    // purchase is logged and grants nothing. True when it was granted.
    static bool OnPaySuccess(CommodityID commodity, std::string_view orderId);
    // The store reports that the player owns a product bought before (a restore; only remove-ads is restored).
    // Granted with or without an open purchase, since the store has checked the ownership, but once per order
    // id; an open purchase of the product is answered by it. Dispatches OnPaySuccess like a payment. True when
    // it was granted.
    static bool OnRestoreSuccess(CommodityID commodity, std::string_view orderId);
    // The store reports a failed or cancelled payment: it ends the newest open purchase (the one the store was
    // asked for last; the answer names no product). Without an open purchase it is logged and changes nothing.
    static void OnPayError(std::string_view failCode);
    static void OnPayCancel(std::string_view failCode);
    static void OnPayFailed(std::string_view failCode);
    static void OnIapJson(const std::string& json);
    // The result events of the purchase last started (PayOrderSource, PayTradeId).
    static void ReportPayResult(CommodityID commodity, bool success, std::string_view orderId,
                                std::string_view failCode, bool firstPay);
    // The commodity of the newest open purchase (None when there is none).
    static CommodityID PendingPurchase();
    static std::size_t PendingPurchaseCount();

    static std::string_view GetOrderSourceText(OrderSource source);
    static std::string_view GetEnterwayText(PayEnterway enterway);
    static std::string_view GetCurEnterwayText() { return GetEnterwayText(CurEnterway); }
    static std::string_view GetCommodityEventId(CommodityID commodity);
    static std::string_view GetCommodityEventName(CommodityID commodity);
    static int GetPriceCents(CommodityID commodity);

    // --- remote configuration and device information ---
    // Merges the remote texts of the four parameter documents into ParamDocumentStore::Instance(), then
    // recomputes the player layer with force.
    static void ApplyRemoteConfig(bool useTestOverrides);
    // With useTestOverrides, a non-empty parameter test override (PlayerDataMgr::GetParamOverride) wins over the
    // remote value; the remote value is empty while the remote configuration is not ready.
    static std::string GetRemoteValue(std::string_view key, bool useTestOverrides);
    static std::string GetAppVersionName();
    static std::string GetDeviceInfo();
    static int GetSystemMemory();
    static std::string GetOaid();
    static std::string GetCampaignInfo();
    static std::string GetChannelInfo();
    static std::string GetUniqueId();
    // Starts the advert services (native "LoadAds", the rewarded set-up, the analytics service). Once.
    static void LoadAds();
    static void ShowMediationDebugger();

    // --- rewarded videos (AnalyticsMgrAds.cpp) ---
    static bool IsVideoReady(VideoAdType videoType);
    static void ShowVideo(VideoAdType videoType, VideoAdSource source);
    // The last completion of the type plus 60 seconds; DateTime::MinValue() when none since start-up.
    static DateTime GetVideoCooldownEnd(VideoAdType videoType);
    static void OnVideoStarted(std::string_view networkName = {});
    static void OnVideoRewarded();
    static void OnVideoClosed();
    static void OnVideoClicked();

    // --- interstitials (AnalyticsMgrAds.cpp) ---
    static constexpr double InterstitialWaitSeconds = 6.0;
    static bool HasNoAds();
    static bool PlayInterstitial(InterstitialPlacement placement);
    // A routine for the caller to start; onDone (may be empty) runs exactly once.
    static Engine::Routine PlayInterstitialAndWait(InterstitialPlacement placement, std::function<void()> onDone);
    static void OnInterstitialShown();
    static void OnInterstitialShowFailed();
    static void OnInterstitialHidden();
    static void OnInterstitialClicked();

    // --- process-lifetime state (the open purchases are not: they live in the save) ---
    static inline PayEnterway CurEnterway = PayEnterway::None;
    static inline CommodityID PayCommodity = CommodityID::None;
    static inline OrderSource PayOrderSource = OrderSource::None;
    static inline std::string PayTradeId;
    static inline InterstitialPlacement CurInterstitialPlacement = InterstitialPlacement::shop;
    static inline VideoAdType CurVideoType = VideoAdType::None;
    static inline VideoAdSource CurVideoSource = VideoAdSource::None;
    static inline DateTime AdStartTime{};
    static inline bool IsInterstitialPlaying = false;
    static inline std::string VideoTargetEntityId;
    static inline std::map<VideoAdType, DateTime> VideoFinishTimes;

    // Back to the state of a new process (tests); the save, and with it the open purchases, is kept.
    static void Reset();

    AnalyticsMgr() = delete;

private:
    static void SendPayResult(CommodityID commodity, OrderSource orderSource, std::string_view tradeId, bool success,
                              std::string_view orderId, std::string_view failCode, bool firstPay);
};

} // namespace Game
