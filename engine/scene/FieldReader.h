#pragma once
// Loads designer fields from a JSON object, one Fields(v) call at a time. Each problem (a value of
// the wrong type, an unknown sprite name, a key no field has) is appended as "<Type>.<field>: ..."
// and the field keeps its value; nothing is logged here.
#include "engine/scene/FieldInfo.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class FieldReader {
public:
    // typeName and fields name the component in messages and give enum names; keys in ignored
    // ("type", "enabled") are not fields.
    FieldReader(std::string_view typeName, const std::vector<FieldInfo>& fields, const nlohmann::json& in,
                std::vector<std::string>& problems);

    template <class T> void operator()(std::string_view name, T& value) {
        const nlohmann::json* j = Take(name);
        if (!j) return;
        std::string error;
        if (!Decode(*j, value, name, error)) Problem(name, error);
    }
    // Reports the keys that no field took. Returns false if any problem was found.
    bool Finish();

    // Decoders for one value; false with a message on a wrong type. A reference to an unknown name
    // keeps the name, gets id -1 and reports it.
    static bool Decode(const nlohmann::json& j, bool& v, std::string& error);
    static bool Decode(const nlohmann::json& j, int& v, std::string& error);
    static bool Decode(const nlohmann::json& j, unsigned& v, std::string& error);
    static bool Decode(const nlohmann::json& j, float& v, std::string& error);
    static bool Decode(const nlohmann::json& j, std::string& v, std::string& error);
    static bool Decode(const nlohmann::json& j, Color& v, std::string& error);
    static bool Decode(const nlohmann::json& j, Vec2& v, std::string& error);
    static bool Decode(const nlohmann::json& j, Vec3& v, std::string& error);
    static bool Decode(const nlohmann::json& j, Rect& v, std::string& error);
    static bool Decode(const nlohmann::json& j, Curve& v, std::string& error);
    static bool Decode(const nlohmann::json& j, SpriteRef& v, std::string& error);
    static bool Decode(const nlohmann::json& j, TextureRef& v, std::string& error);
    static bool Decode(const nlohmann::json& j, ClipRef& v, std::string& error);
    static bool Decode(const nlohmann::json& j, FontRef& v, std::string& error);
    static bool Decode(const nlohmann::json& j, MaterialRef& v, std::string& error);
    static bool Decode(const nlohmann::json& j, NodePath& v, std::string& error);

private:
    const nlohmann::json* Take(std::string_view name);
    void Problem(std::string_view field, const std::string& error);
    // Integer, or one of the registered names.
    bool DecodeEnum(const nlohmann::json& j, std::string_view field, long long& out, std::string& error) const;

    template <class T> bool Decode(const nlohmann::json& j, T& v, std::string_view, std::string& error) {
        return Decode(j, v, error);
    }
    template <class E>
    requires std::is_enum_v<E>
    bool Decode(const nlohmann::json& j, E& v, std::string_view field, std::string& error) {
        long long n = 0;
        if (!DecodeEnum(j, field, n, error)) return false;
        v = static_cast<E>(n);
        return true;
    }
    template <class T>
    bool Decode(const nlohmann::json& j, std::vector<T>& v, std::string_view field, std::string& error) {
        if (!j.is_array()) {
            error = "expected a list, got " + Shown(j);
            return false;
        }
        std::vector<T> out(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string itemError;
            if (!Decode(j[i], out[i], field, itemError)) {
                if (ok) error = "item " + std::to_string(i) + ": " + itemError;
                ok = false;
            }
        }
        // Items of a wrong type are left at their default; the rest of the list loads.
        v = std::move(out);
        return ok;
    }

public:
    // A short text of a JSON value for messages (cut after 40 characters).
    static std::string Shown(const nlohmann::json& j);

private:
    std::string_view typeName;
    const std::vector<FieldInfo>& fields;
    const nlohmann::json& in;
    std::vector<std::string>& problems;
    std::set<std::string, std::less<>> taken;
    bool failed = false;
};

} // namespace Engine
