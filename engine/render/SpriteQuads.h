#pragma once
// Emits a sprite in a node's local space: simple, 9-sliced, horizontally clipped or radially
// filled, mirrored about the pivot. Used by the sprite visual and the skeleton placeholder.
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"

#include <string_view>

namespace Engine {

struct SpriteAsset;

struct SpriteQuads {
    int sprite = -1;
    const SpriteAsset* asset = nullptr; // null: a plain colour rect named by fallbackName
    std::string_view fallbackName;
    Vec2 pivot{0.5f, 0.5f}; // used when asset is null
    const Mat4* world = nullptr;
    Color color = Color::White();
    bool mirrorX = false;
    bool mirrorY = false;
    MaterialLook look;
    std::string_view caption; // DrawCmd::text of every piece

    // The sprite's own size in world units.
    static Vec2 NaturalSize(const SpriteAsset& a);
    // size in local units; sliced uses the asset's border.
    void Emit(DrawEmitter& out, bool sliced, Vec2 size) const;

private:
    void Piece(DrawEmitter& out, Rect local, Rect uv) const;
    void Radial(DrawEmitter& out, Rect local, float fill) const;
    // A pie slice of the sprite: share (0..1) of the turn, clockwise from startDegrees (90: the top).
    void Sector(DrawEmitter& out, Rect local, float startDegrees, float share, Color c) const;
    void Fill(DrawCmd& cmd) const;
};

} // namespace Engine
