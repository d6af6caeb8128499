#pragma once
// A read-only view of one JSON value inside a parameter document, with reads by key and by path that never
// fail: a missing step, a wrong kind or an absent document all read as the empty value, 0, false or "".
// The view shares ownership of the document root it points into, so it stays valid after the document is
// merged into or dropped.
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace Game {

using JsonPath = std::span<const std::string_view>;

class GlboalConfigData {
public:
    // The value with no token.
    static const GlboalConfigData Empty;

    constexpr GlboalConfigData() = default;
    // A view of the whole of a shared value.
    explicit GlboalConfigData(std::shared_ptr<const nlohmann::json> value) : token(std::move(value)) {}
    // A view of `value`, which lives inside `owner`.
    GlboalConfigData(const std::shared_ptr<const nlohmann::json>& owner, const nlohmann::json* value)
        : token(owner, value) {}

    bool IsEmpty() const { return token == nullptr; }
    // The viewed value; nullptr for the empty value.
    const nlohmann::json* Token() const { return token.get(); }

    // Array element by decimal index or object member by name; empty otherwise.
    GlboalConfigData operator[](std::string_view key) const;
    bool Has(std::string_view key) const;
    // Each key in turn from this value; empty as soon as a step is missing. No keys: this value.
    GlboalConfigData Path(JsonPath keys) const;
    GlboalConfigData Path(std::initializer_list<std::string_view> keys) const {
        return Path(JsonPath(keys.begin(), keys.size()));
    }
    // Walks keys from start; when a step is missing there, walks the whole path from this value instead.
    GlboalConfigData PathWithFallback(const GlboalConfigData& start, JsonPath keys) const;
    GlboalConfigData PathWithFallback(const GlboalConfigData& start,
                                      std::initializer_list<std::string_view> keys) const {
        return PathWithFallback(start, JsonPath(keys.begin(), keys.size()));
    }

    // Integer or float (rounded to nearest, halves to even, clamped to the int range); 0 otherwise.
    int AsInt() const;
    // Integer or float; 0 otherwise.
    float AsFloat() const;
    // Text form of an integer, float or string; "" otherwise.
    std::string AsText() const;
    // A JSON boolean; false otherwise (also for the strings "true" and "1").
    bool AsBool() const;

private:
    std::shared_ptr<const nlohmann::json> token;
};

} // namespace Game
