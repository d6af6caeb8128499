/*
 * Creates the shop's groups, ticks them, routes purchases to them and keeps their records in one
 * saved text. Groups reach their elements of record.Groups through pointers, so code that moves or
 * appends records has to call RepointGroups afterwards. A currency purchase runs BuyWithCurrency,
 * then Buy, then the charge. A money purchase runs StartPurchase, the OnPaySuccess event,
 * DeliverPaid, and then Buy with deliveringPaid raised. Changes raise dirtyCount, and SaveIfDirty
 * writes the record at the next tick or preference flush.
 */
#include "board/shop/ShopMgr.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/shop/ShopGroupKinds.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Clock.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

namespace Game {

using Key = PlayerDataKey;

namespace {

// The player's text is about to be written over by the default: keep it beside the key first.
void KeepUnreadableText(const std::string& text) {
    if (!Engine::HasContext() || !Engine::Ctx().prefs) return;
    const std::string& name = SaveMgr::KeyName(Key::ShopData);
    std::string side = name + ".bad";
    // Stops at the first side key that is free or already holds this same text, so loading one
    // broken record repeatedly adds no further copies. With a different text under ".bad", the
    // next keys tried are ".bad.2" and ".bad.3".
    for (int n = 2; Engine::Ctx().prefs->Contains(side) && Engine::Ctx().prefs->ReadString(side) != text; ++n)
        side = fmt::format("{0}.bad.{1}", name, n);
    Engine::Ctx().prefs->WriteString(side, text);
    Log::Warn("unreadable record {0} kept as {1}", name, side);
}

} // namespace

// The event and flush hooks are set on every call, while the part below the loaded check runs once
// until Reset. Load comes before EnsureGroups because a new group looks up its stored record by
// kind; in the other order it would be bound to a fresh, empty one.
void ShopMgr::Start() {
    TickedSingleton::Start();
    Listen();
    beforeCommit =
        Engine::Ctx().prefs->OnBeforeFlush().Connect(Engine::LifetimeToken::Forever(), [this] { SaveIfDirty(); });
    if (loaded) return;
    loaded = true;
    // Counting from now puts the first group tick a full TickInterval after the start.
    lastTickTime = GameClock::EngineTime();
    Load();
    EnsureGroups();
}

void ShopMgr::Reset() {
    Stop();
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    purchaseSources.clear();
    refreshVideoGroup = ShopGroupKind::None;
    beforeCommit.Disconnect();
    // The groups go before the record because they hold pointers into record.Groups. Changes still
    // waiting under dirtyCount are not saved here.
    groups.clear();
    recordIndex.clear();
    record = ShopData{};
    dirtyCount = 0;
    lastTickTime = 0;
    loaded = false;
}

// Parses into a local record, so a failure halfway leaves no partly filled data in the live one.
// An empty text means nothing is stored and gives a default record without an error.
void ShopMgr::Load() {
    ShopData loadedRecord;
    const std::string text = SaveMgr::GetString(Key::ShopData);
    if (!text.empty()) {
        std::string error;
        try {
            if (!RecordFromText(text, loadedRecord, &error) && error.empty()) error = "not a JSON object";
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The message decides, not the return value: a false result without a message was given
        // one above, and an exception supplies its own.
        if (!error.empty()) {
            Log::Error("加载商店数据失败，msg:{0}", error);
            KeepUnreadableText(text);
            loadedRecord = ShopData{};
        }
    }
    record = std::move(loadedRecord);
    // The move replaced the storage of record.Groups, so groups that already exist would otherwise
    // keep pointers into the old vector.
    RepointGroups();
}

// SyncRecords has to run first, since RecordToText reads only the record and not the groups' own
// state. dirtyCount is left alone here; SaveIfDirty clears it.
void ShopMgr::Save() {
    for (const auto& group : groups)
        group->SyncRecords();
    SaveMgr::SetString(Key::ShopData, RecordToText(record));
}

void ShopMgr::RepointGroups() {
    // A group whose index lies past the end gets null: with index 3 and a reloaded record of two
    // groups there is nothing to point at. Code that uses a group's Record() therefore has to
    // allow for null, as CanPayRefresh does.
    for (std::size_t i = 0; i < groups.size() && i < recordIndex.size(); ++i)
        groups[i]->Repoint(recordIndex[i] < record.Groups.size() ? &record.Groups[recordIndex[i]] : nullptr);
}

// Groups tick once per TickInterval, but the dirty check runs on every call, so a purchase is not
// held back until the next group tick.
void ShopMgr::OnTick() {
    const double now = GameClock::EngineTime();
    if (now - lastTickTime >= TickInterval) {
        // By index: a group's tick may make new groups (their handlers run inside it).
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i]->Tick();
        // Set to now rather than advanced by one interval, so a long pause is not caught up: a gap
        // of 6 seconds gives one group tick, not six.
        lastTickTime = now;
    }
    SaveIfDirty();
}

void ShopMgr::SaveIfDirty() {
    // Any number of marks costs one write: three changes within a frame raise the count to 3, and
    // a single Save clears them all.
    if (dirtyCount <= 0) return;
    Save();
    dirtyCount = 0;
}

// The order matters: the beginner group's condition reads a price through EnergyProduct, which
// finds nothing until the energy group exists. Repeated calls are harmless to existing groups and
// pick up those whose condition has come true since.
void ShopMgr::EnsureGroups() {
    EnsureGroup<DiamondShopGroup>(ShopGroupKind::Diamond);
    EnsureGroup<EnergyShopGroup>(ShopGroupKind::Energy);
    if (SaveMgr::GetInt(Key::UnlockShopEntry) > 0) EnsureGroup<FlashSaleShopGroup>(ShopGroupKind::FlashSale);
    if (!GetGroup(ShopGroupKind::NewbieShop)) {
        std::optional<ShopOffer> energy = EnergyProduct(GameUtil::EnergyProductName);
        // A missing energy product or one whose present price is 0 only postpones the beginner
        // group; a later call tests it again.
        if (energy && energy->price > 0) EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop);
    }
    EnsureGroup<DiamondGiftShopGroup>(ShopGroupKind::DiamondGiftShop);
    EnsureGroup<BoosterGiftShopGroup>(ShopGroupKind::BoosterGiftShop);
    EnsureGroup<LimitedBoosterGiftShopGroup>(ShopGroupKind::LimitedBoosterGiftShop);
}

