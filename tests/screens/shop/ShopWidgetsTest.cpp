// The shop's group widgets in the whole game, filled from the shipped shop groups and from groups of the tests'
// own: the grid and its node kinds, each price form, stock and sold-out, the advert cool-down, the animated
// refresh, the gift packs' contents, discount and buys left, and the gift carousel's pages, turns and swipes.
// Purchases are tapped through the real input path and go through the shop logic.
#include "tests/app/SessionFixture.h"
#include "tests/screens/shop/ShopHost.h"
#include "tests/ui/BoundTemplateCheck.h"

#include "board/shop/CommodityInfoMgr.h"
#include "board/shop/ShopGroupKinds.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "screens/shop/UIShopBuyGroupWidget.h"
#include "screens/shop/UIShopCombineGiftWidget.h"
#include "screens/shop/UIShopGiftWidgets.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;
using NodePaths = ShopBuyNodePaths;

// Asks for the state in the tree, so a node under a hidden parent counts as not shown. A null root
// or an unknown path also gives false; whether the bound paths exist is checked apart, by the
// template test.
bool Shown(Engine::Node* root, std::string_view path) {
    Engine::Node* node = root ? root->Find(path) : nullptr;
    return node && node->IsActiveInTree();
}

// A label that is not there gives "<missing>", which keeps it apart from a label that is there but
// empty. The sold-out check below relies on this when it expects "".
std::string TextAt(Engine::Node* root, std::string_view path) {
    Engine::Node* node = root ? root->Find(path) : nullptr;
    Engine::Label* label = node ? node->Get<Engine::Label>() : nullptr;
    return label ? std::string(label->Text()) : std::string("<missing>");
}

// The player's text of a key.
std::string L(std::string_view key) {
    return UIText::Localise(key);
}

// Counts by each node's own active flag, independently of the widget's ShownCount, so that a test
// can hold the two against each other. Nodes kept in the list but switched off are left out.
int ShownNodes(const UIShopBuyGroupWidget& widget) {
    int shown = 0;
    for (UIShopBuyNodeWidget* node : widget.Nodes())
        if (node->GetNode()->IsActiveSelf()) ++shown;
    return shown;
}

// Each test gets a running session with an empty shop host in it. Tests add widgets through the
// host, run frames or seconds through s(), then read the nodes back.
class ShopWidgetsTest : public SessionFixture<> {
protected:
    ShopWidgetsTest() : SessionFixture("merge-shop-widgets") {}
    void SetUp() override {
        SessionFixture::SetUp();
        session = std::make_unique<BoardScreenSession>(Options());
        ASSERT_TRUE(session->Ready());
        host = std::make_unique<ShopHost>();
        ASSERT_TRUE(host->Ready());
        s().Frames(2);
    }
    // The order matters: the host's widgets live in the session, so the host goes first, then the
    // session, and the shop's groups only when no widget is left to show them. googletest calls
    // this even when an ASSERT in SetUp failed, and resetting an empty pointer does nothing.
    void TearDown() override {
        host.reset();
        AnalyticsMgr::VideoFinishTimes.clear();
        session.reset();
        // The groups of the tests' own leave the shop with the session.
        ShopMgr::Instance().Reset();
        SessionFixture::TearDown();
    }
    BoardScreenSession& s() { return *session; }
    static ShopGroup* Group(ShopGroupKind kind) { return ShopMgr::Instance().GetGroup(kind); }
    // Taps the middle of the node and runs two frames so that the tap is handled before the caller
    // checks anything. Gives false, without tapping, when MiddleOf finds no point for the node.
    bool TapNode(Engine::Node* node) {
        Vec2 at;
        if (!MiddleOf(node, at)) return false;
        s().Tap(at);
        s().Frames(2);
        return true;
    }

    // Declared before the host, so that even without TearDown the members would be destroyed host
    // first.
    std::unique_ptr<BoardScreenSession> session;
    std::unique_ptr<ShopHost> host;
};

// Two checks per template: the paths its widget looks up, and the template's own validation.
// ADD_FAILURE does not stop the loop, so one run lists the problems of all templates.
TEST_F(ShopWidgetsTest, EveryTemplateHasTheElementsItsWidgetBinds) {
    for (const UIBoundTemplate& bound : ShopWidgetTemplates()) {
        ExpectBoundPaths(*s().Ctx().templates, bound);
        for (const auto& problem : s().Ctx().templates->Validate(bound.templateName))
            ADD_FAILURE() << bound.templateName << ": " << problem;
    }
}

