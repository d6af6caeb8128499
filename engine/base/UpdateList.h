#pragma once
// A list that is safe to change while it is walked. Entries are kept sorted by (order, insertion).
// During a walk: an added entry first runs on the next walk; a removed one is skipped at once.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

template <class T> class UpdateList {
public:
    // tiebreak orders equal keys (0: insertion order).
    void Add(const T& item, int order = 0, std::uint64_t tiebreak = 0) {
        ++seq;
        Entry e{item, order, tiebreak != 0 ? tiebreak : seq, false};
        if (walking > 0) {
            pending.push_back(e);
        } else {
            Insert(e);
        }
    }
    // Removes every entry equal to item (active or pending).
    void Remove(const T& item) {
        for (auto& e : entries) {
            if (!e.removed && e.item == item) {
                e.removed = true;
                dirty = true;
            }
        }
        std::erase_if(pending, [&](const Entry& e) { return e.item == item; });
        if (walking == 0) Apply();
    }
    bool Contains(const T& item) const {
        for (auto& e : entries)
            if (!e.removed && e.item == item) return true;
        for (auto& e : pending)
            if (e.item == item) return true;
        return false;
    }
    template <class F> void ForEach(F&& fn) {
        ++walking;
        const std::size_t n = entries.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries[i].removed) continue;
            T item = entries[i].item;
            fn(item);
        }
        --walking;
        if (walking == 0) Apply();
    }
    std::size_t Size() const {
        std::size_t n = pending.size();
        for (auto& e : entries)
            n += e.removed ? 0 : 1;
        return n;
    }
    bool Empty() const { return Size() == 0; }
    void Clear() {
        for (auto& e : entries)
            e.removed = true;
        pending.clear();
        dirty = true;
        if (walking == 0) Apply();
    }

private:
    struct Entry {
        T item;
        int order;
        std::uint64_t seq;
        bool removed;
    };
    void Insert(const Entry& e) {
        auto it = std::upper_bound(entries.begin(), entries.end(), e, [](const Entry& a, const Entry& b) {
            return a.order != b.order ? a.order < b.order : a.seq < b.seq;
        });
        entries.insert(it, e);
    }
    void Apply() {
        if (dirty) {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            dirty = false;
        }
        if (!pending.empty()) {
            auto p = std::move(pending);
            pending.clear();
            for (auto& e : p)
                Insert(e);
        }
    }
    std::vector<Entry> entries;
    std::vector<Entry> pending;
    std::uint64_t seq = 0;
    int walking = 0;
    bool dirty = false;
};

} // namespace Engine
