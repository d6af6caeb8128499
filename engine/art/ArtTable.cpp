/*
 * Turns JSON recipes into a table of pictures, each a flat list of layers checked field by field.
 * A Loader works in two passes: it first parses every text and notes presets and pictures by name,
 * then builds the pictures with presets expanded in place. That order lets a picture use a preset
 * from a later file. Whatever is wrong is logged and counted while loading goes on with the rest,
 * so a false result can still leave a filled table.
 */
#include "engine/art/ArtTable.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"
#include "engine/io/Project.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <set>

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// A key that occurs twice in one object is kept under a marked name, so that the first definition is still
// there to be used and the second can be reported (a plain parse keeps only the last).
constexpr std::string_view TwiceMark = "\x01twice:";

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
bool IsTwice(const std::string& key) {
    return key.rfind(TwiceMark, 0) == 0;
}

// Undoes the marking for messages. A second "fill" is stored as the mark, then "1:fill"; the
// search starts behind the mark, finds the colon after the number and returns "fill". A key with
// colons of its own survives, because the number's colon comes first.
std::string Unmarked(const std::string& key) {
    if (!IsTwice(key)) return key;
    std::size_t colon = key.find(':', TwiceMark.size());
    return colon == std::string::npos ? key : key.substr(colon + 1);
}

// Sits between the parser and the depth-limited builder and passes each event on unchanged, except
// for repeated keys. It keeps one set of seen keys for each open object or array.
class MarkTwiceSax {
public:
    explicit MarkTwiceSax(Json& out) : inner(out, MaxJsonDepth) {}
    bool null() { return inner.null(); }
    bool boolean(bool v) { return inner.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return inner.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return inner.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return inner.number_float(v, s); }
    bool string(Json::string_t& v) { return inner.string(v); }
    bool binary(Json::binary_t& v) { return inner.binary(v); }
    bool start_object(std::size_t n) {
        seen.emplace_back();
        return inner.start_object(n);
    }
    bool key(Json::string_t& k) {
        // A failed insert means this object already has the key. The running number keeps a third
        // or fourth copy distinct too, so no copy overwrites another.
        if (!seen.empty() && !seen.back().insert(k).second) {
            Json::string_t marked = std::string(TwiceMark) + std::to_string(++twice) + ":" + k;
            return inner.key(marked);
        }
        return inner.key(k);
    }
    bool end_object() {
        if (!seen.empty()) seen.pop_back();
        return inner.end_object();
    }
    // An array gets a set as well, though no key lands in it, so that pushes and pops stay paired
    // at every nesting level.
    bool start_array(std::size_t n) {
        seen.emplace_back();
        return inner.start_array(n);
    }
    bool end_array() {
        if (!seen.empty()) seen.pop_back();
        return inner.end_array();
    }
    bool parse_error(std::size_t pos, const std::string& token, const nlohmann::detail::exception& ex) {
        return inner.parse_error(pos, token, ex);
    }
    Detail::DepthLimitedSax<Json> inner;

private:
    std::vector<std::set<std::string>> seen;
    int twice = 0;
};

// The depth-limited reader of JsonRead.h, with keys given twice marked.
JsonReadResult ReadMarked(std::string_view text, Json& out) {
    // Callers need to check only the result: syntax errors, too deep nesting and exceptions all
    // end up as a failed read with a message.
    JsonReadResult result;
    try {
        out = Json();
        MarkTwiceSax sax(out);
        // The last two arguments make the parse strict: text after the top-level value is an
        // error, and so are comments.
        const bool parsed = Json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, false);
        result.ok = parsed && !out.is_discarded();
        if (!result.ok) {
            result.tooDeep = sax.inner.tooDeep;
            result.message = sax.inner.message.empty() ? std::string("syntax error") : sax.inner.message;
        }
    } catch (const std::exception& e) {
        result = {false, false, e.what()};
    }
    return result;
}

// Where a preset or picture was defined. The value points into a document held by the Loader and
// is valid only as long as that document.
struct Source {
    std::string origin;
    const Json* value = nullptr;
};

// Reads the fields of one layer object; collects what is wrong.
class LayerReader {
public:
    LayerReader(const Json& obj, std::vector<std::string>& errors, std::vector<std::string>& notes)
        : obj(obj), errors(errors), notes(notes) {}

