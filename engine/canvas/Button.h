#pragma once
// A tappable element: onTap fires on a tap while interactable (interactive, and no fade group above
// turns interaction off). With tint on, its graphic (target, else the graphic on its own node) is
// tinted while pressed or not interactable. Drags pass on to the scroll view above.
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"

namespace Engine {

class Graphic;

class Button : public PointerTarget {
public:
    Signal<> onTap;

    void SetInteractive(bool on);
    bool IsInteractive() const { return interactive; }
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    // The graphic to tint (null: the one on this node).
    void SetTarget(Graphic* g);

    PointerMask Handles() const override { return PointerPress | PointerRelease | PointerTap; }
    void OnPress(const PointerEvent& e) override;
    void OnRelease(const PointerEvent& e) override;
    void OnTap(const PointerEvent& e) override;

    template <class V> void Fields(V& v) {
        v("interactive", interactive);
        v("tint", tint);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
        v("target", target);
    }
    void OnFieldsLoaded() override { ApplyTint(); }

protected:
    void OnEnabled() override { ApplyTint(); }
    void OnDisabled() override;

private:
    Graphic* TargetGraphic() const;
    void ApplyTint();

    bool interactive = true;
    bool tint = true;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    NodePath target;
    bool pressed = false;
};

} // namespace Engine
