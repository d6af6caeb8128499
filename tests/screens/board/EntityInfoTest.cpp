// The item information screen and its item node over a small test board: the chain's layout and knowledge
// states, the products and producers sections, the buy button's rules and the purchase (checked, granted, then
// charged), the currency's not-enough flow, the formula hint's pooled pieces, the return screen, and the node's
// book mode and price layout.
#include "board/shop/ShopGroupKinds.h"
#include "board/shop/ShopMgr.h"
#include "engine/base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIEntityInfoNodeWidget.h"
#include "screens/board/UIEntityInfoView.h"
#include "screens/board/UiEntityInfoWidget.h"
#include "tests/board/ComponentFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

constexpr int SevenLevels = 720;  // seven plain levels
constexpr int LateProducer = 730; // level 0 makes nothing, level 1 is a generator of PlainChain 1
constexpr int FormulaMaker = 740; // a wearing-out generator of PlainChain 2 with a formula of two entries
constexpr int RandomGift = 9702;  // a transforming item whose products are not listed

class EntityInfoTest : public BoardComponentFixture {
protected:
    EntityInfoTest() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
        };
    }

    void SetUp() override {
        BoardComponentFixture::SetUp();
        AddTestGroups();
        LoadBoard(4, 3);
        Ctx().templates->Spawn("UI_CANVAS", scene->Root());
        UIMgr::Instance().Reset();
        ShopMgr::Instance().Reset();
        flash = ShopMgr::Instance().EnsureGroup<FlashSaleShopGroup>(ShopGroupKind::FlashSale);
        StepFrames(2);
    }

    void TearDown() override {
        ShopMgr::Instance().Reset();
        UIText::SetSource({});
        BoardComponentFixture::TearDown();
    }

    void AddTestGroups() {
        auto& items = *config->Items;
        auto addGroup = [&items](int id, int levels) {
            auto* group = items.add_list();
            group->set_id(id);
            for (int i = 0; i < levels; ++i)
                group->add_group()->set_sprite("test_" + std::to_string(id));
            return group;
        };
        addGroup(SevenLevels, 7);
        auto* late = addGroup(LateProducer, 2);
        *late->mutable_group(1)->mutable_creatorcomp() = MakeCreator(0, 0);
        late->mutable_group(1)->mutable_creatorcomp()->mutable_spawn()->mutable_weights(0)->mutable_spawninfo()->set_lv(1);
        auto* formula = addGroup(FormulaMaker, 1)->mutable_group(0)->mutable_creatorcomp();
        *formula = MakeCreator(0, 0);
        formula->set_spawnmax(5);
        formula->mutable_spawn()->mutable_weights(0)->mutable_spawninfo()->set_lv(2);
        for (int lv : {0, 1}) {
            auto* entry = formula->add_formula();
            entry->set_id(PlainChain);
            entry->set_lv(lv);
            entry->set_count(1);
        }
        auto* gift = addGroup(RandomGift, 1)->mutable_group(0)->mutable_deformcomp();
        AddWeight(gift->mutable_deformweights(), PlainChain, 3, 10);
        // The flash sale may sell PlainChain level 1 for 3 diamonds, twice a period.
        auto* sold = items.mutable_list(0)->mutable_group(1);
        sold->set_buydiamond(3);
        sold->set_buycount(2);
        config->InvalidateItemIndex();
    }

    UIEntityInfoView* Open(int id, int level, UIId returnTo = UIId::None) {
        const bool opened = returnTo == UIId::None ? UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level))
                                                   : UIMgr::Instance().Open(UIId::EntityInfo, Args(id, level, returnTo));
        EXPECT_TRUE(opened);
        RunFor(0.5);
        return UIMgr::Instance().GetView<UIEntityInfoView>(UIId::EntityInfo);
    }

    static float NodeHeight() {
        return Engine::Ctx().templates->Prototype(UIEntityInfoNodeWidget::Template)->Get<Engine::UiRect>()->Size().y;
    }

    static bool Shown(Engine::Node* node) { return node && node->IsActiveSelf(); }
    static bool Shown(Engine::Component* element) { return element && Shown(element->GetNode()); }

    void Tap(Engine::Component* element) {
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(element->GetNode()->Get<Engine::UiRect>(), point));
        BoardComponentFixture::Tap(point);
    }

    static int Cached(int id, int level) {
        int count = 0;
        for (const MergeEntity* item : *MergeGameMgr::Instance().GetCache())
            if (item->Id() == id && item->Level() == level) ++count;
        return count;
    }

    FlashSaleShopGroup* flash = nullptr;
};