TEST_F(ShopWidgetsTest, TheShippedGroupsShowTheirProductsWithEachPriceForm) {
    PropMgr::Instance().SetProp(ResourceType::Diamond, 500);
    auto* diamonds = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, Group(ShopGroupKind::Diamond));
    auto* energy = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, Group(ShopGroupKind::Energy));
    ASSERT_NE(diamonds, nullptr);
    ASSERT_NE(energy, nullptr);
    s().Frames(2);

    // Six money packs: two full rows of three, the store's prices, the best and popular flags.
    EXPECT_EQ(TextAt(diamonds->GetNode(), ShopBuyGroupPaths::Title), L("DiamondShopTittle"));
    // An ASSERT, because the sixth node is read by index further down.
    ASSERT_EQ(diamonds->ShownCount(), 6);
    EXPECT_EQ(diamonds->Rows(), 2);
    EXPECT_EQ(diamonds->Columns(), 3);
    EXPECT_FALSE(diamonds->UsesBigNodes());
    for (UIShopBuyNodeWidget* node : diamonds->Nodes()) {
        SCOPED_TRACE(static_cast<int>(node->Product()->purchaseId));
        EXPECT_EQ(node->PriceForm(), ShopPriceForm::Money);
        EXPECT_EQ(TextAt(node->GetNode(), NodePaths::Pay),
                  CommodityInfoMgr::Instance().GetDisplayPrice(node->Product()->purchaseId));
        EXPECT_TRUE(Shown(node->GetNode(), NodePaths::Pay));
        EXPECT_FALSE(Shown(node->GetNode(), NodePaths::Price));
        const PurchaseProductId id = node->Product()->purchaseId;
        // Compared as an equality, so the test fails both when one of the two flagged packs lacks
        // its flag and when another pack has one.
        EXPECT_EQ(Shown(node->GetNode(), NodePaths::Flag),
                  id == PurchaseProductId::BuyDiamond6 || id == PurchaseProductId::BuyDiamond3);
    }
    EXPECT_EQ(TextAt(diamonds->Nodes()[5]->GetNode(), NodePaths::FlagText), L("BestFlag"));
    EXPECT_FALSE(Shown(diamonds->GetNode(), ShopBuyGroupPaths::Refresh)) << "the diamond packs never renew";

    // The energy group shows two products (its advert one is offered elsewhere), so the big nodes: the pack free
    // for its first purchases, the box in diamonds with the diamond icon; the daily renewal row without a paid
    // refresh.
    ASSERT_EQ(energy->ShownCount(), 2);
    EXPECT_TRUE(energy->UsesBigNodes());
    EXPECT_EQ(energy->Rows(), 1);
    EXPECT_EQ(energy->Columns(), 2);
    std::map<ShopPriceForm, int> forms;
    for (UIShopBuyNodeWidget* node : energy->Nodes()) {
        ++forms[node->PriceForm()];
        // Only the product sold for currency has a price text and an icon to compare. The free one
        // is just counted in the map.
        if (node->PriceForm() != ShopPriceForm::Currency) continue;
        EXPECT_EQ(TextAt(node->GetNode(), NodePaths::Price), std::to_string(node->Product()->GetPrice()));
        auto* icon = node->GetNode()->Find(NodePaths::Currency)->Get<Engine::Image>();
        EXPECT_EQ(icon->SpriteId(), ResMgr::Instance()->GetSprite(PropMgr::GetPropSprite(ResourceType::Diamond)));
    }
    // Indexing the map with a form that never came up yields 0, so a missing form fails here as a
    // plain wrong count.
    EXPECT_EQ(forms[ShopPriceForm::Free], 1);
    EXPECT_EQ(forms[ShopPriceForm::Currency], 1);
    EXPECT_TRUE(Shown(energy->GetNode(), ShopBuyGroupPaths::Refresh));
    EXPECT_EQ(TextAt(energy->GetNode(), ShopBuyGroupPaths::RefreshDesc), L("ShopRefreshTimeDesc"));
    EXPECT_FALSE(energy->CanRefresh());
    EXPECT_FALSE(Shown(energy->GetNode(), ShopBuyGroupPaths::RefreshFlag));
    EXPECT_FALSE(Shown(energy->GetNode(), ShopBuyGroupPaths::BuyAll));
    // The widgets stack: the energy group starts below the diamond group.
    EXPECT_LT(energy->GetGroupPosition().y, diamonds->GetGroupPosition().y - diamonds->GetGroupHeight() + 1);
}

// The grid of a group of n shown products (one hidden product among them is never counted).
struct GridCase {
    // The expected layout for one group kind and number of products. Rows are the products divided
    // by three and rounded up, and columns are the products up to three: 4 products give 2 rows
    // and 3 columns, 7 give 3 rows.
    ShopGroupKind kind;
    int shown;
    bool big;
    int rows, columns;
};

