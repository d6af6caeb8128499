// Pictures of the shop's widgets in the whole game at 720 x 1280, in English and in Chinese, to be looked at by
// eye: the diamond and energy groups, a flash sale with every price form and a sold-out product, the gift packs
// and the remove-ads pack, and the gift carousel with its three pages. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: shop-groups-{en,zh}.png, shop-flash-{en,zh}.png, shop-gifts-{en,zh}.png, shop-carousel-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/screens/shop/ShopHost.h"

#include "board/shop/ShopGroupKinds.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "screens/shop/UIShopCombineGiftWidget.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

// The test body runs once for each language listed at the end of the file. Sessions and hosts are
// locals of that body, so both are already gone when TearDown runs.
class ShopWidgetsShotTest : public LanguageShotFixture {
protected:
    ShopWidgetsShotTest() : LanguageShotFixture("merge-shop-shots") {}
    // ShopMgr is a singleton and keeps the groups that EnsureGroup made after the test body
    // returns. They are dropped before the base fixture takes down its own part.
    void TearDown() override {
        // The test's own group leaves the shop with the session.
        ShopMgr::Instance().Reset();
        LanguageShotFixture::TearDown();
    }
};

// One session serves four blocks, each with its own ShopHost, so the widgets of one picture are
// gone before the next is built. Missing widgets stop the test through ASSERT, while a failed shot
// is only an EXPECT and the later pictures are still taken.
TEST_P(ShopWidgetsShotTest, EachKindOfGroupThePacksAndTheCarousel) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    PropMgr::Instance().SetProp(ResourceType::Diamond, 500);
    const DateTime now = GameClock::DeviceUtcNow();
    // The carousel shows its two timed gifts only while their hide times lie ahead. Here they end
    // in 10925 s, that is 3:02:05, and in 20 hours, so both are still open when the last block
    // expects three pages.
    SaveMgr::SetDateTime(Key::DiamondGiftHideTime, now.AddSeconds(3 * 3600 + 125));
    SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, now.AddSeconds(20 * 3600));

    {
        ShopHost host;
        ASSERT_TRUE(host.Ready());
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, ShopMgr::Instance().GetGroup(ShopGroupKind::Diamond)), nullptr);
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, ShopMgr::Instance().GetGroup(ShopGroupKind::Energy)), nullptr);
        s.RunFor(1.0);
        EXPECT_TRUE(s.Shot(Picture("shop-groups")));
    }
    {
        // A flash sale of items, with a product in coins, one free, one for an advert and one sold out.
        auto* sale = ShopMgr::Instance().EnsureGroup<TestShopGroup>(ShopGroupKind::DailyDeal);
        ASSERT_NE(sale, nullptr);
        // EnsureGroup hands back the shop's group of that kind, which may already hold products.
        // Clearing it leaves just the six added below.
        sale->Clear();
        sale->refreshKind = ShopRefreshKind::Dynamic;
        sale->refreshParam = 21600;
        sale->payRefreshable = true;
        ShopProduct& coins = sale->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 20);
        coins.currency = ResourceType::Money;
        coins.basePrice = 350;
        coins.limit = 3;
        // PriceRule None is what makes a product free, so no currency or base price is set.
        ShopProduct& free = sale->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 5);
        free.priceRule = ShopPriceRule::None;
        free.nameKey = "FREE";
        ShopProduct& video = sale->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 25);
        video.adPlacement = AdPlacement::energy;
        video.nameKey = "EnergyAdProduct";
        ShopProduct& box = sale->Add(ShopProductType::Entity, ShopProduct::EnergyBoxId, 0, 1);
        box.currency = ResourceType::Diamond;
        box.basePrice = 72;
        box.nameKey = "EnergyBox";
        // One allowed and one bought leaves 1 - 1 = 0, so the sold-out cover is drawn in place of
        // the price of 30.
        ShopProduct& gone = sale->Add(ShopProductType::Entity, ShopProduct::EnergyBoxId, 0, 2);
        gone.limit = 1;
        gone.record.BuyCount = 1;
        gone.currency = ResourceType::Diamond;
        gone.basePrice = 30;
        ShopProduct& cooling = sale->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Money), 0, 200);
        cooling.adPlacement = AdPlacement::getdiamond;
        // Finish times are kept per placement. This one goes under getdiamond, 15 s in the past,
        // and sets nothing for the energy advert added above.
        AnalyticsMgr::VideoFinishTimes[AdPlacement::getdiamond] = GameClock::Now().AddSeconds(-15);
        ShopHost host;
        ASSERT_TRUE(host.Ready());
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, sale), nullptr);
        s.RunFor(1.5);
        EXPECT_TRUE(s.Shot(Picture("shop-flash")));
        // The map is static and would carry the cool-down into later blocks and tests.
        AnalyticsMgr::VideoFinishTimes.clear();
    }
    {
        ShopHost host;
        ASSERT_TRUE(host.Ready());
        ShopGroup* newbie = ShopMgr::Instance().EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop);
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET, newbie), nullptr);
        TestShopGroup daily;
        daily.kind = ShopGroupKind::DailyGift;
        daily.title = "DailyGiftShopTittle";
        daily.purchaseId = PurchaseProductId::GiftBeginner;
        daily.refreshKind = ShopRefreshKind::Static;
        daily.buyLimit = 1;
        daily.discountPercent = 0;
        daily.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 80);
        daily.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Money), 0, 500);
        // The count of infinite energy is in seconds but is drawn in minutes: 1800 / 60 = 30.
        daily.Add(ShopProductType::Prop, static_cast<int>(ResourceType::InfinityEnergy), 0, 1800);
        daily.Add(ShopProductType::Entity, ShopProduct::EnergyBoxId, 0, 2);
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_GIFT_GROUP_WIDGET, &daily), nullptr);
        TestShopGroup ads;
        ads.kind = ShopGroupKind::RemoveAdsShop;
        ads.title = "RemoveAds";
        ads.purchaseId = PurchaseProductId::RemoveAds;
        ads.discountPercent = 30;
        ads.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 200);
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_REMOVE_ADS_WIDGET, &ads), nullptr);
        s.RunFor(1.0);
        EXPECT_TRUE(s.Shot(Picture("shop-gifts")));
        // The last widget added is the remove-ads pack, which the second gift picture is for.
        host.ScrollTo(host.widgets.back());
        s.RunFor(0.5);
        EXPECT_TRUE(s.Shot(Picture("shop-gifts-2")));
    }
    {
        ShopHost host;
        ASSERT_TRUE(host.Ready());
        // The carousel takes no group, as it gathers its pages from the offers open at the time.
        auto* carousel = host.Add<UIShopCombineGiftWidget>(PrefabName::UI_SHOP_COMBINE_GIFT_WIDGET, nullptr);
        ASSERT_NE(carousel, nullptr);
        ASSERT_EQ(carousel->PageCount(), 3);
        ASSERT_NE(host.Add(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, ShopMgr::Instance().GetGroup(ShopGroupKind::Energy)), nullptr);
        s.RunFor(1.0);
        EXPECT_TRUE(s.Shot(Picture("shop-carousel")));
        // Pages turn about every five seconds. With the first shot at 1 s, the next two fall at 6
        // s and 11 s, roughly a second after each turn, when the slide has come to rest.
        s.RunFor(5.0);
        EXPECT_TRUE(s.Shot(Picture("shop-carousel-2")));
        s.RunFor(5.0);
        EXPECT_TRUE(s.Shot(Picture("shop-carousel-3")));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopWidgetsShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
