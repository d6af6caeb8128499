// The order nodes and the order strip of the board screen over a real small board: a node's layout and state
// from the board, its claim button and landing slots; the strip's sort, its state snapshot for the board's
// marks, new orders, and the claim of an order with its bookkeeping.
#include "core/config/MergeProtoUtils.h"
#include "engine/base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/SkeletonImage.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameOrderStrip.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"
#include "ui/UILayers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace Game::Testing {
namespace {

using OrderConfig = MergeProto::MergeOrderConfig;

// Serves for both a demand and an award. Levels count from 0, so {PlainChain, 0, 2} asks for two
// items of the chain's lowest level.
struct Demand {
    int id, level, count;
};

// The constructor's defaults let a test name just the leading values. For example {10,
// {{PlainChain, 3, 1}}, 5} is order 10 wanting one item of level 3 for 5 coins, with no award and
// no lock.
struct OrderDef {
    OrderDef(int id, std::vector<Demand> demands = {}, int money = 0, std::optional<Demand> award = std::nullopt,
             int activateLevel = 0)
        : id(id), demands(std::move(demands)), money(money), award(award), activateLevel(activateLevel) {}
    int id = 0;
    std::vector<Demand> demands;
    int money = 0;
    std::optional<Demand> award;
    int activateLevel = 0; // 0: always active
};

// Optional parts are left unset in the message when the definition lacks them, so the widgets see
// a missing award and not one of id 0. This sets the activation condition, which locks an order
// that is already in the strip; the unlock condition, which decides whether an order joins at all,
// is set by the one test that needs it.
OrderConfig MakeOrder(const OrderDef& def) {
    OrderConfig config;
    config.set_id(def.id);
    for (const Demand& d : def.demands) {
        auto* entity = config.add_demands();
        entity->set_id(d.id);
        entity->set_lv(d.level);
        entity->set_count(d.count);
    }
    config.set_money(def.money);
    if (def.award) {
        config.mutable_award()->set_id(def.award->id);
        config.mutable_award()->set_lv(def.award->level);
        config.mutable_award()->set_count(def.award->count);
    }
    if (def.activateLevel > 0) {
        config.set_activatetype(static_cast<int>(OrderConditionType::Level));
        config.set_activateparam(def.activateLevel);
    }
    return config;
}

// A stand-in of the board screen: a canvas with the top strip (scroll view, content, orders holder) and the
// free layer show_rect, over a 4 x 3 board "main" of the test items, with the screen's parts and a strip.
constexpr const char* kScreen = R"({
  "name": "order_test_screen",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "top_rect", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeOffset": [0, 260]},
     "children": [
       {"name": "top_sr", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeOffset": [0, 176]},
        "components": [{"type": "Image", "color": "#00000000", "hitTarget": true}, {"type": "ScrollView"}],
        "children": [
          {"name": "viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
           "components": [{"type": "ClipRect"}],
           "children": [
             {"name": "top_content_rect", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                   "sizeOffset": [2400, 176]},
              "children": [
                {"name": "orders_rect", "rect": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                                 "pos": [8, 0], "sizeOffset": [2400, 176]}}
              ]}
           ]}
        ]}
     ]},
    {"name": "show_rect", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]}}
  ]
})";

// Builds the screen, the icon flights and the strip anew for each test, on an order list that the
// test fills itself through UseOrders. Tests that need exact positions on screen call LayOut and
// step frames before they tap.
class OrderStripTest : public ConfirmFixture {
protected:
    void SetUp() override {
        ConfirmFixture::SetUp();
        LoadBoard(4, 3);
        // The player's level is the measure for the lock tests: orders that need level 7 or 9 are
        // locked, and an unlock level of 3 counts as reached.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);
        Engine::Node* holder = UIViewRoot::Instance()->MiddleCanvas()->GetNode();
        screen = Ctx().templates->SpawnJson(nlohmann::json::parse(kScreen), holder, "order strip test");
        ASSERT_NE(screen, nullptr);
        // Sorted and drawn as the interface manager places the board screen (layer 7).
        screen->SetLayerRecursive(RenderLayers::MiddleUI());
        screen->Get<Engine::Canvas>()->SetOwnSorting(true);
        screen->Get<Engine::Canvas>()->SetSortLayer(SortingLayers::UILayers()[6]);
        // The parts are filled before the flights and the strip are built, since both are
        // constructed from them. Find results are used without a check, so the names must match
        // the template above.
        parts.owner = screen->Get<Engine::Canvas>();
        parts.canvas = screen->Get<Engine::Canvas>();
        parts.screenRect = screen->Get<Engine::UiRect>();
        parts.showRect = screen->Find("show_rect")->Get<Engine::UiRect>();
        Engine::Node* sr = screen->Find("top_rect/top_sr");
        parts.topStrip = sr->Get<Engine::ScrollView>();
        parts.topContent = sr->Find("viewport/top_content_rect")->Get<Engine::UiRect>();
        parts.ordersRect = sr->Find("viewport/top_content_rect/orders_rect")->Get<Engine::UiRect>();
        parts.topStrip.Get()->SetViewport(sr->Find("viewport")->Get<Engine::UiRect>());
        parts.topStrip.Get()->SetContent(parts.topContent.Get());
        parts.topStrip.Get()->SetAxes(true, false);
        // Counts the layout requests as well as carrying them out, so a test can check that the
        // strip asked for a new layout. The lambda reads the strip member when it is called, which
        // is why it can be set before the strip exists.
        parts.layoutTopStrip = [this] {
            ++layouts;
            LayOut();
        };
        parts.refreshCacheNode = [this](bool) { ++cacheRefreshes; };
        fly = std::make_unique<UIGameFlyIcons>(parts);
        strip = std::make_unique<UIGameOrderStrip>(parts, *fly);
        UISound::SetClickPlayer([this] { ++clicks; });
        StepFrames(1);
    }