// One widget goes through all the cases in turn, so going from 7 products to 2 also proves that
// nodes left from the larger grid are switched off. The kind matters as well as the number: a
// single flash-sale product gets a big node, a single diamond product does not.
TEST_F(ShopWidgetsTest, TheGridFollowsTheShownProducts) {
    const GridCase cases[] = {
        {ShopGroupKind::Diamond, 0, false, 0, 0}, {ShopGroupKind::Diamond, 1, false, 1, 1},
        {ShopGroupKind::Diamond, 4, false, 2, 3}, {ShopGroupKind::Diamond, 7, false, 3, 3},
        {ShopGroupKind::Energy, 2, true, 1, 2},   {ShopGroupKind::Energy, 3, false, 1, 3},
        {ShopGroupKind::FlashSale, 1, true, 1, 1},
    };
    TestShopGroup group;
    // A widget may be added without a group and filled later through SetShopGroup.
    auto* widget = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, nullptr);
    ASSERT_NE(widget, nullptr);
    const float head = widget->GetNode()->Find(ShopBuyGroupPaths::Head)->Get<Engine::UiRect>()->Size().y;
    for (const GridCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << EnumName(c.kind) << " with " << c.shown);
        group.kind = c.kind;
        group.Clear();
        // The hidden product stands first in the group, so the widget has to skip it and cannot
        // pass by merely cutting off the end of the list.
        group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Money), 0, 5).showInShop = false;
        for (int i = 0; i < c.shown; ++i)
            group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 10 + i).basePrice = 5;
        // The pointer is the same in every case and only the content differs, so the call must lay
        // the widget out again even for a group it already has. No frame runs before the checks,
        // so the result has to be there at once.
        widget->SetShopGroup(&group);
        EXPECT_EQ(widget->ShownCount(), c.shown);
        EXPECT_EQ(widget->UsesBigNodes(), c.big);
        EXPECT_EQ(widget->Rows(), c.rows);
        EXPECT_EQ(widget->Columns(), c.columns);
        EXPECT_EQ(ShownNodes(*widget), c.shown);
        const Vec2 grid = widget->GetNode()->Find(ShopBuyGroupPaths::Products)->Get<Engine::UiRect>()->Size();
        // The width is columns times the cell plus one spacing less than there are columns. For no
        // columns that sum would be minus one spacing, hence the check on the empty case.
        EXPECT_GE(grid.x, 0) << "never a negative width";
        if (c.shown == 0) {
            EXPECT_EQ(grid.x, 0);
            EXPECT_EQ(grid.y, 0);
            EXPECT_EQ(widget->GetGroupHeight(), head) << "an empty group is its header alone";
            continue;
        }
        // Cells of one row share y; columns are one cell plus the spacing apart, centred on the grid.
        const auto& nodes = widget->Nodes();
        const Vec2 first = nodes[0]->Root()->AnchorPos();
        const float w = nodes[0]->Root()->Size().x;
        EXPECT_FLOAT_EQ(first.y, -UIShopBuyGroupWidget::MarginTop);
        // Cell positions are measured from the middle of the grid. For example, with cells 200
        // wide and a spacing of 10, three columns make a grid of 620, and the first cell sits at
        // 100 - 310 = -210, the next at 0 and the last at 210.
        EXPECT_FLOAT_EQ(first.x, w / 2 - grid.x / 2);
        // With a single column there is no second cell in the row to measure against.
        if (c.columns > 1) {
            EXPECT_FLOAT_EQ(nodes[1]->Root()->AnchorPos().x - first.x, w + UIShopBuyGroupWidget::Spacing.x);
        }
        EXPECT_FLOAT_EQ(grid.x, w * c.columns + UIShopBuyGroupWidget::Spacing.x * (c.columns - 1));
    }
}

// Four products, each in a state of its own, are read back by their index, so the order in which
// they are added here is the order of n0 to n3 below.
TEST_F(ShopWidgetsTest, StockSoldOutFreeAndAdvertCoolDownAreDrawn) {
    TestShopGroup group;
    group.kind = ShopGroupKind::FlashSale;
    ShopProduct& limited = group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 20);
    limited.limit = 3;
    limited.currency = ResourceType::Money;
    limited.basePrice = 40;
    ShopProduct& soldOut = group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 1);
    soldOut.limit = 1;
    // The record is written directly instead of buying: one bought out of a limit of one leaves
    // none.
    soldOut.record.BuyCount = 1;
    soldOut.currency = ResourceType::Diamond;
    soldOut.basePrice = 9;
    ShopProduct& free = group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 5);
    free.nameKey = "EnergyProduct";
    free.currency = ResourceType::Diamond;
    // The currency set above does not matter, because without a price rule the product takes the
    // free form.
    free.priceRule = ShopPriceRule::None;
    ShopProduct& video = group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 25);
    video.adPlacement = AdPlacement::energy;
    // The cool-down lasts 60 s, so a video that ended 20 s ago leaves 40. It is recorded before
    // the widget is added, so the first drawing already shows the cover.
    AnalyticsMgr::VideoFinishTimes[AdPlacement::energy] = GameClock::Now().AddSeconds(-20);

    auto* widget = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, &group);
    ASSERT_NE(widget, nullptr);
    s().Frames(2);
    ASSERT_EQ(widget->ShownCount(), 4);
    Engine::Node* n0 = widget->Nodes()[0]->GetNode();
    Engine::Node* n1 = widget->Nodes()[1]->GetNode();
    Engine::Node* n2 = widget->Nodes()[2]->GetNode();
    Engine::Node* n3 = widget->Nodes()[3]->GetNode();

    // Limited stock: "ProductLeftDesc" with the number left, the count, the price in coins with the coin icon.
    EXPECT_EQ(TextAt(n0, NodePaths::Count), "3 left");
    EXPECT_EQ(TextAt(n0, NodePaths::Number), "20");
    EXPECT_EQ(widget->Nodes()[0]->PriceForm(), ShopPriceForm::Currency);
    EXPECT_EQ(TextAt(n0, NodePaths::Price), "40");
    EXPECT_EQ(n0->Find(NodePaths::Currency)->Get<Engine::Image>()->SpriteId(),
              ResMgr::Instance()->GetSprite(PropMgr::GetPropSprite(ResourceType::Money)));
    // Sold out: the cover with "SellOut", no price and no count; a count of 1 shows no number.
    EXPECT_TRUE(Shown(n1, NodePaths::Cover));
    EXPECT_EQ(TextAt(n1, NodePaths::CoverText), L("SellOut"));
    EXPECT_FALSE(Shown(n1, NodePaths::Buy));
    EXPECT_FALSE(Shown(n1, NodePaths::Count));
    // Expects an empty text and not "<missing>": the label is there, but a count of 1 leaves it
    // blank.
    EXPECT_EQ(TextAt(n1, NodePaths::Number), "");
    // Unlimited and without a price: its name and "FREE".
    EXPECT_EQ(TextAt(n2, NodePaths::Count), L("EnergyProduct"));
    EXPECT_EQ(widget->Nodes()[2]->PriceForm(), ShopPriceForm::Free);
    EXPECT_EQ(TextAt(n2, NodePaths::Free), L("FREE"));
    EXPECT_TRUE(Shown(n2, NodePaths::Free));
    EXPECT_FALSE(Shown(n2, NodePaths::Price));
    // The advert watched 20 s ago: its cover counts the 40 s left instead of the button, then the button returns.
    EXPECT_EQ(widget->Nodes()[3]->PriceForm(), ShopPriceForm::Video);
    EXPECT_TRUE(Shown(n3, NodePaths::AdDisable));
    EXPECT_FALSE(Shown(n3, NodePaths::BuyButton));
    const std::string left = TextAt(n3, NodePaths::AdDisableTime);
    // Time runs on between recording the finish and reading the label, so the countdown may
    // already have dropped to 39.
    EXPECT_TRUE(left == GameUtil::FormatDuration(40) || left == GameUtil::FormatDuration(39)) << left;
    // Moves the finish time back past the 60 s instead of running a whole minute, then gives the
    // widget 1.2 s to notice.
    AnalyticsMgr::VideoFinishTimes[AdPlacement::energy] = GameClock::Now().AddSeconds(-61);
    s().RunFor(1.2);
    EXPECT_FALSE(Shown(n3, NodePaths::AdDisable));
    EXPECT_TRUE(Shown(n3, NodePaths::BuyButton));
    EXPECT_TRUE(Shown(n3, NodePaths::Ad));

    // The sold-out node cannot be bought: its buy area is hidden, so a tap there reaches nothing of it.
    const int diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
    // The result is not checked, because what counts is the unchanged number of diamonds, whether
    // or not a tap was sent.
    TapNode(n1);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds);
}

