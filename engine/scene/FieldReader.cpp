/*
 * Turns the JSON of one component into typed field values and collects readable messages about
 * what did not fit. A component's Fields(v) calls the reader once per field. Each call goes
 * through Take, which finds the key and remembers it, and then through the Decode overload for the
 * field's type. Finish has to come after that pass, because it compares the object's keys with the
 * remembered names. A decoder returns false with an error text, and Problem adds the type and
 * field name to it.
 */
#include "engine/scene/FieldReader.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

using nlohmann::json;

// A JSON number that fits a float.
bool ToFloat(const json& j, float& out) {
    // The range check has to come before the cast, because converting a double that float cannot
    // hold is undefined. For example 1e39 is a valid JSON number but is rejected here.
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// Reads an array of minCount to maxCount numbers into out, which must have room for maxCount
// floats. Entries past the array's end keep what the caller put there, and a failure can leave out
// partly written, so callers pass a local buffer.
bool Numbers(const json& j, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!ToFloat(j[i], out[i])) return false;
    }
    return true;
}

template <class R>
bool DecodeRef(const json& j, R& v, std::string& error, const char* kind,
               int (AssetLists::*find)(std::string_view) const) {
    // A value that is not a string leaves the reference as it was; past this point the old name
    // and id are replaced.
    if (!j.is_string()) {
        error = std::string("expected a ") + kind + " name, got " + FieldReader::Shown(j);
        return false;
    }
    v.name = j.get<std::string>();
    v.id = -1;
    // An empty name means "no reference": it succeeds with id -1 and no lookup.
    if (v.name.empty()) return true;
    // Without a context or asset lists the id stays -1, so a non-empty name is then reported as
    // unknown.
    if (HasContext() && Ctx().assets) v.id = (Ctx().assets.get()->*find)(v.name);
    if (v.id < 0) {
        error = std::string("unknown ") + kind + " \"" + v.name + "\"";
        return false;
    }
    return true;
}

} // namespace

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Bool:
        return "bool";
    case FieldKind::Int:
        return "int";
    case FieldKind::Unsigned:
        return "unsigned";
    case FieldKind::Float:
        return "float";
    case FieldKind::String:
        return "string";
    case FieldKind::Enum:
        return "enum";
    case FieldKind::Color:
        return "colour";
    case FieldKind::Vec2:
        return "vec2";
    case FieldKind::Vec3:
        return "vec3";
    case FieldKind::Rect:
        return "rect";
    case FieldKind::Curve:
        return "curve";
    case FieldKind::Sprite:
        return "sprite";
    case FieldKind::Texture:
        return "texture";
    case FieldKind::Clip:
        return "clip";
    case FieldKind::Font:
        return "font";
    case FieldKind::Material:
        return "material";
    case FieldKind::NodePath:
        return "node path";
    }
    // Reached only when the value matches no enumerator, such as an integer cast to FieldKind.
    return "?";
}

// Only references and a view are kept, so the type name, field list, JSON object and problem list
// must outlive the reader.
FieldReader::FieldReader(std::string_view type, const std::vector<FieldInfo>& list, const json& input,
                         std::vector<std::string>& out)
    : typeName(type), fields(list), in(input), problems(out) {}

std::string FieldReader::Shown(const json& j) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while a
    // message is being built.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    // 37 bytes plus the three dots make 40, so a text of 41 bytes is shortened and one of exactly
    // 40 stays whole.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

const json* FieldReader::Take(std::string_view name) {
    // The name is recorded even when the key is absent. A null result makes the caller skip the
    // field, so a missing key is not a problem and the field keeps its value.
    taken.emplace(name);
    if (!in.is_object()) return nullptr;
    auto it = in.find(name);
    return it == in.end() ? nullptr : &*it;
}

void FieldReader::Problem(std::string_view field, const std::string& error) {
    // A separate flag is needed because the problem list belongs to the caller and may already
    // hold messages from elsewhere.
    failed = true;
    problems.push_back(fmt::format("{}.{}: {}", typeName, field, error));
}

