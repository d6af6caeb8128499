/*
 * Turns one sprite description into draw commands. Emit places the rectangle around the pivot in
 * local space and picks a path by material kind: Radial for radial fills, otherwise Piece, called
 * once for a plain or clipped quad and up to nine times for a sliced one. Piece pushes a world
 * quad, while Radial has Sector push triangles. Both go through Fill for the shared command
 * fields, then set what differs.
 */
#include "engine/render/SpriteQuads.h"

#include "engine/io/Assets.h"

#include <algorithm>

namespace Engine {

Vec2 SpriteQuads::NaturalSize(const SpriteAsset& a) {
    float ppu = a.ppu > 0 ? a.ppu : 100.f;
    return a.size / ppu;
}

void SpriteQuads::Fill(DrawCmd& cmd) const {
    cmd.sprite = sprite;
    if (asset)
        cmd.asset = asset->Key();
    else
        cmd.asset = fallbackName;
    cmd.color = color;
    cmd.mirrorX = mirrorX;
    cmd.mirrorY = mirrorY;
    cmd.effect = look.effect;
    cmd.effectValue = look.effectValue;
    cmd.text = caption;
}

void SpriteQuads::Emit(DrawEmitter& out, bool sliced, Vec2 size) const {
    if (!world || size.x == 0 || size.y == 0) return;
    Vec2 pv = asset ? asset->pivot : pivot;
    // The pivot lands on local (0, 0): size 2 by 1 with pivot (0.5, 0.5) gives x -1 to 1 and y
    // -0.5 to 0.5. A negative size gives a negative width or height, which flips the rectangle.
    Rect r{-pv.x * size.x, -pv.y * size.y, size.x, size.y};
    if (look.kind == ShaderKind::RadialFill) {
        Radial(out, r, look.fill);
        return;
    }
    if (look.kind == ShaderKind::HorizontalFill) {
        if (look.fill <= 0) return;
        // Width and source shrink by the same share, so the picture is cut and not squeezed: at
        // fill 0.25 a 4 unit wide sprite draws 1 unit, with u from 0 to 0.25.
        Piece(out, Rect{r.x, r.y, r.w * look.fill, r.h}, Rect{0, 0, look.fill, 1});
        return;
    }
    const float* border = asset ? asset->border : nullptr;
    bool hasBorder = border && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);
    if (!sliced || !hasBorder || asset->size.x <= 0 || asset->size.y <= 0) {
        Piece(out, r, Rect{0, 0, 1, 1});
        return;
    }
    // Borders in local units (px / ppu), shrunk together when the size is too small for them.
    float ppu = asset->ppu > 0 ? asset->ppu : 100.f;
    // The border array is ordered left, bottom, right, top.
    float bl = border[0] / ppu, bb = border[1] / ppu, br = border[2] / ppu, bt = border[3] / ppu;
    float w = std::fabs(size.x), h = std::fabs(size.y);
    if (bl + br > w) {
        // Example: left and right borders of 0.4 in a width of 0.4 give k = 0.5, so each becomes
        // 0.2 and the middle column has no width. The uv cuts below still use the full borders, so
        // the border art is squeezed, not cropped.
        float k = w / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > h) {
        float k = h / (bb + bt);
        bb *= k;
        bt *= k;
    }
    // With a negative size the edges run towards lower coordinates, so the border insets must take
    // the same sign.
    float sx = size.x < 0 ? -1.f : 1.f, sy = size.y < 0 ? -1.f : 1.f;
    float x0 = r.x, x3 = r.x + r.w, y0 = r.y, y3 = r.y + r.h;
    const float xs[4] = {x0, x0 + sx * bl, x3 - sx * br, x3};
    const float ys[4] = {y0, y0 + sy * bb, y3 - sy * bt, y3};
    const float us[4] = {0, border[0] / asset->size.x, 1 - border[2] / asset->size.x, 1};
    // v measured up from the bottom of the image here; uv rects are v-down.
    const float vs[4] = {0, border[1] / asset->size.y, 1 - border[3] / asset->size.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            float pw = xs[i + 1] - xs[i], ph = ys[j + 1] - ys[j];
            if (pw == 0 || ph == 0) continue;
            Rect piece{xs[i], ys[j], pw, ph};
            // Row 0 is the bottom one. With a bottom border of a quarter of the image, vs runs 0
            // to 0.25 and the v-down rect starts at 0.75 with height 0.25.
            Rect uv{us[i], 1 - vs[j + 1], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            Piece(out, piece, uv);
        }
    }
}