// Products are swapped under a widget that is already drawn, then the shop's refresh event is
// sent. The test follows the flips while they run and after they end, and counts how often the
// host stacks its widgets.
TEST_F(ShopWidgetsTest, ARefreshOnRequestFlipsTheNodesAndRestacksAfterTheLastFlip) {
    TestShopGroup group;
    group.kind = ShopGroupKind::FlashSale;
    for (int i = 0; i < 4; ++i)
        group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 10 + i).basePrice = 3;
    auto* widget = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, &group);
    ASSERT_NE(widget, nullptr);
    s().Frames(2);
    group.Clear();
    for (int i = 0; i < 2; ++i)
        group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Money), 0, 30 + i).basePrice = 3;
    // Read after the first stacking, so only what the refresh causes is counted.
    const int layouts = host->layouts;
    // The kind in the event must be that of the widget's group. The true asks for the animated
    // refresh, without which there would be no flips to wait for.
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(ShopGroupKind::FlashSale, true));
    // Two products now: the big nodes come in, and every ordinary node flips away.
    EXPECT_TRUE(widget->UsesBigNodes());
    s().RunFor(0.2);
    EXPECT_EQ(host->layouts, layouts) << "no restack while flips run";
    int flipping = 0;
    for (UIShopBuyNodeWidget* node : widget->Nodes())
        if (node->Flipping()) ++flipping;
    // Two nodes are in motion at 0.2 s, as many as the group now has products.
    EXPECT_EQ(flipping, 2);
    s().RunFor(5);
    EXPECT_EQ(host->layouts, layouts + 1) << "one restack after the last flip";
    EXPECT_EQ(ShownNodes(*widget), 2);
    // A flip works on the x scale, so one that stopped halfway would leave its node squeezed.
    for (UIShopBuyNodeWidget* node : widget->Nodes())
        EXPECT_FLOAT_EQ(node->GetNode()->LocalScale().x, 1.0f);
    // The counts now run 30, 31, where the old products had 10 to 13. A 31 in the second node
    // shows that it was filled from the new list.
    EXPECT_EQ(widget->Nodes()[1]->Product()->count, 31);
}

