// The buy screen in the whole game, through the real input path: opened by the board's shop entry, the resource
// bar's counters, an order's quick-buy and the diamond shortage, scrolled to the group its opener names; a
// diamond pack bought through the sandbox store (answering yes, no, or cancelled by hand) granted once and kept
// across a restart; energy bought for diamonds changing exactly what the shop's tables say; the visit's
// statistics. Pictures of the screen scrolled to each group, in English and Chinese, go to $MERGE_UI_SHOT_DIR,
// else ./ui-shots: shop-buy-<group>-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/shop/ShopMgr.h"
#include "board/shop/ShopProduct.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UIGameView.h"
#include "screens/shop/UIBuyView.h"
#include "screens/shop/UIShopBuyGroupWidget.h"
#include "screens/shop/UIShopGiftWidgets.h"
#include "ui/UIText.h"
#include "engine/canvas/Label.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <filesystem>
#include <optional>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;

// Runs the whole game in a session, opens the buy screen from its various openers and compares the
// shop's effects with the shop's own tables. Helpers unlock the shop, open and close the screen,
// and tap a product after scrolling its group into view; taps then travel through the screen's
// real buttons. The sandbox store's answer is set before a purchase and decides how it ends, and
// it is shared by the process, so tear-down resets it. Results are read from the saved counters,
// the resources and the board's cache, mostly as differences from values noted before the action.
class BuyScreenInGameTest : public SessionFixture<> {
protected:
    BuyScreenInGameTest() : SessionFixture("merge-buy-screen") {}
    void TearDown() override {
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    // Past the beginner levels, with the shop entry unlocked: every opener is live.
    static void UnlockShop(BoardScreenSession& s) {
        // Taking the larger value raises a low level past the beginner ones without lowering a
        // higher one that is already saved.
        SaveMgr::SetInt(Key::CurLevel, std::max(SaveMgr::GetInt(Key::CurLevel), GameUtil::LevelsOfBeginner + 2));
        SaveMgr::SetInt(Key::UnlockShopEntry, 1);
        // The level and the flag are stored before the event goes out, and the groups are
        // refreshed after both, so listeners and shop groups see the unlocked state.
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenShop")));
        ShopMgr::Instance().RefreshAll();
        s.Frames(3);
    }
    // The view is looked up afresh on each call, since the screen is opened and closed several
    // times within a test.
    static UIBuyView* View() { return UIMgr::Instance().GetView<UIBuyView>(UIId::Buy); }
    static bool Open(BoardScreenSession& s, const EventArgs& args) { return s.OpenScreen(UIId::Buy, args); }
    static void Close(BoardScreenSession& s) { s.CloseScreen(UIId::Buy); }
    // The scroll position that puts the group's top at the top of the list, as far as the list allows.
    static float ExpectedScroll(UIBuyView& view, ShopGroupKind kind) {
        // Groups lie below the top at negative y, so the sign is turned to get a scroll distance.
        // With a group at -900, content 2000 high and a list 1200 high, the limit is 800 and the
        // result is 800, not 900.
        IShopGroupWidget* widget = view.FindGroupWidget(kind);
        const float viewHeight = view.List()->GetNode()->Get<Engine::UiRect>()->Size().y;
        // Content shorter than the list would give a negative limit, and std::clamp is undefined
        // when its upper bound is below its lower one.
        const float max = std::max(0.0f, view.Content()->Size().y - viewHeight);
        return widget ? std::clamp(-widget->GetGroupPosition().y, 0.0f, max) : 0.0f;
    }
    // The result is null both when the group has no widget and when its widget is of another kind,
    // such as a gift pack.
    static UIShopBuyGroupWidget* BuyGroup(UIBuyView& view, ShopGroupKind kind) {
        return dynamic_cast<UIShopBuyGroupWidget*>(view.FindGroupWidget(kind));
    }
    // Taps a product's buy button, first scrolling its group to the top of the list.
    static bool TapProduct(BoardScreenSession& s, UIBuyView& view, ShopGroupKind kind, const ShopProduct* product) {
        // Scrolling comes first because the tap goes to a place on the screen, and a button
        // outside the visible part of the list could not be hit.
        view.OnShopLocate(kind);
        s.Frames(2);
        UIShopBuyGroupWidget* group = BuyGroup(view, kind);
        if (!group) return false;
        // Inactive nodes are passed over, and the product is matched by address, so the caller
        // must pass a product taken from the running shop.
        for (UIShopBuyNodeWidget* node : group->Nodes())
            if (node->GetNode()->IsActiveSelf() && node->Product() == product) {
                // True means only that the button was tapped. Whether anything was bought is for
                // the caller to check, as with the refused purchases below.
                if (!s.TapNode(node->GetNode()->Find(ShopBuyNodePaths::BuyButton))) return false;
                s.Frames(5);
                return true;
            }
        return false;
    }
    // The diamond group is used without a null check, so the shop must have been filled first, as
    // UnlockShop does.
    static const ShopProduct* Pack(PurchaseProductId id) {
        for (const ShopProduct* p : ShopMgr::Instance().GetGroup(ShopGroupKind::Diamond)->GetProducts())
            if (p->purchaseId == id) return p;
        return nullptr;
    }
    static int Prop(ResourceType type) { return PropMgr::Instance().GetProp(type); }
};

TEST_F(BuyScreenInGameTest, TheTemplateIsValidWithItsView) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // The check needs the context of a running session, where the screen's component types are
    // known.
    for (const auto& problem : s.Ctx().templates->Validate("UI_BUY"))
        ADD_FAILURE() << problem;
}

