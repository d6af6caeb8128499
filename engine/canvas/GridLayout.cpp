/*
 * Places the children in equal cells and reports whether any rect changed. The constraint settles
 * columns and rows first, because block size, alignment and cell indices all rest on them. The
 * rect is then fitted to the block if asked, the block is aligned, and each child is put in turn.
 */
#include "engine/canvas/GridLayout.h"

#include "engine/canvas/UiRect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool GridLayout::Arrange() {
    UiRect* self = GetNode()->Get<UiRect>();
    if (!self) return false;
    Collect(children);
    const int n = static_cast<int>(children.size());
    bool changed = false;
    Vec2 size = self->Size();
    auto room = [&] { return Vec2{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom}; };
    auto fitting = [](float length, float cell, float gap) {
        // n cells need only n - 1 gaps, so one gap is added to the length: 320 with cells of 100
        // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that
        // just fits.
        return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / std::max(cell + gap, 0.001f))));
    };
    // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
    auto ceilDiv = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    columns = rows = 0;
    if (n > 0) {
        switch (constraint) {
        // A row (or column) short of its count is as wide as its cells: a lone award sits in the middle of a
        // centred grid, not in its first column.
        case GridConstraint::FixedColumns:
            columns = std::min(n, std::max(1, count));
            rows = ceilDiv(n, columns);
            break;
        case GridConstraint::FixedRows:
            rows = std::min(n, std::max(1, count));
            columns = ceilDiv(n, rows);
            break;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                columns = std::min(n, fitting(room().x, cellSize.x, spacing.x));
                rows = ceilDiv(n, columns);
            } else {
                rows = std::min(n, fitting(room().y, cellSize.y, spacing.y));
                columns = ceilDiv(n, rows);
            }
            break;
        }
    }
    const float blockW =
        static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    if (fitContent) {
        Vec2 fitted = constraint == GridConstraint::FixedRows ? Vec2{blockW + paddingLeft + paddingRight, size.y}
                                                              : Vec2{size.x, blockH + paddingTop + paddingBottom};
        changed = Resize(*self, fitted.x, fitted.y) || changed;
        // room() reads size by reference, so the alignment below uses the fitted rect.
        size = self->Size();
    }
    const float offX = (room().x - blockW) * AlignX(alignment);
    // offY runs down from the top, so the factor is turned round: 1 leaves no offset.
    const float offY = (room().y - blockH) * (1.f - AlignY(alignment));
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis == GridAxis::Horizontal) {
            col = i % columns;
            row = i / columns;
        } else {
            row = i % rows;
            col = i / rows;
        }
        // Mirroring comes after the fill order, so a short last row or column also starts from the
        // chosen corner.
        if (fromRight) col = columns - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        float left = paddingLeft + offX + static_cast<float>(col) * (cellSize.x + spacing.x);
        float top = paddingTop + offY + static_cast<float>(row) * (cellSize.y + spacing.y);
        // Put stands left of || so it runs for every child, even once changed is true.
        changed = Put(*children[static_cast<std::size_t>(i)], left, top, cellSize.x, cellSize.y) || changed;
    }
    return changed;
}

} // namespace Engine
