/*
 * Reads picture names and sizes out of the asset lists and groups numbered names into series.
 * Sprites and textures are both reduced to the same record, so callers can treat them alike.
 * Nothing is cached; each call walks the lists again.
 */
#include "engine/art/ArtNames.h"

#include "engine/io/Assets.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace Engine {

namespace {

PictureRecord FromSprite(const SpriteAsset& s) {
    PictureRecord r;
    r.name = s.name;
    r.size = s.size;
    // One border above zero is enough to count as sliced.
    r.sliced = s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0;
    return r;
}

PictureRecord FromTexture(const TextureAsset& t) {
    PictureRecord r;
    r.name = t.name;
    r.size = t.size;
    r.texture = true;
    return r;
}

// "bake_12" -> ("bake", 12); a name without a trailing number is a series of its own at level 0.
std::pair<std::string, int> SplitLevel(const std::string& name) {
    std::size_t us = name.rfind('_');
    // Refuses a trailing underscore and more than eight digits, so the number stays at or below
    // 99,999,999 and fits an int. For "bake_12" the underscore is at 4 and 7 - 4 = 3 passes.
    if (us == std::string::npos || us + 1 >= name.size() || name.size() - us > 9) return {name, 0};
    int v = 0;
    for (std::size_t i = us + 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return {name, 0};
        v = v * 10 + (name[i] - '0');
    }
    return {name.substr(0, us), v};
}

} // namespace

std::vector<PictureRecord> ManifestPictures(const AssetLists& lists) {
    std::vector<PictureRecord> out;
    // Ids run from 0 without gaps; the first null record ends the walk.
    for (int id = 0; const SpriteAsset* s = lists.Sprite(id); ++id) {
        if (s->file.empty() && s->texture < 0) out.push_back(FromSprite(*s));
    }
    for (int id = 0; const TextureAsset* t = lists.Texture(id); ++id) {
        if (t->file.empty()) out.push_back(FromTexture(*t));
    }
    return out;
}

PictureRecord FindPictureRecord(const AssetLists& lists, std::string_view name) {
    if (const SpriteAsset* s = lists.Sprite(lists.FindSprite(name))) return FromSprite(*s);
    if (const TextureAsset* t = lists.Texture(lists.FindTexture(name))) return FromTexture(*t);
    PictureRecord r;
    r.name = std::string(name);
    return r;
}

std::vector<std::vector<std::string>> ListSeries(const AssetLists& lists, std::string_view listName) {
    const NamedList& list = lists.List(listName);
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::pair<int, std::string>>> series;
    for (int i = 0; i < list.Size(); ++i) {
        const std::string& name = list.NameAt(i);
        if (name.empty()) continue;
        auto [prefix, level] = SplitLevel(name);
        auto& levels = series[prefix];
        // Empty means the prefix is new, as each pass adds a name right after this test.
        if (levels.empty()) order.push_back(prefix);
        levels.emplace_back(level, name);
    }
    std::vector<std::vector<std::string>> out;
    for (const std::string& prefix : order) {
        auto& levels = series[prefix];
        // Sorts by number, so "bake_2" precedes "bake_10". Equal levels, such as "bake_1" and
        // "bake_01", keep their list order.
        std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> names;
        for (auto& [level, name] : levels)
            names.push_back(name);
        out.push_back(std::move(names));
    }
    return out;
}

} // namespace Engine
