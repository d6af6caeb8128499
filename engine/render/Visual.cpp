#include "engine/render/Visual.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

Visual::Visual() = default;
Visual::~Visual() = default;

void Visual::SetSortLayer(int id) {
    auto& render = *Ctx().render;
    if (id < 0 || id >= render.SortLayerCount()) {
        Log::Error("Visual {}: no sort layer {}", Describe(), id);
        return;
    }
    sortLayer = id;
    sortLayerName = render.SortLayerName(id);
}

bool Visual::SetSortLayer(std::string_view name) {
    int id = Ctx().render->FindSortLayer(name);
    if (id < 0) {
        Log::Error("Visual {}: unknown sort layer \"{}\"", Describe(), name);
        return false;
    }
    sortLayer = id;
    sortLayerName = std::string(name);
    return true;
}

const std::string& Visual::SortLayerName() const {
    return Ctx().render->SortLayerName(sortLayer);
}

void Visual::SetSortOrder(int order) {
    sortOrder = Clamp(order, MinSortOrder, MaxSortOrder);
}

const Material* Visual::GetMaterial() const {
    return own ? own.get() : shared.get();
}

void Visual::SetSharedMaterial(std::shared_ptr<Material> m) {
    shared = std::move(m);
    own.reset();
    material.name = shared ? shared->Name() : std::string();
    material.id = -1;
}

bool Visual::SetMaterial(std::string_view name) {
    if (name.empty()) {
        SetSharedMaterial(nullptr);
        return true;
    }
    auto m = Ctx().render->SharedMaterial(name);
    if (!m) return false;
    SetSharedMaterial(std::move(m));
    return true;
}

Material* Visual::OwnMaterial() {
    if (!own) own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
    return own.get();
}

void Visual::ApplyMaterial(DrawCmd& cmd) const {
    if (const Material* m = GetMaterial()) m->ApplyEffect(cmd);
}

void Visual::OnFieldsLoaded() {
    sortOrder = Clamp(sortOrder, MinSortOrder, MaxSortOrder);
    if (sortLayerName.empty()) {
        sortLayer = 0;
    } else if (!SetSortLayer(std::string_view(sortLayerName))) {
        sortLayer = 0;
    }
    own.reset();
    shared.reset();
    if (!material.name.empty() || material.id >= 0) {
        const MaterialAsset* a = Ctx().assets->Material(material.id);
        std::string name = a ? a->name : material.name;
        shared = Ctx().render->SharedMaterial(name);
        if (!shared) Log::Error("Visual {}: material \"{}\" not found, drawn plainly", Describe(), name);
    }
}

} // namespace Engine
