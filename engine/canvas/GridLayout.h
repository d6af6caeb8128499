#pragma once
// Children in cells of one size, filled row by row (or column by column) from a start corner. The
// column count is fixed, the row count is fixed, or (flexible) as many columns (rows) fit.
#include "engine/base/Math.h"
#include "engine/canvas/LayoutGroup.h"

#include <cstdint>

namespace Engine {

enum class GridCorner : std::uint8_t { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis : std::uint8_t { Horizontal, Vertical };
enum class GridConstraint : std::uint8_t { Flexible, FixedColumns, FixedRows };

class GridLayout : public LayoutGroup {
public:
    void SetCellSize(Vec2 s) { cellSize = s; }
    Vec2 CellSize() const { return cellSize; }
    void SetSpacing(Vec2 s) { spacing = s; }
    Vec2 Spacing() const { return spacing; }
    void SetStart(GridCorner corner, GridAxis axis) {
        startCorner = corner;
        startAxis = axis;
    }
    void SetConstraint(GridConstraint c, int n) {
        constraint = c;
        count = n;
    }
    bool Arrange() override;
    // Columns and rows of the last arrangement.
    int Columns() const { return columns; }
    int Rows() const { return rows; }

    template <class V> void Fields(V& v) {
        GroupFields(v);
        v("cellSize", cellSize);
        v("spacing", spacing);
        v("startCorner", startCorner);
        v("startAxis", startAxis);
        v("constraint", constraint);
        v("count", count);
    }

private:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int count = 2;
    int columns = 0;
    int rows = 0;
};

} // namespace Engine
