// The collection in the whole game, through the pointer: an item merged on the board becomes known, its reward is
// collected on the series screen (opened by the map's book button) once, also after a reopen and a restart; the
// collecting refreshes the map's book dot; the idle prompt points at the real book button; the book's two panels
// count a group alike, a group with an empty place in its chain included; a collected reward scrolls on to the next
// one out of view, and a touch stops that scroll; both screens lay out their rows and pay through the pointer.
#include "tests/app/SessionFixture.h"

#include "board/IdlePromptMgr.h"
#include "board/MergeEntity.h"
#include "core/PlayerDataKey.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "screens/map/UIBookView.h"
#include "screens/map/UIMainView.h"
#include "screens/map/UISeriesView.h"
#include "systems/language/LanguageMgr.h"
#include "testkit/EngineFixture.h"
#include "ui/UIBindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

constexpr int Bakery = 1001;

// The slot of an item in a list of blocks; null when it is not listed.
UICollectionSlot* SlotOf(UICollectionList& list, int groupId, int index) {
    for (int b = 0; b < list.ShownBlocks(); ++b)
        for (const auto& slot : list.Blocks()[b]->Wrappers())
            if (slot && slot->GetNode()->IsActiveSelf() && slot->Entity().groupId == groupId &&
                slot->Entity().index == index)
                return slot.Get();
    return nullptr;
}

UIMainView* Map() {
    return UIMgr::Instance().GetView<UIMainView>(UIId::Main);
}

class CollectionInGameTest : public SessionFixture<> {
protected:
    CollectionInGameTest() : SessionFixture("merge-collection-game") {}

    // From the board to the town map at a level that shows the book button.
    static void ToMap(BoardScreenSession& s) {
        SaveMgr::SetInt(Key::CurLevel, 5);
        ASSERT_TRUE(s.TapMapButton());
        s.RunFor(3.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Main));
    }
    static UISeriesView* OpenSeriesByTheBookButton(BoardScreenSession& s) {
        UIMainView* map = Map();
        if (!map || !map->BookBtn() || !s.TapNode(map->BookBtn()->GetNode())) return nullptr;
        s.RunFor(0.5);
        if (!UIMgr::Instance().IsOpen(UIId::Series)) return nullptr;
        return UIMgr::Instance().GetView<UISeriesView>(UIId::Series);
    }
    // A tap on the item's node in the series list; false when it has none on screen.
    static bool TapItem(BoardScreenSession& s, UICollectionList& list, int groupId, int index) {
        UICollectionSlot* slot = SlotOf(list, groupId, index);
        if (!slot || !slot->Node()) return false;
        const bool tapped = s.TapNode(slot->Node()->GetNode());
        s.RunFor(1.5);
        return tapped;
    }
    static int Energy() { return PropMgr::Instance().GetProp(PropType::Energy); }

    Engine::LogCapture logs;
};