TEST_F(EntityInfoTest, TheChainIsLaidOutInRowsOfFiveAndDrawnByWhatThePlayerKnows) {
    struct Case {
        int group;
        int current;
        std::vector<float> xs;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {SevenLevels, 3, {-266, -154, -42, 70, 182, -266, -154}, {0, 0, 0, 0, 0, 1, 1}},
        {PlainChain, 0, {-266, -154, -42, 70, 182}, {0, 0, 0, 0, 0}},
        {GeneratorChain, 1, {-98, 14}, {0, 0}},
    };
    PlayerDataMgr::SetKnowState(SevenLevels, 0, KnowState::Known);
    PlayerDataMgr::SetKnowState(SevenLevels, 1, KnowState::OrderKnown);
    PlayerDataMgr::SetKnowState(SevenLevels, 6, KnowState::Award);
    const float h = NodeHeight();
    ASSERT_GT(h, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE("group " + std::to_string(c.group));
        UIEntityInfoView* view = Open(c.group, c.current);
        ASSERT_NE(view, nullptr);
        const auto nodes = view->ChainNodes();
        ASSERT_EQ(nodes.size(), c.xs.size());
        const int n = static_cast<int>(nodes.size());
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("node " + std::to_string(k));
            UIEntityInfoNodeWidget* node = nodes[static_cast<std::size_t>(k)];
            const Engine::Vec2 at = node->Rect()->AnchorPos();
            EXPECT_FLOAT_EQ(at.x, c.xs[static_cast<std::size_t>(k)]);
            EXPECT_FLOAT_EQ(at.y, -static_cast<float>(c.rows[static_cast<std::size_t>(k)]) * h - 18);
            EXPECT_EQ(Shown(node->NextGo()), k % 5 != 4 && k != n - 1);
            EXPECT_EQ(Shown(node->SelectGo()), k == c.current);
            // The current level is drawn known even when the player never met it.
            const KnowState state = k == c.current ? KnowState::Known : PlayerDataMgr::GetKnowState(c.group, k);
            EXPECT_EQ(Shown(node->UnknownGo()), state == KnowState::NotKnown);
            EXPECT_EQ(Shown(node->EntityImg()), state != KnowState::NotKnown);
            EXPECT_EQ(node->EntityImg()->Tint() == UIEntityInfoNodeWidget::OrderKnownTint,
                      state == KnowState::OrderKnown);
        }
        EXPECT_FLOAT_EQ(view->MergeRect()->Size().y, 18 + h * static_cast<float>((n + 4) / 5));
        UIMgr::Instance().Close(UIId::EntityInfo);
        RunFor(0.5);
    }
    // Reopened for a shorter chain, the pool keeps its nodes and hides the extra ones.
    UIEntityInfoView* view = Open(GeneratorChain, 0);
    EXPECT_EQ(view->ChainNodes().size(), 2u);
    EXPECT_GE(view->PooledNodes(), 7u);
}