void ShopMgr::RefreshAll() {
    EnsureGroups();
}

ShopGroup* ShopMgr::GetGroup(ShopGroupKind kind) const {
    for (const auto& group : groups)
        if (group->kind == kind) return group.get();
    return nullptr;
}

bool ShopMgr::IsGroupAvailable(ShopGroupKind kind) const {
    const ShopGroup* group = GetGroup(kind);
    // Not every kind needs a group to be available: CombineGift always is, and RemoveAdsShop
    // depends only on the advert setting and two saved flags. The beginner shop needs its unlock
    // flag, purchases left and a device time no later than the saved hide time.
    switch (kind) {
    case ShopGroupKind::DailyGift:
        return group && group->RemainingBuys() > 0;
    case ShopGroupKind::NewbieShop:
        return SaveMgr::GetInt(Key::UnlockNewbieGift) != 0 && group && group->RemainingBuys() > 0 &&
               GameClock::DeviceUtcNow() <= SaveMgr::GetDateTime(Key::NewbieGiftHideTime);
    case ShopGroupKind::RemoveAdsShop:
        return ParamDocumentStore::Instance().GetValue(ParamDocument::ads_interstitial, {"enable"}).AsBool() &&
               SaveMgr::GetInt(Key::HasRemoveAds) <= 0 && SaveMgr::GetInt(Key::HasPopRemoveAds) != 0;
    case ShopGroupKind::CombineGift:
        return true;
    default:
        return group != nullptr;
    }
}

