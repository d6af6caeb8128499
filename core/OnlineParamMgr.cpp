/*
 * Sorts the player into a layer from saved counters and copies that layer's policy values into
 * static fields, which the getters then return without going back to the store. An update runs
 * from UpdateLayer through ComputeLayer to ReadPolicy. RestoreLayer brings back only the layer
 * itself, and UpdateLayer skips the read when the layer is unchanged, so a start that restored the
 * layer needs a forced update to fill the values.
 */
#include "core/OnlineParamMgr.h"

#include "core/Log.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"

#include <string>
#include <string_view>

namespace Game {

namespace {

using Key = PlayerDataKey;

// Paying thresholds, in the store's currency units.
constexpr float MorePayTotal = 19.99f;
constexpr float MidPayTotal = 4.99f;
constexpr float OnlineTimeFirst24Limit = 4800.0f;

// ASCII letters only: a campaign text may hold other UTF-8 bytes, which stay as they are.
bool ContainsPayIgnoringCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A plain substring test: "Summer_PayUsers" is lowered to "summer_payusers" and matches, while
    // an empty text does not.
    return lower.find("pay") != std::string::npos;
}

// Signs of a future payer, tested in this order.
bool ShowsPrePaySigns() {
    // One sign is enough. Mind the mixed bounds: 50 diamonds spent count because the test is >=,
    // but 4 spendings do not, since > 4 asks for a fifth.
    return SaveMgr::GetInt(Key::CostDiamondTimesFirst24) > 4 || SaveMgr::GetInt(Key::CostDiamondFirst24) >= 50 ||
           SaveMgr::GetInt(Key::CostEnergyFirst24) >= 600 || SaveMgr::GetInt(Key::OpenTimesFirst24) > 4 ||
           SaveMgr::GetFloat(Key::OnlineTimeFirst24) >= OnlineTimeFirst24Limit ||
           SaveMgr::GetInt(Key::ContinuousActiveDays) > 2 || SaveMgr::GetInt(Key::ActiveDaysFirst7) > 4 ||
           SaveMgr::GetInt(Key::CostDiamondTimesDailyMoreThanThresholdMax) > 1 ||
           SaveMgr::GetInt(Key::CostDiamondDailyMoreThanThreshouldMax) > 1 ||
           SaveMgr::GetInt(Key::DailyWatchVideo) > 11 ||
           SaveMgr::GetInt(Key::DailyWatchVideoMoreThanThreasholdMax) > 1 || SaveMgr::GetInt(Key::DailyOpenShop) > 4 ||
           SaveMgr::GetInt(Key::DailyOpenShopMoreThanThresholdMax) > 1;
}

} // namespace

void OnlineParamMgr::RestoreLayer() {
    // The default goes in first, so that a missing key and a stored name that matches no layer
    // both end as free instead of keeping the layer held before.
    playerLayer = PlayerLayer::free;
    if (!SaveMgr::HasKey(Key::CurPlayerLayer)) return;
    if (auto layer = EnumFromName<PlayerLayer>(SaveMgr::GetString(Key::CurPlayerLayer))) playerLayer = *layer;
}

// Works from the strongest evidence to the weakest, and the first match decides: money paid
// outranks every behavioural sign. It changes no member, so calling it alone does not move the
// player.
PlayerLayer OnlineParamMgr::ComputeLayer() {
    const float totalPay = SaveMgr::GetFloat(Key::TotalPay);
    // Both sides are float, so a total of exactly 19.99f meets the bound; compared with the double
    // 19.99 it would fall just short. A total of 4.99 gives mid_pay, 4.98 less_pay.
    if (totalPay >= MorePayTotal) return PlayerLayer::more_pay;
    if (totalPay >= MidPayTotal) return PlayerLayer::mid_pay;
    if (totalPay > 0.0f) return PlayerLayer::less_pay;

    if (ShowsPrePaySigns()) return PlayerLayer::pre_pay;

    std::string campaign;
    if (PlayerDataMgr::TryGetCampaign(campaign)) {
        Log::Info("广告归因信息:{0}", campaign);
        if (ContainsPayIgnoringCase(campaign)) return PlayerLayer::pre_pay;
    }

    // The last sign, read and logged only when nothing above has decided the layer.
    const int unfinished = SaveMgr::GetInt(Key::PayUnFinishTimes);
    Log::Info("点击购买按钮但未成功支付次数:{0}", unfinished);
    return unfinished > 0 ? PlayerLayer::pre_pay : PlayerLayer::free;
}

void OnlineParamMgr::UpdateLayer(bool force) {
    const PlayerLayer layer = ComputeLayer();
    const std::string_view name = EnumName(layer);
    Log::Info("用户分层:{0}", name);
    // An unforced call with the same layer stops here, so policy text merged in the meantime takes
    // effect only at a forced update or a change of layer.
    if (!force && layer == playerLayer) return;

    // Must be set before ReadPolicy, which picks the policy section by this field.
    playerLayer = layer;
    // Compares with the saved name, not the old layer, because the two can differ after
    // SetPlayerLayer or when nothing was saved. A forced update that finds the same name writes
    // nothing.
    if (SaveMgr::GetString(Key::CurPlayerLayer) != name) SaveMgr::SetString(Key::CurPlayerLayer, name);
    ReadPolicy();
}

