#pragma once
// What the frame draws: a flat list of commands in screen pixels (origin bottom-left, y up).
// Built by the render system, consumed by a renderer (recording, software PNG or SDL window).
#include "engine/base/Math.h"
#include "engine/base/Name.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Node;

enum class DrawKind : std::uint8_t {
    Sprite,   // a sprite (or a texture, or a plain colour when neither is set) mapped onto quad
    Geometry, // a triangle list (radial fills, trails, particles in bulk)
    Text,     // one run of text in one face, rasterised by the font backend and fitted to quad
};

enum class BlendMode : std::uint8_t { Alpha, Additive };

enum class DrawEffect : std::uint8_t {
    None,
    Flash, // additive white overlay, amount in effectValue (0..1)
    Grey,  // greyscale copy of the texture
};

struct DrawVertex {
    Vec2 pos; // screen px
    Vec2 uv;  // 0..1, v down from the top of the image
    Color color;
};

struct DrawCmd {
    DrawKind kind = DrawKind::Sprite;
    int sprite = -1;   // AssetLists sprite id, or -1
    int texture = -1;  // AssetLists texture id, or -1 (used when sprite is -1)
    Name asset;        // sprite, texture or font name (tests, placeholders, logs)
    // Corners in screen px: where the bottom-left, bottom-right, top-right and top-left corners of
    // the uv rectangle land. A renderer maps uv onto the corners as given (a negative node scale
    // gives a mirrored corner order, a rotated node a rotated quad).
    Vec2 quad[4];
    // Source rectangle in 0..1 of the sprite's image, v down from the top.
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
    DrawEffect effect = DrawEffect::None;
    float effectValue = 0;
    bool clipped = false;
    Rect clip; // screen px
    // Flip the image inside the quad (u or v reversed); the quad itself is already where the
    // flipped image goes.
    bool mirrorX = false;
    bool mirrorY = false;
    // Geometry: triangles, three vertices each. Textured by sprite/texture when set (uv in 0..1 of
    // that image), else plain vertex colours. The render system's own geometry leaves color white.
    std::vector<DrawVertex> vertices;
    // Text: the run's face (Fonts face id), pixel size at screen scale, style and outline.
    // On a Sprite command, a non-empty text is a caption the renderer may print over the image
    // (skeleton placeholders show their current animation name this way).
    std::string text;
    int face = -1;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    float outlinePx = 0; // > 0: this run is the outline pass, drawn in color
    // Who drew it (valid during the frame only).
    const Node* node = nullptr;
    // The draw's sort key, for tests: (camera depth order, sort layer, order).
    int sortLayer = 0;
    int sortOrder = 0;
};

// The commands of earlier frames that a list keeps for reuse (their strings and vertex buffers keep their
// capacity). Those with a vertex buffer wait apart for the next geometry, so that the buffers stay with the few
// geometry commands of a frame rather than spread over all of them. It belongs to the list that filled it: a
// copied or assigned list starts with an empty pool.
class DrawCmdPool {
public:
    DrawCmdPool() = default;
    DrawCmdPool(const DrawCmdPool&) {}
    DrawCmdPool& operator=(const DrawCmdPool&) { return *this; }
    DrawCmdPool(DrawCmdPool&&) noexcept = default;
    DrawCmdPool& operator=(DrawCmdPool&&) noexcept = default;
    ~DrawCmdPool() = default;

private:
    friend struct DrawList;
    std::vector<DrawCmd> plain;    // no vertex buffer
    std::vector<DrawCmd> geometry; // with a vertex buffer
    std::size_t busiest = 0;       // the most commands the list held when it was recycled
};

struct DrawList {
    std::uint64_t frame = 0;
    Vec2 screenSize{720, 1280};
    // From the first camera (by depth) that clears with a colour; false when none does (a renderer
    // may still clear to black). Later cameras that clear draw a plain colour quad over their
    // viewport instead.
    bool clear = true;
    Color clearColor = Color::Black();
    // Read freely; append through Push, which reuses the pool.
    std::vector<DrawCmd> cmds;

    // Appends a command with every field at its default (kind aside), reusing one of an earlier frame when the
    // pool has one. A returned command stays valid until the next push.
    DrawCmd& Push(DrawKind kind = DrawKind::Sprite);
    // Empties cmds into the pool for the next frame. Through Push, the list and its pool together never hold
    // more commands than the busiest frame had; a command appended to cmds by hand (around the pool) is recycled
    // too, and the pool drops what would take it past that.
    void Recycle();
    // Commands waiting in the pool (tests, benchmarks).
    std::size_t Pooled() const { return pool.plain.size() + pool.geometry.size(); }

private:
    DrawCmdPool pool;
};

} // namespace Engine