    // Reports keys outside the given list as notes, which do not cost the layer. "type" is
    // accepted without being listed. A new field must be added to the list of its layer type as
    // well as read, or it is reported as ignored.
    void Known(std::initializer_list<const char*> keys) {
        for (const auto& [k, v] : obj.items()) {
            if (IsTwice(k)) {
                notes.push_back("\"" + Unmarked(k) + "\" is given twice; the first is used");
                continue;
            }
            if (k == "type") continue;
            if (std::none_of(keys.begin(), keys.end(), [&](const char* n) { return k == n; }))
                notes.push_back("unknown field \"" + k + "\" ignored");
        }
    }
    // True even if the value has the wrong type, which lets callers tell a missing field from one
    // already reported as wrong.
    bool Has(const char* key) const { return obj.contains(key); }

    // Like the other readers here, leaves out untouched when the field is absent or wrong, so the
    // caller's default stays. Only a wrong value adds an error. Values are not clamped: an alpha
    // of 1.5 is refused, not turned into 1.
    void Number(const char* key, float lo, float hi, float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_number()) {
            errors.push_back(std::string("\"") + key + "\" must be a number");
            return;
        }
        double v = it->get<double>();
        // The finite test is needed for NaN, which would pass both comparisons.
        if (!std::isfinite(v) || v < lo || v > hi) {
            errors.push_back(fmt::format("\"{}\" is {} but must be between {} and {}", key, v, lo, hi));
            return;
        }
        out = static_cast<float>(v);
    }
    void Integer(const char* key, long long lo, long long hi, long long& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        // Goes by how the number is written: 2 is an integer, while 2.0 is stored as a float and
        // refused.
        if (!it->is_number_integer()) {
            errors.push_back(std::string("\"") + key + "\" must be a whole number");
            return;
        }
        long long v = it->get<long long>();
        if (v < lo || v > hi) {
            errors.push_back(fmt::format("\"{}\" is {} but must be between {} and {}", key, v, lo, hi));
            return;
        }
        out = v;
    }
    void Bool(const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_boolean()) {
            errors.push_back(std::string("\"") + key + "\" must be true or false");
            return;
        }
        out = it->get<bool>();
    }
    void ColorField(const char* key, std::optional<Color>& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        std::optional<Color> c;
        if (it->is_string()) {
            const std::string& s = it->get_ref<const std::string&>();
            // The length is checked first, so only the two forms named in the message get to the
            // parser. Wrong type, wrong length and failed parse all leave c empty and share one
            // error.
            if (!s.empty() && s.front() == '#' && (s.size() == 7 || s.size() == 9)) c = Color::Parse(s);
        }
        if (!c) {
            errors.push_back(std::string("\"") + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return;
        }
        out = c;
    }
    // Null means either absent or not a text; in the second case the error is already added. The
    // pointer refers into the layer object itself.
    const Json* String(const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_string()) {
            errors.push_back(std::string("\"") + key + "\" must be a text");
            return nullptr;
        }
        return &*it;
    }

private:
    const Json& obj;
    std::vector<std::string>& errors;
    std::vector<std::string>& notes;
};

struct TypeName {
    const char* name;
    ArtLayerType type;
};
// The names are matched exactly, upper and lower case included. A new type needs an entry here and
// a case in ReadLayer.
constexpr TypeName LayerTypes[] = {
    {"glyph", ArtLayerType::Glyph},     {"rect", ArtLayerType::Rect},       {"circle", ArtLayerType::Circle},
    {"glow", ArtLayerType::Glow},       {"rays", ArtLayerType::Rays},       {"sparkle", ArtLayerType::Sparkle},
    {"checker", ArtLayerType::Checker}, {"pattern", ArtLayerType::Pattern},
};

struct PatternName {
    const char* name;
    ArtPattern pattern;
};
constexpr PatternName Patterns[] = {
    {"planks", ArtPattern::Planks}, {"net", ArtPattern::Net},         {"fog", ArtPattern::Fog},
    {"sand", ArtPattern::Sand},     {"grass", ArtPattern::Grass},     {"water", ArtPattern::Water},
    {"path", ArtPattern::Path},     {"stripes", ArtPattern::Stripes}, {"bricks", ArtPattern::Bricks},
};

constexpr float Far = 4; // positions and sizes may reach this far beyond the picture

