#pragma once
// The resource tables and the manifest's named lists.
// Global tables (sprites, textures, clips, ...) give every resource an id; the manifest's named lists
// ("AllSprites", "AllEntitySprites", ...) are ordered lists of ids, indexed by the generated
// enumerations and searched by name (first match).
#include "engine/app/AppConfig.h"
#include "engine/base/Math.h"
#include "engine/base/Name.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct SpriteAsset {
    std::string name;
    std::string file;               // image file under the assets folder (empty: placeholder)
    int texture = -1;               // or a region of a texture
    Rect rect;                      // region in texture pixels (y down), when texture >= 0
    Vec2 size{100, 100};            // pixels
    Vec2 pivot{0.5f, 0.5f};         // 0..1 from the bottom-left
    float ppu = 100;                // pixels per world unit
    float border[4] = {0, 0, 0, 0}; // 9-slice insets in px: left, bottom, right, top
    std::string style; // placeholder look: "", "item", "cell", "border-left", "map", "frame", "particle"...
    // The name interned, as draw commands carry it (made on first use: interning it every frame showed).
    mutable Name key;
    const Name& Key() const { return key.empty() && !name.empty() ? key = Name(name) : key; }
};

struct TextureAsset {
    std::string name;
    std::string file;
    Vec2 size{256, 256};
    bool runtime = false; // loaded from a file at run time, not in the manifest
};

struct ClipAsset {
    std::string name;
    std::string file;
    float length = 1; // seconds
    bool music = false;
};

struct FramesAsset {
    std::string name;
    std::vector<int> sprites; // sprite ids, in play order
};

struct FontAsset {
    std::string name;
    std::vector<std::string> chain; // face files in fallback order; "file.ttc#1" picks a face
};

struct SkeletonAsset {
    std::string name;
    std::string picture;                     // sprite name drawn as the still picture
    std::map<std::string, float> animations; // name -> duration in seconds
    Vec2 size{200, 200};
    Vec2 offset{0, 0}; // where the still picture sits from the skeleton's origin, in pixels (y up)
};

struct MaterialAsset {
    std::string name;
    std::string shader;
    std::map<std::string, float> scalars;
    std::map<std::string, Color> colors;
};

struct TemplateAsset {
    std::string name;
    std::string file; // relative to the assets folder
};

struct TextAsset {
    std::string name; // for example "Config/entity"
    std::string file;
};

// Which global table a named list's ids point into.
enum class AssetKind { Template, Clip, Sprite, Texture, Frames, Font, Skeleton, Material, Text };

// An ordered list of ids into one of the global tables. An entry the manifest could not make sense of keeps its
// place (so that list indexes stay those of the generated enumerations) with id -1.
class NamedList {
public:
    const std::string& Name() const { return name; }
    AssetKind Kind() const { return kind; }
    int Size() const { return static_cast<int>(ids.size()); }
    // Id at a list index, -1 when out of range.
    int At(int index) const { return index >= 0 && index < Size() ? ids[static_cast<std::size_t>(index)] : -1; }
    const std::string& NameAt(int index) const;
    // Index of the first entry with that name, -1 when absent.
    int Find(std::string_view entryName) const;
    void Replace(int index, int id);
    int Append(std::string entryName, int id);

private:
    friend class AssetLists;
    std::string name;
    AssetKind kind = AssetKind::Sprite;
    std::vector<int> ids;
    std::vector<std::string> names;
};

class AssetLists {
public:
    AssetLists();
    // Reads <assets>/manifest.json. Loading a manifest replaces every table and list. Problems are logged with
    // the file, the entry and the reason, and give false; everything else still loads (a bad field takes its
    // default, an entry without a name keeps its list slot with id -1, a manifest that is not JSON loads nothing).
    // Relative files are under Root(); LoadManifestFile sets Root() to the manifest's folder.
    bool Configure(const AppConfig& cfg);
    bool LoadManifestFile(const std::string& path);
    bool LoadManifestText(std::string_view json, const std::string& origin);
    // Empties every table and list.
    void Clear();

    int AddSprite(SpriteAsset a);
    int AddTexture(TextureAsset a);
    int AddClip(ClipAsset a);
    int AddFrames(FramesAsset a);
    int AddFont(FontAsset a);
    int AddSkeleton(SkeletonAsset a);
    int AddMaterial(MaterialAsset a);
    int AddTemplate(TemplateAsset a);
    int AddText(TextAsset a);

    const SpriteAsset* Sprite(int id) const;
    const TextureAsset* Texture(int id) const;
    const ClipAsset* Clip(int id) const;
    const FramesAsset* Frames(int id) const;
    const FontAsset* Font(int id) const;
    const SkeletonAsset* Skeleton(int id) const;
    const MaterialAsset* Material(int id) const;
    const TemplateAsset* Template(int id) const;
    const TextAsset* Text(int id) const;

    // First entry with that name in the global table, -1 when absent.
    int FindSprite(std::string_view name) const;
    int FindTexture(std::string_view name) const;
    int FindClip(std::string_view name) const;
    int FindFrames(std::string_view name) const;
    int FindFont(std::string_view name) const;
    int FindSkeleton(std::string_view name) const;
    int FindMaterial(std::string_view name) const;
    int FindTemplate(std::string_view name) const;
    int FindText(std::string_view name) const;

    // A named list of the manifest ("AllSprites"...); an unknown name gives an empty list.
    const NamedList& List(std::string_view listName) const;
    // Creates an empty list of that kind when there is none (the kind is only used then).
    NamedList& MutableList(std::string_view listName, AssetKind kindIfNew = AssetKind::Sprite);
    std::vector<std::string> ListNames() const;
    // The kind of a manifest list name, nullopt for names the manifest does not know.
    static std::optional<AssetKind> KindOfList(std::string_view listName);

    // Folder that holds the assets (manifest, templates, art...).
    const std::string& Root() const { return root; }
    void SetRoot(std::string r) { root = std::move(r); }

private:
    // One global table: the records by id and the first id of each name.
    template <class T> struct Table {
        std::vector<T> items;
        std::map<std::string, int, std::less<>> byName;
        int Add(T a) {
            int id = static_cast<int>(items.size());
            byName.emplace(a.name, id);
            items.push_back(std::move(a));
            return id;
        }
        const T* Get(int id) const {
            return id >= 0 && id < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(id)] : nullptr;
        }
        int Find(std::string_view n) const {
            auto it = byName.find(n);
            return it == byName.end() ? -1 : it->second;
        }
        void Clear() {
            items.clear();
            byName.clear();
        }
    };

    std::string root;
    Table<SpriteAsset> sprites;
    Table<TextureAsset> textures;
    Table<ClipAsset> clips;
    Table<FramesAsset> frames;
    Table<FontAsset> fonts;
    Table<SkeletonAsset> skeletons;
    Table<MaterialAsset> materials;
    Table<TemplateAsset> templates;
    Table<TextAsset> texts;
    std::deque<NamedList> lists; // a deque keeps references to lists valid when one is added
};

} // namespace Engine
