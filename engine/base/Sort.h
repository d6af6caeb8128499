#pragma once
// A stable sort that allocates nothing for the short lists a frame sorts (hits under the pointer, canvases, order
// nodes): std::stable_sort takes a temporary buffer from the heap whatever the length. Short ranges are sorted in
// place by insertion; longer ones go to std::stable_sort.
#include <algorithm>
#include <iterator>
#include <utility>

namespace Engine {

inline constexpr std::ptrdiff_t InPlaceSortMax = 64;

template <class It, class Less> void StableSort(It first, It last, Less less) {
    if (last - first > InPlaceSortMax) {
        std::stable_sort(first, last, less);
        return;
    }
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        if (!less(*i, *std::prev(i))) continue;
        auto value = std::move(*i);
        It j = i;
        do {
            *j = std::move(*std::prev(j));
            --j;
        } while (j != first && less(value, *std::prev(j)));
        *j = std::move(value);
    }
}

} // namespace Engine