// Being available is not enough. CombineGift counts as available even without a group, but the
// loop then finds nothing to ask and the answer is false. Owns is asked before the group looks at
// the product, because the pointer may be stale.
bool ShopMgr::CanBuyNow(ShopGroupKind kind, const ShopProduct* product) const {
    if (!IsGroupAvailable(kind)) return false;
    for (const auto& group : groups) {
        if (group->kind != kind) continue;
        if (product && !group->Owns(product)) continue;
        if (group->CanBuyNow(product)) return true;
    }
    return false;
}

bool ShopMgr::Buy(ShopGroupKind kind, ShopProduct* product, ShopBuySource source, bool notify) {
    // Keeps a screen from granting a money product directly. Only DeliverPaid raises
    // deliveringPaid, and only around its own call.
    if (!deliveringPaid && IsPaidWithMoney(kind, product)) {
        Log::Warn("ShopMgr.Buy: {0} is paid with money; it is delivered when the store confirms the payment",
                  EnumName(kind));
        return false;
    }
    bool fromLifetimePrice = false;
    ShopProductData bought;
    if (product) {
        // A product that no group of the kind holds is compared, never read: it may be one of a catalogue that
        // has been rebuilt since.
        bool owned = false;
        for (const auto& group : groups)
            if (group->kind == kind && group->Owns(product)) owned = true;
        if (!owned) {
            Log::Info("ShopMgr.Buy: the product is not offered by the group {0}", EnumName(kind));
            return false;
        }
        fromLifetimePrice = product->HasLifetimePriceLeft();
        // Copied before the group's Buy, because the pending mark and the lifetime count below
        // need the type, id and level after the purchase, when the product itself is no longer
        // read.
        bought = product->record;
    }
    bool success = false;
    // By index: the energy group's purchase makes the groups that became due.
    for (std::size_t i = 0; i < groups.size() && !success; ++i) {
        if (groups[i]->kind != kind) continue;
        // The loop ends at the first group that accepts, so two groups of one kind never both
        // grant the same purchase.
        success = groups[i]->Buy(product, fromLifetimePrice, source, notify);
    }
    // Delivered (or refused): a confirmed payment is free no longer.
    if (product) ShopProduct::RemovePending(static_cast<ShopProductType>(bought.Type), bought.ID, bought.Lv);
    if (!success) return false;
    // Only a purchase that began at a lifetime price is counted, and it is counted before
    // OnShopRefresh goes out. fromLifetimePrice was settled before the grant because the grant
    // could change the answer.
    if (fromLifetimePrice) PlayerDataMgr::AddLifetimeBuy(bought);
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(kind));
    return true;
}

ShopPayResult ShopMgr::BuyWithCurrency(ShopGroupKind kind, ShopProduct* product, ShopBuySource source,
                                       bool notify) {
    if (!product || !CanBuyNow(kind, product)) return ShopPayResult::Refused;
    // Read before the grant: a purchase may raise the price of the next one.
    const int price = product->GetPrice();
    // Currency and reason are read now as well, so that product is not touched once Buy has run.
    const ResourceType currency = product->currency;
    const std::string reason = product->GetReasonName();
    // A balance equal to the price is enough: 50 against a price of 50 passes, 49 gives NotEnough.
    if (price > 0 && PropMgr::Instance().GetProp(currency) < price) return ShopPayResult::NotEnough;
    if (!Buy(kind, product, source, notify)) return ShopPayResult::Refused;
    // The grant stands even if the charge is refused; that case is logged and the result is still
    // Bought.
    if (price > 0 && !PropMgr::Instance().AddProp(currency, -price, reason, true, true))
        Log::Error("ShopMgr.BuyWithCurrency: {0} {1} granted but the charge of {2} was refused", EnumName(kind),
                   static_cast<int>(currency), price);
    return ShopPayResult::Bought;
}