TEST_F(CollectionInGameTest, AMergedItemBecomesKnownAndItsRewardIsPaidOnceAcrossAReopenAndARestart) {
    int before = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // Above the cap, energy does not recover while the test runs.
        PropMgr::Instance().SetProp(PropType::Energy, 500);
        const int made = 5;
        ASSERT_EQ(PlayerDataMgr::GetKnowState(Bakery, made), KnowState::NotKnown);
        std::vector<MergeCell*> free;
        MergeGrid* grid = s.Grid();
        for (int y = grid->Height() - 1; y >= 0 && free.size() < 2; --y)
            for (int x = 0; x < grid->Width() && free.size() < 2; ++x)
                if (MergeCell* cell = grid->GetCell(x, y); cell && cell->IsFree()) free.push_back(cell);
        ASSERT_EQ(free.size(), 2u);
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(Bakery);
        info.set_lv(made - 1);
        for (MergeCell* cell : free)
            ASSERT_NE(grid->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0), nullptr);
        s.Frames(30);
        s.Drag(s.CellPoint(free[0]), s.CellPoint(free[1]));
        s.Frames(30);
        ASSERT_NE(free[1]->GetEntity(), nullptr);
        ASSERT_EQ(free[1]->GetEntity()->Level(), made);
        EXPECT_EQ(PlayerDataMgr::GetKnowState(Bakery, made), KnowState::Known);

        ToMap(s);
        EXPECT_TRUE(Map()->BookNotifyGo()->IsActiveSelf()) << "a reward waits";
        UISeriesView* series = OpenSeriesByTheBookButton(s);
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(SaveMgr::GetInt(Key::HasGuideBook), 1);
        EXPECT_EQ(series->SelectedCategory(), "bakery") << "the first category with a waiting reward";
        UICollectionSlot* slot = SlotOf(series->Groups(), Bakery, made);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->Node(), nullptr);
        EXPECT_EQ(slot->Node()->ShownState(), KnowState::Known);

        before = Energy();
        ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, made));
        EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
        EXPECT_EQ(PlayerDataMgr::GetKnowState(Bakery, made), KnowState::Award);
        EXPECT_EQ(slot->Entity().state, KnowState::Award);
        EXPECT_EQ(SlotOf(series->Groups(), Bakery, made)->Node()->ShownState(), KnowState::Award);
        // A second tap, and a reopen, pay nothing more.
        ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, made));
        EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Series));
        s.RunFor(0.5);
        series = OpenSeriesByTheBookButton(s);
        ASSERT_NE(series, nullptr);
        series->SelectCategory("bakery", false);
        s.RunFor(0.5);
        ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, made));
        EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(PlayerDataMgr::GetKnowState(Bakery, 5), KnowState::Award);
        EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
        ToMap(s);
        UISeriesView* series = OpenSeriesByTheBookButton(s);
        ASSERT_NE(series, nullptr);
        series->SelectCategory("bakery", false);
        s.RunFor(0.5);
        UICollectionSlot* slot = SlotOf(series->Groups(), Bakery, 5);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->Entity().state, KnowState::Award);
        ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, 5));
        EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
    }
}

TEST_F(CollectionInGameTest, CollectingTheLastRewardClearsTheBookDotAndTheIdlePromptPointsAtTheBookButton) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // Every item collected but the last of a chain of the sea.
    constexpr int SeaCatch = 1003;
    constexpr int Last = 7;
    ConfigMgr::Instance().ForEachItemConfig([](int id, int level, const MergeProto::MergeEntityConfig&) {
        PlayerDataMgr::SetKnowState(id, level, id == SeaCatch && level == Last ? KnowState::Known : KnowState::Award);
    });
    ASSERT_TRUE(PlayerDataMgr::HasTakeableBookReward());
    SaveMgr::SetInt(Key::HasGuideBook, 1);
    ToMap(s);
    ASSERT_TRUE(Map()->BookNotifyGo()->IsActiveSelf());

    // The game's hook answers the map's own book button while the map is shown.
    const auto& hooks = IdlePromptMgr::GetHooks();
    ASSERT_TRUE(hooks.bookButton);
    EXPECT_EQ(hooks.bookButton(), Map()->BookBtn()->GetNode()->Get<Engine::UiRect>());
    s.RunFor(3 * IdlePromptMgr::CheckInterval);
    EXPECT_EQ(IdlePromptMgr::ShownKind(), IdlePromptKind::Book);
    if (UIMgr::Instance().IsOpen(UIId::Guide)) UIMgr::Instance().Close(UIId::Guide);
    s.RunFor(0.5);

    UISeriesView* series = OpenSeriesByTheBookButton(s);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->SelectedCategory(), "sea");
    ASSERT_TRUE(TapItem(s, series->Groups(), SeaCatch, Last));
    EXPECT_FALSE(PlayerDataMgr::HasTakeableBookReward());
    EXPECT_FALSE(Map()->BookNotifyGo()->IsActiveSelf()) << "the map's dot follows the collecting at once";
}

