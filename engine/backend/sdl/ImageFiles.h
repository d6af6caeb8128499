#pragma once
// Image files through SDL_image (PNG, JPG), as RGBA8 pixels or SDL surfaces.
#include "engine/text/FontBackend.h"

#include <string>

struct SDL_Surface;

namespace Engine {

// Reads an image file into RGBA8 pixels; false (and a log line naming the file) when it cannot.
bool LoadImageFile(const std::string& path, RasterImage& out);
// Writes RGBA8 pixels as PNG; false (and a log line) when it cannot.
bool SavePngFile(const RasterImage& image, const std::string& path);

// An RGBA32 surface loaded from a file (caller frees), or null after a log line.
SDL_Surface* LoadImageSurface(const std::string& path);
// An RGBA32 surface holding a copy of the pixels (caller frees), or null.
SDL_Surface* SurfaceFromRaster(const RasterImage& image);
// Copies a surface's pixels into RGBA8 (any surface format).
bool RasterFromSurface(SDL_Surface* surface, RasterImage& out);
bool SavePng(SDL_Surface* surface, const std::string& path);

} // namespace Engine
