/*
 * Turns a JSON manifest into typed stores of assets and named lists of their ids. Loading a file
 * sets the root folder and hands the text on; that step clears the old content, parses, and runs a
 * ManifestReader over the document. The reader goes through the lists in table order, wraps each
 * entry in an EntryReader that checks and reports its fields, adds the asset to its store and
 * appends the id to the list. A bad field falls back to a default and the load goes on, but a
 * shared flag makes the final result false. An id of -1 stands for no asset.
 */
#include "engine/io/Assets.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/MediaHeaders.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using nlohmann::json;

// The manifest's lists, in the order they are read (textures before the sprites that may cut them), with the
// kind of their entries and the placeholder style their sprites get unless an entry names one.
//
//   list              kind       entry fields                                               default style
//   AllPrefabs        template   name, file (default templates/<name>.json)
//   AllAudios         clip       name, file, length (s; else the WAV header; else 1), music
//   MakeOverAudios    clip       (as AllAudios)
//   AllTextures       texture    name, file, size (else the PNG/JPG header; else 256x256)
//   AllSprites        sprite     name, file, size (else the header; else 100x100), pivot,   ""
//                                ppu, border [l, b, r, t], style, texture + rect (a region)
//   AllEntitySprites  sprite     (as AllSprites)                                            item
//   AllCellSprites    sprite     (as AllSprites)                                            cell
//   AllMapBlocks      sprite     (as AllSprites)                                            map
//   AllMapBuildings   sprite     (as AllSprites)                                            map
//   AllMapDecorates   sprite     (as AllSprites)                                            map
//   AllSkeletons      skeleton   name, animations {name: seconds}, size, picture, offset [x, y] of the picture
//   AllFrames         frames     name, frames [sprite names] or count N (sprites name_1..     frame
//                                name_N); size, pivot, ppu for the sprites it creates
//   LanguageFonts     font       name, chain [face files in fallback order, "x.ttc#1"]
//   DescFonts         font       (as LanguageFonts)
//   NumFont           font       (as LanguageFonts)
//   materials         material   name, shader, scalars {name: number}, colors {name: [r,g,b,a] or "#RRGGBBAA"}
//   texts             text       name ("Config/entity"), file
//
// An entry may also be just a name string. An entry that names an asset of its kind that an earlier entry
// already made reuses that asset's id (so AllEntitySprites can list sprites of AllSprites).
struct ListSpec {
    const char* name;
    AssetKind kind;
    // Passed on for sprite and frames lists only; the other kinds ignore it.
    const char* style;
};

// The order of the rows matters beyond textures. AllFrames comes after the sprite lists because a
// frame whose sprite is not known yet creates a placeholder under that name; read earlier, it
// would take the name first and the real sprite entry would then be ignored as a duplicate.
constexpr ListSpec Specs[] = {
    {"AllPrefabs", AssetKind::Template, ""},
    {"AllAudios", AssetKind::Clip, ""},
    {"MakeOverAudios", AssetKind::Clip, ""},
    {"AllTextures", AssetKind::Texture, ""},
    {"AllSprites", AssetKind::Sprite, ""},
    {"AllEntitySprites", AssetKind::Sprite, "item"},
    {"AllCellSprites", AssetKind::Sprite, "cell"},
    {"AllMapBlocks", AssetKind::Sprite, "map"},
    {"AllMapBuildings", AssetKind::Sprite, "map"},
    {"AllMapDecorates", AssetKind::Sprite, "map"},
    {"AllSkeletons", AssetKind::Skeleton, ""},
    {"AllFrames", AssetKind::Frames, "frame"},
    {"LanguageFonts", AssetKind::Font, ""},
    {"DescFonts", AssetKind::Font, ""},
    {"NumFont", AssetKind::Font, ""},
    {"materials", AssetKind::Material, ""},
    {"texts", AssetKind::Text, ""},
};

// Upper bound for the count field of a frames entry, since each step up to the count may create a
// sprite. An explicit list of frame names is not limited by it.
constexpr int MaxFrameCount = 1000;

