// The new creator screen on a small table of test generators: what it says of the generator, the improvements
// over the level before, the products with their marks (new, chance up), the grid's rows and sizes (never below
// zero for a generator that makes nothing), and its life (the board's touches, the confirm button).
#include "tests/screens/map/ProgressFixture.h"

#include "board/MergeTouchInput.h"
#include "core/ParticleObject.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/map/UINewCreatorView.h"

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

// 5001: a generator over five levels. Level index 0 makes 1001-0 and 1001-1 (and a bubble of 1001-2, which counts in
// the total but is not shown); 1 holds more per charge and makes 1001-2 as well, 1001-1 more often; 2 recharges
// faster and makes five things; 3 does both better and makes only 1001-0, always; 4 makes nothing. 5002: a generator of one level.
constexpr const char* kGenerators = R"(
List {
  Id: 5001 Name: "Test Oven"
  Group { Name: "Test Oven" Desc: "Bakes bread." Sprite: "bake_1"
    CreatorComp { Count: 5 Cycle: 600 Spawn { Weights { SpawnInfo { Id: 1001 } Weight: 60 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 1 } Weight: 30 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 2 HasBubble: true } Weight: 10 } } } }
  Group { Name: "Test Oven" Desc: "Bakes more bread." Sprite: "bake_2"
    CreatorComp { Count: 8 Cycle: 600 Spawn { Weights { SpawnInfo { Id: 1001 } Weight: 50 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 1 } Weight: 40 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 2 } Weight: 10 } } } }
  Group { Name: "Test Oven" Sprite: "bake_3"
    CreatorComp { Count: 8 Cycle: 300 Spawn { Weights { SpawnInfo { Id: 1001 } Weight: 50 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 1 } Weight: 40 }
                                              Weights { SpawnInfo { Id: 1001 Lv: 2 } Weight: 10 } }
                  AutoSpawnGroup { ShareRate: true Weights { SpawnInfo { Id: 1002 } Weight: 70 }
                                                   Weights { SpawnInfo { Id: 1002 Lv: 1 } Weight: 30 } } } }
  Group { Name: "Test Oven" Sprite: "bake_4"
    CreatorComp { Count: 10 Cycle: 200 SubCycle: 60 Spawn { Weights { SpawnInfo { Id: 1001 } Weight: 1 } } } }
  Group { Name: "Test Oven" Sprite: "bake_5" CreatorComp { Count: 12 Cycle: 100 } }
}
List { Id: 5002 Name: "Test Tree" Group { Name: "Test Tree" Sprite: "veg_1"
  CreatorComp { Count: 3 Spawn { Weights { SpawnInfo { Id: 1002 } Weight: 1 } } } } }
)";

// Runs the new creator screen against the shipped item table with the test generators added. The
// table is swapped before each test and put back after it, so a test only opens a generator and
// level and reads the view.
class NewCreatorTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        ConfigMgr& config = ConfigMgr::Instance();
        // Taken before anything that can fail, so TearDown has a table to put back even when the
        // parse below stops SetUp.
        shipped = config.Items;
        // Extended rather than replaced: the generators make items 1001 and 1002, which
        // kGenerators itself does not define.
        MergeProto::MergeEntityConfigGroupList table = *shipped;
        MergeProto::MergeEntityConfigGroupList generators;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(kGenerators, &generators));
        for (const auto& group : generators.list())
            *table.add_list() = group;
        config.Items = table;
        // The index belongs to the table it was built from, so it is dropped each time Items
        // changes, here and again in TearDown.
        config.InvalidateItemIndex();
    }
    void TearDown() override {
        // The screens close, with a frame to take effect, while the test generators are still in
        // the table; only then does the shipped one return.
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
        ConfigMgr::Instance().Items = shipped;
        ConfigMgr::Instance().InvalidateItemIndex();
        ProgressFixture::TearDown();
    }

    // The level is an index from 0, so 0 reads "Lv.1" on the screen. Whatever is open is closed
    // first, which lets one test call this repeatedly and have the screen filled anew each time.
    // The result can be null, so callers assert it before use.
    UINewCreatorView* Open(int id, int level) {
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
        UINewCreatorView* view = OpenView<UINewCreatorView>(UIId::NewCreator, Args(id, level));
        RunFor(1.5);
        return view;
    }

    // Asks for activity in the whole tree: an active node under a hidden parent counts as not
    // shown, and so does a null one.
    static bool Shown(Engine::Node* node) { return node && node->IsActiveInTree(); }
    static bool Shown(Engine::Component* element) { return element && Shown(element->GetNode()); }

    std::optional<MergeProto::MergeEntityConfigGroupList> shipped;
};

