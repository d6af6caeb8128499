#pragma once
// The shop: one group per kind (diamond packs, energy, flash sale, gift packs), their refresh times, the grant of
// a purchase and its record. The stored record is one JSON text under the player data key ShopData, written on
// the frame after any change, or before the store's commit when that comes first.
//
//   ShopMgr::Instance().Start();                          // once, when the game scene starts
//   ShopGroup* energy = ShopMgr::Instance().GetGroup(ShopGroupKind::Energy);
//   ShopProduct* box = ...;                               // one of energy->GetProducts()
//   if (ShopMgr::Instance().CanBuyNow(ShopGroupKind::Energy, box)) {
//       // charge box->GetPrice() diamonds, watch the advert or complete the store purchase, then:
//       ShopMgr::Instance().Buy(ShopGroupKind::Energy, box, ShopBuySource::Shop, true);
//   }
//
// A purchase is paid before it is granted, so a caller asks CanBuyNow before it charges anything; Buy checks the
// same limits again and refuses (false, nothing granted, nothing counted) when they no longer hold. A product paid
// with one of the player's currencies goes through BuyWithCurrency, which checks, grants and only then charges.
//
// A real-money purchase is started with StartPurchase and delivered here, never by a screen: from Start on the
// shop listens to OnPaySuccess (dispatched once per purchase the game started and the store confirmed) for the
// whole run, so two screens showing the product never deliver it twice and a success that arrives after its
// screen closed is still delivered. The screens show what OnGetShopAwards reports for their own source. A
// `replace` video started with PlayRefreshVideo refreshes the one group it was started for.
// Main thread only.
#include "board/shop/ShopGroup.h"
#include "board/shop/ShopTypes.h"
#include "core/SaveRecords.h"
#include "core/Singleton.h"
#include "engine/base/Signal.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace Game {

// The outcome of a purchase paid with the product's currency.
enum class ShopPayResult { Bought, NotEnough, Refused };

class ShopMgr : public TickedSingleton<ShopMgr> {
    friend class Singleton<ShopMgr>;

public:
    static constexpr double TickInterval = 1.0;

    // Registers for frame ticks; the first start of the process (or after Reset) also loads the record and
    // creates the groups that are due.
    void Start() override;
    void Load();
    void Save();
    // Creates the groups whose condition holds now, in their fixed order; existing groups stay.
    void EnsureGroups();
    // A group of class G for the kind unless one exists; bound to its stored record (made when missing). Null
    // when the kind has a group of another class.
    template <class G> G* EnsureGroup(ShopGroupKind kind);
    // The first group of the kind, or null.
    ShopGroup* GetGroup(ShopGroupKind kind) const;
    bool IsGroupAvailable(ShopGroupKind kind) const;
    // The product (none for the gift packs) is still offered by a group of the kind, within its own limit and
    // the group's: what a screen asks before it charges the price.
    bool CanBuyNow(ShopGroupKind kind, const ShopProduct* product) const;
    // Grants a purchase whose price has been settled, records it and dispatches OnShopRefresh. False when
    // refused: no group of the kind, a product that is not one of the group's, a limit reached, or a product paid
    // with money (only DeliverPaid grants those); a refused purchase uses up no lifetime price.
    bool Buy(ShopGroupKind kind, ShopProduct* product, ShopBuySource source, bool notify);
    // A purchase paid with the product's own currency at its present price: checked (the group still sells it, the
    // balance covers the price), granted through Buy, and only then charged. NotEnough and Refused change
    // nothing; a grant that Buy refuses charges nothing. A price of 0 needs no balance.
    ShopPayResult BuyWithCurrency(ShopGroupKind kind, ShopProduct* product, ShopBuySource source, bool notify);
    // Items into the main board's reward cache, resources to the props; OnGetShopAwards; the purchase count.
    void GiveProducts(const std::vector<ShopProduct*>& products, int price, PurchaseProductId purchaseId,
                      ShopBuySource source, bool notify);
    void MarkDirty() { ++dirtyCount; }
    int DirtyCount() const { return dirtyCount; }
    // After every successful real-money payment.
    void OnPaySuccess();