TEST_F(EntityInfoTest, ProductsAndProducersSections) {
    // A generator lists what it makes, none of its own chain; its next level adds nothing new here.
    UIEntityInfoView* view = Open(GeneratorChain, 0);
    ASSERT_EQ(view->ShownProducts().size(), 1u);
    EXPECT_EQ(view->ShownProducts()[0].entityId, PlainChain);
    EXPECT_TRUE(Shown(view->CreateLineRect()));
    EXPECT_FALSE(Shown(view->ProductNodes()[0]->UpFlagGo()));
    UIMgr::Instance().Close(UIId::EntityInfo);
    RunFor(0.5);

    // A level that makes nothing, whose next level does: no products section at all.
    view = Open(LateProducer, 0);
    EXPECT_TRUE(view->ShownProducts().empty());
    EXPECT_FALSE(Shown(view->CreateLineRect()));
    EXPECT_FALSE(Shown(view->CreateRect()));
    UIMgr::Instance().Close(UIId::EntityInfo);
    RunFor(0.5);

    // A random gift shows no products, though it transforms into an item.
    view = Open(RandomGift, 0);
    EXPECT_TRUE(view->ShownProducts().empty());
    EXPECT_FALSE(Shown(view->CreateLineRect()));
    UIMgr::Instance().Close(UIId::EntityInfo);
    RunFor(0.5);

    // Producers of PlainChain 0: the wearing-out generators always; the endless generators and the timer item
    // only while one stands on the board.
    const auto producerIds = [](UIEntityInfoView* v) {
        std::multiset<int> ids;
        for (const EntityInfoData& e : v->ShownProducers())
            ids.insert(e.entityId);
        return ids;
    };
    view = Open(PlainChain, 0);
    EXPECT_EQ(producerIds(view), (std::multiset<int>{LifetimeChain, LifetimeChain}));
    EXPECT_EQ(view->ProducerNodes().size(), 2u);
    UIMgr::Instance().Close(UIId::EntityInfo);
    RunFor(0.5);
    ASSERT_NE(Place(GeneratorChain, 1, 0, 0), nullptr);
    ASSERT_NE(Place(TimerChain, 0, 1, 0), nullptr);
    view = Open(PlainChain, 0);
    EXPECT_EQ(producerIds(view), (std::multiset<int>{GeneratorChain, LifetimeChain, LifetimeChain, TimerChain}));
    // A producer of the same group is never listed; a merged item adds the producers of its group's first level.
    UIMgr::Instance().Close(UIId::EntityInfo);
    RunFor(0.5);
    view = Open(PlainChain, 2);
    EXPECT_EQ(producerIds(view),
              (std::multiset<int>{GeneratorChain, LifetimeChain, LifetimeChain, TimerChain, FormulaMaker}));
}

TEST_F(EntityInfoTest, TheFormulaHintStacksTheIngredientsAndReusesItsPieces) {
    UIEntityInfoView* view = Open(PlainChain, 2);
    UIEntityInfoNodeWidget* maker = nullptr;
    const auto producers = view->ProducerNodes();
    for (std::size_t i = 0; i < producers.size(); ++i)
        if (view->ShownProducers()[i].entityId == FormulaMaker) maker = producers[i];
    ASSERT_NE(maker, nullptr);
    ASSERT_TRUE(Shown(maker->InfoBtn())) << "a producer with a formula has an info button";
    Tap(maker->InfoBtn());
    ASSERT_TRUE(Shown(view->HintClose()));
    ASSERT_EQ(view->HintItems().size(), 4u) << "the producer, two ingredients and the screen's item";
    EXPECT_EQ(view->HintAdds().size(), 2u);
    EXPECT_EQ(view->HintArrows().size(), 1u);
    const std::vector<std::pair<int, int>> expected = {
        {FormulaMaker, 0}, {PlainChain, 0}, {PlainChain, 1}, {PlainChain, 2}};
    const std::vector<UiEntityInfoWidget*> first = view->HintItems();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(first[i]->ShownId(), expected[i].first);
        EXPECT_EQ(first[i]->ShownLevel(), expected[i].second);
    }
    // Stacked from the top, the items 110 apart plus a plus sign's height.
    const float ih = first[0]->Rect()->Size().y;
    const float ah = view->HintAdds()[0]->Size().y;
    EXPECT_FLOAT_EQ(first[0]->Rect()->AnchorPos().y - first[1]->Rect()->AnchorPos().y, ih + ah);
    EXPECT_FLOAT_EQ(first[3]->Rect()->AnchorPos().y, 0);
    EXPECT_FLOAT_EQ(view->HintShowRect()->Size().x, UIEntityInfoView::HintMinWidth);

    // A tap on the layer hides it; shown again, the same pieces are used.
    Tap(view->HintShowRect());
    EXPECT_FALSE(Shown(view->HintClose()));
    const int children = view->HintContentRect()->GetNode()->ChildCount();
    Tap(maker->InfoBtn());
    EXPECT_EQ(view->HintContentRect()->GetNode()->ChildCount(), children);
    std::set<UiEntityInfoWidget*> reused(first.begin(), first.end());
    for (UiEntityInfoWidget* item : view->HintItems())
        EXPECT_TRUE(reused.contains(item));
    // No formula: the producer, the arrow and the item only, and no division or negative size.
    view->ShowHint({360, 600}, GeneratorChain, 0, PlainChain, 2, nullptr);
    EXPECT_EQ(view->HintItems().size(), 2u);
    EXPECT_TRUE(view->HintAdds().empty());
    EXPECT_GT(view->HintContentRect()->Size().y, 0);
}

