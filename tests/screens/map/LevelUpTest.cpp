// The level-up screen without a resource bar below it: the two modes' blocks, the experience fill, which level's
// awards it shows, the award grid's rows, that it grants nothing, and its buttons. The flights to a resource bar
// are tested in the whole game (tests/app/LevelUpInGameTest.cpp).
#include "tests/screens/map/ProgressFixture.h"

#include "board/MergeTouchInput.h"
#include "core/ParticleObject.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/map/UILevelUpView.h"
#include "ui/UICommonPropConfigWidget.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Game::Testing {
namespace {

// Opens the level-up screen over level tables that each test writes itself, and compares its
// blocks, texts and award grid with the saved level and experience. UseLevels has to run first,
// since it replaces the configuration the screen reads; the tests then set the current level and
// call Open in one of the two modes. Buttons are fired through their onTap signal, after which
// frames are run until the screen has closed. Amounts are read before and after, to show that the
// screen displays awards without paying them.
class LevelUpTest : public ProgressFixture {
protected:
    // Levels 1 to counts.size(), each needing 100 experience; level i gives counts[i - 1] awards: energy, then
    // items of the shipped table.
    void UseLevels(const std::vector<int>& counts) {
        MergeProto::MergeLevelsConfig table;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            MergeProto::MergeLevelConfig* level = table.add_levels();
            // Levels count from 1 and the vector from 0, so counts[0] belongs to level 1.
            level->set_lv(static_cast<int>(i) + 1);
            level->set_exp(100);
            for (int j = 0; j < counts[i]; ++j) {
                MergeProto::MergePropConfig* award = level->add_awards();
                // With a count of 3 the awards are 20 energy, then entity 1001 at level 0 once and
                // at level 1 twice.
                if (j == 0) {
                    award->set_isprop(true);
                    award->set_entityid(static_cast<int>(PropType::Energy));
                    award->set_count(20);
                } else {
                    award->set_entityid(1001);
                    award->set_entitylv(j - 1);
                    award->set_count(j);
                }
            }
        }
        ASSERT_TRUE(ConfigMgr::Instance().WriteConfigBytes("level.bytes", table.SerializeAsString()));
        // The bytes are only written so far; the reload makes the new table the one in use.
        ConfigMgr::Instance().Reload();
    }

    UILevelUpView* Open(bool levelUp) {
        // True selects the view after a level rise; without arguments the screen opens in its
        // information mode.
        UILevelUpView* view = OpenView<UILevelUpView>(UIId::LevelUp, levelUp ? Args(true) : EventArgs{});
        // Long enough for the opening to finish, so alpha, scale and fill have their final values
        // when read.
        RunFor(1.2);
        return view;
    }

    static bool Shown(Engine::Component* element) { return element && element->GetNode()->IsActiveInTree(); }
    static bool Shown(Engine::Node* node) { return node && node->IsActiveInTree(); }
};

