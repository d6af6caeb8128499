// Pictures of the item information panel at 720 x 1280, drawn by the software renderer, in English and in
// Chinese, to be looked at by eye: three panels over the board colour, from the bottom up a generator that is
// recharging, nothing selected, and an item in a bubble. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under
// build/tests when run by ctest): info-panel-en.png, info-panel-zh.png.
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameInfoPanel.h"
#include "screens/board/UIGameScreenParts.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// The first (group, level) of the shipped items whose configuration passes the test.
template <class F> std::pair<int, int> FindItem(F&& test) {
    if (const auto& items = ConfigMgr::Instance().Items)
        for (const auto& group : items->list())
            for (int level = 0; level < group.group_size(); ++level)
                if (test(group.group(level))) return {group.id(), level};
    return {0, 0};
}

class InfoPanelScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InfoPanelScreenshotTest, GeneratorNothingAndBubble) {
    const std::string lang = GetParam();
    const auto texts = ShippedTexts(lang == "zh" ? "SimplifiedChinese" : "English");
    ASSERT_TRUE(texts.contains("GameBottomEmptyDesc"));
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-info-panel-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    // The board writes its configuration relative to the working folder: the test's own folder.
    struct Folder {
        fs::path previous = fs::current_path();
        ~Folder() { fs::current_path(previous); }
    } folder;
    {
        UiShooter s(data);
        ASSERT_TRUE(s.Start());
        fs::current_path(data);
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, lang == "zh" ? 3 : 0);
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 10);
        PropMgr::Instance().SetProp(PropType::Energy, 100);

        // A plain board of the shipped items.
        MergeProto::MergeGridConfig gridConfig;
        gridConfig.set_width(7);
        gridConfig.set_height(9);
        for (int i = 0; i < 63; ++i)
            gridConfig.add_cells();
        ConfigMgr::Instance().SaveGridConfig(&gridConfig, "main");
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        mgr.EnterBoardScene();
        mgr.SwitchBoard("main");
        s.Frames(2);
        MergeGrid* grid = mgr.Grid();
        ASSERT_NE(grid, nullptr);

        const auto [generatorId, generatorLevel] = FindItem([](const MergeProto::MergeEntityConfig& c) {
            return c.has_creatorcomp() && c.creatorcomp().showcd() && !c.has_boxcomponentcomp();
        });
        const auto [bubbleId, bubbleLevel] =
            FindItem([](const MergeProto::MergeEntityConfig& c) { return c.has_bubblecomp(); });
        ASSERT_NE(generatorId, 0);
        ASSERT_NE(bubbleId, 0);
        const auto spawn = [grid](int id, int level, int x, int y, bool bubble) {
            MergeProto::MergeSpawnInfoConfig entry;
            entry.set_id(id);
            entry.set_lv(level);
            entry.set_hasbubble(bubble);
            return grid->SpawnAt(entry, x, y, EntityCreateReason::Debug, 0);
        };
        MergeEntity* generator = spawn(generatorId, generatorLevel, 3, 4, false);
        MergeEntity* bubble = spawn(bubbleId, bubbleLevel, 0, 0, true);
        ASSERT_NE(generator, nullptr);
        ASSERT_NE(bubble, nullptr);
        // Production until the generator recharges.
        float remaining = 0, full = 0;
        for (int i = 0; i < 60 && generator->GetCountdown(remaining, full) == CountdownKind::None; ++i) {
            generator->OnTapped();
            s.Frames(1);
        }

        // Three panels, each in a bottom band of its own, from the bottom up.
        Engine::Node* layer = UIViewRoot::Instance()->MiddleCanvas()->GetNode();
        UIGameScreenParts parts;
        parts.owner = UIViewRoot::Instance();
        std::vector<std::unique_ptr<UIGameInfoPanel>> panels;
        const std::array<MergeEntity*, 3> selections = {generator, nullptr, bubble};
        for (int i = 0; i < 3; ++i) {
            nlohmann::json band = nlohmann::json::parse(R"({"name": "bottom_rect",
                "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeOffset": [0, 270]},
                "components": [{"type": "Image", "color": "#00000040"}]})");
            band["rect"]["pos"] = {0, 60 + 300 * i};
            Engine::Node* holder = s.Ctx().templates->SpawnJson(band, layer, "info panel shot");
            Engine::Node* info = s.Ctx().templates->Spawn("UI_GAME_INFO_PANEL", holder);
            ASSERT_NE(info, nullptr);
            auto& panel = panels.emplace_back(std::make_unique<UIGameInfoPanel>(parts, info));
            panel->WireButtons();
            panel->RefreshTexts();
            panel->SelectEntity(selections[i]);
        }
        for (int frame = 0; frame < 6; ++frame) {
            for (auto& panel : panels) {
                panel->RefreshCooldownText(true);
                panel->RefreshUseTimeText();
            }
            s.Frames(1);
        }
        EXPECT_TRUE(s.Shot(dir / ("info-panel-" + lang + ".png")));
        panels.clear();
        mgr.LeaveBoardScene();
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("info-panel-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, InfoPanelScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
