#pragma once
// Saves designer fields into a JSON object in the same form FieldReader loads: enums as their
// integer, colours as "#RRGGBBAA", vectors and rects as arrays, references by name.
#include "engine/scene/FieldInfo.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class FieldWriter {
public:
    // Gives the text to write for a node path (Serialize rewrites resolved paths relative to the
    // subtree it writes). Without one the path is written as stored.
    using PathMapper = std::function<std::string(const NodePath&)>;

    FieldWriter(nlohmann::json& out, const PathMapper* mapper) : out(out), mapper(mapper) {}

    template <class T> void operator()(std::string_view name, T& value) { out[std::string(name)] = Encode(value); }

    static nlohmann::json Encode(bool v) { return v; }
    static nlohmann::json Encode(int v) { return v; }
    static nlohmann::json Encode(unsigned v) { return v; }
    // The shortest text that reads back as the same float (0.1f is written 0.1).
    static nlohmann::json Encode(float v);
    static nlohmann::json Encode(const std::string& v) { return v; }
    static nlohmann::json Encode(const Color& v) { return v.ToHex(); }
    static nlohmann::json Encode(const Vec2& v);
    static nlohmann::json Encode(const Vec3& v);
    static nlohmann::json Encode(const Rect& v);
    static nlohmann::json Encode(const Curve& v);
    static nlohmann::json Encode(const SpriteRef& v) { return v.name; }
    static nlohmann::json Encode(const TextureRef& v) { return v.name; }
    static nlohmann::json Encode(const ClipRef& v) { return v.name; }
    static nlohmann::json Encode(const FontRef& v) { return v.name; }
    static nlohmann::json Encode(const MaterialRef& v) { return v.name; }
    nlohmann::json Encode(const NodePath& v) const { return mapper && *mapper ? (*mapper)(v) : v.path; }

    template <class E>
    requires std::is_enum_v<E>
    static nlohmann::json Encode(E v) { return static_cast<long long>(v); }
    template <class T> nlohmann::json Encode(const std::vector<T>& v) const {
        nlohmann::json a = nlohmann::json::array();
        for (auto& item : v)
            a.push_back(Encode(item));
        return a;
    }

private:
    nlohmann::json& out;
    const PathMapper* mapper;
};

} // namespace Engine
