#pragma once
// One product of a shop group: what it gives (its record: type, id, level, name and buy count), how many, how
// it is paid and priced, and how often it may be bought per refresh period.
//
//   auto product = group.MakeProduct(ShopProductType::Prop, int(ResourceType::Energy), 0, 100);
//   product->priceRule = ShopPriceRule::Constant;
//   product->basePrice = 80;
//   product->GetPrice();        // 80
//
// A product whose payment the store or the advert has confirmed is free (IsFreeNow, a price of 0) until ShopMgr
// has delivered it; a purchase that is merely under way makes nothing free. Only ShopMgr marks products so.
#include "board/shop/ShopTypes.h"
#include "core/SaveRecords.h"
#include "core/Types.h"
#include "gen/ResName.h"
#include "ui/GameUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace Game {

class ShopProduct {
    friend class ShopMgr;

public:
    // The energy box that the energy group sells (its purchases are reported under their own reason).
    static constexpr int EnergyBoxId = 9802;
    static constexpr int EnergyBoxLevel = 0;

    ShopProductData record;
    int count = 0;
    std::string nameKey;
    // Per refresh period; 0 or less: unlimited.
    int limit = 0;
    ResourceType currency = ResourceType::None;
    int basePrice = 0;
    int priceStep = 0;
    std::optional<std::vector<int>> lifetimePrices;
    std::optional<std::vector<int>> dailyPrices;
    PurchaseProductId purchaseId = PurchaseProductId::None;
    AdPlacement adPlacement = AdPlacement::None;
    bool showInShop = true;
    std::optional<SpriteName> icon;
    ShopPriceRule priceRule = ShopPriceRule::Constant;
    std::string analyticsKey;
    std::string analyticsLabel;

    ShopProductType Type() const { return static_cast<ShopProductType>(record.Type); }
    int ID() const { return record.ID; }
    int Lv() const { return record.Lv; }
    // Empty when the record has none.
    const std::string& ProductName() const;
    int BuyCount() const { return record.BuyCount; }

    // The lifetime price first, then the daily one, then the rules Increase and Constant; 0 without a rule and
    // while IsFreeNow.
    int GetPrice() const;
    // Paid for outside the game (confirmed by the store or the advert) and not yet delivered.
    bool IsFreeNow() const { return IsPending(Type(), ID(), Lv()); }
    // -1 when unlimited, else the purchases left in this refresh period (never below 0).
    int GetRemaining() const;
    // The reason text of the resource changes of this product.
    std::string GetReasonName() const;
    // The lifetime price still applies to the next purchase.
    bool HasLifetimePriceLeft() const;
    bool IsEnergyBox() const;

    // --- confirmed and not yet delivered: (type, id, level) ---
    static bool IsPending(ShopProductType type, int id, int level);
    // Forgets every mark (a restarted game, tests).
    static void ClearPending();

private:
    static void AddPending(ShopProductType type, int id, int level);
    static void RemovePending(ShopProductType type, int id, int level);

    struct PendingKey {
        ShopProductType type;
        int id;
        int level;
        bool operator==(const PendingKey&) const = default;
    };
    static inline std::vector<PendingKey> pending;
};

} // namespace Game
