#pragma once
// The shop's group kinds: the diamond packs, the energy offers, the flash sale built from the player's orders,
// and the four gift packs that are bought as one real-money purchase.
#include "board/shop/ShopGroup.h"

#include <string>

namespace Game {

// Six real-money diamond packs; their counts are neither restored nor written back.
class DiamondShopGroup : public ShopGroup {
public:
    std::string GetTitleKey() const override { return "DiamondShopTittle"; }
    void Bind(ShopGroupData& data) override;
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;
};

// 100 energy for diamonds (free twice ever, then by the day's purchases), 25 energy for an advert (4 a day) and
// the energy box; renewed every day at 00:00.
class EnergyShopGroup : public ShopGroup {
public:
    static constexpr const char* EnergyAdProductName = "EnergyAdProduct";

    std::string GetTitleKey() const override { return "EnergyShopTittle"; }
    void Bind(ShopGroupData& data) override;
    void Refresh() override;
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;

private:
    void BuildCatalogue();
};

// Up to six items that the player's current orders ask for, at lower levels; renewed every 6 hours, by a paid
// refresh and at a level-up.
class FlashSaleShopGroup : public ShopGroup {
public:
    static constexpr int Period = 21600;
    static constexpr int MaxOffers = 6;

    std::string GetTitleKey() const override { return "FlashSaleShopTittle"; }
    void Bind(ShopGroupData& data) override;
    void Refresh() override { Rebuild(); }
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;
    // Every offer new (buy counts 0); the reset time stays as it is.
    void Rebuild();

    // Adds an offer of (id, level) when the item can be bought for diamonds and the list holds neither that level
    // nor two offers of the item already.
    bool TryAddOffer(int id, int level);

private:
    void Complete();
    void FillFromOrders();
    std::unique_ptr<ShopProduct> MakeOffer(ShopProductType type, int id, int level, int buyCount) const;
};

// The base of the four gift packs: the whole content is one purchase of the group's purchase id. The product
// argument of Buy is ignored.
class GiftShopGroup : public ShopGroup {
public:
    void Bind(ShopGroupData& data) override;
    bool CanBuyNow(const ShopProduct* product) const override;

protected:
    virtual void BuildCatalogue() = 0;
    // The attribution event of an impression.
    void LogImpression(const char* name) const;
};

class NewbieShopGroup : public GiftShopGroup {
public:
    NewbieShopGroup();
    std::string GetTitleKey() const override { return "NewbieShopTittle"; }
    void OnShown() override { LogImpression("2_beginner_iap_page_imp"); }
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;
    bool CanBuyNow(const ShopProduct* product) const override;

protected:
    void BuildCatalogue() override;
};

class DiamondGiftShopGroup : public GiftShopGroup {
public:
    DiamondGiftShopGroup();
    std::string GetTitleKey() const override { return "DiamondGiftTittle"; }
    void OnShown() override { LogImpression("2_gem_iap_page_imp"); }
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;

protected:
    void BuildCatalogue() override;
};

class BoosterGiftShopGroup : public GiftShopGroup {
public:
    BoosterGiftShopGroup();
    std::string GetTitleKey() const override { return "BoosterPackTittle"; }
    void OnShown() override { LogImpression("2_booster_normal_iap_page_imp"); }
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;

protected:
    void BuildCatalogue() override;
};

class LimitedBoosterGiftShopGroup : public GiftShopGroup {
public:
    LimitedBoosterGiftShopGroup();
    std::string GetTitleKey() const override { return "LimitedBoosterPackTittle"; }
    void OnShown() override { LogImpression("2_booster_iap_page_imp"); }
    bool Buy(ShopProduct* product, bool fromLifetimePrice, ShopBuySource source, bool notify) override;

protected:
    void BuildCatalogue() override;
};

} // namespace Game
