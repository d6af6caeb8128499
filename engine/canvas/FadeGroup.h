#pragma once
// Fades and gates a subtree of canvas elements. Alpha multiplies down through nested groups;
// interactive false makes widgets below ignore the pointer (they still absorb hits); blocksHits
// false lets hits pass through the elements below. ignoreParent: this group does not inherit any
// of these from the groups above it.
#include "engine/canvas/CanvasElement.h"
#include "engine/render/Drawable.h"

namespace Engine {

class Node;

class FadeGroup : public CanvasElement, public IAlphaTarget {
public:
    FadeGroup() : CanvasElement(CanvasRole::Fade) {}
    void SetAlpha(float a) override { alpha = a; }
    float Alpha() const override { return alpha; }
    void SetInteractive(bool on) { interactive = on; }
    bool IsInteractive() const { return interactive; }
    void SetBlocksHits(bool on) { blocksHits = on; }
    bool BlocksHits() const { return blocksHits; }
    void SetIgnoreParent(bool on) { ignoreParent = on; }
    bool IgnoresParent() const { return ignoreParent; }

    // False when an enabled group at or above node turns interaction off.
    static bool AllowsInteraction(const Node* node);

    template <class V> void Fields(V& v) {
        v("alpha", alpha);
        v("interactive", interactive);
        v("blocksHits", blocksHits);
        v("ignoreParent", ignoreParent);
    }

private:
    float alpha = 1;
    bool interactive = true;
    bool blocksHits = true;
    bool ignoreParent = false;
};

} // namespace Engine
