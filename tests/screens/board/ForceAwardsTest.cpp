// The forced awards screen over a small board: the grid of four a row and the panel around it, the grant on
// the confirm button (items to the board's cache with the source, props with VersionUpdate, the callback after
// the grant, the rising pictures of kind-0 items only), once per opening, and no other way out.
#include "board/MergeEntity.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIForceAwardsView.h"
#include "tests/screens/board/BoardWidgetFixture.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "ui/GameUtil.h"

#include <functional>

namespace Game::Testing {
namespace {

// Opens the forced awards screen with chosen awards, taps it as a player would, and compares the
// layout, the money, the board's cache and the save flags with what is expected. The fixture
// listens for picture and prop events and counts clicks, so a test can tell how often a grant ran
// as well as what it left behind. Each test opens the screen, acts on it, runs time forward so
// that it can react or close, and only then reads the results. The tests that grant or offer items
// load a board first, because the items land in that board's cache.
class ForceAwardsTest : public BoardWidgetFixture {
protected:
    void SetUp() override {
        BoardWidgetFixture::SetUp();
        // Events with no arguments, or with a first argument of another type, are ignored, so the
        // list holds only real picture requests in the order they were sent.
        ZEventSystem::Regist(ZEventType::OnShowGetEntity, this, ZeventHandler::For(this, [this](const EventArgs& a) {
                                 if (const auto* p = a.empty() ? nullptr : a[0].TryGet<ShowGetEntityParam>())
                                     pictures.push_back(*p);
                             }));
        ZEventSystem::Regist(ZEventType::OnAddProp, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++propNotices; }));
        // Swapping the click sound for a counter shows how many taps the screen accepted, which
        // the double tap on confirm relies on.
        UISound::SetClickPlayer([this] { ++clicks; });
    }
    void TearDown() override {
        // The listeners capture this fixture, so they are dropped before it is destroyed; a later
        // event would otherwise call into a dead object.
        ZEventSystem::Reset();
        BoardWidgetFixture::TearDown();
    }
    UIForceAwardsView* View() { return UIMgr::Instance().GetView<UIForceAwardsView>(UIId::ForceAwards); }
    // The title and description are passed as plain keys, and a test can expect the key itself on
    // the label. Without a callback the wrapper holds an empty function.
    void Open(std::vector<ForceAward> awards, std::function<void()> claimed = {}) {
        OpenScreen(UIId::ForceAwards, Args(std::move(awards), std::string("TitleKey"), std::string("DescKey"),
                                           ActionWrapper{std::move(claimed)}, EntityGainSource::GrowUpActivity));
    }
    // Lists id and level in cache order, so comparisons also check the order of granting. With no
    // cache the result is empty, the same as for a cache without items.
    static std::vector<std::pair<int, int>> Cache() {
        std::vector<std::pair<int, int>> items;
        if (const auto* cache = MergeGameMgr::Instance().GetCache())
            for (const MergeEntity* item : *cache)
                items.emplace_back(item->Id(), item->Level());
        return items;
    }
    // Read from the template rather than written as numbers, so the expected layout follows a
    // change of the node's size.
    static Engine::Vec2 NodeSize() {
        return Engine::Ctx().templates->Prototype(UIForceAwardsView::NodeTemplate)->Get<Engine::UiRect>()->Size();
    }

    std::vector<ShowGetEntityParam> pictures;
    int propNotices = 0;
    int clicks = 0;
};