    void TearDown() override {
        // The guide hook is static and would otherwise carry over into the next test. The strip
        // goes before the flights because it was built with a reference to them, and both go
        // before the base fixture is torn down.
        UIGameOrderStrip::SetGuideOrderHook({});
        strip.reset();
        fly.reset();
        ConfirmFixture::TearDown();
    }

    // The nodes side by side from the strip's start, in strip order.
    void LayOut() {
        // A node is placed by its middle, 12 apart from its neighbour. Widths of 300 and 200 give
        // x = 150 and x = 412. The widths are read at the time of the call, so nodes whose order
        // has changed need another call.
        float x = 0;
        for (UIGameOrderNodeWidget* node : strip->OrderNodes()) {
            Engine::UiRect* rect = node->Rect();
            rect->SetAnchors({0, 0.5f}, {0, 0.5f});
            rect->SetAnchorPos({x + rect->Size().x / 2, 0});
            x += rect->Size().x + 12;
        }
    }

    // The fixed orders of "main", made current in the order given.
    void UseOrders(const std::vector<OrderDef>& defs) {
        // Writes the list to the configuration file, reloads it, then activates its entries in
        // sequence, so the stored order equals the order of defs. Current orders of an earlier
        // call are not cleared here; a test that calls this again has to clear them itself.
        MergeProto::MergeOrderListConfig list;
        for (const OrderDef& def : defs)
            *list.add_orders() = MakeOrder(def);
        ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", MergeProtoUtils::Serialize(list)));
        ConfigMgr::Instance().GetOrderList("main");
        ConfigMgr::Instance().ReloadOrders("main");
        for (const auto& config : *ConfigMgr::Instance().GetOrderList("main"))
            MergeGameMgr::Instance().ActivateOrder(config, OrderDifficulty::None);
        PlayerDataMgr::SaveOrders("main");
    }

    // One node on its own (not in the strip) showing an order of the current board.
    UIGameOrderNodeWidget* MakeNode() {
        // The node gets the strip's holder as its parent but is not among strip->OrderNodes(), so
        // refreshing the strip does not reach it. The test has to call SetOrder and RefreshState
        // itself. Init comes first, since it gives the node its scroll view and canvas.
        Engine::Node* spawned =
            ResMgr::Instance()->Spawn(PrefabName::UI_GAME_ORDER_NODE_WIDGET, parts.ordersRect.Get()->GetNode());
        EXPECT_NE(spawned, nullptr);
        auto* node = spawned->GetOrAdd<UIGameOrderNodeWidget>();
        node->Init(parts.topStrip.Get(), parts.canvas.Get());
        return node;
    }

    std::vector<int> StripIds() const {
        std::vector<int> ids;
        for (UIGameOrderNodeWidget* node : strip->OrderNodes())
            ids.push_back(node->GetOrderId());
        return ids;
    }

    int Money() const { return PropMgr::Instance().GetProp(PropType::Money); }

    int CountOnBoard(int id, int level) {
        int count = 0;
        // Counts what the cells hold now. Items taken by a claim are no longer counted even while
        // their icons are still flying.
        MergeGameMgr::Instance().Grid()->ForEachCell([&](MergeCell* cell) {
            if (MergeEntity* item = cell->GetEntity(); item && item->Id() == id && item->Level() == level) ++count;
        });
        return count;
    }

    // A plain pointer to the spawned node; TearDown here does not delete it.
    Engine::Node* screen = nullptr;
    UIGameScreenParts parts;
    std::unique_ptr<UIGameFlyIcons> fly;
    std::unique_ptr<UIGameOrderStrip> strip;
    int layouts = 0;
    int cacheRefreshes = 0;
    int clicks = 0;
};

// --- the node ---

