// The item information screen in the whole game, reached and used through the pointer: a tap on an order's demand
// opens it for that item with its whole chain drawn by what the player knows, what produces the item and what it
// produces; a buy button charges the price once and the item arrives in the reward cache, from where a tap puts it
// on the board; an offer that the shop no longer sells charges nothing, and a full board keeps the bought item in
// the cache. Pictures at 720 x 1280 in English and Chinese go to $MERGE_UI_SHOT_DIR, else ./ui-shots:
// entity-info-generator-*.png, entity-info-order-item-*.png, entity-info-hint-*.png.
#include "tests/app/SessionFixture.h"

#include "board/MergeEntity.h"
#include "board/shop/ShopGroup.h"
#include "board/shop/ShopMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/board/UIEntityInfoView.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameOrderStrip.h"
#include "screens/board/UiEntityInfoWidget.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

UIEntityInfoView* InfoView() {
    return UIMgr::Instance().GetView<UIEntityInfoView>(UIId::EntityInfo);
}

std::optional<Engine::Vec2> PointOf(Engine::UiRect* rect) {
    Engine::Vec2 point;
    if (!rect || !GameUtil::ScreenPointOf(rect, point)) return std::nullopt;
    return point;
}

std::optional<Engine::Vec2> PointOf(Engine::Component* element) {
    return element ? PointOf(element->GetNode()->Get<Engine::UiRect>()) : std::nullopt;
}

int CachedItems(int id, int level) {
    const auto* cache = MergeGameMgr::Instance().GetCache();
    if (!cache) return 0;
    return static_cast<int>(std::count_if(cache->begin(), cache->end(), [&](const MergeEntity* item) {
        return item && item->Id() == id && item->Level() == level;
    }));
}

int OnBoard(int id, int level) {
    int count = 0;
    MergeGrid* grid = BoardScreenSession::Grid();
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x)
            if (MergeCell* cell = grid->GetCell(x, y); cell && cell->GetEntity() && cell->GetEntity()->Id() == id &&
                                                       cell->GetEntity()->Level() == level)
                ++count;
    return count;
}

// The shop opens as the guide opens it; the flash sale is made then.
ShopGroup* UnlockFlashSale(BoardScreenSession& game) {
    SaveMgr::SetInt(PlayerDataKey::UnlockShopEntry, 1);
    ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenShop")));
    ShopMgr::Instance().RefreshAll();
    game.Frames(2);
    return ShopMgr::Instance().GetGroup(ShopGroupKind::FlashSale);
}

// The first demanded item of the first order on the strip.
UIGameOrderEntityWidget* FirstDemand() {
    UIGameView* view = BoardScreenSession::View();
    if (!view || !view->OrderStrip()) return nullptr;
    for (UIGameOrderNodeWidget* order : view->OrderStrip()->OrderNodes())
        if (order && !order->EntityWidgets().empty()) return order->EntityWidgets().front();
    return nullptr;
}

class EntityInfoGameTest : public SessionFixture<> {
protected:
    EntityInfoGameTest() : SessionFixture("merge-entity-info") {}

    // Opens the screen the way a player does: a tap on the first order's first demanded item.
    static UIEntityInfoView* OpenFromOrder(BoardScreenSession& game, int& id, int& level) {
        UIGameOrderEntityWidget* demand = FirstDemand();
        if (!demand) return nullptr;
        id = demand->ID;
        level = demand->Lv;
        const auto point = PointOf(demand->Rect());
        if (!point) return nullptr;
        game.Tap(*point);
        game.RunFor(0.6);
        return UIMgr::Instance().IsOpen(UIId::EntityInfo) ? InfoView() : nullptr;
    }
};

