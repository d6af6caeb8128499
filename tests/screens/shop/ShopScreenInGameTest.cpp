// The shop screen in the whole game, through the real input path: opened from the map's shop button on its diamond
// tab, its two tabs and the column of groups; a diamond pack bought through the sandbox store (yes, no) granted
// once and kept across a restart, shown on the award screen that brings the shop back; energy bought for diamonds
// as the energy group's prices say, flying from the tapped product; a price short of diamonds turning to the
// diamond tab. Pictures of both tabs in English and Chinese go to $MERGE_UI_SHOT_DIR, else ./ui-shots:
// shop-screen-{diamond,energy,map-button}-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/screens/shop/ShopHost.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "board/shop/ShopGroupKinds.h"
#include "board/shop/ShopMgr.h"
#include "board/shop/ShopProduct.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/map/UIMainView.h"
#include "screens/shop/UIShopBuyGroupWidget.h"
#include "screens/shop/UIShopView.h"
#include "systems/services/desktop/SandboxStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;
using P = ShopScreenPaths;

class ShopScreenInGameTest : public SessionFixture<> {
protected:
    ShopScreenInGameTest() : SessionFixture("merge-shop-screen") {}
    void TearDown() override {
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    static UIShopView* Shop() { return UIMgr::Instance().GetView<UIShopView>(UIId::Shop); }
    static bool TapAt(BoardScreenSession& s, Engine::Node* node) {
        Vec2 at;
        if (!MiddleOf(node, at)) return false;
        s.Tap(at);
        s.Frames(3);
        return true;
    }
    static bool TapIn(BoardScreenSession& s, std::string_view path) {
        UIShopView* shop = Shop();
        return shop && TapAt(s, shop->GetNode()->Find(path));
    }
    // The shop opened as the player does: from the map's shop button, after the slide.
    static bool OpenFromMap(BoardScreenSession& s) {
        SaveMgr::SetInt(Key::CurLevel, 4);
        if (!s.TapMapButton()) return false;
        s.RunFor(3);
        auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
        if (!map) return false;
        map->OnShow();
        if (!TapAt(s, map->ShopBtn() ? map->ShopBtn()->GetNode() : nullptr)) return false;
        s.RunFor(1);
        return UIMgr::Instance().IsOpen(UIId::Shop);
    }
    static bool OpenShop(BoardScreenSession& s, const EventArgs& args = {}) {
        UIMgr::Instance().Open(UIId::Shop, args);
        s.RunFor(1);
        return Shop() != nullptr && UIMgr::Instance().IsOpen(UIId::Shop);
    }
    static UIShopBuyGroupWidget* Widget(ShopGroupKind kind) {
        UIShopView* shop = Shop();
        if (!shop) return nullptr;
        for (const auto& [made, widget] : shop->GroupWidgets())
            if (made == kind) return dynamic_cast<UIShopBuyGroupWidget*>(widget);
        return nullptr;
    }
    // The kinds shown, top to bottom.
    static std::vector<ShopGroupKind> Shown() {
        std::vector<std::pair<float, ShopGroupKind>> at;
        if (UIShopView* shop = Shop())
            for (const auto& [kind, widget] : shop->GroupWidgets())
                if (widget->IsShown()) at.emplace_back(-widget->GetGroupPosition().y, kind);
        std::sort(at.begin(), at.end());
        std::vector<ShopGroupKind> kinds;
        for (const auto& entry : at)
            kinds.push_back(entry.second);
        return kinds;
    }
    static bool Flag(std::string_view path) {
        Engine::Node* node = Shop() ? Shop()->GetNode()->Find(path) : nullptr;
        return node && node->IsActiveSelf();
    }
    static UIShopBuyNodeWidget* NodeOf(UIShopBuyGroupWidget* widget, PurchaseProductId id) {
        if (widget)
            for (UIShopBuyNodeWidget* node : widget->Nodes())
                if (node->Product() && node->Product()->purchaseId == id) return node;
        return nullptr;
    }
    static int Prop(ResourceType type) { return PropMgr::Instance().GetProp(type); }
};

TEST_F(ShopScreenInGameTest, TheMapButtonOpensTheDiamondTabAndTheTabsSwitchTheColumn) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.Ctx().templates->Validate("UI_SHOP").empty());
    const int visits = SaveMgr::GetInt(Key::ShopVisitTimes);
    ASSERT_TRUE(OpenFromMap(s));
    UIShopView* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopVisitTimes), visits + 1);
    EXPECT_EQ(shop->CurrentTab(), ShopTab::Diamond);
    EXPECT_TRUE(Flag(P::DiamondFlag));
    EXPECT_FALSE(Flag(P::EnergyFlag));
    ASSERT_EQ(Shown(), std::vector<ShopGroupKind>{ShopGroupKind::Diamond});
    // The panel has slid up; the list starts 12 below its top, and ends 12 below its last group.
    EXPECT_FLOAT_EQ(shop->GetNode()->Find(P::Main)->Get<Engine::UiRect>()->AnchorPos().y, UIShopView::PanelHeight);
    UIShopBuyGroupWidget* diamonds = Widget(ShopGroupKind::Diamond);
    ASSERT_NE(diamonds, nullptr);
    EXPECT_FLOAT_EQ(diamonds->GetGroupPosition().y, -UIShopView::GroupSpacing);
    EXPECT_FLOAT_EQ(shop->ContentRect()->Size().y, diamonds->GetGroupHeight() + 2 * UIShopView::GroupSpacing);
    EXPECT_EQ(diamonds->ShownCount(), 6);

    // The energy tab: the diamond widget is kept hidden, the energy group takes the top of the list.
    ASSERT_TRUE(TapIn(s, P::EnergyTab));
    EXPECT_EQ(shop->CurrentTab(), ShopTab::Energy);
    EXPECT_TRUE(Flag(P::EnergyFlag));
    EXPECT_FALSE(Flag(P::DiamondFlag));
    EXPECT_EQ(Shown(), std::vector<ShopGroupKind>{ShopGroupKind::Energy});
    EXPECT_FLOAT_EQ(Widget(ShopGroupKind::Energy)->GetGroupPosition().y, -UIShopView::GroupSpacing);
    ASSERT_TRUE(TapIn(s, P::DiamondTab));
    EXPECT_EQ(Shown(), std::vector<ShopGroupKind>{ShopGroupKind::Diamond});
    EXPECT_EQ(Widget(ShopGroupKind::Diamond), diamonds) << "a widget is made once";
    EXPECT_EQ(shop->GroupWidgets().size(), 2u);

    // The close button; then the backdrop closes it too; the board's input is free again.
    ASSERT_TRUE(TapIn(s, P::Close));
    s.RunFor(1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Shop));
    ASSERT_TRUE(OpenShop(s, Args(static_cast<int>(ShopTab::Energy))));
    EXPECT_EQ(Shown(), std::vector<ShopGroupKind>{ShopGroupKind::Energy});
    s.Tap({360, 1140}); // the strip of backdrop between the bar and the panel
    s.RunFor(1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Shop));
    EXPECT_EQ(SaveMgr::GetInt(Key::ShopVisitTimes), visits + 2);
}

