/*
 * Reads replacement files from a fixed set of folders and registers them as assets in the asset
 * lists or the resource manager. LoadAll walks Folders() in order, LoadFolder checks the folder
 * and filters its files, and LoadFile checks the path again, derives the key and calls the
 * handler. The Store functions for lists look the key up before they build an asset, so a file
 * without a place adds nothing. A refused folder or unreadable file is logged and passed over, and
 * the loading goes on.
 */
#include "core/ExternalResLoader.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/MediaHeaders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace Game {
namespace {

namespace fs = std::filesystem;

// Clears the loading flag however the routine ends.
struct LoadingGuard {
    LoadingGuard() { ExternalResLoader::SetLoading(true); }
    ~LoadingGuard() { ExternalResLoader::SetLoading(false); }
    // Not copyable, because the destructor of a copy would clear the flag while the routine is
    // still running.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

// Gives an absolute path with links, "." and ".." resolved, or nullopt on an error. The part that
// does not exist yet is only normalised. Trailing slashes go first, since "/a/b/" and "/a/b"
// compare as different paths; a lone "/" is kept.
std::optional<fs::path> Resolve(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return std::nullopt;
    return p;
}

// A texture of the picture's size drawn from the file; -1 (logged) when the file is not a readable picture.
int AddPictureTexture(const std::string& path, const std::string& key) {
    auto size = Engine::MediaHeaders::ImageSize(path);
    if (!size || size->x <= 0 || size->y <= 0) {
        Log::Error("ExternalResLoader: {0} is not a readable picture, skipped", path);
        return -1;
    }
    Engine::TextureAsset t;
    t.name = key;
    t.file = path;
    t.size = *size;
    t.runtime = true;
    return Engine::Ctx().assets->AddTexture(std::move(t));
}

// A sprite covering the whole texture, pivot at the centre; -1 when the picture cannot be read.
int AddPictureSprite(const std::string& path, const std::string& key) {
    // The texture is registered first because the sprite refers to it by index.
    int texture = AddPictureTexture(path, key);
    if (texture < 0) return -1;
    const Engine::TextureAsset* t = Engine::Ctx().assets->Texture(texture);
    Engine::SpriteAsset s;
    s.name = key;
    s.texture = texture;
    s.rect = Engine::Rect(0, 0, t->size.x, t->size.y);
    s.size = t->size;
    s.pivot = {0.5f, 0.5f};
    return Engine::Ctx().assets->AddSprite(std::move(s));
}

void StoreSprite(std::string_view listName, bool mayAdd, const std::string& path, const std::string& key) {
    Engine::NamedList& list = Engine::Ctx().assets->MutableList(listName, Engine::AssetKind::Sprite);
    int index = list.Find(key);
    // Leaving before AddPictureSprite means an ignored file registers neither a texture nor a
    // sprite.
    if (index < 0 && !mayAdd) return; // sprites of this list are indexed by position: never added
    int sprite = AddPictureSprite(path, key);
    if (sprite < 0) return;
    if (index >= 0)
        list.Replace(index, sprite);
    else
        list.Append(key, sprite);
}

void StoreTexture(const std::string& path, const std::string& key) {
    Engine::NamedList& list = Engine::Ctx().assets->MutableList(ResMgr::AllTextures, Engine::AssetKind::Texture);
    int index = list.Find(key);
    if (index < 0) return;
    int texture = AddPictureTexture(path, key);
    if (texture >= 0) list.Replace(index, texture);
}

void StoreAudio(const std::string& path, const std::string& key) {
    Engine::AssetLists& assets = *Engine::Ctx().assets;
    Engine::NamedList& list = assets.MutableList(ResMgr::AllAudios, Engine::AssetKind::Clip);
    int index = list.Find(key);
    if (index < 0) return;
    auto seconds = Engine::MediaHeaders::WavSeconds(path);
    if (!seconds) {
        Log::Error("ExternalResLoader: {0} is not a readable sound, skipped", path);
        return;
    }
    Engine::ClipAsset clip;
    clip.name = key;
    clip.file = path;
    clip.length = *seconds;
    // A sound file supplies only its length here, so the music flag is carried over from the clip
    // being replaced. It has to be read before Replace changes what the entry refers to.
    if (const Engine::ClipAsset* old = assets.Clip(list.At(index))) clip.music = old->music;
    list.Replace(index, assets.AddClip(std::move(clip)));
}

void StoreBackGround(const std::string& path, const std::string& key) {
    ResMgr* mgr = ResMgr::Instance();
    // Checked before the texture is added, so none is registered without a manager to take it. The
    // key only names the texture; no list is searched.
    if (!mgr) {
        Log::Error("ExternalResLoader: no resource manager for the background {0}", path);
        return;
    }
    int texture = AddPictureTexture(path, key);
    if (texture >= 0) mgr->SetExternalBackGround(texture);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

const std::vector<ExternalResLoader::Folder>& ExternalResLoader::Folders() {
    // The order decides which file wins. ExternalEntitySprite and ExternalEntitySpriteTemp feed
    // the same list, so a picture in the later folder replaces one of the same name from the
    // earlier folder.
    static const std::vector<Folder> folders = {
        {ExternalPic, {".png", ".jpg"}, Handler::Texture},
        {ExternalAudio, {".wav"}, Handler::Audio},
        {ExternalSprite, {".png"}, Handler::Sprite},
        {ExternalEntitySprite, {".png"}, Handler::EntitySprite},
        {ExternalEntitySpriteTemp, {".png"}, Handler::EntitySprite},
        {ExternalCellSprites, {".png"}, Handler::CellSprite},
        {ExternalBackGround, {".png"}, Handler::BackGround},
        {ExternalMapTile, {".png"}, Handler::MapTile},
        {ExternalMapBuilding, {".png"}, Handler::MapBuilding},
        {ExternalMapDecorate, {".png"}, Handler::MapDecorate},
    };
    return folders;
}

ExternalResLoader::FileHandler ExternalResLoader::HandlerFor(Handler handler) {
    switch (handler) {
    case Handler::Texture:
        return StoreTexture;
    case Handler::Audio:
        return StoreAudio;
    case Handler::Sprite:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllSprites, false, p, k); };
    case Handler::EntitySprite:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllEntitySprites, true, p, k); };
    case Handler::CellSprite:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllCellSprites, true, p, k); };
    case Handler::BackGround:
        return StoreBackGround;
    case Handler::MapTile:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllMapBlocks, true, p, k); };
    case Handler::MapBuilding:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllMapBuildings, true, p, k); };
    case Handler::MapDecorate:
        return [](const std::string& p, const std::string& k) { StoreSprite(ResMgr::AllMapDecorates, true, p, k); };
    }
    // A value outside the enumeration gives an empty function, which LoadFile treats as nothing to
    // do.
    return {};
}