    // --- purchases paid outside the game ---
    // Starts the store's purchase of a product the shop sells for money (a group's own pay product, one of a
    // group's products, or remove-ads); its delivery will report `source` in OnGetShopAwards. False, nothing
    // started, for a product the shop does not sell or that it cannot deliver now.
    bool StartPurchase(PurchaseProductId id, ShopBuySource source, OrderSource from);
    // The store confirmed a purchase the game started: delivers it once. The product is free (IsFreeNow) from
    // the confirmation until it is delivered. False for a product the shop does not sell (the growth pass and
    // the endless treasure deliver their own) and for a delivery that the group refuses.
    bool DeliverPaid(PurchaseProductId id);
    // Listens to OnPaySuccess and OnVideoAdOver for the whole run; Start calls it, and so does every start of
    // the game (the events may have been reset while the shop ran on). A second call replaces the first.
    void Listen();
    // A purchase or a restore of remove-ads: the saved remove-ads state is set, so no interstitial plays and
    // the offer is no longer shown. OnGetShopAwards [no products, source]. False when it was set already.
    bool DeliverRemoveAds(ShopBuySource source);
    // Plays a `replace` video for the group of the kind; when it ends the group, and only it, is refreshed and
    // ShopRefreshAdTimes counts it. False when the group cannot be refreshed.
    bool PlayRefreshVideo(ShopGroupKind kind);
    // The group waiting for a refresh video (None when none).
    ShopGroupKind RefreshVideoGroup() const { return refreshVideoGroup; }
    // A refresh bought for diamonds: checked (a refreshable group, the balance), refreshed, then charged.
    ShopPayResult BuyRefresh(ShopGroupKind kind, int price);
    // The group of the kind refreshes by paying (a pay refresh or a refresh video does something).
    bool CanPayRefresh(ShopGroupKind kind) const;
    // The product lists follow the current state: the groups that are due now are made.
    void RefreshAll();
    const ShopData& GetRecord() const { return record; }
    const std::vector<std::unique_ptr<ShopGroup>>& Groups() const { return groups; }
    // Stops and forgets the groups and the record (a restarted game, tests); the next Start loads again.
    void Reset();

    // --- offers for the services below the shop (the app installs them into their hooks) ---
    // GameUtil: the beginner group exists and has purchases left / none left.
    bool HasNewbieGiftLeft() const;
    bool NewbieGiftSoldOut() const;
    // GameUtil: the energy group's product of that name (its name key or its product name), or none.
    std::optional<ShopOffer> EnergyProduct(std::string_view productName) const;
    // GameUtil: the player reached a level: the flash sale renews its offers.
    void RenewFlashSale(int level);
    // PropMgr: the energy group offers an energy product whose lifetime special price is still open.
    bool HasEnergySpecialPrice() const;

protected:
    void OnTick() override;

private:
    ShopMgr() = default;
    // The stored records moved (a record was appended): every group points at its own again.
    void RepointGroups();
    void SaveIfDirty();
    void OnVideoOver(AdPlacement place);
    // The kind and the product (none for a group's own pay product) that the store's product stands for.
    bool FindPaid(PurchaseProductId id, ShopGroupKind& kind, ShopProduct*& product) const;
    // The product (none: the group's own pay product) is sold for money.
    bool IsPaidWithMoney(ShopGroupKind kind, const ShopProduct* product) const;

    double lastTickTime = 0;
    std::vector<std::unique_ptr<ShopGroup>> groups;
    // Index of each group's record in record.Groups, by position in groups.
    std::vector<std::size_t> recordIndex;
    ShopData record;
    int dirtyCount = 0;
    bool loaded = false;
    // The source each started real-money purchase reports when it is delivered (Shop when unknown: a purchase
    // started before a restart).
    std::vector<std::pair<PurchaseProductId, ShopBuySource>> purchaseSources;
    ShopGroupKind refreshVideoGroup = ShopGroupKind::None;
    bool deliveringPaid = false;
    // Saves a pending change before each commit of the store, from Start to Reset.
    Engine::Subscription beforeCommit;
};

template <class G> G* ShopMgr::EnsureGroup(ShopGroupKind kind) {
    for (const auto& group : groups)
        if (group->kind == kind) return dynamic_cast<G*>(group.get());
    auto created = std::make_unique<G>();
    G& group = *created;
    group.kind = kind;
    groups.push_back(std::move(created));
    std::size_t index = record.Groups.size();
    for (std::size_t i = 0; i < record.Groups.size(); ++i) {
        if (record.Groups[i].Type == static_cast<int>(kind)) {
            index = i;
            break;
        }
    }
    if (index == record.Groups.size()) {
        ShopGroupData data;
        data.Type = static_cast<int>(kind);
        record.Groups.push_back(std::move(data));
        MarkDirty();
    }
    recordIndex.push_back(index);
    RepointGroups();
    group.Bind(record.Groups[index]);
    return &group;
}

} // namespace Game
