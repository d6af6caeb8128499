// The formula bubble: which units are fed, the nodes and plus signs it shows, where it goes (above or below the
// item, inside the board's sides), an empty formula, the pop-in, and a tap on a node asking for the ingredient's
// information.
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIEntityInfoView.h"
#include "tests/screens/board/FormulaFixture.h"

#include <limits>

namespace Game::Testing {
namespace {

using Layout = UIGameFormulaWidget::Layout;
using Bounds = UIGameFormulaWidget::Bounds;

// Checks the formula bubble at three depths. Some tests hand need and held lists straight to Show
// and read back which units are fed, one calls the static ComputeLayout with plain numbers, and
// the rest place generators and toggle the hint through the board view, as a touch would. The
// tests that use the live bubble open the board with OpenOver first, because View() and Bubble()
// belong to that screen. The bubble is kept between calls, so a later Show has to clear what an
// earlier one left.
class FormulaWidgetTest : public FormulaFixture {
protected:
    // Add returns the new element inside the list, so its fields are set in place; Held fills a
    // local message and pushes a copy, since the given items travel in a different list type.
    static FormulaNeedList Need(const std::vector<Entry>& entries) {
        FormulaNeedList list;
        for (const Entry& e : entries) {
            auto* f = list.Add();
            f->set_id(e.id);
            f->set_lv(e.level);
            f->set_count(e.count);
        }
        return list;
    }
    static FormulaList Held(const std::vector<Entry>& entries) {
        FormulaList list;
        for (const Entry& e : entries) {
            MergeProto::MergeFormulaConfig f;
            f.set_id(e.id);
            f.set_lv(e.level);
            f.set_count(e.count);
            list.push_back(f);
        }
        return list;
    }
};

// Each entry is spread into as many units as its count, and given items are matched by both id and
// level. What one entry does not use up goes on to the next entry of the same item: for A x1, B
// x1, A x2 with two A given, the first A takes one, B takes none and the last entry gets one, so
// the units read true, false, true, false.
TEST_F(FormulaWidgetTest, UnitsOfAnEntryAreFedFromTheLeftByWhatWasGiven) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    ASSERT_NE(Bubble(), nullptr);
    constexpr int A = PlainChain;
    constexpr int B = CardChain;
    struct Case {
        const char* name;
        std::vector<Entry> need, held;
        std::vector<bool> units;
    };
    // The order matters: the one-unit formula comes right after the four-unit one, so three nodes
    // are left over that must be hidden.
    const Case cases[] = {
        {"2 A + 1 B, one A given", {{A, 0, 2}, {B, 0, 1}}, {{A, 0, 1}}, {true, false, false}},
        {"a given item the formula does not name",
         {{A, 0, 2}, {B, 0, 1}},
         {{A, 1, 3}, {B, 2, 1}},
         {false, false, false}},
        {"more given than asked for", {{A, 0, 2}, {B, 0, 1}}, {{A, 0, 5}}, {true, true, false}},
        {"the same item in two entries", {{A, 0, 1}, {B, 0, 1}, {A, 0, 2}}, {{A, 0, 2}}, {true, false, true, false}},
        {"a shorter formula hides the nodes left over", {{B, 1, 1}}, {{B, 1, 1}}, {true}},
        {"a count of 0 or less adds no node", {{A, 0, 0}, {B, 0, -2}, {A, 1, 2}}, {}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormulaNeedList need = Need(c.need);
        const FormulaList held = Held(c.held);
        Bubble()->Show(&need, &held, {0, 0}, {600, -600, -300, 300}, 90);
        EXPECT_EQ(ShownUnits(), c.units);
        // A plus sign stands between neighbouring units, so there is one fewer than units; each
        // case yields at least one unit, which keeps the expected number from going below 0.
        EXPECT_EQ(ShownPluses(), static_cast<int>(c.units.size()) - 1);
    }
    // A node asks for its own ingredient's information.
    const FormulaNeedList need = Need({{A, 0, 1}, {B, 2, 1}});
    const FormulaList none;
    Bubble()->Show(&need, &none, {0, 0}, {600, -600, -300, 300}, 90);
    // Index 1 is the second entry's node because the first entry has a count of 1 and so takes
    // just one node.
    EXPECT_EQ(Bubble()->Nodes()[1]->ItemId(), B);
    EXPECT_EQ(Bubble()->Nodes()[1]->ItemLevel(), 2);

    // Without either list the bubble keeps what it shows.
    Bubble()->Show(nullptr, &none, {0, 0}, {600, -600, -300, 300}, 90);
    Bubble()->Show(&need, nullptr, {0, 0}, {600, -600, -300, 300}, 90);
    EXPECT_EQ(ShownUnits(), (std::vector<bool>{false, false}));
}

TEST_F(FormulaWidgetTest, TheBubbleGoesAboveWhenItFitsAndStaysInsideTheBoardsSides) {
    const Engine::Vec2 node{84, 84};
    const float plus = 26;
    const float cell = 90;
    // Three nodes: 2 x 5 x 2 + 84 x 3 + 26 x 2 = 324 wide, bubble 374 x 124.
    struct Case {
        const char* name;
        Engine::Vec2 anchor;
        // The bounds are given in the order top, bottom, left, right, in the same coordinates as
        // the anchor.
        Bounds bounds;
        bool above;
        float bubbleX;
    };
    // bubbleX is measured from the anchor, not from the board. With the anchor at -300, a centred
    // bubble 374 wide would reach -487; its centre has to move to -350 + 187 = -163, which is 137
    // to the right of the anchor. In the "just not enough" case the anchor is at 169, and 169 + 7
    // + 124 already touches the top side at 300, so the bubble goes below.
    const Case cases[] = {
        {"room above, in the middle", {0, 0}, {300, -300, -350, 350}, true, 0},
        {"near the top: below", {0, 200}, {300, -300, -350, 350}, false, 0},
        {"just not enough room above", {0, 300 - 7 - 124}, {300, -300, -350, 350}, false, 0},
        {"near the left side: shifted right to it", {-300, 0}, {300, -300, -350, 350}, true, -350 + 187.f + 300},
        {"near the right side: shifted left to it", {300, 0}, {300, -300, -350, 350}, true, 350 - 187.f - 300},
        {"the bubble just fits between the sides", {-100, 0}, {300, -300, -187, 187}, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout l = UIGameFormulaWidget::ComputeLayout(3, node, plus, c.anchor, c.bounds, cell);
        EXPECT_FLOAT_EQ(l.contentWidth, 324);
        EXPECT_EQ(l.bubbleSize, (Engine::Vec2{374, 124}));
        EXPECT_EQ(l.scale, 1);
        EXPECT_EQ(l.above, c.above);
        EXPECT_FLOAT_EQ(l.bubblePos.x, c.bubbleX);
        // The offset is half the bubble's height plus a gap, and the gap differs by side: 7 above
        // the item, 10 below it.
        EXPECT_FLOAT_EQ(l.bubblePos.y, c.above ? 62 + 7 : -(62 + 10));
        EXPECT_FLOAT_EQ(l.widgetPos.y, c.anchor.y + (c.above ? 45 : -45)) << "at the cell's edge";
        // Nodes and plus signs alternate from the content's left edge, 5 apart.
        EXPECT_EQ(l.nodeX, (std::vector<float>{-120, 0, 120}));
        // The content starts at -162, so the first node covers -162 to -78, the plus sign -73 to
        // -47, and the next node begins at -42.
        EXPECT_EQ(l.plusX, (std::vector<float>{-60, 60}));
    }
    // A bubble wider than the sides is drawn smaller, to fit exactly between them (it would run off the screen).
    {
        // The sides are 187 apart, half of 374, hence the scale of one half. The height shrinks
        // with it (62 becomes 31) but the gap of 7 does not.
        const Layout l = UIGameFormulaWidget::ComputeLayout(3, node, plus, {80, 0}, {300, -300, -100, 87}, cell);
        EXPECT_FLOAT_EQ(l.scale, 187.f / 374);
        EXPECT_FLOAT_EQ(l.bubblePos.x - 187.f / 2, -100 - 80) << "left edge on the left side";
        EXPECT_FLOAT_EQ(l.bubblePos.y, 31 + 7);
    }
    // A formula whose counts add up to nothing is an empty bubble of its margins.
    for (int units : {0, -3}) {
        const Layout l = UIGameFormulaWidget::ComputeLayout(units, node, plus, {0, 0}, {300, -300, -350, 350}, cell);
        EXPECT_EQ(l.nodes, 0);
        // One fewer than the units would be negative here, so the number of plus signs has to stop
        // at 0.
        EXPECT_EQ(l.pluses, 0);
        EXPECT_EQ(l.contentWidth, 0);
        EXPECT_EQ(l.bubbleSize, (Engine::Vec2{50, 124}));
        EXPECT_TRUE(l.nodeX.empty() && l.plusX.empty());
    }
}

TEST_F(FormulaWidgetTest, OnTheBoardTheBubbleSitsOverTheItemsCellAndTheArrowFollowsTheSide) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    MergeEntity* low = Place(GeneratorChain, 0, 2, 0);
    MergeEntity* high = Place(GeneratorChain, 0, 2, 5);
    ASSERT_TRUE(low && high);
    MergeGameMgr& mgr = MergeGameMgr::Instance();
    // Which row lies lower on the screen is asked of the board, so the test holds whichever way
    // rows are numbered.
    const bool zeroIsBottom = mgr.CellToScreen(low->Cell()).y < mgr.CellToScreen(high->Cell()).y;
    MergeEntity* bottomItem = zeroIsBottom ? low : high;
    MergeEntity* topItem = zeroIsBottom ? high : low;

    for (MergeEntity* item : {bottomItem, topItem}) {
        const bool atTop = item == topItem;
        SCOPED_TRACE(atTop ? "top row" : "bottom row");
        View()->ToggleFormulaHint(item);
        ASSERT_TRUE(BubbleShown());
        const Layout& l = Bubble()->LastLayout();
        EXPECT_EQ(l.above, !atTop);
        // ArrowUpGo goes with a bubble above the item and ArrowDownGo with one below; exactly one
        // of them is active.
        EXPECT_EQ(Bubble()->ArrowUpGo()->IsActiveSelf(), !atTop);
        EXPECT_EQ(Bubble()->ArrowDownGo()->IsActiveSelf(), atTop);
        // The widget sits on the cell's edge over the item's centre, which is where the item is on the screen.
        Engine::Vec2 itemOnScreen = mgr.CellToScreen(item->Cell());
        Engine::Vec2 widgetOnScreen = Bubble()->Rect()->LocalToScreen({0, 0});
        EXPECT_NEAR(widgetOnScreen.x, itemOnScreen.x, 1.5);
        // The subtraction is turned round for the top row so that the distance counts towards the
        // bubble's side in both cases.
        EXPECT_GT(atTop ? itemOnScreen.y - widgetOnScreen.y : widgetOnScreen.y - itemOnScreen.y, 10);
        // Hidden between passes, so the second toggle opens a new bubble instead of moving the one
        // already shown.
        View()->HideFormulaHint();
    }
}

TEST_F(FormulaWidgetTest, ThePopInGrowsFromSmallAndOvershootsALittle) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    MergeEntity* generator = Place(GeneratorChain, 0, 2, 2);
    View()->ToggleFormulaHint(generator);
    Engine::Node* bubble = Bubble()->GetNode();
    EXPECT_TRUE(Bubble()->PopInRunning());
    EXPECT_LT(bubble->LocalScale().x, 0.5f);
    float largest = 0;
    // The scale is sampled after every frame because the overshoot is passed on the way and cannot
    // be seen in the final value.
    for (int i = 0; i < 30; ++i) {
        StepFrames(1);
        largest = std::max(largest, bubble->LocalScale().x);
    }
    EXPECT_GT(largest, 1.0f);
    EXPECT_LT(largest, 1.1f);
    EXPECT_FLOAT_EQ(bubble->LocalScale().x, 1.0f);
    EXPECT_FALSE(Bubble()->PopInRunning());
    // Stopped half way it ends at full size.
    Bubble()->PlayPopIn();
    StepFrames(3);
    // Stopping must jump to full size; otherwise an interrupted pop-in would leave the bubble at
    // whatever scale it had reached.
    Bubble()->StopPopIn();
    EXPECT_FLOAT_EQ(bubble->LocalScale().x, 1.0f);
}

TEST_F(FormulaWidgetTest, ATapOnANodeAsksForThatIngredientsInformation) {
    ASSERT_NE(OpenOver(6, 6), nullptr);
    MergeEntity* generator = Place(GeneratorChain, 0, 2, 2);
    View()->ToggleFormulaHint(generator);
    // Gives the pop-in time to run before the node's screen point is taken, as the bubble's scale
    // moves that point, while staying well within the 3 s the bubble is shown.
    RunFor(0.4);
    ASSERT_TRUE(BubbleShown());
    UIGameFormulaNodeWidget* node = Bubble()->Nodes()[2].Get();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->ItemLevel(), 1);
    // Cleared after the bubble is up, so the count below covers only what the tap causes.
    Logs().Clear();
    Engine::Vec2 at;
    ASSERT_TRUE(GameUtil::ScreenPointOf(node->Rect(), at));
    Tap(at);
    RunFor(0.5);
    // The information screen opens for that ingredient (a build without it logs that it was asked for).
    if (const auto* info = UIMgr::Instance().GetView<UIEntityInfoView>(UIId::EntityInfo)) {
        EXPECT_EQ(info->GroupId(), node->ItemId());
        EXPECT_EQ(info->Level(), node->ItemLevel());
        return;
    }
    int asked = 0;
    for (const auto& line : Logs().Lines())
        asked += line.text.find("EntityInfo") != std::string::npos ? 1 : 0;
    EXPECT_EQ(asked, 1) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