TEST_F(EntityInfoGameTest, AnOrderItemShowsItsChainProducersAndProducts) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    int id = 0;
    int level = 0;
    UIEntityInfoView* view = OpenFromOrder(game, id, level);
    ASSERT_NE(view, nullptr) << "the order's demand opens the item information";
    EXPECT_EQ(view->GroupId(), id);
    EXPECT_EQ(view->Level(), level);
    EXPECT_EQ(view->ReturnScreen(), UIId::None);

    // The whole chain, each level by what the player knows of it; the current one framed and known.
    const auto* group = ConfigMgr::Instance().GetItemGroup(id);
    ASSERT_NE(group, nullptr);
    const auto chain = view->ChainNodes();
    ASSERT_EQ(static_cast<int>(chain.size()), group->group_size());
    bool sawUnknown = false;
    for (int k = 0; k < group->group_size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k));
        UIEntityInfoNodeWidget* node = chain[static_cast<std::size_t>(k)];
        const KnowState state = k == level ? KnowState::Known : PlayerDataMgr::GetKnowState(id, k);
        sawUnknown = sawUnknown || state == KnowState::NotKnown;
        EXPECT_EQ(node->SelectGo()->IsActiveSelf(), k == level);
        EXPECT_EQ(node->UnknownGo()->IsActiveSelf(), state == KnowState::NotKnown);
        EXPECT_EQ(node->EntityImg()->GetNode()->IsActiveSelf(), state != KnowState::NotKnown);
        EXPECT_EQ(node->EntityImg()->Tint() == UIEntityInfoNodeWidget::OrderKnownTint, state == KnowState::OrderKnown);
    }
    EXPECT_TRUE(sawUnknown) << "a new player has not met the whole chain of an order item";

    // Producers: every item of another group that makes this one (those that only make it while on the board
    // are listed only when one stands there); each listed producer does produce it.
    ASSERT_FALSE(view->ShownProducers().empty()) << "an order item has a producer";
    EXPECT_TRUE(view->CreatedLineRect()->GetNode()->IsActiveSelf());
    for (const EntityInfoData& producer : view->ShownProducers()) {
        EXPECT_NE(producer.entityId, id);
        std::vector<EntityInfoData> made;
        ConfigMgr::Instance().GetProducts(&made, producer.entityId, producer.entityLv);
        std::vector<EntityInfoData> sources;
        ConfigMgr::Instance().GetProducers(&sources, id, level, SpawnSourceFlags::All);
        if (group->group(level).has_mergedefaultcomp())
            ConfigMgr::Instance().GetProducers(&sources, id, 0, SpawnSourceFlags::All);
        EXPECT_TRUE(std::any_of(sources.begin(), sources.end(),
                                [&](const EntityInfoData& s) { return s.config == producer.config; }))
            << producer.entityId << "-" << producer.entityLv + 1;
    }
    EXPECT_EQ(view->ProducerNodes().size(), view->ShownProducers().size());

    // The close button closes it and gives the board its touches back.
    const auto close = PointOf(view->CloseBtn());
    ASSERT_TRUE(close.has_value());
    game.Tap(*close);
    game.RunFor(0.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::EntityInfo));

    // A generator of the board lists what it produces, none of its own chain.
    MergeEntity* generator = nullptr;
    BoardScreenSession::Grid()->ForEachUsableEntity(
        [&](MergeEntity* item) {
            if (!generator && ConfigMgr::IsGenerator(item->Config())) generator = item;
        },
        false, false);
    ASSERT_NE(generator, nullptr);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::EntityInfo, Args(generator->Id(), generator->Level())));
    game.RunFor(0.6);
    ASSERT_FALSE(view->ShownProducts().empty());
    for (const EntityInfoData& product : view->ShownProducts())
        EXPECT_NE(product.entityId, generator->Id());
    EXPECT_EQ(view->ProductNodes().size(), view->ShownProducts().size());
}

