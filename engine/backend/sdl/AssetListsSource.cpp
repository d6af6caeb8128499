/*
 * Looks clips up by name in two steps; a negative id becomes null.
 */
#include "engine/backend/sdl/AssetListsSource.h"

namespace Engine {

const ClipAsset* AssetListsSource::FindClip(std::string_view name) const {
    int id = lists.FindClip(name);
    return id >= 0 ? lists.Clip(id) : nullptr;
}

} // namespace Engine
