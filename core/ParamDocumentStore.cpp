/*
 * Holds at most one JSON document per kind, filled from built-in text and then changed in place by
 * merges. Loading has to come first, since a merge into a kind without a document is dropped, and
 * a reload has to clear the map, since a kind that already has a document ignores further loads.
 */
#include "core/ParamDocumentStore.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"

#include <string>

namespace Game {

std::string_view ParamDocumentName(ParamDocument kind) {
    switch (kind) {
    case ParamDocument::ads_interstitial:
        return "ads_interstitial";
    case ParamDocument::ads_video:
        return "ads_video";
    case ParamDocument::misc_config:
        return "misc_config";
    case ParamDocument::player_layer_policy:
        return "player_layer_policy";
    }
    return {};
}

// Matches the exact, case-sensitive name. A kind left out of AllParamDocuments would be neither
// found here nor loaded at start-up.
std::optional<ParamDocument> ParseParamDocument(std::string_view name) {
    for (ParamDocument kind : AllParamDocuments)
        if (ParamDocumentName(kind) == name) return kind;
    return std::nullopt;
}

void ParamDocumentStore::LoadDocument(ParamDocument kind, std::string_view text) {
    if (documents.contains(kind)) return;
    documents[kind].SetText(text);
}

bool ParamDocumentStore::LoadParamDocument(ParamDocument kind, std::string_view name) {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (Engine::HasContext() && Engine::Ctx().assets && Engine::Ctx().assets->FindText(name) >= 0)
        bytes = Engine::BuiltinText::Load(name);
    if (!bytes) {
        Log::Warn("built-in parameter document \"{0}\" is missing; its values read as unset", name);
        return false;
    }
    LoadDocument(kind, std::string(bytes->begin(), bytes->end()));
    // True means the resource was found; if the kind already had a document, LoadDocument has kept
    // that one.
    return true;
}

void ParamDocumentStore::LoadBuiltInDocuments() {
    for (ParamDocument kind : AllParamDocuments)
        LoadParamDocument(kind, ParamDocumentName(kind));
}

void ParamDocumentStore::ReloadBuiltInDocuments() {
    documents.clear();
    LoadBuiltInDocuments();
}

GlboalConfigData ParamDocumentStore::GetValue(ParamDocument kind, JsonPath keys) const {
    auto it = documents.find(kind);
    return it == documents.end() ? GlboalConfigData::Empty : it->second.GetPath(keys);
}

void ParamDocumentStore::MergeDocument(ParamDocument kind, std::string_view text) {
    auto it = documents.find(kind);
    if (it != documents.end()) it->second.MergeText(text);
}

// Points into the map: adding other kinds leaves it valid, but ReloadBuiltInDocuments destroys
// what it points to.
const JsonDocument* ParamDocumentStore::Document(ParamDocument kind) const {
    auto it = documents.find(kind);
    return it == documents.end() ? nullptr : &it->second;
}

} // namespace Game
