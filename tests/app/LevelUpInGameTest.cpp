// The level-up celebration over the board screen of the whole game: after a level rise (which pays the level's
// awards), the experience bar flies out of the resource bar and back, each award flies to its counter or to the
// reward cache, the counters count up to the true totals, and nothing is paid a second time.
#include "tests/app/BoardScreenSession.h"

#include "board/MergeEntity.h"
#include "board/MergeTouchInput.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/map/UILevelUpView.h"
#include "ui/GameUtil.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UITopWidget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

int CachedItems(int id) {
    const auto* cache = MergeGameMgr::Instance().GetCache();
    if (!cache) return 0;
    return static_cast<int>(
        std::count_if(cache->begin(), cache->end(), [id](const MergeEntity* item) { return item && item->Id() == id; }));
}

TEST(LevelUpInGameTest, TheAwardsFlyToTheResourceBarAndAreGrantedOnce) {
    const fs::path data = fs::temp_directory_path() /
                          ("merge-levelup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(data);
    {
        BoardScreenSession::Options options;
        options.data = data;
        BoardScreenSession game(options);
        ASSERT_TRUE(game.Ready());
        auto* bar = GameUtil::GetTopWidget();
        ASSERT_NE(bar, nullptr);

        // Level 2 needs 50 experience and gives 30 energy and a generator (1046-1) on the way to level 3.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
        PropMgr& props = PropMgr::Instance();
        props.SetProp(PropType::Exp, 60);
        const int energyBefore = props.GetProp(PropType::Energy);
        const int cachedBefore = CachedItems(1046);
        ASSERT_TRUE(GameUtil::TryLevelUp(false));
        const int energy = props.GetProp(PropType::Energy);
        ASSERT_EQ(energy, energyBefore + 30);
        ASSERT_EQ(CachedItems(1046), cachedBefore + 1);

        ASSERT_TRUE(UIMgr::Instance().Open(UIId::LevelUp, Args(true)));
        game.Frames(3);
        auto* view = UIMgr::Instance().GetView<UILevelUpView>(UIId::LevelUp);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->TopWidget(), bar);
        // The bar leaves the resource bar: its block there is hidden while the big one flies in from it.
        EXPECT_FALSE(bar->ExpRect()->GetNode()->IsActiveSelf());
        EXPECT_LT(view->ExpRect()->GetNode()->LocalScale().x, 1.0f);
        game.RunFor(1.2);
        EXPECT_FLOAT_EQ(view->ExpRect()->GetNode()->LocalScale().x, 1.0f);
        EXPECT_EQ(view->ShownAwards(), 2);
        EXPECT_TRUE(view->GetFlyTarget(view->AwardWidgets()[1]->Reward()).has_value()) << "the reward cache";
        EXPECT_EQ(view->CurLevelTxt()->Text(), "Level 3");

        view->LevelUpBtn()->onTap.Emit();
        game.RunFor(3);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::LevelUp));
        EXPECT_TRUE(bar->ExpRect()->GetNode()->IsActiveSelf());
        EXPECT_EQ(bar->EnergyLabel()->Text(), std::to_string(energy)) << "counted up to the true total";
        EXPECT_EQ(bar->LevelLabel()->Text(), "3") << "the bar, back in place, shows the new level";
        EXPECT_EQ(props.GetProp(PropType::Energy), energy);
        EXPECT_EQ(CachedItems(1046), cachedBefore + 1);
        EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 3);
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

} // namespace
} // namespace Game::Testing
