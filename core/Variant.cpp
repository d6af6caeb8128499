/*
 * Reads a held number or enumeration as a double by trying one exact type after another; Get
 * converts from that double.
 */
#include "core/Variant.h"

namespace Game {

std::optional<double> Variant::Number() const {
    if (const Enum* e = std::any_cast<Enum>(&value)) return static_cast<double>(e->value);
    if (auto p = std::any_cast<int>(&value)) return *p;
    if (auto p = std::any_cast<float>(&value)) return *p;
    if (auto p = std::any_cast<double>(&value)) return *p;
    if (auto p = std::any_cast<bool>(&value)) return *p ? 1.0 : 0.0;
    // A double holds integers exactly only up to 2^53, so 9007199254740993 comes back as
    // 9007199254740992.
    if (auto p = std::any_cast<std::int64_t>(&value)) return static_cast<double>(*p);
    if (auto p = std::any_cast<std::uint32_t>(&value)) return *p;
    if (auto p = std::any_cast<std::uint64_t>(&value)) return static_cast<double>(*p);
    if (auto p = std::any_cast<short>(&value)) return *p;
    if (auto p = std::any_cast<char>(&value)) return *p;
    return std::nullopt;
}

} // namespace Game
