/*
 * Turns text settings into a cached TextLayout and the layout into draw commands. Setters write
 * the settings and, where the layout depends on them, raise dirty. Layout() rebuilds when dirty is
 * set or when the font version or rect size differs from the last build. Emit, Prepare and the
 * measuring getters go through it, so whichever runs first after a change pays for the rebuild.
 */
#include "engine/canvas/Label.h"

#include "engine/canvas/UiRect.h"
#include "engine/text/TextDraw.h"

namespace Engine {

void Label::SetText(std::string_view text) {
    if (settings.text == text) return;
    settings.text.assign(text);
    dirty = true;
}

void Label::SetFontSize(int size) {
    if (settings.fontSize == size) return;
    settings.fontSize = size;
    dirty = true;
}

void Label::SetFont(std::string_view fontName) {
    if (settings.font.name == fontName) return;
    settings.font = FontRef{std::string(fontName), -1};
    dirty = true;
}

void Label::SetAlignment(Align a) {
    if (settings.alignment == a) return;
    settings.alignment = a;
    dirty = true;
}

void Label::SetWrap(bool on) {
    if (settings.wrap == on) return;
    settings.wrap = on;
    dirty = true;
}

void Label::SetOverflow(TextOverflow o) {
    if (settings.overflow == o) return;
    settings.overflow = o;
    dirty = true;
}

void Label::SetLineSpacing(float s) {
    if (settings.lineSpacing == s) return;
    settings.lineSpacing = s;
    dirty = true;
}

void Label::SetRich(bool on) {
    if (settings.rich == on) return;
    settings.rich = on;
    dirty = true;
}

// Raises dirty without comparing old and new values, so repeating a call with the same arguments
// still costs a rebuild on next use.
void Label::SetBestFit(bool on, int minSize, int maxSize) {
    settings.bestFit = on;
    settings.bestFitMin = minSize;
    settings.bestFitMax = maxSize;
    dirty = true;
}

// Leaves dirty alone: Emit copies both values into its draw parameters each time, so a new outline
// shows without a rebuild.
void Label::SetOutline(Color c, float width) {
    settings.outlineColor = c;
    settings.outlineWidth = width;
}

const TextLayout& Label::Layout() {
    UiRect* rect = GetRect();
    Vec2 box = rect ? rect->Size() : Vec2{};
    // Read before Build, so if the version moves on during the build, the stored number is already
    // old and the next call builds again.
    std::uint64_t v = Ctx().fonts->Version();
    if (dirty || v != fontsVersion || !(box == builtBox)) {
        layout.Build(settings, box);
        builtBox = box;
        fontsVersion = v;
        dirty = false;
    }
    return layout;
}

void Label::Emit(const CanvasPaint& paint, DrawList& out) {
    if (settings.text.empty()) return;
    UiRect* rect = GetRect();
    if (!rect) return;
    Color c = DrawColor(paint);
    if (c.a <= 0) return;
    const TextLayout& l = Layout();
    Engine::Rect r = rect->LocalRect();
    Mat4 boxToWorld = GetNode()->WorldMatrix() * Mat4::Translate({r.x, r.y, 0});
    TextDrawParams p;
    // The label's alpha fades every run, those with a colour tag too.
    Color base = color * tint;
    // Colour goes in opaque and alpha separately: a canvas alpha of 0.5 and a label alpha of 0.8
    // give 0.4.
    p.color = base.WithAlpha(1);
    p.alpha = paint.alpha * base.a;
    p.outlineColor = settings.outlineColor;
    p.outlineWidth = settings.outlineWidth;
    p.visibleChars = settings.visibleChars;
    p.node = GetNode();
    p.sortLayer = paint.sortLayer;
    p.sortOrder = paint.sortOrder;
    p.clipped = paint.clipped;
    p.clip = paint.clip;
    const CanvasView& view = paint.view;
    EmitText(
        l, boxToWorld, [&view](Vec3 w) { return view.ToScreen(w); }, p, out);
}

} // namespace Engine
