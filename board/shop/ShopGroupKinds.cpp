/*
 * Builds the catalogue of each group kind and carries out its purchases. Bind attaches the stored
 * record and creates the products; the energy and flash sale kinds also take buy counts from the
 * record before they write it back. Diamond packs, energy and flash sale offers are sold one at a
 * time through ShopGroup::Buy, while the gift packs ignore the product argument and hand out
 * everything through GiveAll. Diamond changes are logged after the grant, positive for diamonds
 * received and negative for diamonds spent.
 */
#include "board/shop/ShopGroupKinds.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"

#include <algorithm>
#include <array>

namespace Game {

using Key = PlayerDataKey;

namespace {

// Entity ids that both booster packs contain.
constexpr int BoosterItemA = 9708;
constexpr int BoosterItemB = 9710;

int ResourceId(ResourceType type) {
    return static_cast<int>(type);
}

} // namespace

// --- diamonds ---

void DiamondShopGroup::Bind(ShopGroupData& data) {
    record = &data;
    struct Pack {
        PurchaseProductId id;
        int diamonds;
        SpriteName icon;
    };
    static constexpr std::array<Pack, 6> packs = {{
        {PurchaseProductId::BuyDiamond1, 50, SpriteName::UI_SHOP_DIAMOND_1},
        {PurchaseProductId::BuyDiamond2, 250, SpriteName::UI_SHOP_DIAMOND_2},
        {PurchaseProductId::BuyDiamond3, 500, SpriteName::UI_SHOP_DIAMOND_3},
        {PurchaseProductId::BuyDiamond4, 1250, SpriteName::UI_SHOP_DIAMOND_4},
        {PurchaseProductId::BuyDiamond5, 2500, SpriteName::UI_SHOP_DIAMOND_5},
        {PurchaseProductId::BuyDiamond6, 5000, SpriteName::UI_SHOP_DIAMOND_6},
    }};
    // Without this, binding the group a second time would list every pack twice.
    ClearProducts();
    for (const Pack& pack : packs) {
        ShopProduct& product = AddProduct(
            MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, pack.diamonds, pack.icon));
        product.purchaseId = pack.id;
        product.nameKey = GameUtil::GetProductNameKey(pack.id);
    }
}

bool DiamondShopGroup::Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) {
    // A product of another group is not read; its amount stays 0 and the base Buy then refuses it.
    const int diamonds = Owns(product) ? product->count : 0;
    if (!ShopGroup::Buy(product, fromLifetimePrice, source, notify)) return false;
    AnalyticsMgr::LogDiamondChange(diamonds, DiamondChangeKind::ShopBuy);
    return true;
}

// --- energy ---

void EnergyShopGroup::BuildCatalogue() {
    ClearProducts();
    // Has to stay ahead of the advert product. Both have the same type, id and level, and this one
    // has no name, so RestoreBuyCounts gives it the first matching record. Since records are
    // written in catalogue order, that is its own.
    ShopProduct& energy = AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Energy), 0, 100));
    energy.currency = ResourceType::Diamond;
    energy.priceRule = ShopPriceRule::Constant | ShopPriceRule::GlobalSpecial | ShopPriceRule::DailySpecial;
    energy.lifetimePrices = std::vector<int>{0, 0};
    energy.dailyPrices = std::vector<int>{10, 20, 40};
    energy.basePrice = 80;
    energy.nameKey = GameUtil::EnergyProductName;
    energy.analyticsKey = "buy_energy_100";
    energy.analyticsLabel = "体力100";

    ShopProduct& advert = AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Energy), 0, 25));
    advert.adPlacement = AdPlacement::energy;
    // The name is part of the record, so it is saved along with the count and lets
    // RestoreBuyCounts tell this product from the 100 energy above.
    advert.record.ProductName = EnergyAdProductName;
    advert.nameKey = EnergyAdProductName;
    advert.limit = 4;
    advert.showInShop = false;

    // Its type is Entity, so its stored record cannot be mistaken for either energy product's.
    ShopProduct& box =
        AddProduct(MakeProduct(ShopProductType::Entity, ShopProduct::EnergyBoxId, ShopProduct::EnergyBoxLevel, 1));
    box.currency = ResourceType::Diamond;
    box.priceRule = ShopPriceRule::Constant | ShopPriceRule::DailySpecial;
    box.dailyPrices = std::vector<int>{24, 48};
    box.basePrice = 72;
    box.nameKey = "EnergyBox";
    box.analyticsKey = "buy_energybox_1";
    box.analyticsLabel = "体力箱+1";
}