TEST_F(OrderStripTest, NodeWidthDemandWidgetsAndRewardsFollowTheOrder) {
    UseOrders({});
    UIGameOrderNodeWidget* node = MakeNode();
    const float w0 = node->InitialSize().x;
    const float w = node->DemandWidth();
    ASSERT_GT(w, 0);
    ASSERT_GT(w0, 0);

    // The expected look for one order. In these cases the normal background appears only when both
    // coins and an award are paid, and partBg covers the rest, including an order that pays
    // nothing. A partScaleX of -1 mirrors the part background, which goes with a shown award.
    struct Case {
        const char* name;
        int demands;
        int money;
        int awardCount; // 0: no award
        bool moneyShown, awardShown, normalBg, partBg, awardBg, moneyBg;
        float partScaleX;
        const char* awardText;
    };
    const Case cases[] = {
        {"five demands, coins only", 5, 120, 0, true, false, false, true, false, true, 1, ""},
        {"three demands on the node that showed five, award only", 3, 0, 1, false, true, false, true, true, false, -1,
         ""},
        {"one demand, both paid", 1, 40, 2, true, true, true, false, false, false, -1, "+2"},
        {"no demands, nothing paid", 0, 0, 0, false, false, false, true, false, false, 1, ""},
    };
    // One node passes through the cases in turn, so their sequence matters: the first has five
    // demands and creates five widgets, and the later ones check that the surplus is hidden and
    // nothing of the previous order remains.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The demands use levels 0 to 4, one each, so no two of them ask for the same item.
        OrderDef def{1, {}, c.money, std::nullopt, 0};
        for (int i = 0; i < c.demands; ++i)
            def.demands.push_back({PlainChain, i % 5, 1});
        if (c.awardCount > 0) def.award = Demand{PlainChain, 2, c.awardCount};
        const OrderConfig config = MakeOrder(def);
        node->SetOrder(&config);

        // The row has a margin of 18 at both ends and a gap of 12 between widgets. The formula
        // adds 12 per widget and takes the last one off: with w = 100 and three demands it is 36 +
        // 336 - 12 = 360, that is 18 + 300 + 24 + 18. The first widget then sits at 18 - 180 =
        // -162 from the middle. With no demands the formula gives 24, and a larger initial width
        // wins.
        const float content = 36 + (w + 12) * static_cast<float>(c.demands) - 12;
        EXPECT_FLOAT_EQ(node->Rect()->Size().x, std::max(w0, content));
        EXPECT_FLOAT_EQ(node->Rect()->Size().y, node->InitialSize().y);
        int shown = 0;
        for (UIGameOrderEntityWidget* widget : node->EntityWidgets())
            shown += widget->GetNode()->IsActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.demands);
        EXPECT_EQ(node->EntityWidgets().size(), 5u) << "widgets are kept, never destroyed";
        if (c.demands > 0) {
            // The row is centred on the node: the first widget starts ML from the row's left end.
            EXPECT_FLOAT_EQ(node->EntityWidgets()[0]->Rect()->AnchorPos().x, 18 - content / 2);
        }
        EXPECT_EQ(node->MoneyRect()->GetNode()->IsActiveSelf(), c.moneyShown);
        EXPECT_EQ(node->AwardRect()->GetNode()->IsActiveSelf(), c.awardShown);
        EXPECT_EQ(node->NormalBgGo()->IsActiveSelf(), c.normalBg);
        EXPECT_EQ(node->AwardAndMoneyBgGo()->IsActiveSelf(), c.normalBg);
        EXPECT_EQ(node->PartBgRect()->GetNode()->IsActiveSelf(), c.partBg);
        EXPECT_FLOAT_EQ(node->PartBgRect()->GetNode()->LocalScale().x, c.partScaleX);
        EXPECT_EQ(node->AwardBgRect()->GetNode()->IsActiveSelf(), c.awardBg);
        EXPECT_EQ(node->MoneyBgRect()->GetNode()->IsActiveSelf(), c.moneyBg);
        // An award of one shows no number, since the expected text is empty; a count of two shows
        // "+2". The text is compared only when the award is shown.
        if (c.awardShown) {
            EXPECT_EQ(node->AwardCountTmpu()->Text(), c.awardText);
            EXPECT_GT(node->AwardRect()->Size().x, 10);
        }
        if (c.moneyShown) {
            EXPECT_EQ(node->MoneyCountTmpu()->Text(), "+" + std::to_string(c.money));
            EXPECT_GT(node->MoneyRect()->Size().x, node->MoneyCountTmpu()->GetNode()->Get<Engine::UiRect>()->Size().x);
        }
        EXPECT_EQ(node->DemandSlots().size(), static_cast<std::size_t>(c.demands))
            << "a node shown again keeps no landing slots of its last order";
    }
}

