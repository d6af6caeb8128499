#pragma once
#include "engine/render/DrawList.h"

#include <string>

namespace Engine {

// Draws (or records) one frame's draw list.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Submit(const DrawList& list) = 0;
    // Writes the last submitted frame as PNG; false (and a log line) when this renderer cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

} // namespace Engine
