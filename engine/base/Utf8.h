#pragma once
// UTF-8 helpers. Invalid bytes decode as U+FFFD, one byte each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Utf8 {

// Decodes the code point at text[pos] and advances pos.
char32_t Next(std::string_view text, std::size_t& pos);
void Append(std::string& out, char32_t cp);
std::size_t Count(std::string_view text);
// The first n code points (a copy, or a view into text).
std::string Prefix(std::string_view text, std::size_t n);
std::string_view PrefixView(std::string_view text, std::size_t n);
std::vector<char32_t> Decode(std::string_view text);
std::string Encode(const std::vector<char32_t>& cps);
// Han, kana, Hangul and CJK punctuation: text that may break between any two characters.
bool IsWide(char32_t cp);

} // namespace Engine::Utf8
