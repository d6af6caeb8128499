// Pictures of the forced awards screen (the growth activity's unclaimed awards: five in two rows) and of the
// daily task card in its two states on a strip of the board screen's colours, at 720 x 1280, drawn by the
// software renderer, in English and in Chinese, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots (under build/tests when run by ctest): force-awards-en.png, force-awards-zh.png,
// daily-node-en.png, daily-node-zh.png.
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/UIForceAwardsView.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class ForceAwardsScreenshotTest : public ::testing::TestWithParam<const char*> {};

void SetTasks(int done) {
    DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    task.SubTasks = std::vector<DailyTaskSubData>(4, DailyTaskSubData{1, 0, 5, false, 1012, 1, 1});
    for (int i = 0; i < done; ++i)
        (*task.SubTasks)[static_cast<std::size_t>(i)].Cur = 5;
    task.AwardProp = false;
    task.EntityId = 1012;
    task.EntityLv = 2;
    task.Count = 1;
    task.ClaimAward = false;
}

TEST_P(ForceAwardsScreenshotTest, TheForcedAwardsAndTheDailyCard) {
    const std::string lang = GetParam();
    const auto texts = ShippedTexts(lang == "zh" ? "SimplifiedChinese" : "English");
    ASSERT_TRUE(texts.contains("GrowUpForceAwardDesc"));
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-force-awards-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data, "#6FA8C8FF");
        ASSERT_TRUE(s.Start([](Engine::ComponentRegistry& registry) { RegisterBoardScreen(registry); }));
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();

        const std::vector<ForceAward> awards = {{1, static_cast<int>(PropType::Diamond), 25},
                                                {1, static_cast<int>(PropType::Energy), 30},
                                                {0, 1042, 5},
                                                {0, 1066, 1},
                                                {0, 1048, 4}};
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::ForceAwards,
                                           Args(awards, std::string("GrowUpForceAwardTittle"),
                                                std::string("GrowUpForceAwardDesc"), ActionWrapper{},
                                                EntityGainSource::GrowUpActivity)));
        s.RunFor(0.8);
        EXPECT_TRUE(s.Shot(dir / ("force-awards-" + lang + ".png")));
        UIMgr::Instance().CloseAllExcept({});
        s.RunFor(0.3);

        // Two cards on a band of the top strip's colour: three of four goals done, and all done.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
        Engine::UiRect* middle = UIViewRoot::Instance()->MiddleCanvas();
        ASSERT_NE(middle, nullptr);
        Engine::Node* band = middle->GetNode()->CreateChild("band");
        auto* bandRect = band->Add<Engine::UiRect>();
        bandRect->SetAnchors({0, 1}, {1, 1});
        bandRect->SetPivot({0.5f, 1});
        bandRect->SetSizeOffset({0, 260});
        band->Add<Engine::Image>()->SetColor(Engine::Color::Parse("#3F7FA3FF").value_or(Engine::Color::Black()));
        ResMgr* res = ResMgr::Instance();
        const int dones[] = {3, 4};
        for (int i = 0; i < 2; ++i) {
            Engine::Node* node = res->Spawn(PrefabName::UI_GAME_DAILY_NODE_WIDGET, band);
            ASSERT_NE(node, nullptr);
            auto* card = node->GetOrAdd<UIGameDailyNodeWidget>();
            card->Rect()->SetAnchorPos({40.0f + 180.0f * static_cast<float>(i), -40});
            card->RefreshTexts();
            SetTasks(dones[i]);
            ASSERT_TRUE(card->RefreshFromTasks(false));
        }
        s.RunFor(0.2);
        EXPECT_TRUE(s.Shot(dir / ("daily-node-" + lang + ".png")));
        PlayerDataMgr::ResetCaches();
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("force-awards-" + lang + ".png")));
    EXPECT_TRUE(fs::exists(dir / ("daily-node-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, ForceAwardsScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
