/*
 * Keeps the settings of a text placed in the world and a layout of it that is rebuilt on demand.
 * Setters here mark the layout dirty when a value really differs; measuring and drawing both go
 * through Layout, which rebuilds if needed. Draw then maps box-local units to the screen and hands
 * over to EmitText.
 */
#include "engine/text/WorldLabel.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/TextDraw.h"

namespace Engine {

void WorldLabel::SetText(std::string_view text) {
    if (settings.text == text) return;
    settings.text.assign(text);
    dirty = true;
}

void WorldLabel::SetFontSize(int size) {
    if (settings.fontSize == size) return;
    settings.fontSize = size;
    dirty = true;
}

void WorldLabel::SetFont(std::string_view fontName) {
    if (settings.font.name == fontName) return;
    settings.font = FontRef{std::string(fontName), -1};
    dirty = true;
}

void WorldLabel::SetAlignment(Align a) {
    if (settings.alignment == a) return;
    settings.alignment = a;
    dirty = true;
}

void WorldLabel::SetBoxSize(Vec2 size) {
    if (boxSize == size) return;
    boxSize = size;
    dirty = true;
}

// A new fonts version forces a rebuild even if no setting changed. The returned reference is to
// the label's own layout, which the next rebuild overwrites.
const TextLayout& WorldLabel::Layout() {
    std::uint64_t v = Ctx().fonts->Version();
    if (dirty || v != fontsVersion) {
        layout.Build(settings, boxSize);
        dirty = false;
        fontsVersion = v;
    }
    return layout;
}

float WorldLabel::MeasuredWidth() {
    return Layout().MeasuredWidth();
}
float WorldLabel::MeasuredHeight() {
    return Layout().MeasuredHeight();
}

bool WorldLabel::WantsDraw() const {
    return IsActiveAndEnabled() && !settings.text.empty() && color.a > 0;
}

void WorldLabel::Draw(DrawEmitter& out) {
    const TextLayout& l = Layout();
    // With a box, its bottom-left sits at -pivot x box. Without one (a size of 0 on an axis) the
    // alignment places the text around the node: centred text is centred on it.
    float unit = pixelsPerUnit > 0 ? 1.f / pixelsPerUnit : 0.01f;
    // A 200 x 100 box with pivot 0.5 shifts by (-100, -50), which centres it on the node.
    Vec2 shift{boxSize.x > 0 ? -pivot.x * boxSize.x : 0.f, boxSize.y > 0 ? -pivot.y * boxSize.y : 0.f};
    // Applied right to left: the shift in layout units, the scale to world units, then the node's
    // transform.
    Mat4 boxToWorld = GetNode()->WorldMatrix() * Mat4::Scale({unit, unit, 1}) * Mat4::Translate({shift.x, shift.y, 0});
    const Camera& cam = out.camera;
    auto toScreen = [&cam](Vec3 world) { return cam.WorldToScreen(world).XY(); };
    TextDrawParams p;
    // Alpha is passed apart from the colour, since colour tags replace the colour; this way it
    // fades tagged spans and outlines too.
    p.color = color.WithAlpha(1);
    p.alpha = color.a;
    p.outlineColor = settings.outlineColor;
    p.outlineWidth = settings.outlineWidth;
    p.visibleChars = settings.visibleChars;
    p.node = GetNode();
    p.sortLayer = sortLayer;
    p.sortOrder = sortOrder;
    EmitText(l, boxToWorld, toScreen, p, out.list);
}

} // namespace Engine
