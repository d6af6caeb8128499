#pragma once
// Children in a row (left to right) or a column (top to bottom), `spacing` apart. With control
// size on an axis the group sets the children's size on it: expand shares the room out evenly
// (along the stacking direction) or fills it (across), else each child gets its preferred size
// (LayoutHint, else its current one). Expand without control size spreads children over the room.
#include "engine/base/Math.h"
#include "engine/canvas/LayoutGroup.h"

namespace Engine {

class LinearLayout : public LayoutGroup {
public:
    explicit LinearLayout(bool horizontalStack) : horizontal(horizontalStack) {}
    void SetSpacing(float s) { spacing = s; }
    float Spacing() const { return spacing; }
    void SetControlSize(bool width, bool height) {
        controlWidth = width;
        controlHeight = height;
    }
    void SetExpand(bool width, bool height) {
        expandWidth = width;
        expandHeight = height;
    }
    bool Arrange() override;

    template <class V> void Fields(V& v) {
        GroupFields(v);
        v("spacing", spacing);
        v("controlWidth", controlWidth);
        v("controlHeight", controlHeight);
        v("expandWidth", expandWidth);
        v("expandHeight", expandHeight);
    }

private:
    bool horizontal;
    float spacing = 0;
    bool controlWidth = false;
    bool controlHeight = false;
    bool expandWidth = false;
    bool expandHeight = false;
    std::vector<Vec2> sizes;
};

} // namespace Engine