TEST_F(BuyScreenInGameTest, EachOpenerOpensItAtItsGroupWithItsEntryWay) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockShop(s);
    auto* game = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
    ASSERT_NE(game, nullptr);
    UITopWidget* bar = GameUtil::GetTopWidget();
    ASSERT_NE(bar, nullptr);

    // Each case pairs a way of opening with the entry way it must record and the group it must
    // scroll to; None as the group means the list stays at its top.
    struct Case {
        const char* name;
        std::function<bool()> open;
        PayEnterway way;
        ShopGroupKind group;
    };
    const Case cases[] = {
        {"shop entry", [&] { return s.TapNode(game->ShopBtn() ? game->ShopBtn()->GetNode() : nullptr); },
         PayEnterway::ShopEntry, ShopGroupKind::None},
        {"energy counter", [&] { return s.TapNode(bar->EnergyRect() ? bar->EnergyRect()->GetNode() : nullptr); },
         PayEnterway::Merge, ShopGroupKind::Energy},
        {"diamond counter", [&] { return s.TapNode(bar->DiamondRect() ? bar->DiamondRect()->GetNode() : nullptr); },
         PayEnterway::Merge, ShopGroupKind::Diamond},
        {"diamond shortage",
         [&] {
             // No gift offer qualifies: the shortage opens the buy screen at the diamond packs.
             SaveMgr::SetInt(Key::UnlockNewbieGift, 0);
             SaveMgr::SetBool(Key::DiamondGiftHasBuy, true);
             GameUtil::OnNotEnoughDiamonds();
             return true;
         },
         PayEnterway::BuyFailed, ShopGroupKind::Diamond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are noted before each opening and compared as differences, so the cases do
        // not depend on how many came before.
        const int visits = SaveMgr::GetInt(Key::BuyVisitTimes);
        const int shopVisits = SaveMgr::GetInt(Key::OpenShopTimes);
        ASSERT_TRUE(c.open());
        s.RunFor(0.8);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Buy));
        UIBuyView* view = View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(AnalyticsMgr::CurEnterway, c.way);
        EXPECT_EQ(view->LocateType(), c.group);
        // The expected position is worked out from the live layout, so the check holds for any
        // shop table and list height.
        EXPECT_FLOAT_EQ(view->Content()->AnchorPos().y,
                        c.group == ShopGroupKind::None ? 0.0f : ExpectedScroll(*view, c.group));
        // A group without a widget, or one at the very top, would make the expected position 0,
        // and the comparison above could then pass without any scrolling.
        if (c.group != ShopGroupKind::None) {
            EXPECT_GT(view->Content()->AnchorPos().y, 0.0f) << "scrolled down";
        }
        EXPECT_EQ(SaveMgr::GetInt(Key::BuyVisitTimes), visits + 1);
        EXPECT_EQ(SaveMgr::GetInt(Key::OpenShopTimes), shopVisits + 1);
        // The list stacks the shown groups without gaps or overlaps, in the screen's order.
        float y = 0;
        // The sum of the heights so far gives each group's place. With heights 300 and 500 the
        // groups stand at 0 and -300, and the content must be 800 plus the bottom margin.
        for (ShopGroupKind kind : UIBuyView::ShopTypeList) {
            IShopGroupWidget* widget = view->FindGroupWidget(kind);
            // An unavailable group may have no widget or a hidden one, and it must add nothing to
            // the running height.
            if (!ShopMgr::Instance().IsGroupAvailable(kind)) {
                EXPECT_TRUE(!widget || !widget->IsShown()) << EnumName(kind);
                continue;
            }
            ASSERT_NE(widget, nullptr) << EnumName(kind);
            EXPECT_TRUE(widget->IsShown());
            EXPECT_FLOAT_EQ(widget->GetGroupPosition().y, -y) << EnumName(kind);
            EXPECT_GE(widget->GetGroupHeight(), 0.0f);
            y += widget->GetGroupHeight();
        }
        EXPECT_FLOAT_EQ(view->Content()->Size().y, y + UIBuyView::BottomMargin);
        // The screen is closed before the next case, whose opener is on the board or the resource
        // bar.
        Close(s);
        EXPECT_EQ(AnalyticsMgr::CurEnterway, PayEnterway::None) << "reset on close";
    }

    // An order's quick-buy opens the flash sale.
    Engine::Node* hint = nullptr;
    ASSERT_NE(game->OrderStrip(), nullptr);
    // The loop does not stop at the first match, so the hint comes from the last order that has an
    // item widget.
    for (UIGameOrderNodeWidget* order : game->OrderStrip()->OrderNodes())
        if (order && !order->EntityWidgets().empty()) hint = order->EntityWidgets().front()->ShopHintGo();
    ASSERT_NE(hint, nullptr);
    // The click handler is called directly, without a tap, so this step does not depend on where
    // the hint lies on the screen.
    ZEventListener* listener = ZEventListener::Get(hint);
    ASSERT_TRUE(listener && listener->OnClick);
    listener->OnClick();
    s.RunFor(0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Buy));
    EXPECT_EQ(AnalyticsMgr::CurEnterway, PayEnterway::FlashSale);
    EXPECT_EQ(View()->LocateType(), ShopGroupKind::FlashSale);
    EXPECT_FLOAT_EQ(View()->Content()->AnchorPos().y, ExpectedScroll(*View(), ShopGroupKind::FlashSale));
    Close(s);

    // Without arguments: no scroll and no shop visit, but a visit of the screen.
    const int visits = SaveMgr::GetInt(Key::BuyVisitTimes);
    const int shopVisits = SaveMgr::GetInt(Key::OpenShopTimes);
    ASSERT_TRUE(Open(s, {}));
    // The list must be exactly at its top, as nothing named a group to scroll to.
    EXPECT_EQ(View()->Content()->AnchorPos().y, 0.0f);
    EXPECT_EQ(SaveMgr::GetInt(Key::BuyVisitTimes), visits + 1);
    EXPECT_EQ(SaveMgr::GetInt(Key::OpenShopTimes), shopVisits);
    Close(s);
}

