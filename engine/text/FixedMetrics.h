#pragma once
// Font metrics that need no font files: advance 0.6 x size for narrow characters and 1.0 x size for
// wide (CJK) ones, line height 1.2 x size. Game tests measure text with these.
#include "engine/text/FontBackend.h"

#include <string>
#include <vector>

namespace Engine {

class FixedMetrics : public IFontBackend {
public:
    int OpenFace(const std::string& path) override;
    bool HasGlyph(int face, char32_t cp) override;
    float MeasureRun(int face, int pixelSize, bool bold, std::string_view text) override;
    float LineHeight(int face, int pixelSize) override { return 1.2f * static_cast<float>(pixelSize) + 0 * face; }
    float Ascent(int face, int pixelSize) override { return 0.95f * static_cast<float>(pixelSize) + 0 * face; }
    // Draws each glyph as a filled box (enough for screenshots without fonts).
    bool Rasterize(int face, int pixelSize, bool bold, bool italic, float outlinePx, std::string_view text,
                   RasterImage& out) override;
    bool NeedsFiles() const override { return false; }

    static float Advance(char32_t cp, int pixelSize);

private:
    std::vector<std::string> faces;
};

} // namespace Engine
