/*
 * Finds values inside a shared JSON document by index, member name or key path, and converts them
 * to int, float, text or bool. Path and PathWithFallback repeat the single step of operator[],
 * whose Empty result ends a walk. The converters test the JSON kind before reading, so a wrong
 * kind gives a default instead of an exception.
 */
#include "core/GlboalConfigData.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Game {

// Constant initialisation makes this usable from static initialisers in other source files,
// whatever their order.
constinit const GlboalConfigData GlboalConfigData::Empty{};

namespace {

// A decimal integer and nothing else ("-1" parses, "+1", " 1" and "1x" do not).
std::optional<long long> ParseIndex(std::string_view key) {
    long long value = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
    // A number too large for long long sets ec and is refused too. Leading zeros pass, so "01"
    // names element 1.
    if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return value;
}

} // namespace

GlboalConfigData GlboalConfigData::operator[](std::string_view key) const {
    if (!token) return Empty;
    if (token->is_array()) {
        auto index = ParseIndex(key);
        if (!index || *index < 0 || static_cast<unsigned long long>(*index) >= token->size()) return Empty;
        // The new view points at the element but shares ownership with token, which keeps the
        // whole document alive.
        return GlboalConfigData(token, &(*token)[static_cast<std::size_t>(*index)]);
    }
    if (token->is_object()) {
        auto it = token->find(key);
        if (it == token->end()) return Empty;
        return GlboalConfigData(token, &*it);
    }
    return Empty;
}

bool GlboalConfigData::Has(std::string_view key) const {
    // A member holding JSON null counts as present, because its view still has a token.
    return !(*this)[key].IsEmpty();
}

GlboalConfigData GlboalConfigData::Path(JsonPath keys) const {
    GlboalConfigData value = *this;
    for (std::string_view key : keys) {
        value = value[key];
        if (value.IsEmpty()) return Empty;
    }
    return value;
}

GlboalConfigData GlboalConfigData::PathWithFallback(const GlboalConfigData& start, JsonPath keys) const {
    GlboalConfigData value = start;
    for (std::string_view key : keys) {
        value = value[key];
        // The fallback restarts with the first key: for keys a, b where start has a but no b, the
        // result is this value's a, then b.
        if (value.IsEmpty()) return Path(keys);
    }
    return value;
}

int GlboalConfigData::AsInt() const {
    if (!token) return 0;
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // Unsigned comes first because is_number_integer is true for unsigned values as well, and
    // reading a huge one as signed could turn it negative and clamp it to the wrong end.
    if (token->is_number_unsigned()) {
        auto v = token->get<nlohmann::json::number_unsigned_t>();
        return v > static_cast<nlohmann::json::number_unsigned_t>(hi) ? hi : static_cast<int>(v);
    }
    if (token->is_number_integer()) {
        auto v = token->get<nlohmann::json::number_integer_t>();
        return v < lo ? lo : v > hi ? hi : static_cast<int>(v);
    }
    if (token->is_number_float()) {
        // nearbyint rounds in the default mode: to nearest, halves to even.
        double v = std::nearbyint(token->get<double>());
        // NaN fails both comparisons below and would reach the cast, which is undefined for it.
        // The bounds are likewise tested before casting, so 1e20 gives the largest int.
        if (std::isnan(v)) return 0;
        return v <= lo ? lo : v >= hi ? hi : static_cast<int>(v);
    }
    return 0;
}

float GlboalConfigData::AsFloat() const {
    if (!token || !token->is_number()) return 0.0f;
    if (token->is_number_unsigned()) return static_cast<float>(token->get<nlohmann::json::number_unsigned_t>());
    if (token->is_number_integer()) return static_cast<float>(token->get<nlohmann::json::number_integer_t>());
    return static_cast<float>(token->get<double>());
}

std::string GlboalConfigData::AsText() const {
    if (!token) return {};
    if (token->is_string()) return token->get_ref<const std::string&>();
    if (token->is_number_unsigned()) return fmt::format("{}", token->get<nlohmann::json::number_unsigned_t>());
    if (token->is_number_integer()) return fmt::format("{}", token->get<nlohmann::json::number_integer_t>());
    // Floats print in the shortest form that reads back as the same double, so 0.1 gives "0.1".
    if (token->is_number_float()) return fmt::format("{}", token->get<double>());
    return {};
}

bool GlboalConfigData::AsBool() const {
    return token && token->is_boolean() && token->get<bool>();
}

} // namespace Game
