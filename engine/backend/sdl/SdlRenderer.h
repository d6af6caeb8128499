#pragma once
// Draws a DrawList with an SDL_Renderer: sprites (image files loaded once, regions of textures, pictures
// composed from the picture tables, or generated placeholders), plain colour quads, rotated quads as
// geometry, triangle lists and text runs rasterised by the font backend.
//
// A sprite or texture with no image file (and no texture region) is composed from its recipe in the picture
// tables at its record's pixel size times the recipe's scale, once, and kept like a loaded image; it is drawn
// at the record's size whatever its pixel size. A name with no recipe gets a placeholder shape.
//
// On a software renderer, SDL blits a texture at its own size several times faster than it blits it
// scaled. So every sprite drawn at another size (or mirrored) gets a copy made at exactly the drawn
// size, once that size has been asked for in two different frames (a size that changes every frame,
// as in a tween, is drawn scaled and builds nothing). Those copies and the text textures live in
// bounded caches that free the least recently used first. Colour and alpha are baked into such copies
// too, since SDL's software blits with colour modulation are several times slower than plain ones.
//
// A software renderer also keeps what its frames have in common (FrameCache.h): commands hidden under later opaque
// ones are not drawn, and the commands that are the same as the previous frame's (those no changed command before
// them reaches) are restored from a snapshot of the target instead of drawn again. Opaque fills and opaque pictures at full alpha are
// copied rather than blended.
//
// With art labels on (a development option), placeholders and composed pictures carry their name, and a
// Sprite command with text gets that text as a caption along its bottom edge, in the small built-in
// placeholder font (skeleton placeholders name their animation this way). Off, neither is drawn.
#include "engine/render/Renderer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace Engine {

class ArtTable;
class IAssetSource;
class IFontBackend;
class IGlyphSource;
struct RasterImage;

// Rasterises one text command (white glyphs on transparent); false when it cannot be drawn.
using TextRasterizer = std::function<bool(const DrawCmd& cmd, RasterImage& out)>;

// What pictures are composed from: the picture tables and the icons of their glyph layers (either may be null).
struct PictureArt {
    std::shared_ptr<const ArtTable> table;
    std::shared_ptr<IGlyphSource> glyphs;
};
// Made when the first picture without an image file is drawn, so it may read settings loaded after the
// renderer was made.
using PictureArtLoader = std::function<PictureArt()>;

class SdlRenderer : public IRenderer {
public:
    // Draws through a renderer that someone else owns (the window's); presents after each frame.
    SdlRenderer(SDL_Renderer* renderer, const IAssetSource* assets, IFontBackend* fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Submit(const DrawList& list) override;
    // The window's renderer keeps no finished frame, so this needs SetKeepLastFrame(true) before the
    // frames: it draws the kept list again and reads it back.
    bool SaveScreenshot(const std::string& path) override;

    void SetAssets(const IAssetSource* a);
    // Text commands are rasterised by this backend with cmd.face as its face id...
    void SetFonts(IFontBackend* f);
    // ...unless a rasteriser is set (for example one that maps the font service's face ids).
    void SetTextRasterizer(TextRasterizer r);
    // Keeps a copy of each submitted list so a screenshot can be taken after the last frame.
    void SetKeepLastFrame(bool keep);
    // Copies at the drawn size (on by default for software renderers, off for accelerated ones).
    void SetDrawnSizeCache(bool on);
    // The picture tables and icons; none: every picture without a file is a placeholder.
    void SetArt(PictureArt art);
    void SetArtLoader(PictureArtLoader loader);
    // Names on placeholders and pictures, and sprite captions (off by default).
    void SetArtLabels(bool on);
    // Frees every texture and cached copy; images are loaded or generated again when next drawn.
    void ClearCaches();
    // Draws only what changed since the last frame (off by default): a frame that draws what the last one drew
    // is neither drawn nor presented, and on a software renderer, whose target keeps its pixels, a changed frame
    // is drawn only inside the rectangles where it differs (RegionDraw.h). The window turns it on.
    void SetDrawChangesOnly(bool on);
    // The next frame is drawn whole (the window was exposed, resized or restored).
    void RedrawAll();

    // The snapshot of the frame's unchanged start and the hidden commands (on by default for software renderers).
    void SetFrameCache(bool on);
    // Forgets the snapshot and the previous frame, so that the next frame is drawn whole. Call it after drawing
    // into the target by other means than Submit (a frame drawn only in part, under a clip rectangle of one's own).
    void InvalidateCaches();

    struct Stats {
        long long sizedBuilds = 0; // copies made at a drawn size
        long long sizedHits = 0;   // draws that used such a copy
        long long sizedDirect = 0; // draws scaled by SDL (size not settled yet, or no cache)
        int sizedEntries = 0;      // copies held now
        long long textBuilds = 0;  // text runs rasterised
        int textEntries = 0;       // text textures held now
        int images = 0;            // loaded or generated images held
        long long composed = 0;    // pictures composed from the picture tables

        // What the frames drew (SetDrawChangesOnly).
        long long framesWhole = 0;   // frames drawn whole
        long long framesRegions = 0; // frames drawn only where they changed
        long long framesSkipped = 0; // frames that drew what the last one drew: nothing drawn or presented
        long long commandsDrawn = 0; // draw commands drawn (once for each rectangle of a frame they reach into)

        long long restoredFrames = 0; // frames that started from the snapshot
        long long snapshots = 0;      // snapshots taken
        long long hiddenCommands = 0; // commands not drawn, being under opaque ones
        long long drawnCommands = 0;  // commands drawn through the frame cache
        long long unchangedStart = 0; // the last frame's commands equal to the previous frame's, from the first
        long long firstDrawn = 0;     // the last frame's first drawn command
        long long keptCommands = 0;   // the last frame's commands restored from the snapshot
    };
    const Stats& GetStats() const;

    // The blit floor of a drawn list (benchmarks, see BlitFloor.h). PrepareFloor picks, for each sprite and text
    // run of the list, the picture this renderer holds for it (the list must have been drawn), placed where the
    // command draws it and kept inside the screen, and repeats them until they cover as many screens as the list
    // draws; it returns that many screens. DrawFloor blits them at their own size, unmodulated, alpha blended.
    double PrepareFloor(const DrawList& list);
    void DrawFloor();

protected:
    struct Impl;
    // For the software set-up: no renderer yet (see Attach), and no present after a frame.
    SdlRenderer(const IAssetSource* assets, IFontBackend* fonts);
    // Draws through this renderer from now on; frees textures made for the previous one first.
    // textureFormat (an SDL pixel format, 0: the renderer's first) is the format textures are made in.
    void Attach(SDL_Renderer* renderer, std::uint32_t textureFormat = 0);
    void Draw(const DrawList& list);
    // Draws the list, or only what changed in it with SetDrawChangesOnly; no present. False when nothing was
    // drawn (the frame is the last one again).
    bool DrawChanges(const DrawList& list);
    SDL_Renderer* Sdl() const;
    // The RGBA32 surface a software renderer draws into (null: none): translucent fills are then blended into it
    // directly, with SDL's arithmetic but faster. Set after Attach, which forgets it.
    void SetTargetSurface(SDL_Surface* surface);
    std::unique_ptr<Impl> impl;
};

} // namespace Engine
