#pragma once
// Per-child settings for the layout group above: ignore keeps the child out of the arrangement;
// a preferred size >= 0 is used where the group controls the child's size without expanding it.
#include "engine/scene/Component.h"

namespace Engine {

class LayoutHint : public Component {
public:
    bool ignore = false;
    float preferredWidth = -1;
    float preferredHeight = -1;

    template <class V> void Fields(V& v) {
        v("ignore", ignore);
        v("preferredWidth", preferredWidth);
        v("preferredHeight", preferredHeight);
    }
};

} // namespace Engine
