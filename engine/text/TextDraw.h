#pragma once
// Turns a text layout into draw commands: one DrawKind::Text command per run (face id and pixel
// size at screen scale), an outline pass before the fill when the run has an outline, and plain
// boxes for code points that no face covers.
#include "engine/app/Context.h"
#include "engine/base/Utf8.h"
#include "engine/render/DrawList.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

struct TextDrawParams {
    Color color = Color::White(); // runs without a colour tag
    float alpha = 1;              // multiplied into every colour, outlines included
    Color outlineColor = Color::Black();
    float outlineWidth = 0; // layout units
    int visibleChars = -1;
    const Node* node = nullptr;
    int sortLayer = 0;
    int sortOrder = 0;
    bool clipped = false;
    Rect clip;
};

// boxToWorld maps box-local layout units to world space; toScreen(Vec3 world) -> Vec2 screen px.
template <class ToScreen>
void EmitText(const TextLayout& layout, const Mat4& boxToWorld, const ToScreen& toScreen, const TextDrawParams& p,
              DrawList& out) {
    if (p.alpha <= 0 || p.visibleChars == 0) return;
    Vec2 origin = toScreen(boxToWorld.TransformPoint({0, 0, 0}));
    Vec2 up = toScreen(boxToWorld.TransformPoint({0, 1, 0}));
    const float pxPerUnit = (up - origin).Length();
    if (!(pxPerUnit > 1e-6f)) return;
    Fonts& fonts = *Ctx().fonts;

    auto push = [&](DrawKind kind, float x0, float y0, float x1, float y1, Color color) -> DrawCmd& {
        DrawCmd& cmd = out.Push(kind);
        cmd.quad[0] = toScreen(boxToWorld.TransformPoint({x0, y0, 0}));
        cmd.quad[1] = toScreen(boxToWorld.TransformPoint({x1, y0, 0}));
        cmd.quad[2] = toScreen(boxToWorld.TransformPoint({x1, y1, 0}));
        cmd.quad[3] = toScreen(boxToWorld.TransformPoint({x0, y1, 0}));
        cmd.color = color;
        cmd.clipped = p.clipped;
        cmd.clip = p.clip;
        cmd.node = p.node;
        cmd.sortLayer = p.sortLayer;
        cmd.sortOrder = p.sortOrder;
        return cmd;
    };

    for (const TextRun& run : layout.Runs()) {
        int visible = run.glyphCount;
        float width = run.width;
        if (p.visibleChars > 0) {
            visible = 0;
            width = 0;
            for (int g = run.firstGlyph; g < run.firstGlyph + run.glyphCount; ++g) {
                if (layout.GlyphOrder(g) >= p.visibleChars) break;
                ++visible;
                width += layout.GlyphAdvance(g);
            }
            if (visible == 0) continue;
        }
        const TextSpanStyle& style = layout.Styles()[static_cast<std::size_t>(run.style)];
        Color fill = style.hasColor ? style.color : p.color;
        fill.a *= p.alpha;
        const float bottom = run.top - run.height;
        if (run.face < 0) {
            // Code points no face has: one hollow-looking box per glyph, in the fill colour.
            float x = run.x;
            for (int g = run.firstGlyph; g < run.firstGlyph + visible; ++g) {
                float adv = layout.GlyphAdvance(g);
                float inset = adv * 0.12f;
                Color boxColor = fill;
                boxColor.a *= 0.6f;
                DrawCmd& cmd = push(DrawKind::Sprite, x + inset, bottom + run.height * 0.15f, x + adv - inset,
                                    run.top - run.height * 0.2f, boxColor);
                cmd.asset = "text-box";
                x += adv;
            }
            continue;
        }
        // Assigned into the commands' own strings, which keep their capacity from frame to frame.
        const std::string_view text = visible == run.glyphCount
                                          ? std::string_view(run.text)
                                          : Utf8::PrefixView(run.text, static_cast<std::size_t>(visible));
        const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(run.size) * pxPerUnit)));
        const float outlineWidth = style.hasOutline ? style.outlineWidth : p.outlineWidth;
        if (outlineWidth > 0) {
            Color oc = style.hasOutline ? style.outlineColor : p.outlineColor;
            oc.a *= p.alpha;
            DrawCmd& cmd = push(DrawKind::Text, run.x - outlineWidth, bottom - outlineWidth,
                                run.x + width + outlineWidth, run.top + outlineWidth, oc);
            cmd.text.assign(text);
            cmd.face = run.face;
            cmd.asset = fonts.FaceName(run.face);
            cmd.pixelSize = pixelSize;
            cmd.bold = run.bold;
            cmd.italic = run.italic;
            cmd.outlinePx = outlineWidth * pxPerUnit;
        }
        DrawCmd& cmd = push(DrawKind::Text, run.x, bottom, run.x + width, run.top, fill);
        cmd.text.assign(text);
        cmd.face = run.face;
        cmd.asset = fonts.FaceName(run.face);
        cmd.pixelSize = pixelSize;
        cmd.bold = run.bold;
        cmd.italic = run.italic;
    }
}

} // namespace Engine
