// The "New item!" text of a merge into a level never seen, in the whole game, at the board's right-most
// column, the column beside it and the left-most one: it stays whole, at its full size, a margin inside the
// screen. Pictures of each, drawn by the software renderer, go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under
// build/tests when run by ctest): board-new-item-{right,near-right,left}-{en,zh}.png at 720 x 1280 and
// board-new-item-{...}-en-1080.png on a 1080 x 2400 phone screen.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"

#include "board/MergeEntity.h"
#include "core/PlayerDataMgr.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameShowTxtView.h"
#include "ui/UIText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Chain = 1001;

struct Screen {
    const char* lang;
    int width, height;
    const char* suffix; // of the pictures' names
};

class BoardScreenTextShotTest : public SessionFixture<::testing::TestWithParam<Screen>> {
protected:
    BoardScreenTextShotTest() : SessionFixture("merge-board-text") {}
    void SetUp() override {
        SessionFixture::SetUp();
        MakeShotDir();
    }

    // The floating text that shows these words, or null.
    static UIGameEntityShowTxtWidget* Showing(const std::string& words) {
        UIGameShowTxtView* view = UIMgr::Instance().GetView<UIGameShowTxtView>(UIId::GameShowTxt);
        Engine::Node* parent = view && view->ShowTxtRect() ? view->ShowTxtRect()->GetNode() : nullptr;
        for (int i = 0; parent && i < parent->ChildCount(); ++i) {
            auto* widget = parent->Child(i)->Get<UIGameEntityShowTxtWidget>();
            if (widget && parent->Child(i)->IsActiveSelf() && widget->shownText == words) return widget;
        }
        return nullptr;
    }
    // The first free cell of column x.
    static MergeCell* FreeIn(int x) {
        MergeGrid* grid = BoardScreenSession::Grid();
        for (int y = grid->Height() - 1; y >= 0; --y)
            if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) return cell;
        return nullptr;
    }
    static MergeEntity* Place(MergeCell* cell, int level) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(Chain);
        info.set_lv(level);
        return BoardScreenSession::Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0);
    }
};

TEST_P(BoardScreenTextShotTest, NewItemStaysInsideTheScreen) {
    const Screen& screen = GetParam();
    BoardScreenSession game({data, screen.lang, true, screen.width, screen.height});
    ASSERT_TRUE(game.Ready());
    const std::string words = UIText::Localise("NewItem");
    ASSERT_FALSE(words.empty());
    MergeGrid* grid = BoardScreenSession::Grid();
    struct Case {
        const char* name;
        int column;
        int level; // merged into level + 1, never seen before
    };
    const Case cases[] = {
        {"right", grid->Width() - 1, 3},
        {"near-right", grid->Width() - 2, 4},
        {"left", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(PlayerDataMgr::GetKnowState(Chain, c.level + 1), KnowState::Known);
        MergeCell* to = FreeIn(c.column);
        ASSERT_NE(to, nullptr);
        ASSERT_NE(Place(to, c.level), nullptr);
        MergeCell* from = FreeIn(c.column == 0 ? 1 : c.column - 1);
        ASSERT_NE(from, nullptr);
        ASSERT_NE(Place(from, c.level), nullptr);
        game.Frames(20);
        game.Drag(BoardScreenSession::CellPoint(from), BoardScreenSession::CellPoint(to));
        ASSERT_NE(to->GetEntity(), nullptr);
        ASSERT_EQ(to->GetEntity()->Level(), c.level + 1) << "the drag merged the two";
        // Grown to its full size, not yet fading.
        game.RunFor(0.9);
        UIGameEntityShowTxtWidget* text = Showing(words);
        ASSERT_NE(text, nullptr) << "the merge announced the new item";
        ASSERT_TRUE(game.Shot(shots / ("board-new-item-" + std::string(c.name) + "-" + screen.suffix + ".png")));

        // Whole: its box holds the text at full size and lies the margin inside the screen's edges.
        Engine::UiRect* rect = text->Rect();
        Engine::Label* label = text->Text();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->UsedSize(), label->FontSize());
        EXPECT_LE(label->MeasuredWidth(), rect->Size().x + 0.5f);
        const Engine::Rect box = rect->LocalRect();
        const float left = rect->LocalToScreen({box.x, box.y}).x;
        const float right = rect->LocalToScreen({box.x + box.w, box.y}).x;
        const float pixelsPerUnit =
            static_cast<float>(screen.width) / (text->GetNode()->Parent()->Get<Engine::UiRect>()->Size().x);
        const float margin = UIGameShowTxtView::EdgeMargin * pixelsPerUnit - 0.5f;
        EXPECT_GE(left, margin);
        EXPECT_LE(right, static_cast<float>(screen.width) - margin);
        game.RunFor(1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardScreenTextShotTest,
                         ::testing::Values(Screen{"en", 720, 1280, "en"}, Screen{"zh", 720, 1280, "zh"},
                                           Screen{"en", 1080, 2400, "en-1080"}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             std::string name = info.param.suffix;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace Game::Testing
