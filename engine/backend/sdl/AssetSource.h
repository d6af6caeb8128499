#pragma once
// What the SDL renderer and mixer need to know about assets: records by id and the folder that holds
// their files. The app uses AssetListsSource over the context's AssetLists; tests fill records by hand.
#include "engine/io/Assets.h"

#include <string>
#include <string_view>

namespace Engine {

class IAssetSource {
public:
    virtual ~IAssetSource() = default;
    // Folder that relative asset file names are read from.
    virtual std::string Root() const = 0;
    virtual const SpriteAsset* Sprite(int id) const = 0;
    virtual const TextureAsset* Texture(int id) const = 0;
    virtual const ClipAsset* FindClip(std::string_view name) const = 0;
};

// The full path of an asset file: relative names are under the root, absolute ones are kept.
std::string AssetPath(const std::string& root, const std::string& file);

} // namespace Engine
