#include "core/JsonDocument.h"

#include "core/Log.h"

#include "engine/base/Log.h"

#include <exception>
#include <string>

namespace Game {

namespace {

using Json = nlohmann::json;

// Builds the value like the library's own non-throwing parse, but keeps the parser's message and refuses
// documents nested deeper than JsonDocument::MaxDepth.
class Sax {
public:
    explicit Sax(Json& result) : dom(result, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom.number_float(v, s); }
    bool string(std::string& v) { return dom.string(v); }
    bool binary(Json::binary_t& v) { return dom.binary(v); }
    bool start_object(std::size_t n) { return Enter() && dom.start_object(n); }
    bool key(std::string& v) { return dom.key(v); }
    bool end_object() {
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t n) { return Enter() && dom.start_array(n); }
    bool end_array() {
        --depth;
        return dom.end_array();
    }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) {
        if (message.empty()) message = ex.what();
        return dom.parse_error(position, lastToken, ex);
    }

    const std::string& Message() const { return message; }

private:
    bool Enter() {
        if (++depth <= JsonDocument::MaxDepth) return true;
        message = "document nested deeper than " + std::to_string(JsonDocument::MaxDepth) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    std::string message;
    int depth = 0;
};

void LogParseFailure(std::string_view message, std::string_view text, const std::source_location& where) {
    std::string trace = fmt::format("  at {} ({}:{})", where.function_name(), where.file_name(), where.line());
    Log::Error("Json 解析失败，msg:{0} raw:\n{1}\n{2}", message, text, trace);
}

} // namespace

std::optional<Json> JsonDocument::Parse(std::string_view text, std::source_location where) {
    try {
        Json result;
        Sax sax(result);
        bool ok = Json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, false);
        if (!ok || result.is_discarded()) {
            LogParseFailure(sax.Message().empty() ? "syntax error" : sax.Message(), text, where);
            return std::nullopt;
        }
        if (!result.is_object()) {
            LogParseFailure(fmt::format("a JSON object was expected, found {0}", result.type_name()), text, where);
            return std::nullopt;
        }
        return result;
    } catch (const std::exception& e) {
        LogParseFailure(e.what(), text, where);
        return std::nullopt;
    }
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
    if (keys.empty()) return GlboalConfigData::Empty;
    return GetMember(keys.front()).Path(keys.subspan(1));
}

} // namespace Game