TEST_F(BuyScreenInGameTest, ADiamondPackBoughtThroughTheStoreIsGrantedOnceAndKept) {
    const PurchaseProductId id = PurchaseProductId::BuyDiamond1;
    // Declared outside both sessions, so that the second can be compared with what the first one
    // granted.
    int diamonds = 0, count = 0;
    {
        // The inner scope ends this session completely. The next one has to load its state from
        // what was saved, which stands for a restart of the game.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        UnlockShop(s);
        ASSERT_TRUE(Open(s, Args(PayEnterway::Diamond, ShopGroupKind::Diamond)));
        const ShopProduct* pack = Pack(id);
        ASSERT_NE(pack, nullptr);
        // The amount is copied because the product belongs to this session's shop and the number
        // is needed after the session has ended.
        count = pack->count;
        ASSERT_GT(count, 0);
        diamonds = Prop(ResourceType::Diamond);

        // The store says no, then the player cancels by hand: nothing changes.
        SandboxStore::SetAutoAnswer(false);
        ASSERT_TRUE(TapProduct(s, *View(), ShopGroupKind::Diamond, pack));
        // With no automatic answer set, the store puts up its own window and waits for a tap.
        SandboxStore::SetAutoAnswer(std::nullopt);
        ASSERT_TRUE(TapProduct(s, *View(), ShopGroupKind::Diamond, pack));
        // The store window has to be up before the next tap, which goes to a fixed point and would
        // otherwise land on whatever lies there.
        ASSERT_TRUE(SandboxStore::IsShowing());
        s.Tap(SandboxPoints::Cancel);
        s.Frames(5);
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds);
        // Neither refusal may leave a purchase waiting, and none may count as a payment or show an
        // award.
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewPayTimes), 0);

        // Yes: granted once, shown on the awards screen while the buy screen steps aside.
        SandboxStore::SetAutoAnswer(true);
        // This is the third tap on the same pack but the first that is paid for, so exactly one
        // pack is expected: from 200 diamonds with a pack of 80 the total is 280, not 360.
        ASSERT_TRUE(TapProduct(s, *View(), ShopGroupKind::Diamond, pack));
        s.RunFor(0.8);
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + count);
        EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewPayTimes), 1);
        EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewBuyTimes), 1);
        // The money spent is kept in cents and must equal the price listed for this one product.
        EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewCostMoney), AnalyticsMgr::GetPriceCents(id));
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        // The buy screen is hidden by switching its canvas off, not by closing it, so View still
        // returns it.
        EXPECT_FALSE(View()->GetCanvas()->IsEnabled());
        UIMgr::Instance().Close(UIId::ShowAwards);
        // The wait gives the awards time to finish closing, and a second grant time to show up if
        // there were one.
        s.RunFor(3);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
        EXPECT_TRUE(View()->GetCanvas()->IsEnabled()) << "the buy screen is back once the awards close";
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + count) << "closing the awards grants nothing more";
        Close(s);
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + count);
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // The total is read in a fresh session before anything is bought, so it can only come from
        // the save; a second grant at start-up would make it too high.
        EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + count) << "kept across a restart";
        EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
    }
}

