/*
 * Answers whether widgets at a node may react, by climbing until a group forbids it or cuts off
 * the groups above.
 */
#include "engine/canvas/FadeGroup.h"

#include "engine/scene/Node.h"

namespace Engine {

bool FadeGroup::AllowsInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent()) {
        const FadeGroup* g = n->Get<FadeGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->interactive) return false;
        if (g->ignoreParent) return true;
    }
    return true;
}

} // namespace Engine
