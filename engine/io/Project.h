#pragma once
// Placeholder until this service is written.
// Project settings from <assets>/project.json. Keys:
//   "designSize":   [720, 1280]
//   "renderLayers": names of the 32 render layers by index ("Default", "GameDrag", "UI", ...)
//   "sortLayers":   sort layer names in draw order ("Default", "Cell", ..., "Overlay")
//   "scenes":       the scene build list by index (index 0 is the splash)
//   "fontPaths":    folders searched for font files, in order
//   "shaders":      game shader name -> { "kind": "Flash"|"Grey"|"RadialFill"|"HorizontalFill"|..., "properties": { gameName: engineName } }
// Each service reads the keys it needs from Raw() in its own Configure.
#include "engine/app/AppConfig.h"

#include <nlohmann/json.hpp>

namespace Engine {

class ProjectSettings {
public:
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    const nlohmann::json& Raw() const { return raw; }

private:
    nlohmann::json raw = nlohmann::json::object();
};

} // namespace Engine
