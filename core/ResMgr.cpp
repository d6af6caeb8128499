/*
 * Turns a resource's enumerator or name into an id, a clip or a manifest record through the named
 * lists of the engine's assets. Enumerators index a list directly, while names go through a linear
 * scan, except entity sprites, which use a map filled once. The lists are fetched again on each
 * call, so a replaced entry shows at the next lookup but not in that map. Creation and destruction
 * of the component set and clear the one static slot that Instance() reads.
 */
#include "core/ResMgr.h"

#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

#include <fmt/format.h>

namespace Game {

namespace {

Engine::Ref<ResMgr>& Slot() {
    static Engine::Ref<ResMgr> slot;
    return slot;
}

const Engine::NamedList& List(std::string_view name) {
    return Engine::Ctx().assets->List(name);
}

// The id of the first entry of that name that holds a resource, -1 when there is none.
int FirstPresent(const Engine::NamedList& list, std::string_view name) {
    for (int i = 0; i < list.Size(); ++i) {
        // An entry with a negative id is passed over even when its name matches: for ids -1, 7, 9
        // all under the same name the answer is 7.
        if (list.At(i) >= 0 && list.NameAt(i) == name) return list.At(i);
    }
    return -1;
}

std::string Prefixed(std::string_view prefix, std::string_view name) {
    return fmt::format("{0}_{1}", prefix, name);
}

} // namespace

ResMgr* ResMgr::Instance() {
    return Slot().Get();
}

void ResMgr::OnCreated() {
    Slot() = this;
}

// Not while the scene that holds it is still being built and activated: moving the node then would cut into
// that activation.
void ResMgr::OnStarted() {
    Engine::Ctx().scenes->KeepAcrossLoads(GetNode());
}

void ResMgr::OnDestroyed() {
    // If another manager has taken the slot since, it stays registered when this older one goes.
    if (Slot().Get() == this) Slot().Reset();
}

const Engine::TemplateAsset* ResMgr::GetPrefab(PrefabName name) const {
    // The enumerator's value is the list index, so the generated enumeration and the manifest list
    // must keep the same order.
    return Engine::Ctx().assets->Template(List(AllPrefabs).At(static_cast<int>(name)));
}

const Engine::TemplateAsset* ResMgr::GetPrefab(std::string_view) const {
    return nullptr;
}

Engine::Node* ResMgr::Spawn(PrefabName name, Engine::Node* parent) const {
    const Engine::TemplateAsset* t = GetPrefab(name);
    if (!t) return nullptr;
    return Engine::Ctx().templates->Spawn(t->name, parent);
}

std::optional<Engine::SoundClip> ResMgr::GetAudio(AudioName name) const {
    int id = List(AllAudios).At(static_cast<int>(name));
    if (id < 0) return std::nullopt;
    return Engine::Ctx().audio->Clip(id);
}

std::optional<Engine::SoundClip> ResMgr::GetAudio(std::string_view name) const {
    int id = FirstPresent(List(AllAudios), name);
    if (id < 0) return std::nullopt;
    return Engine::Ctx().audio->Clip(id);
}

int ResMgr::NullSprite() const {
    return List(AllSprites).At(static_cast<int>(SpriteName::SPRITE_COMMON_NULL));
}

int ResMgr::GetSprite(SpriteName name) const {
    const Engine::NamedList& sprites = List(AllSprites);
    int index = static_cast<int>(name);
    // Only an index outside the list gets the null sprite; an entry inside it that holds no
    // resource is returned as it stands, negative id included.
    if (index < 0 || index >= sprites.Size()) return NullSprite();
    return sprites.At(index);
}

void ResMgr::BuildEntitySpriteIndex() {
    // A flag of its own, not a test for an empty map, so a list without usable entries is not
    // scanned again on every lookup.
    entitySpritesBuilt = true;
    const Engine::NamedList& list = List(AllEntitySprites);
    for (int i = 0; i < list.Size(); ++i) {
        // Entries without a resource stay out, or they would claim the name and block a later
        // entry that has one.
        if (list.At(i) >= 0) entitySprites.emplace(list.NameAt(i), list.At(i)); // keeps the first of a name
    }
}

int ResMgr::GetEntitySprite(std::string_view name, bool) {
    if (name.empty()) return NullSprite();
    if (!entitySpritesBuilt) BuildEntitySpriteIndex();
    auto it = entitySprites.find(name);
    return it == entitySprites.end() ? NullSprite() : it->second;
}

int ResMgr::GetCellSprite(std::string_view name, std::string_view prefix) const {
    const Engine::NamedList& cells = List(AllCellSprites);
    if (!prefix.empty()) {
        // A prefixed entry without a resource counts as absent too, so the plain name is still
        // tried.
        if (int id = FirstPresent(cells, Prefixed(prefix, name)); id >= 0) return id;
    }
    if (int id = FirstPresent(cells, name); id >= 0) return id;
    return NullSprite();
}

int ResMgr::GetMapTileSprite(std::string_view name) const {
    return FirstPresent(List(AllMapBlocks), name);
}

int ResMgr::GetMapBuildingSprite(std::string_view name) const {
    return FirstPresent(List(AllMapBuildings), name);
}

int ResMgr::GetMapDecorateSprite(std::string_view name) const {
    Engine::Log::Info("Load Decorate {0}", name);
    return FirstPresent(List(AllMapDecorates), name);
}

int ResMgr::GetTexture(TextureName name) const {
    return List(AllTextures).At(static_cast<int>(name));
}

int ResMgr::GetTexture(std::string_view name, std::string_view prefix) const {
    const Engine::NamedList& textures = List(AllTextures);
    return prefix.empty() ? FirstPresent(textures, name) : FirstPresent(textures, Prefixed(prefix, name));
}

const Engine::SkeletonAsset* ResMgr::GetSkeletonData(std::string_view name) const {
    // An unknown name reaches Skeleton as -1, and its null answer is passed on.
    return Engine::Ctx().assets->Skeleton(FirstPresent(List(AllSkeletons), name));
}

int ResMgr::GetFrames(std::string_view name) const {
    return FirstPresent(List(AllFrames), name);
}

const Engine::FontAsset* ResMgr::GetLanguageFont(int language, bool descFont) const {
    return Engine::Ctx().assets->Font(List(descFont ? DescFonts : LanguageFonts).At(language));
}

const Engine::FontAsset* ResMgr::GetNumFont() const {
    return Engine::Ctx().assets->Font(List(NumFont).At(0));
}

std::shared_ptr<Engine::Material> ResMgr::UIDeColorMat() {
    // All callers share this one material, so a change made to it shows wherever it is used. A
    // null result is not remembered: the next call asks again.
    if (!deColorMat) deColorMat = Engine::Ctx().render->SharedMaterial("UIDeColorMat");
    return deColorMat;
}

} // namespace Game
