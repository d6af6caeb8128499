/*
 * Converts between UTF-8 bytes and code points. Next is the one decoder: Count, PrefixView and
 * Decode loop over it, so they agree on what counts as one character, malformed bytes included.
 * Append does the reverse for one code point, and Encode runs it over a list.
 */
#include "engine/base/Utf8.h"

namespace Engine::Utf8 {

char32_t Next(std::string_view s, std::size_t& pos) {
    if (pos >= s.size()) return 0;
    auto b0 = static_cast<unsigned char>(s[pos]);
    // The lead byte's high bits give the length: 0xE4 >> 4 is 0xE, so 3 bytes. A stray
    // continuation byte such as 0x80 matches no pattern and gives 0.
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    if (len == 1) {
        ++pos;
        return b0;
    }
    // Keeps the lead byte's payload bits. For E4 B8 AD the mask is 0x7F >> 3 = 0x0F, leaving 4;
    // the loop then makes 0x138 and 0x4E2D.
    char32_t cp = b0 & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b >> 6) != 0x2) {
            // Steps over the lead byte only, so the byte that broke the sequence is decoded afresh
            // by the next call.
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += len;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Count(std::string_view s) {
    std::size_t n = 0, pos = 0;
    while (pos < s.size()) {
        Next(s, pos);
        ++n;
    }
    return n;
}

std::string_view PrefixView(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n && pos < s.size(); ++i)
        Next(s, pos);
    return s.substr(0, pos);
}

std::string Prefix(std::string_view s, std::size_t n) {
    return std::string(PrefixView(s, n));
}

std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < s.size())
        out.push_back(Next(s, pos));
    return out;
}

std::string Encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t c : cps)
        Append(out, c);
    return out;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x2FFFF);
}

} // namespace Engine::Utf8
