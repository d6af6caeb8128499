#pragma once
// Text resources by name ("Config/entity" -> the bytes of the file the manifest's "texts" list gives for it).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class AssetLists;

class BuiltinText {
public:
    // From the installed context's asset lists. nullopt (logged) for an unknown name or an unreadable file.
    static std::optional<std::vector<std::uint8_t>> Load(std::string_view name);
    static std::optional<std::vector<std::uint8_t>> Load(const AssetLists& assets, std::string_view name);
};

} // namespace Engine