// Shortens a value for a log message to at most 60 characters: a dump of 80 becomes its first 57
// plus three dots, while one of exactly 60 is kept whole.
std::string Short(const json& v) {
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Reads the fields of one manifest entry, logging every problem with the file, the list, the index and the name.
class EntryReader {
public:
    // Keeps references to origin and ok and a pointer into entry, so the reader must not outlive
    // the parsed document or the ManifestReader that owns the flag.
    EntryReader(const std::string& origin, const char* list, std::size_t index, const json& entry, bool& ok)
        : origin(origin), list(list), index(index), ok(ok) {
        if (entry.is_string()) {
            name = entry.get<std::string>();
        } else if (entry.is_object()) {
            // Set only for an object. An entry that is just a name leaves it null, and every field
            // lookup then reports the field as absent, so such an entry gets all the defaults.
            e = &entry;
            if (auto it = entry.find("name"); it != entry.end() && it->is_string()) name = it->get<std::string>();
        }
        // Reached by an object with a missing, empty or non-text name, by an empty string, and by
        // any other JSON type. The name stays empty, which is what Valid() tests.
        if (name.empty()) {
            Problem(entry.is_object() ? std::string("has no name")
                                      : "must be an object or a name, not " + Short(entry));
        }
    }

    bool Valid() const { return !name.empty(); }
    const std::string& Name() const { return name; }
    // Fields besides the name.
    bool HasFields() const { return e && e->size() > 1; }
    // True for a field that is present with any value, even null or one of the wrong type. Callers
    // use it to tell a field left out from a field that is there but bad.
    bool Has(const char* key) const { return e && e->contains(key); }

    // Reports an error that makes the whole load return false. It does not stop anything: the
    // caller goes on with a default. Warn() is for findings that leave the result untouched.
    void Problem(const std::string& what) {
        Log::Error("AssetLists: {}: {}[{}]{}: {}", origin, list, index, name.empty() ? "" : " \"" + name + "\"", what);
        ok = false;
    }

    void Warn(const std::string& what) const {
        Log::Warn("AssetLists: {}: {}[{}] \"{}\": {}", origin, list, index, name, what);
    }

    // Catches misspelled optional fields, which would otherwise just look absent and quietly give
    // the default. The name is accepted for every kind, so callers list only the others.
    void CheckFields(std::initializer_list<const char*> known) const {
        if (!e) return;
        for (auto it = e->begin(); it != e->end(); ++it) {
            bool found = it.key() == "name";
            for (const char* k : known)
                found = found || it.key() == k;
            if (!found) Warn("unknown field \"" + it.key() + "\" ignored");
        }
    }

    // Like the other typed getters, it gives the default silently when the field is absent, but
    // reports a problem when the field is there with the wrong type.
    std::string String(const char* key, std::string def = {}) {
        const json* v = Field(key);
        if (!v) return def;
        if (v->is_string()) return v->get<std::string>();
        Problem(fmt::format("{} must be text, not {}", key, Short(*v)));
        return def;
    }

    bool Bool(const char* key, bool def) {
        const json* v = Field(key);
        if (!v) return def;
        if (v->is_boolean()) return v->get<bool>();
        Problem(fmt::format("{} must be true or false, not {}", key, Short(*v)));
        return def;
    }

    float Number(const char* key, float def, bool positive) {
        const json* v = Field(key);
        if (!v) return def;
        if (v->is_number()) {
            float f = v->get<float>();
            // The finite test is made on the float, because a number such as 1e39 fits the
            // parser's double but not a float.
            if (std::isfinite(f) && (!positive || f > 0)) return f;
        }
        Problem(
            fmt::format("{} must be a{} number, not {}; using {}", key, positive ? " positive" : "", Short(*v), def));
        return def;
    }

    int Integer(const char* key, int def, int lo, int hi) {
        const json* v = Field(key);
        if (!v) return def;
        // Compares as long long before narrowing, so a value too large for int is refused rather
        // than cut down. A number written as 3.0 is refused too, because the parser stores it as
        // floating point.
        if (v->is_number_integer() && v->get<long long>() >= lo && v->get<long long>() <= hi) {
            return v->get<int>();
        }
        Problem(fmt::format("{} must be a whole number from {} to {}, not {}", key, lo, hi, Short(*v)));
        return def;
    }

    // An array of n finite numbers (positive ones when asked).
    bool Numbers(const char* key, float* out, std::size_t n, bool positive, bool nonNegative, const char* shape) {
        const json* v = Field(key);
        if (!v) return false;
        // The length must match exactly, and the loop stops at the first element that fails.
        bool good = v->is_array() && v->size() == n;
        for (std::size_t i = 0; good && i < n; ++i) {
            const json& x = (*v)[i];
            good = x.is_number() && std::isfinite(x.get<float>()) && (!positive || x.get<float>() > 0) &&
                   (!nonNegative || x.get<float>() >= 0);
        }
        if (!good) {
            Problem(fmt::format("{} must be {}, not {}; using the default", key, shape, Short(*v)));
            return false;
        }
        // Copies only after every element has passed, so on failure out is untouched and a caller
        // that passed an asset's own array keeps its defaults.
        for (std::size_t i = 0; i < n; ++i)
            out[i] = (*v)[i].get<float>();
        return true;
    }

    // Leaves out unchanged when the size is absent or bad, so the caller's preset size stands.
    bool Size(Vec2& out) {
        float s[2];
        if (!Numbers("size", s, 2, true, false, "[width, height] in positive pixels")) return false;
        out = {s[0], s[1]};
        return true;
    }

    // The pointer leads into the parsed document and is valid only while that document lives. Null
    // means that the entry is a bare name or lacks the key; a JSON null comes back as a real value
    // and then fails the type checks.
    const json* Field(const char* key) const {
        if (!e) return nullptr;
        auto it = e->find(key);
        return it == e->end() ? nullptr : &*it;
    }

private:
    const std::string& origin;
    const char* list;
    std::size_t index;
    // The flag of the ManifestReader, shared by all entries. It is only ever set to false here, so
    // one problem anywhere decides the result of the load.
    bool& ok;
    const json* e = nullptr;
    std::string name;
};

class ManifestReader {
public:
    ManifestReader(AssetLists& assets, const std::string& origin) : a(assets), origin(origin) {}

    // Fills the lists from an object document and returns false if any entry or list had a
    // problem. Unknown lists only give a warning and do not change the result.
    bool Read(const json& doc) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (!AssetLists::KindOfList(it.key())) {
                Log::Warn("AssetLists: {}: unknown list \"{}\" ignored", origin, it.key());
            }
        }
        for (const ListSpec& spec : Specs) {
            // Done before looking into the document, so every list of the table exists afterwards,
            // empty if the manifest leaves it out or gives it the wrong type.
            NamedList& list = a.MutableList(spec.name, spec.kind);
            auto it = doc.find(spec.name);
            if (it == doc.end()) continue;
            if (!it->is_array()) {
                Log::Error("AssetLists: {}: {} must be a list, not {}", origin, spec.name, Short(*it));
                ok = false;
                continue;
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                EntryReader r(origin, spec.name, i, (*it)[i], ok);
                int id = r.Valid() ? ReadEntry(spec, r) : -1;
                // An entry without a usable name is appended too, with an empty name and id -1.
                // This keeps list indexes equal to manifest positions: if entry 1 of 3 is bad, the
                // last one still has index 2.
                list.Append(r.Name(), id);
            }
        }
        return ok;
    }

