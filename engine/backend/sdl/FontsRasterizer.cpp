/*
 * Returns a callback that finds the font service on each call and copies the run into out; on
 * false, out is left untouched.
 */
#include "engine/backend/sdl/FontsRasterizer.h"

#include "engine/app/Context.h"
#include "engine/text/Fonts.h"

namespace Engine {

TextRasterizer FontsRasterizer() {
    return [](const DrawCmd& c, RasterImage& out) {
        if (!HasContext() || !Ctx().fonts) return false;
        const RasterImage* run = Ctx().fonts->RenderRun(c.face, c.pixelSize, c.bold, c.italic, c.outlinePx, c.text);
        if (!run) return false;
        out = *run;
        return true;
    };
}

} // namespace Engine
