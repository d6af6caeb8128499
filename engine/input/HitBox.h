#pragma once
// A rectangle in its node's local space that world pickers hit (map buildings, board cells).
// The box is centred on offset; a zero size or a zero world scale never hits. Its draw key (for
// merging with other hits) comes from a drawable on the same node unless it has its own.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class HitBox : public Component {
public:
    Vec2 Offset() const { return offset; }
    void SetOffset(Vec2 v) { offset = v; }
    Vec2 Size() const { return size; }
    void SetSize(Vec2 v) { size = v; }

    // Uses this key instead of the node's drawable's.
    void SetSortKey(int layer, int order) {
        ownSortKey = true;
        sortLayer = layer;
        sortOrder = order;
    }
    void UseDrawableSortKey() { ownSortKey = false; }
    // The key the hit is merged with: its own, else the first drawable's on the node, else 0, 0.
    int SortLayer() const;
    int SortOrder() const;

    bool ContainsLocal(Vec2 local) const;
    // Tests the world point in this node's local space (x and y).
    bool ContainsWorld(Vec3 world) const;

    template <class V> void Fields(V& v) {
        v("offset", offset);
        v("size", size);
        v("ownSortKey", ownSortKey);
        v("sortLayer", sortLayer);
        v("sortOrder", sortOrder);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    bool ownSortKey = false;
    int sortLayer = 0;
    int sortOrder = 0;
};

} // namespace Engine
