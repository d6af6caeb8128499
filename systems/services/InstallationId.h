#pragma once
// This installation's own identifier: a ten-digit number made from the system's random device the first time it
// is asked for and kept in the save store (InstallId), so that it stays the same across starts until the
// player's data is cleared. The settings screen shows it for the player to quote to support.
#include <string>
#include <string_view>

namespace Game {

class InstallationId {
public:
    static constexpr std::size_t Digits = 10;

    // The stored identifier; a missing or malformed one is replaced by a new one first.
    static std::string Get();
    // Ten decimal digits, the first not 0.
    static bool IsWellFormed(std::string_view id);
};

} // namespace Game
