#pragma once
// The one reader of JSON text that comes from a file or from outside the program (saves, preferences, records,
// remote texts). Nothing throws, and a value nested deeper than MaxJsonDepth is refused while it is read: code that
// copies, compares or prints a value recurses once per level, so a damaged or hostile file could otherwise
// overflow the stack long after it was read.
//
//   nlohmann::ordered_json doc;
//   if (auto read = Engine::ReadJson(text, doc); !read) Log::Error("... unreadable: {}", read.message);
#include <nlohmann/json.hpp>

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Arrays and objects inside one another; our own files stay below ten levels.
inline constexpr int MaxJsonDepth = 128;

struct JsonReadResult {
    bool ok = false;
    bool tooDeep = false; // refused for its nesting, not for its syntax
    std::string message;  // why, when not ok
    explicit operator bool() const { return ok; }
};

namespace Detail {

// Builds the value like the library's own non-throwing parse, keeps the parser's message and counts the depth.
template <class BasicJson> class DepthLimitedSax {
public:
    DepthLimitedSax(BasicJson& result, int maxDepth) : dom(result, false), limit(maxDepth) {}

    bool null() { return dom.null(); }
    bool boolean(bool v) { return dom.boolean(v); }
    bool number_integer(typename BasicJson::number_integer_t v) { return dom.number_integer(v); }
    bool number_unsigned(typename BasicJson::number_unsigned_t v) { return dom.number_unsigned(v); }
    bool number_float(typename BasicJson::number_float_t v, const typename BasicJson::string_t& s) {
        return dom.number_float(v, s);
    }
    bool string(typename BasicJson::string_t& v) { return dom.string(v); }
    bool binary(typename BasicJson::binary_t& v) { return dom.binary(v); }
    bool start_object(std::size_t n) { return Enter() && dom.start_object(n); }
    bool key(typename BasicJson::string_t& v) { return dom.key(v); }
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

    bool tooDeep = false;
    std::string message;

private:
    bool Enter() {
        if (++depth <= limit) return true;
        tooDeep = true;
        message = "nested deeper than " + std::to_string(limit) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<BasicJson> dom;
    int limit;
    int depth = 0;
};

} // namespace Detail

// Reads one JSON value (of any kind) into `out`. Not ok for text that is not exactly one JSON value or that nests
// deeper than `maxDepth`; `out` is then a discarded value.
template <class BasicJson> JsonReadResult ReadJson(std::string_view text, BasicJson& out, int maxDepth = MaxJsonDepth) {
    JsonReadResult result;
    try {
        out = BasicJson();
        Detail::DepthLimitedSax<BasicJson> sax(out, maxDepth);
        const bool parsed = BasicJson::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, false);
        result.ok = parsed && !out.is_discarded();
        if (!result.ok) {
            result.tooDeep = sax.tooDeep;
            result.message = sax.message.empty() ? std::string("syntax error") : sax.message;
            out = BasicJson(nlohmann::json::value_t::discarded);
        }
    } catch (const std::exception& e) {
        result = {false, false, e.what()};
        out = BasicJson(nlohmann::json::value_t::discarded);
    }
    return result;
}

} // namespace Engine