private:
    // A path starting with a slash is taken as it is; anything else is put behind the root. With
    // the root "data/", "a.png" becomes "data/a.png".
    std::string Path(const std::string& file) const { return !file.empty() && file[0] == '/' ? file : a.Root() + file; }

    // The id of an earlier asset of that name, or -1.
    int Reuse(int existing, EntryReader& r) {
        // Listing a known asset again by name alone is the normal way to share it, so that gives
        // no warning. The asset keeps all it got the first time, its style included: a sprite from
        // AllSprites that is listed again in AllEntitySprites does not turn into an "item".
        if (existing >= 0 && r.HasFields())
            r.Warn("already defined by an earlier entry; this entry's fields are ignored");
        return existing;
    }

    // Picks the reader for the list's kind. Each reader first looks for an asset of the same name,
    // then builds a new one; both ways return an id even when some fields were bad.
    int ReadEntry(const ListSpec& spec, EntryReader& r) {
        switch (spec.kind) {
        case AssetKind::Template:
            return ReadTemplate(r);
        case AssetKind::Clip:
            return ReadClip(r);
        case AssetKind::Texture:
            return ReadTexture(r);
        case AssetKind::Sprite:
            return ReadSprite(r, spec.style);
        case AssetKind::Skeleton:
            return ReadSkeleton(r);
        case AssetKind::Frames:
            return ReadFrames(r, spec.style);
        case AssetKind::Font:
            return ReadFont(r);
        case AssetKind::Material:
            return ReadMaterial(r);
        case AssetKind::Text:
            return ReadText(r);
        }
        return -1;
    }

    // A file named by the manifest that is not there: the placeholder is used (and the desktop folders may add it).
    void CheckFile(EntryReader& r, const std::string& file) {
        if (!file.empty() && !Files::Exists(Path(file))) r.Warn("file " + file + " not found; a placeholder stands in");
    }

    int ReadTemplate(EntryReader& r) {
        if (int id = Reuse(a.FindTemplate(r.Name()), r); id >= 0) return id;
        r.CheckFields({"file"});
        TemplateAsset t;
        t.name = r.Name();
        // The default path is built from the name, so an entry "shop" without a file field points
        // to templates/shop.json. The file is not looked for here.
        t.file = r.String("file", "templates/" + r.Name() + ".json");
        return a.AddTemplate(std::move(t));
    }

    int ReadClip(EntryReader& r) {
        if (int id = Reuse(a.FindClip(r.Name()), r); id >= 0) return id;
        r.CheckFields({"file", "length", "music"});
        ClipAsset c;
        c.name = r.Name();
        c.file = r.String("file");
        c.music = r.Bool("music", false);
        CheckFile(r, c.file);
        // A length in the manifest wins over the file, even a bad one, which gives 1 second and a
        // problem. The header is read only when the field is absent, and a header length of zero
        // or less is not used.
        if (r.Has("length")) {
            c.length = r.Number("length", 1, true);
        } else if (!c.file.empty() && Files::Exists(Path(c.file))) {
            if (auto seconds = MediaHeaders::WavSeconds(Path(c.file)); seconds && *seconds > 0) c.length = *seconds;
        }
        return a.AddClip(std::move(c));
    }

    // A size from the manifest, else from the picture's header.
    void SizeOf(EntryReader& r, const std::string& file, Vec2& size) {
        // A size field that is present but malformed does not fall through to the header: Size()
        // reports it and the size passed in remains. The same holds when the file is missing or
        // its header cannot be read.
        if (r.Has("size")) {
            r.Size(size);
        } else if (!file.empty() && Files::Exists(Path(file))) {
            if (auto s = MediaHeaders::ImageSize(Path(file))) {
                size = *s;
            } else {
                r.Warn("cannot read the size of " + file + " (not a PNG or JPEG?); using the default size");
            }
        }
    }

    int ReadTexture(EntryReader& r) {
        if (int id = Reuse(a.FindTexture(r.Name()), r); id >= 0) return id;
        r.CheckFields({"file", "size"});
        TextureAsset t;
        t.name = r.Name();
        t.file = r.String("file");
        CheckFile(r, t.file);
        SizeOf(r, t.file, t.size);
        return a.AddTexture(std::move(t));
    }

    // The fields a sprite shares with the sprites a frames entry creates.
    void ReadSpriteLook(EntryReader& r, SpriteAsset& s) {
        // Room for four, though only the first two are filled and used.
        float v[4];
        if (r.Numbers("pivot", v, 2, false, false, "[x, y] from 0 to 1")) s.pivot = {v[0], v[1]};
        // The current value is passed as the default, so an absent or bad ppu leaves the sprite as
        // it was.
        s.ppu = r.Number("ppu", s.ppu, true);
    }

    int ReadSprite(EntryReader& r, const char* defaultStyle) {
        if (int id = Reuse(a.FindSprite(r.Name()), r); id >= 0) return id;
        r.CheckFields({"file", "size", "pivot", "ppu", "border", "style", "texture", "rect"});
        SpriteAsset s;
        s.name = r.Name();
        s.file = r.String("file");
        s.style = r.String("style", defaultStyle);
        CheckFile(r, s.file);
        ReadSpriteLook(r, s);
        r.Numbers("border", s.border, 4, false, true, "[left, bottom, right, top] in pixels, none negative");
        // A sprite can be cut from a texture. The lookup by name works because AllTextures has
        // been read by now; an unknown name leaves the id at -1 and is a problem, yet the sprite
        // is still added.
        if (r.Has("texture")) {
            std::string texture = r.String("texture");
            s.texture = a.FindTexture(texture);
            if (s.texture < 0) r.Problem("texture \"" + texture + "\" is not in AllTextures");
            float v[4];
            if (r.Numbers("rect", v, 4, false, false, "[x, y, width, height] in texture pixels")) {
                s.rect = {v[0], v[1], v[2], v[3]};
            } else if (const TextureAsset* t = a.Texture(s.texture); t && !r.Has("rect")) {
                // Without a rect the region is the whole texture: one of 256 by 128 gives the rect
                // 0, 0, 256, 128.
                s.rect = {0, 0, t->size.x, t->size.y};
            }
            // Must come before SizeOf(), which may replace the value. A region with neither a size
            // nor a file of its own keeps the rect's size; one that names a readable picture file
            // takes the size from that header.
            if (!r.Has("size")) s.size = s.rect.Size();
        }
        SizeOf(r, s.file, s.size);
        return a.AddSprite(std::move(s));
    }

    int ReadSkeleton(EntryReader& r) {
        if (int id = Reuse(a.FindSkeleton(r.Name()), r); id >= 0) return id;
        r.CheckFields({"animations", "size", "picture", "offset"});
        SkeletonAsset s;
        s.name = r.Name();
        s.picture = r.String("picture");
        r.Size(s.size);
        float offset[2];
        if (r.Numbers("offset", offset, 2, false, false, "[x, y] in pixels")) s.offset = {offset[0], offset[1]};
        if (const json* anims = r.Field("animations")) {
            if (!anims->is_object()) {
                r.Problem("animations must be an object of name: seconds, not " + Short(*anims));
            } else {
                for (auto it = anims->begin(); it != anims->end(); ++it) {
                    // Each animation is checked by itself, so a bad duration drops that one and
                    // keeps the rest.
                    if (it->is_number() && std::isfinite(it->get<float>()) && it->get<float>() > 0) {
                        s.animations[it.key()] = it->get<float>();
                    } else {
                        r.Problem(fmt::format("animation \"{}\" must last a positive number of seconds, not {}",
                                              it.key(), Short(*it)));
                    }
                }
            }
        }
        return a.AddSkeleton(std::move(s));
    }

    // A sprite used as a frame: an existing one, else a placeholder with the entry's look.
    int FrameSprite(const std::string& name, const SpriteAsset& look) {
        // An existing sprite is used as it is, and the look of the frames entry does not touch it.
        // A new one goes into the sprite store only, not into any named list, and can be found by
        // name afterwards.
        if (int id = a.FindSprite(name); id >= 0) return id;
        SpriteAsset s = look;
        s.name = name;
        return a.AddSprite(std::move(s));
    }

    int ReadFrames(EntryReader& r, const char* defaultStyle) {
        if (int id = Reuse(a.FindFrames(r.Name()), r); id >= 0) return id;
        r.CheckFields({"frames", "count", "size", "pivot", "ppu"});
        FramesAsset f;
        f.name = r.Name();
        // A pattern that is never added itself. Each sprite the entry has to create starts as a
        // copy of it, with only the name filled in.
        SpriteAsset look;
        look.style = defaultStyle;
        r.Size(look.size);
        ReadSpriteLook(r, look);
        const json* list = r.Field("frames");
        if (list && r.Has("count")) r.Problem("has both frames and count; using frames");
        if (list) {
            if (!list->is_array()) {
                r.Problem("frames must be a list of sprite names, not " + Short(*list));
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const json& n = (*list)[i];
                    if (n.is_string() && !n.get<std::string>().empty()) {
                        // A bad name is skipped without leaving a gap, so later frames move up by
                        // one.
                        f.sprites.push_back(FrameSprite(n.get<std::string>(), look));
                    } else {
                        r.Problem(fmt::format("frames[{}] must be a sprite name, not {}", i, Short(n)));
                    }
                }
            }
        } else if (r.Has("count")) {
            // Frame numbers start at 1: "walk" with count 3 uses walk_1, walk_2 and walk_3. A bad
            // count comes back as 0, the loop does not run, and the asset is added with no frames.
            int count = r.Integer("count", 0, 1, MaxFrameCount);
            for (int i = 1; i <= count; ++i)
                f.sprites.push_back(FrameSprite(fmt::format("{}_{}", f.name, i), look));
        } else {
            r.Problem("needs frames [sprite names] or count N");
        }
        return a.AddFrames(std::move(f));
    }

    int ReadFont(EntryReader& r) {
        if (int id = Reuse(a.FindFont(r.Name()), r); id >= 0) return id;
        r.CheckFields({"chain"});
        FontAsset f;
        f.name = r.Name();
        const json* chain = r.Field("chain");
        // The chain is taken whole or not at all. One empty or non-text face rejects all of them,
        // and the single fallback font takes their place, so no font is added with an empty chain.
        bool good = chain && chain->is_array() && !chain->empty();
        for (std::size_t i = 0; good && i < chain->size(); ++i) {
            good = (*chain)[i].is_string() && !(*chain)[i].get<std::string>().empty();
        }
        if (good) {
            for (const auto& face : *chain)
                f.chain.push_back(face.get<std::string>());
        } else {
            r.Problem(fmt::format("chain must be a list of font files, not {}; using DejaVuSans.ttf",
                                  chain ? Short(*chain) : std::string("nothing")));
            f.chain = {"DejaVuSans.ttf"};
        }
        return a.AddFont(std::move(f));
    }

    int ReadMaterial(EntryReader& r) {
        if (int id = Reuse(a.FindMaterial(r.Name()), r); id >= 0) return id;
        r.CheckFields({"shader", "scalars", "colors"});
        MaterialAsset m;
        m.name = r.Name();
        m.shader = r.String("shader");
        // Only reported; the material is added all the same, with an empty shader name.
        if (m.shader.empty()) r.Problem("has no shader");
        if (const json* scalars = r.Field("scalars")) {
            if (!scalars->is_object()) {
                r.Problem("scalars must be an object of name: number, not " + Short(*scalars));
            } else {
                for (auto it = scalars->begin(); it != scalars->end(); ++it) {
                    if (it->is_number() && std::isfinite(it->get<float>())) {
                        m.scalars[it.key()] = it->get<float>();
                    } else {
                        r.Problem(fmt::format("scalar \"{}\" must be a number, not {}", it.key(), Short(*it)));
                    }
                }
            }
        }
        if (const json* colors = r.Field("colors")) {
            if (!colors->is_object()) {
                r.Problem("colors must be an object of name: colour, not " + Short(*colors));
            } else {
                for (auto it = colors->begin(); it != colors->end(); ++it) {
                    // A colour that cannot be read is left out of the material rather than
                    // replaced by a default.
                    if (auto c = ParseColor(*it)) {
                        m.colors[it.key()] = *c;
                    } else {
                        r.Problem(fmt::format("colour \"{}\" must be [r, g, b] or [r, g, b, a] from 0 to 1 or "
                                              "\"#RRGGBB(AA)\", not {}",
                                              it.key(), Short(*it)));
                    }
                }
            }
        }
        return a.AddMaterial(std::move(m));
    }

    static std::optional<Color> ParseColor(const json& v) {
        if (v.is_string()) return Color::Parse(v.get<std::string>());
        if (!v.is_array() || v.size() < 3 || v.size() > 4) return std::nullopt;
        // Alpha starts at 1, so three numbers give an opaque colour: [1, 0.5, 0] becomes 1, 0.5,
        // 0, 1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return std::nullopt;
            c[i] = v[i].get<float>();
            // Written as a negated range test so that a NaN, for which both comparisons are false,
            // is refused as well.
            if (!(c[i] >= 0 && c[i] <= 1)) return std::nullopt;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }

    int ReadText(EntryReader& r) {
        if (int id = Reuse(a.FindText(r.Name()), r); id >= 0) return id;
        r.CheckFields({"file"});
        TextAsset t;
        t.name = r.Name();
        t.file = r.String("file");
        if (t.file.empty()) {
            r.Problem("has no file");
        } else if (!Files::Exists(Path(t.file))) {
            // A missing text file is a problem that fails the load, unlike a missing picture or
            // sound, which only gives a warning. The text is added even so, and its list entry
            // gets a normal id.
            r.Problem("file " + t.file + " not found");
        }
        return a.AddText(std::move(t));
    }

    AssetLists& a;
    const std::string& origin;
    // Handed by reference to every EntryReader, which is how a problem in one field reaches the
    // result of Read().
    bool ok = true;
};