TEST_F(EntityInfoTest, ABuyButtonOnlyForAnObtainedItemWithPurchasesLeft) {
    ASSERT_TRUE(flash->TryAddOffer(PlainChain, 1));
    ShopProduct* product = flash->GetProducts().back();
    struct Case {
        KnowState state;
        int bought;
        bool offered;
    };
    const Case cases[] = {
        {KnowState::NotKnown, 0, false}, {KnowState::OrderKnown, 0, false}, {KnowState::Known, 0, true},
        {KnowState::Award, 1, true},     {KnowState::Known, 2, false},
    };
    UIEntityInfoView* view = Open(PlainChain, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.state)) + " bought " + std::to_string(c.bought));
        PlayerDataMgr::SetKnowState(PlainChain, 1, c.state);
        product->record.BuyCount = c.bought;
        view->Rebuild(PlainChain, 0);
        UIEntityInfoNodeWidget* node = view->ChainNodes()[1];
        EXPECT_EQ(Shown(node->ShopBtn()), c.offered);
        if (!c.offered) continue;
        EXPECT_TRUE(Shown(node->BuyGo()));
        EXPECT_FALSE(Shown(node->AdGo()));
        EXPECT_EQ(node->PriceTxt()->Text(), "3");
    }
    // The other levels have no offer.
    EXPECT_FALSE(Shown(view->ChainNodes()[0]->ShopBtn()));
}

TEST_F(EntityInfoTest, APurchaseIsCheckedThenGrantedThenCharged) {
    ASSERT_TRUE(flash->TryAddOffer(PlainChain, 1));
    ShopProduct* product = flash->GetProducts().back();
    PlayerDataMgr::SetKnowState(PlainChain, 1, KnowState::Known);
    PropMgr& props = PropMgr::Instance();
    props.SetProp(PropType::Diamond, 10);
    UIEntityInfoView* view = Open(PlainChain, 0);
    Tap(view->ChainNodes()[1]->ShopBtn());
    EXPECT_EQ(props.GetProp(PropType::Diamond), 7);
    EXPECT_EQ(Cached(PlainChain, 1), 1);
    EXPECT_EQ(product->BuyCount(), 1);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::EntityInfo)) << "rebuilt in place";

    // The last purchase of the period: afterwards the button is gone.
    Tap(view->ChainNodes()[1]->ShopBtn());
    EXPECT_EQ(props.GetProp(PropType::Diamond), 4);
    EXPECT_EQ(Cached(PlainChain, 1), 2);
    EXPECT_FALSE(Shown(view->ChainNodes()[1]->ShopBtn()));

    // A tap that still arrives for a sold-out offer buys and charges nothing.
    view->OnProductClick(view->ChainNodes()[1]->ShownOffer().value_or(EntityInfoOffer{PlainChain, 1}), nullptr);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 4);
    EXPECT_EQ(Cached(PlainChain, 1), 2);

    // The shop refuses (the group is gone since the screen was built): nothing is charged.
    product->record.BuyCount = 0;
    view->Rebuild(PlainChain, 0);
    ASSERT_TRUE(Shown(view->ChainNodes()[1]->ShopBtn()));
    ShopMgr::Instance().Reset();
    Tap(view->ChainNodes()[1]->ShopBtn());
    EXPECT_EQ(props.GetProp(PropType::Diamond), 4);
    EXPECT_EQ(Cached(PlainChain, 1), 2);
    EXPECT_FALSE(Shown(view->ChainNodes()[1]->ShopBtn()));
}

