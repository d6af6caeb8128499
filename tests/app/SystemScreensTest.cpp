// The whole game's ways off the board: the back key asks whether to quit (cancel and the back key close the
// question, quit ends the game with what was played written), and the button of a part still to be built
// (the editor) leaves the player on the board with a notice.
#include "tests/app/AppFixture.h"

#include "board/BoardSaveData.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"
#include "screens/board/UIGameView.h"
#include "screens/map/UIExitView.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

class SystemScreensTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(StartToBoard()) << Logs().Dump();
        RunFor(1);
        Logs().Clear();
    }

    static UIExitView* Exit() { return UIMgr::Instance().GetView<UIExitView>(UIId::Exit); }
    static UIGameView* Board() { return UIMgr::Instance().GetView<UIGameView>(UIId::Game); }
    void Back() {
        Ctx().input->Script().KeyTap(Engine::Key::Escape);
        RunScript();
        RunFor(0.5);
    }
    void TapOn(Engine::Component* element) {
        ASSERT_NE(element, nullptr);
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(element->GetNode()->Get<Engine::UiRect>(), point));
        Tap(point);
        RunFor(0.5);
    }
    // A text of the last frame that contains the fragment.
    bool Drawn(std::string_view fragment) const {
        const std::vector<std::string> texts = Draws().Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(fragment) != std::string::npos; });
    }
};

TEST_F(SystemScreensTest, TheBackKeyAsksAndCancelOrTheBackKeyAgainCloses) {
    Back();
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Exit)) << Logs().Dump();
    ASSERT_NE(Exit(), nullptr);
    for (const char* text : {"Quit Game", "Do you really", "Quit", "Cancel"})
        EXPECT_TRUE(Drawn(text)) << text;
    EXPECT_GT(MergeTouchInput::Instance().BlockCount(), 0) << "the board takes no touches under the question";

    TapOn(Exit()->CancelBtn());
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Exit));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    EXPECT_FALSE(Drawn("Do you really"));

    Back();
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Exit));
    Back();
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Exit));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_FALSE(Ctx().platform->QuitRequested());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warn), 0) << Logs().Dump();
}

TEST_F(SystemScreensTest, QuitEndsTheGameWithWhatWasPlayedWritten) {
    // Something played just before: a player value and an item put on the board.
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    ASSERT_NE(grid, nullptr);
    MergeCell* free = nullptr;
    grid->ForEachCell([&free](MergeCell* cell) {
        if (!free && cell->IsFree()) free = cell;
    });
    ASSERT_NE(free, nullptr);
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(1001);
    info.set_lv(2);
    const int x = free->X(), y = free->Y();
    ASSERT_NE(grid->SpawnAt(info, x, y, EntityCreateReason::Debug, 0), nullptr);
    SaveMgr::SetInt(Key::AppOpenTimesToday, 4321);

    Back();
    ASSERT_NE(Exit(), nullptr);
    TapOn(Exit()->ConfirmBtn());
    EXPECT_TRUE(Ctx().platform->QuitRequested());
    EXPECT_TRUE(GetApp().QuitRequested());
    // The app's own loop sees the request at once and ends the way a closed window ends it.
    EXPECT_EQ(GetApp().Run(), 0);
    StopGame();

    const std::optional<std::string> prefs = Engine::Files::ReadText(Ctx().prefs->Path());
    ASSERT_TRUE(prefs);
    const nlohmann::json stored = nlohmann::json::parse(*prefs, nullptr, false);
    ASSERT_TRUE(stored.is_object()) << *prefs;
    EXPECT_NE(prefs->find("4321"), std::string::npos) << *prefs;

    MergeGridData* board = BoardSaveData::ReadBoardFile("main");
    ASSERT_NE(board, nullptr);
    bool found = false;
    for (const auto& cell : board->Cells)
        if (cell->X == x && cell->Y == y && cell->Entity)
            found = cell->Entity->EntityId == 1001 && cell->Entity->EntityLv == 2;
    MergeGridData::Release(board);
    EXPECT_TRUE(found) << "the item put on the board just before quitting";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(SystemScreensTest, ButtonsOfPartsStillToComeLeaveThePlayerOnTheBoardWithANotice) {
    // The editor: its screen is not built, so its scene is not entered.
    UIGameView* board = Board();
    ASSERT_NE(board, nullptr);
    TapOn(board->EditorBtn());
    EXPECT_FALSE(SceneSwitcher::IsSwitching());
    EXPECT_EQ(SceneSwitcher::GetCurrent(), SceneId::Game);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game));
    EXPECT_NE(MergeGameMgr::Instance().Grid(), nullptr);
    EXPECT_TRUE(Drawn("Coming soon!"));
    EXPECT_TRUE(Logs().Contains("SceneSwitcher.SwitchTo Editor refused"));
    RunFor(4);
    EXPECT_FALSE(Drawn("Coming soon!"));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