TEST_F(BuyScreenInGameTest, EnergyBoughtForDiamondsChangesWhatTheShopSaysAndFliesFromItsNode) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockShop(s);
    ASSERT_TRUE(Open(s, Args(PayEnterway::Energy, ShopGroupKind::Energy)));
    ShopGroup* energy = ShopMgr::Instance().GetGroup(ShopGroupKind::Energy);
    ASSERT_NE(energy, nullptr);
    const ShopProduct* box = nullptr;
    // If the group held several energy boxes, the last one would be taken.
    for (const ShopProduct* p : energy->GetProducts())
        if (p->IsEnergyBox()) box = p;
    ASSERT_NE(box, nullptr);
    // The energy box is a board item: it goes to the board's reward cache.
    ASSERT_EQ(box->Type(), ShopProductType::Entity);
    // The price and the number bought are noted now, because the purchase is expected to change
    // the second and may change the first.
    const int price = box->GetPrice();
    const int bought = box->BuyCount();
    // A free box would let the diamond checks below pass without anything being paid.
    ASSERT_GT(price, 0);
    // A remainder of 3 tells a correct deduction from diamonds being emptied: with a price of 20
    // the player starts with 23 and must end with 3. Energy and money get values of their own so
    // that a stray change shows.
    PropMgr::Instance().SetProp(ResourceType::Diamond, price + 3);
    PropMgr::Instance().SetProp(ResourceType::Energy, 5);
    PropMgr::Instance().SetProp(ResourceType::Money, 77);
    const auto boxesInCache = [&] {
        // A missing cache counts as holding no boxes. Items match only when both id and level
        // agree.
        const std::vector<MergeEntity*>* cache = MergeGameMgr::Instance().GetCache();
        return cache ? std::count_if(cache->begin(), cache->end(),
                                     [&](const MergeEntity* e) { return e->Id() == box->ID() && e->Level() == box->Lv(); })
                     : 0;
    };
    const auto cached = boxesInCache();

    ASSERT_TRUE(TapProduct(s, *View(), ShopGroupKind::Energy, box));
    s.RunFor(2);
    EXPECT_EQ(Prop(ResourceType::Diamond), 3);
    // The cache grows by the number of boxes in the product, while the purchase count further down
    // rises by one whatever that number is.
    EXPECT_EQ(boxesInCache(), cached + box->count);
    EXPECT_EQ(Prop(ResourceType::Energy), 5);
    EXPECT_EQ(Prop(ResourceType::Money), 77);
    EXPECT_EQ(box->BuyCount(), bought + 1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowAwards)) << "one award flies from its node";
    EXPECT_TRUE(View()->GetCanvas()->IsEnabled());
    EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewBuyTimes), 1);
    // Diamonds spent are counted apart from real payments, so the payment counter stays at 0 here.
    EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewCostDiamonds), price);
    EXPECT_EQ(SaveMgr::GetInt(Key::BuyViewPayTimes), 0);

    // Short of diamonds now: nothing bought, and the list turns to the special offers.
    ASSERT_GT(box->GetPrice(), 3);
    // The tap itself succeeds although the purchase is refused. The 3 diamonds left are below the
    // current price, which was checked just before.
    ASSERT_TRUE(TapProduct(s, *View(), ShopGroupKind::Energy, box));
    s.RunFor(0.5);
    EXPECT_EQ(Prop(ResourceType::Diamond), 3);
    EXPECT_EQ(boxesInCache(), cached + box->count);
    EXPECT_EQ(box->BuyCount(), bought + 1);
    // The screen stays open and moves to another group by itself, unlike the scrolling that
    // TapProduct did to the energy group.
    EXPECT_EQ(View()->LocateType(), ShopGroupKind::CombineGift);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Buy));
    Close(s);
}

