#include "core/ParamDocumentStore.h"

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

std::optional<ParamDocument> ParseParamDocument(std::string_view name) {
    for (ParamDocument kind : AllParamDocuments)
        if (ParamDocumentName(kind) == name) return kind;
    return std::nullopt;
}

void ParamDocumentStore::LoadDocument(ParamDocument kind, std::string_view text) {
    if (documents.contains(kind)) return;
    documents[kind].SetText(text);
}

GlboalConfigData ParamDocumentStore::GetValue(ParamDocument kind, JsonPath keys) const {
    auto it = documents.find(kind);
    return it == documents.end() ? GlboalConfigData::Empty : it->second.GetPath(keys);
}

void ParamDocumentStore::MergeDocument(ParamDocument kind, std::string_view text) {
    auto it = documents.find(kind);
    if (it != documents.end()) it->second.MergeText(text);
}

const JsonDocument* ParamDocumentStore::Document(ParamDocument kind) const {
    auto it = documents.find(kind);
    return it == documents.end() ? nullptr : &it->second;
}

} // namespace Game