bool ExternalResLoader::HasEnding(std::string_view path, const std::vector<std::string>& endings) {
    if (endings.empty()) return true;
    std::string lower = Lower(path);
    return std::any_of(endings.begin(), endings.end(), [&](const std::string& e) {
        std::string end = Lower(e);
        // The size test comes first because the unsigned subtraction would wrap for a path shorter
        // than the ending. Both sides are lower case, so "Tree.PNG" matches ".png".
        return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    });
}

std::string ExternalResLoader::FullFolder(std::string_view folder) {
    const std::string& root = Engine::Ctx().files->ExternalRoot();
    if (root.empty()) return {};
    std::string_view rel = folder;
    while (!rel.empty() && rel.front() == '/')
        rel.remove_prefix(1);
    // Exactly one slash joins the parts: root "/game" and "/ExternalPic/" give
    // "/game/ExternalPic/". The folder's own trailing slash stays, because LoadFolder appends file
    // names directly to the result.
    return (root.back() == '/' ? root : root + "/") + std::string(rel);
}

bool ExternalResLoader::IsInside(const std::string& dir, const std::string& path) {
    auto d = Resolve(dir);
    auto p = Resolve(path);
    if (!d || !p) return false;
    // Comparing path components avoids the mistake of a text prefix: from "/a/b", "/a/bc/x.png"
    // becomes "../bc/x.png" and is outside, while "/a/b/x.png" becomes "x.png". The folder itself
    // gives "." and does not count as inside.
    auto rel = p->lexically_relative(*d);
    if (rel.empty() || rel == ".") return false;
    return *rel.begin() != "..";
}