TEST_F(EntityInfoGameTest, BuyingChargesOnceAndTheItemReachesTheBoard) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    // The flash sale offers lower levels of the orders' items; the player has met them.
    ShopGroup* flash = UnlockFlashSale(game);
    ASSERT_NE(flash, nullptr);
    UIGameOrderEntityWidget* demand = FirstDemand();
    ASSERT_NE(demand, nullptr);
    for (const ShopProduct* product : flash->GetProducts())
        PlayerDataMgr::SetKnowState(product->ID(), product->Lv(), KnowState::Known);
    int id = 0;
    int level = 0;
    UIEntityInfoView* view = OpenFromOrder(game, id, level);
    ASSERT_NE(view, nullptr);

    UIEntityInfoNodeWidget* offered = nullptr;
    for (UIEntityInfoNodeWidget* node : view->ChainNodes())
        if (!offered && node->ShopBtn()->GetNode()->IsActiveSelf()) offered = node;
    ASSERT_NE(offered, nullptr) << "a lower level of the order's item is on sale";
    const EntityInfoOffer offer = *offered->ShownOffer();
    EXPECT_EQ(offer.currency, ResourceType::Diamond);
    ASSERT_GT(offer.price, 0);
    EXPECT_EQ(offered->PriceTxt()->Text(), std::to_string(offer.price));

    PropMgr& props = PropMgr::Instance();
    props.SetProp(PropType::Diamond, offer.price + 5);
    const int cached = CachedItems(offer.id, offer.level);
    const auto buy = PointOf(offered->ShopBtn());
    ASSERT_TRUE(buy.has_value());
    game.Tap(*buy);
    game.RunFor(0.3);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 5) << "charged once";
    EXPECT_EQ(CachedItems(offer.id, offer.level), cached + 1) << "granted into the reward cache";
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::EntityInfo)) << "a purchase rebuilds the screen in place";

    // Too few diamonds: the screen closes for the diamond shop, nothing is charged or granted.
    UIEntityInfoNodeWidget* again = nullptr;
    for (UIEntityInfoNodeWidget* node : view->ChainNodes())
        if (!again && node->ShownOffer()) again = node;
    if (again) {
        props.SetProp(PropType::Diamond, again->ShownOffer()->price - 1);
        const auto point = PointOf(again->ShopBtn());
        ASSERT_TRUE(point.has_value());
        game.Tap(*point);
        game.RunFor(0.6);
        EXPECT_EQ(props.GetProp(PropType::Diamond), again->ShownOffer()->price - 1);
        EXPECT_EQ(CachedItems(offer.id, offer.level), cached + 1);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
        game.RunFor(0.6);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Buy)) << "the diamond shop opened in its place";
        UIMgr::Instance().Close(UIId::Buy);
        game.RunFor(0.8);
    } else {
        UIMgr::Instance().Close(UIId::EntityInfo);
        game.RunFor(0.6);
    }

    // The cache puts the bought item on a free cell.
    UIGameCacheWidget* cache = BoardScreenSession::View()->CacheWidgetView();
    ASSERT_NE(cache, nullptr);
    const int before = OnBoard(offer.id, offer.level);
    for (int guard = 0; guard < 10 && CachedItems(offer.id, offer.level) > cached; ++guard) {
        const auto point = PointOf(cache->IconRect());
        ASSERT_TRUE(point.has_value());
        game.Tap(*point);
        game.RunFor(0.8);
    }
    EXPECT_EQ(CachedItems(offer.id, offer.level), cached);
    EXPECT_EQ(OnBoard(offer.id, offer.level), before + 1);
}

TEST_F(EntityInfoGameTest, AnOfferNoLongerSoldChargesNothingAndAFullBoardKeepsTheItem) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    ShopGroup* flash = UnlockFlashSale(game);
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(flash->GetProducts().empty());
    ShopProduct* product = flash->GetProducts().front();
    const int id = product->ID();
    const int level = product->Lv();
    PlayerDataMgr::SetKnowState(id, level, KnowState::Known);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level)));
    game.RunFor(0.6);
    UIEntityInfoView* view = InfoView();
    ASSERT_NE(view, nullptr);
    UIEntityInfoNodeWidget* node = view->ChainNodes().at(static_cast<std::size_t>(level));
    ASSERT_TRUE(node->ShownOffer().has_value());
    const auto buy = PointOf(node->ShopBtn());
    ASSERT_TRUE(buy.has_value());

    PropMgr& props = PropMgr::Instance();
    props.SetProp(PropType::Diamond, 1000);
    // Sold out elsewhere while the button still shows (the limit of the period reached): the tap buys nothing
    // and charges nothing.
    ASSERT_GT(product->limit, 0);
    const int price = product->GetPrice();
    product->record.BuyCount = product->limit;
    game.Tap(*buy);
    game.RunFor(0.3);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 1000);
    EXPECT_EQ(CachedItems(id, level), 0);
    EXPECT_FALSE(view->ChainNodes().at(static_cast<std::size_t>(level))->ShownOffer().has_value())
        << "the screen shows the offer gone";
    product->record.BuyCount = 0;

    // A full board: the purchase is still granted, into the cache, and charged once; the item waits there.
    MergeGrid* grid = BoardScreenSession::Grid();
    for (int y = 0; y < grid->Height(); ++y)
        for (int x = 0; x < grid->Width(); ++x)
            if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) {
                MergeProto::MergeSpawnInfoConfig info;
                info.set_id(id);
                info.set_lv(0);
                grid->SpawnAt(info, x, y, EntityCreateReason::Debug, 0);
            }
    ASSERT_EQ(grid->CountFreeCells(), 0);
    view->Rebuild(id, level);
    node = view->ChainNodes().at(static_cast<std::size_t>(level));
    ASSERT_TRUE(node->ShownOffer().has_value());
    game.Tap(*PointOf(node->ShopBtn()));
    game.RunFor(0.3);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 1000 - price);
    EXPECT_EQ(CachedItems(id, level), 1);
    UIMgr::Instance().Close(UIId::EntityInfo);
    game.RunFor(0.6);
    UIGameCacheWidget* cache = BoardScreenSession::View()->CacheWidgetView();
    ASSERT_NE(cache, nullptr);
    game.Tap(*PointOf(cache->IconRect()));
    game.RunFor(0.8);
    EXPECT_EQ(CachedItems(id, level), 1) << "no free cell: the item stays in the cache";
}