// The balances are set first so that each result is a plain sum. The test then goes through two
// buys that succeed, one that is short of diamonds and a drag, in that order, each step building
// on the balances the last one left.
TEST_F(ShopWidgetsTest, TappingABuyButtonBuysThroughTheShopLogic) {
    // Coins: a group of the test's own in the shop; diamonds: the shipped energy box.
    auto* coinGroup = ShopMgr::Instance().EnsureGroup<TestShopGroup>(ShopGroupKind::DailyDeal);
    ASSERT_NE(coinGroup, nullptr);
    ShopProduct& coinEnergy = coinGroup->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 15);
    coinEnergy.currency = ResourceType::Money;
    coinEnergy.basePrice = 120;
    PropMgr::Instance().SetProp(ResourceType::Money, 300);
    PropMgr::Instance().SetProp(ResourceType::Diamond, 100);
    PropMgr::Instance().SetProp(ResourceType::Energy, 10);
    auto* coins = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, coinGroup);
    auto* energy = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, Group(ShopGroupKind::Energy));
    ASSERT_TRUE(coins && energy);
    s().Frames(2);

    ASSERT_TRUE(TapNode(coins->Nodes()[0]->GetNode()->Find(NodePaths::BuyButton)));
    // 300 coins less the price of 120 leaves 180, and 10 energy plus the 15 bought makes 25.
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), 180);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), 25);
    // The host collects each report of a missing currency here; a buy that can be paid must add
    // none.
    EXPECT_TRUE(host->lacks.empty());

    UIShopBuyNodeWidget* box = nullptr;
    for (UIShopBuyNodeWidget* node : energy->Nodes())
        if (node->Product()->IsEnergyBox()) box = node;
    ASSERT_NE(box, nullptr);
    const int price = box->Product()->GetPrice();
    // With a price of 0 the check on the charge would prove nothing, and one diamond less than the
    // price would be a negative balance.
    ASSERT_GT(price, 0);
    const int boxes = box->Product()->BuyCount();
    ASSERT_TRUE(TapNode(box->GetNode()->Find(NodePaths::BuyButton)));
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), 100 - price);
    EXPECT_EQ(box->Product()->BuyCount(), boxes + 1);

    // Short of diamonds: the screen is told, nothing is charged or granted.
    PropMgr::Instance().SetProp(ResourceType::Diamond, price - 1);
    ASSERT_TRUE(TapNode(box->GetNode()->Find(NodePaths::BuyButton)));
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), price - 1);
    EXPECT_EQ(box->Product()->BuyCount(), boxes + 1);
    ASSERT_EQ(host->lacks.size(), 1u);
    // The price is read again, since the report has to match what the box costs now, after the
    // first buy.
    EXPECT_EQ(host->lacks[0], std::make_pair(ResourceType::Diamond, box->Product()->GetPrice()));

    // A drag that starts on a buy button scrolls the list and buys nothing.
    const float listY = host->content->AnchorPos().y;
    Vec2 at;
    ASSERT_TRUE(MiddleOf(coins->Nodes()[0]->GetNode()->Find(NodePaths::BuyButton), at));
    // The 180 coins left would still pay for another 120, so a drag wrongly taken as a tap would
    // show up as 60 coins.
    s().Drag(at, at + Vec2{0, 200});
    s().Frames(30);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), 180);
    EXPECT_NE(host->content->AnchorPos().y, listY);
}

// Two widgets show the same advert product, and either could answer when a video ends. The grant
// has to come from the one that started the video, and only once. The advert service is replaced
// by hooks, so no real video plays.
TEST_F(ShopWidgetsTest, AnAdvertProductIsGrantedOnceForTheVideoItsWidgetStarted) {
    auto* group = ShopMgr::Instance().EnsureGroup<TestShopGroup>(ShopGroupKind::DailyDeal);
    ASSERT_NE(group, nullptr);
    ShopProduct& video = group->Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 25);
    video.adPlacement = AdPlacement::energy;
    video.limit = 4;
    int shows = 0;
    AnalyticsMgr::AdvertHooks adverts;
    adverts.rewardedReady = [] { return true; };
    // The hook only counts the request. The end of the video is played by calling OnVideoRewarded
    // by hand, which lets the test look at the state in between.
    adverts.showRewarded = [&shows] { ++shows; };
    AnalyticsMgr::SetAdvertHooks(std::move(adverts));
    PropMgr::Instance().SetProp(ResourceType::Energy, 10);
    auto* widget = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, group);
    auto* other = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, group);
    ASSERT_TRUE(widget && other);
    s().Frames(2);

    // A video that no widget here started (another screen's) grants nothing.
    AnalyticsMgr::CurVideoType = AdPlacement::energy;
    AnalyticsMgr::OnVideoRewarded();
    s().Frames(2);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), 10);

    // A finish time kept for this placement would put the cool-down cover over the button. The map
    // is emptied and the widget redrawn so that the tap finds the button.
    AnalyticsMgr::VideoFinishTimes.clear();
    widget->RefreshGroup(false);
    ASSERT_TRUE(TapNode(widget->Nodes()[0]->GetNode()->Find(NodePaths::BuyButton)));
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), 10) << "nothing before the video ends";
    AnalyticsMgr::OnVideoRewarded();
    s().Frames(2);
    // One grant, though two widgets show the product, and the screen asking again changes nothing.
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), 35);
    EXPECT_EQ(video.BuyCount(), 1);
    EXPECT_FALSE(widget->OnVideoAdOver(AdPlacement::energy));
    EXPECT_FALSE(other->OnVideoAdOver(AdPlacement::energy));
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), 35);
    // The hook holds a reference to the local counter and the hooks are static, so they must be
    // taken out before the test returns.
    AnalyticsMgr::SetAdvertHooks({});
}

