// Pictures of the guide screen in the whole game, drawn by the software renderer at 720 x 1280 in English and in
// Chinese, to be looked at by eye: a forced board step over the board screen (the veil with its hole over two
// equal items, the hand dragging one onto the other, the text), the first dialogue line with its portrait, and a
// step that lifts the town map's play button above the veil. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots
// (under build/tests when run by ctest): guide-board-<lang>.png, guide-dialog-<lang>.png, guide-map-<lang>.png.
#include "tests/app/SessionFixture.h"

#include "board/MergeEntity.h"
#include "board/MergeTouchInput.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "guide/GuideMgr.h"
#include "map/MergeMapMgr.h"
#include "proto/merge_config.pb.h"
#include "screens/map/UIMainView.h"
#include "tests/ui/UiShooter.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UIGuideView.h"
#include "ui/UIGuideWidgets.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// The guide texts the pictures show, as the content gives them (the shipped table's own entries win).
struct GuideText {
    const char* key;
    const char* en;
    const char* zh;
};
constexpr GuideText kTexts[] = {
    {"guide_100002", "Drag one Flour onto the other to merge!", "把面粉拖到另一袋面粉上合成！"},
    {"guide_100016", "Back to the board for more orders.", "回到棋盘，完成更多订单。"},
};

// The shipped guide-text table with the texts above where it lacks them, in the game's configuration folder.
void WriteGuideTexts(const fs::path& data) {
    std::ifstream in(fs::path(Engine::Testing::SourceAssetsDir()) / "config" / "src" / "guide_lan.txtpb");
    std::stringstream source;
    source << in.rdbuf();
    MergeProto::MergeGuideLanguage table;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(source.str(), &table));
    for (const GuideText& text : kTexts) {
        const bool has = std::any_of(table.lans().begin(), table.lans().end(),
                                     [&](const auto& node) { return node.key() == text.key; });
        if (has) continue;
        auto* node = table.add_lans();
        node->set_key(text.key);
        for (int language = 0; language < 10; ++language)
            node->add_descs(language == 3 ? text.zh : text.en);
    }
    fs::create_directories(data / "Config");
    std::ofstream out(data / "Config" / "guide_lan.bytes", std::ios::binary);
    out << MergeProtoUtils::Serialize(table);
}

class GuideScreenShotTest : public LanguageShotFixture {
protected:
    GuideScreenShotTest() : LanguageShotFixture("merge-guide-shots") {}
    void SetUp() override {
        LanguageShotFixture::SetUp();
        WriteGuideTexts(data);
    }
    static UIGuideView* Guide() { return UIMgr::Instance().GetView<UIGuideView>(UIId::Guide); }
    // Whatever the guide itself shows at the start is closed first: the pictures show the steps asked for here.
    // From the board to the town map by the board's map button, through the loading curtain.
    static void GoToMap(BoardScreenSession& game) {
        ASSERT_TRUE(game.TapMapButton());
        game.RunFor(3.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    }
    static void CloseRunningGuide(BoardScreenSession& game) {
        if (UIMgr::Instance().IsOpen(UIId::Guide)) UIMgr::Instance().Close(UIId::Guide);
        game.RunFor(0.3);
    }
};

TEST_P(GuideScreenShotTest, AForcedMergeOverTheBoard) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    CloseRunningGuide(game);
    MergeGrid* grid = BoardScreenSession::Grid();
    // Two neighbouring equal items, else the first two items side by side.
    MergeCell* first = nullptr;
    MergeCell* second = nullptr;
    grid->ForEachCell([&](MergeCell* cell) {
        if (second || !cell || !cell->GetEntity()) return;
        MergeCell* right = grid->GetCell(cell->X() + 1, cell->Y());
        MergeEntity* a = cell->GetEntity();
        MergeEntity* b = right ? right->GetEntity() : nullptr;
        if (b && a->Id() == b->Id() && a->Level() == b->Level()) {
            first = cell;
            second = right;
        }
    });
    if (!second) {
        grid->ForEachCell([&](MergeCell* cell) {
            if (second || !cell || !cell->GetEntity()) return;
            MergeCell* right = grid->GetCell(cell->X() + 1, cell->Y());
            if (right && right->GetEntity()) {
                first = cell;
                second = right;
            }
        });
    }
    ASSERT_NE(second, nullptr);
    const Engine::Vec2 a = BoardScreenSession::CellPoint(first), b = BoardScreenSession::CellPoint(second);
    const float half = (b.x - a.x) / 2;

    GuideParam param;
    param.kind = GuideKind::EntityMerge;
    param.handFrom = {a.x, a.y, 0};
    param.handTo = {b.x, b.y, 0};
    param.areaTopLeft = {a.x - half, a.y + half, 0};
    param.areaBottomRight = {b.x + half, b.y - half, 0};
    param.text = "guide_100002";
    param.textPosY = 420;
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
    game.RunFor(0.8);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->TextBox()->Text()->Text(), GetParam() == std::string("zh") ? kTexts[0].zh : kTexts[0].en);
    EXPECT_TRUE(game.Shot(Picture("guide-board")));

    // The board takes the drag through the hole while the hand shows it.
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
}

TEST_P(GuideScreenShotTest, TheFirstDialogueLine) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    CloseRunningGuide(game);
    GuideParam param;
    param.kind = GuideKind::Dialog;
    param.dialogId = 1;
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
    game.RunFor(3.5);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_FALSE(Guide()->Dialog()->IsTyping());
    EXPECT_TRUE(game.Shot(Picture("guide-dialog")));
}

TEST_P(GuideScreenShotTest, ThePlayButtonOfTheTownMapLifted) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    CloseRunningGuide(game);
    GoToMap(game);
    if (HasFatalFailure()) return;
    auto* main = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_NE(main, nullptr);
    Engine::UiRect* play = main->PlayBtn()->GetNode()->Get<Engine::UiRect>();
    Engine::Node* parent = play->GetNode()->Parent();
    const int touchLocks = MergeTouchInput::Instance().BlockCount();

    GuideParam param;
    param.kind = GuideKind::UI;
    param.target = play;
    param.arrowDir = GuideArrowDir::T;
    param.text = "guide_100016";
    param.textPosY = -360;
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
    game.RunFor(0.8);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Guide()->Lifted(), play);
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), touchLocks + 1) << "the game's hook holds the board";
    EXPECT_TRUE(game.Shot(Picture("guide-map")));

    // The tap on the button goes through the guide to the button: back to the board, the button back home.
    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(play, point));
    game.Tap(point + Engine::Vec2{0, play->Size().y / 2});
    game.RunFor(0.2);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Guide));
    EXPECT_EQ(play->GetNode()->Parent(), parent);
    game.RunFor(3.6);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game));
}

TEST_P(GuideScreenShotTest, ABuildingStepHoldsTheMapUntilTheBuildingIsTapped) {
    BoardScreenSession game(Options());
    ASSERT_TRUE(game.Ready());
    CloseRunningGuide(game);
    GoToMap(game);
    if (HasFatalFailure()) return;
    GuideParam param;
    param.kind = GuideKind::Building;
    param.buildingId = 99;
    param.areaTopLeft = {300, 760, 0};
    param.areaBottomRight = {420, 640, 0};
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
    game.RunFor(0.5);
    EXPECT_TRUE(MergeMapMgr::Instance().IsInputLocked()) << "the game's hook locks the map";
    game.Tap({360, 700});
    game.RunFor(0.3);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Guide));
    EXPECT_FALSE(MergeMapMgr::Instance().IsInputLocked());
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideScreenShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