// One drawable layer from its object; false (with errors) when it makes no sense.
bool ReadLayer(const Json& j, ArtLayer& layer, std::vector<std::string>& errors, std::vector<std::string>& notes) {
    // The contains test must come first, since indexing a const object with a missing key is not
    // allowed.
    const Json* typeValue = j.contains("type") ? &j["type"] : nullptr;
    if (!typeValue || !typeValue->is_string()) {
        errors.push_back("has no \"type\" (or \"use\")");
        return false;
    }
    const std::string& type = typeValue->get_ref<const std::string&>();
    const TypeName* t =
        std::find_if(std::begin(LayerTypes), std::end(LayerTypes), [&](const TypeName& n) { return type == n.name; });
    if (t == std::end(LayerTypes)) {
        errors.push_back("unknown type \"" + type + "\"");
        return false;
    }
    // Starts from the defaults, which the field readers then overwrite only where the object has a
    // valid value.
    layer = ArtLayer{};
    layer.type = t->type;
    LayerReader r(j, errors, notes);
    // Later checks compare against this count to see whether this layer has had an error so far.
    std::size_t before = errors.size();
    r.Number("alpha", 0, 1, layer.alpha);
    auto position = [&] {
        r.Number("x", -Far, Far, layer.x);
        r.Number("y", -Far, Far, layer.y);
    };
    auto fills = [&] {
        r.ColorField("fill", layer.fill);
        r.ColorField("fill2", layer.fill2);
    };
    auto border = [&] {
        r.ColorField("border", layer.border);
        r.Number("borderWidth", 0, 0.5f, layer.borderWidth);
    };
    switch (layer.type) {
    case ArtLayerType::Glyph: {
        r.Known({"alpha", "text", "x", "y", "size", "rot", "flip", "tint", "tintAmount", "shadow", "outline"});
        position();
        r.Number("size", 0.01f, Far, layer.size);
        r.Number("rot", -3600, 3600, layer.rot);
        r.Bool("flip", layer.flip);
        r.ColorField("tint", layer.tint);
        r.Number("tintAmount", 0, 1, layer.tintAmount);
        r.Bool("shadow", layer.shadow);
        r.ColorField("outline", layer.outline);
        const Json* text = r.String("text");
        if (!text) {
            // A text of the wrong type was reported by String, so only a missing one is added
            // here.
            if (!r.Has("text")) errors.push_back("a glyph needs \"text\"");
        } else {
            layer.glyph = IconCodepoint(text->get_ref<const std::string&>());
            if (layer.glyph == 0) {
                errors.push_back("\"text\" must be one icon (one code point, optionally followed by U+FE0F), not \"" +
                                 text->get<std::string>() + "\"");
            }
        }
        break;
    }
    case ArtLayerType::Rect:
        r.Known({"alpha", "x", "y", "w", "h", "radius", "fill", "fill2", "border", "borderWidth", "shade"});
        position();
        r.Number("w", 0, Far, layer.w);
        r.Number("h", 0, Far, layer.h);
        r.Number("radius", 0, 0.5f, layer.radius);
        fills();
        border();
        r.Bool("shade", layer.shade);
        // Asks for a colour only if nothing else failed. A rect whose one colour is "fill": "red"
        // gets the error about the colour form and not a second one claiming that fill is missing.
        if (!layer.fill && !layer.border && errors.size() == before)
            errors.push_back("a rect needs \"fill\" or \"border\"");
        break;
    case ArtLayerType::Circle:
        r.Known({"alpha", "x", "y", "r", "fill", "fill2", "border", "borderWidth"});
        position();
        r.Number("r", 0, Far, layer.r);
        fills();
        border();
        if (!layer.fill && !layer.border && errors.size() == before)
            errors.push_back("a circle needs \"fill\" or \"border\"");
        break;
    case ArtLayerType::Glow:
    case ArtLayerType::Rays:
    case ArtLayerType::Sparkle: {
        std::optional<Color> color;
        if (layer.type == ArtLayerType::Glow) {
            r.Known({"alpha", "x", "y", "r", "color"});
            // The default for this type has to be set before "r" is read further down, or it would
            // overwrite the given value.
            layer.r = 0.5f;
        } else if (layer.type == ArtLayerType::Rays) {
            r.Known({"alpha", "x", "y", "r", "count", "color"});
            layer.r = 0.5f;
            // Integer works on long long, so the value goes through a copy. The copy starts at the
            // layer's default to keep it when the field is absent, and the range of 2 to 64 makes
            // the cast back lossless.
            long long count = layer.count;
            r.Integer("count", 2, 64, count);
            layer.count = static_cast<int>(count);
        } else {
            r.Known({"alpha", "x", "y", "size", "color"});
            layer.size = 0.25f;
            r.Number("size", 0.01f, Far, layer.size);
        }
        position();
        // A sparkle is measured by "size", read above, so "r" is left alone for it and noted as
        // unknown.
        if (layer.type != ArtLayerType::Sparkle) r.Number("r", 0.001f, Far, layer.r);
        r.ColorField("color", color);
        // Without a "color" field the layer keeps its default colour.
        if (color) layer.color = *color;
        break;
    }
    case ArtLayerType::Checker: {
        r.Known({"alpha", "cells", "fill", "fill2"});
        long long cells = layer.cells;
        r.Integer("cells", 1, 256, cells);
        layer.cells = static_cast<int>(cells);
        fills();
        // Both colours are required here, unlike rect and circle, where a fill or a border is
        // enough.
        if ((!layer.fill || !layer.fill2) && errors.size() == before)
            errors.push_back("a checker needs \"fill\" and \"fill2\"");
        break;
    }
    case ArtLayerType::Pattern: {
        r.Known({"alpha", "pattern", "fill", "fill2", "seed", "cells", "x", "y", "w", "h", "radius"});
        const Json* name = r.String("pattern");
        if (!name) {
            if (!r.Has("pattern")) errors.push_back("a pattern needs \"pattern\"");
        } else {
            const std::string& n = name->get_ref<const std::string&>();
            const PatternName* p = std::find_if(std::begin(Patterns), std::end(Patterns),
                                                [&](const PatternName& k) { return n == k.name; });
            if (p == std::end(Patterns)) {
                errors.push_back("unknown pattern \"" + n + "\"");
            } else {
                layer.pattern = p->pattern;
            }
        }
        fills();
        // Unlike the checker, cells starts at 0 and not at the layer's default, so leaving the
        // field out can be told from any valid value, which is at least 1. The upper bound for the
        // seed is the largest 32-bit value, so its cast loses nothing.
        long long seed = layer.seed, cells = 0;
        r.Integer("seed", 0, 0xFFFFFFFFLL, seed);
        layer.seed = static_cast<std::uint32_t>(seed);
        r.Integer("cells", 1, 256, cells);
        layer.cells = static_cast<int>(cells); // 0: the pattern's own scale
        // Goes by presence, not value: writing "x" with its default number still makes the pattern
        // boxed.
        layer.boxed = r.Has("x") || r.Has("y") || r.Has("w") || r.Has("h") || r.Has("radius");
        position();
        r.Number("w", 0, Far, layer.w);
        r.Number("h", 0, Far, layer.h);
        r.Number("radius", 0, 0.5f, layer.radius);
        break;
    }
    }
    // Compares with the count at the start, so errors that were in the list beforehand do not fail
    // this layer.
    return errors.size() == before;
}