TEST_F(EntityInfoTest, TooLittleOfTheCurrencyClosesForThatCurrencysFlow) {
    ASSERT_TRUE(flash->TryAddOffer(PlainChain, 1));
    ShopProduct* product = flash->GetProducts().back();
    PlayerDataMgr::SetKnowState(PlainChain, 1, KnowState::Known);
    PropMgr& props = PropMgr::Instance();
    struct Case {
        ResourceType currency;
        const char* screen;
    };
    for (const Case& c : {Case{ResourceType::Diamond, "Buy"}, Case{ResourceType::Money, "GetCoins"}}) {
        SCOPED_TRACE(c.screen);
        product->currency = c.currency;
        props.SetProp(PropType::Diamond, 2);
        props.SetProp(PropType::Money, 2);
        UIEntityInfoView* view = Open(PlainChain, 0);
        Engine::LogCapture log;
        Tap(view->ChainNodes()[1]->ShopBtn());
        RunFor(0.5);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
        EXPECT_TRUE(log.Contains(std::string("uiid ") + c.screen)) << log.Dump();
        EXPECT_EQ(props.GetProp(PropType::Diamond), 2);
        EXPECT_EQ(props.GetProp(PropType::Money), 2);
        EXPECT_EQ(Cached(PlainChain, 1), 0);
        UIMgr::Instance().CloseAllExcept({});
        RunFor(0.5);
    }
    // A price of 0 needs no balance and charges nothing.
    product->currency = ResourceType::Diamond;
    product->priceRule = ShopPriceRule::None;
    props.SetProp(PropType::Diamond, 0);
    UIEntityInfoView* view = Open(PlainChain, 0);
    Tap(view->ChainNodes()[1]->ShopBtn());
    EXPECT_EQ(Cached(PlainChain, 1), 1);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 0);
}

TEST_F(EntityInfoTest, ClosingReturnsToTheScreenItCameFrom) {
    struct Case {
        UIId returnTo;
        bool asked;
    };
    for (const Case& c : {Case{UIId::Inventory, true}, Case{UIId::None, false}}) {
        UIEntityInfoView* view = Open(PlainChain, 0, c.returnTo);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ReturnScreen(), c.returnTo);
        Engine::LogCapture log;
        Tap(view->CloseBtn());
        RunFor(0.8);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
        EXPECT_EQ(log.Contains("uiid Inventory") || UIMgr::Instance().IsOpen(UIId::Inventory), c.asked) << log.Dump();
        EXPECT_FALSE(UIMgr::Instance().KeepBackdrop());
        // The bag reopened (in a build with it) is closed again for the next case.
        UIMgr::Instance().Close(UIId::Inventory);
        RunFor(0.8);
    }
    // An item without configuration is logged and leaves the screen as it was.
    UIEntityInfoView* view = Open(PlainChain, 1);
    Engine::LogCapture log;
    view->Rebuild(4242, 0);
    EXPECT_TRUE(log.Contains("4242"));
    EXPECT_EQ(view->ChainNodes().size(), 5u);
}

// --- the node alone ---

class EntityInfoNodeTest : public EntityInfoTest {
protected:
    UIEntityInfoNodeWidget* MakeNode(bool book) {
        Engine::Node* made = Ctx().templates->Spawn(UIEntityInfoNodeWidget::Template, scene->Root());
        auto* node = made->GetOrAdd<UIEntityInfoNodeWidget>();
        node->Init(book);
        return node;
    }
};

