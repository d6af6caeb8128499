/*
 * Holds a group's products and ties them to the stored record that the group points at. Tick
 * compares the record's times with the clock and calls the virtual Refresh when one is due, while
 * Buy checks a product, lets ShopMgr grant it and counts the purchase. Bind has to run first,
 * since Tick and PayRefresh do nothing without a record. Live buy counts reach the stored list
 * through SyncRecords, which works only once WriteBackRecords has switched it on.
 */
#include "board/shop/ShopGroup.h"

#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"

#include <algorithm>

namespace Game {

std::vector<ShopProduct*> ShopGroup::GetProducts() const {
    std::vector<ShopProduct*> list;
    list.reserve(products.size());
    for (const auto& product : products)
        list.push_back(product.get());
    return list;
}

void ShopGroup::Bind(ShopGroupData& data) {
    record = &data;
}

// A remaining count other than 0, even a negative one, counts as available. An empty group cannot
// sell.
bool ShopGroup::CanBuy(int, int) const {
    return std::any_of(products.begin(), products.end(),
                       [](const auto& product) { return product->GetRemaining() != 0; });
}

bool ShopGroup::Owns(const ShopProduct* product) const {
    if (!product) return false;
    return std::any_of(products.begin(), products.end(), [product](const auto& p) { return p.get() == product; });
}

// Ownership is tested first because the later lines read the product. With buyLimit 1 and a stored
// BuyCount of 1 nothing remains and the answer is false; with buyLimit 0 the group's count is not
// looked at.
bool ShopGroup::CanBuyNow(const ShopProduct* product) const {
    if (!Owns(product)) return false;
    if (!CanBuy(product->ID(), product->Lv())) return false;
    if (product->GetRemaining() == 0) return false;
    return buyLimit <= 0 || RemainingBuys() > 0;
}

bool ShopGroup::Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) {
    // The product is compared, never read, until it is known to be one of ours.
    if (!Owns(product)) {
        if (!CanBuy(0, 0)) Log::Info("不可购买");
        return false;
    }
    if (!CanBuyNow(product)) {
        Log::Info("不可购买");
        return false;
    }
    // Read before BuyCount goes up, so the grant carries the price of this purchase.
    const int price = product->GetPrice();
    ShopMgr::Instance().GiveProducts({product}, price, PurchaseProductId::None, source, notify);
    // A purchase at a lifetime price leaves the product's BuyCount alone.
    if (!fromLifetimePrice) ++product->record.BuyCount;
    ShopMgr::Instance().MarkDirty();
    return true;
}

void ShopGroup::PayRefresh() {
    const bool allowed =
        refreshKind == ShopRefreshKind::StaticInterval || (refreshKind == ShopRefreshKind::Dynamic && payRefreshable);
    if (!allowed || !record) return;
    Refresh();
    record->ResetTime = Now() + refreshParam;
    ShopMgr::Instance().MarkDirty();
    // The second argument tells a paid refresh from the one Tick reports with the kind alone.
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(kind, true));
}

std::vector<int> ShopGroup::IntervalHours() const {
    std::vector<int> hours;
    if (refreshParam < 1) return hours;
    // A refreshParam of 3 gives a step of 8 and the hours 0, 8 and 16.
    const int step = 24 / refreshParam;
    hours.reserve(static_cast<std::size_t>(refreshParam));
    for (int i = 0; i < refreshParam; ++i)
        hours.push_back(i * step);
    return hours;
}

void ShopGroup::Tick() {
    if (!record) return;
    const double now = Now();
    const double last = record->LastUpdateTime;
    bool refreshed = false;
    switch (refreshKind) {
    case ShopRefreshKind::StaticInterval:
        for (int hour : IntervalHours()) {
            const double t = GameClock::TodayAtEpochSeconds(hour, 0, 0);
            // The window excludes last and includes now, so each hour fires once. For 08:00, a
            // tick at 08:00:00 after one at 07:59:59 refreshes; the next tick has last equal to t
            // and does not.
            if (last < t && t <= now) {
                refreshed = true;
                break;
            }
        }
        break;
    case ShopRefreshKind::Dynamic:
        if (now >= record->ResetTime) {
            refreshed = true;
            // The new period counts from now and not from the old ResetTime, so several missed
            // periods lead to one refresh.
            record->ResetTime = now + refreshParam;
        }
        break;
    case ShopRefreshKind::Static: {
        const double t = GameClock::TodayAtEpochSeconds(refreshParam, 0, 0);
        refreshed = last < t && t <= now;
        break;
    }
    case ShopRefreshKind::None:
        break;
    }
    // The products are renewed and the time is stored before the event goes out, so its handlers
    // find the new catalogue.
    if (refreshed) {
        Refresh();
        ShopMgr::Instance().MarkDirty();
    }
    // Read through the member again: a handler run by the refresh may have made groups, which re-points records.
    if (record) record->LastUpdateTime = now;
    if (refreshed) ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(kind));
}

