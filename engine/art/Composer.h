#pragma once
// Composes a picture of the picture tables (ArtTable.h) into RGBA pixels: antialiased shapes, glows, rays,
// patterns and colour icon glyphs, drawn in order onto a transparent picture (docs/art.md).
#include "engine/art/ArtTable.h"
#include "engine/text/FontBackend.h"

namespace Engine {

// Colour icons by code point. The pixels stay owned by the source and valid while it lives.
class IGlyphSource {
public:
    virtual ~IGlyphSource() = default;
    // Straight-alpha RGBA8 pixels (RasterImage packing), null when the icon cannot be drawn.
    virtual const RasterImage* Glyph(char32_t codepoint) = 0;
};

namespace Art {

// Largest side of a composed picture.
constexpr int MaxSide = 2048;

// The pixel size a record of recordSize (pixels) is composed at: times the picture's scale (1 for a 9-sliced
// sprite, whose borders are in record pixels), rounded, at least 1 and at most MaxSide on a side.
void ComposedSize(const ArtPicture& picture, float recordW, float recordH, int& w, int& h, bool sliced = false);

// Composes the picture at w x h. Glyph layers are left out when glyphs is null or has no such icon.
RasterImage Compose(const ArtPicture& picture, int w, int h, IGlyphSource* glyphs);

// Scales a picture smoothly (box filter along an axis that shrinks, bilinear along one that grows).
RasterImage ResizeImage(const RasterImage& image, int w, int h);

} // namespace Art
} // namespace Engine
