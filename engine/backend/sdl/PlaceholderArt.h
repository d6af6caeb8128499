#pragma once
// Pictures for sprites and textures that have neither an image file nor a recipe in the picture tables,
// made deterministically from the record's name and style so that every referenced sprite shows something.
// Plain pixels (no SDL). Names are written on them only when asked (the --art-labels development option),
// in a small built-in 5x7 bitmap font, so no font file is needed.
#include "engine/io/Assets.h"
#include "engine/text/FontBackend.h"

#include <cstdint>
#include <string_view>

namespace Engine::PlaceholderArt {

// Largest side of a generated picture; bigger records are drawn scaled.
constexpr int MaxSide = 2048;

// FNV-1a over the bytes of the name: the same on every platform and run.
std::uint32_t NameHash(std::string_view name);

// The number after the last '_' when the name ends in "_<digits>", else -1.
int TrailingNumber(std::string_view name);
// The name without a trailing "_<digits>".
std::string_view SeriesName(std::string_view name);

// A picture for a sprite record, by its style (the labels and numbers only with labels set):
//   ""/other : rounded rect in a hue from the name, darker border, the last 12 characters as a label
//   "item"   : one hue per series (the name without "_n"), a large level number n
//   "cell"   : a flat square tile
//   "border-left" / "-right" / "-top" / "-bottom" : a bar on that side, transparent elsewhere
//   "map"    : a checker with the coordinates found in the name ("..._3_7" -> "3,7")
//   "frame"  : a circle whose size follows the frame number (a sequence pulses), with the number
//   "skeleton": the default look with a head-like disc (the animation caption comes as text)
//   "particle": a white soft dot (tinted when drawn); names containing "particle" get it too
RasterImage MakeSprite(const SpriteAsset& sprite, bool labels = false);
// A picture for a texture record: a vertical gradient in the name's hue (with labels, the name on it).
RasterImage MakeTexture(const TextureAsset& texture, bool labels = false);
// Writes the last characters of a name across the middle of a picture (a composed picture with labels on).
void AddNameLabel(RasterImage& img, std::string_view name);

// A caption in the built-in font at a whole scale: white text with a dark shadow on a translucent
// dark band, sized to the text.
RasterImage MakeCaption(std::string_view text, int scale);

// Packs 0..255 channels the way RasterImage stores them (R | G<<8 | B<<16 | A<<24).
constexpr std::uint32_t Pack(int r, int g, int b, int a = 255) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

// Draws text (A-Z, 0-9 and a few signs; lower case shows as upper case) with its centre at (cx, cy),
// y down, each font pixel a scale x scale block, with a one-block dark shadow.
void DrawLabel(RasterImage& img, std::string_view text, int cx, int cy, int scale, std::uint32_t color);
// Width in pixels of a label at a scale.
int LabelWidth(std::string_view text, int scale);

} // namespace Engine::PlaceholderArt