// Goes through three packs: the shop's own newbie pack, a daily pack and a remove-ads pack,
// comparing texts and cell positions. At the end it checks which widgets accept a purchase.
TEST_F(ShopWidgetsTest, GiftPacksShowTheirContentsPriceDiscountAndBuysLeft) {
    ShopGroup* newbie = ShopMgr::Instance().EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop);
    ASSERT_NE(newbie, nullptr);
    auto* gift = host->Add<UIShopGiftGroupWidget>(PrefabName::UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET, newbie);
    ASSERT_NE(gift, nullptr);
    const auto products = newbie->GetProducts();
    // Must hold before the loop, which indexes the nodes by the products' positions.
    ASSERT_EQ(gift->GiftNodes().size(), products.size());
    for (std::size_t i = 0; i < products.size(); ++i)
        EXPECT_EQ(TextAt(gift->GiftNodes()[i]->GetNode(), ShopGiftNodePaths::Count),
                  UIShopGiftNodeWidget::CountText(*products[i]));
    EXPECT_EQ(TextAt(gift->GetNode(), ShopGiftGroupPaths::Title), L("NewbieShopTittle"));
    EXPECT_EQ(TextAt(gift->GetNode(), ShopGiftGroupPaths::Pay),
              CommodityInfoMgr::Instance().GetDisplayPrice(PurchaseProductId::GiftBeginner));
    EXPECT_TRUE(Shown(gift->GetNode(), ShopGiftGroupPaths::Discount));
    EXPECT_EQ(TextAt(gift->GetNode(), ShopGiftGroupPaths::DiscountText),
              "500%\n" + L("GiftMoreValue"))
        << "a pack worth more than its price says how much more, in the buy screen as in its own";
    EXPECT_EQ(TextAt(gift->GetNode(), ShopGiftGroupPaths::Count), "1 left");
    // The item's information only for a board item.
    for (UIShopGiftNodeWidget* node : gift->GiftNodes())
        EXPECT_EQ(Shown(node->GetNode(), ShopGiftNodePaths::Info), node->Product()->Type() == ShopProductType::Entity);

    // Four items of a daily pack: two rows of three, the columns overlapping by 4; no discount, no badge.
    TestShopGroup daily;
    daily.kind = ShopGroupKind::DailyGift;
    daily.purchaseId = PurchaseProductId::GiftMonday;
    for (int i = 0; i < 4; ++i)
        daily.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Money), 0, 100 * (i + 1));
    // Together with the four coin products this makes five nodes, three in the first row and two
    // in the second, so node 3 opens the second row.
    daily.Add(ShopProductType::Prop, static_cast<int>(ResourceType::InfinityEnergy), 0, 1800);
    auto* dailyWidget = host->Add<UIShopGiftGroupWidget>(PrefabName::UI_SHOP_GIFT_GROUP_WIDGET, &daily);
    ASSERT_NE(dailyWidget, nullptr);
    const auto& nodes = dailyWidget->GiftNodes();
    ASSERT_EQ(nodes.size(), 5u);
    const float w = nodes[0]->Root()->Size().x, h = nodes[0]->Root()->Size().y;
    EXPECT_FLOAT_EQ(nodes[1]->Root()->AnchorPos().x - nodes[0]->Root()->AnchorPos().x, w - 4);
    EXPECT_FLOAT_EQ(nodes[3]->Root()->AnchorPos().y - nodes[0]->Root()->AnchorPos().y, -(h + 6));
    EXPECT_FLOAT_EQ(nodes[3]->Root()->AnchorPos().x, nodes[0]->Root()->AnchorPos().x);
    // A row is three cells less two overlaps of 4, so 3w - 8 wide, and is centred. With w = 150 it
    // is 442 wide and the first cell sits at 75 - 221 = -146, the second at 0.
    EXPECT_FLOAT_EQ(nodes[0]->Root()->AnchorPos().x, w / 2 - (3 * w - 8) / 2);
    EXPECT_EQ(TextAt(nodes[4]->GetNode(), ShopGiftNodePaths::Count), "x30m") << "infinite energy in minutes";
    EXPECT_FALSE(Shown(dailyWidget->GetNode(), ShopGiftGroupPaths::Discount));

    // The remove-ads pack of one item puts it in the left cell of two.
    TestShopGroup ads;
    ads.kind = ShopGroupKind::RemoveAdsShop;
    ads.purchaseId = PurchaseProductId::RemoveAds;
    ads.discountPercent = 30;
    ads.title = "RemoveAdsShopTittle";
    ads.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 0, 200);
    auto* adsWidget = host->Add<UIShopRemoveAdsWidget>(PrefabName::UI_SHOP_REMOVE_ADS_WIDGET, &ads);
    ASSERT_NE(adsWidget, nullptr);
    ASSERT_EQ(adsWidget->GiftNodes().size(), 1u);
    const float aw = adsWidget->GiftNodes()[0]->Root()->Size().x;
    // The row is laid out for two cells with a gap of 16, whose middles lie half a cell and half
    // the gap from the centre. With cells 160 wide the left one is at -88, and the right place
    // stays empty.
    EXPECT_FLOAT_EQ(adsWidget->GiftNodes()[0]->Root()->AnchorPos().x, -(aw + 16) / 2);
    EXPECT_EQ(TextAt(adsWidget->GetNode(), ShopRemoveAdsPaths::DiscountText), "30%\n" + L("Discount"));

    // A purchase success is taken only by the widget whose group sells the product.
    EXPECT_TRUE(gift->OnPaySuccess(PurchaseProductId::GiftBeginner));
    EXPECT_FALSE(gift->OnPaySuccess(PurchaseProductId::RemoveAds));
    EXPECT_TRUE(adsWidget->OnPaySuccess(PurchaseProductId::RemoveAds));
    // None belongs to no pack and must not be taken as a match.
    EXPECT_FALSE(adsWidget->OnPaySuccess(PurchaseProductId::None));
}