TEST_F(ShopScreenInGameTest, TheBeginnerPackLeadsBothTabsWhileOfferedAndLeavesOnARefresh) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
    SaveMgr::SetDateTime(Key::NewbieGiftHideTime, GameClock::DeviceUtcNow().AddSeconds(3600));
    // The pack is offered once the free energy refills are used up.
    ASSERT_NE(ShopMgr::Instance().EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop), nullptr);
    ASSERT_TRUE(ShopMgr::Instance().IsGroupAvailable(ShopGroupKind::NewbieShop));
    ASSERT_TRUE(OpenShop(s));
    using Kinds = std::vector<ShopGroupKind>;
    EXPECT_EQ(Shown(), (Kinds{ShopGroupKind::NewbieShop, ShopGroupKind::Diamond}));
    // 12 above the first group, 12 between the groups, 12 below the last.
    UIShopView* shop = Shop();
    IShopGroupWidget* newbie = nullptr;
    for (const auto& [kind, widget] : shop->GroupWidgets())
        if (kind == ShopGroupKind::NewbieShop) newbie = widget;
    ASSERT_NE(newbie, nullptr);
    const float gap = UIShopView::GroupSpacing;
    EXPECT_FLOAT_EQ(newbie->GetGroupPosition().y, -gap);
    EXPECT_FLOAT_EQ(Widget(ShopGroupKind::Diamond)->GetGroupPosition().y, -(gap + newbie->GetGroupHeight() + gap));
    EXPECT_FLOAT_EQ(shop->ContentRect()->Size().y,
                    newbie->GetGroupHeight() + Widget(ShopGroupKind::Diamond)->GetGroupHeight() + 3 * gap);
    ASSERT_TRUE(TapIn(s, P::EnergyTab));
    EXPECT_EQ(Shown(), (Kinds{ShopGroupKind::NewbieShop, ShopGroupKind::Energy}));

    // The offer's time runs out: a refresh of the beginner pack rebuilds the column without it.
    SaveMgr::SetDateTime(Key::NewbieGiftHideTime, GameClock::DeviceUtcNow().AddSeconds(-1));
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(ShopGroupKind::NewbieShop));
    EXPECT_EQ(Shown(), Kinds{ShopGroupKind::Energy});
    EXPECT_FLOAT_EQ(Widget(ShopGroupKind::Energy)->GetGroupPosition().y, -gap);
}

TEST_F(ShopScreenInGameTest, TheMapShopButtonWaitsForTheBoardsLevel) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(Key::CurLevel, 3);
    ASSERT_TRUE(s.TapMapButton());
    s.RunFor(3);
    auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_NE(map, nullptr);
    map->OnShow();
    EXPECT_FALSE(map->ShopBtn()->GetNode()->IsActiveSelf());
    SaveMgr::SetInt(Key::CurLevel, 4);
    map->OnShow();
    EXPECT_TRUE(map->ShopBtn()->GetNode()->IsActiveSelf());
}

