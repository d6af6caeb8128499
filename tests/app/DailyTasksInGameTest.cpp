// The daily tasks and the forced awards in the whole game, headless, through the pointer: a merge on the board
// counts towards today's merge goal, the goal reached pays its award and shows the hint, the card's tap opens
// the daily tasks screen and, once every goal is done, claims the final award once; the first step after local
// midnight makes a new day's tasks. The forced awards stay offered until the confirm button grants them, also
// across a stop of the game while their screen is open, and are granted once.
#include "app/PlayScript.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIForceAwardsView.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "systems/props/PropMgr.h"
#include "systems/rewards/DailyTaskMgr.h"
#include "tests/app/SessionFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIDailyTasksView.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Minute = 60 * 1000;

BoardScreenSession::Options At(const fs::path& data, const char* clock) {
    BoardScreenSession::Options options;
    options.data = data;
    options.beforeStart = [clock](Engine::Context& ctx) { InstallScriptedClock(ctx, *ParseClockStart(clock)); };
    return options;
}

Engine::Vec2 PointOf(Engine::Node* node) {
    Engine::Vec2 point{-1, -1};
    if (node) GameUtil::ScreenPointOf(node->Get<Engine::UiRect>(), point);
    return point;
}

// The open, empty cells of the board, bottom row first.
std::vector<MergeCell*> FreeCells() {
    std::vector<MergeCell*> cells;
    MergeGrid* grid = BoardScreenSession::Grid();
    for (int y = grid->Height() - 1; y >= 0; --y)
        for (int x = 0; x < grid->Width(); ++x)
            if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) cells.push_back(cell);
    return cells;
}

MergeEntity* Place(MergeCell* cell, int id, int level) {
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(id);
    info.set_lv(level);
    return BoardScreenSession::Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
}

// Two items of level 0 placed on free cells a and b, and a drag of the first onto the second.
void MergeTwo(BoardScreenSession& s, MergeCell* a, MergeCell* b) {
    ASSERT_NE(Place(a, 1001, 0), nullptr);
    ASSERT_NE(Place(b, 1001, 0), nullptr);
    s.Frames(30);
    s.Drag(BoardScreenSession::CellPoint(a), BoardScreenSession::CellPoint(b));
}

int CachedCount(int id, int level) {
    int n = 0;
    if (const auto* cache = MergeGameMgr::Instance().GetCache())
        for (const MergeEntity* item : *cache)
            n += item && item->Id() == id && item->Level() == level ? 1 : 0;
    return n;
}

DailyTaskSubData& Goal(DailyTaskType type) {
    for (DailyTaskSubData& sub : *PlayerDataMgr::GetDailyTask().SubTasks)
        if (sub.Type == static_cast<int>(type)) return sub;
    return PlayerDataMgr::GetDailyTask().SubTasks->front();
}

class DailyTasksInGameTest : public SessionFixture<> {
protected:
    DailyTasksInGameTest() : SessionFixture("merge-daily-in-game") {}

    // The board screen's daily task card: the one the board screen made, else one made here in its top strip
    // and wired as the board screen wires its own.
    UIGameDailyNodeWidget* Card(BoardScreenSession& s) {
        Engine::Node* strip = BoardScreenSession::View()->GetNode()->Find(GamePaths::TopContent);
        if (!strip) return nullptr;
        std::vector<UIGameDailyNodeWidget*> found;
        strip->GetInChildren(found, true);
        if (!found.empty()) return found.front();
        Engine::Node* node = ResMgr::Instance()->Spawn(PrefabName::UI_GAME_DAILY_NODE_WIDGET, strip);
        auto* card = node ? node->GetOrAdd<UIGameDailyNodeWidget>() : nullptr;
        if (!card) return nullptr;
        // Above the orders, so that a tap reaches it wherever the strip lays them out.
        card->Rect()->SetAnchorPos({2, 0});
        cardTap = UIBindings::OnTap(card->Btn(), card->Life().Token(), [card] { card->OnTap(); });
        s.Frames(2);
        return card;
    }

    Engine::Subscription cardTap;
};