// The count is the only value passed to these texts, so "{1}" has nothing to fill it. The widgets
// must then show the raw text and carry on, both for a product and for a gift pack.
TEST_F(ShopWidgetsTest, ACountTextThatDoesNotFitItsNumberShowsAsItStands) {
    // A translation with a placeholder the count does not fill.
    const UIText::Source shipped = UIText::GetSource();
    // Only the two count texts are replaced. Other keys go on to the source in place before, or
    // come back as the key itself when there was none.
    UIText::SetSource([shipped](std::string_view key) {
        if (key == "ProductLeftDesc" || key == "GiftLeft") return std::string("{1} left");
        return shipped ? shipped(key) : std::string(key);
    });
    // The text source is global. Restoring it in a destructor also covers the early return of a
    // failed ASSERT.
    struct RestoreSource {
        UIText::Source source;
        ~RestoreSource() { UIText::SetSource(source); }
    } restore{shipped};

    TestShopGroup group;
    group.kind = ShopGroupKind::FlashSale;
    // The limit is what makes the node show the count text; an unlimited product would show its
    // name there instead.
    group.Add(ShopProductType::Prop, static_cast<int>(ResourceType::Energy), 0, 20).limit = 3;
    auto* widget = host->Add<UIShopBuyGroupWidget>(PrefabName::UI_SHOP_BUY_GROUP_WIDGET, &group);
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->ShownCount(), 1);
    EXPECT_EQ(TextAt(widget->Nodes()[0]->GetNode(), NodePaths::Count), "{1} left");

    ShopGroup* newbie = ShopMgr::Instance().EnsureGroup<NewbieShopGroup>(ShopGroupKind::NewbieShop);
    ASSERT_NE(newbie, nullptr);
    auto* gift = host->Add<UIShopGiftGroupWidget>(PrefabName::UI_SHOP_NEWBIE_GIFT_GROUP_WIDGET, newbie);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(TextAt(gift->GetNode(), ShopGiftGroupPaths::Count), "{1} left");
}

// Adds what the carousel tests share: opening or closing the timed offers, building the carousel
// and swiping over it. Call OfferWindows before Carousel, because the pages depend on the saved
// hide times.
class CarouselTest : public ShopWidgetsTest {
protected:
    // Clears both bought flags, so the cases differ only in the hide times: an hour or two ahead
    // for an open offer, ten seconds past for a closed one. The booster gift has no window here
    // and stays on offer either way.
    static void OfferWindows(bool diamond, bool limited) {
        const DateTime now = GameClock::DeviceUtcNow();
        SaveMgr::SetBool(Key::DiamondGiftHasBuy, false);
        SaveMgr::SetBool(Key::LimitedBoosterGiftHasBuy, false);
        SaveMgr::SetDateTime(Key::DiamondGiftHideTime, diamond ? now.AddSeconds(3600) : now.AddSeconds(-10));
        SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, limited ? now.AddSeconds(7200) : now.AddSeconds(-10));
    }
    // May return null, as the widget is not checked here; each test asserts it before use.
    UIShopCombineGiftWidget* Carousel() {
        auto* widget = host->Add<UIShopCombineGiftWidget>(PrefabName::UI_SHOP_COMBINE_GIFT_WIDGET, nullptr);
        s().Frames(2);
        return widget;
    }
    // A horizontal swipe over the carousel's middle by dx pixels within the frames.
    void Swipe(UIShopCombineGiftWidget* widget, float dx, float dy, int frames) {
        Vec2 at;
        ASSERT_TRUE(MiddleOf(widget->Find(ShopCombineGiftPaths::Pager), at));
        // The script takes the number of frames, and so sets the speed of the swipe: the same
        // distance over fewer frames is faster. The frames after it end the drag, and the further
        // second lets the page slide into place.
        s().Ctx().input->Script().Drag(at, at + Vec2{dx, dy}, frames);
        s().Frames(frames + 4);
        s().RunFor(1.0);
    }
};

