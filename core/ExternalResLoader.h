#pragma once
// Designers' replacement pictures and sounds, read once at start-up on desktop builds.
//
// The loader reads every accepted file of a fixed set of folders next to the assets folder (under
// Ctx().files->ExternalRoot()) and puts it into the resource manager's lists: textures and clips replace the entry
// of the same name, sprites replace it or, for the board's and the map's lists, are appended. The key of a file
// is its name without folder and ending; files in sub-folders count too.
//
// Only those folders are read: a folder or file that leads outside its folder (a symbolic link out, "..", an
// absolute path handed to LoadFile) is refused and logged. A file whose picture or sound header cannot be read
// is skipped with a log line. Missing folders are created and read as empty.
//
//   RoutineTask::Get()->Run(ExternalResLoader::LoadAll());   // the start-up waits while Loading() is set
#include "engine/anim/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

class ExternalResLoader {
public:
    // The folders, relative to the parent of the assets folder.
    static constexpr std::string_view ExternalPic = "/ExternalPic/";
    static constexpr std::string_view ExternalAudio = "/ExternalAudio/";
    static constexpr std::string_view ExternalSprite = "/ExternalSprite/";
    static constexpr std::string_view ExternalEntitySprite = "/ExternalEntitySprite/";
    static constexpr std::string_view ExternalEntitySpriteTemp = "/ExternalEntitySpriteTemp/";
    static constexpr std::string_view ExternalCellSprites = "/ExternalCellSprites/";
    static constexpr std::string_view ExternalBackGround = "/ExternalBackGround/";
    static constexpr std::string_view ExternalMapTile = "/ExternalMapRes/MapTile/";
    static constexpr std::string_view ExternalMapBuilding = "/ExternalMapRes/MapBuilding/";
    static constexpr std::string_view ExternalMapDecorate = "/ExternalMapRes/MapDecorate/";

    // What is done with one loaded file.
    enum class Handler {
        Texture,      // AllTextures: replace
        Audio,        // AllAudios: replace
        Sprite,       // AllSprites: replace only
        EntitySprite, // AllEntitySprites: replace or add
        CellSprite,   // AllCellSprites: replace or add
        BackGround,   // ResMgr::ExternalBackGround
        MapTile,      // AllMapBlocks: replace or add
        MapBuilding,  // AllMapBuildings: replace or add
        MapDecorate,  // AllMapDecorates: replace or add
    };

    struct Folder {
        std::string_view folder;
        std::vector<std::string_view> endings;
        Handler handler;
    };
    // The folders in the order they are read.
    static const std::vector<Folder>& Folders();

    // Called with the full path of a loaded file and its key.
    using FileHandler = std::function<void(const std::string& path, const std::string& key)>;

    // Set while LoadAll runs.
    static bool Loading() { return loading; }
    static void SetLoading(bool value) { loading = value; }

    // Reads every folder of Folders() in order; Loading() is set meanwhile (also cleared when the routine is
    // stopped).
    static Engine::Routine LoadAll();
    // Loads every accepted file of one folder (a name of Folders() or another folder under the external root)
    // and hands each to handler.
    static Engine::Routine LoadFolder(std::string folder, FileHandler handler, std::vector<std::string> endings);
    // Loads one file, which must lie inside one of the folders of Folders(), and calls handler (none: nothing).
    static Engine::Routine LoadFile(std::string path, FileHandler handler);

    // True when endings is empty or the lower-case path ends with one of them.
    static bool HasEnding(std::string_view path, const std::vector<std::string>& endings);
    // The handler of a kind, storing into the lists of Ctx().assets and the live ResMgr.
    static FileHandler HandlerFor(Handler handler);
    // The full path of a folder under the external root ("" when there is no external root).
    static std::string FullFolder(std::string_view folder);
    // True when path (after resolving "..", "." and symbolic links) lies inside dir (also resolved).
    static bool IsInside(const std::string& dir, const std::string& path);

private:
    static inline bool loading = false;
};

} // namespace Game