// Call AddFile for every text first and Build once after that. Build looks presets up by name, and
// those of a file not yet added would count as unknown.
class Loader {
public:
    explicit Loader(std::map<std::string, ArtPicture, std::less<>>& out) : out(out) {}

    // A text that cannot be parsed or is not an object is dropped whole, with one problem counted.
    // Otherwise its definitions are only noted here; their layers are checked in Build.
    void AddFile(const std::string& origin, const std::string& text) {
        docs.emplace_back();
        Json& doc = docs.back();
        if (JsonReadResult read = ReadMarked(text, doc); !read) {
            Problem(origin, "", fmt::format("cannot be read: {}", read.message));
            // Dropping the document is possible at this point because no Source refers to it yet.
            docs.pop_back();
            return;
        }
        if (!doc.is_object()) {
            Problem(origin, "", "is not an object of \"presets\" and \"pictures\"");
            docs.pop_back();
            return;
        }
        for (const auto& [key, value] : doc.items()) {
            if (key == "presets" || key == "pictures") {
                if (!value.is_object()) {
                    Problem(origin, "", "\"" + key + "\" must be an object of names");
                    continue;
                }
                auto& into = key == "presets" ? presets : pictures;
                for (const auto& [name, def] : value.items()) {
                    std::string plain = Unmarked(name);
                    // Keeps an existing entry, so the first definition wins both within a file and
                    // across files, in the order the files were added.
                    auto [it, fresh] = into.try_emplace(plain, Source{origin, &def});
                    // A repeat in another file fails the insert; a repeat in the same file also
                    // carries the mark.
                    if (!fresh || IsTwice(name)) {
                        Problem(origin, plain,
                                fmt::format("the {} is defined twice (first in {}); the first is kept",
                                            key == "presets" ? "preset" : "picture", it->second.origin));
                    }
                }
            } else {
                // A second "presets" or "pictures" object in one file arrives here too, because
                // its marked key equals neither name. Its contents are not used.
                Problem(origin, "", "unknown key \"" + Unmarked(key) + "\" ignored");
            }
        }
    }