bool FieldReader::Finish() {
    // Take returned null for every field in this case, so the wrong shape is reported once here
    // and not once per field.
    if (!in.is_object()) {
        failed = true;
        problems.push_back(fmt::format("{}: expected an object of fields, got {}", typeName, Shown(in)));
        return false;
    }
    for (auto it = in.begin(); it != in.end(); ++it) {
        // These two keys sit in the same object but are not designer fields, so no Fields(v) call
        // would have taken them.
        if (it.key() == "type" || it.key() == "enabled") continue;
        if (taken.count(it.key()) == 0) {
            failed = true;
            problems.push_back(fmt::format("{}: unknown field \"{}\"", typeName, it.key()));
        }
    }
    return !failed;
}

bool FieldReader::DecodeEnum(const json& j, std::string_view field, long long& out, std::string& error) const {
    // Stays null if the field is not in the list; integers still decode then, but names do not.
    const FieldInfo* info = nullptr;
    for (auto& f : fields) {
        if (f.name == field) info = &f;
    }
    // An integer needs only to fit an int. It is not compared with enumNames, so a number without
    // a name is accepted.
    if (j.is_number_integer()) {
        out = j.get<long long>();
        if (out < std::numeric_limits<int>::min() || out > std::numeric_limits<int>::max()) {
            error = "enum value " + Shown(j) + " is out of range";
            return false;
        }
        return true;
    }
    if (j.is_string() && info && !info->enumNames.empty()) {
        auto text = j.get<std::string>();
        for (std::size_t i = 0; i < info->enumNames.size(); ++i) {
            if (info->enumNames[i] == text) {
                // The position in enumNames is the value, so names must be listed in value order
                // from 0. With names Left and Right, "Right" gives 1.
                out = static_cast<long long>(i);
                return true;
            }
        }
        std::string names;
        for (auto& n : info->enumNames)
            names += (names.empty() ? "" : ", ") + n;
        error = "unknown value \"" + text + "\" (one of " + names + ")";
        return false;
    }
    error =
        std::string(info && !info->enumNames.empty() ? "expected an integer or a value name" : "expected an integer") +
        ", got " + Shown(j);
    return false;
}

bool FieldReader::Decode(const json& j, bool& v, std::string& error) {
    if (!j.is_boolean()) {
        error = "expected true or false, got " + Shown(j);
        return false;
    }
    v = j.get<bool>();
    return true;
}

bool FieldReader::Decode(const json& j, int& v, std::string& error) {
    // Numbers written with a fraction or exponent are stored as floats by the JSON library, so 3.0
    // is refused for an int field.
    if (!j.is_number_integer()) {
        error = "expected an integer, got " + Shown(j);
        return false;
    }
    // Large unsigned values are read as unsigned, so 18446744073709551615 reaches the range check
    // as a huge number and does not wrap to -1.
    auto n = j.is_number_unsigned() ? static_cast<long double>(j.get<unsigned long long>())
                                    : static_cast<long double>(j.get<long long>());
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        error = "integer " + Shown(j) + " is out of range";
        return false;
    }
    v = static_cast<int>(n);
    return true;
}

bool FieldReader::Decode(const json& j, unsigned& v, std::string& error) {
    // Parsed non-negative numbers are stored as unsigned, but a JSON value built in code from a
    // signed int is not, so its sign is checked separately.
    bool nonNegative = j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0);
    if (!nonNegative) {
        error = "expected a non-negative integer, got " + Shown(j);
        return false;
    }
    auto n = j.get<unsigned long long>();
    if (n > std::numeric_limits<unsigned>::max()) {
        error = "integer " + Shown(j) + " is out of range";
        return false;
    }
    v = static_cast<unsigned>(n);
    return true;
}

bool FieldReader::Decode(const json& j, float& v, std::string& error) {
    // Integers are accepted too, so 3 loads as 3.0. The message tells a number that is too large
    // from a value of another type.
    if (!ToFloat(j, v)) {
        error = (j.is_number() ? "number out of range: " : "expected a number, got ") + Shown(j);
        return false;
    }
    return true;
}