void EnergyShopGroup::Bind(ShopGroupData& data) {
    record = &data;
    refreshKind = ShopRefreshKind::Static;
    // Hour 0: Tick refreshes the group at the first check of a new day.
    refreshParam = 0;
    BuildCatalogue();
    // Must come between the two neighbouring calls: the products have to exist, and
    // WriteBackRecords replaces the stored list, which would lose the saved counts.
    RestoreBuyCounts(record->Products);
    WriteBackRecords();
    ShopMgr::Instance().MarkDirty();
}

// Unlike Bind, this does not restore counts. The new products start at 0, which opens the advert's
// limit of 4 again and starts the daily prices over.
void EnergyShopGroup::Refresh() {
    BuildCatalogue();
    WriteBackRecords();
    ShopMgr::Instance().MarkDirty();
}

bool EnergyShopGroup::Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) {
    // Price and kind of change are settled before the base Buy, which raises the product's count.
    // A source other than PopEnergy or Shop leaves change empty for energy, so nothing is logged
    // for it.
    int price = 0;
    std::optional<DiamondChangeKind> change;
    if (Owns(product)) {
        price = product->GetPrice();
        if (product->IsEnergyBox()) {
            change = DiamondChangeKind::ShopEnergyBox;
        } else if (product->Type() == ShopProductType::Prop && product->ID() == ResourceId(ResourceType::Energy)) {
            if (source == ShopBuySource::PopEnergy) change = DiamondChangeKind::PopEnergy;
            if (source == ShopBuySource::Shop) change = DiamondChangeKind::ShopEnergy;
        }
    }
    const bool bought = ShopGroup::Buy(product, fromLifetimePrice, source, notify);
    if (bought && change) AnalyticsMgr::LogDiamondChange(-price, *change);
    // The first paid energy purchase makes the beginner group due.
    ShopMgr::Instance().EnsureGroups();
    return bought;
}

// --- flash sale ---

std::unique_ptr<ShopProduct> FlashSaleShopGroup::MakeOffer(ShopProductType type, int id, int level,
                                                           int buyCount) const {
    // Without a configuration, price and limit would both be 0. Bind and TryAddOffer look the
    // configuration up first and make no offer when it is missing.
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    auto offer = MakeProduct(type, id, level, 1);
    offer->record.BuyCount = buyCount;
    offer->currency = ResourceType::Diamond;
    offer->basePrice = config ? config->buydiamond() : 0;
    offer->limit = config ? config->buycount() : 0;
    offer->analyticsKey = "buy_flashsale";
    offer->analyticsLabel = "闪购商品总点位";
    return offer;
}

void FlashSaleShopGroup::Bind(ShopGroupData& data) {
    record = &data;
    refreshKind = ShopRefreshKind::Dynamic;
    refreshParam = Period;
    payRefreshable = true;
    // A ResetTime of 0 means that no period has started. Left at 0, it would make the first Tick
    // refresh the offers just restored; instead the first period ends 21600 seconds from now.
    if (record->ResetTime == 0) record->ResetTime = GameClock::LocalEpochSeconds() + Period;
    ClearProducts();
    // Reads the stored list, so it has to finish before WriteBackRecords clears and refills that
    // list. Items that no longer have a configuration drop out here.
    for (const ShopProductData& stored : record->Products) {
        if (!ConfigMgr::Instance().GetItemConfig(stored.ID, stored.Lv)) continue;
        AddProduct(MakeOffer(static_cast<ShopProductType>(stored.Type), stored.ID, stored.Lv, stored.BuyCount));
    }
    // Fills the places still free after the restore with new offers from the current orders.
    Complete();
    WriteBackRecords();
    ZEventSystem::Dispatch(ZEventType::OnRefreshOrderShopHint);
    ShopMgr::Instance().MarkDirty();
}