TEST_F(LevelUpTest, InfoModeShowsTheCurrentLevelsFillAndWhatCompletingItGives) {
    // The two levels differ in their number of awards, so showing the wrong level's awards is
    // noticed.
    UseLevels({2, 3});
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
    // 25 of the 100 experience that level 1 needs, hence the fill of 0.25 below.
    PropMgr::Instance().SetProp(PropType::Exp, 25);
    UILevelUpView* view = Open(false);
    ASSERT_NE(view, nullptr);

    EXPECT_FALSE(view->IsLevelUp());
    EXPECT_TRUE(Shown(view->ExpNormal()));
    EXPECT_TRUE(Shown(view->AwardDescRect()));
    EXPECT_TRUE(Shown(view->NormalBtn()));
    EXPECT_FALSE(Shown(view->ExpFull()));
    EXPECT_FALSE(Shown(view->LevelDescRect()));
    EXPECT_FALSE(Shown(view->NextDescRect()));
    EXPECT_FALSE(Shown(view->LevelUpRect()));
    EXPECT_FLOAT_EQ(view->ExpFill()->Fill(), 0.25f);
    EXPECT_EQ(view->LevelTxt()->Text(), "1");
    EXPECT_EQ(view->ShownAwards(), 2) << "level 1's awards, paid on reaching level 2";
    EXPECT_EQ(view->NormalTxt()->Text(), "OK");
    EXPECT_EQ(view->AwardDescTxt()->Text(), "Level rewards");
    // The effect may be absent, and Shown takes null as not shown, so a missing effect fails here
    // instead of crashing.
    EXPECT_TRUE(Shown(view->ExpIdleEffect() ? view->ExpIdleEffect()->Instance() : nullptr));
    EXPECT_NEAR(view->BgImg()->Alpha(), UILevelUpView::BgAlpha, 1e-4);
    // The panel is drawn above the screen; the board takes no touches while it shows.
    Engine::Canvas* main = view->MainRect()->GetNode()->Get<Engine::Canvas>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsEnabled());
    // The panel's order is relative to the screen's own canvas, so it holds wherever the screen is
    // stacked.
    EXPECT_EQ(main->SortOrder(), view->GetCanvas()->SortOrder() + UILevelUpView::MainOrderAbove);
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1);

    // The information label and its button sit side by side, centred as a pair.
    const Engine::UiRect* info = view->AwardInfoBtn()->GetNode()->Get<Engine::UiRect>();
    const Engine::UiRect* desc = view->AwardDescTxt()->GetNode()->Get<Engine::UiRect>();
    // Adds the left edge of the button to the right edge of the label. A centred pair gives zero,
    // for example -80 and 80.
    EXPECT_NEAR(info->AnchorPos().x - info->Size().x / 2 + desc->AnchorPos().x + desc->Size().x / 2, 0, 0.01);

    // Fires the button's signal directly, so the test does not depend on where the button lies.
    view->NormalBtn()->onTap.Emit();
    RunFor(0.5);
    EXPECT_FALSE(IsOpen(UIId::LevelUp));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    // The view outlives its closing, so the panel's canvas can still be read; it must not go on
    // drawing above other screens.
    EXPECT_FALSE(main->IsEnabled());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LevelUpTest, TheAwardsStandThreeToARowEachRowCentred) {
    struct Case {
        int awards, rows;
    };
    // Rows are the awards divided by three, rounded up: 3 fit in one row, 4 need two and 7 need
    // three.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}};
    std::vector<int> counts;
    for (const Case& c : cases)
        counts.push_back(c.awards);
    // All cases share one table: case n becomes level n + 1, and each pass only switches the
    // current level.
    UseLevels(counts);
    for (std::size_t level = 0; level < std::size(cases); ++level) {
        const Case& c = cases[level];
        SCOPED_TRACE(c.awards);
        SaveMgr::SetInt(PlayerDataKey::CurLevel, static_cast<int>(level) + 1);
        UILevelUpView* view = Open(false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->ShownAwards(), c.awards);
        // Rows of 150 with gaps of 10 between them and at both ends: two rows give 300 + 30 = 330,
        // and no rows leave a single gap of 10.
        const float height = static_cast<float>(c.rows) * 150 + static_cast<float>(c.rows + 1) * 10;
        EXPECT_FLOAT_EQ(view->AwardsRect()->Size().y, height);
        // A grid of columns 160 apart whose full rows are centred on the middle; rows 160 apart from the top down.
        const int perRow = std::min(c.awards, 3);
        float firstRow = 0;
        for (int i = 0; i < c.awards; ++i) {
            const Engine::Vec2 at = view->AwardWidgets()[static_cast<std::size_t>(i)]->Root()->AnchorPos();
            if (i < perRow) firstRow += at.x;
            // Two awards stand at -80 and 80, three at -160, 0 and 160. The fourth of four starts
            // the next row at -160, in the first column, not centred on its own.
            EXPECT_FLOAT_EQ(at.x, static_cast<float>(i % perRow - (perRow - 1) / 2.0f) * 160) << i;
            // The first centre lies 10 + 75 = 85 below the top edge. With a height of 330 the rows
            // are at 165 - 85 = 80 and at -80.
            EXPECT_FLOAT_EQ(at.y, -(static_cast<float>(i / perRow) * 160 + 85 - height / 2)) << i;
        }
        EXPECT_NEAR(firstRow, 0, 0.01);
        // The screen must be closed before the next pass, so that it opens afresh with the new
        // level.
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LevelUpTest, AfterALevelUpItShowsTheLevelJustCompletedAndGrantsNothingMore) {
    // Level 2 gives 3 awards and level 3 gives 2, so the count tells the completed level from the
    // current one.
    UseLevels({1, 3, 2, 0});
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    // 130 pays for one level of 100 but not for two, so the level rises from 2 to 3 and no
    // further.
    PropMgr::Instance().SetProp(PropType::Exp, 130);
    PropMgr::Instance().SetProp(PropType::Energy, 5);
    ASSERT_TRUE(GameUtil::TryLevelUp(false));
    ASSERT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 3);
    const int energy = PropMgr::Instance().GetProp(PropType::Energy);
    // The 5 set above plus the 20 that UseLevels gives as first award.
    ASSERT_EQ(energy, 25) << "level 2's energy award, paid by the level rise";

    UILevelUpView* view = Open(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsLevelUp());
    EXPECT_EQ(view->ShownAwards(), 3) << "the awards of level 2, just completed";
    // The heading names the level reached, while the awards belong to the one before it.
    EXPECT_EQ(view->CurLevelTxt()->Text(), "Level 3");
    EXPECT_EQ(view->LevelCompleteTxt()->Text(), "Level Up!");
    EXPECT_TRUE(Shown(view->ExpFull()));
    EXPECT_FALSE(Shown(view->ExpNormal()));
    EXPECT_TRUE(Shown(view->LevelDescRect()));
    EXPECT_TRUE(Shown(view->NextDescRect()));
    EXPECT_TRUE(Shown(view->LevelUpBtn()));
    EXPECT_FALSE(Shown(view->NormalBtn()));
    EXPECT_FALSE(Shown(view->AwardDescRect()));
    // No resource bar below: the panel shows without flying in.
    EXPECT_EQ(view->TopWidget(), nullptr);
    EXPECT_FLOAT_EQ(view->ExpRect()->GetNode()->LocalScale().x, 1.0f);
    EXPECT_NEAR(view->BgImg()->Alpha(), UILevelUpView::BgAlpha, 1e-4);

    view->LevelUpBtn()->onTap.Emit();
    RunFor(1.5);
    EXPECT_FALSE(IsOpen(UIId::LevelUp));
    // Still 25: a screen that paid on its button would make it 45.
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energy);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 3);

    // Opened again at once, it shows the same; a level without a configuration shows a full bar and no awards.
    view = Open(true);
    EXPECT_EQ(view->ShownAwards(), 3);
    UIMgr::Instance().CloseAllExcept({});
    // The table ends at level 4, so level 9 has no entry, neither a required experience nor
    // awards.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 9);
    view = Open(false);
    EXPECT_FLOAT_EQ(view->ExpFill()->Fill(), 1.0f);
    EXPECT_EQ(view->ShownAwards(), 0);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), energy);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LevelUpTest, TheInformationButtonLeavesForThePlayIntroduction) {
    UseLevels({2});
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
    UILevelUpView* view = Open(false);
    ASSERT_NE(view, nullptr);
    view->AwardInfoBtn()->onTap.Emit();
    RunFor(0.5);
    // Checks the leaving only: one click, and the level-up screen is closed.
    EXPECT_FALSE(IsOpen(UIId::LevelUp));
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Game::Testing
