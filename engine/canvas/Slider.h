#pragma once
// A value between min and max set by pressing or dragging along the slider's rect. The fill rect
// stretches from the start edge to the value; the handle rect is anchored at the value.
// onChanged(value) fires on every change made by the pointer or by SetValue(v, true).
#include "engine/base/Signal.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Fields.h"

#include <cstdint>

namespace Engine {

class UiRect;

enum class SliderDirection : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public PointerTarget {
public:
    Signal<float> onChanged;

    void SetRange(float minValue, float maxValue);
    float Min() const { return min; }
    float Max() const { return max; }
    void SetValue(float v, bool notify = true);
    float Value() const { return value; }
    // 0 at the start edge, 1 at the end.
    float Fraction() const;
    void SetFraction(float f, bool notify = true) { SetValue(Lerp(min, max, Clamp01(f)), notify); }
    void SetWholeNumbers(bool on);
    void SetDirection(SliderDirection d);
    void SetInteractive(bool on) { interactive = on; }
    bool IsInteractive() const { return interactive; }
    void SetFill(UiRect* rect);
    void SetHandle(UiRect* rect);

    PointerMask Handles() const override { return PointerPress | PointerDragStart | PointerDragMove | PointerDragEnd; }
    void OnPress(const PointerEvent& e) override { FromPointer(e); }
    void OnDragStart(const PointerEvent& e) override { FromPointer(e); }
    void OnDragMove(const PointerEvent& e) override { FromPointer(e); }

    template <class V> void Fields(V& v) {
        v("min", min);
        v("max", max);
        v("value", value);
        v("wholeNumbers", wholeNumbers);
        v("direction", direction);
        v("fill", fill);
        v("handle", handle);
        v("interactive", interactive);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override { ShowValue(); }

private:
    float Constrain(float v) const;
    void FromPointer(const PointerEvent& e);
    void ShowValue();

    float min = 0;
    float max = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    NodePath fill;
    NodePath handle;
    bool interactive = true;
};

} // namespace Engine
