// A picture of the order strip at 720 x 1280 over a small board of the shipped items, drawn by the software
// renderer in English and in Chinese, to be looked at by eye: three orders, one finished (claim button), one
// partly done (part marks) and one locked. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests
// when run by ctest): orders-strip-en.png, orders-strip-zh.png.
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameOrderStrip.h"
#include "systems/props/PropMgr.h"
#include "tests/ui/UiShooter.h"
#include "ui/UILayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// The test finds nodes by the names and paths in this template, such as top_rect/top_sr and
// viewport/top_content_rect/orders_rect, and uses the results without a null check, so a renamed
// node must be renamed below too. The content is 2400 wide on a 720 wide screen, which leaves room
// to scroll. The ScrollView carries no links to its viewport and content here; the test sets them
// after spawning.
constexpr const char* kScreen = R"({
  "name": "order_shot_screen",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "top_rect", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeOffset": [0, 260]},
     "components": [{"type": "Image", "color": "#3C6E8CFF"}],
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

// Each demand, and the award, is a triple of item id, level and count. Without an award the
// message field stays unset instead of holding zeros. An activateLevel of 0 leaves the activation
// condition unset, so the order is active from the start, while 8 with the player at level 3 gives
// a locked order.
MergeProto::MergeOrderConfig Order(int id, std::vector<std::array<int, 3>> demands, int money,
                                   std::optional<std::array<int, 3>> award, int activateLevel) {
    MergeProto::MergeOrderConfig config;
    config.set_id(id);
    for (const auto& d : demands) {
        auto* entity = config.add_demands();
        entity->set_id(d[0]);
        entity->set_lv(d[1]);
        entity->set_count(d[2]);
    }
    config.set_money(money);
    if (award) {
        config.mutable_award()->set_id((*award)[0]);
        config.mutable_award()->set_lv((*award)[1]);
        config.mutable_award()->set_count((*award)[2]);
    }
    if (activateLevel > 0) {
        config.set_activatetype(static_cast<int>(OrderConditionType::Level));
        config.set_activateparam(activateLevel);
    }
    return config;
}

class OrderScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OrderScreenshotTest, FinishedPartAndLockedOrders) {
    const std::string lang = GetParam();
    // Only "zh" selects the Chinese texts; another parameter value falls back to English. The raw
    // parameter also becomes part of the picture names, so it has to be usable in a file name.
    const auto texts = ShippedTexts(lang == "zh" ? "SimplifiedChinese" : "English");
    ASSERT_TRUE(texts.contains("FinishOrderBtn"));
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-orders-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    // The board writes its configuration below the working folder: the test's own, until it ends.
    struct WorkIn {
        // The member initializer runs before the constructor's body, so previous holds the old
        // folder by the time the path is changed.
        fs::path previous = fs::current_path();
        explicit WorkIn(const fs::path& dir) { fs::current_path(dir); }
        ~WorkIn() { fs::current_path(previous); }
    };
    // Declared outside the block that owns the shooter, so the changed working folder outlasts the
    // shooter and the board teardown. If an assertion returns early, the destructor still puts the
    // old folder back.
    std::optional<WorkIn> work;
    {
        UiShooter s(data);
        work.emplace(data);
        ASSERT_TRUE(s.Start());
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 3);

        // Two plain chains of the shipped content.
        std::vector<int> chains;
        // The orders below use levels 0 to 3 of these chains, hence the demand for more than three
        // entries in a group. The third entry must be mergeable and the first must not be a
        // creator. The search stops at two chains, and with fewer the test fails before the ids
        // are read.
        if (const auto& items = ConfigMgr::Instance().Items) {
            for (const auto& group : items->list()) {
                if (group.group_size() > 3 && group.group(2).has_mergedefaultcomp() &&
                    !group.group(0).has_creatorcomp())
                    chains.push_back(group.id());
                if (chains.size() == 2) break;
            }
        }
        ASSERT_EQ(chains.size(), 2u);
        const int a = chains[0], b = chains[1];