TEST_F(EntityInfoNodeTest, BookModeHopsAGiftForAnOpenAwardAndMarksCreatorsByMode) {
    struct Case {
        bool book;
        KnowState state;
        bool hopping;
        bool creatorMark;
    };
    const Case cases[] = {
        {true, KnowState::Known, true, false},   {true, KnowState::Award, false, true},
        {false, KnowState::Known, false, true},  {false, KnowState::Award, false, true},
        {false, KnowState::OrderKnown, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book ? "book " : "screen ") + std::to_string(static_cast<int>(c.state)));
        UIEntityInfoNodeWidget* node = MakeNode(c.book);
        node->Setup(-1, 0, false, false, false, false, true, false, std::nullopt);
        node->SetState(c.state);
        EXPECT_EQ(node->IsHopping(), c.hopping);
        EXPECT_EQ(Shown(node->CreatorGo()), c.creatorMark);
        auto* image = node->EntityImg()->GetNode()->Get<Engine::UiRect>();
        EXPECT_FLOAT_EQ(image->Pivot().y, c.hopping ? 0.0f : 0.5f);
        if (c.hopping) {
            // In step with the clock: the same place one period later.
            StepFrames(3);
            const Engine::Vec2 at = image->AnchorPos();
            RunFor(UIEntityInfoNodeWidget::HopPeriod);
            EXPECT_NEAR(image->AnchorPos().y, at.y, 0.5f);
            // A claimed award stops the hop and shows the item.
            node->SetState(KnowState::Award);
            EXPECT_FALSE(node->IsHopping());
            EXPECT_FLOAT_EQ(image->Pivot().y, 0.5f);
            EXPECT_FLOAT_EQ(image->AnchorPos().y, 0);
        }
    }
}

TEST_F(EntityInfoNodeTest, VideoOffersAndThePriceLayout) {
    PlayerDataMgr::SetKnowState(PlainChain, 1, KnowState::Known);
    UIEntityInfoNodeWidget* node = MakeNode(false);
    // A video offer shows the advert mark, and its button only while a video is ready (none in the tests).
    EntityInfoOffer video{PlainChain, 1, ResourceType::None, 0, AdPlacement::getentitybox, -1};
    node->Setup(-1, 0, false, false, false, false, false, false, video);
    EXPECT_FALSE(Shown(node->ShopBtn()));
    EXPECT_TRUE(Shown(node->AdGo()));
    EXPECT_FALSE(Shown(node->BuyGo()));

    // Price 7 beside an icon 40 wide: the price is at least 20 wide, the two centred together.
    node->CurrencyImg()->GetNode()->Get<Engine::UiRect>()->SetWidth(40);
    EntityInfoOffer priced{PlainChain, 1, ResourceType::Diamond, 7, AdPlacement::None, -1};
    node->Setup(-1, 0, false, false, false, false, false, false, priced);
    ASSERT_TRUE(Shown(node->ShopBtn()));
    EXPECT_EQ(node->PriceTxt()->Text(), "7");
    auto* price = node->PriceTxt()->GetNode()->Get<Engine::UiRect>();
    auto* icon = node->CurrencyImg()->GetNode()->Get<Engine::UiRect>();
    const float pw = price->Size().x;
    EXPECT_GE(pw, UIEntityInfoNodeWidget::MinPriceWidth);
    EXPECT_FLOAT_EQ(icon->AnchorPos().x, 20 - (40 + pw) / 2);
    EXPECT_FLOAT_EQ(price->AnchorPos().x, 40 + pw / 2 - (40 + pw) / 2);
    if (pw == UIEntityInfoNodeWidget::MinPriceWidth) {
        EXPECT_FLOAT_EQ(icon->AnchorPos().x, -10);
        EXPECT_FLOAT_EQ(price->AnchorPos().x, 20);
    }

    // Disabled and next-level items use the dimmed picture and their marks.
    node->Setup(-1, 0, true, false, false, false, false, true, std::nullopt);
    EXPECT_TRUE(Shown(node->DimGo()));
    EXPECT_FALSE(Shown(node->NormalGo()));
    EXPECT_TRUE(Shown(node->DisableFlagGo()));
    EXPECT_TRUE(Shown(node->UpFlagGo()));
    EXPECT_FALSE(Shown(node->ShopBtn()));
}

} // namespace
} // namespace Game::Testing