// --- pictures ---

class EntityInfoShotTest : public LanguageShotFixture {
protected:
    EntityInfoShotTest() : LanguageShotFixture("merge-entity-info-shots") {}
};

TEST_P(EntityInfoShotTest, AGeneratorAnOrderItemAndAFormulaHint) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());

    // A generator with its products.
    MergeEntity* generator = nullptr;
    BoardScreenSession::Grid()->ForEachUsableEntity(
        [&](MergeEntity* item) {
            if (!generator && ConfigMgr::IsGenerator(item->Config())) generator = item;
        },
        false, false);
    ASSERT_NE(generator, nullptr);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::EntityInfo, Args(generator->Id(), generator->Level())));
    game.RunFor(0.8);
    EXPECT_TRUE(game.Shot(Picture("entity-info-generator")));
    UIMgr::Instance().Close(UIId::EntityInfo);
    game.RunFor(0.6);

    // An order item: its producers and a chain with unknown levels; a lower level on sale.
    UIGameOrderEntityWidget* demand = FirstDemand();
    ASSERT_NE(demand, nullptr);
    if (ShopGroup* flash = UnlockFlashSale(game))
        for (const ShopProduct* product : flash->GetProducts())
            PlayerDataMgr::SetKnowState(product->ID(), product->Lv(), KnowState::Known);
    game.Tap(*PointOf(demand->Rect()));
    game.RunFor(0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
    EXPECT_TRUE(game.Shot(Picture("entity-info-order-item")));

    // The hint of the first item with a formula of the shipped table, over that item's screen.
    int formulaId = 0;
    int formulaLv = 0;
    ConfigMgr::Instance().ForEachItemConfig([&](int g, int lv, const MergeProto::MergeEntityConfig& c) {
        if (formulaId) return;
        if ((c.has_creatorcomp() && c.creatorcomp().formula_size() > 0) ||
            (c.has_deformcomp() && c.deformcomp().formula_size() > 0)) {
            formulaId = g;
            formulaLv = lv;
        }
    });
    UIEntityInfoView* view = InfoView();
    ASSERT_NE(view, nullptr);
    // Without such an item, the hint of the first producer shows its layout with no ingredients.
    const google::protobuf::RepeatedPtrField<MergeProto::MergeFormulaConfig>* formula = nullptr;
    if (formulaId) {
        const auto* config = ConfigMgr::Instance().GetItemConfig(formulaId, formulaLv);
        formula = config->has_deformcomp() && config->deformcomp().formula_size() > 0 ? &config->deformcomp().formula()
                                                                                      : &config->creatorcomp().formula();
    } else if (!view->ShownProducers().empty()) {
        formulaId = view->ShownProducers().front().entityId;
        formulaLv = view->ShownProducers().front().entityLv;
    }
    ASSERT_NE(formulaId, 0);
    Engine::Vec2 at{360, 500};
    if (!view->ProducerNodes().empty())
        if (const auto point = PointOf(view->ProducerNodes().front()->InfoTopRect())) at = *point;
    view->ShowHint(at, formulaId, formulaLv, view->GroupId(), view->Level(), formula);
    game.RunFor(0.3);
    EXPECT_TRUE(game.Shot(Picture("entity-info-hint")));
}

INSTANTIATE_TEST_SUITE_P(Languages, EntityInfoShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
