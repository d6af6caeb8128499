// The shop's paid screens in the whole game, through the real input path and the sandbox store answering yes, no
// or by hand: the remove-ads offer bought once (also when the answer comes after the offer closed, and by a
// restore), stopping interstitials across a restart; a store purchase that the store reports again, or reports
// for a product nobody is buying, granting nothing more; the paid refresh of a group and the cool-down skip of a
// board item each charging once. Pictures of the three screens and of the test-purchase panel, in English and
// Chinese, go to $MERGE_UI_SHOT_DIR, else ./ui-shots: shop-pay-refresh-{en,zh}.png, shop-pay-cd-{en,zh}.png,
// shop-remove-ads-{en,zh}.png, shop-test-purchase-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/shop/ShopMgr.h"
#include "core/PlayerDataKey.h"
#include "engine/canvas/Label.h"
#include "engine/platform/NativeMessages.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/shop/UIPayRefreshView.h"
#include "screens/shop/UIPurchaseCoolDownView.h"
#include "screens/shop/UIRemoveAdsView.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/InterstitialPolicy.h"
#include "systems/services/desktop/SandboxStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;

class PayScreensInGameTest : public SessionFixture<> {
protected:
    PayScreensInGameTest() : SessionFixture("merge-pay-screens") {}
    void TearDown() override {
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    // Taps the middle of a node of an open screen.
    static bool TapIn(BoardScreenSession& s, UIId screen, std::string_view path) {
        UIViewBase* view = UIMgr::Instance().GetView<UIViewBase>(screen);
        return view && s.TapNode(view->GetNode()->Find(path));
    }
    // The store reports an order as if it came from the phone's store.
    static void StoreReports(BoardScreenSession& s, PurchaseProductId product, const std::string& order) {
        const nlohmann::json payload{{"SkuName", GameUtil::GetStoreProductId(product)}, {"OrderID", order}};
        s.Ctx().messages->Post(std::string(SandboxStore::ListenerName), "OnPayOver", payload.dump());
        s.Frames(3);
    }
    static int Diamonds() { return PropMgr::Instance().GetProp(ResourceType::Diamond); }
    static bool AdsRemoved() {
        return SaveMgr::GetInt(Key::HasRemoveAds) == 1 && AnalyticsMgr::HasNoAds() &&
               !InterstitialPolicy::Instance().CanPlayInterstitial(InterstitialPlace::main);
    }
    // An item of the board locked for ten minutes, on a free cell.
    static MergeEntity* LockedItem() {
        MergeGrid* grid = BoardScreenSession::Grid();
        if (!grid) return nullptr;
        MergeCell* free = grid->FindCell([](MergeCell* cell) { return cell->IsFree(); });
        MergeCell* taken = grid->FindCell([](MergeCell* cell) { return cell->GetEntity() != nullptr; });
        if (!free || !taken) return nullptr;
        MergeProto::MergeSpawnInfoConfig spawn;
        spawn.set_id(taken->GetEntity()->Id());
        spawn.set_lv(taken->GetEntity()->Level());
        spawn.set_locktime(600);
        return grid->CreateEntity(spawn, free, EntityCreateReason::Debug);
    }
};

TEST_F(PayScreensInGameTest, TheTemplatesAreValidWithTheirViews) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    for (const char* name : {"UI_PAY_REFRESH", "UI_PAY_CD", "UI_REMOVE_ADS"}) {
        SCOPED_TRACE(name);
        for (const auto& problem : s.Ctx().templates->Validate(name))
            ADD_FAILURE() << problem;
    }
}

TEST_F(PayScreensInGameTest, RemoveAdsIsBoughtOnceStopsInterstitialsAndSurvivesARestart) {
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        ASSERT_FALSE(AdsRemoved());

        // The store says no, then the player cancels by hand: nothing changes, the offer stays.
        for (const std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
            SandboxStore::SetAutoAnswer(answer);
            if (!UIMgr::Instance().IsOpen(UIId::RemoveAds)) {
                ASSERT_TRUE(s.OpenScreen(UIId::RemoveAds));
            }
            ASSERT_TRUE(TapIn(s, UIId::RemoveAds, RemoveAdsPaths::Buy));
            if (!answer) s.Tap(SandboxPoints::Cancel);
            s.Frames(5);
            EXPECT_FALSE(SandboxStore::IsShowing());
            EXPECT_EQ(SaveMgr::GetInt(Key::HasRemoveAds), 0);
            EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
            EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::RemoveAds));
        }
        EXPECT_EQ(SaveMgr::GetInt(Key::HasPopRemoveAds), 1);

        // The store asks; the player closes the offer before answering yes: still delivered.
        SandboxStore::SetAutoAnswer(std::nullopt);
        ASSERT_TRUE(TapIn(s, UIId::RemoveAds, RemoveAdsPaths::Buy));
        ASSERT_TRUE(SandboxStore::IsShowing());
        s.CloseScreen(UIId::RemoveAds);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::RemoveAds));
        s.Tap(SandboxPoints::Buy);
        s.Frames(5);
        EXPECT_TRUE(AdsRemoved());
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);

        // The offer no longer shows.
        UIMgr::Instance().Open(UIId::RemoveAds);
        s.RunFor(0.8);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::RemoveAds));
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_TRUE(AdsRemoved()) << "kept across a restart";
    }
}