TEST_F(OrderStripTest, NodeStateFromTheBoardWithItsMarksLockAndClaim) {
    UIGameOrderNodeWidget* node = MakeNode();
    // The board holds two items of level 0 and one of level 1. The five states in the table below
    // follow from these three items and the player's level 3.
    Place(PlainChain, 0, 0, 0);
    Place(PlainChain, 0, 1, 0);
    Place(PlainChain, 1, 2, 0);

    struct Case {
        const char* name;
        OrderDef def;
        OrderState state;
        std::vector<OrderState> marks;
    };
    // A demand's mark also depends on the rest of the order. In the third case level 1 is fully
    // there but gets PartFinish, because level 0 has only two of three; the same demand gets
    // Finish in the second case, where nothing is lacking. In the locked case the wanted item lies
    // on the board, yet the order stays InActive and the mark UnFinish.
    const Case cases[] = {
        {"no demands and active", {1, {}, 10}, OrderState::Finish, {}},
        {"every demand on the board",
         {2, {{PlainChain, 0, 2}, {PlainChain, 1, 1}}, 10},
         OrderState::Finish,
         {OrderState::Finish, OrderState::Finish}},
        {"count 3 with two on the board",
         {3, {{PlainChain, 0, 3}, {PlainChain, 1, 1}}, 10},
         OrderState::PartFinish,
         {OrderState::UnFinish, OrderState::PartFinish}},
        {"nothing on the board", {4, {{PlainChain, 3, 1}}, 10}, OrderState::UnFinish, {OrderState::UnFinish}},
        {"locked by level",
         {5, {{PlainChain, 0, 1}}, 10, std::nullopt, 9},
         OrderState::InActive,
         {OrderState::UnFinish}},
    };
    std::vector<OrderDef> defs;
    for (const Case& c : cases)
        defs.push_back(c.def);
    // Order 6 is not in the table; the freeze check at the end needs it to be known to the board.
    // All orders are made current together before the first node state is read.
    defs.push_back({6, {{PlainChain, 0, 3}}, 10});
    UseOrders(defs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderConfig config = MakeOrder(c.def);
        node->SetOrder(&config);
        EXPECT_EQ(node->State, c.state);
        const bool locked = c.state == OrderState::InActive;
        EXPECT_EQ(node->LockGo()->IsActiveSelf(), locked);
        EXPECT_EQ(node->UnlockGo()->IsActiveSelf(), !locked);
        EXPECT_EQ(node->ClaimShown(), c.state == OrderState::Finish);
        EXPECT_EQ(node->ClaimGo()->IsActiveSelf(), c.state == OrderState::Finish);
        // The two marks exclude each other, and an UnFinish demand shows neither. Only as many
        // widgets are checked as the case lists marks for.
        for (std::size_t i = 0; i < c.marks.size(); ++i) {
            UIGameOrderEntityWidget* widget = node->EntityWidgets()[i];
            EXPECT_EQ(widget->AllCompleteGo()->IsActiveSelf(), c.marks[i] == OrderState::Finish) << i;
            EXPECT_EQ(widget->PartCompleteGo()->IsActiveSelf(), c.marks[i] == OrderState::PartFinish) << i;
        }
        EXPECT_EQ(node->PortraitSg()->GetMaterial() != nullptr, locked) << "a locked order's portrait is grey";
    }

    // An order the board does not know is never offered for a claim the board would refuse.
    const OrderConfig unknown = MakeOrder({99, {{PlainChain, 0, 1}}, 10});
    node->SetOrder(&unknown);
    EXPECT_EQ(node->State, OrderState::UnFinish);
    EXPECT_FALSE(node->ClaimShown());

    // Claiming freezes the state.
    const OrderConfig partly = MakeOrder({6, {{PlainChain, 0, 3}}, 10});
    node->SetOrder(&partly);
    // The item placed next completes the demand, yet RefreshState keeps the old state while
    // IsFinishing is set. Once the flag is cleared, the same call reports Finish. Without the
    // freeze, a refresh during a claim could change the node's state while its items are in
    // flight.
    node->IsFinishing = true;
    Place(PlainChain, 0, 3, 0);
    node->RefreshState();
    EXPECT_EQ(node->State, OrderState::UnFinish);
    node->IsFinishing = false;
    node->RefreshState();
    EXPECT_EQ(node->State, OrderState::Finish);
}

TEST_F(OrderStripTest, NodeTextsLockLevelAndClaimHint) {
    UseOrders({});
    UIGameOrderNodeWidget* node = MakeNode();
    // Level 7 is above the player's 3, so the order is locked and the number on the lock is the
    // required level itself. The claim label is expected to show the text key.
    const OrderConfig locked = MakeOrder({1, {{PlainChain, 0, 1}}, 10, Demand{PlainChain, 1, 1}, 7});
    node->SetOrder(&locked);
    node->RefreshTexts();
    EXPECT_EQ(node->UnlockLevelTmpu()->Text(), "7");
    EXPECT_EQ(node->ClaimTmpu()->Text(), "FinishOrderBtn");
    EXPECT_EQ(node->HintCount(), 0) << "a locked order shows no claim and plays no hint";
    EXPECT_EQ(node->AwardId(), PlainChain);

    // The hint belongs to the change from hidden to shown. The second call finds the claim already
    // on and adds nothing; switching off and on again brings the count to 2.
    node->ShowClaim(true);
    node->ShowClaim(true);
    EXPECT_EQ(node->HintCount(), 1) << "switching the claim on twice plays the hint once";
    node->ShowClaim(false);
    node->ShowClaim(true);
    EXPECT_EQ(node->HintCount(), 2);

    // An award without configuration shows the null picture and its tap opens nothing.
    const OrderConfig unknown = MakeOrder({2, {}, 0, Demand{987654, 0, 1}});
    node->SetOrder(&unknown);
    EXPECT_EQ(node->AwardId(), 0);
    EXPECT_EQ(node->AwardImg()->SpriteId(), ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_NULL));
}

