#pragma once
// A material: a shader (one of the kinds of ShaderTable) plus named scalar and colour properties.
// Property names are turned into ids once (Material::Property("_FillAmount")); ids are the same in
// every context and for the life of the process.
//
// Visuals share materials (RenderSystem::SharedMaterial) and take a private copy on the first
// write through Visual::OwnMaterial().
#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/ShaderTable.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

struct MaterialAsset;

// What a material makes of its properties when drawing.
struct MaterialLook {
    ShaderKind kind = ShaderKind::Plain;
    DrawEffect effect = DrawEffect::None;
    float effectValue = 0;
    float fill = 1;                   // RadialFill, HorizontalFill: 0..1
    Color fillColor = Color::White(); // RadialFill: the unfilled share's colour (times the visual's)
};

class Material {
public:
    // A plain material.
    Material();
    // Looks the shader up in the render system's table; an unknown one is logged once and the
    // material draws plainly.
    explicit Material(std::string_view shaderName);
    // From a manifest entry: its shader (or, when that is empty, the entry's own name, so a
    // material named like a shader entry such as "UIDeColorMat" works) and its values.
    static std::shared_ptr<Material> FromAsset(const MaterialAsset& asset);

    static int Property(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& ShaderName() const { return shader; }
    ShaderKind Kind() const { return def.kind; }
    bool IsKnownShader() const { return known; }

    void SetScalar(int id, float value);
    void SetScalar(std::string_view property, float value) { SetScalar(Property(property), value); }
    float Scalar(int id, float fallback = 0) const;
    float Scalar(std::string_view property, float fallback = 0) const { return Scalar(Property(property), fallback); }
    bool HasScalar(int id) const;
    void SetTint(int id, Color value);
    void SetTint(std::string_view property, Color value) { SetTint(Property(property), value); }
    Color Tint(int id, Color fallback = Color::White()) const;
    Color Tint(std::string_view property, Color fallback = Color::White()) const {
        return Tint(Property(property), fallback);
    }

    MaterialLook Look() const;
    // Writes the effect part of Look() into a command.
    void ApplyEffect(DrawCmd& cmd) const;

private:
    std::string name;
    std::string shader;
    ShaderDef def;
    bool known = true;
    std::vector<std::pair<int, float>> scalars;
    std::vector<std::pair<int, Color>> tints;
};

} // namespace Engine