        MergeProto::MergeGridConfig grid;
        grid.set_width(4);
        grid.set_height(3);
        for (int i = 0; i < 12; ++i)
            grid.add_cells();
        ConfigMgr::Instance().SaveGridConfig(&grid, MainBoardName);
        MergeProto::MergeOrderListConfig list;
        *list.add_orders() = Order(101, {{a, 1, 1}, {b, 0, 1}}, 60, std::array<int, 3>{a, 2, 2}, 0);
        *list.add_orders() = Order(102, {{a, 0, 2}, {b, 2, 1}, {a, 3, 1}}, 1250, std::nullopt, 0);
        *list.add_orders() = Order(103, {{b, 1, 1}}, 0, std::array<int, 3>{b, 3, 1}, 8);
        ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("main.order.bytes", MergeProtoUtils::Serialize(list)));
        // The list was just written to disk, so it is reloaded before the board is entered and
        // before GetOrderList hands out the configurations to activate.
        ConfigMgr::Instance().ReloadOrders("main");
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.EnterBoardScene();
        mgr.SwitchBoard(MainBoardName);
        s.Frames(1);
        for (const auto& config : *ConfigMgr::Instance().GetOrderList("main"))
            mgr.ActivateOrder(config, OrderDifficulty::None);
        const auto place = [&mgr](int id, int level, int x, int y) {
            MergeProto::MergeSpawnInfoConfig entry;
            entry.set_id(id);
            entry.set_lv(level);
            mgr.Grid()->SpawnAt(entry, x, y, EntityCreateReason::Debug, 0);
        };
        // These four items decide the first two states. Order 101 wants one a of level 1 and one b
        // of level 0, and both are here, so it is finished. Order 102 finds its two a of level 0
        // but neither b of level 2 nor a of level 3, so it is partly done. Order 103 is locked
        // whatever lies on the board, because it needs level 8 and the player has 3.
        place(a, 1, 0, 0);
        place(b, 0, 1, 0);
        place(a, 0, 2, 0);
        place(a, 0, 3, 0);

        Engine::Node* holder = UIViewRoot::Instance()->MiddleCanvas()->GetNode();
        Engine::Node* screen = s.Ctx().templates->SpawnJson(nlohmann::json::parse(kScreen), holder, "order shot");
        ASSERT_NE(screen, nullptr);
        UIGameScreenParts parts;
        // Sorted and drawn as the interface manager places the board screen (layer 7).
        screen->SetLayerRecursive(RenderLayers::MiddleUI());
        screen->Get<Engine::Canvas>()->SetOwnSorting(true);
        screen->Get<Engine::Canvas>()->SetSortLayer(SortingLayers::UILayers()[6]);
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
        UIGameFlyIcons fly(parts);
        {
            // The strip lives in its own block because it is built on parts and fly, and so has to
            // be destroyed before them and before the board is left.
            UIGameOrderStrip strip(parts, fly);
            // Lays the nodes out from the left with a gap of 12. The position is the node's
            // middle, hence half the width: nodes 300 and 200 wide get x = 150 and x = 300 + 12 +
            // 100 = 412.
            parts.layoutTopStrip = [&strip] {
                float x = 0;
                for (UIGameOrderNodeWidget* node : strip.OrderNodes()) {
                    Engine::UiRect* rect = node->Rect();
                    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
                    rect->SetAnchorPos({x + rect->Size().x / 2, 0});
                    x += rect->Size().x + 12;
                }
            };
            // Rebuilding creates the nodes, refreshing sets their states and sorts them, and only
            // then can the layout place them in their final order.
            strip.RebuildOrders();
            strip.RefreshOrders();
            parts.layoutTopStrip();
            s.RunFor(0.3);
            ASSERT_EQ(strip.OrderNodes().size(), 3u);
            EXPECT_EQ(strip.OrderNodes()[0]->State, OrderState::Finish);
            EXPECT_EQ(strip.OrderNodes()[1]->State, OrderState::PartFinish);
            EXPECT_EQ(strip.OrderNodes()[2]->State, OrderState::InActive);
            EXPECT_TRUE(s.Shot(dir / ("orders-strip-" + lang + ".png")));
            // The third node sits beyond the screen's edge: a second picture with the strip scrolled.
            parts.topContent.Get()->SetAnchorPosX(-420);
            s.RunFor(0.1);
            EXPECT_TRUE(s.Shot(dir / ("orders-strip-scrolled-" + lang + ".png")));
            // The callback holds a reference to the strip, which ends with this block, so it is
            // dropped first.
            parts.layoutTopStrip = {};
        }
        mgr.LeaveBoardScene();
        PlayerDataMgr::ResetCaches();
    }
    // The working folder is still the temporary one, so it is switched back before that folder is
    // deleted. The removal takes an error code, so a file that cannot be deleted does not throw
    // and fail the test.
    work.reset();
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("orders-strip-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