void OnlineParamMgr::ReadPolicy() {
    const ParamDocumentStore& store = documentStore ? *documentStore : ParamDocumentStore::Instance();
    constexpr ParamDocument doc = ParamDocument::player_layer_policy;
    const GlboalConfigData defaults = store.GetValue(doc, {"default"});
    // For mid_pay the shop limit is sought at policy/mid_pay/interstitial/shop/max, then at
    // default/interstitial/shop/max.
    const GlboalConfigData layerPolicy = store.GetValue(doc, {"policy", EnumName(playerLayer)});
    // Each path is looked up in the layer's policy first; a missing step sends the whole path to "default".
    auto at = [&](std::initializer_list<std::string_view> keys) {
        return defaults.PathWithFallback(layerPolicy, keys);
    };

    // The EnumNames tables drive both loops, and their names double as JSON keys: renaming an
    // entry there changes which value is read.
    for (const auto& place : EnumNames<InterstitialPlace>::entries)
        interstitialMax[place.value] = at({"interstitial", place.name, "max"}).AsInt();
    interstitialEnabled = at({"interstitial", "enable"}).AsBool();
    interstitialLevel = at({"interstitial", "level"}).AsInt();
    interstitialCd = at({"interstitial", "interstitial_cd"}).AsInt();
    protectAfterVideo = at({"interstitial", "protect_after_video"}).AsInt();
    protectAfterPay = at({"interstitial", "protect_after_pay"}).AsInt();
    for (const auto& placement : EnumNames<AdPlacement>::entries)
        videoMax[placement.value] = at({"video", placement.name, "max"}).AsInt();
    bubbleCalMax = at({"bubble_cal_max"}).AsInt();
    bubbleRate = at({"bubble_rate"}).AsInt();
    parachuteRequestOrderTime = at({"parachute_request_order_time"}).AsInt();
    parachuteAfterFirstEnter = at({"parachute_after_first_enter"}).AsInt();
    parachuteCd = at({"parachute_cd"}).AsInt();
    parachuteMaxTimes = at({"parachute_max_times"}).AsInt();
    shopHint = at({"shop_hint"}).AsBool();
    popEnergyGift = at({"pop_energy_gift"}).AsBool();
}

// A reference to the live map: empty until the first ReadPolicy, changed by later reads and
// emptied by Reset.
const std::map<InterstitialPlace, int>& OnlineParamMgr::InterstitialMax() {
    return interstitialMax;
}
bool OnlineParamMgr::InterstitialEnabled() {
    return interstitialEnabled;
}
int OnlineParamMgr::InterstitialLevel() {
    return interstitialLevel;
}
int OnlineParamMgr::InterstitialCd() {
    return interstitialCd;
}
int OnlineParamMgr::ProtectAfterVideo() {
    return protectAfterVideo;
}
int OnlineParamMgr::ProtectAfterPay() {
    return protectAfterPay;
}
const std::map<AdPlacement, int>& OnlineParamMgr::VideoMax() {
    return videoMax;
}
int OnlineParamMgr::BubbleCalMax() {
    return bubbleCalMax;
}
int OnlineParamMgr::BubbleRate() {
    return bubbleRate;
}
int OnlineParamMgr::ParachuteRequestOrderTime() {
    return parachuteRequestOrderTime;
}
int OnlineParamMgr::ParachuteAfterFirstEnter() {
    return parachuteAfterFirstEnter;
}
int OnlineParamMgr::ParachuteCd() {
    return parachuteCd;
}
int OnlineParamMgr::ParachuteMaxTimes() {
    return parachuteMaxTimes;
}
bool OnlineParamMgr::ShopHint() {
    return shopHint;
}
bool OnlineParamMgr::PopEnergyGift() {
    return popEnergyGift;
}
PlayerLayer OnlineParamMgr::GetPlayerLayer() {
    return playerLayer;
}

// Lasts only until the next ReadPolicy, which overwrites it.
void OnlineParamMgr::SetInterstitialEnabled(bool value) {
    interstitialEnabled = value;
}
void OnlineParamMgr::SetInterstitialLevel(int value) {
    interstitialLevel = value;
}
// Neither saves the layer nor reads its policy, so the getters keep the former layer's values. The
// next UpdateLayer computes the layer anew from the saved counters.
void OnlineParamMgr::SetPlayerLayer(PlayerLayer value) {
    playerLayer = value;
}

// Leaves the save alone: a CurPlayerLayer stored earlier comes back with the next RestoreLayer.
void OnlineParamMgr::Reset() {
    interstitialMax.clear();
    interstitialEnabled = false;
    interstitialLevel = 0;
    interstitialCd = 0;
    protectAfterVideo = 0;
    protectAfterPay = 0;
    videoMax.clear();
    bubbleCalMax = 0;
    bubbleRate = 0;
    parachuteRequestOrderTime = 0;
    parachuteAfterFirstEnter = 0;
    parachuteCd = 0;
    parachuteMaxTimes = 0;
    shopHint = false;
    popEnergyGift = false;
    playerLayer = PlayerLayer::free;
    documentStore = nullptr;
}

} // namespace Game