TEST_F(OrderStripTest, LandingSlotsTakeNoMoreThanTheDemandedCount) {
    UseOrders({});
    UIGameOrderNodeWidget* node = MakeNode();
    // The demand for two items of level 0 gives two landings on the same widget, so two takes
    // return the same rectangle and the third returns null and logs. The level 1 demand keeps its
    // own count and can still be taken after the other is used up.
    const OrderConfig config = MakeOrder({1, {{PlainChain, 0, 2}, {PlainChain, 1, 1}}, 10});
    node->SetOrder(&config);
    Engine::UiRect* first = node->TakeDemandTarget(PlainChain, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, node->EntityWidgets()[0]->CenterRect());
    EXPECT_EQ(node->TakeDemandTarget(PlainChain, 0), first);
    Engine::LogCapture logs;
    EXPECT_EQ(node->TakeDemandTarget(PlainChain, 0), nullptr);
    EXPECT_TRUE(logs.Contains("ooooooops!!!!!!!!"));
    EXPECT_EQ(node->TakeDemandTarget(PlainChain, 1), node->EntityWidgets()[1]->CenterRect());
    EXPECT_EQ(node->FindEntityWidget(PlainChain, 1), node->EntityWidgets()[1]);
    EXPECT_EQ(node->FindEntityWidget(PlainChain, 4), nullptr);
    // Disposing drops the remaining slots and the claiming flag, so a node that goes back to the
    // pool carries nothing over to its next order.
    node->Dispose();
    EXPECT_TRUE(node->DemandSlots().empty());
    EXPECT_FALSE(node->IsFinishing);
}

TEST_F(OrderStripTest, ADynamicOrderRecordsItsClaimOnlyWhenItChanges) {
    struct Call {
        int orderId;
        bool shown;
        std::string time;
    };
    std::vector<Call> calls;
    // The recorder is static and writes into a local vector, so it is cleared at the end of the
    // test before the vector goes away.
    UIGameOrderNodeWidget::SetClaimShownRecorder([&calls](int orderId, bool shown, const std::string& time) {
        calls.push_back({orderId, shown, time});
    });
    constexpr int id = 910001;
    const OrderConfig config = MakeOrder({id, {{PlainChain, 2, 1}}, 10});
    // A dynamic order needs both an entry in the list and a record. The record says the claim is
    // not shown, which matches the empty board, so the first SetOrder has nothing to write.
    PlayerDataMgr::GetDynamicOrders("main").push_back(config);
    PlayerDataMgr::AddDynamicOrderRecord(id, 1, 1, 1.0f, "100-3", "", 10, "2026-12-30 10:00:00");
    UIGameOrderNodeWidget* node = MakeNode();
    node->SetOrder(&config);
    EXPECT_TRUE(calls.empty()) << "the record already says the claim is off";

    // The level 2 item completes the order. RefreshState runs twice on purpose: the first call
    // records the change, the second finds the claim already on.
    MergeEntity* item = Place(PlainChain, 2, 0, 0);
    node->RefreshState();
    node->RefreshState();
    ASSERT_EQ(calls.size(), 1u) << "written once when the claim comes on, not again while it stays on";
    EXPECT_EQ(calls[0].orderId, id);
    EXPECT_TRUE(calls[0].shown);
    EXPECT_EQ(calls[0].time.size(), std::string("yyyy-MM-dd HH:mm:ss").size());

    // The recorder here writes nothing: the record still says off, so going off needs no write, and coming on
    // again does.
    item->Destroy(false);
    StepFrames(1);
    node->RefreshState();
    EXPECT_EQ(calls.size(), 1u);
    Place(PlainChain, 2, 1, 0);
    node->RefreshState();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].shown);
    UIGameOrderNodeWidget::SetClaimShownRecorder({});
}

// --- the strip ---

TEST_F(OrderStripTest, SortPutsTheGuideOrderFirstThenByStateThenHigherIdsFirst) {
    // Levels 0 and 1 are on the board. That finishes orders 11 and 13, does half of 12, leaves 10
    // and 15 unfinished, and 14 is locked by level 9. After the refresh the groups are 13, 11,
    // then 12, then 15, 10, then 14. The item at (0, 0) is wanted by 11, which is finished, and by
    // 12, which is partly done, so its mark is Finish.
    Place(PlainChain, 0, 0, 0);
    Place(PlainChain, 1, 1, 0);
    UseOrders({
        {10, {{PlainChain, 3, 1}}, 5},                     // unfinished
        {11, {{PlainChain, 0, 1}}, 5},                     // finished
        {12, {{PlainChain, 0, 1}, {PlainChain, 4, 1}}, 5}, // partly
        {13, {{PlainChain, 1, 1}}, 5},                     // finished
        {14, {{PlainChain, 2, 1}}, 5, std::nullopt, 9},    // locked
        {15, {{PlainChain, 3, 1}}, 5},                     // unfinished
    });
    strip->RebuildOrders();
    EXPECT_EQ(StripIds(), (std::vector<int>{10, 11, 12, 13, 14, 15})) << "the stored order";
    strip->RefreshOrders();
    EXPECT_EQ(StripIds(), (std::vector<int>{13, 11, 12, 15, 10, 14}));
    EXPECT_EQ(strip->SnapshotCount(), 6) << "one record per node";

    // The guide order is the locked one, which would otherwise come last, so its move to the front
    // shows that the hook outranks the state. The other five keep their sequence.
    UIGameOrderStrip::SetGuideOrderHook([] { return 14; });
    strip->RefreshOrders();
    EXPECT_EQ(StripIds(), (std::vector<int>{14, 13, 11, 12, 15, 10}));
    EXPECT_EQ(strip->SnapshotCount(), 6);

    // The board marks its items with the best state of the orders that want them.
    EXPECT_EQ(MergeGameMgr::Instance().Grid()->GetCell(0, 0)->GetEntity()->OrderMark(), OrderState::Finish);
}

