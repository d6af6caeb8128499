#pragma once
// A group of the shop: its products in display order, when they are regenerated (once a day at an hour, every
// N seconds, or several times a day) and what a purchase does. The group kinds (ShopGroupKinds.h) fix the
// catalogue and the purchase of each kind; this base gives the common behaviour.
//
// The group's stored record lives in ShopMgr's record; the group points at it (ShopMgr re-points the groups when
// its list of records grows). Products are owned by the group: a pointer to one stays valid until the group
// rebuilds its catalogue (a refresh), so callers look products up again after OnShopRefresh.
#include "board/shop/ShopProduct.h"
#include "board/shop/ShopTypes.h"
#include "core/SaveRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Game {

class ShopGroup {
public:
    virtual ~ShopGroup() = default;

    ShopGroupKind kind = ShopGroupKind::None;
    PurchaseProductId purchaseId = PurchaseProductId::None;
    ShopRefreshKind refreshKind = ShopRefreshKind::None;
    bool payRefreshable = false;
    // Static: the hour of the day; Dynamic: the period in seconds; StaticInterval: refreshes per day.
    int refreshParam = 0;
    int discountPercent = 0;
    // Purchases allowed for the whole group; 0 when the group does not count them.
    int buyLimit = 0;

    // --- virtual operations ---
    // Regenerates the products (the kinds that have a catalogue to renew).
    virtual void Refresh() {}
    virtual std::vector<ShopProduct*> GetProducts() const;
    // The group's own products, read in place (for checks that run every second).
    const std::vector<std::unique_ptr<ShopProduct>>& OwnProducts() const { return products; }
    virtual std::string GetTitleKey() const { return {}; }
    virtual void Bind(ShopGroupData& data);
    // The screens showed the group.
    virtual void OnShown() {}
    // Some product has purchases left; the arguments are not consulted.
    virtual bool CanBuy(int id, int level) const;
    // Grants a product of this group whose price the caller has settled. Refused (false, nothing granted) when
    // the group cannot sell, the product is not one of its own, or the product's or the group's limit is
    // reached.
    virtual bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify);
    // After the player paid for a refresh: only StaticInterval groups and payRefreshable Dynamic ones act.
    virtual void PayRefresh();
    virtual void OnPaySuccess() {}
    // Once a second: the time checks of the refresh kind.
    virtual void Tick();

    // --- common operations ---
    // For each product, the buy count of the first stored record with the same type, id, level (and name, when
    // the product has one).
    void RestoreBuyCounts(const std::vector<ShopProductData>& records);
    // The stored product list becomes the products' records, in order. The group keeps doing so before every
    // save from then on, so the stored counts follow the live ones.
    void WriteBackRecords();
    // What the screens count down; -1 for a group that never refreshes by time.
    double SecondsToRefresh() const;
    int RemainingBuys() const;
    // Sells the product now: it is one of this group's, within its own limit and the group's, and the group's
    // own rules allow a purchase.
    virtual bool CanBuyNow(const ShopProduct* product) const;
    bool Owns(const ShopProduct* product) const;
    // A product with these values and every other field at its default.
    static std::unique_ptr<ShopProduct> MakeProduct(ShopProductType type, int id, int level, int count,
                                                    std::optional<SpriteName> icon = std::nullopt);

    ShopGroupData* Record() const { return record; }
    // ShopMgr: the list of stored records moved.
    void Repoint(ShopGroupData* data) { record = data; }
    // ShopMgr, before it saves: the stored product list follows the live products.
    void SyncRecords();

protected:
    // Gives the whole group (the gift kinds): every product, price 0, the group's purchase id.
    void GiveAll(ShopBuySource source, bool notify);
    void ClearProducts() { products.clear(); }
    ShopProduct& AddProduct(std::unique_ptr<ShopProduct> product);
    static double Now();
    // StaticInterval: the hours of the refreshes (0, step, 2 step, ...); empty for a refresh count below 1.
    std::vector<int> IntervalHours() const;

    ShopGroupData* record = nullptr;
    std::vector<std::unique_ptr<ShopProduct>> products;
    bool writesBack = false;
};

} // namespace Game
