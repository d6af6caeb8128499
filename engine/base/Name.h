#pragma once
// An interned name (a sprite, texture or font name in a draw command): one pointer to the one copy of its text,
// which lives as long as the process. Copying, comparing two names and hashing are pointer operations; making a
// name from text looks it up in the process-wide table (the first use of a text allocates its copy, later ones
// never do). It converts implicitly to `const std::string&` and compares with strings, so code written for a
// std::string field reads it unchanged.
//
// Only for a bounded set of texts: an interned text is never freed (names of assets, faces, fixed labels; not
// text a player or a clock produces).
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace Engine {

class Name {
public:
    Name() noexcept : text(&EmptyText()) {}
    Name(std::string_view s) : text(Intern(s)) {}
    Name(const char* s) : text(Intern(s ? std::string_view(s) : std::string_view())) {}
    Name(const std::string& s) : text(Intern(s)) {}

    operator const std::string&() const noexcept { return *text; }
    operator std::string_view() const noexcept { return *text; }
    const std::string& Str() const noexcept { return *text; }
    const char* c_str() const noexcept { return text->c_str(); }
    const char* data() const noexcept { return text->data(); }
    std::size_t size() const noexcept { return text->size(); }
    bool empty() const noexcept { return text->empty(); }
    void clear() noexcept { text = &EmptyText(); }

    friend bool operator==(const Name& a, const Name& b) noexcept { return a.text == b.text; }
    friend bool operator==(const Name& a, std::string_view b) noexcept { return *a.text == b; }
    friend bool operator==(const Name& a, const std::string& b) noexcept { return *a.text == b; }
    friend bool operator==(const Name& a, const char* b) noexcept { return b ? *a.text == b : a.empty(); }

    // Texts interned so far (tests, benchmarks).
    static std::size_t InternedCount();

private:
    friend struct std::hash<Name>;
    static const std::string& EmptyText() noexcept;
    static const std::string* Intern(std::string_view s);
    const std::string* text;
};

std::ostream& operator<<(std::ostream& out, const Name& name);

} // namespace Engine

template <> struct std::hash<Engine::Name> {
    std::size_t operator()(const Engine::Name& n) const noexcept { return std::hash<const void*>{}(n.text); }
};
