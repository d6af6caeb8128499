/*
 * Gathers the picture tables and the icon font into a PictureArt, either directly or through a
 * loader that reads the context when called. A missing font is not fatal: the result then has a
 * table but no glyphs.
 */
#include "engine/backend/sdl/ArtSetup.h"

#include "engine/app/Context.h"
#include "engine/art/ArtTable.h"
#include "engine/backend/sdl/IconGlyphs.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"

#include <filesystem>

namespace Engine {

PictureArt LoadPictureArt(const std::string& assetsRoot, const ProjectSettings& project) {
    PictureArt art;
    auto table = std::make_shared<ArtTable>();
    const std::string dir = (std::filesystem::path(assetsRoot) / "art").string();
    table->LoadFolder(dir);
    Log::Info("art: {} pictures in {}", table->Size(), dir);
    art.table = std::move(table);
    std::string why;
    const std::string font = FindIconFont(project, why);
    if (font.empty()) {
        Log::Warn("art: {}; pictures are drawn without their icons", why);
        return art;
    }
    auto glyphs = std::make_shared<IconGlyphs>(font);
    // A font that was found but did not open leaves glyphs null, as if there were none.
    if (glyphs->IsOpen()) art.glyphs = std::move(glyphs);
    return art;
}

PictureArtLoader ContextArtLoader(Context& ctx) {
    // The context is captured by reference and checked on each call, so the loader may be made
    // before assets and project are set.
    return [&ctx] {
        if (!ctx.assets || !ctx.project) return PictureArt{};
        return LoadPictureArt(ctx.assets->Root(), *ctx.project);
    };
}

} // namespace Engine
