/*
 * Resolves a shader name to a definition, stores property values by id, and condenses both into
 * the look used for drawing. The definition says which property id fills each role (flash, grey,
 * fill, colour); Look reads those ids from the material's own values and falls back to a default
 * for values never set. The name-to-id table is shared by all materials in the process.
 */
#include "engine/render/Material.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/render/RenderSystem.h"

#include <map>

namespace Engine {

namespace {
struct PropertyNames {
    std::map<std::string, int, std::less<>> ids;
    std::vector<std::string> names;
};
// Built on first use, so static initialisers elsewhere may already ask for ids.
PropertyNames& Names() {
    static PropertyNames table;
    return table;
}
} // namespace

int Material::Property(std::string_view n) {
    auto& t = Names();
    auto it = t.ids.find(n);
    if (it != t.ids.end()) return it->second;
    // Ids are dense indices into names: the first name gets 0, the next 1. Entries are never
    // removed, which keeps ids stable.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(n);
    t.ids.emplace(std::string(n), id);
    return id;
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    auto& t = Names();
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<std::size_t>(id)] : none;
}

Material::Material() = default;

Material::Material(std::string_view shaderName) : shader(shaderName) {
    const ShaderDef* d = nullptr;
    if (HasContext() && Ctx().render) {
        d = Ctx().render->Shaders().Resolve(shaderName);
    } else {
        // Without a render system, materials share this one table, so they can be built outside a
        // running context.
        static const ShaderTable builtIn;
        d = builtIn.Resolve(shaderName);
    }
    if (d) {
        def = *d;
    } else {
        known = false;
        def = ShaderDef{};
        def.name = shader;
    }
}

std::shared_ptr<Material> Material::FromAsset(const MaterialAsset& asset) {
    auto m = std::make_shared<Material>(asset.shader.empty() ? std::string_view(asset.name) : asset.shader);
    m->name = asset.name;
    for (auto& [prop, value] : asset.scalars)
        m->SetScalar(prop, value);
    for (auto& [prop, value] : asset.colors)
        m->SetTint(prop, value);
    return m;
}

void Material::SetScalar(int id, float value) {
    if (id < 0) return;
    // A linear search over a small list; updating in place keeps one entry per id, which the
    // getters rely on as they return the first match.
    for (auto& [k, v] : scalars) {
        if (k == id) {
            v = value;
            return;
        }
    }
    scalars.emplace_back(id, value);
}

float Material::Scalar(int id, float fallback) const {
    for (auto& [k, v] : scalars) {
        if (k == id) return v;
    }
    return fallback;
}

bool Material::HasScalar(int id) const {
    for (auto& [k, v] : scalars) {
        if (k == id) return true;
    }
    return false;
}

void Material::SetTint(int id, Color value) {
    if (id < 0) return;
    for (auto& [k, v] : tints) {
        if (k == id) {
            v = value;
            return;
        }
    }
    tints.emplace_back(id, value);
}

Color Material::Tint(int id, Color fallback) const {
    for (auto& [k, v] : tints) {
        if (k == id) return v;
    }
    return fallback;
}

MaterialLook Material::Look() const {
    MaterialLook look;
    look.kind = def.kind;
    int flashProp = def.Property(ShaderRole::Flash);
    int greyProp = def.Property(ShaderRole::Grey);
    float flash = flashProp >= 0 ? Clamp01(Scalar(flashProp)) : 0.f;
    // A grey property, when the shader has one, decides alone, with 0.5 and up meaning on;
    // otherwise the shader kind does. Grey wins over flash, since a command carries a single
    // effect.
    bool grey = greyProp >= 0 ? Scalar(greyProp) >= 0.5f : def.kind == ShaderKind::Grey;
    if (grey) {
        look.effect = DrawEffect::Grey;
        look.effectValue = 1;
    } else if (flash > 0) {
        look.effect = DrawEffect::Flash;
        look.effectValue = flash;
    }
    int fillProp = def.Property(ShaderRole::Fill);
    // An unset fill counts as full, while an unset flash above counts as 0, so an untouched
    // material draws normally.
    if (fillProp >= 0) look.fill = Clamp01(Scalar(fillProp, 1.f));
    int colorProp = def.Property(ShaderRole::Color);
    if (colorProp >= 0) look.fillColor = Tint(colorProp);
    return look;
}

void Material::ApplyEffect(DrawCmd& cmd) const {
    MaterialLook look = Look();
    cmd.effect = look.effect;
    cmd.effectValue = look.effectValue;
}

} // namespace Engine