void ShopMgr::GiveProducts(const std::vector<ShopProduct*>& products, int price, PurchaseProductId purchaseId,
                           ShopBuySource source, bool notify) {
    // For a store purchase the store's product id is the reason for every prop in the pack;
    // otherwise each product names its own.
    const std::string reasonText =
        purchaseId != PurchaseProductId::None ? GameUtil::GetStoreProductId(purchaseId) : std::string();
    bool gaveItems = false;
    for (const ShopProduct* product : products) {
        if (!product) continue;
        switch (product->Type()) {
        case ShopProductType::Entity: {
            MergeProto::MergePropConfig reward;
            reward.set_isprop(false);
            reward.set_entityid(product->ID());
            reward.set_entitylv(product->Lv());
            reward.set_count(product->count);
            MergeGameMgr::Instance().GiveReward(&reward, EntityCreateReason::Shop);
            gaveItems = true;
            break;
        }
        case ShopProductType::Prop: {
            const std::string reason = reasonText.empty() ? product->GetReasonName() : reasonText;
            PropMgr::Instance().AddProp(static_cast<PropType>(product->ID()), product->count, reason, notify, true);
            break;
        }
        // Nothing is handed out here for these types, yet the call still reports the awards and
        // counts as a purchase.
        case ShopProductType::Privilege:
        case ShopProductType::None:
            break;
        }
    }
    // Sent once after the loop, so a pack of five items refreshes the cache list one time. Props
    // alone do not trigger it.
    if (gaveItems && notify) ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    ZEventSystem::Dispatch(ZEventType::OnGetShopAwards, Args(products, source, price));
    // Counts calls, not products: a pack of three raises the total by 1.
    const int buyTimes = SaveMgr::GetInt(Key::ShopBuyTimes) + 1;
    SaveMgr::SetInt(Key::ShopBuyTimes, buyTimes);
    AnalyticsMgr::UserSet("total_buy_time", buyTimes);
}

// Passes the success on to every group. The OnPaySuccess event does not lead here, since Listen
// connects it to DeliverPaid.
void ShopMgr::OnPaySuccess() {
    for (std::size_t i = 0; i < groups.size(); ++i)
        groups[i]->OnPaySuccess();
}

// --- purchases paid outside the game ---

void ShopMgr::Listen() {
    // Removing the old handler first keeps a repeated Listen from leaving two, which would deliver
    // one payment twice. An event without its argument falls back to None, which DeliverPaid and
    // OnVideoOver both ignore.
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
    ZEventSystem::Regist(ZEventType::OnPaySuccess, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             DeliverPaid(ArgAt<PurchaseProductId>(args, 0, PurchaseProductId::None));
                         }));
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             OnVideoOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
}

bool ShopMgr::IsPaidWithMoney(ShopGroupKind kind, const ShopProduct* product) const {
    for (const auto& group : groups) {
        if (group->kind != kind) continue;
        // Without a product the question is about the group's own pay product; with one, only that
        // product's purchaseId counts.
        if (!product && group->purchaseId != PurchaseProductId::None) return true;
        // Compared before it is read: the product may be none of the group's.
        if (product && group->Owns(product) && product->purchaseId != PurchaseProductId::None) return true;
    }
    return false;
}

bool ShopMgr::FindPaid(PurchaseProductId id, ShopGroupKind& kind, ShopProduct*& product) const {
    // None has to be refused up front: groups and products not sold for money carry it and would
    // match. kind and product are written only when a match is found.
    if (id == PurchaseProductId::None) return false;
    for (const auto& group : groups) {
        if (group->purchaseId == id) {
            kind = group->kind;
            product = nullptr;
            return true;
        }
        for (const auto& own : group->OwnProducts()) {
            if (own->purchaseId != id) continue;
            kind = group->kind;
            product = own.get();
            return true;
        }
    }
    return false;
}