TEST_F(OrderStripTest, MoreFinishedOrdersScrollTheStripBackToItsStart) {
    UseOrders({{1, {{PlainChain, 0, 1}}, 5}, {2, {{PlainChain, 2, 1}}, 5}, {3, {{PlainChain, 3, 1}}, 5}});
    strip->RebuildOrders();
    // This refresh sets the number of finished orders that later ones are compared with. The next
    // refresh finds no more of them and leaves the scroll at -300; the level 2 item then finishes
    // order 2, and the rise brings the strip back to 0.
    strip->RefreshOrders();
    parts.topContent.Get()->SetAnchorPosX(-300);
    strip->RefreshOrders();
    EXPECT_FLOAT_EQ(parts.topContent.Get()->AnchorPos().x, -300) << "nothing new finished";
    Place(PlainChain, 2, 0, 0);
    strip->RefreshOrders();
    EXPECT_FLOAT_EQ(parts.topContent.Get()->AnchorPos().x, 0);
}

TEST_F(OrderStripTest, RebuildReusesPooledNodesAndNewOrdersJoin) {
    UseOrders({{1, {{PlainChain, 0, 1}}, 5}, {2, {{PlainChain, 1, 1}}, 5}});
    strip->RebuildOrders();
    ASSERT_EQ(strip->OrderNodes().size(), 2u);
    // Copied by value, because the rebuild changes the strip's own list. The later search compares
    // node addresses, which shows that the nodes were reused and not spawned again.
    const std::vector<UIGameOrderNodeWidget*> first = strip->OrderNodes();
    strip->RebuildOrders();
    EXPECT_EQ(strip->OrderNodes().size(), 2u);
    EXPECT_EQ(strip->PooledCount(), 0);
    for (UIGameOrderNodeWidget* node : strip->OrderNodes())
        EXPECT_NE(std::find(first.begin(), first.end(), node), first.end()) << "a pooled node is taken again";
    // Released nodes stay alive in the pool and are hidden by a scale of 0, so the old pointers
    // can still be read here.
    strip->ReleaseAll();
    EXPECT_TRUE(strip->OrderNodes().empty());
    EXPECT_EQ(strip->PooledCount(), 2);
    EXPECT_FLOAT_EQ(first[0]->GetNode()->LocalScale().x, 0);

    // A fixed order whose unlock level is reached joins at the next poll.
    strip->RebuildOrders();
    // The reload replaces the whole list, so the current entries are copied first and the new
    // order is appended. Its unlock level of 3 equals the player's level, which is enough.
    MergeProto::MergeOrderListConfig list;
    for (const auto& config : *ConfigMgr::Instance().GetOrderList("main"))
        *list.add_orders() = config;
    OrderConfig later = MakeOrder({3, {{PlainChain, 2, 1}}, 5});
    later.set_unlocktype(static_cast<int>(OrderConditionType::Level));
    later.set_unlockparam(3);
    *list.add_orders() = later;
    ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", MergeProtoUtils::Serialize(list)));
    ConfigMgr::Instance().ReloadOrders("main");
    // UseOrders is not called again, so order 3 is not current yet. The poll itself has to
    // activate it, append it to the strip and ask for a layout.
    const int before = layouts;
    strip->PollNewOrders();
    EXPECT_EQ(StripIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_GT(layouts, before);
}

TEST_F(OrderStripTest, ClaimThroughTheButtonTakesTheItemsPaysAndReleasesTheNode) {
    // Order 7 wants levels 0 and 1, which are both here, so it is finished. The level 3 item is
    // wanted by neither order and shows that a claim takes only what is demanded. Order 8 stays
    // unfinished, and its node remains in the strip.
    Place(PlainChain, 0, 0, 0);
    Place(PlainChain, 1, 1, 1);
    Place(PlainChain, 3, 2, 2);
    UseOrders(
        {{7, {{PlainChain, 0, 1}, {PlainChain, 1, 1}}, 40, Demand{PlainChain, 2, 2}}, {8, {{PlainChain, 4, 1}}, 5}});
    strip->RebuildOrders();
    strip->RefreshOrders();
    // The tap goes to a real screen position. The nodes have to be placed, and the frames run,
    // before the button's point is computed.
    LayOut();
    StepFrames(2);
    UIGameOrderNodeWidget* node = strip->FindOrderNode(7);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->State, OrderState::Finish);
    const int money = Money();

    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(node->ClaimBtn()->GetNode()->Get<Engine::UiRect>(), point));
    Tap(point);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(strip->ClaimRunning());
    EXPECT_TRUE(node->IsFinishing);
    EXPECT_FALSE(node->ClaimShown());
    // The bookkeeping is done at the tap: the items are off the board, the coins are paid and the
    // order is gone from the player's data. Only the node waits in the strip for the flights,
    // which is why FindOrderNode still finds it.
    EXPECT_EQ(CountOnBoard(PlainChain, 0), 0);
    EXPECT_EQ(CountOnBoard(PlainChain, 1), 0);
    EXPECT_EQ(CountOnBoard(PlainChain, 3), 1) << "items the order does not want stay";
    EXPECT_EQ(Money(), money + 40);
    for (const OrderDemandSlot* slot : node->DemandSlots())
        EXPECT_EQ(slot->count, 0) << "every item flies into its demand";
    EXPECT_FALSE(PlayerDataMgr::FindOrder(7, "main"));

    strip->PollNewOrders();
    EXPECT_EQ(strip->OrderNodes().size(), 2u) << "no polling while a claim runs";
    strip->ClaimOrder(node, nullptr, false);
    EXPECT_TRUE(node->IsFinishing) << "a second claim of a node being claimed changes nothing";
    EXPECT_EQ(strip->FindOrderNode(7), node);

    // By now the items have landed. The node is back in the pool, and the cache node was refreshed
    // once. The claim itself still counts as running until the further second below has passed.
    RunFor(2.0);
    EXPECT_EQ(strip->FindOrderNode(7), nullptr);
    EXPECT_EQ(strip->PooledCount(), 1);
    EXPECT_EQ(cacheRefreshes, 1);
    EXPECT_TRUE(node->DemandSlots().empty());
    EXPECT_FALSE(node->IsFinishing);
    RunFor(1.0);
    EXPECT_FALSE(strip->ClaimRunning()) << "the claim ends 1 s after its node was released";
}