TEST_F(DailyTasksInGameTest, AGoalCountsItsAwardIsClaimedAndTheTasksResetAtMidnight) {
    BoardScreenSession s(At(data, "2027-01-05T23:40"));
    ASSERT_TRUE(s.Ready());
    ScriptedWallClock* clock = InstalledScriptedClock();
    ASSERT_NE(clock, nullptr);
    // The daily tasks open at the top level only; the next once-a-second step makes today's goals.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
    s.RunFor(1.5);
    ASSERT_EQ(DailyTaskMgr::Instance().GetSubTaskCount(), 4);
    const DateTime firstDay = PlayerDataMgr::GetDailyTask().ResetTime;

    // A merge through the pointer counts one.
    std::vector<MergeCell*> free = FreeCells();
    ASSERT_GE(free.size(), 4u);
    MergeTwo(s, free[0], free[1]);
    s.Frames(30);
    ASSERT_NE(free[1]->GetEntity(), nullptr);
    EXPECT_EQ(free[1]->GetEntity()->Level(), 1);
    EXPECT_EQ(Goal(DailyTaskType::Merge).Cur, 1);

    // The card shows the progress; its tap opens the daily tasks screen with the merge counted.
    UIGameDailyNodeWidget* card = Card(s);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->RefreshFromTasks(false));
    EXPECT_EQ(card->ProgressTxt()->Text(), "0/4");
    s.Tap(PointOf(card->GetNode()));
    s.RunFor(0.6);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyTasks));
    auto* screen = UIMgr::Instance().GetView<UIDailyTasksView>(UIId::DailyTasks);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Rows().size(), 4u);
    EXPECT_EQ(screen->Rows()[0]->BarTxt()->Text(), "1/140");
    EXPECT_EQ(screen->MainBarTxt()->Text(), "0/4");
    s.Tap(PointOf(screen->CloseBtn()->GetNode()));
    s.RunFor(0.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasks));

    // The last merge of the goal pays its item into the cache once and shows the hint.
    Goal(DailyTaskType::Merge).Cur = 139;
    const int mergeAwards = CachedCount(1013, 2);
    MergeTwo(s, free[2], free[3]);
    s.Frames(10);
    EXPECT_EQ(Goal(DailyTaskType::Merge).Cur, 140);
    EXPECT_EQ(CachedCount(1013, 2), mergeAwards + 1);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));
    s.RunFor(3.6);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasksHint));

    // Every goal done: the card's tap claims the final award once and the card closes.
    for (DailyTaskSubData& sub : *PlayerDataMgr::GetDailyTask().SubTasks)
        sub.Cur = sub.Max;
    ASSERT_TRUE(card->RefreshFromTasks(false));
    EXPECT_TRUE(card->CompleteGo()->IsActiveSelf());
    const int finalAwards = CachedCount(1012, 2);
    const Engine::Vec2 cardPoint = PointOf(card->GetNode());
    s.Tap(cardPoint);
    s.RunFor(0.6);
    s.Tap(cardPoint);
    s.RunFor(0.6);
    EXPECT_EQ(CachedCount(1012, 2), finalAwards + 1);
    EXPECT_TRUE(PlayerDataMgr::GetDailyTask().ClaimAward);
    EXPECT_FALSE(card->Shown());
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyTasks));
    s.RunFor(1.2);
    EXPECT_NE(SaveMgr::ReadDailyTask().find("\"ClaimAward\":true"), std::string::npos);

    // Past local midnight the next step makes the new day's goals, unclaimed and at 0.
    const double before = DailyTaskMgr::Instance().GetSecondsToReset();
    ASSERT_GT(before, 0);
    // As the play script's "clock +N": the device clock jumps, and the game clock takes it as a new start.
    clock->Jump(static_cast<std::int64_t>(before * 1000) + Minute);
    GameClock::AnchorClock();
    s.RunFor(1.5);
    const DailyTaskData& today = PlayerDataMgr::GetDailyTask();
    EXPECT_GT(today.ResetTime, firstDay);
    EXPECT_FALSE(today.ClaimAward);
    EXPECT_EQ(DailyTaskMgr::Instance().GetDoneCount(), 0);
    EXPECT_EQ(Goal(DailyTaskType::Merge).Cur, 0);
    EXPECT_TRUE(card->RefreshFromTasks(false));
    EXPECT_EQ(card->ProgressTxt()->Text(), "0/4");
}

