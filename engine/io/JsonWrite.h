#pragma once
// A small writer of JSON values appended to a kept std::string: for the files written often (the preferences,
// the boards), where building a JSON document first costs far more than the text. The text reads back through
// JsonRead.h as the same values: numbers in their shortest form that reads back as the same number (whole ones
// with ".0", so that they stay floating point), texts escaped as JSON requires (UTF-8 passes through; the caller
// checks it). JSON has no infinities nor not-a-number: they are written as 0, which every reader takes as a
// number (null would make a record with a number there unreadable).
// Float writes the shortest text that reads back as the same float when parsed straight into a float; a reader
// that parses into a double and then narrows (nlohmann's default json) may round some of those to a neighbour:
// write Double(f) for it, the float's exact value as a double.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace Engine::JsonWrite {

inline void String(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

inline void Int(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

namespace Detail {
template <class T> void Number(std::string& out, T value) {
    if (!std::isfinite(value)) {
        out += "0.0";
        return;
    }
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}
} // namespace Detail

inline void Float(std::string& out, float value) {
    Detail::Number(out, value);
}

inline void Double(std::string& out, double value) {
    Detail::Number(out, value);
}

inline void Bool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

} // namespace Engine::JsonWrite