TEST_F(CollectionInGameTest, TheBooksPanelsAgreeOnACompleteGroupWithAnEmptyPlaceInItsChain) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // Every item of the sea known, and a chain of the sea with an empty place at its end.
    auto* items = &*ConfigMgr::Instance().Items;
    MergeProto::MergeEntityConfigGroup* shells = nullptr;
    for (auto& group : *items->mutable_list())
        if (group.id() == 1007) shells = &group;
    ASSERT_NE(shells, nullptr);
    shells->add_group();
    ConfigMgr::Instance().InvalidateItemIndex();
    // The table is the process's: the empty place goes however the test ends.
    struct Restore {
        MergeProto::MergeEntityConfigGroup* group;
        ~Restore() {
            group->mutable_group()->RemoveLast();
            ConfigMgr::Instance().InvalidateItemIndex();
        }
    } restore{shells};
    for (const auto* group : Collection::GroupsOf("sea"))
        for (int i = 0; i < group->group_size(); ++i)
            PlayerDataMgr::SetKnowState(group->id(), i, KnowState::Award);

    // The book is reached from the series screen's header.
    ToMap(s);
    UISeriesView* series = OpenSeriesByTheBookButton(s);
    ASSERT_NE(series, nullptr);
    Engine::Ref<Engine::Button> bookBtn;
    ASSERT_TRUE(s.TapNode(UIBindings::Element(series->GetNode(), bookBtn, SeriesPaths::Book)->GetNode()));
    s.RunFor(1.0);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Book));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Series)) << "the book takes the series screen's place";
    auto* book = UIMgr::Instance().GetView<UIBookView>(UIId::Book);
    ASSERT_NE(book, nullptr);
    UIBookCategoryNodeWidget* sea = nullptr;
    for (const auto& row : book->CategoryNodes())
        if (row && row->Key() == "sea") sea = row.Get();
    ASSERT_NE(sea, nullptr);
    auto text = [](Engine::Node* node) { return node->Get<Engine::Label>()->Text(); };
    const CollectionCount count = Collection::CountCategory("sea");
    const std::string full = std::to_string(count.total) + "/" + std::to_string(count.total);
    EXPECT_EQ(text(sea->Part(BookRowPaths::Text)), full);

    ASSERT_TRUE(s.TapNode(sea->GetNode()));
    s.RunFor(1.0);
    EXPECT_FALSE(book->IsSwitching());
    EXPECT_FALSE(book->CategoryPanel()->GetNode()->IsActiveSelf());
    EXPECT_TRUE(book->GroupPanel()->GetNode()->IsActiveSelf());
    EXPECT_EQ(book->ShownCategory(), "sea");
    EXPECT_EQ(book->CategoryCount().known, count.total);
    EXPECT_EQ(book->CategoryCount().total, count.total);
    Engine::Ref<Engine::Label> groupText;
    EXPECT_EQ(UIBindings::Element(book->GetNode(), groupText, BookPaths::GroupText)->Text(), full);
    // The empty place still has its slot, shown as never met.
    UICollectionSlot* empty = SlotOf(book->Groups(), 1007, shells->group_size() - 1);
    ASSERT_NE(empty, nullptr);

    // Back to the categories, then closed by a tap beside the window.
    Engine::Ref<Engine::Button> back;
    ASSERT_TRUE(s.TapNode(UIBindings::Element(book->GetNode(), back, BookPaths::Back)->GetNode()));
    s.RunFor(1.0);
    EXPECT_TRUE(book->CategoryPanel()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(book->GroupPanel()->GetNode()->IsActiveSelf());
    s.Tap({20, 20});
    s.RunFor(1.0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Book));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Main)) << "back on the town map";
}