TEST_F(BuyScreenInGameTest, TheRemoveAdsPackShowsItsPriceAndBuysThroughTheStore) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockShop(s);
    // This flag makes the group available, as the next check confirms, and it is set before the
    // screen opens so that the list includes the pack.
    SaveMgr::SetInt(Key::HasPopRemoveAds, 1);
    ASSERT_TRUE(ShopMgr::Instance().IsGroupAvailable(ShopGroupKind::RemoveAdsShop));
    ASSERT_TRUE(Open(s, Args(PayEnterway::ShopEntry, ShopGroupKind::RemoveAdsShop)));
    IShopGroupWidget* widget = View()->FindGroupWidget(ShopGroupKind::RemoveAdsShop);
    ASSERT_TRUE(widget && widget->IsShown());
    // The search returns only the common group interface; reading texts and finding child nodes
    // needs the pack's own type.
    auto* pack = dynamic_cast<UIShopPackWidget*>(widget);
    ASSERT_NE(pack, nullptr);
    // Without a group of its own in the shop, the pack still shows its name and its store price.
    EXPECT_EQ(std::string(pack->Text(ShopRemoveAdsPaths::Title)->Text()), UIText::Localise("RemoveAdsName"));
    // With no items in it the pack says what it does, and shows no old price without a discount.
    EXPECT_EQ(std::string(pack->Text(ShopRemoveAdsPaths::Desc)->Text()), UIText::Localise("RemoveAdsPlainDesc"));
    EXPECT_FALSE(pack->Find(ShopRemoveAdsPaths::OldPriceBg)->IsActiveSelf());
    EXPECT_EQ(std::string(pack->Text(ShopRemoveAdsPaths::Pay)->Text()),
              ShopWidgets::PriceText(PurchaseProductId::RemoveAds));

    // The answer is set before the tap, so the store agrees at once and no window waits for the
    // player.
    SandboxStore::SetAutoAnswer(true);
    ASSERT_TRUE(s.TapNode(pack->Find(ShopRemoveAdsPaths::Buy)));
    s.RunFor(1);
    // The purchase must set the lasting flag, leave nothing pending and take the pack off the
    // list, all without closing the screen.
    EXPECT_EQ(SaveMgr::GetInt(Key::HasRemoveAds), 1);
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
    EXPECT_FALSE(widget->IsShown()) << "the list drops the pack once the ads are removed";
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Buy));
}

