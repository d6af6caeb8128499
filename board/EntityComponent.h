#pragma once
// The common ground of an item's components. There are eleven kinds, each a plain class of its own that the
// item holds in one field per kind (null when absent) and asks in a fixed order; the only thing they share is
// being disposable, so the object pool can reset them for reuse.
//
// Each kind has three parts: a configuration message in the item's MergeEntityConfig (the item has the
// component exactly when its configuration has the message, except the bubble, which exists exactly when the
// save record has a MergeBubble record), the run-time component object (board/components/), and a save record
// in MergeEntityData (board/BoardSaveData.h). The item creates its components in its ReadData, in the order of
// ComponentKind, each with Init(configuration, record or null), and saves them in its ToData, in the same
// order, each with Save(item record).
#include "board/BoardTypes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Game {

// Reset for reuse by the object pool.
class IEntityComponent {
public:
    virtual ~IEntityComponent() = default;
    virtual void Dispose() = 0;

protected:
    IEntityComponent() = default;
    IEntityComponent(const IEntityComponent&) = default;
    IEntityComponent& operator=(const IEntityComponent&) = default;
};

// The component kinds, in the order an item creates (and saves) them.
enum class ComponentKind : std::int32_t {
    Merge = 0,
    Creator = 1,
    Box = 2,
    Deform = 3,
    Resource = 4,
    Booster = 5,
    Bubble = 6,
    Divide = 7,
    Etower = 8,
    Timer = 9,
    Upgrade = 10,
};
inline constexpr int ComponentKindCount = 11;

// The save-record key of each kind, in ComponentKind order.
inline constexpr std::array<std::string_view, ComponentKindCount> ComponentRecordKeys = {
    "MergeDefault", "MergeCreator", "MergeBox",    "MergeDeform", "MergeResource", "MergeBooster",
    "MergeBubble",  "MergeDivide",  "MergeEtower", "MergeTimer",  "MergeUpgrade"};

// The name of a creation reason (what material records keep as their origin); "UnKnown" for other values.
std::string_view EntityCreateReasonName(EntityCreateReason reason);

} // namespace Game