TEST_F(PayScreensInGameTest, ARestoreReportedByTheStoreRemovesTheAds) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SandboxStore::SetAutoAnswer(std::nullopt);
    ASSERT_TRUE(s.OpenScreen(UIId::RemoveAds));
    ASSERT_TRUE(TapIn(s, UIId::RemoveAds, RemoveAdsPaths::Buy));
    ASSERT_TRUE(SandboxStore::IsShowing());
    // The test purchase is drawn over the offer: the frame's last command is the overlay's.
    s.Frames(2);
    const Engine::DrawList& list = s.Ctx().render->Build();
    ASSERT_FALSE(list.cmds.empty());
    const Engine::Node* top = list.cmds.back().node;
    while (top && top->Parent() && top->Name() != SandboxStore::OverlayName)
        top = top->Parent();
    EXPECT_TRUE(top && top->Name() == SandboxStore::OverlayName) << "the panel is covered by the screens";
    s.Tap(SandboxPoints::Restore);
    s.RunFor(1);
    EXPECT_TRUE(AdsRemoved());
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::RemoveAds)) << "the offer closes once the ads are removed";
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
}

TEST_F(PayScreensInGameTest, AStoreSuccessIsGrantedOnceAndOnlyForAPurchaseUnderWay) {
    int diamonds = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        SandboxStore::SetAutoAnswer(true);
        diamonds = Diamonds();
        ASSERT_TRUE(ShopMgr::Instance().StartPurchase(PurchaseProductId::BuyDiamond1, ShopBuySource::Shop,
                                                      OrderSource::Shop));
        s.Frames(5);
        EXPECT_EQ(Diamonds(), diamonds + 50);
        // The store repeats its success, then reports one for a pack nobody is buying.
        StoreReports(s, PurchaseProductId::BuyDiamond1, "sandbox-1");
        StoreReports(s, PurchaseProductId::BuyDiamond3, "sandbox-77");
        EXPECT_EQ(Diamonds(), diamonds + 50);
        diamonds += 50;
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(Diamonds(), diamonds);
        StoreReports(s, PurchaseProductId::BuyDiamond1, "sandbox-1");
        EXPECT_EQ(Diamonds(), diamonds) << "the granted order is remembered across a restart";
    }
}

TEST_F(PayScreensInGameTest, APaidRefreshChargesOnceAndRenewsItsGroup) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    ShopMgr::Instance().RefreshAll();
    ShopGroup* flash = ShopMgr::Instance().GetGroup(ShopGroupKind::FlashSale);
    ASSERT_NE(flash, nullptr);

    // Nine diamonds: nothing spent, the screen closes.
    PropMgr::Instance().SetProp(ResourceType::Diamond, 9);
    ASSERT_TRUE(s.OpenScreen(UIId::PayRefresh, Args(ShopGroupKind::FlashSale)));
    auto* view = UIMgr::Instance().GetView<UIPayRefreshView>(UIId::PayRefresh);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->TimeLeftTxt()->Text().empty()) << "the group's countdown";
    ASSERT_TRUE(TapIn(s, UIId::PayRefresh, PayRefreshPaths::Buy));
    s.RunFor(1);
    EXPECT_EQ(Diamonds(), 9);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PayRefresh));
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopRefreshPayTimes), 0);

    // Thirty: two quick taps refresh once for ten.
    PropMgr::Instance().SetProp(ResourceType::Diamond, 30);
    flash->Record()->ResetTime -= 3600; // so that a refresh shows as a later reset time
    const double resetBefore = flash->Record()->ResetTime;
    ASSERT_TRUE(s.OpenScreen(UIId::PayRefresh, Args(ShopGroupKind::FlashSale)));
    ASSERT_TRUE(TapIn(s, UIId::PayRefresh, PayRefreshPaths::Buy));
    TapIn(s, UIId::PayRefresh, PayRefreshPaths::Buy);
    s.RunFor(1);
    EXPECT_EQ(Diamonds(), 20);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopRefreshPayTimes), 1);
    EXPECT_GT(flash->Record()->ResetTime, resetBefore);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PayRefresh));
}

