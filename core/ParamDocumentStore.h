#pragma once
// The parameter documents: one JSON document per kind, loaded once from its built-in text at start-up and later
// merged with the remote texts. Readers take values by path.
#include "core/GlboalConfigData.h"
#include "core/JsonDocument.h"
#include "core/Singleton.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>

namespace Game {

// Each value's name is also the name of the built-in text resource that holds its default document.
enum class ParamDocument : std::int32_t {
    ads_interstitial = 0,
    ads_video = 1,
    misc_config = 2,
    player_layer_policy = 3,
};

inline constexpr std::array<ParamDocument, 4> AllParamDocuments{ParamDocument::ads_interstitial,
                                                                ParamDocument::ads_video, ParamDocument::misc_config,
                                                                ParamDocument::player_layer_policy};

// "ads_interstitial" ...; "" for a value outside the enumeration.
std::string_view ParamDocumentName(ParamDocument kind);
std::optional<ParamDocument> ParseParamDocument(std::string_view name);

// Created on first use (Singleton<T>); tests may also make stores of their own.
class ParamDocumentStore : public Singleton<ParamDocumentStore> {
public:
    ParamDocumentStore() = default;

    // Stores a document made from text unless the kind already has one. A text that does not parse still stores
    // a document (without root), so the kind is not loaded again.
    void LoadDocument(ParamDocument kind, std::string_view text);
    // The value at keys in the kind's document; empty when the kind has no document.
    GlboalConfigData GetValue(ParamDocument kind, JsonPath keys) const;
    GlboalConfigData GetValue(ParamDocument kind, std::initializer_list<std::string_view> keys) const {
        return GetValue(kind, JsonPath(keys.begin(), keys.size()));
    }
    // Loads the built-in text resource `name` as the kind's document. A missing resource is logged and
    // skipped: the kind then has no document and every path in it reads as missing. False when skipped.
    bool LoadParamDocument(ParamDocument kind, std::string_view name);
    // The start-up's load: every kind in ascending order from the text resource of its own name.
    void LoadBuiltInDocuments();
    // Drops every document and loads the built-in texts again, so that texts merged before (a test override
    // since cleared) leave no values behind; the caller merges the current remote texts afresh.
    void ReloadBuiltInDocuments();
    // Merges text into the kind's document; nothing when the kind was never loaded.
    void MergeDocument(ParamDocument kind, std::string_view text);

    bool HasDocument(ParamDocument kind) const { return documents.contains(kind); }
    // nullptr when the kind has no document.
    const JsonDocument* Document(ParamDocument kind) const;

private:
    std::map<ParamDocument, JsonDocument> documents;
};

} // namespace Game
