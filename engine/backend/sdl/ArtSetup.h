#pragma once
// The game's pictures for the SDL renderers: the picture tables under <assets>/art and the project's colour
// icon font, read from the context when the first picture is composed (after the project and the manifest
// are loaded).
#include "engine/backend/sdl/SdlRenderer.h"

#include <string>

namespace Engine {

struct Context;
class ProjectSettings;

// The context must outlive the renderer's use of the loader.
PictureArtLoader ContextArtLoader(Context& ctx);

// The tables of an assets folder and the icon font the project names there; logs what is missing.
PictureArt LoadPictureArt(const std::string& assetsRoot, const ProjectSettings& project);

} // namespace Engine
