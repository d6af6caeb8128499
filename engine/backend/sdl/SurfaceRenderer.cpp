/*
 * Draws lists into a surface in memory and gives the pixels back one at a time, as an image or as
 * a PNG file. Submit has Create fit the surface to the list's screen size, then the base class
 * draws through the attached software renderer. The surface and its renderer are set and cleared
 * as a pair, so a test of one covers both. Reads flush the renderer first, since SDL may still
 * hold queued drawing.
 */
#include "engine/backend/sdl/SurfaceRenderer.h"

#include "engine/backend/sdl/ImageFiles.h"
#include "engine/base/Fail.h"

#include <SDL.h>

#include <cmath>

namespace Engine {

namespace {
constexpr int MaxSide = 16384;
}

SurfaceRenderer::SurfaceRenderer(int width, int height, const IAssetSource* assets, IFontBackend* fonts)
    : SdlRenderer(assets, fonts) {
    // A failure here leaves both pointers null; a later Submit with a usable screen size tries
    // again.
    Create(width, height);
}

SurfaceRenderer::~SurfaceRenderer() {
    Destroy();
}

bool SurfaceRenderer::Create(int width, int height) {
    ENG_FAIL_IF_V(width <= 0 || height <= 0 || width > MaxSide || height > MaxSide, false,
                  "SurfaceRenderer: bad size {}x{}", width, height);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ENG_FAIL_IF_V(!s, false, "SurfaceRenderer: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error("SurfaceRenderer: cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return false;
    }
    // The old pair goes only now that the new one exists, so a failed resize keeps the previous
    // frame and renderer.
    Destroy();
    surface = s;
    software = r;
    Attach(software, SDL_PIXELFORMAT_RGBA32);
    SetTargetSurface(directFills ? surface : nullptr);
    return true;
}

void SurfaceRenderer::Destroy() {
    // The base class lets go of the renderer before it is destroyed, and the renderer goes before
    // the surface it draws on.
    Attach(nullptr);
    if (software) SDL_DestroyRenderer(software);
    if (surface) SDL_FreeSurface(surface);
    software = nullptr;
    surface = nullptr;
}

void SurfaceRenderer::SetDirectFills(bool on) {
    directFills = on;
    SetTargetSurface(on ? surface : nullptr);
}

int SurfaceRenderer::Width() const {
    return surface ? surface->w : 0;
}
int SurfaceRenderer::Height() const {
    return surface ? surface->h : 0;
}

void SurfaceRenderer::Submit(const DrawList& list) {
    int w = static_cast<int>(std::lround(list.screenSize.x));
    int h = static_cast<int>(std::lround(list.screenSize.y));
    // A list whose size rounds to zero keeps the current surface.
    if (w > 0 && h > 0 && (w != Width() || h != Height())) Create(w, h);
    if (!software) return;
    if (DrawChanges(list)) SDL_RenderFlush(software);
}

bool SurfaceRenderer::SaveScreenshot(const std::string& path) {
    ENG_FAIL_IF_V(!surface, false, "SurfaceRenderer: no frame for the screenshot {}", path);
    RasterImage frame;
    ENG_FAIL_IF_V(!CopyPixels(frame), false, "SurfaceRenderer: cannot read the frame for the screenshot {}", path);
    return SavePngFile(frame, path);
}

std::uint32_t SurfaceRenderer::PixelAt(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    SDL_RenderFlush(software);
    // Surface rows run from the top, y from the bottom: with height 100, y 0 is row 99.
    int row = surface->h - 1 - y;
    // The pitch counts bytes and may exceed width * 4, so the row is found in bytes before x steps
    // in pixels.
    const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                    static_cast<std::ptrdiff_t>(row) * surface->pitch) +
                    x;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*p, surface->format, &r, &g, &b, &a);
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           0xFF000000u;
}

bool SurfaceRenderer::CopyPixels(RasterImage& out) const {
    if (!surface) return false;
    SDL_RenderFlush(software);
    if (!RasterFromSurface(surface, out)) return false;
    for (std::uint32_t& p : out.rgba)
        p |= 0xFF000000u;
    return true;
}

} // namespace Engine
