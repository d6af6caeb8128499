/*
 * Moves pictures between files, SDL surfaces and RasterImage, with 32-bit RGBA as the common form.
 * Loading goes from file to surface to raster, saving the other way, and the whole-file functions
 * free the surface that links the two steps. Pixels are copied row by row because a surface's
 * pitch may be larger than its width in bytes.
 */
#include "engine/backend/sdl/ImageFiles.h"

#include "engine/base/Fail.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Engine {

SDL_Surface* LoadImageSurface(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ENG_FAIL_IF_V(!loaded, nullptr, "Image file {} cannot be read: {}", path, IMG_GetError());
    // Conversion makes a new surface, so the loaded one is freed before the result is checked and
    // neither outcome leaks it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ENG_FAIL_IF_V(!rgba, nullptr, "Image file {} cannot be converted: {}", path, SDL_GetError());
    return rgba;
}

SDL_Surface* SurfaceFromRaster(const RasterImage& image) {
    // The copy below trusts this count: a 4 x 3 image must hold exactly 12 pixels. Widening before
    // the multiplication avoids int overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        // Pitch counts bytes while the source offset counts pixels: for width 3, row 2 starts at
        // pixel 6 and goes to byte 2 * pitch.
        std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
                    static_cast<std::size_t>(image.width) * 4);
    }
    return s;
}

bool RasterFromSurface(SDL_Surface* surface, RasterImage& out) {
    if (!surface) return false;
    // A surface already in RGBA32 is read directly. The pointer comparison at the end frees only a
    // converted copy, never the caller's surface.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w),
                    static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return true;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
    ENG_FAIL_IF_V(!surface, false, "PNG {} not written: no image", path);
    ENG_FAIL_IF_V(IMG_SavePNG(surface, path.c_str()) != 0, false, "PNG {} not written: {}", path, IMG_GetError());
    return true;
}

bool LoadImageFile(const std::string& path, RasterImage& out) {
    SDL_Surface* s = LoadImageSurface(path);
    if (!s) return false;
    bool ok = RasterFromSurface(s, out);
    SDL_FreeSurface(s);
    return ok;
}

bool SavePngFile(const RasterImage& image, const std::string& path) {
    SDL_Surface* s = SurfaceFromRaster(image);
    // Null stands for a size mismatch as well as a surface SDL could not create.
    ENG_FAIL_IF_V(!s, false, "PNG {} not written: bad {}x{} image", path, image.width, image.height);
    bool ok = SavePng(s, path);
    SDL_FreeSurface(s);
    return ok;
}

} // namespace Engine
