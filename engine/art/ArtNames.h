#pragma once
// The pictures the manifest names, for the tools and checks of the picture tables.
#include "engine/base/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetLists;

struct PictureRecord {
    std::string name;
    Vec2 size{100, 100}; // record pixels
    bool texture = false;
    bool sliced = false; // a sprite with 9-slice borders
};

// Every sprite and texture record of the manifest, sprites first, in table order; a record drawn from an image
// file or a texture region is left out (it needs no recipe).
std::vector<PictureRecord> ManifestPictures(const AssetLists& lists);
// The record of a name (sprites first), or a 100 x 100 sprite record when the manifest has none.
PictureRecord FindPictureRecord(const AssetLists& lists, std::string_view name);
// The series of a named list ("bake_1", "bake_2"... -> "bake"), in order of first appearance, each with its
// names in level order.
std::vector<std::vector<std::string>> ListSeries(const AssetLists& lists, std::string_view listName);

} // namespace Engine
