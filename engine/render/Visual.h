#pragma once
// Base of everything drawn in the world through a camera: sprites, labels, particles, trails,
// skeleton placeholders. Sort layer (a name from the project's sort layers; id = index, larger
// draws later), sort order (-32768..32767, larger draws later), enabled (the component's own
// flag) and a material, shared or owned.
#include "engine/render/Drawable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Material;

class Visual : public Component, public IDrawable {
public:
    static constexpr int MinSortOrder = -32768;
    static constexpr int MaxSortOrder = 32767;

    Visual();
    ~Visual() override;

    int SortLayer() const { return sortLayer; }
    // Out-of-range ids are logged and ignored.
    void SetSortLayer(int id);
    // An unknown name is logged and ignored; returns whether it was set.
    bool SetSortLayer(std::string_view name);
    const std::string& SortLayerName() const;
    int SortOrder() const { return sortOrder; }
    // Clamped to -32768..32767.
    void SetSortOrder(int order);

    // The material this visual draws with: its own copy when it has one, else the shared one
    // (null: plain).
    const Material* GetMaterial() const;
    const std::shared_ptr<Material>& SharedMaterial() const { return shared; }
    // Shares a material and drops any own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // By manifest name (see RenderSystem::SharedMaterial); an empty name clears it.
    bool SetMaterial(std::string_view name);
    // Copy-on-write: the first call copies the shared material (or makes a plain one) into this
    // visual's own material; later calls return the same copy. Never null.
    Material* OwnMaterial();
    bool HasOwnMaterial() const { return own != nullptr; }

    // IDrawable
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return IsActiveAndEnabled() && HasContent(); }
    int DrawSortLayer() const override { return sortLayer; }
    int DrawSortOrder() const override { return sortOrder; }

    template <class V> void Fields(V& v) {
        v("sortLayer", sortLayerName);
        v("sortOrder", sortOrder);
        v("material", material);
    }
    void OnFieldsLoaded() override;

protected:
    // False: nothing to draw this frame.
    virtual bool HasContent() const { return true; }
    // The material's effect (flash, grey) into a command.
    void ApplyMaterial(DrawCmd& cmd) const;

private:
    int sortLayer = 0;
    int sortOrder = 0;
    std::string sortLayerName;
    MaterialRef material;
    std::shared_ptr<Material> shared;
    std::shared_ptr<Material> own;
};

} // namespace Engine
