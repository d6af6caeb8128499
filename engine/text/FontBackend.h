#pragma once
// What a font backend (SDL_ttf, or fixed metrics headless) provides to the text layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba; // RGBA8 packed as R | G<<8 | B<<16 | A<<24
};

class IFontBackend {
public:
    virtual ~IFontBackend() = default;
    // Opens a face from a file ("file.ttc#1" picks a face of a collection); -1 on failure (logged).
    virtual int OpenFace(const std::string& path) = 0;
    virtual bool HasGlyph(int face, char32_t cp) = 0;
    // Width in pixels of a run in one face at a pixel size (no wrapping, no tags).
    virtual float MeasureRun(int face, int pixelSize, bool bold, std::string_view text) = 0;
    virtual float LineHeight(int face, int pixelSize) = 0;
    virtual float Ascent(int face, int pixelSize) = 0;
    // White glyphs on transparent, for tinting; outlinePx > 0 renders the outline only.
    virtual bool Rasterize(int face, int pixelSize, bool bold, bool italic, float outlinePx, std::string_view text,
                           RasterImage& out) = 0;
    // False: OpenFace takes a face name as it is and never reads a file (fixed metrics), so the
    // font service does not look for the file in its search paths.
    virtual bool NeedsFiles() const { return true; }
};

} // namespace Engine