TEST_F(ForceAwardsTest, TheTemplatesHaveEveryBoundElement) {
    for (const UIBoundTemplate& bound : UIForceAwardsView::BoundTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(ForceAwardsTest, TheGridHoldsFourARowAndThePanelGrowsWithIt) {
    const Engine::Vec2 size = NodeSize();
    const float w = size.x, h = size.y;
    const float minWidth =
        Ctx().templates->Prototype("UI_FORCE_AWARDS")->Find(ForceAwardsPaths::Awards)->Get<Engine::UiRect>()->Size().x;
    // The counts rise and fall from one opening to the next, so nodes or sizes left over from a
    // larger grid would fail the smaller case that follows.
    const struct {
        int n;
        int cols, rows;
    } cases[] = {{5, 4, 2}, {1, 1, 1}, {4, 4, 1}, {0, 0, 0}, {9, 4, 3}, {2, 2, 1}};
    // Negative means not measured yet: the first case sets the height the panel adds around the
    // grid, and every later case must add the same.
    float extra = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Open(std::vector<ForceAward>(static_cast<std::size_t>(c.n), ForceAward{1, static_cast<int>(PropType::Money), 5}));
        UIForceAwardsView* view = View();
        // A gap of 10 lies before, between and after the columns, and likewise for the rows. Five
        // awards give 4w + 50 by 2h + 30; none give 10 by 10.
        const float cw = w * static_cast<float>(c.cols) + static_cast<float>(c.cols + 1) * 10;
        const float ch = static_cast<float>(c.rows + 1) * 10 + h * static_cast<float>(c.rows);
        // A narrow grid doesn't shrink the rectangle below the template's own width; the height
        // has no such minimum.
        EXPECT_FLOAT_EQ(view->AwardsRect()->Size().x, std::max(minWidth, cw));
        EXPECT_FLOAT_EQ(view->AwardsRect()->Size().y, ch);
        const float panelExtra = view->MainRect()->Size().y - ch;
        if (extra < 0) extra = panelExtra;
        EXPECT_FLOAT_EQ(panelExtra, extra);
        EXPECT_EQ(view->MainRect()->AnchorPos(), (Engine::Vec2{0, 0}));
        int shown = 0;
        for (std::size_t i = 0; i < view->Nodes().size(); ++i) {
            UIForceAwardNode* node = view->Nodes()[i].Get();
            // Hidden nodes may stay in the list, so only active ones are counted and placed. With
            // zero awards none should be active, and the division by zero columns below is not
            // reached.
            if (!node->GetNode()->IsActiveSelf()) continue;
            ++shown;
            const int col = static_cast<int>(i) % c.cols, row = static_cast<int>(i) / c.cols;
            const Engine::Vec2 at = node->Root()->AnchorPos();
            // Positions are measured from the centre of the grid, with y pointing up. For a single
            // award x is w/2 + 10 - (w + 20)/2 = 0.
            EXPECT_FLOAT_EQ(at.x, w / 2 + w * static_cast<float>(col) + static_cast<float>(col + 1) * 10 - cw / 2);
            EXPECT_FLOAT_EQ(at.y, ch / 2 - static_cast<float>(row + 1) * 10 - h * static_cast<float>(row) - h / 2);
        }
        EXPECT_EQ(shown, c.n);
        if (c.n == 1) {
            EXPECT_FLOAT_EQ(view->Nodes()[0]->Root()->AnchorPos().x, 0);
        }
        // The fifth award has index 4, so column 0 of row 1: it sits straight below the first
        // instead of being centred in its row.
        if (c.n == 5) {
            EXPECT_FLOAT_EQ(view->Nodes()[4]->Root()->AnchorPos().x, view->Nodes()[0]->Root()->AnchorPos().x);
        }
        // Confirm is the way out, so each case must close the screen before the next one can open
        // it afresh.
        TapAt(View(), ForceAwardsPaths::Confirm);
        RunFor(0.5);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
    }
}

// The callback records money and cache size at the moment it runs. Seeing 150 coins and 3 items
// there proves that the whole grant came before it, and a single entry proves that it ran once.
TEST_F(ForceAwardsTest, ConfirmGrantsEveryAwardOnceThenRunsTheCallbackAndCloses) {
    ASSERT_NE(LoadBoard(4, 4), nullptr);
    PropMgr::Instance().SetProp(PropType::Money, 100);
    std::vector<std::string> seen;
    // Kind 1 is a prop, while 0 and -1 both put an item into the cache; only kind 0 also sends a
    // picture. The last item has level 0, which must count as a real level.
    Open({{0, PlainChain, 1}, {1, static_cast<int>(PropType::Money), 50}, {-1, PlainChain, 2}, {0, PlainChain, 0}},
         [&] { seen.push_back(std::to_string(PropMgr::Instance().GetProp(PropType::Money)) + " coins, " +
                              std::to_string(Cache().size()) + " items"); });
    // The open screen holds one block on board touches, and it must be released again on closing,
    // or the board would stay unresponsive.
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1);
    // What the nodes show: the item's picture at scale 1 without a count, the prop's icon at half scale.
    UIForceAwardNode* item = View()->Nodes()[0].Get();
    UIForceAwardNode* prop = View()->Nodes()[1].Get();
    EXPECT_EQ(item->EntityImg()->SpriteId(),
              ResMgr::Instance()->GetEntitySprite(ConfigMgr::Instance().GetItemConfig(PlainChain, 1)->sprite()));
    EXPECT_FLOAT_EQ(item->EntityImg()->GetNode()->LocalScale().x, 1);
    EXPECT_EQ(item->CountTxt()->Text(), "");
    EXPECT_EQ(prop->EntityImg()->SpriteId(), ResMgr::Instance()->GetSprite(SpriteName::SPRITE_COMMON_MONEY));
    EXPECT_FLOAT_EQ(prop->EntityImg()->GetNode()->LocalScale().x, UIForceAwardNode::PropScale);
    EXPECT_EQ(prop->CountTxt()->Text(), "+50");
    EXPECT_EQ(View()->TitleTxt()->Text(), "TitleKey");
    EXPECT_EQ(View()->ConfirmTxt()->Text(), UIForceAwardsView::ConfirmKey);

    // The second tap must change nothing: a repeated grant would give 200 coins and six items
    // instead of 150 and three.
    TapAt(View(), ForceAwardsPaths::Confirm);
    TapAt(View(), ForceAwardsPaths::Confirm);
    RunFor(0.6);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 150);
    EXPECT_EQ(propNotices, 1);
    EXPECT_EQ(Cache(), (std::vector<std::pair<int, int>>{{PlainChain, 1}, {PlainChain, 2}, {PlainChain, 0}}));
    EXPECT_EQ(seen, (std::vector<std::string>{"150 coins, 3 items"}));
    // Pictures for the items of kind 0, from their nodes, at scale 1; none for the prop or the kind -1 item.
    ASSERT_EQ(pictures.size(), 2u);
    // The two pictures come from the first and fourth awards, hence levels 1 and 0.
    EXPECT_EQ(pictures[0].entityId, PlainChain);
    EXPECT_EQ(pictures[0].entityLv, 1);
    EXPECT_EQ(pictures[1].entityLv, 0);
    EXPECT_FLOAT_EQ(pictures[0].fromScale, 1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);

    // A new opening grants its own awards once more.
    Open({{1, static_cast<int>(PropType::Money), 7}});
    // The once-only guard belongs to an opening, not to the view for good, so 150 becomes 157
    // here.
    TapAt(View(), ForceAwardsPaths::Confirm);
    RunFor(0.6);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 157);
}

