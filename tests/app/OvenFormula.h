#pragma once
// The shipped content has no formula: the whole-game tests of the formula bubble give the Brick Oven of the main
// board (1034, level 1, at (3, 6)) one in memory, 2 x 1013-0 and 1 x 1012-0 (both lying on the main board), and
// take it away again, since the configuration outlives a game in the test process.
#include "core/config/ConfigMgr.h"

#include <utility>

namespace Game::Testing {

inline constexpr int OvenId = 1034;
inline constexpr int OvenLevel = 1;

inline void SetOvenFormula(bool on) {
    ConfigMgr& config = ConfigMgr::Instance();
    if (!config.Items) return;
    for (auto& group : *config.Items->mutable_list()) {
        if (group.id() != OvenId || group.group_size() <= OvenLevel) continue;
        auto* creator = group.mutable_group(OvenLevel)->mutable_creatorcomp();
        creator->clear_formula();
        if (!on) continue;
        for (auto [id, count] : {std::pair{1013, 2}, std::pair{1012, 1}}) {
            auto* entry = creator->add_formula();
            entry->set_id(id);
            entry->set_lv(0);
            entry->set_count(count);
        }
    }
    config.InvalidateItemIndex();
}

} // namespace Game::Testing