// NameAt() returns a reference, so the empty result for a bad index needs an object that lives on
// after the call.
const std::string EmptyName;

} // namespace

const std::string& NamedList::NameAt(int index) const {
    return index >= 0 && index < Size() ? names[static_cast<std::size_t>(index)] : EmptyName;
}

// Returns a position in this list, not an asset id. With repeated names the first one is found.
int NamedList::Find(std::string_view entryName) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == entryName) return static_cast<int>(i);
    }
    return -1;
}

// Points the entry at another asset but leaves its name alone, so Find() goes on finding it under
// the old name. The index must exist already; the list never grows here.
void NamedList::Replace(int index, int id) {
    if (index < 0 || index >= Size()) {
        Log::Error("AssetLists: {}: cannot replace entry {} of a list of {}", name, index, Size());
        return;
    }
    ids[static_cast<std::size_t>(index)] = id;
}

// The ids and names are parallel arrays and must grow together, since one index is used for both.
int NamedList::Append(std::string entryName, int id) {
    ids.push_back(id);
    names.push_back(std::move(entryName));
    return Size() - 1;
}

AssetLists::AssetLists() = default;

// The folder and the file name are joined with nothing between them, so the resolved folder has to
// end in a slash.
bool AssetLists::Configure(const AppConfig& cfg) {
    return LoadManifestFile(Files::ResolveData(cfg) + "manifest.json");
}

