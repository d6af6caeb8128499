/*
 * Keeps a static two-way lookup between event names and tokens, filled from a JSON text. GetToken
 * and GetName call Load first, so the table fills itself on first use. Load and LoadFromText share
 * the loaded flag: a table set directly from a text is not overwritten by a later Load until Reset
 * clears it.
 */
#include "systems/services/AttributionTable.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Game {

// Upper-case letters fail as well: "Ab12cd" has the right length but is refused.
bool AttributionTable::IsValidToken(std::string_view token) {
    if (token.size() != TokenLength) return false;
    for (char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string AttributionTable::GetToken(std::string_view name) {
    Load();
    auto it = tokens.find(name);
    return it == tokens.end() ? std::string() : it->second;
}

std::string AttributionTable::GetName(std::string_view token) {
    Load();
    // The map is keyed by name, so this walks all entries in name order; if two names share a
    // token, the first name in that order is returned.
    for (const auto& [name, t] : tokens)
        if (t == token) return name;
    return {};
}

std::size_t AttributionTable::Size() {
    // Doesn't call Load, so it gives 0 until something else has filled the table.
    return tokens.size();
}

bool AttributionTable::Load() {
    if (loaded) return !tokens.empty();
    // Without asset lists there is nothing to read yet: try again once there are.
    if (!Engine::HasContext() || !Engine::Ctx().assets) return false;
    // Set before the read is tried, so a missing or unreadable file is logged once and later calls
    // return false without another attempt.
    loaded = true;
    if (Engine::Ctx().assets->FindText(ResourceName) < 0) {
        Log::Error("attribution settings \"{0}\" are not in the manifest; no attribution event is sent", ResourceName);
        return false;
    }
    auto bytes = Engine::BuiltinText::Load(ResourceName);
    if (!bytes) {
        Log::Error("attribution settings \"{0}\" cannot be read; no attribution event is sent", ResourceName);
        return false;
    }
    return LoadFromText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), ResourceName);
}

bool AttributionTable::LoadFromText(std::string_view text, std::string_view origin) {
    loaded = true;
    tokens.clear();
    // With exceptions switched off by the last argument, malformed text gives a discarded value,
    // which the next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("attribution settings \"{0}\" are not a JSON object; no attribution event is sent", origin);
        return false;
    }
    auto list = doc.find("tokens");
    if (list == doc.end() || !list->is_object()) {
        Log::Error("attribution settings \"{0}\" have no \"tokens\" object; no attribution event is sent", origin);
        return false;
    }
    for (const auto& [name, value] : list->items()) {
        // The type test has to come first, because get_ref throws on a value that is not a string.
        if (!value.is_string() || !IsValidToken(value.get_ref<const std::string&>())) {
            Log::Warn("attribution settings \"{0}\": the token of \"{1}\" is not six lower-case letters or digits; "
                      "the event is not sent",
                      origin, name);
            // One bad entry costs only its own event; the remaining entries are still read.
            continue;
        }
        tokens.emplace(name, value.get<std::string>());
    }
    Log::Debug("attribution settings \"{0}\": {1} tokens", origin, tokens.size());
    // A well-formed text without a single usable token also returns false.
    return !tokens.empty();
}

void AttributionTable::Reset() {
    tokens.clear();
    // Has to be cleared along with the tokens, or Load would take the empty table as already read.
    loaded = false;
}

} // namespace Game
