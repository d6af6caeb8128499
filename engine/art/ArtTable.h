#pragma once
// The picture tables (assets/art/*.json, docs/art.md): for each sprite or texture name, the layers its
// picture is composed of. Presets are expanded while loading, so a picture holds only drawable layers.
// Problems (an unreadable file, a name defined twice, a layer that makes no sense) are logged with the
// file, the picture and the reason; the rest still loads.
#include "engine/base/Math.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ArtLayerType { Glyph, Rect, Circle, Glow, Rays, Sparkle, Checker, Pattern };
enum class ArtPattern { Planks, Net, Fog, Sand, Grass, Water, Path, Stripes, Bricks };

// One layer; which fields matter depends on the type (docs/art.md). Positions are fractions of the picture
// (y from the top); lengths are fractions of its shorter side unless said otherwise.
struct ArtLayer {
    ArtLayerType type = ArtLayerType::Rect;
    float alpha = 1;
    float x = 0.5f, y = 0.5f;
    // glyph
    char32_t glyph = 0;
    float size = 0.8f; // glyph height; sparkle size
    float rot = 0;     // degrees clockwise
    bool flip = false;
    std::optional<Color> tint;
    float tintAmount = 1;
    bool shadow = false;
    std::optional<Color> outline;
    // rect, circle, checker, pattern
    float w = 1, h = 1; // fractions of the picture's width and height
    float radius = 0;   // rect corners: fraction of the rect's shorter side (0..0.5)
    float r = 0.4f;     // circle, glow, rays
    std::optional<Color> fill, fill2, border;
    float borderWidth = 0.04f;
    bool shade = false;
    bool boxed = false; // pattern: kept inside the rect x, y, w, h, radius
    // glow, rays, sparkle
    Color color = Color::White();
    int count = 12;
    // checker, pattern
    int cells = 8;
    ArtPattern pattern = ArtPattern::Sand;
    std::uint32_t seed = 1;
};

struct ArtPicture {
    std::string name;
    std::string origin; // the file it came from
    float scale = 1;    // composed at the record's pixel size times this
    std::vector<ArtLayer> layers;
};

class ArtTable {
public:
    // Reads every *.json of the folder in name order. A missing folder gives an empty table (no log line);
    // false when a file or a definition had a problem (logged).
    bool LoadFolder(const std::string& folder);
    // Adds one file's text; presets are shared by all files loaded together.
    bool LoadTexts(const std::vector<std::pair<std::string, std::string>>& originAndText);
    void Clear();

    // The picture of a name (exact, case-sensitive), null when there is none.
    const ArtPicture* Find(std::string_view name) const;
    int Size() const { return static_cast<int>(pictures.size()); }
    std::vector<std::string> Names() const;
    // Problems logged by the last load (for tests and tools).
    int ProblemCount() const { return problems; }

private:
    std::map<std::string, ArtPicture, std::less<>> pictures;
    int problems = 0;
};

// The code point of an icon text: one code point, optionally followed by U+FE0F; 0 otherwise.
char32_t IconCodepoint(std::string_view text);

class ProjectSettings;
// The colour icon font the project names ("iconFont": a file name, searched in its "fontPaths"; an absolute
// path is taken as it is). Empty, with the reason in why, when it names none or the file is not there.
std::string FindIconFont(const ProjectSettings& project, std::string& why);

} // namespace Engine
