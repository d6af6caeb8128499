/*
 * Works out a shop product's present price, remaining purchases and reason name from its record
 * and rules. Prices come from the lifetime and daily purchase counts. The pending list is shared
 * by all products and keyed by type, id and level, so a mark outlives any one product object.
 */
#include "board/shop/ShopProduct.h"

#include "core/PlayerDataMgr.h"

#include <algorithm>

namespace Game {

namespace {

// Static, so the reference ProductName returns stays valid.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

} // namespace

const std::string& ShopProduct::ProductName() const {
    return record.ProductName ? *record.ProductName : EmptyName();
}

bool ShopProduct::HasLifetimePriceLeft() const {
    if (!HasRule(priceRule, ShopPriceRule::GlobalSpecial) || !lifetimePrices) return false;
    const int bought = PlayerDataMgr::GetLifetimeBuyCount(record);
    return bought >= 0 && bought < static_cast<int>(lifetimePrices->size());
}

// Rules are tried in a fixed order, and a used-up price list falls through to the next. With
// lifetime prices {10, 20}, the first two purchases cost 10 and 20; after that an Increase rule
// with base 50, step 10 and BuyCount 3 gives 80.
int ShopProduct::GetPrice() const {
    if (IsFreeNow()) return 0;
    if (HasRule(priceRule, ShopPriceRule::GlobalSpecial) && lifetimePrices) {
        const int bought = PlayerDataMgr::GetLifetimeBuyCount(record);
        if (bought >= 0 && bought < static_cast<int>(lifetimePrices->size()))
            return (*lifetimePrices)[static_cast<std::size_t>(bought)];
    }
    if (HasRule(priceRule, ShopPriceRule::DailySpecial) && dailyPrices) {
        const int bought = BuyCount();
        if (bought >= 0 && bought < static_cast<int>(dailyPrices->size()))
            return (*dailyPrices)[static_cast<std::size_t>(bought)];
    }
    if (HasRule(priceRule, ShopPriceRule::Increase)) return basePrice + BuyCount() * priceStep;
    if (HasRule(priceRule, ShopPriceRule::Constant)) return basePrice;
    return 0;
}

// -1 means unlimited, so test for 0 to detect sold out.
int ShopProduct::GetRemaining() const {
    if (limit <= 0) return -1;
    return std::max(0, limit - BuyCount());
}

bool ShopProduct::IsEnergyBox() const {
    return Type() == ShopProductType::Entity && ID() == EnergyBoxId && Lv() == EnergyBoxLevel;
}

std::string ShopProduct::GetReasonName() const {
    if (purchaseId != PurchaseProductId::None) return GameUtil::GetStoreProductId(purchaseId);
    if (Type() == ShopProductType::Entity) return IsEnergyBox() ? "ShopEnergyBox" : "ShopEntity";
    if (Type() == ShopProductType::Prop && ID() == static_cast<int>(ResourceType::Energy))
        return adPlacement != AdPlacement::None ? "ShopVideoEnergy" : "ShopEnergy";
    // Props other than energy have no reason name of their own.
    return {};
}

// --- confirmed and not yet delivered ---

void ShopProduct::AddPending(ShopProductType type, int id, int level) {
    // Skips duplicates, so marking the same key twice keeps one entry.
    if (!IsPending(type, id, level)) pending.push_back({type, id, level});
}

void ShopProduct::RemovePending(ShopProductType type, int id, int level) {
    std::erase(pending, PendingKey{type, id, level});
}

bool ShopProduct::IsPending(ShopProductType type, int id, int level) {
    return std::find(pending.begin(), pending.end(), PendingKey{type, id, level}) != pending.end();
}

void ShopProduct::ClearPending() {
    pending.clear();
}

} // namespace Game