TEST_F(ShopScreenInGameTest, ADiamondPackThroughTheStoreIsGrantedOnceShownAndKeptAcrossARestart) {
    int diamonds = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        ASSERT_TRUE(OpenShop(s));
        diamonds = Prop(ResourceType::Diamond);
        UIShopBuyNodeWidget* pack = NodeOf(Widget(ShopGroupKind::Diamond), PurchaseProductId::BuyDiamond1);
        ASSERT_NE(pack, nullptr);

        // The store says no, then the player cancels by hand: nothing changes and the shop stays.
        for (const std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
            SandboxStore::SetAutoAnswer(answer);
            ASSERT_TRUE(TapAt(s, pack->GetNode()->Find(ShopBuyNodePaths::BuyButton)));
            if (!answer) s.Tap(SandboxPoints::Cancel);
            s.Frames(5);
            EXPECT_FALSE(SandboxStore::IsShowing());
            EXPECT_EQ(Prop(ResourceType::Diamond), diamonds);
            EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Shop));
            EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        }

        // Yes: 50 diamonds, once; the award screen shows them and brings the shop back on its diamond tab.
        SandboxStore::SetAutoAnswer(true);
        ASSERT_TRUE(TapAt(s, pack->GetNode()->Find(ShopBuyNodePaths::BuyButton)));
        s.RunFor(1);
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 50);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Shop));
        s.RunFor(1.5);
        s.Tap({360, 640});
        s.RunFor(4);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Shop));
        EXPECT_EQ(Shop()->CurrentTab(), ShopTab::Diamond);
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 50);
        diamonds += 50;
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds);
    }
}

TEST_F(ShopScreenInGameTest, EnergyForDiamondsCostsWhatTheEnergyGroupSaysAndFliesFromTheProduct) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    PropMgr::Instance().SetProp(ResourceType::Diamond, 15);
    PropMgr::Instance().SetProp(ResourceType::Energy, 10);
    ASSERT_TRUE(OpenShop(s, Args(static_cast<int>(ShopTab::Energy))));
    UIShopBuyGroupWidget* energy = Widget(ShopGroupKind::Energy);
    ASSERT_NE(energy, nullptr);
    UIShopBuyNodeWidget* refill = nullptr;
    for (UIShopBuyNodeWidget* node : energy->Nodes())
        if (node->Product() && !node->Product()->IsEnergyBox()) refill = node;
    ASSERT_NE(refill, nullptr);

    // The first two refills are free, the third costs 10 diamonds; each brings 100 energy and keeps the shop open
    // (the energy flies from the product to the bar, no award screen).
    struct Step {
        int diamonds, energy;
    };
    const Step steps[] = {{15, 110}, {15, 210}, {5, 310}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.energy);
        ASSERT_TRUE(TapAt(s, refill->GetNode()->Find(ShopBuyNodePaths::BuyButton)));
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowGetProp)) << "the energy flies";
        s.RunFor(0.5);
        EXPECT_EQ(Prop(ResourceType::Diamond), step.diamonds);
        EXPECT_EQ(Prop(ResourceType::Energy), step.energy);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Shop));
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
    }
    // Next 20 diamonds, 5 held: nothing is charged or granted, and the shop turns to its diamond tab.
    ASSERT_EQ(refill->Product()->GetPrice(), 20);
    ASSERT_TRUE(TapAt(s, refill->GetNode()->Find(ShopBuyNodePaths::BuyButton)));
    s.RunFor(0.5);
    EXPECT_EQ(Prop(ResourceType::Diamond), 5);
    EXPECT_EQ(Prop(ResourceType::Energy), 310);
    EXPECT_EQ(Shop()->CurrentTab(), ShopTab::Diamond);
    EXPECT_EQ(Shown(), std::vector<ShopGroupKind>{ShopGroupKind::Diamond});
}

TEST_F(ShopScreenInGameTest, PicturesOfBothTabs) {
    MakeShotDir();
    for (const char* lang : {"en", "zh"}) {
        // A data folder per language: the first session's saved language would win over the second's.
        BoardScreenSession::Options o = Options(lang, true);
        o.data = data / lang;
        BoardScreenSession s(o);
        ASSERT_TRUE(s.Ready());
        for (const ShopTab tab : {ShopTab::Diamond, ShopTab::Energy}) {
            ASSERT_TRUE(OpenShop(s, Args(static_cast<int>(tab))));
            s.RunFor(0.5);
            const std::string name = std::string("shop-screen-") + (tab == ShopTab::Diamond ? "diamond" : "energy") +
                                     "-" + lang + ".png";
            EXPECT_TRUE(s.Shot(shots / name)) << name;
            UIMgr::Instance().Close(UIId::Shop);
            s.RunFor(1);
        }
        // The map with its shop button, bottom left.
        ASSERT_TRUE(OpenFromMap(s));
        UIMgr::Instance().Close(UIId::Shop);
        s.RunFor(1.5);
        EXPECT_TRUE(s.Shot(shots / (std::string("shop-screen-map-button-") + lang + ".png")));
    }
}

} // namespace
} // namespace Game::Testing