TEST_F(PayScreensInGameTest, ACoolDownSkipChargesOnceAndEndsTheCoolDown) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    MergeEntity* item = LockedItem();
    ASSERT_NE(item, nullptr);
    const int price = item->GetSpeedUpPrice();
    ASSERT_GT(price, 0);
    PropMgr::Instance().SetProp(ResourceType::Diamond, price * 2 + 1);
    ASSERT_TRUE(s.OpenScreen(UIId::PayCd, Args(item)));
    auto* view = UIMgr::Instance().GetView<PayCdView>(UIId::PayCd);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PriceTxt()->Text(), std::to_string(price));

    // The background does not close it before the refusal has popped in.
    ASSERT_TRUE(TapIn(s, UIId::PayCd, PayCdPaths::Backdrop));
    s.Frames(2);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::PayCd));

    ASSERT_TRUE(TapIn(s, UIId::PayCd, PayCdPaths::Buy));
    TapIn(s, UIId::PayCd, PayCdPaths::Buy);
    s.RunFor(1);
    EXPECT_EQ(Diamonds(), price + 1) << "charged once";
    EXPECT_EQ(item->GetSpeedUpPrice(), 0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PayCd));

    // Too few diamonds: nothing cut, nothing spent, the screen stays.
    MergeEntity* second = LockedItem();
    ASSERT_NE(second, nullptr);
    PropMgr::Instance().SetProp(ResourceType::Diamond, 0);
    ASSERT_TRUE(s.OpenScreen(UIId::PayCd, Args(second)));
    ASSERT_TRUE(TapIn(s, UIId::PayCd, PayCdPaths::Buy));
    s.RunFor(0.5);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_GT(second->GetSpeedUpPrice(), 0);
}

// A generator tapped while it rests (here locked for ten minutes) offers the cool-down window for it, through the
// board's own taps; a skip bought there charges once.
TEST_F(PayScreensInGameTest, TappingARestingGeneratorOffersTheCoolDownWindow) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    MergeGrid* grid = BoardScreenSession::Grid();
    ASSERT_NE(grid, nullptr);
    MergeCell* free = grid->FindCell([](MergeCell* cell) { return cell->IsFree(); });
    MergeCell* generator = grid->FindCell([](MergeCell* cell) {
        const MergeEntity* e = cell->GetEntity();
        return e && e->Config() && e->Config()->has_creatorcomp();
    });
    ASSERT_TRUE(free && generator);
    MergeProto::MergeSpawnInfoConfig spawn;
    spawn.set_id(generator->GetEntity()->Id());
    spawn.set_lv(generator->GetEntity()->Level());
    spawn.set_locktime(600);
    MergeEntity* resting = grid->CreateEntity(spawn, free, EntityCreateReason::Debug);
    ASSERT_NE(resting, nullptr);
    s.RunFor(0.5);
    const int price = resting->GetSpeedUpPrice();
    ASSERT_GT(price, 0);
    PropMgr::Instance().SetProp(ResourceType::Diamond, price + 3);

    // The first tap selects it, the second uses it.
    s.Tap(BoardScreenSession::CellPoint(free));
    s.RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PayCd));
    s.Tap(BoardScreenSession::CellPoint(free));
    s.RunFor(0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::PayCd));
    auto* view = UIMgr::Instance().GetView<PayCdView>(UIId::PayCd);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PriceTxt()->Text(), std::to_string(price));
    ASSERT_TRUE(TapIn(s, UIId::PayCd, PayCdPaths::Buy));
    s.RunFor(1);
    EXPECT_EQ(Diamonds(), 3) << "charged once";
    EXPECT_EQ(resting->GetSpeedUpPrice(), 0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::PayCd));
}

class PayScreensShotTest : public PayScreensInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PayScreensShotTest, TheThreeScreensAndTheTestPurchasePanel) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    ShopMgr::Instance().RefreshAll();

    ASSERT_TRUE(s.OpenScreen(UIId::PayRefresh, Args(ShopGroupKind::FlashSale)));
    s.RunFor(1.2);
    EXPECT_TRUE(s.Shot(shots / ("shop-pay-refresh-" + lang + ".png")));
    s.CloseScreen(UIId::PayRefresh);

    MergeEntity* item = LockedItem();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(s.OpenScreen(UIId::PayCd, Args(item)));
    s.RunFor(1.2);
    EXPECT_TRUE(s.Shot(shots / ("shop-pay-cd-" + lang + ".png")));
    s.CloseScreen(UIId::PayCd);

    SandboxStore::SetAutoAnswer(std::nullopt);
    ASSERT_TRUE(s.OpenScreen(UIId::RemoveAds));
    EXPECT_TRUE(s.Shot(shots / ("shop-remove-ads-" + lang + ".png")));
    ASSERT_TRUE(TapIn(s, UIId::RemoveAds, RemoveAdsPaths::Buy));
    s.RunFor(0.5);
    ASSERT_TRUE(SandboxStore::IsShowing());
    EXPECT_TRUE(s.Shot(shots / ("shop-test-purchase-" + lang + ".png")));
    s.Tap(SandboxPoints::Cancel);
    s.Frames(3);
}

INSTANTIATE_TEST_SUITE_P(Languages, PayScreensShotTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Game::Testing
