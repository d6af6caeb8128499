#pragma once
// The one place where the game finds its resources: templates of scene objects (every screen, widget and
// particle effect), audio clips, sprites, textures, skeletal-animation data, frame sequences and fonts.
//
// The resources are the named lists of the asset manifest (assets/manifest.json, read into Ctx().assets):
// "AllPrefabs", "AllAudios", "MakeOverAudios", "AllSprites", "AllTextures", "AllEntitySprites", "AllCellSprites",
// "AllMapBlocks", "AllMapBuildings", "AllMapDecorates", "AllSkeletons", "AllFrames", "LanguageFonts", "DescFonts"
// and "NumFont". Nothing is loaded on demand and nothing is released. Callers name a resource by a member of
// the generated enumerations (gen/ResName.h: PrefabName, AudioName, SpriteName, TextureName, whose value is
// the entry's index in AllPrefabs, AllAudios, AllSprites or AllTextures) or by its name; name lookups take the
// first entry of that name that holds a resource.
//
// Sprites, textures and frame sequences are answered as AssetLists ids (what SetSpriteId, SetTextureId and
// SetFramesId take), -1 for none; clips as the engine's SoundClip; templates, skeletons and fonts as their
// manifest records.
//
// On desktop builds the external resource loader replaces or appends entries of these lists at start-up
// (NamedList::Replace / Append on Ctx().assets->MutableList(...)) and sets ExternalBackGround, before the first
// board is built: the entity-sprite index is built at the first GetEntitySprite and never again.
#include "gen/ResName.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Material;
class NamedList;
class Node;
struct FontAsset;
struct SkeletonAsset;
struct TemplateAsset;
} // namespace Engine

namespace Game {

// A component of the main scene. When it is created it stores itself in the static Instance slot; from its
// first frame on its scene object is kept across scene loads.
// ResMgr moves onto ComponentSingleton<ResMgr> (core/Singleton.h) once that lands; Instance() keeps its meaning.
class ResMgr : public Engine::Component {
public:
    // The list names of the manifest.
    static constexpr std::string_view AllPrefabs = "AllPrefabs";
    static constexpr std::string_view AllAudios = "AllAudios";
    static constexpr std::string_view MakeOverAudios = "MakeOverAudios";
    static constexpr std::string_view AllSprites = "AllSprites";
    static constexpr std::string_view AllTextures = "AllTextures";
    static constexpr std::string_view AllEntitySprites = "AllEntitySprites";
    static constexpr std::string_view AllCellSprites = "AllCellSprites";
    static constexpr std::string_view AllMapBlocks = "AllMapBlocks";
    static constexpr std::string_view AllMapBuildings = "AllMapBuildings";
    static constexpr std::string_view AllMapDecorates = "AllMapDecorates";
    static constexpr std::string_view AllSkeletons = "AllSkeletons";
    static constexpr std::string_view AllFrames = "AllFrames";
    static constexpr std::string_view LanguageFonts = "LanguageFonts";
    static constexpr std::string_view DescFonts = "DescFonts";
    static constexpr std::string_view NumFont = "NumFont";

    // The live manager; null before the main scene made one and once it is destroyed.
    static ResMgr* Instance();

    // Templates: the entry at that index, null when out of range. By name: always null (templates are found
    // only through PrefabName).
    const Engine::TemplateAsset* GetPrefab(PrefabName name) const;
    const Engine::TemplateAsset* GetPrefab(std::string_view name) const;
    // Spawns the template under parent (Templates::Spawn); null when the member names no entry. A template
    // whose file is not there spawns the engine's logged placeholder.
    Engine::Node* Spawn(PrefabName name, Engine::Node* parent) const;

    // Clips: none when out of range or not in the list.
    std::optional<Engine::SoundClip> GetAudio(AudioName name) const;
    std::optional<Engine::SoundClip> GetAudio(std::string_view name) const;

    // Sprite ids. Out of range: the SPRITE_COMMON_NULL sprite.
    int GetSprite(SpriteName name) const;
    // The picture of a board item by name; an empty or unknown name gives the SPRITE_COMMON_NULL sprite. The
    // first call with a name builds the entity-sprite index (first entry of a name wins). The flag has no effect.
    int GetEntitySprite(std::string_view name, bool flag = false);
    // A board cell's picture: "<prefix>_<name>" when the prefix is not empty and there is one, else "<name>",
    // else the SPRITE_COMMON_NULL sprite.
    int GetCellSprite(std::string_view name, std::string_view prefix) const;
    // The town map's pieces by name, -1 when absent. GetMapDecorateSprite logs "Load Decorate <name>" first.
    int GetMapTileSprite(std::string_view name) const;
    int GetMapBuildingSprite(std::string_view name) const;
    int GetMapDecorateSprite(std::string_view name) const;

    // Texture ids: -1 when out of range. By name: the entry "<prefix>_<name>" when the prefix is not empty,
    // else "<name>" (no fallback from one to the other).
    int GetTexture(TextureName name) const;
    int GetTexture(std::string_view name, std::string_view prefix) const;

    // Skeletal-animation data by name; null when absent.
    const Engine::SkeletonAsset* GetSkeletonData(std::string_view name) const;
    // A frame sequence's id by name (its sprites: Ctx().assets->Frames(id)->sprites); -1 when absent.
    int GetFrames(std::string_view name) const;

    // The font of a language number (LanguageFonts, or DescFonts for descriptive texts); null when the
    // language has no entry.
    const Engine::FontAsset* GetLanguageFont(int language, bool descFont = false) const;
    const Engine::FontAsset* GetNumFont() const;

    // A texture id set by the external resource loader; -1 unless it set one.
    int ExternalBackGround() const { return externalBackGround; }
    void SetExternalBackGround(int textureId) { externalBackGround = textureId; }

    // The material that shows an interface picture without colour; made on first use.
    std::shared_ptr<Engine::Material> UIDeColorMat();

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    int NullSprite() const;
    void BuildEntitySpriteIndex();

    int externalBackGround = -1;
    std::shared_ptr<Engine::Material> deColorMat;
    std::map<std::string, int, std::less<>> entitySprites;
    bool entitySpritesBuilt = false;
};

} // namespace Game
