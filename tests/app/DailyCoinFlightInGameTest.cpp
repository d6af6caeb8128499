// The daily tasks' final award of coins in the whole game, headless: the tap on the board screen's card claims
// it, a coin flies from the card's award picture to the coin counter, and the counter is told to count up
// (OnAddProp with the player's coins) only when the coin lands, once.
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFlyIcons.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "tests/app/SessionFixture.h"
#include "ui/GameUtil.h"
#include "ui/UITopWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

float Distance(Engine::Vec2 a, Engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class DailyCoinFlightInGameTest : public SessionFixture<> {
protected:
    DailyCoinFlightInGameTest() : SessionFixture("merge-daily-coin") {}
    void TearDown() override {
        ZEventSystem::Unregist(ZEventType::OnAddProp, this);
        SessionFixture::TearDown();
    }

    std::vector<int> coinCounts; // the amounts of the OnAddProp events for coins
};

TEST_F(DailyCoinFlightInGameTest, TheClaimedCoinsFlyFromTheCardAndCountUpWhenTheyLand) {
    BoardScreenSession::Options options;
    options.data = data;
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
    s.RunFor(1.5);
    ASSERT_EQ(DailyTaskMgr::Instance().GetSubTaskCount(), 4);
    DailyTaskData& task = PlayerDataMgr::GetDailyTask();
    task.AwardProp = true;
    task.EntityId = static_cast<int>(PropType::Money);
    task.Count = 50;
    for (DailyTaskSubData& sub : *task.SubTasks)
        sub.Cur = sub.Max;
    UIGameView* view = BoardScreenSession::View();
    UIGameDailyNodeWidget* card = view->DailyNodeView();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->RefreshFromTasks(false));
    s.Frames(30);
    UIGameFlyIcons* fly = view->FlyIcons();
    ASSERT_NE(fly, nullptr);
    Engine::UiRect* award = card->PropImg()->GetNode()->Get<Engine::UiRect>();
    const Engine::Vec2 start = fly->GetShowPosition(award);
    const Engine::Vec2 end = fly->GetShowPosition(view->TopWidget()->GetFlyTarget(PropType::Money));
    ASSERT_GT(Distance(start, end), 100.0f);

    ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (ArgAt<PropType>(args, 0, PropType::None) == PropType::Money)
                                 coinCounts.push_back(ArgAt<int>(args, 1, -1));
                         }));
    const int coins = PropMgr::Instance().GetProp(PropType::Money);
    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(card->Rect(), point));
    s.Tap(point);
    EXPECT_TRUE(task.ClaimAward);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), coins + 50);

    // On its way: one coin near the card's award, the counter not yet told.
    std::vector<UIGameEntityFlyWidget*> widgets;
    view->Parts().showRect->GetNode()->GetInChildren(widgets, false);
    std::vector<UIGameEntityFlyWidget*> flying;
    for (UIGameEntityFlyWidget* widget : widgets)
        if (widget->GetNode()->LocalScale().x > 0) flying.push_back(widget);
    ASSERT_EQ(flying.size(), 1u);
    const Engine::Vec3 at = flying[0]->GetNode()->LocalPosition();
    EXPECT_LT(Distance({at.x, at.y}, start), 0.2f * Distance(start, end));
    EXPECT_TRUE(coinCounts.empty());

    s.RunFor(0.7);
    EXPECT_EQ(coinCounts, std::vector<int>{coins + 50});
    EXPECT_EQ(flying[0]->GetNode()->LocalScale().x, 0.0f);
    s.RunFor(1.0);
    EXPECT_EQ(coinCounts.size(), 1u);
}

} // namespace
} // namespace Game::Testing