double ShopGroup::SecondsToRefresh() const {
    const double now = Now();
    // This kind counts down to a saved hide time, whatever its refreshKind, and is measured
    // against the device's UTC clock instead of Now().
    if (kind == ShopGroupKind::NewbieShop)
        return SaveMgr::GetDateTime(PlayerDataKey::NewbieGiftHideTime).SecondsSince(GameClock::DeviceUtcNow());
    switch (refreshKind) {
    case ShopRefreshKind::StaticInterval:
        for (int hour : IntervalHours()) {
            const double t = GameClock::TodayAtEpochSeconds(hour, 0, 0);
            if (now <= t) return t - now;
        }
        // All of today's hours have passed, so the next refresh is at midnight. With the hours 0,
        // 8 and 16 at 20:00, this gives four hours.
        return GameClock::TodayAtEpochSeconds(0, 0, 0) + GameClock::SecondsPerDay - now;
    case ShopRefreshKind::Dynamic:
        return record ? record->ResetTime - now : -1;
    case ShopRefreshKind::Static: {
        const double d = GameClock::TodayAtEpochSeconds(refreshParam, 0, 0) - now;
        // Once today's hour is past, the target is the same hour tomorrow: for hour 5 at 22:00, d
        // is minus 17 hours and the result is 7 hours.
        return d >= 0 ? d : d + GameClock::SecondsPerDay;
    }
    case ShopRefreshKind::None:
        break;
    }
    return -1;
}

// Means something only when buyLimit is above 0; for an uncounted group the result is 0 or less,
// so test buyLimit first.
int ShopGroup::RemainingBuys() const {
    return buyLimit - (record ? record->BuyCount : 0);
}

void ShopGroup::RestoreBuyCounts(const std::vector<ShopProductData>& records) {
    for (auto& product : products) {
        for (const ShopProductData& stored : records) {
            if (stored.Type != product->record.Type || stored.ID != product->record.ID ||
                stored.Lv != product->record.Lv)
                continue;
            // Only a named product compares names. An unnamed one takes the first record with its
            // type, id and level, even a named one, so the order of the stored list matters.
            if (!product->ProductName().empty() && stored.ProductName.value_or("") != product->ProductName()) continue;
            product->record.BuyCount = stored.BuyCount;
            break;
        }
    }
}

void ShopGroup::WriteBackRecords() {
    writesBack = true;
    SyncRecords();
}

void ShopGroup::SyncRecords() {
    // A group that never called WriteBackRecords keeps its stored list untouched.
    if (!writesBack || !record) return;
    record->Products.clear();
    record->Products.reserve(products.size());
    for (const auto& product : products)
        record->Products.push_back(product->record);
}

std::unique_ptr<ShopProduct> ShopGroup::MakeProduct(ShopProductType type, int id, int level, int count,
                                                    std::optional<SpriteName> icon) {
    auto product = std::make_unique<ShopProduct>();
    product->record.Type = static_cast<int>(type);
    product->record.ID = id;
    product->record.Lv = level;
    product->count = count;
    product->icon = icon;
    return product;
}

// The reference stays valid while more products are added, because the vector holds pointers and
// only those move.
ShopProduct& ShopGroup::AddProduct(std::unique_ptr<ShopProduct> product) {
    products.push_back(std::move(product));
    return *products.back();
}

// Neither checks a limit nor counts the purchase; the calling Buy has to do both where they are
// needed.
void ShopGroup::GiveAll(ShopBuySource source, bool notify) {
    ShopMgr::Instance().GiveProducts(GetProducts(), 0, purchaseId, source, notify);
}

double ShopGroup::Now() {
    return GameClock::LocalEpochSeconds();
}

} // namespace Game
