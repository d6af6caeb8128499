/*
 * Turns an image into draw commands: one quad for a plain or bar-shaped fill, up to nine for a
 * sliced sprite, and a triangle fan for a radial fill. Emit picks the path after dropping rects
 * without area, so the helpers can divide by the rect's size. Local y grows upward while v runs
 * down the picture, so the vertical, sliced and radial paths turn v round.
 */
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The point where the ray from the centre at angle a (radians, in the rect's normalised square)
// leaves the square [-1, 1]^2.
Vec2 SquareEdge(float a) {
    float c = std::cos(a), s = std::sin(a);
    // The larger of the two is at least 0.707, so this never divides by zero; 45 degrees gives t =
    // 1.414 and the corner (1, 1).
    float t = 1.f / std::max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}

} // namespace

void Image::SetSprite(std::string_view name) {
    if (name.empty()) {
        sprite = {};
        return;
    }
    int id = Ctx().assets->FindSprite(name);
    if (id < 0) {
        Log::Error("Image.SetSprite failed on {}, no sprite named \"{}\"", Describe(), name);
        sprite = {};
        return;
    }
    sprite = SpriteRef{std::string(name), id};
}

void Image::SetSpriteId(int spriteId) {
    const SpriteAsset* a = Ctx().assets->Sprite(spriteId);
    sprite = a ? SpriteRef{a->name, spriteId} : SpriteRef{};
}

int Image::SpriteId() const {
    return sprite.id;
}

void Image::SetMaterial(std::string_view name) {
    material = MaterialRef{std::string(name), name.empty() ? -1 : Ctx().assets->FindMaterial(name)};
    shared = name.empty() ? nullptr : Ctx().render->SharedMaterial(name);
    if (!name.empty() && !shared) Log::Error("Image {}: material \"{}\" not found, drawn plainly", Describe(), name);
}

void Image::OnFieldsLoaded() {
    // Data may hold only the name; an id that is already set is kept.
    if (sprite.id < 0 && !sprite.name.empty()) sprite.id = Ctx().assets->FindSprite(sprite.name);
    shared.reset();
    // The name is copied because SetMaterial replaces material, and a view into the old string
    // would dangle while it is still being read.
    if (!material.name.empty()) SetMaterial(std::string(material.name));
}

const SpriteAsset* Image::Asset() const {
    return sprite.id >= 0 ? Ctx().assets->Sprite(sprite.id) : nullptr;
}

void Image::FitToSprite() {
    const SpriteAsset* a = Asset();
    UiRect* r = GetRect();
    ENG_FAIL_IF(!a, "Image.FitToSprite failed on {}, no sprite", Describe());
    ENG_FAIL_IF(!r, "Image.FitToSprite failed on {}, no rect", Describe());
    r->SetSize(a->size);
}

DrawCmd& Image::PushQuad(const CanvasPaint& paint, DrawList& out, float x0, float y0, float x1, float y1,
                         Engine::Rect uv, Color c) {
    DrawCmd& cmd = paint.Push(out, GetNode(), GetNode()->WorldMatrix(), x0, y0, x1, y1);
    cmd.kind = DrawKind::Sprite;
    cmd.sprite = sprite.id;
    const SpriteAsset* asset = Asset();
    if (asset)
        cmd.asset = asset->Key();
    else
        cmd.asset = sprite.name;
    cmd.uv = uv;
    cmd.color = c;
    if (shared) shared->ApplyEffect(cmd);
    return cmd;
}

void Image::Emit(const CanvasPaint& paint, DrawList& out) {
    UiRect* rect = GetRect();
    if (!rect) return;
    Engine::Rect r = rect->LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Color c = DrawColor(paint);
    if (c.a <= 0) return;
    const SpriteAsset* sp = Asset();
    if (type == ImageType::Sliced && sp) {
        EmitSliced(paint, *sp, r, c, out);
        return;
    }
    if (type == ImageType::Filled && fill < 1) {
        if (fill <= 0) return;
        const float f = fill;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            // Position and uv are cut alike so the picture is uncovered, not squeezed: f = 0.25
            // from the right draws the last quarter with u from 0.75 to 1.
            if (fillOrigin == 1) {
                PushQuad(paint, out, r.XMax() - r.w * f, r.y, r.XMax(), r.YMax(), {1 - f, 0, f, 1}, c);
            } else {
                PushQuad(paint, out, r.x, r.y, r.x + r.w * f, r.YMax(), {0, 0, f, 1}, c);
            }
            return;
        case FillMethod::Vertical:
            // uv v runs down from the top of the picture.
            if (fillOrigin == 1) {
                PushQuad(paint, out, r.x, r.YMax() - r.h * f, r.XMax(), r.YMax(), {0, 0, 1, f}, c);
            } else {
                PushQuad(paint, out, r.x, r.y, r.XMax(), r.y + r.h * f, {0, 1 - f, 1, f}, c);
            }
            return;
        case FillMethod::Radial360:
            EmitRadial(paint, r, c, f, out);
            return;
        }
    }
    PushQuad(paint, out, r.x, r.y, r.XMax(), r.YMax(), {0, 0, 1, 1}, c);
}

