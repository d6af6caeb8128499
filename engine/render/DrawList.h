#pragma once
// What the frame draws: a flat list of commands in screen pixels (origin bottom-left, y up).
// Built by the render system, consumed by a renderer (recording, software PNG or SDL window).
#include "engine/base/Math.h"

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
    int sprite = -1;  // AssetLists sprite id, or -1
    int texture = -1; // AssetLists texture id, or -1 (used when sprite is -1)
    std::string asset; // sprite, texture or font name (tests, placeholders, logs)
    // Corners in screen px: bottom-left, bottom-right, top-right, top-left.
    Vec2 quad[4];
    // Source rectangle in 0..1 of the sprite's image, v down from the top.
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
    DrawEffect effect = DrawEffect::None;
    float effectValue = 0;
    bool clipped = false;
    Rect clip; // screen px
    bool mirrorX = false;
    bool mirrorY = false;
    // Geometry
    std::vector<DrawVertex> vertices;
    // Text: the run's face (Fonts face id), pixel size at screen scale, style and outline.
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

struct DrawList {
    std::uint64_t frame = 0;
    Vec2 screenSize{720, 1280};
    bool clear = true;
    Color clearColor = Color::Black();
    std::vector<DrawCmd> cmds;
};

} // namespace Engine
