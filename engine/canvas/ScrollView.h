#pragma once
// Scrolls a content rect inside a viewport rect (the scroll view's own rect unless set) by
// dragging and with the wheel, horizontally and/or vertically. Clamped movement stops at the
// edges; elastic lets the content overshoot under the finger and springs back. After a drag the
// content glides on (inertia) and slows by decelerationRate per second. Any new press inside the
// viewport stops the motion.
//
// Scroll fraction: x 0 shows the left edge, 1 the right; y 0 shows the bottom, 1 the top.
// A child's listener that handles drags itself forwards them with BeginDrag/Drag/EndDrag.
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"

#include <cstdint>

namespace Engine {

class UiRect;

enum class ScrollMovement : std::uint8_t { Clamped, Elastic };

class ScrollView : public PointerTarget {
public:
    ScrollView() { SetUpdates(true); }

    // The scroll fraction, on every change.
    Signal<Vec2> onChanged;

    void SetContent(UiRect* rect);
    UiRect* Content() const;
    void SetViewport(UiRect* rect);
    UiRect* Viewport() const;
    void SetAxes(bool h, bool v) {
        horizontal = h;
        vertical = v;
    }
    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    void SetMovement(ScrollMovement m) { movement = m; }
    // Seconds the content takes to spring back (elastic).
    void SetElasticity(float s) { elasticity = s; }
    void SetInertia(bool on) { inertia = on; }
    // The share of the speed left after one second.
    void SetDecelerationRate(float r) { decelerationRate = r; }
    // Content units per wheel step.
    void SetWheelSensitivity(float s) { wheelSensitivity = s; }

    Vec2 ScrollFraction() const;
    void SetScrollFraction(Vec2 f);
    void SetHorizontalFraction(float f) { SetScrollFraction({f, ScrollFraction().y}); }
    void SetVerticalFraction(float f) { SetScrollFraction({ScrollFraction().x, f}); }
    // Content units per second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 v) { velocity = v; }
    void StopMotion() { velocity = {}; }
    bool IsDragging() const { return dragging; }

    void BeginDrag(const PointerEvent& e);
    void Drag(const PointerEvent& e);
    void EndDrag(const PointerEvent& e);

    PointerMask Handles() const override { return PointerDrag | PointerWheel; }
    void OnDragStart(const PointerEvent& e) override { BeginDrag(e); }
    void OnDragMove(const PointerEvent& e) override { Drag(e); }
    void OnDragEnd(const PointerEvent& e) override { EndDrag(e); }
    void OnWheel(const PointerEvent& e) override;

    template <class V> void Fields(V& v) {
        v("content", content);
        v("viewport", viewport);
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("movement", movement);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
        v("wheelSensitivity", wheelSensitivity);
    }

protected:
    void OnUpdate() override;
    void OnDisabled() override;

private:
    struct Bounds {
        Vec2 viewMin, viewMax, contentMin, contentMax;
    };
    // Viewport and content rects in the content's parent space.
    bool GetBounds(Bounds& b) const;
    // How far the content, moved by delta, must move back to cover the viewport (or sit as its
    // pivot places it when smaller).
    Vec2 Offset(const Bounds& b, Vec2 delta) const;
    bool PointerInContentParent(Vec2 screen, Vec2& out) const;
    void MoveTo(Vec2 anchorPos);
    void NotifyIfChanged();

    NodePath content;
    NodePath viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movement = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float wheelSensitivity = 40;

    Vec2 velocity;
    bool dragging = false;
    Vec2 dragPointerStart;
    Vec2 dragContentStart;
    Vec2 previousPos;
    bool havePrevious = false;
    Vec2 lastFraction{-1, -1};
};

} // namespace Engine