bool AssetLists::LoadManifestFile(const std::string& path) {
    // Keeps the slash: "data/manifest.json" gives "data/". With no slash in the path, npos plus 1
    // wraps to 0 and the folder is empty, which makes the manifest's files relative to the working
    // directory.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    // Set before the text is read, because the entry readers build their paths from it while
    // loading. Clear() does not reset it.
    root = folder;
    auto text = Files::ReadText(path);
    if (!text) {
        // A failed read also drops whatever was loaded before, so the result never mixes with an
        // older manifest.
        Clear();
        Log::Error("AssetLists: cannot read the manifest {}; no resources are listed", path);
        return false;
    }
    return LoadManifestText(*text, path);
}

// False does not have to mean empty. Text that is not JSON or not an object leaves nothing loaded,
// but after a problem in single entries everything that could be read is there. The origin is used
// for messages only.
bool AssetLists::LoadManifestText(std::string_view text, const std::string& origin) {
    Clear();
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        Log::Error("AssetLists: {} is not valid JSON ({}); no resources are listed", origin, e.what());
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("AssetLists: {} must hold an object of named lists, not {}; no resources are listed", origin,
                   Short(doc));
        return false;
    }
    return ManifestReader(*this, origin).Read(doc);
}

// Empties the stores and the lists together, since the lists hold ids into the stores. Ids,
// pointers and list references obtained earlier must not be used after this.
void AssetLists::Clear() {
    sprites.Clear();
    textures.Clear();
    clips.Clear();
    frames.Clear();
    fonts.Clear();
    skeletons.Clear();
    materials.Clear();
    templates.Clear();
    texts.Clear();
    lists.clear();
}

