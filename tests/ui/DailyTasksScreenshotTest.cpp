// Pictures of the daily tasks screen (four goals, one done) and of the hint banner (a goal just reached) at
// 720 x 1280, drawn by the software renderer, in English and in Chinese, to be looked at by eye. They go to
// $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when run by ctest): daily-tasks-en.png,
// daily-tasks-zh.png, daily-tasks-hint-en.png, daily-tasks-hint-zh.png.
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

DailyTaskSubData Goal(DailyTaskType type, int cur, int max, int id, int level) {
    return {static_cast<int>(type), cur, max, false, id, level, 1};
}

class DailyTasksScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DailyTasksScreenshotTest, TheListAndTheHint) {
    const std::string lang = GetParam();
    const auto texts = ShippedTexts(lang == "zh" ? "SimplifiedChinese" : "English");
    ASSERT_TRUE(texts.contains("DailyTasksDesc"));
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-daily-tasks-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        UiShooter s(data, "#6FA8C8FF");
        ASSERT_TRUE(s.Start());
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ConfigMgr::Instance().Reload();
        DailyTaskData& task = PlayerDataMgr::GetDailyTask();
        task.SubTasks = std::vector<DailyTaskSubData>{
            Goal(DailyTaskType::Merge, 58, 140, 1013, 2), Goal(DailyTaskType::Order, 4, 4, 1012, 1),
            Goal(DailyTaskType::WatchVideo, 2, 5, 1017, 0), Goal(DailyTaskType::UseDiamond, 0, 10, 1014, 0)};
        task.AwardProp = false;
        task.EntityId = 1012;
        task.EntityLv = 2;
        task.Count = 1;

        ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasks));
        s.RunFor(1.2);
        EXPECT_TRUE(s.Shot(dir / ("daily-tasks-" + lang + ".png")));
        UIMgr::Instance().CloseAllExcept({});
        s.RunFor(0.3);

        DailyTaskSubData reached = Goal(DailyTaskType::Order, 4, 4, 1012, 1);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::DailyTasksHint, Args(reached)));
        s.RunFor(1.0);
        EXPECT_TRUE(s.Shot(dir / ("daily-tasks-hint-" + lang + ".png")));
        s.RunFor(3.0);
        UIMgr::Instance().CloseAllExcept({});
        s.Frames(2);
        PlayerDataMgr::ResetCaches();
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("daily-tasks-" + lang + ".png")));
    EXPECT_TRUE(fs::exists(dir / ("daily-tasks-hint-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, DailyTasksScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
