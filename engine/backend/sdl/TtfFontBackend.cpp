/*
 * Opens font files by face and serves glyph checks, measurements and white text images from them.
 * OpenFace gives a face id, an index into a list that only grows, so ids stay valid for the
 * backend's life. The other calls check the id with ValidFace, then get a font of the wanted size
 * and style from FontFor, which keeps open fonts per face and closes the least recently used one
 * when the face is full. A use counter shared by all faces orders those uses.
 */
#include "engine/backend/sdl/TtfFontBackend.h"

#include "engine/backend/sdl/ImageFiles.h"
#include "engine/base/Fail.h"
#include "engine/base/Math.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Engine {

namespace {
constexpr int ProbeSize = 16;
constexpr int MaxPixelSize = 1024;
constexpr int MaxOutline = 255;
constexpr std::size_t MaxFontsPerFace = 48;
} // namespace

TtfFontBackend::TtfFontBackend() {
    ready = TTF_Init() == 0;
    if (!ready) Log::Error("TtfFontBackend: the font library did not start: {}", TTF_GetError());
}

// Fonts are closed while the library still runs, and the library is shut down only if it started.
TtfFontBackend::~TtfFontBackend() {
    for (Face& f : faces) {
        for (auto& [key, s] : f.fonts)
            TTF_CloseFont(s.font);
    }
    faces.clear();
    if (ready) TTF_Quit();
}

int TtfFontBackend::OpenFace(const std::string& path) {
    ENG_FAIL_IF_V(!ready, -1, "TtfFontBackend: cannot open font {}: the font library did not start", path);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i].path == path) return static_cast<int>(i);
    }
    Face f;
    f.path = path;
    f.file = path;
    std::size_t hash = path.rfind('#');
    // Only one to five digits after the last '#' count as a face number, which also keeps
    // std::stol within range. "a.ttc#2" gives file "a.ttc" and index 2; "a#b.ttf" stays a plain
    // file name.
    if (hash != std::string::npos && hash + 1 < path.size() && hash + 6 >= path.size() &&
        std::all_of(path.begin() + static_cast<std::ptrdiff_t>(hash) + 1, path.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        f.file = path.substr(0, hash);
        f.index = std::stol(path.substr(hash + 1));
    }
    // The error_code overload reports a file system error as false instead of throwing.
    std::error_code ec;
    ENG_FAIL_IF_V(!std::filesystem::is_regular_file(f.file, ec), -1, "TtfFontBackend: font file {} not found", f.file);
    TTF_Font* probe = TTF_OpenFontIndex(f.file.c_str(), ProbeSize, f.index);
    ENG_FAIL_IF_V(!probe, -1, "TtfFontBackend: font file {} (face {}) cannot be opened: {}", f.file, f.index,
                  TTF_GetError());
    // With style and outline 0 the key is just the size, the same key FontFor builds for HasGlyph,
    // so the probe font is reused there.
    f.fonts[static_cast<std::uint32_t>(ProbeSize)] = {probe, ++tick};
    faces.push_back(std::move(f));
    return static_cast<int>(faces.size()) - 1;
}

bool TtfFontBackend::ValidFace(int face, const char* what) {
    if (face >= 0 && face < static_cast<int>(faces.size())) return true;
    // Each bad id is logged once, whichever method meets it first, so a call repeated every frame
    // does not flood the log.
    if (std::find(badFacesLogged.begin(), badFacesLogged.end(), face) == badFacesLogged.end()) {
        badFacesLogged.push_back(face);
        Log::Error("TtfFontBackend: {} with face {}, which was never opened", what, face);
    }
    return false;
}

