/*
 * Keeps the shader definitions in a flat list with unique names, searched linearly. ResetDefaults
 * fills it through Set, and Load lays the project's entries over it the same way, so a project can
 * redefine a built-in shader. Find and Resolve hand out pointers into the list, which stay valid
 * only until an entry is added or the table is reset.
 */
#include "engine/render/ShaderTable.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {
// Property names become ids here, so using a definition needs no string lookup. Roles not listed
// keep -1.
ShaderDef Def(std::string name, ShaderKind kind, std::initializer_list<std::pair<ShaderRole, const char*>> props) {
    ShaderDef d;
    d.name = std::move(name);
    d.kind = kind;
    for (auto& [role, prop] : props)
        d.roleProperty[static_cast<int>(role)] = Material::Property(prop);
    return d;
}
} // namespace

ShaderTable::ShaderTable() {
    ResetDefaults();
}

void ShaderTable::ResetDefaults() {
    defs.clear();
    // Forgetting the reported names lets Resolve warn about them again after a reset.
    reported.clear();
    // The entry with the empty name makes Resolve("") succeed without a warning.
    Set(Def("", ShaderKind::Plain, {}));
    Set(Def("Sprites/Default", ShaderKind::Plain, {}));
    Set(Def("UI/Default", ShaderKind::Plain, {}));
    Set(Def("Custom/Sprite-MergeEntity", ShaderKind::Flash,
            {{ShaderRole::Flash, "_Additive"}, {ShaderRole::Grey, "_Decolor"}}));
    Set(Def("Custom/Sprite-FillAmount-Circle", ShaderKind::RadialFill,
            {{ShaderRole::Fill, "_FillAmount"}, {ShaderRole::Color, "_ShowColor"}}));
    Set(Def("Custom/Sprite-FillAmount-Horizon", ShaderKind::HorizontalFill, {{ShaderRole::Fill, "_FillAmount"}}));
    Set(Def("UIDeColorMat", ShaderKind::Grey, {}));
}

// Replaces the whole definition and merges nothing: a project entry for
// "Custom/Sprite-MergeEntity" that gives only a kind loses the built-in "_Additive" and "_Decolor"
// mappings.
void ShaderTable::Set(ShaderDef def) {
    for (auto& d : defs) {
        if (d.name == def.name) {
            d = std::move(def);
            return;
        }
    }
    defs.push_back(std::move(def));
}

const ShaderDef* ShaderTable::Find(std::string_view name) const {
    for (auto& d : defs) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

const ShaderDef* ShaderTable::Resolve(std::string_view name) const {
    if (const ShaderDef* d = Find(name)) return d;
    if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
        reported.emplace_back(name);
        Log::Warn("Material: unknown shader \"{}\", drawn plainly", name);
    }
    return nullptr;
}

// The match is exact and case-sensitive, and out is left alone on failure. Kinds are capitalised,
// roles in ParseRole are lower case.
bool ShaderTable::ParseKind(std::string_view t, ShaderKind& out) {
    static constexpr std::pair<std::string_view, ShaderKind> Kinds[] = {
        {"Plain", ShaderKind::Plain},
        {"Flash", ShaderKind::Flash},
        {"Grey", ShaderKind::Grey},
        {"RadialFill", ShaderKind::RadialFill},
        {"HorizontalFill", ShaderKind::HorizontalFill},
    };
    for (auto& [name, kind] : Kinds) {
        if (name == t) {
            out = kind;
            return true;
        }
    }
    return false;
}

bool ShaderTable::ParseRole(std::string_view t, ShaderRole& out) {
    static constexpr std::pair<std::string_view, ShaderRole> Roles[] = {
        {"flash", ShaderRole::Flash},
        {"grey", ShaderRole::Grey},
        {"fill", ShaderRole::Fill},
        {"color", ShaderRole::Color},
    };
    for (auto& [name, role] : Roles) {
        if (name == t) {
            out = role;
            return true;
        }
    }
    return false;
}

bool ShaderTable::Load(const nlohmann::json& shaders, std::string_view origin) {
    // An explicit null counts as no entries, not as an error.
    if (shaders.is_null()) return true;
    if (!shaders.is_object()) {
        Log::Error("{}: \"shaders\" must be an object of shader name -> {{kind, properties}}", origin);
        return false;
    }
    bool ok = true;
    for (auto it = shaders.begin(); it != shaders.end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& entry = it.value();
        if (!entry.is_object()) {
            Log::Error("{}: shader \"{}\" must be an object", origin, name);
            ok = false;
            continue;
        }
        ShaderDef def;
        def.name = name;
        auto kind = entry.find("kind");
        // A missing kind leaves the default, Plain. The is_string test must come first, because
        // get<std::string>() throws on other types.
        if (kind != entry.end() && (!kind->is_string() || !ParseKind(kind->get<std::string>(), def.kind))) {
            Log::Error("{}: shader \"{}\" has an unknown kind {} (Plain, Flash, Grey, RadialFill, HorizontalFill)",
                       origin, name, kind->dump());
            ok = false;
            continue;
        }
        auto props = entry.find("properties");
        if (props != entry.end() && !props->is_object()) {
            Log::Error("{}: shader \"{}\": \"properties\" must map the shader's names to flash, grey, fill or color",
                       origin, name);
            ok = false;
            continue;
        }
        if (props != entry.end()) {
            // A bad property is skipped alone and the shader is still registered with the rest,
            // whereas a bad kind or a non-object "properties" drops the whole entry. If two
            // properties map to one role, the later in iteration wins: {"_A": "fill", "_B":
            // "fill"} keeps "_B".
            for (auto p = props->begin(); p != props->end(); ++p) {
                ShaderRole role;
                if (!p.value().is_string() || !ParseRole(p.value().get<std::string>(), role)) {
                    Log::Error("{}: shader \"{}\" property \"{}\" maps to {}, expected flash, grey, fill or color",
                               origin, name, p.key(), p.value().dump());
                    ok = false;
                    continue;
                }
                def.roleProperty[static_cast<int>(role)] = Material::Property(p.key());
            }
        }
        Set(std::move(def));
    }
    return ok;
}

} // namespace Engine
