/*
 * Arranges children along one main axis, with width and height mapped to main and cross so that
 * rows and columns share the code. A first pass settles each child's main size and the total, the
 * group's own rect is then fitted if asked, and a second pass places the children in the resulting
 * room.
 */
#include "engine/canvas/LinearLayout.h"

#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/UiRect.h"

#include <algorithm>

namespace Engine {

namespace {
// A negative preferred size, or a disabled hint, leaves the child's current size in force on that
// axis.
Vec2 Preferred(const UiRect& r) {
    Vec2 s = r.Size();
    if (const LayoutHint* h = r.GetNode()->Get<LayoutHint>(); h && h->IsEnabled()) {
        if (h->preferredWidth >= 0) s.x = h->preferredWidth;
        if (h->preferredHeight >= 0) s.y = h->preferredHeight;
    }
    return s;
}
} // namespace

bool LinearLayout::Arrange() {
    UiRect* self = GetNode()->Get<UiRect>();
    if (!self) return false;
    Collect(children);
    const int n = static_cast<int>(children.size());
    const bool controlMain = horizontal ? controlWidth : controlHeight;
    const bool expandMain = horizontal ? expandWidth : expandHeight;
    const bool controlCross = horizontal ? controlHeight : controlWidth;
    const bool expandCross = horizontal ? expandHeight : expandWidth;
    auto mainOf = [&](Vec2 v) { return horizontal ? v.x : v.y; };
    auto crossOf = [&](Vec2 v) { return horizontal ? v.y : v.x; };

    bool changed = false;
    Vec2 size = self->Size();
    auto area = [&] { return Vec2{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom}; };
    const float gaps = n > 1 ? spacing * static_cast<float>(n - 1) : 0.f;
    // With a width of 340, padding of 10 on both sides, spacing 10 and three children, the slot is
    // (320 - 20) / 3 = 100.
    float slot = n > 0 ? std::max(0.f, (mainOf(area()) - gaps) / static_cast<float>(n)) : 0.f;

    // Main sizes first: fitting the group needs their total.
    sizes.resize(static_cast<std::size_t>(n));
    float total = gaps;
    for (int i = 0; i < n; ++i) {
        float m = mainOf(children[static_cast<std::size_t>(i)]->Size());
        if (controlMain) m = expandMain ? slot : mainOf(Preferred(*children[static_cast<std::size_t>(i)]));
        sizes[static_cast<std::size_t>(i)].x = m;
        total += m;
    }
    // Skipped when children are sized from the group's room, since each size would then depend on
    // the other. With no children the group shrinks to its padding.
    if (fitContent && !(controlMain && expandMain)) {
        Vec2 fitted = horizontal ? Vec2{total + paddingLeft + paddingRight, size.y}
                                 : Vec2{size.x, total + paddingTop + paddingBottom};
        changed = Resize(*self, fitted.x, fitted.y) || changed;
        size = self->Size();
    }
    const Vec2 room = area();
    // AlignY counts from the bottom while Put measures from the top, so the vertical factor is
    // reversed.
    const float alignMain = horizontal ? AlignX(alignment) : 1.f - AlignY(alignment);
    const float alignCross = horizontal ? 1.f - AlignY(alignment) : AlignX(alignment);
    const bool spread = expandMain && !controlMain;
    slot = n > 0 ? std::max(0.f, (mainOf(room) - gaps) / static_cast<float>(n)) : 0.f;
    // Goes negative when children need more than the room: centred, a total of 160 in 100 starts
    // at -30 and overflows equally at both ends.
    float cursor = spread ? 0.f : (mainOf(room) - total) * alignMain;
    for (int i = 0; i < n; ++i) {
        UiRect& child = *children[static_cast<std::size_t>(i)];
        float m = sizes[static_cast<std::size_t>(i)].x;
        float c = crossOf(child.Size());
        if (controlCross) c = expandCross ? crossOf(room) : crossOf(Preferred(child));
        // In spread mode each child is aligned inside its own slot: 60 wide, centred in a slot of
        // 100, it sits 20 in.
        float along = spread ? cursor + (slot - m) * alignMain : cursor;
        float across = (crossOf(room) - c) * alignCross;
        if (horizontal) {
            changed = Put(child, paddingLeft + along, paddingTop + across, m, c) || changed;
        } else {
            changed = Put(child, paddingLeft + across, paddingTop + along, c, m) || changed;
        }
        cursor += (spread ? slot : m) + spacing;
    }
    return changed;
}

} // namespace Engine
