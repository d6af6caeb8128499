/*
 * Adapts AssetLists to the IAssetSource interface by forwarding each lookup, so the SDL code need
 * not depend on where records come from.
 */
#pragma once
// Asset records from the context's AssetLists.
#include "engine/backend/sdl/AssetSource.h"

namespace Engine {

class AssetListsSource : public IAssetSource {
public:
    explicit AssetListsSource(const AssetLists& lists) : lists(lists) {}
    std::string Root() const override { return lists.Root(); }
    const SpriteAsset* Sprite(int id) const override { return lists.Sprite(id); }
    const TextureAsset* Texture(int id) const override { return lists.Texture(id); }
    const ClipAsset* FindClip(std::string_view name) const override;

private:
    // Held by reference: the lists must outlive this source.
    const AssetLists& lists;
};

} // namespace Engine