TEST_F(CarouselTest, OnlyTheBoosterGiftMakesOnePageWithoutDotsThatNeverTurns) {
    OfferWindows(false, false);
    auto* widget = Carousel();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->PageCount(), 1);
    EXPECT_EQ(widget->Kinds(), std::vector<CombineGiftKind>{CombineGiftKind::BoosterGift});
    EXPECT_FALSE(Shown(widget->GetNode(), ShopCombineGiftPaths::Dots));
    const float dotsRow = widget->Find(ShopCombineGiftPaths::Dots)->Get<Engine::UiRect>()->Size().y;
    // 560 is the full height with the row of dots; with a single page that row is taken off.
    EXPECT_FLOAT_EQ(widget->GetGroupHeight(), 560 - dotsRow);
    // The page shows the booster pack: its contents, the flag, its price, no countdown.
    UIShopCombineGiftNode* page = widget->Pages()[0];
    ASSERT_NE(page->Group(), nullptr);
    EXPECT_EQ(page->Awards().size(), page->Group()->GetProducts().size());
    EXPECT_TRUE(Shown(page->GetNode(), ShopCombineGiftNodePaths::Flag));
    EXPECT_FALSE(Shown(page->GetNode(), ShopCombineGiftNodePaths::TimeLeft));
    EXPECT_EQ(TextAt(page->GetNode(), ShopCombineGiftNodePaths::Title), L("BoosterPackTittle"));
    EXPECT_EQ(TextAt(page->GetNode(), ShopCombineGiftNodePaths::Price),
              CommodityInfoMgr::Instance().GetDisplayPrice(PurchaseProductId::BoosterGift));
    EXPECT_FALSE(Shown(page->GetNode(), ShopCombineGiftNodePaths::Off)) << "no discount, no badge";
    // Long enough for two turns at five seconds each, so a carousel that turned would be caught.
    s().RunFor(11);
    EXPECT_EQ(widget->CurrentPage(), 0);
    EXPECT_TRUE(widget->OnPaySuccess(PurchaseProductId::BoosterGift));
    EXPECT_FALSE(widget->OnPaySuccess(PurchaseProductId::DiamondGift)) << "the diamond page is not on show";
}

TEST_F(CarouselTest, ThreePagesTurnEveryFiveSecondsAndWrap) {
    OfferWindows(true, true);
    auto* widget = Carousel();
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->PageCount(), 3);
    EXPECT_TRUE(Shown(widget->GetNode(), ShopCombineGiftPaths::Dots));
    EXPECT_FLOAT_EQ(widget->GetGroupHeight(), 560);
    EXPECT_TRUE(Shown(widget->Pages()[0]->GetNode(), ShopCombineGiftNodePaths::TimeLeft));
    EXPECT_EQ(TextAt(widget->Pages()[0]->GetNode(), ShopCombineGiftNodePaths::OffText),
              "500%\n" + L("GiftMoreValue"));
    // The pages expected after each turn, with the step from 2 back to 0 as the wrap. The 5.05 s
    // just passes the moment of the turn and the extra second lets the slide finish.
    for (int expected : {1, 2, 0, 1}) {
        s().RunFor(5.05);
        s().RunFor(1.0);
        EXPECT_EQ(widget->CurrentPage(), expected);
        EXPECT_FLOAT_EQ(widget->Content()->AnchorPos().x, widget->PagePosition(expected).x);
        // Checks all three dots, so exactly one may be lit, and it must be that of the current
        // page.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(widget->Dots()[static_cast<std::size_t>(i)]->Selected(), i == expected);
    }
}

TEST_F(CarouselTest, SwipesTurnOnePageOrSnapBackAndVerticalDragsScrollTheList) {
    OfferWindows(true, true);
    auto* widget = Carousel();
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->PageCount(), 3);
    struct SwipeCase {
        const char* what;
        float dx;
        int frames;
        int page;
    };
    // 720 px wide: a quarter page is 180 px; 1000 px a second is about 17 px a frame.
    const SwipeCase cases[] = {
        {"a slow short drag snaps back", -120, 30, 0},
        {"a quick flick turns one page", -120, 4, 1},
        {"a slow long drag turns one page", -260, 40, 2},
        {"past the last page it stays", -260, 40, 2},
        {"back to the left", 260, 40, 1},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Swipe(widget, c.dx, 0, c.frames);
        EXPECT_EQ(widget->CurrentPage(), c.page);
        EXPECT_FLOAT_EQ(widget->Content()->AnchorPos().x, widget->PagePosition(c.page).x);
    }
    // The automatic turn waits five seconds after a swipe.
    s().RunFor(3.0);
    EXPECT_EQ(widget->CurrentPage(), 1);

    const float listY = host->content->AnchorPos().y;
    // The slight 10 px sideways makes it an imperfect vertical drag, which must still go to the
    // list and not to the pages.
    Swipe(widget, 10, 220, 30);
    EXPECT_EQ(widget->CurrentPage(), 1) << "a vertical drag turns no page";
    EXPECT_NE(host->content->AnchorPos().y, listY) << "it scrolls the list";
}

TEST_F(CarouselTest, AnOfferWhoseWindowClosesLeavesWithinASecond) {
    OfferWindows(true, true);
    auto* widget = Carousel();
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->PageCount(), 3);
    // Two swipes reach the last page, index 2, which will no longer exist once one of the three
    // offers is gone.
    Swipe(widget, -260, 0, 40);
    Swipe(widget, -260, 0, 40);
    ASSERT_EQ(widget->CurrentPage(), 2);
    SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, GameClock::DeviceUtcNow().AddSeconds(-1));
    // Just over a second, so that a check made once a second has run at least once.
    s().RunFor(1.1);
    EXPECT_EQ(widget->PageCount(), 2);
    EXPECT_EQ(widget->CurrentPage(), 1) << "the page index is clamped";
    // The middle offer has left and the other two keep their order.
    EXPECT_EQ(widget->Kinds(), (std::vector<CombineGiftKind>{CombineGiftKind::DiamondGift, CombineGiftKind::BoosterGift}));
    // The third page object stays in the list and is only switched off, so it can still be read by
    // index.
    EXPECT_FALSE(widget->Pages()[2]->GetNode()->IsActiveSelf());
}

} // namespace
} // namespace Game::Testing