TEST_F(OrderStripTest, TheSkipButtonOfTheOrderIdLabelCompletesAtOnce) {
    // Set before the nodes are built, since the order id label with its skip button is expected to
    // be visible on them. The order has one of its two demands on the board, so a normal claim is
    // not possible.
    SaveMgr::SetInt(PlayerDataKey::ShowOrderEdit, 1);
    Place(PlainChain, 0, 0, 0);
    UseOrders({{60, {{PlainChain, 0, 1}, {PlainChain, 3, 1}}, 25}});
    strip->RebuildOrders();
    strip->RefreshOrders();
    LayOut();
    StepFrames(2);
    UIGameOrderNodeWidget* node = strip->FindOrderNode(60);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->State, OrderState::PartFinish);
    ASSERT_TRUE(node->OrderIdTmpu()->GetNode()->IsActiveSelf());
    EXPECT_EQ(node->OrderIdTmpu()->Text(), "订单ID:60");
    const int money = Money();

    // The claim area of an unfinished order claims nothing.
    node->OnClaimTap();
    EXPECT_FALSE(strip->ClaimRunning());

    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(node->OrderSkipBtn()->GetNode()->Get<Engine::UiRect>(), point));
    // Skipping ignores the missing level 3 item and pays the full 25 coins.
    Tap(point);
    EXPECT_TRUE(strip->ClaimRunning());
    EXPECT_EQ(Money(), money + 25);
    EXPECT_EQ(CountOnBoard(PlainChain, 0), 1) << "a skipped order takes nothing from the board";
    EXPECT_EQ(clicks, 2);
}

TEST_F(OrderStripTest, ClaimBookkeepingTable) {
    struct Case {
        const char* name;
        bool force;
        bool itemsOnBoard;
        bool slotsTaken; // the node's slots were used up before the claim
        bool completed;
        int itemsLeft;
        bool logsMissingSlot;
    };
    // Each order wants two items of level 0. The first case has one on the board and is refused.
    // The second is forced and pays 30 coins with both items left. In the third the items are
    // taken and the coins paid although no landing slot is free; only the flight is left out, with
    // a log line.
    const Case cases[] = {
        {"refused: the items are not all on the board", false, false, false, false, 1, false},
        {"skip: completes without taking items", true, true, false, true, 2, false},
        {"a flight without a slot is skipped", false, true, true, true, 0, true},
    };
    int orderId = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh id for each case (21, 22, 23) keeps FindOrderNode from finding a node of the
        // case before.
        ++orderId;
        MergeGameMgr::Instance().Grid()->ForEachCell([](MergeCell* cell) {
            if (MergeEntity* item = cell->GetEntity()) item->Destroy(false);
        });
        StepFrames(1);
        Place(PlainChain, 0, 0, 0);
        if (c.itemsOnBoard) Place(PlainChain, 0, 1, 0);
        // UseOrders only adds to the current orders, so a refused order of the previous case would
        // otherwise stay in the strip.
        PlayerDataMgr::GetOrders("main").clear();
        UseOrders({{orderId, {{PlainChain, 0, 2}}, 30}});
        strip->RebuildOrders();
        strip->RefreshOrders();
        UIGameOrderNodeWidget* node = strip->FindOrderNode(orderId);
        ASSERT_NE(node, nullptr);
        // The demand's count is 2, so two takes use up its slots. This happens before the log
        // capture starts, so only messages of the claim are checked.
        if (c.slotsTaken) {
            node->TakeDemandTarget(PlainChain, 0);
            node->TakeDemandTarget(PlainChain, 0);
        }
        const int money = Money();
        Engine::LogCapture logs;
        strip->ClaimOrder(node, nullptr, c.force);
        EXPECT_EQ(Money(), money + (c.completed ? 30 : 0));
        EXPECT_EQ(strip->ClaimRunning(), c.completed);
        EXPECT_EQ(CountOnBoard(PlainChain, 0), c.itemsLeft);
        EXPECT_EQ(logs.Contains(fmt::format("找不到要飞往的UI，ID {0} Lv {1}", PlainChain, 0)), c.logsMissingSlot);
        if (!c.completed) {
            EXPECT_FALSE(node->IsFinishing) << "a refused claim leaves the node claimable again";
            EXPECT_EQ(strip->FindOrderNode(orderId), node);
        }
        // Long enough for the flights, the release of the node and the closing second of a
        // completed claim. After a refusal the node must still be in the strip.
        RunFor(3.0);
        EXPECT_FALSE(strip->ClaimRunning());
        EXPECT_EQ(strip->FindOrderNode(orderId) == nullptr, c.completed);
    }
}

