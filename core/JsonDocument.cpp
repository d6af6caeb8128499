/*
 * Parses texts into JSON objects and holds one as a shared root for lookups and merges. SetText
 * and MergeText both go through Parse; when it refuses a text, the first drops the root and the
 * second keeps it. GetMember and GetPath return views that share ownership of the root current at
 * the call.
 */
#include "core/JsonDocument.h"

#include "core/Log.h"

#include "engine/base/Log.h"
#include "engine/io/JsonRead.h"

#include <exception>
#include <string>

namespace Game {

namespace {

using Json = nlohmann::json;

void LogParseFailure(std::string_view message, std::string_view text, const std::source_location& where) {
    std::string trace = fmt::format("  at {} ({}:{})", where.function_name(), where.file_name(), where.line());
    Log::Error("Json 解析失败，msg:{0} raw:\n{1}\n{2}", message, text, trace);
}

} // namespace

// The default location is taken where Parse is called, so for SetText and MergeText the log names
// those methods, not their callers.
std::optional<Json> JsonDocument::Parse(std::string_view text, std::source_location where) {
    Json result;
    if (auto read = Engine::ReadJson(text, result); !read) {
        LogParseFailure(read.message, text, where);
        return std::nullopt;
    }
    if (!result.is_object()) {
        LogParseFailure(fmt::format("a JSON object was expected, found {0}", result.type_name()), text, where);
        return std::nullopt;
    }
    return result;
}

void JsonDocument::SetText(std::string_view text) {
    auto parsed = Parse(text);
    root = parsed ? std::make_shared<const Json>(std::move(*parsed)) : nullptr;
}

void JsonDocument::MergeInto(Json& target, const Json& source) {
    if (!target.is_object() || !source.is_object()) return;
    for (auto it = source.begin(); it != source.end(); ++it) {
        auto old = target.find(it.key());
        if (old == target.end()) {
            // A null for a name that target lacks is still added; only existing members are
            // shielded from null. Merging {"a":{"y":2},"c":null} into {"a":{"x":1}} gives
            // {"a":{"x":1,"y":2},"c":null}.
            target.emplace(it.key(), it.value());
        } else if (it->is_null()) {
            // A null in the new text keeps what was there.
        } else if (old->is_object() && it->is_object()) {
            MergeInto(*old, *it);
        } else {
            *old = *it;
        }
    }
}

void JsonDocument::MergeText(std::string_view text) {
    if (!root || text.empty()) return;
    auto parsed = Parse(text);
    if (!parsed) return;
    try {
        // The merge works on a full copy, so an exception halfway leaves root as it was.
        auto merged = std::make_shared<Json>(*root);
        MergeInto(*merged, *parsed);
        root = std::move(merged);
    } catch (const std::exception& e) {
        Log::Error("JsonDocument.MergeText failed, {0}", e.what());
    }
}

GlboalConfigData JsonDocument::GetMember(std::string_view key) const {
    if (!root) return GlboalConfigData::Empty;
    auto it = root->find(key);
    if (it == root->end()) return GlboalConfigData::Empty;
    return GlboalConfigData(root, &*it);
}

GlboalConfigData JsonDocument::GetPath(JsonPath keys) const {
    // Calling front on an empty span is undefined, hence the early return. With one key the
    // remaining path is empty and Path returns the member itself.
    if (keys.empty()) return GlboalConfigData::Empty;
    return GetMember(keys.front()).Path(keys.subspan(1));
}

} // namespace Game
