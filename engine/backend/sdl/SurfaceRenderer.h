#pragma once
// The SDL drawing code on a software renderer over an RGBA32 surface: no window, no video driver and
// no SDL_Init. Headless screenshots (--headless --screenshot) and display tests draw with it.
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/text/FontBackend.h"

struct SDL_Surface;

namespace Engine {

class SurfaceRenderer : public SdlRenderer {
public:
    SurfaceRenderer(int width, int height, const IAssetSource* assets, IFontBackend* fonts);
    ~SurfaceRenderer() override;

    // False when the surface or renderer could not be made (logged).
    bool IsValid() const { return surface != nullptr; }
    int Width() const;
    int Height() const;

    // Draws the list; the surface follows the list's screen size.
    void Submit(const DrawList& list) override;
    // Translucent fills blended into the surface by this renderer, the same pixels as SDL's but faster (on by
    // default); off, SDL blends them.
    void SetDirectFills(bool on);
    bool SaveScreenshot(const std::string& path) override;

    // The screen is opaque: reads and screenshots give alpha 255 (SDL's fast blend paths leave the
    // surface's own alpha a little below that).
    // The pixel at screen px (origin bottom-left, y up), packed R | G<<8 | B<<16 | A<<24; 0 outside.
    std::uint32_t PixelAt(int x, int y) const;
    // The whole frame, top row first.
    bool CopyPixels(RasterImage& out) const;

private:
    bool Create(int width, int height);
    void Destroy();
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    bool directFills = true;
};

} // namespace Engine