Engine::Routine ExternalResLoader::LoadAll() {
    // The guard lives in the coroutine frame, so destroying the frame clears the flag even when
    // the routine has not reached its end.
    LoadingGuard guard;
    for (const Folder& f : Folders()) {
        std::vector<std::string> endings(f.endings.begin(), f.endings.end());
        co_await LoadFolder(std::string(f.folder), HandlerFor(f.handler), std::move(endings));
    }
}

// The parameters are taken by value because the coroutine can be suspended after the caller's
// arguments are gone.
Engine::Routine ExternalResLoader::LoadFolder(std::string folder, FileHandler handler,
                                              std::vector<std::string> endings) {
    std::string full = FullFolder(folder);
    if (full.empty()) {
        Log::Error("ExternalResLoader: no external folder for {0}", folder);
        co_return;
    }
    const std::string& root = Engine::Ctx().files->ExternalRoot();
    // The ".." test must stand before CreateDir, otherwise a folder outside the root could be
    // created before the name is refused.
    if (folder.find("..") != std::string::npos || !Engine::Files::CreateDir(full)) {
        Log::Error("ExternalResLoader: cannot use the folder {0}", full);
        co_return;
    }
    // The folder itself must be where its name says: a link elsewhere is not read.
    auto resolvedRoot = Resolve(root);
    auto resolvedFull = Resolve(full);
    // This is the part of full below the root without its closing slash, such as "ExternalPic".
    // Appending it to the resolved root gives the expected location, so the root itself may be a
    // link, but a link below it that leads elsewhere makes the two paths differ.
    std::string rel = full.substr(root.back() == '/' ? root.size() : root.size() + 1);
    while (!rel.empty() && rel.back() == '/')
        rel.pop_back();
    if (!resolvedRoot || !resolvedFull || *resolvedFull != (*resolvedRoot / rel).lexically_normal()) {
        Log::Error("ExternalResLoader: refused the folder {0}: it leads outside {1}", full, root);
        co_return;
    }
    for (const std::string& file : Engine::Files::ListFiles(full, true)) {
        if (!HasEnding(file, endings)) continue;
        std::string path = full + file;
        // A folder in its proper place can still hold a link that leads out, so each file is
        // resolved too.
        if (!IsInside(full, path)) {
            Log::Error("ExternalResLoader: refused {0}: it leads outside {1}", path, full);
            continue;
        }
        co_await LoadFile(std::move(path), handler);
    }
}

Engine::Routine ExternalResLoader::LoadFile(std::string path, FileHandler handler) {
    // LoadFile can be called directly with any path, so it does not rely on the checks in
    // LoadFolder.
    bool inside = std::any_of(Folders().begin(), Folders().end(), [&](const Folder& f) {
        std::string dir = FullFolder(f.folder);
        return !dir.empty() && IsInside(dir, path);
    });
    if (!inside) {
        Log::Error("ExternalResLoader: refused {0}: not inside an external folder", path);
        co_return;
    }
    std::error_code ec;
    // The error_code overload reports a missing or inaccessible file as false instead of throwing
    // out of the routine.
    if (!fs::is_regular_file(path, ec)) {
        Log::Error("ExternalResLoader: cannot read {0}", path);
        co_return;
    }
    if (!handler) co_return;
    auto resolved = Resolve(path);
    // The key comes from the path as given, so a link inside the folder keeps its own name, while
    // the handler receives the resolved path. Only the last ending is dropped: "tree.big.png"
    // gives "tree.big".
    std::string key = fs::path(path).stem().string();
    Engine::SafeCall("ExternalResLoader handler", [&] { handler(resolved ? resolved->string() : path, key); });
}

} // namespace Game
