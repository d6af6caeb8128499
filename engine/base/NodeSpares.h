#pragma once
// Spare nodes of a std::map keyed by std::string, for a map that is filled and emptied again and again (a queue
// of changes handed from one owner to the next): entries taken out keep their node, key and value storage, and
// the next new key reuses them, so that the steady traffic through the map does not allocate. At most Limit
// nodes are kept; beyond that an entry is erased as usual.
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

template <class Map, std::size_t Limit = 8> class NodeSpares {
public:
    using Node = typename Map::node_type;

    NodeSpares() { spare.reserve(Limit); }

    // The value under the key: the entry there, else a new entry made from a spare node (its value as `Clear` left
    // it) or, when none is kept, a new default value.
    typename Map::mapped_type& Slot(Map& map, std::string_view key) {
        if (auto it = map.find(key); it != map.end()) return it->second;
        if (spare.empty()) return map.emplace(std::string(key), typename Map::mapped_type{}).first->second;
        Node node = std::move(spare.back());
        spare.pop_back();
        node.key().assign(key);
        return map.insert(std::move(node)).position->second;
    }

    // Takes the entry out; `clear` readies its value for reuse (drops what it refers to, keeps its storage).
    template <class Clear> typename Map::iterator Drop(Map& map, typename Map::iterator it, Clear&& clear) {
        if (spare.size() >= Limit) return map.erase(it);
        auto next = std::next(it);
        Node node = map.extract(it);
        clear(node.mapped());
        spare.push_back(std::move(node));
        return next;
    }

    template <class Clear> void DropAll(Map& map, Clear&& clear) {
        for (auto it = map.begin(); it != map.end();)
            it = Drop(map, it, clear);
    }

    // Takes out every entry for which `pred` holds.
    template <class Pred, class Clear> void DropIf(Map& map, Pred&& pred, Clear&& clear) {
        for (auto it = map.begin(); it != map.end();)
            it = pred(*it) ? Drop(map, it, clear) : std::next(it);
    }

    std::size_t Kept() const { return spare.size(); }

private:
    std::vector<Node> spare;
};

} // namespace Engine
