#pragma once
// The game's shader names mapped onto the engine's generic material kinds.
//
// A kind decides how a visual using the shader draws:
//   Plain          the sprite as it is
//   Flash          additive white overlay, amount from the "flash" property (0..1)
//   Grey           greyscale; with a "grey" property only while it is >= 0.5, else always
//   RadialFill     a 360 degree fill from the top, clockwise, amount from "fill" (0..1), tinted
//                  by "color"; drawn as geometry
//   HorizontalFill the left part of the sprite, amount from "fill" (0..1), as a clipped source rect
// Any kind also honours "flash" and "grey" properties when the shader maps them (Grey wins over
// Flash when both are on). Each shader maps some of its own property names onto these engine
// roles; the format in project.json is documented in engine/io/Project.h.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ShaderKind : std::uint8_t { Plain, Flash, Grey, RadialFill, HorizontalFill };

// What a shader property means to the engine.
enum class ShaderRole : std::uint8_t { Flash, Grey, Fill, Color, Count };

struct ShaderDef {
    std::string name;
    ShaderKind kind = ShaderKind::Plain;
    // Material property id (Material::Property) bound to each role, -1 when the shader has none.
    int roleProperty[static_cast<int>(ShaderRole::Count)] = {-1, -1, -1, -1};
    int Property(ShaderRole role) const { return roleProperty[static_cast<int>(role)]; }
};

class ShaderTable {
public:
    // Starts with the built-in entries (see ResetDefaults).
    ShaderTable();
    // "Custom/Sprite-MergeEntity" (Flash: "_Additive" flash, "_Decolor" grey),
    // "Custom/Sprite-FillAmount-Circle" (RadialFill: "_FillAmount" fill, "_ShowColor" color),
    // "Custom/Sprite-FillAmount-Horizon" (HorizontalFill: "_FillAmount" fill), "UIDeColorMat"
    // (Grey), and the plain "", "Sprites/Default", "UI/Default".
    void ResetDefaults();
    // Adds or replaces entries from project.json's "shaders" object. Bad entries are logged
    // (naming origin) and skipped; returns false if any was.
    bool Load(const nlohmann::json& shaders, std::string_view origin);
    void Set(ShaderDef def);
    // The entry for a shader name, or null.
    const ShaderDef* Find(std::string_view name) const;
    // Like Find, but an unknown name is logged (once per name).
    const ShaderDef* Resolve(std::string_view name) const;

    static bool ParseKind(std::string_view text, ShaderKind& out);
    static bool ParseRole(std::string_view text, ShaderRole& out);

private:
    std::vector<ShaderDef> defs;
    mutable std::vector<std::string> reported;
};

} // namespace Engine