// Index 0 has no level before it to compare with, so the improvements block is hidden as a whole
// and no product can carry the chance-up mark.
TEST_F(NewCreatorTest, TheFirstLevelShowsNoImprovementAndEveryProductAsNew) {
    UINewCreatorView* view = Open(5001, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "Test Oven");
    EXPECT_EQ(view->LevelTxt()->Text(), "Lv.1");
    EXPECT_EQ(view->DescTxt()->Text(), "Bakes bread.");
    EXPECT_EQ(view->NewFlagTxt()->Text(), "NEW");
    EXPECT_EQ(view->ConfirmTxt()->Text(), "OK");
    EXPECT_FALSE(Shown(view->UpgradeRect()));
    // The bubble is left out, but its weight counts in the total.
    ASSERT_EQ(view->Details().size(), 2u);
    // 60 of 60 + 30 + 10 gives 0.6, and the next product 30 of 100 gives 0.3. With the bubble's 10
    // left out of the total, this one would be 60 / 90, about 0.67.
    EXPECT_EQ(view->Details()[0], (DetailData{1001, 0, 0.6f}));
    EXPECT_EQ(view->Details()[1], (DetailData{1001, 1, 0.3f}));
    for (int i = 0; i < 2; ++i) {
        UINewCreatorDetailNode* node = view->DetailNodes()[static_cast<std::size_t>(i)].Get();
        EXPECT_TRUE(node->IsNew()) << i;
        EXPECT_FALSE(Shown(node->UpMark())) << i;
        EXPECT_EQ(node->BgImg()->SpriteName(), "UI_SLOT_NEW");
        EXPECT_GE(node->PictureImg()->SpriteId(), 0);
    }
    EXPECT_GE(view->PictureImg()->SpriteId(), 0);
    EXPECT_TRUE(Shown(view->LightEffect() ? view->LightEffect()->Instance() : nullptr));
    // The open screen holds one block on the board's touches; closing it through the button must
    // give back exactly that one.
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1);

    view->ConfirmBtn()->onTap.Emit();
    RunFor(0.5);
    EXPECT_FALSE(IsOpen(UIId::NewCreator));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(NewCreatorTest, ImprovementsOverThePreviousLevelAndTheProductsMarks) {
    struct Case {
        int level;
        bool more, faster;
        std::vector<bool> isNew, rateUp;
    };
    // Each level is measured against the one before. Level 1: the count goes from 5 to 8 while the
    // cycle stays 600; 1001-0 falls from 0.6 to 0.5, 1001-1 rises from 0.3 to 0.4, and 1001-2 is
    // new because its earlier bubble was not a shown product. Level 2: only the cycle drops, 600
    // to 300, and both 1002 items are new. Level 3: 8 to 10 and 300 to 200, with 1001-0 going from
    // 0.5 to 1. A new product never has the chance-up mark as well.
    const Case cases[] = {
        {1, true, false, {false, false, true}, {false, true, false}},
        {2, false, true, {false, false, false, true, true}, {false, false, false, false, false}},
        {3, true, true, {false}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        UINewCreatorView* view = Open(5001, c.level);
        ASSERT_NE(view, nullptr);
        UINewCreatorUpgradeNode* more = view->UpgradeNode(0);
        UINewCreatorUpgradeNode* faster = view->UpgradeNode(1);
        // Both notes exist even when hidden, so their texts can be checked at each level. Note 0
        // stands for the count, note 1 for the cycle.
        ASSERT_TRUE(more && faster);
        EXPECT_EQ(Shown(more), c.more);
        EXPECT_EQ(Shown(faster), c.faster);
        EXPECT_EQ(more->TextLabel()->Text(), "More items per charge");
        EXPECT_EQ(faster->TextLabel()->Text(), "Faster recharge");
        // Shown notes stack from the top of their block, in that order.
        const float noteHeight = more->Root()->Size().y;
        EXPECT_FLOAT_EQ(view->UpgradeRect()->Size().y, noteHeight * ((c.more ? 1 : 0) + (c.faster ? 1 : 0)));
        // Positions run downwards as negative y. At level 3 the second note sits one note height
        // down; at level 2 the first is hidden and it moves up to 0, leaving no gap.
        if (c.faster) {
            EXPECT_FLOAT_EQ(faster->Root()->AnchorPos().y, c.more ? -noteHeight : 0);
        }
        // The sizes must match before the loop, which indexes the nodes and both expected lists by
        // the same i.
        ASSERT_EQ(view->Details().size(), c.isNew.size());
        for (std::size_t i = 0; i < c.isNew.size(); ++i) {
            UINewCreatorDetailNode* node = view->DetailNodes()[i].Get();
            EXPECT_EQ(node->IsNew(), c.isNew[i]) << i;
            EXPECT_EQ(Shown(node->UpMark()), c.rateUp[i]) << i;
            EXPECT_EQ(node->BgImg()->SpriteName(), c.isNew[i] ? "UI_SLOT_NEW" : "UI_SLOT") << i;
        }
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(NewCreatorTest, TheProductsStandFourToARowFromTheGridsTopLeft) {
    UINewCreatorView* view = Open(5001, 2);
    ASSERT_NE(view, nullptr);
    // Its spawn table, then its automatic one (shared rates as they stand).
    ASSERT_EQ(view->Details().size(), 5u);
    // The automatic table shares its rates, so the weight 70 is kept as it is and not turned into
    // 0.7 of a total.
    EXPECT_EQ(view->Details()[3], (DetailData{1002, 0, 70}));
    const Engine::Vec2 cell = view->DetailSize();
    ASSERT_GT(cell.x, 0);
    const Engine::Vec2 grid = view->DetailRect()->Size();
    // Five products fill a row of four and start a second: four cells with three gaps of 10
    // across, two cells with one gap of 14 down.
    EXPECT_FLOAT_EQ(grid.x, cell.x * 4 + 10 * 3);
    EXPECT_FLOAT_EQ(grid.y, cell.y * 2 + 14);
    for (int i = 0; i < 5; ++i) {
        const Engine::Vec2 at = view->DetailNodes()[static_cast<std::size_t>(i)]->Root()->AnchorPos();
        // For i = 4 the column is 4 % 4 = 0 and the row 4 / 4 = 1, so the fifth product is back at
        // x 0, one cell and one gap down.
        EXPECT_FLOAT_EQ(at.x, (cell.x + 10) * static_cast<float>(i % 4)) << i;
        EXPECT_FLOAT_EQ(at.y, -(cell.y + 14) * static_cast<float>(i / 4)) << i;
    }
    // A level with one product afterwards: one node shown, the others kept hidden.
    view = Open(5001, 3);
    // Nodes made for the five products stay in the list after the screen is reopened, so the count
    // of shown nodes matters here, not the list's size.
    ASSERT_GE(view->DetailNodes().size(), 5u);
    int shown = 0;
    for (const auto& node : view->DetailNodes())
        shown += Shown(node.Get()) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // With fewer than four products the grid is only as wide as they are: one cell and no gap.
    EXPECT_FLOAT_EQ(view->DetailRect()->Size().x, cell.x);
}

// With n cells and n - 1 gaps, n = 0 would give a grid of -10 by -14; the size has to stop at
// zero, since the rows below are placed from it.
TEST_F(NewCreatorTest, AGeneratorThatMakesNothingHasAnEmptyGridNeverANegativeOne) {
    UINewCreatorView* view = Open(5001, 4);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Details().empty());
    const Engine::Vec2 grid = view->DetailRect()->Size();
    EXPECT_FLOAT_EQ(grid.x, 0);
    EXPECT_FLOAT_EQ(grid.y, 0);
    // The column still closes: the button row right under the improvements, the panel around all of it.
    const float buttonTop = -view->FuncRect()->AnchorPos().y - view->FuncRect()->Size().y / 2;
    const float gridTop = -view->DetailRect()->AnchorPos().y;
    // Both values are distances down from the panel's top, the anchor's y negated. The button row
    // is anchored at its middle, hence the half height taken off above.
    EXPECT_FLOAT_EQ(buttonTop, gridTop + UINewCreatorView::FuncGap);
    // The panel ends at the lower edge of the button row, with no margin added.
    EXPECT_FLOAT_EQ(view->MainRect()->Size().y, buttonTop + view->FuncRect()->Size().y);
    EXPECT_GT(view->MainRect()->Size().y, view->EntityRect()->Size().y);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// Calls the collecting functions directly, without opening the screen, for tables that the test
// generators do not contain.
TEST_F(NewCreatorTest, SpawnTablesOfSharedRatesOrWithoutWeight) {
    MergeProto::MergeSpawnWeightConfigGroup group;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        R"(ShareRate: true Weights { SpawnInfo { Id: 7 } Weight: 20 } Weights { Weight: 50 }
           Weights { SpawnInfo { Id: 8 HasBubble: true } Weight: 30 })",
        &group));
    // The entry without an item and the bubble are both dropped, and the remaining weight stays 20
    // because the rates are shared.
    EXPECT_EQ(UINewCreatorView::CollectSpawnDetails(&group), (std::vector<DetailData>{{7, 0, 20}}));
    group.set_sharerate(false);
    // With rates no longer shared each weight is divided by the total, which is now 0; the result
    // must be an empty list, not a division by zero.
    for (auto& entry : *group.mutable_weights())
        entry.set_weight(0);
    EXPECT_TRUE(UINewCreatorView::CollectSpawnDetails(&group).empty());
    EXPECT_TRUE(UINewCreatorView::CollectSpawnDetails(nullptr).empty());
    EXPECT_TRUE(UINewCreatorView::CollectCreatorDetails(nullptr).empty());
}

// The language is set before the screen opens. Generator 5002 has a single level, and the first
// note's text is filled in although there is no improvement to show.
TEST_F(NewCreatorTest, TextsInChineseAndAnItemWithoutConfiguration) {
    UseLanguage(GameLanguage::SimplifiedChinese);
    UINewCreatorView* view = Open(5002, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LevelTxt()->Text(), "1级");
    EXPECT_EQ(view->ConfirmTxt()->Text(), "确定");
    EXPECT_EQ(view->NewFlagTxt()->Text(), "新");
    EXPECT_EQ(view->UpgradeNode(0)->TextLabel()->Text(), "每次充能产出更多");

    // Nothing configured under the id: the screen keeps what it showed and logs no error.
    view = Open(0, 0);
    // The screen still opens for an unknown id; the level text is the one left by generator 5002.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LevelTxt()->Text(), "1级");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