// The face must have passed ValidFace. The returned font stays owned by the cache and may be
// closed by a later call for the same face, so use it at once and do not keep it.
TTF_Font* TtfFontBackend::FontFor(int face, int pixelSize, int style, int outline) {
    Face& f = faces[static_cast<std::size_t>(face)];
    pixelSize = Clamp(pixelSize, 1, MaxPixelSize);
    outline = Clamp(outline, 0, MaxOutline);
    // The clamps keep the fields apart: size below bit 16, style in bits 16 to 19, outline from
    // bit 20. Size 32, bold (1), outline 2 gives 0x210020.
    auto key = static_cast<std::uint32_t>(pixelSize) | static_cast<std::uint32_t>(style) << 16 |
               static_cast<std::uint32_t>(outline) << 20;
    auto it = f.fonts.find(key);
    if (it != f.fonts.end()) {
        it->second.lastUse = ++tick;
        return it->second.font;
    }
    // Room is made before opening, so a face never holds more than MaxFontsPerFace fonts.
    if (f.fonts.size() >= MaxFontsPerFace) {
        auto oldest = std::min_element(f.fonts.begin(), f.fonts.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        TTF_CloseFont(oldest->second.font);
        f.fonts.erase(oldest);
    }
    TTF_Font* font = TTF_OpenFontIndex(f.file.c_str(), pixelSize, f.index);
    ENG_FAIL_IF_V(!font, nullptr, "TtfFontBackend: font file {} cannot be opened at size {}: {}", f.file, pixelSize,
                  TTF_GetError());
    TTF_SetFontStyle(font, style);
    TTF_SetFontOutline(font, outline);
    f.fonts[key] = {font, ++tick};
    return font;
}

bool TtfFontBackend::HasGlyph(int face, char32_t cp) {
    if (!ValidFace(face, "HasGlyph")) return false;
    TTF_Font* font = FontFor(face, ProbeSize, TTF_STYLE_NORMAL, 0);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

float TtfFontBackend::MeasureRun(int face, int pixelSize, bool bold, std::string_view text) {
    if (text.empty() || !ValidFace(face, "MeasureRun")) return 0;
    TTF_Font* font = FontFor(face, pixelSize, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL, 0);
    if (!font) return 0;
    // SDL_ttf wants a terminated string, which a string_view does not promise.
    scratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float TtfFontBackend::LineHeight(int face, int pixelSize) {
    if (!ValidFace(face, "LineHeight")) return 0;
    TTF_Font* font = FontFor(face, pixelSize, TTF_STYLE_NORMAL, 0);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.f;
}

float TtfFontBackend::Ascent(int face, int pixelSize) {
    if (!ValidFace(face, "Ascent")) return 0;
    TTF_Font* font = FontFor(face, pixelSize, TTF_STYLE_NORMAL, 0);
    return font ? static_cast<float>(TTF_FontAscent(font)) : 0.f;
}

bool TtfFontBackend::Rasterize(int face, int pixelSize, bool bold, bool italic, float outlinePx, std::string_view text,
                               RasterImage& out) {
    // Cleared first, so the early returns below leave an empty image rather than an old one.
    out.width = out.height = 0;
    out.rgba.clear();
    if (text.empty() || !ValidFace(face, "Rasterize")) return false;
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // A thin outline still shows: 0.3 rounds to 0 and is raised to 1, while 2.4 becomes 2. Zero or
    // less means no outline.
    int outline = outlinePx > 0 ? std::max(1, static_cast<int>(std::lround(outlinePx))) : 0;
    TTF_Font* font = FontFor(face, pixelSize, style, outline);
    if (!font) return false;
    scratch.assign(text);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, scratch.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Warn("TtfFontBackend: cannot draw \"{}\" in {} at size {}: {}", scratch,
                  faces[static_cast<std::size_t>(face)].path, pixelSize, TTF_GetError());
        return false;
    }
    bool ok = RasterFromSurface(s, out);
    SDL_FreeSurface(s);
    return ok;
}

int TtfFontBackend::OpenFonts() const {
    int n = 0;
    for (const Face& f : faces)
        n += static_cast<int>(f.fonts.size());
    return n;
}

} // namespace Engine
