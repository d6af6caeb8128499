#pragma once
// One parsed JSON object that texts can be merged into. A text that does not parse is logged and gives no root;
// nothing here throws.
#include "core/GlboalConfigData.h"
#include "engine/io/JsonRead.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <source_location>
#include <string_view>

namespace Game {

class JsonDocument {
public:
    // Documents nested deeper than this are refused by Parse (they come from outside the game): the limit of every
    // reader of JSON from files and from outside (Engine::ReadJson).
    static constexpr int MaxDepth = Engine::MaxJsonDepth;

    // The text as a JSON object, or nullopt after logging why it was refused. `where` names the caller in the log.
    static std::optional<nlohmann::json> Parse(std::string_view text,
                                               std::source_location where = std::source_location::current());

    // root = Parse(text).
    void SetText(std::string_view text);
    // Merges a JSON object text into root: new members are added, objects on both sides are merged member by
    // member, any other new value (arrays included) replaces the old one whole, and a null leaves the old value.
    // Nothing when there is no root, the text is empty or it does not parse.
    void MergeText(std::string_view text);
    // The same merge of one parsed object into another.
    static void MergeInto(nlohmann::json& target, const nlohmann::json& source);

    bool HasRoot() const { return root != nullptr; }
    // The whole root; empty when there is none.
    GlboalConfigData Root() const { return GlboalConfigData(root); }
    // The member `key` of root; empty when there is no root or no such member.
    GlboalConfigData GetMember(std::string_view key) const;
    // GetMember(keys[0]), then each further key in order. Empty for no keys.
    GlboalConfigData GetPath(JsonPath keys) const;
    GlboalConfigData GetPath(std::initializer_list<std::string_view> keys) const {
        return GetPath(JsonPath(keys.begin(), keys.size()));
    }

private:
    // Replaced, never changed in place, so views handed out earlier keep the value they saw.
    std::shared_ptr<const nlohmann::json> root;
};

} // namespace Game