// Only the parameterised test runs once per language. The tests of the base class belong to that
// class and are not repeated here.
class BuyScreenShotTest : public BuyScreenInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuyScreenShotTest, TheListScrolledToEachGroup) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    UnlockShop(s);
    // Every group the shipped shop can offer: the beginner gift comes once the free energy is used up, the
    // remove-ads pack once its offer has popped up.
    ShopMgr& shop = ShopMgr::Instance();
    // Each pass takes the free energy products and refreshes the shop, until the beginner gift
    // group appears. The limit of ten passes keeps the loop from running on if it never does.
    for (int i = 0; i < 10 && !shop.GetGroup(ShopGroupKind::NewbieShop); ++i) {
        for (ShopProduct* p : shop.GetGroup(ShopGroupKind::Energy)->GetProducts())
            if (!p->IsEnergyBox() && p->GetPrice() == 0)
                shop.BuyWithCurrency(ShopGroupKind::Energy, p, ShopBuySource::Shop, false);
        shop.RefreshAll();
    }
    GameUtil::StartNewbieGiftWindow();
    SaveMgr::SetInt(Key::HasPopRemoveAds, 1);
    ASSERT_TRUE(Open(s, Args(PayEnterway::ShopEntry)));
    s.RunFor(0.5);
    UIBuyView* view = View();
    ASSERT_NE(view, nullptr);
    int shown = 0;
    for (ShopGroupKind kind : UIBuyView::ShopTypeList) {
        IShopGroupWidget* widget = view->FindGroupWidget(kind);
        // Groups that are not shown get no picture and do not count towards the minimum checked at
        // the end.
        if (!widget || !widget->IsShown()) continue;
        ++shown;
        view->OnShopLocate(kind);
        s.RunFor(0.3);
        std::string name(EnumName(kind));
        // The parameter is an unsigned char because std::tolower is undefined for negative values
        // other than EOF. A group name such as FlashSale becomes flashsale in the file name.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(s.Shot(shots / ("shop-buy-" + name + "-" + lang + ".png")));
    }
    // Without a minimum the test could pass with few or no pictures, since hidden groups are
    // silently skipped above.
    EXPECT_GE(shown, 6);
}

// The language code becomes the suffix of each test's name in place of a running number, which
// makes one language easy to select.
INSTANTIATE_TEST_SUITE_P(Languages, BuyScreenShotTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Game::Testing