TEST_F(ForceAwardsTest, NothingButTheConfirmButtonLeavesAndNothingIsGrantedMeanwhile) {
    ASSERT_NE(LoadBoard(4, 4), nullptr);
    PropMgr::Instance().SetProp(PropType::Money, 100);
    int callbacks = 0;
    Open({{1, static_cast<int>(PropType::Money), 50}, {0, PlainChain, 1}}, [&] { ++callbacks; });
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"back key", [this] { PressBack(); }},
        {"tap beside the panel", [this] { TapBeside(); }},
        // Where the close button is (the template keeps it hidden: it has no action).
        {"close button", [this] { TapAt(View(), ForceAwardsPaths::Close); }},
    };
    // Each attempt gets half a second, so that a close that plays out over several frames would
    // still be noticed.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        w.leave();
        RunFor(0.5);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
    }
    // The awards on offer would have made this 150 and put one item into the cache.
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 100);
    EXPECT_TRUE(Cache().empty());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(ForceAwardsTest, AnEmptyListOnlyClosesAfterTheCallback) {
    int callbacks = 0;
    Open({}, [&] { ++callbacks; });
    // With no rows only the single gap of 10 remains.
    EXPECT_FLOAT_EQ(View()->AwardsRect()->Size().y, 10);
    TapAt(View(), ForceAwardsPaths::Confirm);
    RunFor(0.5);
    // The callback runs even though there was nothing to grant, so a caller can rely on it to
    // continue.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ForceAwards));
}

TEST_F(ForceAwardsTest, TheGrowthAwardsAreMarkedHandedOverOnlyWhenGranted) {
    SaveMgr::SetInt(PlayerDataKey::GrowUpAcitivityState, 2);
    SaveMgr::SetInt(PlayerDataKey::GrowUpActivityLevel, 5);
    SaveMgr::SetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards, 0);
    // Starting amounts are kept so that the checks at the end compare differences and don't depend
    // on what a new save holds.
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    const int energy = PropMgr::Instance().GetProp(PropType::Energy);
    ASSERT_TRUE(OpenGrowUpForceAwards());
    RunFor(0.5);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->Awards(), (std::vector<ForceAward>{{1, static_cast<int>(PropType::Diamond), 5},
                                                         {1, static_cast<int>(PropType::Energy), 10}}));
    EXPECT_EQ(View()->Source(), EntityGainSource::GrowUpActivity);
    EXPECT_EQ(View()->TitleTxt()->Text(), "GrowUpForceAwardTittle");
    // Showing the screen must leave the flag at 0; if it were set on opening, awards not yet
    // confirmed would already count as handed over.
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 0);
    TapAt(View(), ForceAwardsPaths::Confirm);
    RunFor(0.5);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 1);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energy + 10);
}

} // namespace
} // namespace Game::Testing
