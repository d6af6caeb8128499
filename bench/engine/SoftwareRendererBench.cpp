// One 720x1280 frame of about 370 alpha-blended sprites and text runs on the software renderer:
// sprites drawn at their own size, scaled (with the drawn-size copies) and scaled by SDL itself.
#include "engine/backend/sdl/AssetSource.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// A sprite's index is also its id in BenchAssets and its place in the draw list, where the texts
// follow from 300 on.
constexpr int SpriteCount = 300;
constexpr int TextCount = 70;

class BenchAssets : public IAssetSource {
public:
    // Sprite() hands out pointers into this vector, and a push_back may move its elements. The
    // Scene constructor therefore adds them all before RunFrames creates the renderer.
    std::vector<SpriteAsset> sprites;
    std::string Root() const override { return {}; }
    const SpriteAsset* Sprite(int id) const override {
        // The sign is tested before the cast, since a negative id would turn into a huge index.
        return id >= 0 && id < static_cast<int>(sprites.size()) ? &sprites[static_cast<std::size_t>(id)] : nullptr;
    }
    const TextureAsset* Texture(int) const override { return nullptr; }
    const ClipAsset* FindClip(std::string_view) const override { return nullptr; }
};

// The whole input of a frame, built once so that the timed loop only submits it. The renderer is
// given pointers to assets and fonts, so a Scene has to outlive it.
struct Scene {
    BenchAssets assets;
    TtfFontBackend fonts;
    int face = -1;
    DrawList list;

    explicit Scene(float scale) {
        Log::SetConsoleEnabled(false);
        face = fonts.OpenFace("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        list.screenSize = {720, 1280};
        list.clearColor = Color::FromBytes(30, 40, 60);
        for (int i = 0; i < SpriteCount; ++i) {
            SpriteAsset s;
            // The two remainders repeat together every 36 sprites, so 300 sprites share 36 names.
            // As 36 is a multiple of 3, a name always comes with the same style.
            s.name = "Item_Series" + std::to_string(i % 12) + "_" + std::to_string(i % 9 + 1);
            s.style = i % 3 == 0 ? "item" : "";
            // The same drawn sizes in every variant; scale > 1 makes the pictures smaller than drawn.
            float side = 48.f + static_cast<float>((i * 37) % 96);
            // Sides run from 48 to 143. Sprite 1 is drawn 85 wide: at scale 1 its picture is 85
            // too, at 1.37 it is 62.
            s.size = {std::round(side / scale), std::round(side / scale)};
            assets.sprites.push_back(s);
            DrawCmd c;
            c.sprite = i;
            // Multiplying by the index and taking the remainder scatters the sprites identically
            // on every run. Some cross the screen's edge: sprite 12 starts at x 636 and is 108
            // wide, so it ends at 744 of 720.
            float w = side, x = static_cast<float>((i * 53) % 640), y = static_cast<float>((i * 97) % 1180);
            c.quad[0] = {x, y};
            c.quad[1] = {x + w, y};
            c.quad[2] = {x + w, y + w};
            c.quad[3] = {x, y + w};
            c.color = {1, 1, 1, i % 4 == 0 ? 0.8f : 1.f};
            list.cmds.push_back(c);
        }
        for (int i = 0; i < TextCount; ++i) {
            DrawCmd c;
            c.kind = DrawKind::Text;
            c.text = "Level " + std::to_string(i) + " reward";
            c.face = face;
            // Cycles through 22, 26, 30 and 34.
            c.pixelSize = 22 + i % 4 * 4;
            RasterImage r;
            // Rasterized here only for its measurements: the quad takes the image's exact width
            // and height, so text is not stretched in any variant.
            fonts.Rasterize(face, c.pixelSize, false, false, 0, c.text, r);
            float x = static_cast<float>((i * 71) % 560), y = static_cast<float>((i * 113) % 1240);
            c.quad[0] = {x, y};
            c.quad[1] = {x + static_cast<float>(r.width), y};
            c.quad[2] = {x + static_cast<float>(r.width), y + static_cast<float>(r.height)};
            c.quad[3] = {x, y + static_cast<float>(r.height)};
            c.color = Color::FromBytes(255, 240, 200);
            list.cmds.push_back(c);
        }
    }
};

void RunFrames(benchmark::State& state, float scale, bool sizedCache) {
    Scene scene(scale);
    // Declared after the scene, so it is destroyed before the assets and fonts it points to.
    SurfaceRenderer renderer(720, 1280, &scene.assets, &scene.fonts);
    renderer.SetDrawnSizeCache(sizedCache);
    for (int i = 0; i < 3; ++i)
        renderer.Submit(scene.list); // images, copies and text made
    for (auto _ : state)
        renderer.Submit(scene.list);
    state.counters["draws"] = static_cast<double>(scene.list.cmds.size());
}

void BM_SoftwareFrameNative(benchmark::State& state) {
    RunFrames(state, 1.f, true);
}
void BM_SoftwareFrameScaled(benchmark::State& state) {
    RunFrames(state, 1.37f, true);
}
// Same scene as BM_SoftwareFrameScaled with the drawn-size cache off, so the difference between
// the two is what the cache brings.
void BM_SoftwareFrameScaledBySdl(benchmark::State& state) {
    RunFrames(state, 1.37f, false);
}

BENCHMARK(BM_SoftwareFrameNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrameScaledBySdl)->Unit(benchmark::kMillisecond);

} // namespace