bool FieldReader::Decode(const json& j, std::string& v, std::string& error) {
    if (!j.is_string()) {
        error = "expected a string, got " + Shown(j);
        return false;
    }
    v = j.get<std::string>();
    return true;
}

bool FieldReader::Decode(const json& j, Color& v, std::string& error) {
    if (j.is_string()) {
        // Text that does not parse falls through to the same message as a value that is not a
        // string.
        if (auto c = Color::Parse(j.get<std::string>())) {
            v = *c;
            return true;
        }
    }
    error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Shown(j);
    return false;
}

bool FieldReader::Decode(const json& j, Vec2& v, std::string& error) {
    float f[2];
    if (!Numbers(j, 2, 2, f)) {
        error = "expected [x, y], got " + Shown(j);
        return false;
    }
    v = {f[0], f[1]};
    return true;
}

bool FieldReader::Decode(const json& j, Vec3& v, std::string& error) {
    // The zeros matter: two numbers are enough, and [1, 2] loads as (1, 2, 0).
    float f[3] = {0, 0, 0};
    if (!Numbers(j, 2, 3, f)) {
        error = "expected [x, y, z], got " + Shown(j);
        return false;
    }
    v = {f[0], f[1], f[2]};
    return true;
}

bool FieldReader::Decode(const json& j, Rect& v, std::string& error) {
    float f[4];
    if (!Numbers(j, 4, 4, f)) {
        error = "expected [x, y, w, h], got " + Shown(j);
        return false;
    }
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldReader::Decode(const json& j, Curve& v, std::string& error) {
    if (!j.is_array()) {
        error = "expected a list of keys [time, value, inTangent, outTangent], got " + Shown(j);
        return false;
    }
    // Keys are gathered in a local curve, so one bad key leaves the field's old curve whole.
    Curve out;
    for (std::size_t i = 0; i < j.size(); ++i) {
        float f[4] = {0, 0, 0, 0};
        // Numbers lets three entries through, so that size is refused here: a key has both
        // tangents or neither. [0.5, 1] becomes time 0.5, value 1 and two zero tangents.
        if (!Numbers(j[i], 2, 4, f) || j[i].size() == 3) {
            error = "key " + std::to_string(i) +
                    ": expected [time, value] or [time, value, inTangent, outTangent], got " + Shown(j[i]);
            return false;
        }
        out.keys.push_back({f[0], f[1], f[2], f[3]});
    }
    v = std::move(out);
    return true;
}

bool FieldReader::Decode(const json& j, SpriteRef& v, std::string& error) {
    // The member pointer picks the lookup table; the reference decoders below differ only in that
    // and in the word used in messages.
    return DecodeRef(j, v, error, "sprite", &AssetLists::FindSprite);
}
bool FieldReader::Decode(const json& j, TextureRef& v, std::string& error) {
    return DecodeRef(j, v, error, "texture", &AssetLists::FindTexture);
}
bool FieldReader::Decode(const json& j, ClipRef& v, std::string& error) {
    return DecodeRef(j, v, error, "clip", &AssetLists::FindClip);
}
bool FieldReader::Decode(const json& j, FontRef& v, std::string& error) {
    return DecodeRef(j, v, error, "font", &AssetLists::FindFont);
}
bool FieldReader::Decode(const json& j, MaterialRef& v, std::string& error) {
    return DecodeRef(j, v, error, "material", &AssetLists::FindMaterial);
}

bool FieldReader::Decode(const json& j, NodePath& v, std::string& error) {
    if (!j.is_string()) {
        error = "expected a node path, got " + Shown(j);
        return false;
    }
    v.path = j.get<std::string>();
    // Drops any node resolved for the previous path, so the reference cannot point at a target
    // that no longer matches the text. Whether the new path exists is not checked here.
    v.node.Reset();
    return true;
}

} // namespace Engine
