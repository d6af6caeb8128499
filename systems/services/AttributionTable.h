#pragma once
// The attribution service's tokens: each reported event name ("1_reach_level3_act") is known to the service by
// a six-character token of lower-case letters and digits. The tokens are settings of the service's
// configuration, read from the text resource "attribution" (assets/settings/attribution.json):
//
//   { "tokens": { "1_star_game_act": "5bnrom", ... } }
//
// The table is read once, at the first Load (AttributionLogger's start) or the first GetToken with an asset
// list installed. A missing or unreadable file leaves the table empty (logged); an entry whose token is not
// six lower-case letters or digits is logged and left out. A name without a token is never sent.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace Game {

class AttributionTable {
public:
    // The manifest's name of the settings file.
    static constexpr std::string_view ResourceName = "attribution";
    static constexpr std::size_t TokenLength = 6;

    // The token of the event name, or the empty text when the name has none.
    static std::string GetToken(std::string_view name);
    // The event name of a token, or the empty text when no name has it.
    static std::string GetName(std::string_view token);
    static std::size_t Size();

    // Reads the settings file unless it was read already. False when the table stays empty.
    static bool Load();
    // Replaces the table with the tokens of the text; on any fault in the text the table is left empty. False
    // then. origin names the text in the log lines.
    static bool LoadFromText(std::string_view text, std::string_view origin);
    // Forgets the table, so that the next Load reads the file again (tests).
    static void Reset();

    static bool IsValidToken(std::string_view token);

private:
    static inline std::map<std::string, std::string, std::less<>> tokens;
    static inline bool loaded = false;
};

} // namespace Game