bool ShopMgr::StartPurchase(PurchaseProductId id, ShopBuySource source, OrderSource from) {
    if (id == PurchaseProductId::RemoveAds) {
        if (SaveMgr::GetInt(Key::HasRemoveAds) > 0) {
            Log::Info("ShopMgr.StartPurchase, the adverts are removed already; nothing started");
            return false;
        }
    } else {
        ShopGroupKind kind = ShopGroupKind::None;
        ShopProduct* product = nullptr;
        if (!FindPaid(id, kind, product)) {
            Log::Warn("ShopMgr.StartPurchase, the shop does not sell {0}; nothing started", static_cast<int>(id));
            return false;
        }
        // Checked before the store opens, because a limit reached by now would make Buy refuse the
        // delivery after the player has paid.
        if (!CanBuyNow(kind, product)) {
            Log::Info("ShopMgr.StartPurchase, {0} cannot be delivered now; nothing started", static_cast<int>(id));
            return false;
        }
    }
    // Keeps one source per id, so a second attempt from another screen replaces the first. The
    // entry is stored before StartPay so that a quick confirmation already finds it.
    std::erase_if(purchaseSources, [id](const auto& entry) { return entry.first == id; });
    purchaseSources.emplace_back(id, source);
    AnalyticsMgr::StartPay(id, from);
    return true;
}

bool ShopMgr::DeliverPaid(PurchaseProductId id) {
    ShopBuySource source = id == PurchaseProductId::RemoveAds ? ShopBuySource::RemoveAds : ShopBuySource::Shop;
    ShopGroupKind kind = ShopGroupKind::None;
    ShopProduct* product = nullptr;
    const bool ours = id == PurchaseProductId::RemoveAds || FindPaid(id, kind, product);
    // Leaves before purchaseSources is touched, so another system's product has no effect here.
    if (!ours) return false;
    for (auto it = purchaseSources.begin(); it != purchaseSources.end(); ++it) {
        if (it->first != id) continue;
        source = it->second;
        // The entry is used up even if the delivery is then refused; a further confirmation of the
        // same id reports the default source.
        purchaseSources.erase(it);
        break;
    }
    if (id == PurchaseProductId::RemoveAds) return DeliverRemoveAds(source);
    // Free from the store's confirmation until the delivery; Buy takes the mark off.
    if (product) ShopProduct::AddPending(product->Type(), product->ID(), product->Lv());
    deliveringPaid = true;
    const bool delivered = Buy(kind, product, source, true);
    deliveringPaid = false;
    if (!delivered)
        Log::Error("ShopMgr.DeliverPaid, {0} was paid but {1} refused it; nothing delivered", static_cast<int>(id),
                   EnumName(kind));
    return delivered;
}

bool ShopMgr::DeliverRemoveAds(ShopBuySource source) {
    if (SaveMgr::GetInt(Key::HasRemoveAds) > 0) {
        Log::Info("ShopMgr.DeliverRemoveAds, the adverts are removed already");
        return false;
    }
    // Set before the events, so listeners already see the adverts as removed and IsGroupAvailable
    // answers false for RemoveAdsShop. This path skips GiveProducts, so ShopBuyTimes does not
    // rise.
    SaveMgr::SetInt(Key::HasRemoveAds, 1);
    Log::Info("ShopMgr.DeliverRemoveAds, the adverts are removed");
    ZEventSystem::Dispatch(ZEventType::OnGetShopAwards, Args(std::vector<ShopProduct*>{}, source, 0));
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(ShopGroupKind::RemoveAdsShop));
    return true;
}

// A true result also guarantees that GetGroup returns a group, which BuyRefresh and OnVideoOver
// rely on when they use it without a null check. StaticInterval groups always qualify, Dynamic
// ones only with payRefreshable, other refresh kinds never.
bool ShopMgr::CanPayRefresh(ShopGroupKind kind) const {
    const ShopGroup* group = GetGroup(kind);
    if (!group || !group->Record()) return false;
    return group->refreshKind == ShopRefreshKind::StaticInterval ||
           (group->refreshKind == ShopRefreshKind::Dynamic && group->payRefreshable);
}

