// Pictures of the collection in the whole game at 720 x 1280, in English and in Chinese, to be looked at by eye:
// the series screen with rewards waiting, items met only in orders and items never met in several categories,
// the same after another tab, and the book's category and group panels. They go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: collection-series-{en,zh}.png, collection-series-tab-{en,zh}.png, collection-book-{en,zh}.png,
// collection-book-group-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"

#include "core/PlayerDataKey.h"
#include "screens/map/UIBookView.h"
#include "screens/map/UISeriesView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// Item knowledge of every kind across the categories.
void MixStates() {
    struct Known {
        int id, level;
        KnowState state;
    };
    static constexpr Known kStates[] = {
        {1001, 0, KnowState::Award}, {1001, 1, KnowState::Award},      {1001, 2, KnowState::Known},
        {1001, 3, KnowState::Known}, {1001, 4, KnowState::OrderKnown}, {1034, 0, KnowState::Award},
        {1034, 1, KnowState::Known}, {1024, 0, KnowState::Award},      {1003, 0, KnowState::Award},
        {1003, 1, KnowState::Known}, {1003, 2, KnowState::OrderKnown}, {1002, 0, KnowState::Award},
        {1005, 0, KnowState::Award}, {1005, 1, KnowState::Award},      {1012, 0, KnowState::Known},
    };
    for (const Known& k : kStates)
        PlayerDataMgr::SetKnowState(k.id, k.level, k.state);
}

class CollectionShotTest : public LanguageShotFixture {
protected:
    CollectionShotTest() : LanguageShotFixture("merge-collection-shots") {}
};

TEST_P(CollectionShotTest, TheSeriesScreenAndTheBooksTwoPanels) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    MixStates();

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Series));
    s.RunFor(1.0);
    auto* series = UIMgr::Instance().GetView<UISeriesView>(UIId::Series);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->SelectedCategory(), "bakery");
    EXPECT_TRUE(s.Shot(Picture("collection-series")));
    UISeriesCategoryNode* sea = nullptr;
    for (const auto& tab : series->CategoryNodes())
        if (tab && tab->Key() == "sea") sea = tab.Get();
    ASSERT_NE(sea, nullptr);
    ASSERT_TRUE(s.TapNode(sea->GetNode()));
    s.RunFor(1.0);
    EXPECT_EQ(series->SelectedCategory(), "sea");
    EXPECT_TRUE(s.Shot(Picture("collection-series-tab")));
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Series));
    s.RunFor(0.5);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Book));
    s.RunFor(1.0);
    EXPECT_TRUE(s.Shot(Picture("collection-book")));
    auto* book = UIMgr::Instance().GetView<UIBookView>(UIId::Book);
    ASSERT_NE(book, nullptr);
    book->OnCategoryClick("bakery");
    s.RunFor(1.0);
    EXPECT_TRUE(s.Shot(Picture("collection-book-group")));
}

INSTANTIATE_TEST_SUITE_P(Languages, CollectionShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
