#pragma once
// The pointer listener that screens attach to any interface object to get clicks, presses, drags, hovers
// and long presses as callbacks. Any callback may be left empty.
//
// A click counts only within 10 px of the press when IngoreClickIfDragged is set or all three drag
// callbacks are set (a press that turned into a drag is no click); otherwise every tap clicks. A held
// pointer fires OnLongPress after 1 second and then about ten times a second until it is released.
#include "engine/base/Math.h"
#include "engine/input/PointerTarget.h"

#include <functional>

namespace Engine {
class Node;
class ScrollView;
} // namespace Engine

namespace Game {

class ZEventListener : public Engine::PointerTarget {
public:
    using PointerCallback = std::function<void(const Engine::PointerEvent&)>;

    static constexpr float ClickSlop = 10;
    static constexpr float LongPressDelay = 1.0f;
    static constexpr float LongPressRepeat = 0.1f;

    ZEventListener() { SetUpdates(true); }

    // Null for a null or destroyed node; otherwise the node's listener, added when it has none.
    static ZEventListener* Get(Engine::Node* node);

    bool IngoreClickIfDragged = false;
    std::function<void()> OnClick;
    PointerCallback OnStartDrag;
    PointerCallback OnDraging;
    PointerCallback OnStopDrag;
    PointerCallback OnPointerIn;
    PointerCallback OnPointerOut;
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseUp;
    std::function<void()> OnLongPress;

    bool IsPressed() const { return pressTime >= 0; }

    Engine::PointerMask Handles() const override;
    void OnPress(const Engine::PointerEvent& e) override;
    void OnRelease(const Engine::PointerEvent& e) override;
    void OnTap(const Engine::PointerEvent& e) override;
    void OnDragStart(const Engine::PointerEvent& e) override;
    void OnDragMove(const Engine::PointerEvent& e) override;
    void OnDragEnd(const Engine::PointerEvent& e) override;
    void OnHoverIn(const Engine::PointerEvent& e) override;
    void OnHoverOut(const Engine::PointerEvent& e) override;

    template <class V> void Fields(V& v) { v("ingoreClickIfDragged", IngoreClickIfDragged); }

protected:
    void OnUpdate() override;
    void OnDisabled() override { pressTime = -1; }

private:
    float pressTime = -1; // game time of the press, -1 while no pointer is down
    float lastLongPress = 0;
    Engine::Vec2 pressPosition;
};

// Makes the listener's begin-drag, drag and end-drag callbacks drive the scroll view, so that a button
// inside a scroll list still scrolls it. Nothing when either is null.
void ForwardDragToScroll(ZEventListener* listener, Engine::ScrollView* scrollView);

} // namespace Game