// Starts from an empty list, so no earlier offer or buy count survives and Complete shuffles the
// whole result.
void FlashSaleShopGroup::Rebuild() {
    ClearProducts();
    Complete();
    WriteBackRecords();
    ZEventSystem::Dispatch(ZEventType::OnRefreshOrderShopHint);
    ShopMgr::Instance().MarkDirty();
}

void FlashSaleShopGroup::Complete() {
    // Offers already present, which are those Bind restored, lie before start; the shuffle begins
    // behind them, so they keep their places.
    const int start = static_cast<int>(products.size());
    FillFromOrders();
    // One pass adds at most one offer per demand. The second finds the first level taken and goes
    // on to a lower one: a demand for level 5 can give level 4 in the first pass and level 3 in
    // the second.
    FillFromOrders();
    // Fixed candidates for when the orders gave nothing. They pass the same checks, so the list
    // can still end up empty.
    if (products.empty()) {
        TryAddOffer(1002, 5);
        TryAddOffer(1003, 2);
        TryAddOffer(1005, 5);
    }
    // Cuts from the end and before the shuffle, so restored offers and those of the earliest
    // orders are the ones that stay.
    if (products.size() > static_cast<std::size_t>(MaxOffers)) products.resize(static_cast<std::size_t>(MaxOffers));
    GameUtil::ShuffleFrom(products, start);
}

void FlashSaleShopGroup::FillFromOrders() {
    // A copy of the ids: looking configurations up may load the board's lists.
    std::vector<int> orderIds;
    for (const MergeOrderData& order : PlayerDataMgr::GetOrders())
        orderIds.push_back(order.ID);
    for (int orderId : orderIds) {
        const MergeProto::MergeOrderConfig* config = MergeGameMgr::Instance().FindOrderConfig(orderId);
        if (!config) continue;
        for (const MergeProto::MergeOrderEntity& demand : config->demands()) {
            // Starts one level below the demanded one and walks down to the first level that is
            // accepted. A demand for level 0 tries level 0 itself.
            for (int level = std::max(0, demand.lv() - 1); level >= 0; --level)
                if (TryAddOffer(demand.id(), level)) break;
        }
    }
}

bool FlashSaleShopGroup::TryAddOffer(int id, int level) {
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    if (!config || config->buydiamond() <= 0) return false;
    int sameItem = 0;
    int sameLevel = 0;
    for (const auto& offer : products) {
        if (offer->ID() != id) continue;
        ++sameItem;
        if (offer->Lv() == level) ++sameLevel;
    }
    // An item may appear twice at different levels. With levels 4 and 3 listed, level 2 is refused
    // because sameItem is already 2.
    if (sameLevel > 0 || sameItem > 1) return false;
    AddProduct(MakeOffer(ShopProductType::Entity, id, level, 0));
    return true;
}

bool FlashSaleShopGroup::Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) {
    // Taken before the sale, because the base Buy changes the product's count.
    const int price = Owns(product) ? product->GetPrice() : 0;
    if (!ShopGroup::Buy(product, fromLifetimePrice, source, notify)) return false;
    AnalyticsMgr::LogDiamondChange(-price, DiamondChangeKind::FlashSale);
    return true;
}

// --- gift packs ---

void GiftShopGroup::Bind(ShopGroupData& data) {
    record = &data;
    // BuildCatalogue only appends, so the list must be emptied first. The refresh kind is left as
    // it was, and product counts are not restored; a gift pack's limit rests on the group's own
    // BuyCount.
    ClearProducts();
    BuildCatalogue();
}

// Never reads the product, so null may be passed, as the newbie pack's Buy does. An unbound group
// cannot sell.
bool GiftShopGroup::CanBuyNow(const ShopProduct*) const {
    return record && (buyLimit <= 0 || RemainingBuys() > 0);
}

void GiftShopGroup::LogImpression(const char* name) const {
    AttributionLogger::Instance().LogRepeat(name);
}

