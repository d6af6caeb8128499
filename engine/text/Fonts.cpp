/*
 * Turns font names and code points into opened faces, advances and rasterised runs, with caches in
 * front of the backend. Chains open lazily: Chain resolves a font's entries through OpenEntry,
 * FaceFor picks a face from the result, and that face index goes on to the metrics and RenderRun.
 * Face indices point into one shared list, so dropping the faces must also drop whatever is keyed
 * by them. A change of language or fonts keeps the opened faces and clears just the chains and
 * glyph lookups.
 */
#include "engine/text/Fonts.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace Engine {

namespace {

// FaceName returns a reference, so its answer for an unknown face needs storage that outlives the
// call.
const std::string Empty;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // UTF-8 bytes can be in a signed char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string JoinFolder(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

} // namespace

Fonts::Fonts() : builtin(std::make_unique<FixedMetrics>()) {
    SetSearchPaths({"assets/fonts/", "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/wqy/"});
    SetLanguage("en");
}

Fonts::~Fonts() = default;

void Fonts::SetBackend(IFontBackend* b) {
    // Reinstalling the same backend keeps the caches. For a different one the stored backend ids
    // mean nothing, so the faces and their measurements go.
    if (b == backend) return;
    backend = b;
    Invalidate(true);
}

IFontBackend* Fonts::Backend() const {
    return backend ? backend : builtin.get();
}

bool Fonts::Configure(const AppConfig& cfg) {
    // The asset root wins, then the configured folder, then plain "assets". Relative font folders
    // are joined to it: root "assets" and entry "extra" give "assets/extra".
    std::string root = Ctx().assets->Root();
    if (root.empty()) root = cfg.assetsDir.empty() ? std::string("assets") : cfg.assetsDir;
    std::vector<std::string> folders;
    const nlohmann::json& raw = Ctx().project->Raw();
    if (auto it = raw.find("fontPaths"); it != raw.end()) {
        if (!it->is_array()) {
            Log::Warn("Fonts: project.json \"fontPaths\" is not a list of folders; ignored");
        } else {
            for (const auto& entry : *it) {
                if (!entry.is_string()) {
                    Log::Warn("Fonts: project.json \"fontPaths\" holds a value that is not a folder name; ignored");
                    continue;
                }
                std::string dir = entry.get<std::string>();
                if (dir.empty()) continue;
                folders.push_back(dir.front() == '/' ? dir : JoinFolder(root, dir));
            }
        }
    }
    // The built-in folders come after the project's own because Locate takes the first match.
    folders.push_back(JoinFolder(root, "fonts/"));
    folders.push_back("/usr/share/fonts/truetype/dejavu/");
    folders.push_back("/usr/share/fonts/truetype/wqy/");
    SetSearchPaths(std::move(folders));

    for (int i = 0;; ++i) {
        const FontAsset* asset = Ctx().assets->Font(i);
        // The first null asset ends the list, while a nameless one is skipped and the scan goes
        // on.
        if (!asset) break;
        if (asset->name.empty()) {
            Log::Warn("Fonts: font asset {} has no name; skipped", i);
            continue;
        }
        AddFont(asset->name, asset->chain);
    }
    // Aliases follow the fonts because AddAlias turns its target into an id at once and rejects a
    // name it cannot find yet. Clearing first removes those of an earlier call.
    aliases.clear();
    if (auto it = raw.find("fontAliases"); it != raw.end()) {
        if (!it->is_object()) {
            Log::Warn("Fonts: project.json \"fontAliases\" is not an object of alias -> font name; ignored");
        } else {
            for (const auto& [alias, target] : it->items()) {
                if (!target.is_string()) {
                    Log::Warn("Fonts: project.json \"fontAliases\": \"{}\" must name a font; ignored", alias);
                    continue;
                }
                AddAlias(alias, target.get<std::string>());
            }
        }
    }
    SetLanguage(cfg.lang.empty() ? std::string_view("en") : std::string_view(cfg.lang));
    return true;
}

