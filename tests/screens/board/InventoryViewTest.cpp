// The bag's arithmetic: the slot prices of the table and past it, the columns that fit a viewport (never fewer
// than one), the grid's cell positions, and the building materials' count text.
#include "screens/board/UIInventoryView.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

TEST(InventoryViewTest, SlotPricesFollowTheTableAndStayAtItsLastEntry) {
    const struct {
        int slots, price;
    } cases[] = {{0, 0}, {4, 0}, {5, 10}, {6, 15}, {7, 22}, {14, 89}, {15, 100}, {23, 196}, {24, 209}, {25, 209},
                 {1000, 209}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UIInventoryView::GetSlotPrice(c.slots), c.price) << c.slots << " slots";
}

TEST(InventoryViewTest, ColumnsFitTheViewportAndAreNeverFewerThanOne) {
    const struct {
        float viewport, slot;
        int columns;
    } cases[] = {
        {640, 112, 5},  // the shipped layout: 5 x 112 + 4 x 14 = 616
        {616, 112, 5},  // exactly five with their gaps
        {615, 112, 4},  // one pixel short
        {112, 112, 1},  // exactly one
        {50, 112, 1},   // narrower than a slot: still one column
        {0, 112, 1},    // no viewport at all
        {640, 0, 46},   // slots without width: as many gaps as fit
        {640, -14, 1},  // a broken template: no division by zero, no negative count
        {-100, 112, 1}, // a negative viewport
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIInventoryView::ColumnsFor(c.viewport, c.slot), c.columns) << c.viewport << " / " << c.slot;
}

TEST(InventoryViewTest, MaterialCountsShowACrossAboveZeroOnly) {
    EXPECT_EQ(UIInventoryPropNodeWidget::CountText(12), "x12");
    EXPECT_EQ(UIInventoryPropNodeWidget::CountText(1), "x1");
    EXPECT_EQ(UIInventoryPropNodeWidget::CountText(0), "0");
    EXPECT_EQ(UIInventoryPropNodeWidget::CountText(-2), "-2");
}

} // namespace
} // namespace Game::Testing
