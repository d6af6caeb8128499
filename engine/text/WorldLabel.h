#pragma once
// Text placed in the world (board captions, floating numbers). Drawn by the render system like any
// visual, at its own sort layer and order. Layout units are 1/pixelsPerUnit world units, so a
// font size of 32 is 0.32 units tall at the default 100 px per unit, like sprites.
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/text/TextLayout.h"

#include <cstdint>

namespace Engine {

class WorldLabel : public Component, public IDrawable, public IAlphaTarget {
public:
    void SetText(std::string_view text);
    const std::string& Text() const { return settings.text; }
    void SetFontSize(int size);
    void SetFont(std::string_view fontName);
    void SetColor(Color c) { color = c; }
    Color GetColor() const { return color; }
    void SetAlignment(Align a);
    void SetBoxSize(Vec2 size);
    Vec2 BoxSize() const { return boxSize; }
    void SetVisibleChars(int n) { settings.visibleChars = n; }
    void SetSortLayer(int layer) { sortLayer = layer; }
    void SetSortOrder(int order) { sortOrder = order; }
    // Changes any other setting; the layout is redone on next use.
    TextSettings& EditSettings() {
        dirty = true;
        return settings;
    }
    const TextSettings& Settings() const { return settings; }

    float MeasuredWidth();
    float MeasuredHeight();
    const TextLayout& Layout();

    void SetAlpha(float alpha) override { color.a = alpha; }
    float Alpha() const override { return color.a; }

    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override;
    int DrawSortLayer() const override { return sortLayer; }
    int DrawSortOrder() const override { return sortOrder; }
    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        settings.Fields(v);
        v("color", color);
        v("boxSize", boxSize);
        v("pivot", pivot);
        v("pixelsPerUnit", pixelsPerUnit);
        v("sortLayer", sortLayer);
        v("sortOrder", sortOrder);
    }
    void OnFieldsLoaded() override { dirty = true; }

private:
    TextSettings settings;
    Color color = Color::White();
    Vec2 boxSize{0, 0}; // 0: no wrapping width / no height limit
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    int sortLayer = 0;
    int sortOrder = 0;
    TextLayout layout;
    bool dirty = true;
    std::uint64_t fontsVersion = 0;
};

} // namespace Engine