// The Add methods put an asset into its store and return the id; none of them touches a named
// list, so the caller appends the id where it is wanted.
int AssetLists::AddSprite(SpriteAsset a) {
    return sprites.Add(std::move(a));
}
int AssetLists::AddTexture(TextureAsset a) {
    return textures.Add(std::move(a));
}
int AssetLists::AddClip(ClipAsset a) {
    return clips.Add(std::move(a));
}
int AssetLists::AddFrames(FramesAsset a) {
    return frames.Add(std::move(a));
}
int AssetLists::AddFont(FontAsset a) {
    return fonts.Add(std::move(a));
}
int AssetLists::AddSkeleton(SkeletonAsset a) {
    return skeletons.Add(std::move(a));
}
int AssetLists::AddMaterial(MaterialAsset a) {
    return materials.Add(std::move(a));
}
int AssetLists::AddTemplate(TemplateAsset a) {
    return templates.Add(std::move(a));
}
int AssetLists::AddText(TextAsset a) {
    return texts.Add(std::move(a));
}

// Ids are separate for each kind, so a sprite id means nothing to Texture() or the other getters.
// Check the result for null before use, as ReadSprite() does.
const SpriteAsset* AssetLists::Sprite(int id) const {
    return sprites.Get(id);
}
const TextureAsset* AssetLists::Texture(int id) const {
    return textures.Get(id);
}
const ClipAsset* AssetLists::Clip(int id) const {
    return clips.Get(id);
}
const FramesAsset* AssetLists::Frames(int id) const {
    return frames.Get(id);
}
const FontAsset* AssetLists::Font(int id) const {
    return fonts.Get(id);
}
const SkeletonAsset* AssetLists::Skeleton(int id) const {
    return skeletons.Get(id);
}
const MaterialAsset* AssetLists::Material(int id) const {
    return materials.Get(id);
}
const TemplateAsset* AssetLists::Template(int id) const {
    return templates.Get(id);
}
const TextAsset* AssetLists::Text(int id) const {
    return texts.Get(id);
}