TEST_F(CollectionInGameTest, ACollectedRewardScrollsOnToTheNextOutOfViewAndATouchStopsTheScroll) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // The garden's first group and its fourth, which starts below the list's viewport.
    ConfigMgr::Instance().ForEachItemConfig([](int id, int level, const MergeProto::MergeEntityConfig&) {
        const bool waiting = (id == 1002 && level == 0) || (id == 1022 && level == 0);
        PlayerDataMgr::SetKnowState(id, level, waiting ? KnowState::Known : KnowState::Award);
    });
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Series));
    s.RunFor(0.5);
    auto* series = UIMgr::Instance().GetView<UISeriesView>(UIId::Series);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->SelectedCategory(), "garden");
    UICollectionList& list = series->Groups();
    EXPECT_FLOAT_EQ(list.ContentY(), UICollectionList::Spacing) << "the first waiting group is at the top";
    const Engine::Vec2 last = list.FindFirstAwardNode();
    ASSERT_NE(SlotOf(list, 1002, 0), nullptr);

    UICollectionSlot* first = SlotOf(list, 1002, 0);
    ASSERT_TRUE(s.TapNode(first->Node()->GetNode()));
    s.Frames(2);
    EXPECT_TRUE(list.IsAutoScrolling()) << "the next reward is out of view";
    const Engine::Vec2 next = list.FindFirstAwardNode();
    EXPECT_LT(next.x, last.x);
    EXPECT_FALSE(list.IsNodeFullyVisible(next.x, next.y));
    // A press in the list, beside the groups, ends the scroll where it is.
    const Engine::Vec2 middle{8, 640};
    s.Ctx().input->Script().Press(middle);
    s.Frames(3);
    EXPECT_FALSE(list.IsAutoScrolling());
    const float stopped = list.ContentY();
    s.Ctx().input->Script().Release(middle);
    s.RunFor(1.5);
    EXPECT_NEAR(list.ContentY(), stopped, 1.0f);

    // Unstopped, the scroll brings the next reward into view.
    list.ScrollToNextAward();
    EXPECT_TRUE(list.IsAutoScrolling());
    s.RunFor(1.5);
    EXPECT_FALSE(list.IsAutoScrolling());
    EXPECT_TRUE(list.IsNodeFullyVisible(next.x, next.y));
}

