#pragma once
// An on/off switch: a tap flips it while interactable; onChanged(on) fires on every change made by
// a tap or by SetOn(value, true). The checkmark node, when set, is active while on.
#include "engine/base/Signal.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"

namespace Engine {

class Toggle : public PointerTarget {
public:
    Signal<bool> onChanged;

    void SetOn(bool value, bool notify = true);
    bool IsOn() const { return on; }
    void SetInteractive(bool value) { interactive = value; }
    bool IsInteractive() const { return interactive; }
    bool IsInteractable() const;
    void SetCheckmark(Node* node);

    PointerMask Handles() const override { return PointerTap; }
    void OnTap(const PointerEvent& e) override;

    template <class V> void Fields(V& v) {
        v("on", on);
        v("interactive", interactive);
        v("checkmark", checkmark);
    }
    void OnFieldsLoaded() override { ShowState(); }

protected:
    void OnEnabled() override { ShowState(); }

private:
    void ShowState();
    bool on = false;
    bool interactive = true;
    NodePath checkmark;
};

} // namespace Engine