TEST_F(OrderStripTest, ClaimFromTheBoardUsesTheTappedItem) {
    // Both items fit order 30, so the board alone cannot tell which one to take. After the claim
    // the tapped item at (3, 2) is gone and the one at (0, 0), which comes first, is untouched.
    MergeEntity* first = Place(PlainChain, 1, 0, 0);
    MergeEntity* second = Place(PlainChain, 1, 3, 2);
    UseOrders({{30, {{PlainChain, 1, 1}}, 10}, {31, {{PlainChain, 4, 1}}, 10}});
    strip->RebuildOrders();
    strip->RefreshOrders();
    EXPECT_FALSE(strip->ClaimOrderWithEntity(nullptr));
    // Orders 30 and 31 want levels 1 and 4, so an item of level 3 belongs to neither and the call
    // returns false without starting a claim.
    MergeEntity* unwanted = Place(PlainChain, 3, 1, 1);
    EXPECT_FALSE(strip->ClaimOrderWithEntity(unwanted));
    ASSERT_TRUE(strip->ClaimOrderWithEntity(second));
    EXPECT_EQ(At(0, 0), first);
    EXPECT_EQ(At(3, 2), nullptr);
    EXPECT_FALSE(strip->ClaimOrderWithEntity(first)) << "the order is being claimed already";
}

TEST_F(OrderStripTest, ANodeTakenAgainDuringAClaimIsLeftToItsNewOrder) {
    Place(PlainChain, 0, 0, 0);
    UseOrders({{50, {{PlainChain, 0, 1}}, 10}, {51, {{PlainChain, 4, 1}}, 10}});
    auto& current = PlayerDataMgr::GetOrders("main");
    // A copy, because pop_back destroys the element. Order 51 is held back so that the strip
    // starts with a single node, which leaves the claimed node as the one in the pool when 51 is
    // added later.
    const MergeOrderData later = current.back();
    current.pop_back();
    strip->RebuildOrders();
    strip->RefreshOrders();
    UIGameOrderNodeWidget* claimed = strip->FindOrderNode(50);
    strip->ClaimOrder(claimed, nullptr, false);
    ASSERT_TRUE(strip->ClaimRunning());
    // Stops in the middle of the claim, so the sequence still has its release step ahead when the
    // node changes hands.
    RunFor(0.1);
    // The screen hides and shows again while the claim flies, with a new order: the claimed node serves it.
    current.push_back(later);
    // The claim has already removed order 50 from the player's data, so the rebuild sees just
    // order 51 and takes the claimed node from the pool for it.
    strip->ReleaseAll();
    strip->RebuildOrders();
    ASSERT_EQ(StripIds(), (std::vector<int>{51}));
    ASSERT_EQ(strip->OrderNodes()[0], claimed);
    // The old claim runs to its end here. It must notice that the node now shows another order and
    // not release it; a released node would have a scale of 0 and be gone from the strip.
    RunFor(3.0);
    EXPECT_FALSE(strip->ClaimRunning());
    EXPECT_EQ(strip->FindOrderNode(51), claimed);
    EXPECT_FLOAT_EQ(claimed->GetNode()->LocalScale().x, 1);
}

TEST_F(OrderStripTest, AStripDestroyedMidClaimEndsItsSequence) {
    Place(PlainChain, 0, 0, 0);
    UseOrders({{40, {{PlainChain, 0, 1}}, 10}});
    strip->RebuildOrders();
    strip->RefreshOrders();
    strip->ClaimOrder(strip->FindOrderNode(40), nullptr, false);
    ASSERT_TRUE(strip->ClaimRunning());
    // Destroys the strip while its claim still has steps waiting. The three seconds that follow
    // cover the time in which they would have run, so a step that still used the strip would touch
    // freed memory. TearDown resets the pointer again, which does nothing on an empty one.
    strip.reset();
    RunFor(3.0);
    SUCCEED() << "nothing reached the destroyed strip";
}

} // namespace
} // namespace Game::Testing
