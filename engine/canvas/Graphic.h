#pragma once
// Base of the canvas elements that draw (images, texture images, labels): colour, whether the
// pointer can hit it, and a runtime tint (buttons tint their graphic while pressed). A graphic
// draws its node's UiRect (added when missing).
#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasPaint.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Ref.h"

namespace Engine {

class UiRect;

class Graphic : public CanvasElement, public IAlphaTarget {
public:
    Graphic() : CanvasElement(CanvasRole::Graphic) {}
    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    void SetAlpha(float a) override { color.a = a; }
    float Alpha() const override { return color.a; }
    // Hit targets absorb the pointer, whatever their alpha.
    void SetHitTarget(bool on) { hitTarget = on; }
    bool IsHitTarget() const { return hitTarget; }
    // Multiplied into the colour when drawn; not a designer value.
    void SetTint(Color c) { tint = c; }
    Color Tint() const { return tint; }
    UiRect* GetRect() const;

    // Appends this graphic's draw commands.
    virtual void Emit(const CanvasPaint& paint, DrawList& out) = 0;
    // Layout phase: bring cached layouts up to date.
    virtual void Prepare() {}

protected:
    void OnCreated() override;
    template <class V> void GraphicFields(V& v) {
        v("color", color);
        v("hitTarget", hitTarget);
    }
    // colour x tint x inherited alpha
    Color DrawColor(const CanvasPaint& paint) const {
        Color c = color * tint;
        c.a *= paint.alpha;
        return c;
    }

    Color color = Color::White();
    bool hitTarget = true;
    Color tint = Color::White();

private:
    mutable Ref<UiRect> rect;
};

} // namespace Engine
