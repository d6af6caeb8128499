#pragma once
// Development switches. They belong to "./global_config.json", but the game always runs with every switch off:
// Get answers the type's default for every key whatever the file holds, and nothing in the game loads the file.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace Game {

class GlobalConfig {
public:
    static constexpr std::string_view FileName = "./global_config.json";

    // Parses the file, when it exists, into Document(). A development aid only; the switches stay off.
    static void LoadGlobalConfig(const std::string& path = std::string(FileName));
    static const std::optional<nlohmann::json>& Document() { return document; }

    // The default value of T (false, 0, "") for every key.
    template <class T> static T Get(std::string_view /*key*/) { return T{}; }

    static bool IsOperationsBuild() { return Get<bool>("运营版本"); }
    static bool IsSkipGuide() { return Get<bool>("跳过引导"); }
    static bool IsDefaultEnglish() { return Get<bool>("默认英语"); }

private:
    static inline std::optional<nlohmann::json> document;
};

} // namespace Game
