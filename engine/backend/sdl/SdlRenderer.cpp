/*
 * Draws the engine's draw lists through an SDL renderer as blits, fills and triangles. Submit
 * passes a list to DrawChanges, which decides between the whole frame, some rectangles or nothing,
 * and Impl::Draw walks the commands. Pictures come from files, recipes or placeholders and sit in
 * one image table that regions and text entries refer to by index. On software renderers, copies
 * at the drawn size and a frame cache save repeated work. Textures belong to the attached SDL
 * renderer, so Attach and the destructor must run while the old one still exists.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/art/ArtTable.h"
#include "engine/art/Composer.h"
#include "engine/backend/sdl/AssetSource.h"
#include "engine/backend/sdl/BlitFloor.h"
#include "engine/backend/sdl/FrameCache.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/backend/sdl/RegionDraw.h"
#include "engine/base/Fail.h"
#include "engine/base/Log.h"
#include "engine/text/FontBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

namespace {

// Bounds of the caches: copies at drawn sizes and text textures, in entries and in pixels.
constexpr std::size_t SizedMaxEntries = 4096;
constexpr long long SizedMaxPixels = 24LL * 1024 * 1024; // about 96 MB of RGBA
constexpr std::size_t TextMaxEntries = 1024;
// About 32 MB at four bytes a pixel.
constexpr long long TextMaxPixels = 8LL * 1024 * 1024;
// A copy is only made for sizes up to this many pixels; larger draws are scaled by SDL.
constexpr long long SizedMaxCopyPixels = 2048LL * 2048;
// Copies never built (sizes asked for once) are forgotten after this many frames.
constexpr std::uint64_t PendingFrames = 120;
// Forgotten size entries kept for reuse.
constexpr std::size_t SpareSizedMax = 256;

// These values index the surface and texture arrays of Image, so VariantCount has to stay last.
enum Variant : std::uint8_t { Normal = 0, Grey = 1, White = 2, VariantCount = 3 };

// The shifted h makes the result depend on the order in which values are mixed in, so swapped
// width and height hash differently.
std::uint64_t Mix64(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Xors a byte in, then multiplies. The unsigned cast stops bytes above 127 from being
// sign-extended over the upper bits. Two texts may still share a hash, which TextFor handles by
// comparing the full run.
std::uint64_t HashText(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Rounded rather than cut off: 0.5 becomes 127.5 and then 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}

SDL_Color ToSdlColor(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Rounding a NaN or an infinity to an integer has no defined result, so commands with such corners
// are dropped before their coordinates are used.
bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Holds what decides the pixels of a copy; leaving a field out would let two different looks share
// one texture. In flip, bit 1 mirrors horizontally and bit 2 vertically. The blend mode is absent
// because it is set at each draw.
struct SizedKey {
    int image = -1;
    std::uint8_t variant = 0;
    std::uint8_t flip = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int dw = 0, dh = 0;
    std::uint32_t color = 0xFFFFFFFFu; // colour and alpha baked into the copy
    bool operator==(const SizedKey&) const = default;
};

struct SizedKeyHash {
    std::size_t operator()(const SizedKey& k) const {
        std::uint64_t h = static_cast<std::uint64_t>(k.image);
        h = Mix64(h, static_cast<std::uint64_t>(k.variant) | static_cast<std::uint64_t>(k.flip) << 8);
        // Going through uint32 keeps a negative value from filling the other half of the word with
        // ones.
        h = Mix64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.sx)) << 32 |
                         static_cast<std::uint32_t>(k.sy));
        h = Mix64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.sw)) << 32 |
                         static_cast<std::uint32_t>(k.sh));
        h = Mix64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.dw)) << 32 |
                         static_cast<std::uint32_t>(k.dh));
        h = Mix64(h, k.color);
        return static_cast<std::size_t>(h);
    }
};

// An entry without a texture records that a size was asked for. firstSeen decides when the copy is
// built, and lastUsed decides when Trim lets it go.
struct SizedEntry {
    SDL_Texture* tex = nullptr;
    std::uint64_t firstSeen = 0;
    std::uint64_t lastUsed = 0;
};

// Holds bare pointers that FreeImage and ReleaseTextures destroy. Copying the struct copies the
// pointers alone, so just the one in the image table may be freed.
struct Image {
    SDL_Surface* surface[VariantCount] = {}; // RGBA32; the variants are made on first use
    SDL_Texture* tex[VariantCount] = {};
    int w = 0, h = 0;
    bool used = false; // false: a free slot (a text run's image that was let go)
};

// Where a sprite's pixels are: an image and a rectangle in its pixels (y down).
struct Region {
    int image = -1;
    float x = 0, y = 0, w = 0, h = 0;
    // Image pixels per record pixel (a picture composed at another size than its record's).
    float unitX = 1, unitY = 1;
    // No pixel of the rectangle (and of the one beyond its edges) is transparent: drawn at full alpha, it
    // hides what is under it.
    bool opaque = false;
};

// The map is keyed by a hash, so the run's own fields are kept here to tell a real match from a
// collision. w and h stay 0 when nothing was drawn, which keeps the pixel count right when the
// entry goes.
struct TextEntry {
    int face = -1;
    int size = 0;
    int flags = 0;
    int outline = 0;
    std::string text;
    int image = -1; // white glyphs, -1 when nothing could be drawn
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
};

// One blit of the floor: a picture at its own size.
struct FloorBlit {
    SDL_Texture* tex = nullptr;
    SDL_Rect src{0, 0, 0, 0};
    SDL_Rect dst{0, 0, 0, 0};
};

// What one draw reads from.
struct Source {
    SDL_Texture* tex = nullptr;
    int image = -1; // -1: not an image (text), so no copies at the drawn size
    std::uint8_t variant = Normal;
    float x = 0, y = 0, w = 0, h = 0; // source rectangle in texture pixels
    int texW = 0, texH = 0;
    bool opaque = false;
};

} // namespace

// Borrows sdl, assets and fonts; owns the surfaces and textures in the tables below.
struct SdlRenderer::Impl {
    SDL_Renderer* sdl = nullptr;
    const IAssetSource* assets = nullptr;
    IFontBackend* fonts = nullptr;
    TextRasterizer rasterizer;
    PictureArtLoader artLoader;
    PictureArt art;
    bool artReady = false;
    bool labels = false;
    // False when the object was made without an SDL renderer: Submit then draws but leaves showing
    // the result to the owner.
    bool presents = true;
    bool software = false;
    bool sizedCache = false;
    bool keepLast = false;
    bool hasLast = false;
    Uint32 textureFormat = SDL_PIXELFORMAT_ARGB8888;
    std::uint64_t frame = 0;
    // Output pixels, and output pixels per unit of the draw list. Draw sets them for the frame,
    // and ToSdl and ClipRect depend on them.
    float outW = 0, outH = 0, scaleX = 1, scaleY = 1;

    std::vector<Image> images;
    // Slots to hand out again. Slots are not erased from images, because that would shift the
    // indices held elsewhere.
    std::vector<int> freeImages;
    // SpriteRegion and TextureRegion return references into these maps. unordered_map keeps them
    // valid while other ids are added, until ReleaseTextures clears the maps.
    std::unordered_map<int, Region> spriteRegions;
    std::unordered_map<int, Region> textureRegions;
    using SizedMap = std::unordered_map<SizedKey, SizedEntry, SizedKeyHash>;
    SizedMap sized;
    // Entries of sizes that were asked for once and forgotten, kept for the next new size: a size that changes
    // every frame (a pulse) then takes no heap memory.
    std::vector<SizedMap::node_type> spareSized;
    // Pixels of built copies; entries still without a texture add nothing.
    long long sizedPixels = 0;
    std::unordered_map<std::uint64_t, TextEntry> texts;
    long long textPixels = 0;
    std::unordered_set<std::string> warned;
    Stats stats;
    DrawList last;
    // What the last frame drew, with SetDrawChangesOnly.
    RegionDraw region;
    bool changesOnly = false;

    std::vector<FloorBlit> floor;
    // The RGBA32 surface the software renderer draws into, when its owner lets translucent fills be blended
    // into it directly.
    SDL_Surface* target = nullptr;

    // Per-frame scratch, kept to avoid allocations.
    std::vector<SDL_Vertex> verts;
    // Holds the pixels of the run being rasterised; TextFor copies them into an image before the
    // next run overwrites them.
    RasterImage raster;

    // Mirrors the clip SDL currently has, so ApplyClip can skip equal ones. Code that resets SDL's
    // clip directly must also clear clipOn, or a later command would be drawn with the wrong clip.
    bool clipOn = false;
    SDL_Rect clip{0, 0, 0, 0};

    // Hidden commands and the snapshot of the frame's unchanged start (software renderers).
    FrameCache cache;
    bool frameCache = false;
    bool dry = false; // Touch: pictures looked up and made, nothing drawn
    bool caching = false;    // this frame goes through the cache

    void WarnOnce(const std::string& key, const std::string& message) {
        if (warned.insert(key).second) Log::Warn("{}", message);
    }

    // ---- images ----

    SDL_Texture* MakeTexture(SDL_Surface* rgba) {
        // SDL_UpdateTexture expects pixels in the texture's own format, so they are converted
        // first when it differs. The caller keeps its surface; a converted copy is freed here.
        SDL_Surface* conv = rgba;
        if (rgba->format->format != textureFormat) conv = SDL_ConvertSurfaceFormat(rgba, textureFormat, 0);
        if (!conv) {
            Log::Error("SdlRenderer: cannot convert an image for drawing: {}", SDL_GetError());
            return nullptr;
        }
        SDL_Texture* t = SDL_CreateTexture(sdl, textureFormat, SDL_TEXTUREACCESS_STATIC, conv->w, conv->h);
        if (t) {
            SDL_UpdateTexture(t, nullptr, conv->pixels, conv->pitch);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        } else {
            Log::Error("SdlRenderer: cannot create a {}x{} texture: {}", conv->w, conv->h, SDL_GetError());
        }
        if (conv != rgba) SDL_FreeSurface(conv);
        return t;
    }

    // Takes over the surface. The returned index may have belonged to a text run that was let go,
    // which is why copies of a freed image must be dropped before the slot is filled again.
    int AddImage(SDL_Surface* rgba) {
        Image img;
        img.surface[Normal] = rgba;
        img.w = rgba->w;
        img.h = rgba->h;
        img.used = true;
        int index = 0;
        if (!freeImages.empty()) {
            index = freeImages.back();
            freeImages.pop_back();
            images[static_cast<std::size_t>(index)] = img;
        } else {
            images.push_back(img);
            index = static_cast<int>(images.size()) - 1;
        }
        stats.images = static_cast<int>(images.size() - freeImages.size());
        return index;
    }

    // Lets an image go; copies made from it must be dropped by the caller (DropCopiesOf).
    void FreeImage(int index) {
        Image& img = images[static_cast<std::size_t>(index)];
        for (int v = 0; v < VariantCount; ++v) {
            if (img.tex[v]) SDL_DestroyTexture(img.tex[v]);
            if (img.surface[v]) SDL_FreeSurface(img.surface[v]);
        }
        // The emptied slot stays in the table, so other indices keep their meaning.
        img = Image{};
        freeImages.push_back(index);
        stats.images = static_cast<int>(images.size() - freeImages.size());
    }

    // Copies are keyed by image index. Left in place, an old copy would match the next picture put
    // into the same slot and show the wrong one. Taking a set lets one walk over the cache serve
    // many freed images.
    void DropCopiesOf(const std::unordered_set<int>& gone) {
        if (gone.empty()) return;
        for (auto it = sized.begin(); it != sized.end();) {
            if (gone.count(it->first.image)) {
                if (it->second.tex) {
                    SDL_DestroyTexture(it->second.tex);
                    // The same amount DrawTextured added when the copy was built.
                    sizedPixels -= static_cast<long long>(it->first.dw) * it->first.dh;
                }
                it = sized.erase(it);
            } else {
                ++it;
            }
        }
    }

    int AddRaster(const RasterImage& r) {
        SDL_Surface* s = SurfaceFromRaster(r);
        if (!s) {
            Log::Error("SdlRenderer: cannot make a {}x{} surface: {}", r.width, r.height, SDL_GetError());
            return -1;
        }
        return AddImage(s);
    }

    // Loads an image file under the assets root; -1 when there is none or it cannot be read (logged).
    int LoadFile(const std::string& file, const std::string& what) {
        if (file.empty()) return -1;
        std::string root = assets ? assets->Root() : std::string();
        std::string path = AssetPath(root, file);
        std::error_code ec;
        // With an error code the check answers false instead of throwing, so an unreadable path
        // also ends in a placeholder. The warning comes once per path.
        if (!std::filesystem::is_regular_file(path, ec)) {
            WarnOnce("missing:" + path, "SdlRenderer: " + what + " file " + path + " not found, using a placeholder");
            return -1;
        }
        SDL_Surface* s = LoadImageSurface(path);
        if (!s) return -1; // logged by LoadImageSurface
        return AddImage(s);
    }

    // Derives a variant from the normal surface on first use and keeps it with the image. Pixels
    // are read as words with red in the lowest byte and alpha in the highest; alpha is carried
    // over, so an opaque picture stays opaque.
    SDL_Surface* VariantSurface(Image& img, std::uint8_t v) {
        if (img.surface[v]) return img.surface[v];
        SDL_Surface* base = img.surface[Normal];
        SDL_Surface* s = SDL_DuplicateSurface(base);
        if (!s) return nullptr;
        auto* px = static_cast<Uint32*>(s->pixels);
        int stride = s->pitch / 4;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                Uint32& p = px[y * stride + x];
                Uint32 r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF, a = p >> 24;
                if (v == Grey) {
                    // The weights add up to 256, so white stays 255, while pure red gives (255 *
                    // 77 + 128) >> 8 = 77.
                    Uint32 l = (r * 77 + g * 150 + b * 29 + 128) >> 8;
                    p = l | l << 8 | l << 16 | a << 24;
                } else {
                    // Leaves the picture's shape in pure white, which DrawSprite adds on top for a
                    // flash.
                    p = 0x00FFFFFFu | a << 24;
                }
            }
        }
        img.surface[v] = s;
        return s;
    }

    SDL_Texture* VariantTexture(int image, std::uint8_t v) {
        Image& img = images[static_cast<std::size_t>(image)];
        // A failed variant is left null and tried again at the next request.
        if (!img.tex[v]) {
            SDL_Surface* s = VariantSurface(img, v);
            if (s) img.tex[v] = MakeTexture(s);
        }
        return img.tex[v];
    }

    // Turns a raster into an image and a region covering all of it; Composed uses it for recipe
    // pictures too. On failure the region keeps image -1 and zero size.
    Region Placeholder(const RasterImage& r) {
        Region reg;
        reg.image = AddRaster(r);
        if (reg.image >= 0) {
            reg.w = static_cast<float>(r.width);
            reg.h = static_cast<float>(r.height);
        }
        return reg;
    }

    // Whether a region and the pixels just beyond its edges are all opaque (a blit rounds its source rectangle).
    bool RegionOpaque(const Region& reg) const {
        if (reg.image < 0) return false;
        const SDL_Surface* surf = images[static_cast<std::size_t>(reg.image)].surface[Normal];
        // The test below reads alpha from the top byte of a word, so another pixel format counts
        // as not opaque.
        if (!surf || surf->format->format != SDL_PIXELFORMAT_RGBA32) return false;
        // Widened by a pixel and kept inside the image: x 10 and width 20 check columns 9 to 30. A
        // wrong yes would be visible, since opaque pictures are copied without blending and hide
        // commands under them.
        int x0 = std::max(0, static_cast<int>(std::floor(reg.x)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(reg.y)) - 1);
        int x1 = std::min(surf->w, static_cast<int>(std::ceil(reg.x + reg.w)) + 1);
        int y1 = std::min(surf->h, static_cast<int>(std::ceil(reg.y + reg.h)) + 1);
        if (x1 <= x0 || y1 <= y0) return false;
        for (int y = y0; y < y1; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surf->pixels) +
                                                              static_cast<std::ptrdiff_t>(y) * surf->pitch);
            for (int x = x0; x < x1; ++x) {
                if ((row[x] >> 24) != 0xFF) return false;
            }
        }
        return true;
    }

    // An index of -1 passes through as a region without an image, which callers take as the sign
    // to try the next origin.
    Region WholeImage(int image) {
        Region r;
        r.image = image;
        if (image >= 0) {
            r.w = static_cast<float>(images[static_cast<std::size_t>(image)].w);
            r.h = static_cast<float>(images[static_cast<std::size_t>(image)].h);
        }
        return r;
    }

    const ArtPicture* Recipe(const std::string& name) {
        if (!artReady) {
            // Marked before the call, so the loader runs once, at the first recipe lookup, even if
            // it brings no table.
            artReady = true;
            if (artLoader) art = artLoader();
        }
        return art.table ? art.table->Find(name) : nullptr;
    }

    // The picture of a recipe at a record's size (times the recipe's scale); drawn at the record's size.
    Region Composed(const ArtPicture& recipe, const std::string& name, Vec2 recordSize, bool sliced) {
        int w = 1, h = 1;
        Art::ComposedSize(recipe, recordSize.x, recordSize.y, w, h, sliced);
        RasterImage r = Art::Compose(recipe, w, h, art.glyphs.get());
        ++stats.composed;
        if (labels && !sliced) PlaceholderArt::AddNameLabel(r, name);
        Region reg = Placeholder(r);
        if (reg.image >= 0 && recordSize.x > 0 && recordSize.y > 0) {
            // A 100 x 50 record composed at 200 x 100 gives 2 image pixels per record pixel.
            // SpriteRegion needs this to place a sprite's rectangle inside such a texture.
            reg.unitX = static_cast<float>(w) / recordSize.x;
            reg.unitY = static_cast<float>(h) / recordSize.y;
        }
        return reg;
    }

    // The record, or one made up for an id the assets do not know (named after the command's asset name).
    template <class Asset>
    static const Asset& RecordOr(const Asset* rec, Asset& unknown, const char* kind, int id, const std::string& name,
                                 Vec2 size) {
        // The result refers to either the record or the caller's unknown, so unknown has to
        // outlive it. Without a name, id 7 of kind texture becomes "texture 7".
        if (rec) return *rec;
        unknown.name = name.empty() ? std::string(kind) + " " + std::to_string(id) : name;
        unknown.size = size;
        return unknown;
    }

    // Tries the record's file, then a recipe of that name, then a placeholder. The outcome is
    // cached by id even if it has no image, so files are not looked up again until the caches are
    // released.
    const Region& TextureRegion(int id, const std::string& name, Vec2 fallbackSize) {
        auto it = textureRegions.find(id);
        if (it != textureRegions.end()) return it->second;
        const TextureAsset* rec = assets ? assets->Texture(id) : nullptr;
        TextureAsset unknown;
        const TextureAsset& t = RecordOr(rec, unknown, "texture", id, name, fallbackSize);
        Region reg = WholeImage(rec ? LoadFile(rec->file, "texture " + rec->name) : -1);
        if (reg.image < 0) {
            if (const ArtPicture* recipe = Recipe(t.name)) {
                reg = Composed(*recipe, t.name, t.size, false);
            } else {
                reg = Placeholder(PlaceholderArt::MakeTexture(t, labels));
            }
        }
        // Scanned once here and stored, because DrawTextured and CoverOf ask for it at each draw.
        reg.opaque = RegionOpaque(reg);
        return textureRegions.emplace(id, reg).first->second;
    }

    // Tries the sprite's own file, then its rectangle in a texture, then a recipe, then a
    // placeholder, and caches the outcome like TextureRegion. A sprite cut from a texture shares
    // that texture's image instead of copying pixels.
    const Region& SpriteRegion(int id, const std::string& name, Vec2 fallbackSize) {
        auto it = spriteRegions.find(id);
        if (it != spriteRegions.end()) return it->second;
        const SpriteAsset* rec = assets ? assets->Sprite(id) : nullptr;
        SpriteAsset unknown;
        const SpriteAsset& s = RecordOr(rec, unknown, "sprite", id, name, fallbackSize);
        Region reg = WholeImage(rec ? LoadFile(rec->file, "sprite " + rec->name) : -1);
        if (reg.image < 0 && rec && rec->texture >= 0) {
            // A region of a texture (y down in the texture record's pixels), clamped to the image.
            Region tex = TextureRegion(rec->texture, std::string(), rec->size);
            if (tex.image >= 0) {
                const Image& img = images[static_cast<std::size_t>(tex.image)];
                // Record pixels become image pixels here: x 10 with unitX 2 starts at column 20.
                float x0 = Clamp(rec->rect.x * tex.unitX, 0.f, static_cast<float>(img.w));
                float y0 = Clamp(rec->rect.y * tex.unitY, 0.f, static_cast<float>(img.h));
                float x1 = Clamp((rec->rect.x + rec->rect.w) * tex.unitX, x0, static_cast<float>(img.w));
                float y1 = Clamp((rec->rect.y + rec->rect.h) * tex.unitY, y0, static_cast<float>(img.h));
                // A rectangle with nothing left inside the image leaves reg without one, so the
                // recipe or placeholder below is used.
                if (x1 > x0 && y1 > y0) reg = {tex.image, x0, y0, x1 - x0, y1 - y0, tex.unitX, tex.unitY};
            }
        }
        if (reg.image < 0) {
            // A border on one side is enough to make the sprite sliced, which Composed needs for
            // the picture's size and for leaving out the name label.
            bool sliced = s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0;
            if (const ArtPicture* recipe = Recipe(s.name)) {
                reg = Composed(*recipe, s.name, s.size, sliced);
            } else {
                reg = Placeholder(PlaceholderArt::MakeSprite(s, labels));
            }
        }
        reg.opaque = RegionOpaque(reg);
        return spriteRegions.emplace(id, reg).first->second;
    }

    // ---- coordinates ----

    SDL_FPoint ToSdl(Vec2 p) const { return {p.x * scaleX, outH - p.y * scaleY}; }

    // A command's clip rectangle in output pixels.
    SDL_Rect ClipRect(const DrawCmd& cmd) const {
        // Rounded outward, so a partly covered pixel stays inside the clip. The y axis turns over:
        // with 600 output rows at scale 1, a clip at y 100 with height 50 covers rows 450 to 500.
        int x0 = static_cast<int>(std::floor(cmd.clip.x * scaleX));
        int x1 = static_cast<int>(std::ceil((cmd.clip.x + cmd.clip.w) * scaleX));
        int y0 = static_cast<int>(std::floor(outH - (cmd.clip.y + cmd.clip.h) * scaleY));
        int y1 = static_cast<int>(std::ceil(outH - cmd.clip.y * scaleY));
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    // area: the rectangle of the target this pass draws in (null: all of it).
    void ApplyClip(const DrawCmd& cmd, const SDL_Rect* area = nullptr) {
        // Neither the command nor the pass limits drawing, so a clip left by an earlier command is
        // lifted.
        if (!cmd.clipped && !area) {
            if (clipOn) {
                SDL_RenderSetClipRect(sdl, nullptr);
                clipOn = false;
            }
            return;
        }
        SDL_Rect r = area ? *area : SDL_Rect{};
        if (cmd.clipped) {
            const SDL_Rect own = ClipRect(cmd);
            if (!area) {
                r = own;
            } else if (!SDL_IntersectRect(&own, area, &r)) {
                // The two do not overlap. The clip becomes empty rather than absent, and
                // DrawCommand skips the command when it sees that.
                r = {0, 0, 0, 0};
            }
        }
        // Neighbouring commands often share a clip; an equal one is not sent to SDL again.
        if (clipOn && r.x == clip.x && r.y == clip.y && r.w == clip.w && r.h == clip.h) return;
        clip = r;
        clipOn = true;
        SDL_RenderSetClipRect(sdl, &clip);
    }

    // ---- drawing ----

    static bool AxisAligned(const Vec2 (&q)[4]) {
        // Corners run bottom-left, bottom-right, top-right, top-left. The tolerance lets a quad
        // with tiny rounding errors still take the blit path.
        constexpr float Eps = 0.01f;
        return std::fabs(q[0].y - q[1].y) < Eps && std::fabs(q[2].y - q[3].y) < Eps &&
               std::fabs(q[0].x - q[3].x) < Eps && std::fabs(q[1].x - q[2].x) < Eps;
    }

    // Copy of a region at exactly dw x dh, mirrored as asked.
    SDL_Texture* BuildSized(const Source& src, const SizedKey& k) {
        Image& img = images[static_cast<std::size_t>(src.image)];
        SDL_Surface* from = VariantSurface(img, src.variant);
        if (!from) return nullptr;
        SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, k.dw, k.dh, 32, SDL_PIXELFORMAT_RGBA32);
        if (!to) return nullptr;
        SDL_Rect s{k.sx, k.sy, k.sw, k.sh};
        SDL_Rect d{0, 0, k.dw, k.dh};
        int rc = 0;
        // A mirrored or tinted picture at its own size needs no scaling, so its rows are copied as
        // they are. Rows are addressed through the pitch, which may be wider than the visible
        // pixels.
        if (k.sw == k.dw && k.sh == k.dh) {
            for (int y = 0; y < k.sh; ++y) {
                std::memcpy(static_cast<Uint8*>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch,
                            static_cast<const Uint8*>(from->pixels) +
                                static_cast<std::ptrdiff_t>(k.sy + y) * from->pitch +
                                static_cast<std::ptrdiff_t>(k.sx) * 4,
                            static_cast<std::size_t>(k.sw) * 4);
            }
        } else {
            rc = SDL_SoftStretchLinear(from, &s, to, &d);
        }
        SDL_Texture* t = nullptr;
        if (rc == 0) {
            FlipInPlace(to, (k.flip & 1) != 0, (k.flip & 2) != 0);
            // The tint goes into the pixels here, and DrawTextured then draws the copy with
            // neutral modulation, so it is not applied twice.
            if (k.color != 0xFFFFFFFFu) BakeColor(to, k.color);
            t = MakeTexture(to);
        } else {
            WarnOnce("stretch", std::string("SdlRenderer: cannot scale an image: ") + SDL_GetError());
        }
        SDL_FreeSurface(to);
        return t;
    }

    // Multiplies every pixel by a colour the way SDL's colour and alpha modulation does.
    static void BakeColor(SDL_Surface* s, std::uint32_t c) {
        Uint32 mr = c & 0xFF, mg = (c >> 8) & 0xFF, mb = (c >> 16) & 0xFF, ma = c >> 24;
        auto* px = static_cast<Uint32*>(s->pixels);
        int stride = s->pitch / 4;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                Uint32& p = px[y * stride + x];
                // Divisions round down: 200 tinted by 128 gives 25600 / 255 = 100.
                Uint32 r = (p & 0xFF) * mr / 255, g = ((p >> 8) & 0xFF) * mg / 255, b = ((p >> 16) & 0xFF) * mb / 255,
                       a = (p >> 24) * ma / 255;
                p = r | g << 8 | b << 16 | a << 24;
            }
        }
    }

    static void FlipInPlace(SDL_Surface* s, bool fx, bool fy) {
        auto* px = static_cast<Uint32*>(s->pixels);
        int stride = s->pitch / 4;
        if (fx) {
            for (int y = 0; y < s->h; ++y)
                std::reverse(px + y * stride, px + y * stride + s->w);
        }
        if (fy) {
            // Half the rows are swapped with their opposites; with 5 rows, 0 and 4 then 1 and 3
            // change places and the middle one stays.
            for (int y = 0; y < s->h / 2; ++y)
                std::swap_ranges(px + y * stride, px + y * stride + s->w, px + (s->h - 1 - y) * stride);
        }
    }

    // Colour, alpha and blend mode stick to the texture, not to the draw. They are set before each
    // use, or a picture shared by two commands would keep the tint of the first.
    void SetMods(SDL_Texture* t, SDL_Color c, SDL_BlendMode mode) {
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        SDL_SetTextureBlendMode(t, mode);
    }

    // A textured quad: axis-aligned ones are blitted (from a copy at the drawn size when that pays),
    // others go through geometry.
    void DrawTextured(const DrawCmd& cmd, const Source& src, SDL_Color c, SDL_BlendMode mode, bool snapToSource) {
        if (!src.tex || c.a == 0) return;
        const Vec2(&q)[4] = cmd.quad;
        if (!AxisAligned(q)) {
            DrawQuadGeometry(cmd, src, c, mode);
            return;
        }
        SDL_FPoint bl = ToSdl(q[0]), tr = ToSdl(q[2]);
        // A quad whose corners run right to left is mirrored already, so mirrorX on top of that
        // turns it back.
        bool flipX = (bl.x > tr.x) != cmd.mirrorX;
        bool flipY = (bl.y < tr.y) != cmd.mirrorY; // in SDL coordinates the top has the smaller y
        // Both edges are rounded instead of the position and the width, so quads that share an
        // edge meet without a gap: 10.4 to 20.6 fills 10 to 21, and the neighbour starts at 21.
        int x0 = static_cast<int>(std::lround(std::min(bl.x, tr.x)));
        int x1 = static_cast<int>(std::lround(std::max(bl.x, tr.x)));
        int y0 = static_cast<int>(std::lround(std::min(bl.y, tr.y)));
        int y1 = static_cast<int>(std::lround(std::max(bl.y, tr.y)));
        SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                   static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))};
        if (s.w <= 0 || s.h <= 0) return;
        int dw = x1 - x0, dh = y1 - y0;
        // A run 101 pixels wide in a box that rounds to 100 is drawn at 101, which keeps its
        // glyphs unscaled. A larger difference is taken as wanted scaling.
        if (snapToSource && std::abs(dw - s.w) <= 1 && std::abs(dh - s.h) <= 1) {
            dw = s.w; // text whose box is off by rounding: draw it at its own size
            dh = s.h;
        }
        if (dw <= 0 || dh <= 0) return;
        SDL_Rect d{x0, y0, dw, dh};
        // Red in the lowest byte, the layout BakeColor takes apart. All ones means white at full
        // alpha, where there is nothing to bake in.
        std::uint32_t packed = static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
                               static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
        bool plain = packed == 0xFFFFFFFFu;
        // An opaque picture at full alpha replaces what is under it: copied, not blended.
        if (mode == SDL_BLENDMODE_BLEND && src.opaque && c.a == 255) mode = SDL_BLENDMODE_NONE;
        // The plain case: same size, not mirrored, and either untinted or drawn without the copy
        // cache, where SDL does the tinting.
        if (dw == s.w && dh == s.h && !flipX && !flipY && (plain || !sizedCache)) {
            if (dry) return;
            SetMods(src.tex, c, mode);
            SDL_RenderCopy(sdl, src.tex, &s, &d);
            return;
        }
        // SDL blits scaled, mirrored or colour-modulated pictures on slow paths: draw a copy that has all
        // of that baked in instead.
        if (sizedCache && src.image >= 0 && static_cast<long long>(dw) * dh <= SizedMaxCopyPixels) {
            SizedKey k{src.image, src.variant, static_cast<std::uint8_t>((flipX ? 1 : 0) | (flipY ? 2 : 0)),
                       s.x,       s.y,         s.w,
                       s.h,       dw,          dh,
                       packed};
            auto it = sized.find(k);
            const bool inserted = it == sized.end();
            if (inserted) {
                if (!spareSized.empty()) {
                    // An extracted map node keeps its memory, so putting it back under a new key
                    // allocates no node. Its entry is reset because it still holds the frames of
                    // the old size.
                    SizedMap::node_type node = std::move(spareSized.back());
                    spareSized.pop_back();
                    node.key() = k;
                    node.mapped() = SizedEntry{};
                    it = sized.insert(std::move(node)).position;
                } else {
                    it = sized.try_emplace(k).first;
                }
            }
            SizedEntry& e = it->second;
            if (inserted) e.firstSeen = frame;
            e.lastUsed = frame;
            // This frame shows the picture scaled by SDL and a later one shows the copy, whose
            // pixels may differ, so the frame cache is told that the result is not final.
            if (!e.tex && e.firstSeen == frame && caching && !dry) cache.Unsettled();
            // The copy is built when a later frame asks for the same size: first seen in frame 10,
            // built in frame 11 at the earliest. A size that changes from frame to frame is
            // therefore not built, and two uses within one frame do not count as a repeat.
            if (!e.tex && e.firstSeen < frame) {
                e.tex = BuildSized(src, k);
                if (e.tex) {
                    ++stats.sizedBuilds;
                    sizedPixels += static_cast<long long>(dw) * dh;
                }
            } else if (e.tex) {
                ++stats.sizedHits;
            }
            if (e.tex) {
                // A hidden command stops here, after its copy has been built and marked as used.
                if (dry) return;
                SetMods(e.tex, {255, 255, 255, 255}, mode);
                SDL_RenderCopy(sdl, e.tex, nullptr, &d);
                return;
            }
        }
        if (dry) return;
        // Reached while a copy is not built yet, could not be built, is too large or is not
        // wanted. Draw watches this counter to learn that a command was scaled by SDL.
        ++stats.sizedDirect;
        SetMods(src.tex, c, mode);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip) {
            SDL_RenderCopyEx(sdl, src.tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_RenderCopy(sdl, src.tex, &s, &d);
        }
    }

    void DrawQuadGeometry(const DrawCmd& cmd, const Source& src, SDL_Color c, SDL_BlendMode mode) {
        if (dry) return;
        float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
        if (src.tex && src.texW > 0 && src.texH > 0) {
            // Geometry takes texture coordinates as fractions of the whole texture, so the source
            // rectangle is divided by its size; swapping the ends mirrors the picture.
            u0 = src.x / static_cast<float>(src.texW);
            u1 = (src.x + src.w) / static_cast<float>(src.texW);
            v0 = src.y / static_cast<float>(src.texH);
            v1 = (src.y + src.h) / static_cast<float>(src.texH);
            if (cmd.mirrorX) std::swap(u0, u1);
            if (cmd.mirrorY) std::swap(v0, v1);
            // The tint travels in the vertex colours, so the texture's own modulation is set to
            // neutral.
            SetMods(src.tex, {255, 255, 255, 255}, mode);
        } else {
            SDL_SetRenderDrawBlendMode(sdl, mode);
        }
        // The first corner is the bottom-left one and image rows run downward, so the bottom
        // corners get v1.
        const SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = {ToSdl(cmd.quad[i]), c, uv[i]};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        static const int Indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(sdl, src.tex, v, 4, Indices, 6);
    }

    void DrawPlain(const DrawCmd& cmd, SDL_Color c, SDL_BlendMode mode) {
        if (dry) return;
        if (c.a == 0) return;
        if (!AxisAligned(cmd.quad)) {
            DrawQuadGeometry(cmd, Source{}, c, mode);
            return;
        }
        SDL_FPoint bl = ToSdl(cmd.quad[0]), tr = ToSdl(cmd.quad[2]);
        // Has to round exactly as RoundedRect does, because the frame cache takes that rectangle
        // for the pixels this fill touches and covers.
        int x0 = static_cast<int>(std::lround(std::min(bl.x, tr.x)));
        int x1 = static_cast<int>(std::lround(std::max(bl.x, tr.x)));
        int y0 = static_cast<int>(std::lround(std::min(bl.y, tr.y)));
        int y1 = static_cast<int>(std::lround(std::max(bl.y, tr.y)));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
        // An opaque fill replaces what is under it.
        if (mode == SDL_BLENDMODE_BLEND && c.a == 255) mode = SDL_BLENDMODE_NONE;
        // Opaque fills have left blending above, so what goes to BlendFill here is translucent and
        // not additive.
        if (mode == SDL_BLENDMODE_BLEND && target) {
            BlendFill(r, c);
            return;
        }
        SDL_SetRenderDrawBlendMode(sdl, mode);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl, &r);
    }

    // A translucent fill blended straight into the target surface, with SDL's own arithmetic for blended fills
    // (each channel d * (255 - a) / 255 + c * a / 255, alpha d * (255 - a) / 255 + a, divisions rounded down), so
    // the pixels are the same as SDL's; SDL's generic per-pixel path for this format is several times slower.
    void BlendFill(SDL_Rect r, SDL_Color c) {
        SDL_Rect bounds{0, 0, target->w, target->h};
        // Writing into the surface goes round SDL's clipping, so the clip and the surface's edges
        // are applied by hand.
        if (clipOn) SDL_IntersectRect(&bounds, &clip, &bounds);
        if (!SDL_IntersectRect(&r, &bounds, &r)) return;
        SDL_RenderFlush(sdl); // what SDL still has queued lands first
        // The colour's share is the same for the whole fill, so it is worked out once. Red 200 at
        // alpha 128 adds 200 * 128 / 255 = 100 and keeps 127 of 255, so 50 underneath becomes 24 +
        // 100 = 124.
        const Uint32 keep = 255u - c.a;
        const Uint8 add[4] = {static_cast<Uint8>(c.r * c.a / 255u), static_cast<Uint8>(c.g * c.a / 255u),
                              static_cast<Uint8>(c.b * c.a / 255u), c.a};
        for (int y = r.y; y < r.y + r.h; ++y) {
            Uint8* p = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch +
                       static_cast<std::ptrdiff_t>(r.x) * 4;
            BlendRow(p, r.w, keep, add);
        }
    }

    // d * keep / 255 + add on each byte of w pixels; (x + 1 + (x >> 8)) >> 8 is x / 255 rounded down for
    // x < 65536, and the sum never passes 255.
    static void BlendRow(Uint8* p, int w, Uint32 keep, const Uint8 (&add)[4]) {
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
        const __m128i one = _mm_set1_epi16(1);
        Uint32 packedAdd = 0;
        // Copied as bytes, so the channels keep the order they have in memory.
        std::memcpy(&packedAdd, add, 4);
        const __m128i plus = _mm_set1_epi32(static_cast<int>(packedAdd));
        for (; x + 4 <= w; x += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x * 4));
            // Bytes are widened to 16 bits for the product. The largest, 255 * 255 = 65025, still
            // fits, and so does the sum below with 65025 + 1 + 254 = 65280.
            __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k);
            __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k);
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x * 4), _mm_add_epi8(_mm_packus_epi16(lo, hi), plus));
        }
#endif
        // Finishes the up to three pixels left over by the wide loop, or does the whole row
        // without SSE2. The arithmetic is the same, so a pixel's result does not depend on its
        // place in the row.
        for (; x < w; ++x) {
            Uint8* q = p + x * 4;
            for (int i = 0; i < 4; ++i) {
                // For 50 * 127 = 6350 this gives (6350 + 1 + 24) >> 8 = 24, the same as 6350 / 255
                // rounded down.
                const Uint32 v = q[i] * keep;
                q[i] = static_cast<Uint8>(((v + 1 + (v >> 8)) >> 8) + add[i]);
            }
        }
    }

    // The image region a sprite command reads, or none for a plain colour quad.
    const Region* ResolveRegion(const DrawCmd& cmd) {
        // The quad's size stands in for an id without a record, with 100 x 100 for quads under one
        // unit. It matters at the first request alone, since the region is cached by id
        // afterwards.
        Vec2 size{std::fabs(cmd.quad[1].x - cmd.quad[0].x), std::fabs(cmd.quad[3].y - cmd.quad[0].y)};
        if (size.x < 1 || size.y < 1) size = {100, 100};
        if (cmd.sprite >= 0) return &SpriteRegion(cmd.sprite, cmd.asset, size);
        if (cmd.texture >= 0) return &TextureRegion(cmd.texture, cmd.asset, size);
        return nullptr;
    }

    Source SourceFor(const Region& reg, const Rect& uv, std::uint8_t variant) {
        Source s;
        // A region without an image gives a source without a texture, which DrawTextured skips.
        if (reg.image < 0) return s;
        const Image& img = images[static_cast<std::size_t>(reg.image)];
        s.tex = VariantTexture(reg.image, variant);
        s.image = reg.image;
        s.variant = variant;
        s.texW = img.w;
        s.texH = img.h;
        // uv is a fraction of the region, not of the image: x 0.5 in a region at 10 with width 40
        // starts at 30.
        s.x = reg.x + uv.x * reg.w;
        s.y = reg.y + uv.y * reg.h;
        s.w = uv.w * reg.w;
        s.h = uv.h * reg.h;
        s.opaque = reg.opaque;
        return s;
    }

    void DrawSprite(const DrawCmd& cmd) {
        SDL_BlendMode mode = cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_Color c = ToSdlColor(cmd.color);
        const Region* reg = ResolveRegion(cmd);
        float flash = cmd.effect == DrawEffect::Flash ? Clamp01(cmd.effectValue) : 0.f;
        if (!reg) {
            DrawPlain(cmd, c, mode);
            // A flash is a second, additive draw in white whose strength follows the command's
            // alpha: alpha 0.8 at flash 0.5 gives 0.4, or 102.
            if (flash > 0) DrawPlain(cmd, {255, 255, 255, ToByte(cmd.color.a * flash)}, SDL_BLENDMODE_ADD);
            return;
        }
        std::uint8_t variant = cmd.effect == DrawEffect::Grey ? Grey : Normal;
        DrawTextured(cmd, SourceFor(*reg, cmd.uv, variant), c, mode, false);
        if (flash > 0) {
            // Uses the white variant, so the flash lights the picture's shape and leaves its
            // transparent parts alone.
            DrawTextured(cmd, SourceFor(*reg, cmd.uv, White), {255, 255, 255, ToByte(cmd.color.a * flash)},
                         SDL_BLENDMODE_ADD, false);
        }
        if (labels && !cmd.text.empty() && !dry) DrawCaption(cmd);
    }

    // The caption of a sprite, centred along the bottom of the quad's bounding box.
    void DrawCaption(const DrawCmd& cmd) {
        float x0 = cmd.quad[0].x, x1 = x0, y0 = cmd.quad[0].y;
        for (const Vec2& p : cmd.quad) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
        }
        int n = std::max(1, static_cast<int>(cmd.text.size()));
        // Counts 6 pixels a character and fills up to nine tenths of the width: 100 units and 5
        // characters give 90 / 30 = 3. The limits keep long captions at scale 1 and short ones at
        // 4.
        int scale = Clamp(static_cast<int>((x1 - x0) * 0.9f) / (n * 6), 1, 4);
        DrawCmd caption;
        caption.text = cmd.text;
        caption.pixelSize = scale; // the key of the caption image
        TextEntry* e = TextFor(caption, true);
        if (e->image < 0) return;
        float cx = (x0 + x1) * 0.5f, w = static_cast<float>(e->w), h = static_cast<float>(e->h);
        float left = std::round(cx - w * 0.5f), bottom = std::round(y0 + 2.f);
        caption.quad[0] = {left, bottom};
        caption.quad[1] = {left + w, bottom};
        caption.quad[2] = {left + w, bottom + h};
        caption.quad[3] = {left, bottom + h};
        caption.clipped = cmd.clipped;
        caption.clip = cmd.clip;
        DrawTextured(caption, SourceFor(WholeImage(e->image), Rect{0, 0, 1, 1}, Normal), {255, 255, 255, 255},
                     SDL_BLENDMODE_BLEND, true);
    }

    void DrawGeometry(const DrawCmd& cmd) {
        if (dry) return;
        if (cmd.vertices.size() < 3) return;
        Source src;
        if (const Region* reg = ResolveRegion(cmd)) {
            src = SourceFor(*reg, Rect{0, 0, 1, 1}, cmd.effect == DrawEffect::Grey ? Grey : Normal);
        }
        SDL_BlendMode mode = cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        verts.clear();
        // Room ahead of the largest batch so far: particle batches grow and shrink from frame to frame.
        if (verts.capacity() < cmd.vertices.size()) verts.reserve(cmd.vertices.size() * 2);
        for (const DrawVertex& dv : cmd.vertices) {
            SDL_Vertex v;
            v.position = ToSdl(dv.pos);
            // Both colours are multiplied into the vertex, so the texture is drawn with neutral
            // modulation below.
            v.color = ToSdlColor(dv.color * cmd.color);
            v.tex_coord = {0, 0};
            if (src.tex) {
                // A vertex's uv runs over the region, while SDL wants fractions of the whole
                // image.
                v.tex_coord = {(src.x + dv.uv.x * src.w) / static_cast<float>(src.texW),
                               (src.y + dv.uv.y * src.h) / static_cast<float>(src.texH)};
            }
            verts.push_back(v);
        }
        // An incomplete last triangle is left out: 8 vertices draw 6.
        int n = static_cast<int>(verts.size() / 3 * 3);
        if (src.tex) {
            SetMods(src.tex, {255, 255, 255, 255}, mode);
        } else {
            SDL_SetRenderDrawBlendMode(sdl, mode);
        }
        SDL_RenderGeometry(sdl, src.tex, verts.data(), n, nullptr, 0);
    }

    // A rasterised run, or a caption in the placeholder font (scale in pixelSize) when caption is set.
    TextEntry* TextFor(const DrawCmd& cmd, bool caption) {
        // Kept in sixteenths of a pixel, so that a float need not be compared exactly: 1.5 becomes
        // 24.
        int outline = static_cast<int>(std::lround(cmd.outlinePx * 16.f));
        // The caption bit keeps a caption apart from a normal run with the same text and number in
        // pixelSize.
        int flags = (cmd.bold ? 1 : 0) | (cmd.italic ? 2 : 0) | (caption ? 4 : 0);
        std::uint64_t h = HashText(cmd.text);
        h = Mix64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(cmd.face)) << 32 |
                         static_cast<std::uint32_t>(cmd.pixelSize));
        h = Mix64(h, static_cast<std::uint64_t>(static_cast<std::uint32_t>(outline)) << 8 |
                         static_cast<std::uint64_t>(flags));
        auto it = texts.find(h);
        if (it != texts.end()) {
            TextEntry& e = it->second;
            if (e.face == cmd.face && e.size == cmd.pixelSize && e.flags == flags && e.outline == outline &&
                e.text == cmd.text) {
                e.lastUsed = frame;
                return &e;
            }
            // A hash collision: the newer run takes the slot.
            if (e.image >= 0) {
                // The slot is freed and its copies dropped before AddRaster below can hand the
                // same index to the new run.
                FreeImage(e.image);
                DropCopiesOf({e.image});
            }
            textPixels -= static_cast<long long>(e.w) * e.h;
            texts.erase(it);
        }
        TextEntry e;
        e.face = cmd.face;
        e.size = cmd.pixelSize;
        e.flags = flags;
        e.outline = outline;
        e.text = cmd.text;
        e.lastUsed = frame;
        ++stats.textBuilds;
        bool drawn = false;
        // A set rasterizer takes the place of the font backend; the backend is asked when there is
        // none.
        if (caption) {
            raster = PlaceholderArt::MakeCaption(cmd.text, cmd.pixelSize);
            drawn = true;
        } else if (rasterizer) {
            drawn = rasterizer(cmd, raster);
        } else if (fonts) {
            drawn = fonts->Rasterize(cmd.face, cmd.pixelSize, cmd.bold, cmd.italic, cmd.outlinePx, cmd.text, raster);
        }
        // The buffer must hold exactly width times height pixels, or the surface would be made
        // from the wrong data. A run that fails here is still stored, with image -1, so it is not
        // rasterised again at the next draw.
        if (drawn && raster.width > 0 && raster.height > 0 &&
            raster.rgba.size() == static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height)) {
            e.image = AddRaster(raster);
            if (e.image >= 0 && !VariantTexture(e.image, Normal)) {
                FreeImage(e.image);
                e.image = -1;
            }
            if (e.image >= 0) {
                e.w = raster.width;
                e.h = raster.height;
                textPixels += static_cast<long long>(e.w) * e.h;
            }
        } else if (!fonts && !rasterizer && !caption) {
            WarnOnce("nofonts", "SdlRenderer: no font backend, text is not drawn");
        }
        // The pointer is good while the map holds the entry. Trim may drop it at the end of the
        // frame, so callers use it at once.
        return &texts.emplace(h, std::move(e)).first->second;
    }

    void DrawText(const DrawCmd& cmd) {
        if (cmd.text.empty() || cmd.pixelSize <= 0) return;
        TextEntry* e = TextFor(cmd, false);
        if (e->image < 0) return;
        Source src = SourceFor(WholeImage(e->image), Rect{0, 0, 1, 1}, Normal);
        SDL_BlendMode mode = cmd.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        DrawTextured(cmd, src, ToSdlColor(cmd.color), mode, true);
    }

    // changes (when only changes are drawn): the rectangles to draw, over what the target holds (none: the whole
    // frame), and what was drawn on a path it will not take again.
    void Draw(const DrawList& list, RegionDraw* changes = nullptr) {
        // Copies at drawn sizes use this count to tell a repeat in a later frame from a second use
        // in the same one, so it advances before the commands are drawn.
        ++frame;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl, &ow, &oh);
        outW = static_cast<float>(ow);
        outH = static_cast<float>(oh);
        // A list laid out for 720 units on an output 1440 pixels wide gives scale 2. An empty
        // screen size is taken as one unit per pixel.
        scaleX = list.screenSize.x > 0 ? outW / list.screenSize.x : 1.f;
        scaleY = list.screenSize.y > 0 ? outH / list.screenSize.y : 1.f;
        SDL_RenderSetClipRect(sdl, nullptr);
        clipOn = false;
        const bool inRegions = changes && changes->Count() > 0;
        // A frame drawn in part leaves the target unlike anything the frame cache remembers.
        caching = frameCache && software && !inRegions;
        if (inRegions) cache.Invalidate();
        const FrameCache::Plan plan = caching ? BeginCached(list, ow, oh) : FrameCache::Plan{};
        if (plan.clear) {
            // Without a clearing camera the frame still starts black: the previous one is not kept.
            SDL_Color c = list.clear ? ToSdlColor(list.clearColor) : SDL_Color{0, 0, 0, 255};
            SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
            if (inRegions) {
                // SDL_RenderClear would wipe the whole target, so the changed rectangles are
                // filled instead, without blending so that they take the colour as it is.
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_RenderFillRects(sdl, changes->AllPixels(), changes->Count());
            } else {
                SDL_RenderClear(sdl);
            }
        }
        const int passes = inRegions ? changes->Count() : 1;
        // Through the cache: the commands it did not restore, in the order it gives.
        const std::vector<std::uint32_t>& order = cache.Order();
        const std::size_t count = caching ? order.size() : list.cmds.size();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = caching ? order[k] : k;
            const DrawCmd& cmd = list.cmds[i];
            if (caching && cache.Hidden(i)) {
                Touch(cmd);
            } else {
                const Rect bounds = changes ? DrawDiff::Bounds(cmd) : Rect{};
                // A command is drawn once for each changed rectangle it touches, clipped to that
                // rectangle. Commands stay the outer loop, so their stacking order holds inside
                // every rectangle, and commandsDrawn counts these passes.
                for (int pass = 0; pass < passes; ++pass) {
                    if (inRegions && !changes->Touches(bounds, pass)) continue;
                    // Scaled by SDL while its copy at this size is not made yet: drawn from the copy next time.
                    const long long direct = stats.sizedDirect;
                    if (DrawCommand(cmd, inRegions ? &changes->Pixels(pass) : nullptr)) ++stats.commandsDrawn;
                    if (changes && sizedCache && stats.sizedDirect != direct) changes->NoteUnsettled(bounds);
                }
            }
            // The snapshot is taken after this many commands of the order, before later ones draw
            // over them. A capture of 0 matches no step. The clip is lifted first so that it does
            // not limit the copy.
            if (k + 1 == plan.capture) {
                SDL_RenderSetClipRect(sdl, nullptr);
                clipOn = false;
                cache.Capture(sdl);
            }
        }
        if (caching) cache.End(list);
        SDL_RenderSetClipRect(sdl, nullptr);
        clipOn = false;
        // Left until the commands are done, because it can destroy textures they were drawing
        // from.
        Trim();
        stats.sizedEntries = static_cast<int>(sized.size());
        stats.textEntries = static_cast<int>(texts.size());
        const FrameCache::Stats& fc = cache.GetStats();
        stats.restoredFrames = fc.restored;
        stats.snapshots = fc.captures;
        stats.hiddenCommands = fc.hidden;
        stats.drawnCommands = fc.drawn;
        stats.unchangedStart = static_cast<long long>(fc.prefix);
        stats.firstDrawn = static_cast<long long>(fc.start);
        stats.keptCommands = static_cast<long long>(fc.kept);
    }

    // Collects unscaled blits that together cover as many pixels as DrawnScreens reports for the
    // list, for DrawFloor to replay. Returns that amount in screens, or 0 without an output.
    // Positions use the scale set by the last Draw.
    double PrepareFloor(const DrawList& list) {
        floor.clear();
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(sdl, &ow, &oh);
        if (ow <= 0 || oh <= 0) return 0;
        std::vector<FloorBlit> sprites;
        for (const DrawCmd& cmd : list.cmds) {
            Source src;
            if (cmd.kind == DrawKind::Sprite) {
                if (const Region* reg = ResolveRegion(cmd)) src = SourceFor(*reg, cmd.uv, Normal);
            } else if (cmd.kind == DrawKind::Text && !cmd.text.empty() && cmd.pixelSize > 0) {
                TextEntry* e = TextFor(cmd, false);
                if (e->image >= 0) src = SourceFor(WholeImage(e->image), Rect{0, 0, 1, 1}, Normal);
            }
            if (!src.tex || !Finite(cmd.quad[0]) || !Finite(cmd.quad[2])) continue;
            FloorBlit b;
            b.tex = src.tex;
            // The size is cut to the output, so the ranges given to Clamp below are not negative
            // and the blit stays wholly on screen, counting with its full area.
            b.src = {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     std::min(ow, static_cast<int>(std::lround(src.w))), std::min(oh, static_cast<int>(std::lround(src.h)))};
            if (b.src.w <= 0 || b.src.h <= 0) continue;
            SDL_FPoint bl = ToSdl(cmd.quad[0]), tr = ToSdl(cmd.quad[2]);
            int x = static_cast<int>(std::lround(std::min(bl.x, tr.x)));
            int y = static_cast<int>(std::lround(std::min(bl.y, tr.y)));
            b.dst = {Clamp(x, 0, ow - b.src.w), Clamp(y, 0, oh - b.src.h), b.src.w, b.src.h};
            sprites.push_back(b);
        }
        const double screens = DrawnScreens(list);
        // In pixels; hides the surface member of the same name. 2.5 screens of 1000 x 1000 ask for
        // 2,500,000.
        const double target = screens * ow * oh;
        double area = 0;
        // Goes through the sprites again until the area is reached. Empty ones were left out
        // above, so each blit adds something and the loop ends.
        while (area < target && !sprites.empty()) {
            for (const FloorBlit& b : sprites) {
                if (area >= target) break;
                floor.push_back(b);
                area += static_cast<double>(b.dst.w) * b.dst.h;
            }
        }
        return screens;
    }

    void DrawFloor() {
        SDL_RenderSetClipRect(sdl, nullptr);
        clipOn = false;
        for (const FloorBlit& b : floor) {
            SetMods(b.tex, {255, 255, 255, 255}, SDL_BLENDMODE_BLEND);
            SDL_RenderCopy(sdl, b.tex, &b.src, &b.dst);
        }
        // SDL may queue draws; flushing makes the blits happen before this returns.
        SDL_RenderFlush(sdl);
    }

    // A hidden command asks for its pictures as a drawn one would, drawing nothing: the copies made at a drawn size
    // then do not depend on what hid a command, and it shows from its copy as soon as it is uncovered.
    void Touch(const DrawCmd& cmd) {
        // Geometry has no copies at a drawn size, so there is nothing to ask for.
        if (cmd.kind != DrawKind::Sprite && cmd.kind != DrawKind::Text) return;
        if (!Finite(cmd.quad[0]) || !Finite(cmd.quad[1]) || !Finite(cmd.quad[2]) || !Finite(cmd.quad[3])) return;
        dry = true;
        if (cmd.kind == DrawKind::Sprite) {
            DrawSprite(cmd);
        } else {
            DrawText(cmd);
        }
        dry = false;
    }

    // area: the part of the target being drawn (null: all of it). False when nothing was drawn.
    bool DrawCommand(const DrawCmd& cmd, const SDL_Rect* area = nullptr) {
        // A true result means the command was handed on; it may still leave no pixel, for example
        // at alpha 0.
        if (!Finite(cmd.quad[0]) || !Finite(cmd.quad[1]) || !Finite(cmd.quad[2]) || !Finite(cmd.quad[3])) return false;
        ApplyClip(cmd, area);
        if (clipOn && (clip.w == 0 || clip.h == 0)) return false;
        if (caching) cache.CountDrawn();
        switch (cmd.kind) {
        case DrawKind::Sprite:
            DrawSprite(cmd);
            break;
        case DrawKind::Geometry:
            DrawGeometry(cmd);
            break;
        case DrawKind::Text:
            DrawText(cmd);
            break;
        }
        return true;
    }

    // ---- the frame cache ----

    // The rectangle an axis-aligned quad is filled or blitted into (its corners rounded, as DrawPlain and
    // DrawTextured do).
    static PixelRect RoundedRect(SDL_FPoint a, SDL_FPoint b) {
        return {static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))),
                static_cast<int>(std::lround(std::max(a.x, b.x))), static_cast<int>(std::lround(std::max(a.y, b.y)))};
    }

    // Rounded outward and widened by two pixels (text is drawn at its own size, a pixel off its box).
    static PixelRect OuterBounds(float x0, float y0, float x1, float y1) {
        return {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2,
                static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2};
    }

    PixelRect ClipAndScreen(const DrawCmd& cmd, PixelRect r, int ow, int oh) const {
        // Cuts to the screen and the command's clip. Any empty outcome becomes the default
        // rectangle, so callers see one form of nothing.
        r = r.Intersect(PixelRect{0, 0, ow, oh});
        if (cmd.clipped) {
            SDL_Rect c = ClipRect(cmd);
            r = r.Intersect(PixelRect{c.x, c.y, c.x + c.w, c.y + c.h});
        }
        return r.Empty() ? PixelRect{} : r;
    }

    // Every pixel a command may touch, in output pixels.
    PixelRect BoundsOf(const DrawCmd& cmd, int ow, int oh) const {
        if (!Finite(cmd.quad[0]) || !Finite(cmd.quad[1]) || !Finite(cmd.quad[2]) || !Finite(cmd.quad[3])) return {};
        // A caption can be wider than its sprite, so the whole screen, cut by the clip, is taken
        // as touched.
        if (labels && cmd.kind == DrawKind::Sprite && !cmd.text.empty()) return ClipAndScreen(cmd, {0, 0, ow, oh}, ow, oh);
        if (cmd.kind == DrawKind::Sprite && AxisAligned(cmd.quad)) {
            // Blitted or filled at exactly its rounded rectangle.
            SDL_FPoint bl = ToSdl(cmd.quad[0]), tr = ToSdl(cmd.quad[2]);
            return ClipAndScreen(cmd, RoundedRect(bl, tr), ow, oh);
        }
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool first = true;
        auto add = [&](Vec2 p) {
            if (!Finite(p)) return;
            SDL_FPoint q = ToSdl(p);
            x0 = first ? q.x : std::min(x0, q.x);
            x1 = first ? q.x : std::max(x1, q.x);
            y0 = first ? q.y : std::min(y0, q.y);
            y1 = first ? q.y : std::max(y1, q.y);
            first = false;
        };
        if (cmd.kind == DrawKind::Geometry) {
            // The same limit as in DrawGeometry, which draws nothing from fewer than three
            // vertices.
            if (cmd.vertices.size() < 3) return {};
            for (const DrawVertex& v : cmd.vertices)
                add(v.pos);
        } else {
            for (const Vec2& p : cmd.quad)
                add(p);
        }
        // No corner or vertex was finite, so there are no bounds to give.
        if (first) return {};
        return ClipAndScreen(cmd, OuterBounds(x0, y0, x1, y1), ow, oh);
    }

    // The pixels a command surely replaces with opaque ones (empty when it may let anything under it show).
    PixelRect CoverOf(const DrawCmd& cmd, int ow, int oh) {
        // Tests the byte that is drawn, not the float: alpha 0.999 rounds to 255 and counts as
        // covering. Claiming too little here costs some drawing, while claiming too much would
        // hide something visible.
        if (cmd.kind != DrawKind::Sprite || cmd.blend != BlendMode::Alpha || ToByte(cmd.color.a) != 255) return {};
        if (!Finite(cmd.quad[0]) || !Finite(cmd.quad[1]) || !Finite(cmd.quad[2]) || !Finite(cmd.quad[3])) return {};
        if (!AxisAligned(cmd.quad)) return {};
        const Region* reg = ResolveRegion(cmd);
        // A plain colour has no region, and full alpha is enough for it to cover. A picture must
        // also be opaque and have something to draw, as DrawTextured requires, or it would be said
        // to cover pixels it leaves alone.
        if (reg) {
            if (!reg->opaque) return {};
            Source src = SourceFor(*reg, cmd.uv, cmd.effect == DrawEffect::Grey ? Grey : Normal);
            if (!src.tex || std::lround(src.w) <= 0 || std::lround(src.h) <= 0) return {};
        }
        SDL_FPoint bl = ToSdl(cmd.quad[0]), tr = ToSdl(cmd.quad[2]);
        return ClipAndScreen(cmd, RoundedRect(bl, tr), ow, oh);
    }

    FrameCache::Plan BeginCached(const DrawList& list, int ow, int oh) {
        const std::size_t n = list.cmds.size();
        // bounds and covers run parallel to the list's commands, one entry for each. Their
        // rectangles are in output pixels, so Draw has to set the scale before it comes here.
        cache.bounds.resize(n);
        cache.covers.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            cache.bounds[i] = BoundsOf(list.cmds[i], ow, oh);
            cache.covers[i] = CoverOf(list.cmds[i], ow, oh);
        }
        return cache.Begin(sdl, list, ow, oh, textureFormat);
    }

    // Frees the least recently used copies and text textures beyond the budgets, and forgets sizes
    // that were asked for once long ago.
    void Trim() {
        // Once in 120 frames, sizes that got no copy and went unused for longer than that are
        // taken out.
        if (frame % PendingFrames == 0) {
            // Space for the full spare list is taken at once, so later additions need no growth.
            spareSized.reserve(SpareSizedMax);
            for (auto it = sized.begin(); it != sized.end();) {
                if (!it->second.tex && frame - it->second.lastUsed > PendingFrames) {
                    // Fetched first, since taking the entry out ends the use of its own iterator.
                    auto next = std::next(it);
                    if (spareSized.size() < SpareSizedMax) {
                        spareSized.push_back(sized.extract(it));
                    } else {
                        sized.erase(it);
                    }
                    it = next;
                } else {
                    ++it;
                }
            }
        }
        if (sized.size() > SizedMaxEntries || sizedPixels > SizedMaxPixels) {
            std::vector<std::pair<std::uint64_t, SizedKey>> order;
            order.reserve(sized.size());
            for (const auto& [k, e] : sized)
                order.emplace_back(e.lastUsed, k);
            // Oldest first, compared by frame alone because SizedKey has no order.
            std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [used, k] : order) {
                // Goes down to three quarters, 3072 of 4096 entries, instead of just under the
                // limit, so the sort is not needed again in the next frame.
                if (sized.size() <= SizedMaxEntries * 3 / 4 && sizedPixels <= SizedMaxPixels * 3 / 4) break;
                auto it = sized.find(k);
                if (it->second.tex) {
                    SDL_DestroyTexture(it->second.tex);
                    sizedPixels -= static_cast<long long>(k.dw) * k.dh;
                }
                sized.erase(it);
            }
        }
        if (texts.size() > TextMaxEntries || textPixels > TextMaxPixels) {
            std::vector<std::pair<std::uint64_t, std::uint64_t>> order;
            order.reserve(texts.size());
            for (const auto& [h, e] : texts)
                order.emplace_back(e.lastUsed, h);
            std::sort(order.begin(), order.end());
            // Freed images are gathered, so their copies at other sizes go in one walk at the end.
            // No image is added in between, so the freed slots cannot be mistaken for new
            // pictures.
            std::unordered_set<int> gone;
            for (const auto& [used, h] : order) {
                if (texts.size() <= TextMaxEntries * 3 / 4 && textPixels <= TextMaxPixels * 3 / 4) break;
                auto it = texts.find(h);
                if (it->second.image >= 0) {
                    FreeImage(it->second.image);
                    gone.insert(it->second.image);
                }
                textPixels -= static_cast<long long>(it->second.w) * it->second.h;
                texts.erase(it);
            }
            DropCopiesOf(gone);
        }
    }

    void ReleaseTextures() {
        // Regions, text entries and copies all refer to images by index, so they are emptied
        // together with the table. Spare size entries hold no texture and can stay, and warned is
        // kept so that a missing file is not logged again.
        cache.Invalidate();
        cache.Release();
        for (auto& [k, e] : sized) {
            if (e.tex) SDL_DestroyTexture(e.tex);
        }
        sized.clear();
        sizedPixels = 0;
        texts.clear();
        textPixels = 0;
        for (Image& img : images) {
            for (int v = 0; v < VariantCount; ++v) {
                if (img.tex[v]) SDL_DestroyTexture(img.tex[v]);
                if (img.surface[v]) SDL_FreeSurface(img.surface[v]);
            }
        }
        images.clear();
        freeImages.clear();
        spriteRegions.clear();
        textureRegions.clear();
        region.RedrawAll(); // what the target holds was drawn from these pictures
        stats.images = 0;
        stats.sizedEntries = 0;
        stats.textEntries = 0;
    }
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const IAssetSource* assets, IFontBackend* fonts)
    : impl(std::make_unique<Impl>()) {
    impl->assets = assets;
    impl->fonts = fonts;
    impl->presents = true;
    Attach(renderer);
}

// Draws nothing until Attach supplies a renderer; pictures can then go to a target the owner
// handles.
SdlRenderer::SdlRenderer(const IAssetSource* assets, IFontBackend* fonts) : impl(std::make_unique<Impl>()) {
    impl->assets = assets;
    impl->fonts = fonts;
    impl->presents = false;
}

SdlRenderer::~SdlRenderer() {
    // Needs the SDL renderer to be alive still, so the owner destroys this object before it.
    impl->ReleaseTextures();
}

void SdlRenderer::Attach(SDL_Renderer* renderer, std::uint32_t textureFormat) {
    // Comes before the switch, because the cached textures were made by the old renderer.
    impl->ReleaseTextures();
    impl->sdl = renderer;
    // The surface belonged with the old renderer, so SetTargetSurface has to be called after
    // Attach, not before.
    impl->target = nullptr;
    if (!renderer) return;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL lists the formats a renderer supports; textures made in the first one, unless the
        // caller names another, need no conversion at each draw.
        if (info.num_texture_formats > 0) impl->textureFormat = info.texture_formats[0];
    }
    if (textureFormat != 0) impl->textureFormat = textureFormat;
    // Both follow the kind of renderer, so choices made through SetDrawnSizeCache or SetFrameCache
    // before this call are overwritten.
    impl->sizedCache = impl->software;
    impl->frameCache = impl->software;
}

SDL_Renderer* SdlRenderer::Sdl() const {
    return impl->sdl;
}

void SdlRenderer::SetTargetSurface(SDL_Surface* surface) {
    // BlendFill writes four bytes a pixel in this channel order. With another format the target
    // stays null and translucent fills go through SDL. The surface is borrowed, not freed here.
    impl->target = surface && surface->format->format == SDL_PIXELFORMAT_RGBA32 ? surface : nullptr;
}

// Draws the whole list at once, without comparing it to the last frame, keeping it or presenting
// it.
void SdlRenderer::Draw(const DrawList& list) {
    if (!impl->sdl) return;
    impl->Draw(list);
}

void SdlRenderer::Submit(const DrawList& list) {
    if (!impl->sdl) return;
    // Kept before the check for changes, so a screenshot can be taken even if this frame is
    // skipped.
    if (impl->keepLast) {
        impl->last = list;
        impl->hasLast = true;
    }
    // Stops when the target already shows this list, or when showing it is the owner's task.
    if (!DrawChanges(list) || !impl->presents) return;
    // A window drawn in software shows only the rectangles that were drawn again.
    SDL_Window* window = impl->region.Count() > 0 ? SDL_RenderGetWindow(impl->sdl) : nullptr;
    if (window) {
        // The window's surface is read directly below, so draws still queued have to reach it
        // first. If the update fails, the normal present follows.
        SDL_RenderFlush(impl->sdl);
        if (SDL_UpdateWindowSurfaceRects(window, impl->region.AllPixels(), impl->region.Count()) == 0) return;
    }
    SDL_RenderPresent(impl->sdl);
}

// False means that nothing was drawn: either there is no renderer, or the target already holds
// this list. With drawing of changes off, the frame is drawn whole without a comparison.
bool SdlRenderer::DrawChanges(const DrawList& list) {
    if (!impl->sdl) return false;
    Impl& m = *impl;
    if (!m.changesOnly) {
        ++m.stats.framesWhole;
        m.Draw(list);
        return true;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.sdl, &w, &h);
    // Captions (art labels) may reach outside their command's bounds: with them a changed frame is drawn whole.
    switch (m.region.Plan(list, m.software && !m.labels, w, h)) {
    case RegionDraw::Kind::Skip:
        ++m.stats.framesSkipped;
        return false;
    case RegionDraw::Kind::Regions:
        ++m.stats.framesRegions;
        break;
    case RegionDraw::Kind::Whole:
        ++m.stats.framesWhole;
        break;
    }
    // The region takes part in the draw, noting commands whose look will change once their copy
    // exists. Drawn comes after it, so that the list is recorded once it is on the target.
    m.Draw(list, &m.region);
    m.region.Drawn(list);
    return true;
}

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    ENG_FAIL_IF_V(!impl->sdl, false, "SdlRenderer: no renderer to take a screenshot {} from", path);
    ENG_FAIL_IF_V(!impl->hasLast, false, "SdlRenderer: no kept frame for the screenshot {} (SetKeepLastFrame)", path);
    // What a renderer holds after presenting is not guaranteed, so the kept frame is drawn again
    // and read back before anything else touches it.
    impl->Draw(impl->last);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl->sdl, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ENG_FAIL_IF_V(!s, false, "SdlRenderer: cannot make a surface for the screenshot {}: {}", path, SDL_GetError());
    bool ok = SDL_RenderReadPixels(impl->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok) Log::Error("SdlRenderer: cannot read the frame for the screenshot {}: {}", path, SDL_GetError());
    // Skipped if the read failed; the surface is freed either way.
    ok = ok && SavePng(s, path);
    SDL_FreeSurface(s);
    return ok;
}

// The list of the next frame may equal the last one although its pictures come from elsewhere now,
// so a full redraw is asked for. The setters below do this for the same reason.
void SdlRenderer::SetAssets(const IAssetSource* a) {
    impl->assets = a;
    impl->region.RedrawAll();
}
void SdlRenderer::SetFonts(IFontBackend* f) {
    impl->fonts = f;
    impl->region.RedrawAll();
}
void SdlRenderer::SetTextRasterizer(TextRasterizer r) {
    impl->rasterizer = std::move(r);
    impl->region.RedrawAll();
}
void SdlRenderer::SetDrawChangesOnly(bool on) {
    impl->changesOnly = on;
    impl->region.RedrawAll();
}
void SdlRenderer::RedrawAll() {
    impl->region.RedrawAll();
}
// Turning it off also frees the kept list, after which SaveScreenshot fails until a new frame has
// been submitted with keeping on.
void SdlRenderer::SetKeepLastFrame(bool keep) {
    impl->keepLast = keep;
    if (!keep) {
        impl->last = DrawList{};
        impl->hasLast = false;
    }
}
// Turning it off frees the built copies and leaves the images they came from. Scaled, mirrored and
// tinted draws then go to SDL directly.
void SdlRenderer::SetDrawnSizeCache(bool on) {
    if (!on) {
        for (auto& [k, e] : impl->sized) {
            if (e.tex) SDL_DestroyTexture(e.tex);
        }
        impl->sized.clear();
        impl->sizedPixels = 0;
    }
    impl->sizedCache = on;
}
void SdlRenderer::SetArt(PictureArt art) {
    // Composed pictures are cached by id, so the ones made from the old art must go before new
    // recipes can show.
    impl->ReleaseTextures();
    impl->art = std::move(art);
    impl->artLoader = nullptr;
    // Tells Recipe that the art is in place, so no loader is called.
    impl->artReady = true;
}
void SdlRenderer::SetArtLoader(PictureArtLoader loader) {
    impl->ReleaseTextures();
    impl->art = {};
    impl->artLoader = std::move(loader);
    // The loader is not run here but at the first picture that needs a recipe.
    impl->artReady = false;
}
void SdlRenderer::SetArtLabels(bool on) {
    // Labels are painted into the cached pictures themselves, so a change throws these out to be
    // made again; setting the same value keeps them.
    if (impl->labels != on) impl->ReleaseTextures();
    impl->labels = on;
}
void SdlRenderer::ClearCaches() {
    impl->ReleaseTextures();
}
void SdlRenderer::SetFrameCache(bool on) {
    impl->frameCache = on;
    // Done for both values, so a cache switched on again does not start from a snapshot of an
    // earlier frame.
    impl->cache.Invalidate();
}
void SdlRenderer::InvalidateCaches() {
    impl->cache.Invalidate();
}
const SdlRenderer::Stats& SdlRenderer::GetStats() const {
    // A reference to the live counters, so the values move on with later frames; copy them to
    // compare two moments.
    return impl->stats;
}
double SdlRenderer::PrepareFloor(const DrawList& list) {
    return impl->sdl ? impl->PrepareFloor(list) : 0;
}
void SdlRenderer::DrawFloor() {
    if (impl->sdl) impl->DrawFloor();
}

} // namespace Engine
