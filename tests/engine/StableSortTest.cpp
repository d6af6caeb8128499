#include "engine/base/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// Keys with many ties, the second member the original place: the order of ties must be kept, as
// std::stable_sort keeps it, below and above the length sorted in place.
TEST(StableSortTest, OrdersAsStdStableSortAtEveryLength) {
    std::mt19937 random(7);
    for (int length : {0, 1, 2, 3, 17, static_cast<int>(InPlaceSortMax), static_cast<int>(InPlaceSortMax) + 1, 300}) {
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < length; ++i)
            items.emplace_back(static_cast<int>(random() % 5), i);
        auto expected = items;
        const auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::stable_sort(expected.begin(), expected.end(), byKey);
        StableSort(items.begin(), items.end(), byKey);
        EXPECT_EQ(items, expected) << "length " << length;
    }
}

TEST(StableSortTest, SortsDescendingAndAlreadySortedRuns) {
    std::vector<int> down{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, up{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    StableSort(down.begin(), down.end(), [](int a, int b) { return a < b; });
    EXPECT_EQ(down, up);
    StableSort(up.begin(), up.end(), [](int a, int b) { return a > b; });
    EXPECT_EQ(up, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

} // namespace
} // namespace Engine
