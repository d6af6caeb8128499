#pragma once
// Project settings from <assets>/project.json. Keys:
//   "designSize":   [720, 1280]
//   "renderLayers": names of the render layers by node layer index (up to 32; "" for an unused
//                   slot). Default: ["Default", "GameDrag", "UI", "MiddleUI", "BackUI", "Map"].
//   "sortLayers":   sort layer names in draw order; a layer's id is its index, larger draws later.
//                   Default: "Default", "Cell", "CellBorder", "Entity", "EntityCover", "Cover",
//                   "EntitySelector", "ParticleBack", "Hint", "EntityFly", "HintFly", "EntityDrag",
//                   "Particle", "MapParticle", "UI1".."UI10", "Overlay".
//   "scenes":       the scene build list by index (index 0 is the splash)
//   "fontPaths":    folders searched for font files, in order; relative ones are under the assets folder
//   "fontAliases":  alias -> font name of the manifest: further names of a font (rich-text font tags)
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
// Each service reads the keys it needs from Raw() in its own Configure. A missing or unreadable file is logged
// and gives an empty object, so every service falls back to its defaults.
#include "engine/app/AppConfig.h"
#include "engine/base/Math.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ProjectSettings {
public:
    // Reads <assets>/project.json and hands the scene list to Ctx().scenes when a context is installed.
    bool Configure(const AppConfig& cfg);
    // The same from a given file or text; assetsRoot resolves relative font paths.
    bool LoadFile(const std::string& path, const std::string& assetsRoot);
    bool LoadText(std::string_view json, const std::string& origin, const std::string& assetsRoot);

    const nlohmann::json& Raw() const { return raw; }

    // Typed views; a missing key gives the default, a malformed one logs once (at load) and gives the default.
    Vec2 DesignSize() const { return designSize; }
    const std::vector<std::string>& SceneList() const { return scenes; }
    const std::vector<std::string>& FontPaths() const { return fontPaths; }

    static constexpr Vec2 DefaultDesignSize{720, 1280};

private:
    void ReadTypedKeys(const std::string& origin, const std::string& assetsRoot);

    nlohmann::json raw = nlohmann::json::object();
    Vec2 designSize = DefaultDesignSize;
    std::vector<std::string> scenes;
    std::vector<std::string> fontPaths{"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/wqy/"};
};

} // namespace Engine