void Fonts::EndFrame() {
    // Trimming waits until here so that images handed out by RenderRun survive the frame;
    // meanwhile the cache may exceed its limit. The map entry goes before the list node, which
    // holds the key used to erase it.
    while (static_cast<int>(runs.size()) > runCacheSize && !runOrder.empty()) {
        runs.erase(runOrder.back());
        runOrder.pop_back();
    }
}

void Fonts::SetSearchPaths(std::vector<std::string> folders) {
    searchPaths = std::move(folders);
    Invalidate(true);
}

bool Fonts::IsCjkLanguage(std::string_view code) {
    std::string c = Lower(code);
    for (std::string_view prefix : {"zh", "ja", "ko", "chinese", "japanese", "korean"}) {
        // rfind with position 0 tests the start only, so "zh-Hans" matches "zh".
        if (c.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

std::vector<std::string> Fonts::DefaultChain(std::string_view code) {
    // Both orders hold the same two faces, so the second fills in what the first lacks.
    if (IsCjkLanguage(code)) return {"wqy-microhei.ttc#0", "DejaVuSans.ttf"};
    return {"DejaVuSans.ttf", "wqy-microhei.ttc#0"};
}

void Fonts::SetLanguage(std::string_view code) {
    language = std::string(code);
    languageFont.name = "<language " + language + ">";
    languageFont.entries = DefaultChain(code);
    // Named fonts are reset too, since their chains end with the language's faces. Opened faces
    // stay and are found again through faceByEntry.
    Invalidate(false);
}

int Fonts::AddFont(std::string name, std::vector<std::string> chain) {
    // Replacing a font keeps its id, so ids held elsewhere and aliases to it stay valid. The
    // lookup must precede the move of the name.
    int id = FindFont(name);
    if (id < 0) {
        fonts.push_back({});
        id = static_cast<int>(fonts.size()) - 1;
    }
    fonts[static_cast<std::size_t>(id)].name = std::move(name);
    fonts[static_cast<std::size_t>(id)].entries = std::move(chain);
    Invalidate(false);
    return id;
}

bool Fonts::AddAlias(std::string alias, std::string_view target) {
    const int id = FindFont(target);
    if (alias.empty() || id < 0) {
        Log::Warn("Fonts: the alias \"{}\" names the unknown font \"{}\"; ignored", alias, target);
        return false;
    }
    // FindFont checks font names before aliases, so an alias equal to a font's name would never be
    // reached.
    for (const FontEntry& font : fonts) {
        if (font.name == alias) {
            Log::Warn("Fonts: \"{}\" is a font of its own and cannot be an alias; ignored", alias);
            return false;
        }
    }
    aliases[std::move(alias)] = id;
    return true;
}

int Fonts::FindFont(std::string_view name) const {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (fonts[i].name == name) return static_cast<int>(i);
    }
    if (auto it = aliases.find(std::string(name)); it != aliases.end()) return it->second;
    return -1;
}

const std::string& Fonts::FontName(int font) const {
    if (font < 0 || font >= FontCount()) return languageFont.name;
    return fonts[static_cast<std::size_t>(font)].name;
}

// Advances and runs are keyed by face index and survive unless the faces are dropped, when the
// same index could come to mean another face. The set of logged keys is left alone, so one-time
// messages do not repeat.
void Fonts::Invalidate(bool dropFaces) {
    ++version;
    languageFont.resolved = false;
    languageFont.faces.clear();
    for (auto& f : fonts) {
        f.resolved = false;
        f.faces.clear();
    }
    glyphFaces.clear();
    if (dropFaces) {
        faces.clear();
        faceByEntry.clear();
        advances.clear();
        runs.clear();
        runOrder.clear();
    }
}

std::string Fonts::Locate(const std::string& file) const {
    std::error_code ec;
    // An absolute path is tested as it stands, without the search folders. The error_code overload
    // makes a failed check count as not found instead of throwing.
    if (!file.empty() && file.front() == '/') return std::filesystem::is_regular_file(file, ec) ? file : std::string();
    for (const auto& dir : searchPaths) {
        std::string path = JoinFolder(dir, file);
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

int Fonts::OpenEntry(const std::string& entry) {
    // Failures are stored as -1 as well, so a missing face costs one search and one warning until
    // the faces are dropped.
    if (auto it = faceByEntry.find(entry); it != faceByEntry.end()) return it->second;
    IFontBackend* b = Backend();
    std::string path = entry;
    if (b->NeedsFiles()) {
        // "file.ttc#1" picks a face of a collection; only the file part is searched.
        std::string file = entry, suffix;
        auto hash = entry.rfind('#');
        // Only digits after the last '#' count as a face number: "wqy-microhei.ttc#0" searches for
        // "wqy-microhei.ttc" and puts "#0" back on the path found, while "a#b.ttf" is searched
        // whole.
        if (hash != std::string::npos && hash + 1 < entry.size() &&
            std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(hash) + 1, entry.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            file = entry.substr(0, hash);
            suffix = entry.substr(hash);
        }
        std::string found = Locate(file);
        if (found.empty()) {
            std::string where;
            for (const auto& dir : searchPaths)
                where += (where.empty() ? "" : ", ") + dir;
            Log::Warn("Fonts: face \"{}\" not found in {}; skipped", entry, where);
            faceByEntry[entry] = -1;
            return -1;
        }
        path = found + suffix;
    }
    int id = b->OpenFace(path);
    if (id < 0) {
        Log::Warn("Fonts: face \"{}\" could not be opened from {}; skipped", entry, path);
        faceByEntry[entry] = -1;
        return -1;
    }
    faces.push_back({entry, path, id});
    // Callers get the index into faces, not the backend's id; BackendFace translates between them.
    int face = static_cast<int>(faces.size()) - 1;
    faceByEntry[entry] = face;
    return face;
}

void Fonts::Resolve(FontEntry& font, const FontEntry* tail) {
    font.faces.clear();
    auto add = [&](const std::vector<std::string>& entries) {
        for (const auto& entry : entries) {
            int face = OpenEntry(entry);
            // A face named by both the font and the language chain is kept once, at its earlier
            // position.
            if (face >= 0 && std::find(font.faces.begin(), font.faces.end(), face) == font.faces.end()) {
                font.faces.push_back(face);
            }
        }
    };
    add(font.entries);
    if (tail) add(tail->entries);
    // Set even when no face opened, so an empty chain is not retried until the next Invalidate.
    font.resolved = true;
}

const std::vector<int>& Fonts::Chain(int font) {
    // An id out of range gets the language chain. The returned reference points into the font's
    // own entry, so use it before adding fonts or changing the language.
    if (font < 0 || font >= FontCount()) {
        if (!languageFont.resolved) Resolve(languageFont, nullptr);
        return languageFont.faces;
    }
    FontEntry& entry = fonts[static_cast<std::size_t>(font)];
    if (!entry.resolved) Resolve(entry, &languageFont);
    return entry.faces;
}

int Fonts::FaceFor(int font, char32_t cp) {
    if (font >= FontCount()) font = -1;
    // Adding 1 maps the language chain's -1 to 0: font 0 with 'A' gives 1 in the high half and
    // 0x41 in the low half.
    const auto keyOf = [font](char32_t c) { return (static_cast<std::uint64_t>(font + 1) << 32) | c; };
    if (auto it = glyphFaces.find(keyOf(cp)); it != glyphFaces.end()) return it->second;
    const std::vector<int>& chain = Chain(font);
    IFontBackend* b = Backend();
    const auto lookUp = [&](char32_t c) {
        for (int face : chain)
            if (b->HasGlyph(faces[static_cast<std::size_t>(face)].backendId, c)) return face;
        return -1;
    };
    const int found = lookUp(cp);
    if (found < 0 && LogOnce(fmt::format("glyph:{}:{:X}", font, static_cast<std::uint32_t>(cp)))) {
        Log::Warn("Fonts: no face of {} has U+{:04X}; drawn as a box", FontName(font), static_cast<std::uint32_t>(cp));
    }
    // A miss is cached as -1 too, which spares walking the chain again.
    glyphFaces[keyOf(cp)] = found;
    // The first printable ASCII character of a font looks up all of them at once: a label whose text changes as it
    // runs (a countdown reaching a digit it has not shown yet) then finds them ready instead of adding one.
    if (cp >= 0x20 && cp < 0x7F)
        for (char32_t c = 0x20; c < 0x7F; ++c)
            if (!glyphFaces.contains(keyOf(c))) glyphFaces[keyOf(c)] = lookUp(c);
    return found;
}

const std::string& Fonts::FaceName(int face) const {
    if (face < 0 || face >= FaceCount()) return Empty;
    return faces[static_cast<std::size_t>(face)].entry;
}

int Fonts::BackendFace(int face) const {
    if (face < 0 || face >= FaceCount()) return -1;
    return faces[static_cast<std::size_t>(face)].backendId;
}

float Fonts::Advance(int face, int pixelSize, bool bold, char32_t cp) {
    // An unknown face still gets a width, so a character that no face has takes up room in the
    // layout; a size of zero or less gives 0.
    if (face < 0 || face >= FaceCount() || pixelSize <= 0)
        return FixedMetrics::Advance(cp, pixelSize > 0 ? pixelSize : 0);
    // Code point in bits 0 to 20, bold in bit 21, size in bits 22 to 37, face above. Face 1, size
    // 16, regular 'A' gives 0x4004000041.
    std::uint64_t key = (static_cast<std::uint64_t>(face) << 38) |
                        (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 22) |
                        (static_cast<std::uint64_t>(bold ? 1 : 0) << 21) | (cp & 0x1FFFFF);
    if (auto it = advances.find(key); it != advances.end()) return it->second;
    const auto measure = [&](char32_t c) {
        std::string one;
        Utf8::Append(one, c);
        return Backend()->MeasureRun(BackendFace(face), pixelSize, bold, one);
    };
    const float w = measure(cp);
    advances[key] = w;
    // As for the faces: the printable ASCII characters of a face, size and weight are measured together.
    if (cp >= 0x20 && cp < 0x7F) {
        // Clearing the low 21 bits leaves face, size and weight, onto which each character is put.
        const std::uint64_t base = key & ~static_cast<std::uint64_t>(0x1FFFFF);
        for (char32_t c = 0x20; c < 0x7F; ++c)
            if (!advances.contains(base | c)) advances[base | c] = measure(c);
    }
    return w;
}

float Fonts::LineHeight(int face, int pixelSize) {
    // The same factors as FixedMetrics, so lines without a face measure alike.
    if (face < 0 || face >= FaceCount()) return 1.2f * static_cast<float>(pixelSize);
    return Backend()->LineHeight(BackendFace(face), pixelSize);
}

float Fonts::Ascent(int face, int pixelSize) {
    if (face < 0 || face >= FaceCount()) return 0.95f * static_cast<float>(pixelSize);
    return Backend()->Ascent(BackendFace(face), pixelSize);
}

const RasterImage* Fonts::RenderRun(int face, int pixelSize, bool bold, bool italic, float outlinePx,
                                    std::string_view text) {
    if (face < 0 || face >= FaceCount() || pixelSize <= 0 || text.empty()) return nullptr;
    // The text comes last and the fields before it hold no bar, so a '|' in the text cannot make
    // two keys collide. Bold "Hi" with face 0, size 16 and no outline gives "0|16|b-|0|Hi".
    std::string key = fmt::format("{}|{}|{}{}|{}|", face, pixelSize, bold ? 'b' : '-', italic ? 'i' : '-', outlinePx);
    key.append(text);
    auto it = runs.find(key);
    if (it == runs.end()) {
        RunEntry entry;
        // A failed run is cached with ok false, so later calls return null without asking the
        // backend again.
        entry.ok = Backend()->Rasterize(BackendFace(face), pixelSize, bold, italic, outlinePx, text, entry.image);
        runOrder.push_front(key);
        entry.order = runOrder.begin();
        it = runs.emplace(std::move(key), std::move(entry)).first;
    } else {
        // Moves the key to the front without copying; splice keeps list iterators valid, so the
        // stored order still points at it.
        runOrder.splice(runOrder.begin(), runOrder, it->second.order);
    }
    return it->second.ok ? &it->second.image : nullptr;
}

bool Fonts::LogOnce(std::string_view key) {
    return logged.emplace(key).second;
}

} // namespace Engine
