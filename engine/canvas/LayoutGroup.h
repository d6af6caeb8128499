#pragma once
// Base of the layout groups: arranges the active children that have a UiRect (skipping those with
// an enabled LayoutHint{ignore}) inside the padded rect, in the layout phase or at
// Canvas::ForceLayout(). Disable the component to stop arranging. Arranged children are anchored
// to the group's top-left corner.
#include "engine/canvas/CanvasElement.h"
#include "engine/text/Align.h"

#include <vector>

namespace Engine {

class UiRect;

class LayoutGroup : public CanvasElement {
public:
    LayoutGroup() : CanvasElement(CanvasRole::Layout) {}
    void SetPadding(float left, float right, float top, float bottom);
    float PaddingLeft() const { return paddingLeft; }
    float PaddingRight() const { return paddingRight; }
    float PaddingTop() const { return paddingTop; }
    float PaddingBottom() const { return paddingBottom; }
    void SetAlignment(Align a) { alignment = a; }
    Align Alignment() const { return alignment; }
    // Grow or shrink the group's own rect along its stacking direction to fit the children.
    void SetFitContent(bool on) { fitContent = on; }
    bool FitContent() const { return fitContent; }

    // Arranges now; true when any child moved or changed size (or the group did).
    virtual bool Arrange() = 0;

protected:
    template <class V> void GroupFields(V& v) {
        v("paddingLeft", paddingLeft);
        v("paddingRight", paddingRight);
        v("paddingTop", paddingTop);
        v("paddingBottom", paddingBottom);
        v("alignment", alignment);
        v("fitContent", fitContent);
    }
    // The children taking part, in sibling order.
    void Collect(std::vector<UiRect*>& out) const;
    // Places a child by its top-left corner (offset from the group's top-left, y down) and size.
    static bool Put(UiRect& child, float left, float top, float width, float height);
    static bool Resize(UiRect& rect, float width, float height);

    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    Align alignment = Align::UpperLeft;
    bool fitContent = false;
    mutable std::vector<UiRect*> children;
};

} // namespace Engine