// The Find methods search one store by name and give a negative id when there is no match, which
// the entry readers rely on to decide between reusing and creating.
int AssetLists::FindSprite(std::string_view name) const {
    return sprites.Find(name);
}
int AssetLists::FindTexture(std::string_view name) const {
    return textures.Find(name);
}
int AssetLists::FindClip(std::string_view name) const {
    return clips.Find(name);
}
int AssetLists::FindFrames(std::string_view name) const {
    return frames.Find(name);
}
int AssetLists::FindFont(std::string_view name) const {
    return fonts.Find(name);
}
int AssetLists::FindSkeleton(std::string_view name) const {
    return skeletons.Find(name);
}
int AssetLists::FindMaterial(std::string_view name) const {
    return materials.Find(name);
}
int AssetLists::FindTemplate(std::string_view name) const {
    return templates.Find(name);
}
int AssetLists::FindText(std::string_view name) const {
    return texts.Find(name);
}

// An unknown name gives a shared empty list instead of an error, so callers can loop over the
// result without a check.
const NamedList& AssetLists::List(std::string_view listName) const {
    static const NamedList Empty;
    for (const NamedList& l : lists) {
        if (l.name == listName) return l;
    }
    return Empty;
}

NamedList& AssetLists::MutableList(std::string_view listName, AssetKind kindIfNew) {
    for (NamedList& l : lists) {
        if (l.name == listName) return l;
    }
    NamedList& l = lists.emplace_back();
    l.name = std::string(listName);
    // The table decides the kind for names it knows, and kindIfNew counts only for other names. A
    // list that exists already is returned above with its kind unchanged.
    l.kind = KindOfList(listName).value_or(kindIfNew);
    return l;
}

// The names come in the order the lists were created. After a manifest has been read, that is the
// order of Specs, with lists added later at the end.
std::vector<std::string> AssetLists::ListNames() const {
    std::vector<std::string> out;
    out.reserve(lists.size());
    for (const NamedList& l : lists)
        out.push_back(l.name);
    return out;
}

// Compares text, not pointers, and is case-sensitive. An empty result marks a name outside the
// table, which the manifest reader takes as an unknown list.
std::optional<AssetKind> AssetLists::KindOfList(std::string_view listName) {
    for (const ListSpec& spec : Specs) {
        if (listName == spec.name) return spec.kind;
    }
    return std::nullopt;
}

} // namespace Engine
