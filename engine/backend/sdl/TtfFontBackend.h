#pragma once
// Font faces through SDL_ttf: sizes (and bold, italic, outline variants) are opened on demand and
// kept, a bounded number per face. A missing or unreadable file is logged and gives -1.
#include "engine/text/FontBackend.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace Engine {

class TtfFontBackend : public IFontBackend {
public:
    TtfFontBackend();
    ~TtfFontBackend() override;
    TtfFontBackend(const TtfFontBackend&) = delete;
    TtfFontBackend& operator=(const TtfFontBackend&) = delete;

    // "file.ttf", or "file.ttc#N" for face N of a collection. The same path gives the same id.
    int OpenFace(const std::string& path) override;
    bool HasGlyph(int face, char32_t cp) override;
    float MeasureRun(int face, int pixelSize, bool bold, std::string_view text) override;
    float LineHeight(int face, int pixelSize) override;
    float Ascent(int face, int pixelSize) override;
    bool Rasterize(int face, int pixelSize, bool bold, bool italic, float outlinePx, std::string_view text,
                   RasterImage& out) override;

    // Fonts open now over all faces (each size and style variant counts once).
    int OpenFonts() const;

private:
    struct Sized {
        _TTF_Font* font = nullptr;
        std::uint64_t lastUse = 0;
    };
    struct Face {
        std::string path; // as given to OpenFace
        std::string file;
        long index = 0;
        std::unordered_map<std::uint32_t, Sized> fonts; // key: size | style << 16 | outline << 20
    };
    _TTF_Font* FontFor(int face, int pixelSize, int style, int outline);
    bool ValidFace(int face, const char* what);

    bool ready = false;
    std::vector<Face> faces;
    std::vector<int> badFacesLogged;
    std::uint64_t tick = 0;
    std::string scratch; // the run as a C string
};

} // namespace Engine