    // Goes through the pictures in name order. One without a layer list is left out, while one
    // whose layers all failed is still stored, with an empty list.
    void Build() {
        for (const auto& [name, src] : pictures) {
            ArtPicture pic;
            pic.name = name;
            pic.origin = src.origin;
            const Json& def = *src.value;
            // A definition may be a bare array of layers or an object holding one. Any other kind
            // stays as it is here and fails the array test below.
            const Json* layers = &def;
            if (def.is_object()) {
                layers = def.contains("layers") ? &def["layers"] : nullptr;
                for (const auto& [k, v] : def.items()) {
                    if (k != "layers" && k != "scale")
                        Problem(src.origin, name, "unknown field \"" + Unmarked(k) + "\" ignored");
                }
                if (auto it = def.find("scale"); it != def.end()) {
                    // Anything but a number becomes -1, so the range test handles it together with
                    // numbers out of range.
                    double s = it->is_number() ? it->get<double>() : -1;
                    if (!(s >= 0.01 && s <= 4)) {
                        Problem(src.origin, name, "\"scale\" must be a number between 0.01 and 4; 1 is used");
                    } else {
                        pic.scale = static_cast<float>(s);
                    }
                }
            }
            if (!layers || !layers->is_array()) {
                Problem(src.origin, name, "needs \"layers\": [...] (or is a bare array of layers)");
                continue;
            }
            // Starts empty for each picture; it holds the names of the presets being expanded at
            // the moment.
            std::vector<std::string> stack;
            Expand(*layers, src.origin, name, "", stack, pic.layers);
            out.emplace(name, std::move(pic));
        }
    }

    int problems = 0;

private:
    void Problem(const std::string& origin, const std::string& picture, const std::string& why) {
        ++problems;
        if (picture.empty()) {
            Log::Error("art: {}: {}", origin, why);
        } else {
            Log::Error("art: {}: \"{}\": {}", origin, picture, why);
        }
    }

    // Appends the layers to into in their written order, calling itself for each preset used. The
    // text in via grows with the depth, so a message can read: layer 2 (preset "leaf") layer 0:
    // unknown type. Numbers count from 0 and include layers that were left out.
    void Expand(const Json& layers, const std::string& origin, const std::string& picture, const std::string& via,
                std::vector<std::string>& stack, std::vector<ArtLayer>& into) {
        int index = 0;
        for (const Json& j : layers) {
            std::string where = fmt::format("{}layer {}", via, index++);
            if (!j.is_object()) {
                Problem(origin, picture, where + ": is not an object; left out");
                continue;
            }
            // "use" is tested before "type", so an object with both is treated as a preset
            // reference and its "type" is reported as ignored.
            if (auto use = j.find("use"); use != j.end()) {
                if (!use->is_string()) {
                    Problem(origin, picture, where + ": \"use\" must name a preset; left out");
                    continue;
                }
                const std::string& name = use->get_ref<const std::string&>();
                // A preset is taken as it is; fields beside "use" do not override anything in it.
                for (const auto& [k, v] : j.items()) {
                    if (k != "use")
                        Problem(origin, picture, where + ": \"" + Unmarked(k) + "\" beside \"use\" ignored");
                }
                auto it = presets.find(name);
                if (it == presets.end()) {
                    Problem(origin, picture, where + ": unknown preset \"" + name + "\"; left out");
                    continue;
                }
                // Stops endless recursion, for example when preset "a" uses "b" and "b" uses "a"
                // again. Using one preset twice side by side is fine, as its name is popped after
                // each expansion.
                if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
                    Problem(origin, picture, where + ": preset \"" + name + "\" uses itself; left out");
                    continue;
                }
                // The form of a preset is checked only where it is used, so a malformed one that
                // no picture reaches goes unreported.
                if (!it->second.value->is_array()) {
                    Problem(origin, picture, where + ": preset \"" + name + "\" is not a list of layers; left out");
                    continue;
                }
                stack.push_back(name);
                Expand(*it->second.value, origin, picture, where + " (preset \"" + name + "\") ", stack, into);
                stack.pop_back();
                continue;
            }
            std::vector<std::string> errors, notes;
            ArtLayer layer;
            bool ok = ReadLayer(j, layer, errors, notes);
            // Notes are logged whether or not the layer is kept, and each counts as a problem of
            // its own.
            for (const std::string& n : notes)
                Problem(origin, picture, where + ": " + n);
            if (!ok) {
                // All errors of a layer are joined into one message and counted as one problem.
                std::string why;
                for (const std::string& e : errors)
                    why += (why.empty() ? "" : "; ") + e;
                Problem(origin, picture, where + ": " + why + "; left out");
                continue;
            }
            into.push_back(layer);
        }
    }

    std::map<std::string, ArtPicture, std::less<>>& out;
    // A deque, because adding or removing at its end leaves the other elements in place. With a
    // vector, growth would move the documents and leave the Source pointers dangling.
    std::deque<Json> docs; // the values the sources point into
    std::map<std::string, Source, std::less<>> presets;
    std::map<std::string, Source, std::less<>> pictures;
};

} // namespace

