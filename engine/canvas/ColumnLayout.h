#pragma once
// Children top to bottom (see LinearLayout).
#include "engine/canvas/LinearLayout.h"

namespace Engine {

class ColumnLayout : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(false) {}
};

} // namespace Engine
