#pragma once
// Placeholder until this service is written.
// Project settings from <assets>/project.json. Keys:
//   "designSize":   [720, 1280]
//   "renderLayers": names of the render layers by node layer index (up to 32; "" for an unused
//                   slot). Default: ["Default", "GameDrag", "UI", "MiddleUI", "BackUI", "Map"].
//   "sortLayers":   sort layer names in draw order; a layer's id is its index, larger draws later.
//                   Default: "Default", "Cell", "CellBorder", "Entity", "EntityCover", "Cover",
//                   "EntitySelector", "ParticleBack", "Hint", "EntityFly", "HintFly", "EntityDrag",
//                   "Particle", "MapParticle", "UI1".."UI10", "Overlay".
//   "scenes":       the scene build list by index (index 0 is the splash)
//   "fontPaths":    folders searched for font files, in order
//   "shaders":      game shader (or material) name -> how the engine draws it:
//                     { "kind": "Plain"|"Flash"|"Grey"|"RadialFill"|"HorizontalFill",
//                       "properties": { "<the shader's property name>": "flash"|"grey"|"fill"|"color" } }
//                   "kind" defaults to Plain, "properties" to none. Entries add to (or replace)
//                   the built-in ones:
//                     "Custom/Sprite-MergeEntity":       Flash, {"_Additive": "flash", "_Decolor": "grey"}
//                     "Custom/Sprite-FillAmount-Circle": RadialFill, {"_FillAmount": "fill", "_ShowColor": "color"}
//                     "Custom/Sprite-FillAmount-Horizon": HorizontalFill, {"_FillAmount": "fill"}
//                     "UIDeColorMat":                    Grey
//                     "", "Sprites/Default", "UI/Default": Plain
//                   (engine/render/ShaderTable.h says what each kind and role does.)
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
