/*
 * Turns layer names into the render system's numbers and keeps the answers in one map per kind of
 * layer. LayerOf and IdOf share Cached, which empties the map it is given when the render system's
 * address differs from the remembered one.
 */
#include "ui/UILayers.h"

#include "engine/app/Context.h"
#include "engine/render/RenderSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace Game {

namespace {

// The caches belong to one render system: a new one (a new app, a test) starts them afresh.
template <class Lookup>
int Cached(std::map<std::string, int, std::less<>>& cache, const void*& owner, std::string_view name, Lookup lookup) {
    const void* current = &*Engine::Ctx().render;
    if (owner != current) {
        cache.clear();
        owner = current;
    }
    // A -1 is kept like any other answer, so an unknown name is not looked up again either.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    int id = lookup(name);
    cache.emplace(std::string(name), id);
    return id;
}

} // namespace

int RenderLayers::LayerOf(std::string_view name) {
    static std::map<std::string, int, std::less<>> cache;
    static const void* owner = nullptr;
    return Cached(cache, owner, name, [](std::string_view n) { return Engine::Ctx().render->RenderLayerId(n); });
}

int SortingLayers::IdOf(std::string_view name) {
    static std::map<std::string, int, std::less<>> cache;
    static const void* owner = nullptr;
    return Cached(cache, owner, name, [](std::string_view n) { return Engine::Ctx().render->SortLayerId(n); });
}

std::string SortingLayers::UILayerName(int layer) {
    // 0 becomes 1 and gives "UI1"; 14 becomes 11 and gives "Overlay".
    layer = std::clamp(layer, 1, UILayerCount);
    return layer == UILayerCount ? std::string("Overlay") : fmt::format("UI{0}", layer);
}

const std::array<int, SortingLayers::UILayerCount>& SortingLayers::UILayers() {
    // One shared array is refilled on each call, so a reference handed out earlier shows the
    // numbers of the latest call.
    static std::array<int, UILayerCount> ids{};
    for (int i = 0; i < UILayerCount; ++i)
        ids[static_cast<std::size_t>(i)] = IdOf(UILayerName(i + 1));
    return ids;
}

} // namespace Game
