#pragma once
// Receives pointer events. The router delivers each kind of event to the nearest ancestor-or-self
// of the top hit whose Handles() mask includes that kind.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine {

class Node;

struct PointerEvent {
    int pointerId = 0;
    Vec2 pos;      // screen px, bottom-left origin
    Vec2 pressPos; // where the press began (drag start carries it too)
    Vec2 delta;    // since the last event of this pointer
    bool dragged = false;
    double pressTime = 0; // game time of the press
    int clickCount = 1;
    float wheel = 0;
    // While dragging, and for OnDropOn: the node of the drag target (valid within the call).
    Node* dragNode = nullptr;
};

enum PointerKind : std::uint32_t {
    PointerPress = 1u << 0,
    PointerRelease = 1u << 1,
    PointerTap = 1u << 2,
    PointerDragStart = 1u << 3,
    PointerDragMove = 1u << 4,
    PointerDragEnd = 1u << 5,
    PointerHoverIn = 1u << 6,
    PointerHoverOut = 1u << 7,
    PointerWheel = 1u << 8,
    PointerDropOn = 1u << 9,
    PointerLongPress = 1u << 10,
    PointerDrag = PointerDragStart | PointerDragMove | PointerDragEnd,
    PointerAll = 0x7FFu,
};
using PointerMask = std::uint32_t;

class PointerTarget : public Component {
public:
    virtual void OnPress(const PointerEvent&) {}
    virtual void OnRelease(const PointerEvent&) {}
    virtual void OnTap(const PointerEvent&) {}
    virtual void OnDragStart(const PointerEvent&) {}
    virtual void OnDragMove(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnHoverIn(const PointerEvent&) {}
    virtual void OnHoverOut(const PointerEvent&) {}
    virtual void OnWheel(const PointerEvent&) {}
    // Something dragged from another target was released over this one.
    virtual void OnDropOn(const PointerEvent&) {}
    virtual void OnLongPress(const PointerEvent&) {}
    virtual PointerMask Handles() const = 0;

    // A tap only counts when released within this many px of the press (0: no filter).
    void SetTapSlop(float px) { tapSlop = px; }
    float TapSlop() const { return tapSlop; }
    // Fires once held for delay seconds (game time), then every repeat seconds (0: once).
    void SetLongPress(float delaySeconds, float repeatSeconds) {
        longPressDelay = delaySeconds;
        longPressRepeat = repeatSeconds;
    }
    float LongPressDelay() const { return longPressDelay; }
    float LongPressRepeat() const { return longPressRepeat; }

private:
    float tapSlop = 0;
    float longPressDelay = -1; // < 0: no long press
    float longPressRepeat = 0;
};

} // namespace Engine
