#pragma once
// Colour icons from a colour bitmap font (the colour emoji font) through SDL_ttf: one code point at a time,
// kept per code point once drawn. A font that cannot be opened leaves the source empty after one log line.
#include "engine/art/Composer.h"

#include <optional>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

class IconGlyphs : public IGlyphSource {
public:
    // The bitmap strike of the colour emoji font: 136 x 128 pictures.
    static constexpr int PointSize = 109;

    // An empty path opens nothing (no log line).
    explicit IconGlyphs(const std::string& fontPath);
    ~IconGlyphs() override;
    IconGlyphs(const IconGlyphs&) = delete;
    IconGlyphs& operator=(const IconGlyphs&) = delete;

    bool IsOpen() const { return font != nullptr; }
    const RasterImage* Glyph(char32_t codepoint) override;

private:
    TTF_Font* font = nullptr;
    bool ttfStarted = false;
    std::unordered_map<char32_t, std::optional<RasterImage>> cache;
};

} // namespace Engine