TEST_F(CollectionInGameTest, BothScreensCollectTheRewardAndLayTheirRowsOut) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    for (const char* name : {"UI_SERIES", "UI_SERIES_CATEGORY_NODE", "UI_SERIES_GROUP", "UI_SERIES_ENTITY_WRAPPER",
                             "UI_SERIES_ENTITY_NODE_WIDGET", "UI_BOOK", "UI_BOOK_CATEGORY_NODE_WIDGET",
                             "UI_BOOK_ENTITY_GROUP_WIDGET", "UI_BOOK_ENTITY_WRAPPER"})
        EXPECT_TRUE(s.Ctx().templates->Validate(name).empty()) << name;
    PropMgr::Instance().SetProp(PropType::Energy, 500);
    for (int i = 0; i < 9; ++i)
        PlayerDataMgr::SetKnowState(Bakery, i,
                                    i == 8   ? KnowState::Known
                                    : i == 7 ? KnowState::OrderKnown
                                             : KnowState::Award);

    // The series: nine items in rows of five and four, the arrow hidden at each row's end.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Series));
    s.RunFor(0.5);
    auto* series = UIMgr::Instance().GetView<UISeriesView>(UIId::Series);
    ASSERT_NE(series, nullptr);
    series->SelectCategory("bakery", false);
    s.RunFor(0.5);
    UICollectionGroup* block = series->Groups().Blocks()[0].Get();
    ASSERT_EQ(block->Wrappers().size(), 9u);
    const float header = block->HeaderHeight();
    EXPECT_FLOAT_EQ(block->Height(), header + 10 + 2 * (97 + 10) + 20);
    struct Case {
        int index;
        float x, y;
        bool next;
    };
    for (const Case& c :
         {Case{0, 0, -10, true}, Case{4, 4 * 127, -10, false}, Case{5, 0, -117, true}, Case{8, 3 * 127, -117, false}}) {
        SCOPED_TRACE(c.index);
        UICollectionSlot* slot = block->Wrappers()[c.index].Get();
        EXPECT_EQ(slot->Rect()->AnchorPos(), (Engine::Vec2{c.x, c.y}));
        ASSERT_NE(slot->Node(), nullptr);
        EXPECT_EQ(slot->Node()->GetNode()->Find("next_go")->IsActiveSelf(), c.next);
    }
    // An order-known item is no reward; the known one is.
    const int before = Energy();
    ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, 7));
    EXPECT_EQ(Energy(), before);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(Bakery, 7), KnowState::OrderKnown);
    ASSERT_TRUE(TapItem(s, series->Groups(), Bakery, 8));
    EXPECT_EQ(Energy(), before + Collection::RewardEnergy);
    // A change of language re-texts the configuration's names on show, not only the screen's own keys.
    auto groupName = [](UICollectionGroup* shown) {
        return shown->GetNode()->Find("head_rect/group_name_tmpu")->Get<Engine::Label>()->Text();
    };
    const std::string english = groupName(block);
    ASSERT_TRUE(LanguageMgr::Instance().ChangeLanguage(GameLanguage::SimplifiedChinese));
    s.Frames(2);
    EXPECT_EQ(groupName(block),
              ConfigMgr::Instance().GetGroupName(Bakery, static_cast<int>(GameLanguage::SimplifiedChinese)));
    EXPECT_NE(groupName(block), english);
    ASSERT_TRUE(LanguageMgr::Instance().ChangeLanguage(GameLanguage::English));
    s.Frames(2);
    EXPECT_EQ(groupName(block), english);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Series));
    s.RunFor(0.5);

    // The book: rows of four, centred; the block as tall as its header and three rows.
    constexpr int Oven = 1034;
    PlayerDataMgr::SetKnowState(Oven, 0, KnowState::Known);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Book));
    s.RunFor(0.5);
    auto* book = UIMgr::Instance().GetView<UIBookView>(UIId::Book);
    ASSERT_NE(book, nullptr);
    book->OnCategoryClick("bakery");
    s.RunFor(1.0);
    UICollectionGroup* bookBlock = book->Groups().Blocks()[0].Get();
    ASSERT_EQ(bookBlock->Wrappers().size(), 9u);
    EXPECT_FLOAT_EQ(bookBlock->Height(), bookBlock->HeaderHeight() + 3 * UIBookView::RowHeight);
    for (const Case& c : {Case{0, -210, 0, true}, Case{3, 126, 0, false}, Case{7, 126, -UIBookView::RowHeight, false},
                          Case{8, -210, -2 * UIBookView::RowHeight, false}}) {
        SCOPED_TRACE(c.index);
        UICollectionSlot* slot = bookBlock->Wrappers()[c.index].Get();
        EXPECT_EQ(slot->Rect()->AnchorPos(), (Engine::Vec2{c.x, c.y - bookBlock->HeaderHeight()}));
        ASSERT_NE(slot->Node(), nullptr);
        EXPECT_EQ(slot->Node()->GetNode()->Find("next_go")->IsActiveSelf(), c.next);
    }
    // A waiting reward hops as a gift; collected, the item shows and the category's progress is kept.
    UICollectionSlot* oven = SlotOf(book->Groups(), Oven, 0);
    ASSERT_NE(oven, nullptr);
    ASSERT_NE(oven->Node(), nullptr);
    EXPECT_TRUE(oven->Node()->IsHopping());
    const int beforeBook = Energy();
    ASSERT_TRUE(TapItem(s, book->Groups(), Oven, 0));
    EXPECT_EQ(Energy(), beforeBook + Collection::RewardEnergy);
    EXPECT_FALSE(oven->Node()->IsHopping());
    EXPECT_EQ(oven->Node()->ShownState(), KnowState::Award);
    ASSERT_TRUE(TapItem(s, book->Groups(), Oven, 0));
    EXPECT_EQ(Energy(), beforeBook + Collection::RewardEnergy);
    // The open book re-texts its group names too.
    auto bookGroupName = [bookBlock] {
        return bookBlock->GetNode()->Find("head_rect/group_name_txt")->Get<Engine::Label>()->Text();
    };
    const std::string bookEnglish = bookGroupName();
    ASSERT_TRUE(LanguageMgr::Instance().ChangeLanguage(GameLanguage::SimplifiedChinese));
    s.Frames(2);
    EXPECT_EQ(bookGroupName(),
              ConfigMgr::Instance().GetGroupName(Bakery, static_cast<int>(GameLanguage::SimplifiedChinese)));
    ASSERT_TRUE(LanguageMgr::Instance().ChangeLanguage(GameLanguage::English));
    s.Frames(2);
    EXPECT_EQ(bookGroupName(), bookEnglish);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

} // namespace
} // namespace Game::Testing
