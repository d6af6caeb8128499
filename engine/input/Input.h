#pragma once
// Placeholder until this service is written.
#include "engine/input/InputFrame.h"

namespace Engine {

class Input {
public:
    void BeginFrame() {}
    InputFrame& Raw() { return raw; }
    void Process() {}
private:
    InputFrame raw;
};

} // namespace Engine
