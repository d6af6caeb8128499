#pragma once
// Children left to right (see LinearLayout).
#include "engine/canvas/LinearLayout.h"

namespace Engine {

class RowLayout : public LinearLayout {
public:
    RowLayout() : LinearLayout(true) {}
};

} // namespace Engine
