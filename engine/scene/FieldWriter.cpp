#include "engine/scene/FieldWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace Engine {

nlohmann::json FieldWriter::Encode(float v) {
    if (!std::isfinite(v)) return 0.0; // JSON has no infinities; a designer value never is one
    // fmt prints the shortest text that round-trips as a float; read back as a double it is the
    // nearest double to that text, which narrows to the same float.
    std::string text = fmt::format("{}", v);
    return std::strtod(text.c_str(), nullptr);
}

nlohmann::json FieldWriter::Encode(const Vec2& v) {
    return nlohmann::json::array({Encode(v.x), Encode(v.y)});
}

nlohmann::json FieldWriter::Encode(const Vec3& v) {
    return nlohmann::json::array({Encode(v.x), Encode(v.y), Encode(v.z)});
}

nlohmann::json FieldWriter::Encode(const Rect& v) {
    return nlohmann::json::array({Encode(v.x), Encode(v.y), Encode(v.w), Encode(v.h)});
}

nlohmann::json FieldWriter::Encode(const Curve& v) {
    nlohmann::json keys = nlohmann::json::array();
    for (auto& k : v.keys) {
        keys.push_back(
            nlohmann::json::array({Encode(k.time), Encode(k.value), Encode(k.inTangent), Encode(k.outTangent)}));
    }
    return keys;
}

} // namespace Engine
