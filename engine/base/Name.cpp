#include "engine/base/Name.h"

#include <mutex>
#include <ostream>
#include <unordered_set>

namespace Engine {

namespace {
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The table's nodes never move, so the pointers to their strings stay valid however it grows. It is never
// destroyed: a name held by a static object is still readable while the process ends.
struct Table {
    std::mutex mutex;
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};
Table& Interned() {
    static Table* table = new Table;
    return *table;
}
} // namespace

const std::string& Name::EmptyText() noexcept {
    static const std::string empty;
    return empty;
}

const std::string* Name::Intern(std::string_view s) {
    if (s.empty()) return &EmptyText();
    Table& table = Interned();
    const std::lock_guard lock(table.mutex);
    auto it = table.texts.find(s);
    if (it == table.texts.end()) it = table.texts.emplace(s).first;
    return &*it;
}

std::size_t Name::InternedCount() {
    Table& table = Interned();
    const std::lock_guard lock(table.mutex);
    return table.texts.size();
}

std::ostream& operator<<(std::ostream& out, const Name& name) {
    return out << name.Str();
}

} // namespace Engine