void Image::EmitSliced(const CanvasPaint& paint, const SpriteAsset& sp, Engine::Rect r, Color c, DrawList& out) {
    float left = sp.border[0], bottom = sp.border[1], right = sp.border[2], top = sp.border[3];
    if (left + right <= 0 && bottom + top <= 0) {
        PushQuad(paint, out, r.x, r.y, r.XMax(), r.YMax(), {0, 0, 1, 1}, c);
        return;
    }
    // Borders shrink together when the rect is smaller than both of them.
    if (left + right > r.w) {
        // Borders of 30 and 50 in a width of 40 give k = 0.5, so 15 and 25 with nothing left for
        // the middle. us and vs keep the sprite's full borders, so the corners are squeezed, not
        // cropped.
        float k = r.w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.h) {
        float k = r.h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float sw = sp.size.x > 0 ? sp.size.x : 1, sh = sp.size.y > 0 ? sp.size.y : 1;
    const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
    const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};
    const float us[4] = {0, sp.border[0] / sw, 1 - sp.border[2] / sw, 1};
    const float vs[4] = {1, 1 - sp.border[1] / sh, sp.border[3] / sh, 0}; // v down from the top
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle once the borders have shrunk, or the
            // edge of a missing border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // Rows run up while v runs down, so the cell's uv starts at its upper edge, vs[j + 1].
            Engine::Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            PushQuad(paint, out, xs[i], ys[j], xs[i + 1], ys[j + 1], uv, c);
        }
    }
}

void Image::EmitRadial(const CanvasPaint& paint, Engine::Rect r, Color c, float f, DrawList& out) {
    static constexpr float StartAngles[4] = {-90.f, 0.f, 90.f, 180.f}; // bottom, right, top, left
    const float start = StartAngles[Clamp(fillOrigin, 0, 3)] * DegToRad;
    const float sweep = f * 2.f * Pi * (clockwise ? -1.f : 1.f);
    // Key angles: the start, every corner of the square passed, the end.
    float angles[8];
    int count = 0;
    angles[count++] = start;
    const float step = Pi * 0.5f;
    const float dir = clockwise ? -1.f : 1.f;
    // The first corner after the start in the sweep's direction (corners sit at 45 + 90k degrees).
    float k = std::floor((start * dir - Pi * 0.25f) / step) + 1.f;
    for (;; k += 1.f) {
        // From the bottom, clockwise, dir is -1 and k starts at 1, so the first corner is -135
        // degrees, the lower left. With f = 0.5 the key angles are -90, -135, -225 and -270, which
        // makes three triangles.
        float corner = (Pi * 0.25f + k * step) * dir;
        // The tolerance drops a corner that falls on the end angle, which would add a triangle
        // without area.
        if ((corner - start) * dir >= std::fabs(sweep) - 1e-5f) break;
        if ((corner - start) * dir > 0) angles[count++] = corner;
        // Keeps a slot free for the end angle; a sweep under a full turn passes four corners at
        // most, so the array is large enough.
        if (count >= 7) break;
    }
    angles[count++] = start + sweep;

    const Mat4& m = GetNode()->WorldMatrix();
    const Vec2 centre = r.Center();
    auto vertex = [&](Vec2 unit) {
        // The unit square is stretched to the rect, so on a wide rect the angles are those of the
        // square. uv comes from the same local point, which keeps the picture in place as the fill
        // moves.
        Vec2 local{centre.x + unit.x * r.w * 0.5f, centre.y + unit.y * r.h * 0.5f};
        DrawVertex v;
        v.pos = paint.view.ToScreen(m.TransformPoint({local.x, local.y, 0}));
        v.uv = {(local.x - r.x) / r.w, 1.f - (local.y - r.y) / r.h};
        v.color = c;
        return v;
    };
    DrawCmd& cmd = out.Push(DrawKind::Geometry);
    cmd.sprite = sprite.id;
    const SpriteAsset* asset = Asset();
    if (asset)
        cmd.asset = asset->Key();
    else
        cmd.asset = sprite.name;
    cmd.color = c;
    if (shared) shared->ApplyEffect(cmd);
    paint.Stamp(cmd, GetNode());
    const DrawVertex mid = vertex({0, 0});
    cmd.vertices.reserve(static_cast<std::size_t>(count - 1) * 3);
    // The corners have to be key angles because each triangle's outer side is straight and would
    // otherwise cut the rect's corner off.
    for (int i = 0; i + 1 < count; ++i) {
        cmd.vertices.push_back(mid);
        cmd.vertices.push_back(vertex(SquareEdge(angles[i])));
        cmd.vertices.push_back(vertex(SquareEdge(angles[i + 1])));
    }
    // The quad spans the whole rect (for bounds and tests).
    cmd.quad[0] = paint.view.ToScreen(m.TransformPoint({r.x, r.y, 0}));
    cmd.quad[1] = paint.view.ToScreen(m.TransformPoint({r.XMax(), r.y, 0}));
    cmd.quad[2] = paint.view.ToScreen(m.TransformPoint({r.XMax(), r.YMax(), 0}));
    cmd.quad[3] = paint.view.ToScreen(m.TransformPoint({r.x, r.YMax(), 0}));
}

} // namespace Engine