// An award paid is on record at once: a game stopped right after it (before the once-a-second save) does not
// pay it again on the next start.
TEST_F(DailyTasksInGameTest, AnAwardPaidJustBeforeAStopIsNotPaidAgain) {
    int goalAwards = 0, finalAwards = 0;
    {
        BoardScreenSession s(At(data, "2027-01-05T20:00"));
        ASSERT_TRUE(s.Ready());
        SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
        s.RunFor(1.5);
        ASSERT_EQ(DailyTaskMgr::Instance().GetSubTaskCount(), 4);
        for (DailyTaskSubData& sub : *PlayerDataMgr::GetDailyTask().SubTasks)
            sub.Cur = sub.Type == static_cast<int>(DailyTaskType::Merge) ? sub.Max - 1 : sub.Max;
        DailyTaskMgr::Instance().MarkChanged();
        s.RunFor(1.2);
        std::vector<MergeCell*> free = FreeCells();
        ASSERT_GE(free.size(), 2u);
        MergeTwo(s, free[0], free[1]);
        UIGameDailyNodeWidget* card = Card(s);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->RefreshFromTasks(false));
        s.Tap(PointOf(card->GetNode()));
        goalAwards = CachedCount(1013, 2);
        finalAwards = CachedCount(1012, 2);
        ASSERT_EQ(goalAwards, 1);
        ASSERT_EQ(finalAwards, 1);
        // The game stops within the same second.
    }
    BoardScreenSession s(At(data, "2027-01-05T20:01"));
    ASSERT_TRUE(s.Ready());
    s.RunFor(1.2);
    EXPECT_TRUE(PlayerDataMgr::GetDailyTask().ClaimAward);
    EXPECT_EQ(Goal(DailyTaskType::Merge).Cur, Goal(DailyTaskType::Merge).Max);
    EXPECT_FALSE(DailyTaskMgr::Instance().ClaimFinalAward());
    std::vector<MergeCell*> free = FreeCells();
    ASSERT_GE(free.size(), 2u);
    MergeTwo(s, free[0], free[1]);
    s.Frames(10);
    EXPECT_EQ(CachedCount(1013, 2), goalAwards);
    EXPECT_EQ(CachedCount(1012, 2), finalAwards);
}

// The growth activity ended with awards unclaimed: what the board screen's pop chain offers.
void EndGrowthWithAwards() {
    SaveMgr::SetInt(PlayerDataKey::GrowUpAcitivityState, 2);
    SaveMgr::SetInt(PlayerDataKey::GrowUpActivityLevel, 5);
    SaveMgr::SetInt(PlayerDataKey::HasPopGrowUpAfterActivity, 1);
}

TEST_F(DailyTasksInGameTest, ForcedAwardsOfferedAgainAfterAStopAndGrantedOnce) {
    int diamonds = 0;
    {
        BoardScreenSession s(At(data, "2027-01-05T12:00"));
        ASSERT_TRUE(s.Ready());
        EndGrowthWithAwards();
        diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
        ASSERT_TRUE(OpenGrowUpForceAwards());
        s.RunFor(0.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
        // The game stops with the screen open.
    }
    {
        BoardScreenSession s(At(data, "2027-01-05T12:10"));
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds);
        EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 0);
        ASSERT_FALSE(GrowUpMgr::Instance().GetUnclaimedAwards().empty());
        // The board screen's pop chain offers them again as the board opens.
        s.RunFor(0.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
        auto* view = UIMgr::Instance().GetView<UIForceAwardsView>(UIId::ForceAwards);
        ASSERT_NE(view, nullptr);
        const Engine::Vec2 confirm = PointOf(view->ConfirmBtn()->GetNode());
        s.Tap(confirm);
        s.Tap(confirm);
        s.RunFor(0.6);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
        EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 1);
    }
    {
        // Granted and recorded: a third start finds both.
        BoardScreenSession s(At(data, "2027-01-05T12:20"));
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
        EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 1);
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
    }
}

// Pictures of the screens over the real board screen, with the game's own fonts and texts: the daily task card
// in the top strip under the daily tasks screen, and the forced awards. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: daily-in-game-en.png, daily-in-game-zh.png, force-awards-in-game-en.png, -zh.png.
class DailyTasksInGameShotTest : public DailyTasksInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DailyTasksInGameShotTest, TheScreensOverTheBoard) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession::Options options = At(data, "2027-01-05T18:30");
    options.lang = lang;
    options.pictures = true;
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(PlayerDataKey::CurLevel, DailyTaskMgr::OpenLevel);
    s.RunFor(1.5);
    ASSERT_EQ(DailyTaskMgr::Instance().GetSubTaskCount(), 4);
    Goal(DailyTaskType::Merge).Cur = 37;
    Goal(DailyTaskType::Order).Cur = 4;
    Goal(DailyTaskType::WatchVideo).Cur = 1;
    UIGameDailyNodeWidget* card = Card(s);
    ASSERT_NE(card, nullptr);
    card->RefreshTexts();
    ASSERT_TRUE(card->RefreshFromTasks(false));
    s.Tap(PointOf(card->GetNode()));
    s.RunFor(1.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyTasks));
    EXPECT_TRUE(s.Shot(shots / ("daily-in-game-" + lang + ".png")));
    UIMgr::Instance().Close(UIId::DailyTasks);
    s.RunFor(0.5);

    SaveMgr::SetInt(PlayerDataKey::GrowUpAcitivityState, 2);
    SaveMgr::SetInt(PlayerDataKey::GrowUpActivityLevel, 9);
    ASSERT_TRUE(OpenGrowUpForceAwards());
    s.RunFor(1.0);
    EXPECT_TRUE(s.Shot(shots / ("force-awards-in-game-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, DailyTasksInGameShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
