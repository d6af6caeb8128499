/*
 * Hands out the saved identifier if its form is right, and otherwise makes a new one and saves it,
 * so Get's result passes IsWellFormed.
 */
#include "systems/services/InstallationId.h"

#include "core/Log.h"
#include "core/SaveMgr.h"

#include <chrono>
#include <random>

namespace Game {

namespace {

// Not the game's seeded random: every installation started with the same seed would get the same number.
std::string MakeId() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The clock count goes in as two 32-bit halves, so that starts still differ where the random
    // device repeats its sequence.
    std::seed_seq seed{device(), device(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<int> first(1, 9), digit(0, 9);
    // Drawn from 1 to 9: IsWellFormed refuses a leading 0, and the next Get would replace such an
    // identifier.
    std::string id(1, static_cast<char>('0' + first(engine)));
    while (id.size() < InstallationId::Digits)
        id += static_cast<char>('0' + digit(engine));
    return id;
}

} // namespace

bool InstallationId::IsWellFormed(std::string_view id) {
    // The size is tested first, so front() never meets an empty text.
    if (id.size() != Digits || id.front() == '0') return false;
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string InstallationId::Get() {
    std::string id = SaveMgr::GetString(PlayerDataKey::InstallId);
    if (IsWellFormed(id)) return id;
    if (!id.empty()) Log::Warn("InstallationId: the stored identifier \"{0}\" is malformed, a new one is made", id);
    id = MakeId();
    SaveMgr::SetString(PlayerDataKey::InstallId, id);
    return id;
}

} // namespace Game
