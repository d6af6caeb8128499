#pragma once
// The font service: named fonts (fallback chains of faces), the per-language default chain, face
// lookup per code point, cached glyph advances and a cache of rasterised runs.
//
// Face files are searched in the project's "fontPaths", then <assets>/fonts/, then the system
// folders for DejaVu and WenQuanYi. The project's "fontAliases" give existing fonts further names (the
// names that rich text and templates use for a font of the manifest). A missing face is logged once and skipped. Faces are opened
// through the installed backend (SDL_ttf in the window build); with none installed the built-in
// fixed metrics serve, so text is always measurable.
#include "engine/app/AppConfig.h"
#include "engine/text/FixedMetrics.h"
#include "engine/text/FontBackend.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Installs the backend (not owned; null: the built-in fixed metrics). Open faces are dropped.
    void SetBackend(IFontBackend* b);
    // The installed backend, or the built-in fixed metrics when none is installed.
    IFontBackend* Backend() const;
    // Search paths, the manifest's font assets and the language from the config.
    bool Configure(const AppConfig& cfg);
    // Frees the least recently used rasterised runs beyond the cache size.
    void EndFrame();

    void SetSearchPaths(std::vector<std::string> folders);
    const std::vector<std::string>& SearchPaths() const { return searchPaths; }
    // "en", "ru", "zh-Hans", "ja"...: Chinese, Japanese and Korean put WenQuanYi Micro Hei first.
    void SetLanguage(std::string_view code);
    const std::string& Language() const { return language; }
    static bool IsCjkLanguage(std::string_view code);
    // The default chain of a language, as face entries ("file.ttf", "file.ttc#0").
    static std::vector<std::string> DefaultChain(std::string_view code);

    // Adds (or replaces) a named font. Its faces open on first use.
    int AddFont(std::string name, std::vector<std::string> chain);
    // Another name for an existing font: FindFont(alias) answers the font's id. False (logged) when the
    // target is unknown or the alias is a font of its own or is empty.
    bool AddAlias(std::string alias, std::string_view target);
    // Font id by name or alias, -1 when absent.
    int FindFont(std::string_view name) const;
    int FontCount() const { return static_cast<int>(fonts.size()); }
    const std::string& FontName(int font) const;

    // The opened faces of a font in fallback order: its own chain, then the language's chain.
    // font -1 is the language's chain alone.
    const std::vector<int>& Chain(int font);
    // The first face of the chain that has the code point; -1 when none has it (logged once).
    int FaceFor(int font, char32_t cp);

    int FaceCount() const { return static_cast<int>(faces.size()); }
    // The face's entry ("DejaVuSans.ttf"), for draw commands and logs.
    const std::string& FaceName(int face) const;
    // The backend's id of a face, -1 for an unknown face.
    int BackendFace(int face) const;

    // Metrics of one face at a pixel size (cached per code point where it matters).
    float Advance(int face, int pixelSize, bool bold, char32_t cp);
    float LineHeight(int face, int pixelSize);
    float Ascent(int face, int pixelSize);

    // A rasterised run (white on transparent, for tinting), cached by face, size, style and text;
    // null when the backend cannot draw it. Valid until the next EndFrame.
    const RasterImage* RenderRun(int face, int pixelSize, bool bold, bool italic, float outlinePx,
                                 std::string_view text);
    int CachedRunCount() const { return static_cast<int>(runs.size()); }
    void SetRunCacheSize(int entries) { runCacheSize = entries < 1 ? 1 : entries; }

    // True the first time a key is seen: for messages that should appear once.
    bool LogOnce(std::string_view key);
    // Bumps whenever faces, chains or the language change: cached text layouts compare it.
    std::uint64_t Version() const { return version; }

private:
    struct FontEntry {
        std::string name;
        std::vector<std::string> entries;
        bool resolved = false;
        std::vector<int> faces;
    };
    struct Face {
        std::string entry;
        std::string path;
        int backendId = -1;
    };
    struct RunEntry {
        RasterImage image;
        bool ok = false;
        std::list<std::string>::iterator order;
    };

    int OpenEntry(const std::string& entry);
    std::string Locate(const std::string& file) const;
    void Resolve(FontEntry& font, const FontEntry* tail);
    void Invalidate(bool dropFaces);

    IFontBackend* backend = nullptr;
    std::unique_ptr<FixedMetrics> builtin;
    std::vector<std::string> searchPaths;
    std::string language = "en";
    FontEntry languageFont;
    std::vector<FontEntry> fonts;
    std::unordered_map<std::string, int> aliases;
    std::vector<Face> faces;
    std::unordered_map<std::string, int> faceByEntry; // -1: missing, not searched again
    std::unordered_map<std::uint64_t, int> glyphFaces;
    std::unordered_map<std::uint64_t, float> advances;
    std::unordered_map<std::string, RunEntry> runs;
    std::list<std::string> runOrder; // most recently used first
    std::unordered_set<std::string> logged;
    std::uint64_t version = 1;
    int runCacheSize = 256;
};

} // namespace Engine