NewbieShopGroup::NewbieShopGroup() {
    purchaseId = PurchaseProductId::GiftBeginner;
    discountPercent = 500;
    buyLimit = 1;
}

void NewbieShopGroup::BuildCatalogue() {
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, 50));
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Energy), 0, 100));
    AddProduct(MakeProduct(ShopProductType::Entity, ShopProduct::EnergyBoxId, ShopProduct::EnergyBoxLevel, 1));
}

// Either mark is enough to refuse: the saved flag, or the group's BuyCount having reached
// buyLimit.
bool NewbieShopGroup::CanBuyNow(const ShopProduct* product) const {
    return SaveMgr::GetInt(Key::HasBuyNewbieGift) <= 0 && GiftShopGroup::CanBuyNow(product);
}

bool NewbieShopGroup::Buy(ShopProduct*, bool, ShopBuySource source, bool notify) {
    if (!CanBuyNow(nullptr)) return false;
    GiveAll(source, notify);
    SaveMgr::SetInt(Key::HasBuyNewbieGift, 1);
    // GiveAll does not count, and ShopGroup::Buy is not involved here, so the group's purchase is
    // counted by hand.
    if (record) ++record->BuyCount;
    ShopMgr::Instance().MarkDirty();
    // The amount repeats the diamonds in BuildCatalogue; change both together.
    AnalyticsMgr::LogDiamondChange(50, DiamondChangeKind::PayGift);
    return true;
}

DiamondGiftShopGroup::DiamondGiftShopGroup() {
    purchaseId = PurchaseProductId::DiamondGift;
    // buyLimit keeps its default of 0, so CanBuyNow asks only for a bound record.
    discountPercent = 500;
}

void DiamondGiftShopGroup::BuildCatalogue() {
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, 120));
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, 60));
}

bool DiamondGiftShopGroup::Buy(ShopProduct*, bool, ShopBuySource source, bool notify) {
    GameUtil::SetDiamondGiftBought();
    GiveAll(source, notify);
    // 180 is the sum of the catalogue's two diamond products, 120 and 60, and has to follow them.
    AnalyticsMgr::LogDiamondChange(180, DiamondChangeKind::PayGift);
    return true;
}

BoosterGiftShopGroup::BoosterGiftShopGroup() {
    purchaseId = PurchaseProductId::BoosterGift;
    discountPercent = 0;
}

void BoosterGiftShopGroup::BuildCatalogue() {
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, 250));
    AddProduct(MakeProduct(ShopProductType::Entity, BoosterItemA, 0, 1));
    AddProduct(MakeProduct(ShopProductType::Entity, BoosterItemB, 0, 1));
}

bool BoosterGiftShopGroup::Buy(ShopProduct*, bool, ShopBuySource source, bool notify) {
    GiveAll(source, notify);
    // Matches the 250 diamonds of the catalogue; the two entities are not part of the logged
    // amount.
    AnalyticsMgr::LogDiamondChange(250, DiamondChangeKind::PayGift);
    return true;
}

LimitedBoosterGiftShopGroup::LimitedBoosterGiftShopGroup() {
    purchaseId = PurchaseProductId::LimitedBoosterGift;
    discountPercent = 180;
}

void LimitedBoosterGiftShopGroup::BuildCatalogue() {
    AddProduct(MakeProduct(ShopProductType::Prop, ResourceId(ResourceType::Diamond), 0, 250));
    AddProduct(MakeProduct(ShopProductType::Entity, BoosterItemA, 0, 1));
    AddProduct(MakeProduct(ShopProductType::Entity, BoosterItemB, 0, 1));
}

bool LimitedBoosterGiftShopGroup::Buy(ShopProduct*, bool, ShopBuySource source, bool notify) {
    GiveAll(source, notify);
    // Records this pack as bought, which the other booster pack's Buy does not do for its own.
    GameUtil::SetLimitedBoosterGiftBought();
    AnalyticsMgr::LogDiamondChange(250, DiamondChangeKind::PayGift);
    return true;
}

} // namespace Game