ShopPayResult ShopMgr::BuyRefresh(ShopGroupKind kind, int price) {
    if (!CanPayRefresh(kind)) return ShopPayResult::Refused;
    if (price > 0 && PropMgr::Instance().GetProp(PropType::Diamond) < price) return ShopPayResult::NotEnough;
    GetGroup(kind)->PayRefresh();
    // Counts refreshes, not diamonds spent, so one at price 0 is included.
    SaveMgr::SetInt(Key::ShopRefreshPayTimes, SaveMgr::GetInt(Key::ShopRefreshPayTimes) + 1);
    if (price > 0 && !PropMgr::Instance().AddProp(PropType::Diamond, -price, PropChangeReason::RefreshShop, true, true))
        Log::Error("ShopMgr.BuyRefresh: {0} refreshed but the charge of {1} was refused", EnumName(kind), price);
    return ShopPayResult::Bought;
}

bool ShopMgr::PlayRefreshVideo(ShopGroupKind kind) {
    if (!CanPayRefresh(kind)) return false;
    if (!AnalyticsMgr::IsVideoReady(AdPlacement::replace)) {
        // Shows the notice that no video is ready.
        AnalyticsMgr::ShowVideo(AdPlacement::replace, VideoAdSource::PayRefresh);
        return false;
    }
    // Stored before the video is shown, so an end event that arrives during the call still finds
    // its group.
    refreshVideoGroup = kind;
    AnalyticsMgr::ShowVideo(AdPlacement::replace, VideoAdSource::PayRefresh);
    return true;
}

void ShopMgr::OnVideoOver(AdPlacement place) {
    if (place != AdPlacement::replace) return;
    // Taking the group and clearing it in one step means a second end event refreshes nothing.
    // CanPayRefresh is asked again because the group may have changed while the video played.
    const ShopGroupKind kind = std::exchange(refreshVideoGroup, ShopGroupKind::None);
    if (kind == ShopGroupKind::None || !CanPayRefresh(kind)) {
        Log::Info("ShopMgr: a refresh video ended with no group waiting for it; nothing refreshed");
        return;
    }
    SaveMgr::SetInt(Key::ShopRefreshAdTimes, SaveMgr::GetInt(Key::ShopRefreshAdTimes) + 1);
    GetGroup(kind)->PayRefresh();
}

// --- offers ---

bool ShopMgr::HasNewbieGiftLeft() const {
    const ShopGroup* group = GetGroup(ShopGroupKind::NewbieShop);
    return group && group->RemainingBuys() > 0;
}

// Not the opposite of HasNewbieGiftLeft: while the group does not exist, both answer false.
bool ShopMgr::NewbieGiftSoldOut() const {
    const ShopGroup* group = GetGroup(ShopGroupKind::NewbieShop);
    return group && group->RemainingBuys() <= 0;
}

std::optional<ShopOffer> ShopMgr::EnergyProduct(std::string_view productName) const {
    const ShopGroup* group = GetGroup(ShopGroupKind::Energy);
    // An empty name is turned away because a product without a ProductName reports an empty string
    // and would match it.
    if (!group || productName.empty()) return std::nullopt;
    for (const ShopProduct* product : group->GetProducts()) {
        if (product->nameKey != productName && product->ProductName() != productName) continue;
        return ShopOffer{product->record, product->GetPrice()};
    }
    return std::nullopt;
}

void ShopMgr::RenewFlashSale(int) {
    // A missing group gives a null cast and nothing happens. The level is not used.
    if (auto* flash = dynamic_cast<FlashSaleShopGroup*>(GetGroup(ShopGroupKind::FlashSale))) flash->Rebuild();
}

bool ShopMgr::HasEnergySpecialPrice() const {
    const ShopGroup* group = GetGroup(ShopGroupKind::Energy);
    if (!group) return false;
    for (const ShopProduct* product : group->GetProducts())
        if (product->Type() == ShopProductType::Prop && product->HasLifetimePriceLeft()) return true;
    return false;
}

} // namespace Game