// Returns 0 for anything but a single usable code point. U+2764 followed by U+FE0F gives 0x2764,
// while U+FE0F alone, an empty text and a flag made of two code points all give 0.
char32_t IconCodepoint(std::string_view text) {
    std::vector<char32_t> cps = Utf8::Decode(text);
    if (!cps.empty() && cps.back() == 0xFE0F) cps.pop_back();
    // Also refuses U+FFFD, the Unicode replacement character, and control characters below the
    // space.
    if (cps.size() != 1 || cps[0] == 0xFFFD || cps[0] < 0x20) return 0;
    return cps[0];
}

// Returns the path of the font, or an empty string with the reason in why; why is not touched on
// success.
std::string FindIconFont(const ProjectSettings& project, std::string& why) {
    auto it = project.Raw().find("iconFont");
    // The order of the tests matters: get would throw on a value that is not a string, and front()
    // below needs a text that is not empty.
    if (it == project.Raw().end() || !it->is_string() || it->get<std::string>().empty()) {
        why = "project.json names no \"iconFont\"";
        return {};
    }
    const std::string file = it->get<std::string>();
    // Passing an error code makes the file tests return false on a failure instead of throwing.
    std::error_code ec;
    if (file.front() == '/') {
        if (std::filesystem::is_regular_file(file, ec)) return file;
        why = "the icon font " + file + " is not there";
        return {};
    }
    std::string where;
    for (const std::string& dir : project.FontPaths()) {
        // Adds a slash only where one is needed: "fonts" gives "fonts/" plus the file, while an
        // empty folder name leaves the file name relative. The first folder that has the file
        // wins.
        std::string path = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + file;
        if (std::filesystem::is_regular_file(path, ec)) return path;
        where += (where.empty() ? "" : ", ") + dir;
    }
    why = "the icon font " + file + " was not found in " + (where.empty() ? std::string("no font folder") : where);
    return {};
}

// Replaces the table with the .json files directly inside the folder; subfolders are not searched.
// A missing folder is no error and gives an empty table and true.
bool ArtTable::LoadFolder(const std::string& folder) {
    Clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return true;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    }
    // Directory order is unspecified, and the first definition of a name is the one kept. Sorting
    // makes the winner the same on every run: "a.json" beats "b.json".
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, std::string>> texts;
    int unreadable = 0;
    for (const std::string& f : files) {
        std::optional<std::string> text = Files::ReadText(f);
        if (!text) {
            Log::Error("art: {}: cannot be read", f);
            ++unreadable;
            continue;
        }
        texts.emplace_back(f, std::move(*text));
    }
    bool ok = LoadTexts(texts);
    // Has to follow LoadTexts, which sets the count afresh and would wipe out files counted
    // earlier.
    problems += unreadable;
    return ok && unreadable == 0;
}

// Replaces whatever was loaded before. The parsed documents belong to the loader and go with it on
// return. False means at least one problem was logged; pictures that could be built are in the
// table all the same.
bool ArtTable::LoadTexts(const std::vector<std::pair<std::string, std::string>>& originAndText) {
    Clear();
    Loader loader(pictures);
    for (const auto& [origin, text] : originAndText)
        loader.AddFile(origin, text);
    loader.Build();
    problems = loader.problems;
    return problems == 0;
}

void ArtTable::Clear() {
    pictures.clear();
    problems = 0;
}

// Null when there is no such picture. The pointer stays good until the table is next loaded or
// cleared.
const ArtPicture* ArtTable::Find(std::string_view name) const {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

// The names come out sorted, since the map keeps its keys in order.
std::vector<std::string> ArtTable::Names() const {
    std::vector<std::string> out;
    out.reserve(pictures.size());
    for (const auto& [name, pic] : pictures)
        out.push_back(name);
    return out;
}

} // namespace Engine