void SpriteQuads::Piece(DrawEmitter& out, Rect r, Rect uv) const {
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    if (mirrorX) {
        x0 = -x0;
        x1 = -x1;
        // Negating reverses the edges: -1 to 3 becomes 1 to -3, swapped to -3 to 1. The corner
        // order thus stays the same, and the flip of the picture itself is left to the mirror
        // flags that Fill copies into the command.
        std::swap(x0, x1);
    }
    if (mirrorY) {
        y0 = -y0;
        y1 = -y1;
        std::swap(y0, y1);
    }
    const Mat4& m = *world;
    Vec3 corners[4] = {m.TransformPoint({x0, y0, 0}), m.TransformPoint({x1, y0, 0}), m.TransformPoint({x1, y1, 0}),
                       m.TransformPoint({x0, y1, 0})};
    DrawCmd& cmd = out.PushWorldQuad(corners);
    Fill(cmd);
    cmd.uv = uv;
}

void SpriteQuads::Radial(DrawEmitter& out, Rect r, float fill) const {
    fill = Clamp01(fill);
    // The filled share is the sprite as it is; the rest shows in the material's colour (transparent: not at all).
    if (fill > 0) Sector(out, r, 90.f, fill, color);
    const Color rest = color * look.fillColor;
    // The rest starts where the filled part stops: at fill 0.25 the first sector sweeps 90 to 0
    // degrees and this one 0 to -270.
    if (fill < 1 && rest.a > 0) Sector(out, r, 90.f - 360.f * fill, 1 - fill, rest);
}

void SpriteQuads::Sector(DrawEmitter& out, Rect r, float startDegrees, float share, Color c) const {
    // Boundary points of the unit square (u right, v up) swept clockwise from startDegrees.
    auto onSquare = [](float degrees) {
        float a = degrees * DegToRad, dx = std::cos(a), dy = std::sin(a);
        // Stretches the ray until its longer component is 0.5, which puts the point on the
        // square's edge: 90 degrees gives (0.5, 1).
        float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
    };
    const float start = startDegrees, end = startDegrees - 360.f * share;
    Vec2 boundary[7];
    int n = 0;
    boundary[n++] = onSquare(start);
    // The square's corners lie at 45 degrees plus a multiple of 90; take those strictly inside the sweep.
    float corner = 45.f + 90.f * std::floor((start - 45.f) / 90.f);
    if (corner >= start) corner -= 90.f;
    // A full turn from 90 passes 45, -45, -135 and -225, so n reaches 5. The limit of 6 keeps a
    // slot free for the end point.
    for (; corner > end && n < 6; corner -= 90.f) {
        const float a = corner * DegToRad;
        boundary[n++] = Vec2{std::cos(a) > 0 ? 1.f : 0.f, std::sin(a) > 0 ? 1.f : 0.f};
    }
    boundary[n++] = onSquare(end);

    const Mat4& m = *world;
    auto vertex = [&](Vec2 uvUp) {
        float x = r.x + uvUp.x * r.w, y = r.y + uvUp.y * r.h;
        if (mirrorX) x = -x;
        if (mirrorY) y = -y;
        return DrawVertex{out.ToScreen(m.TransformPoint({x, y, 0})), Vec2{uvUp.x, 1 - uvUp.y}, c};
    };
    DrawCmd& cmd = out.PushGeometry();
    Fill(cmd);
    cmd.mirrorX = cmd.mirrorY = false; // the vertices carry the mirroring
    cmd.color = Color::White();        // and the colour
    DrawVertex centre = vertex({0.5f, 0.5f});
    // A fan around the centre: a quarter from the top has the points (0.5, 1), (1, 1) and (1,
    // 0.5), giving two triangles.
    for (int i = 0; i + 1 < n; ++i) {
        cmd.vertices.push_back(centre);
        cmd.vertices.push_back(vertex(boundary[i]));
        cmd.vertices.push_back(vertex(boundary[i + 1]));
    }
}

} // namespace Engine
