// The start-up cost of the art: every picture the manifest names composed from the picture tables, as the
// renderer does the first time each is drawn. Cold: the tables read and the icon font opened afresh, so every
// icon is drawn by the font once; warm: the same with the icons already kept.
#include "bench/common/BenchPaths.h"
#include "engine/art/ArtNames.h"
#include "engine/art/ArtTable.h"
#include "engine/art/Composer.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

struct Manifest {
    AssetLists lists;
    ProjectSettings project;
    std::string root;
    Manifest() {
        root = Bench::AssetsDir() + "/";
        lists.LoadManifestFile(root + "manifest.json");
        project.LoadFile(root + "project.json", root);
    }
};

// Composes every picture with a recipe; returns the pixels made and counts the pictures.
long long ComposeAll(const Manifest& m, const PictureArt& art, int& pictures, int& missing) {
    long long pixels = 0;
    pictures = missing = 0;
    for (const PictureRecord& rec : ManifestPictures(m.lists)) {
        const ArtPicture* recipe = art.table ? art.table->Find(rec.name) : nullptr;
        if (!recipe) {
            ++missing;
            continue;
        }
        int w = 1, h = 1;
        Art::ComposedSize(*recipe, rec.size.x, rec.size.y, w, h, rec.sliced);
        RasterImage img = Art::Compose(*recipe, w, h, art.glyphs.get());
        benchmark::DoNotOptimize(img.rgba.data());
        pixels += static_cast<long long>(img.width) * img.height;
        ++pictures;
    }
    return pixels;
}

void Report(benchmark::State& state, int pictures, int missing, long long pixels) {
    state.counters["pictures"] = pictures;
    state.counters["no_recipe"] = missing;
    state.counters["megapixels"] = static_cast<double>(pixels) / 1e6;
}

void BM_ComposeManifestPictures_Cold(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Manifest m;
    int pictures = 0, missing = 0;
    long long pixels = 0;
    for (auto _ : state) {
        PictureArt art = LoadPictureArt(m.root, m.project);
        pixels = ComposeAll(m, art, pictures, missing);
    }
    Report(state, pictures, missing, pixels);
}
BENCHMARK(BM_ComposeManifestPictures_Cold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ComposeManifestPictures_Warm(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Manifest m;
    PictureArt art = LoadPictureArt(m.root, m.project);
    int pictures = 0, missing = 0;
    long long pixels = ComposeAll(m, art, pictures, missing);
    for (auto _ : state)
        pixels = ComposeAll(m, art, pictures, missing);
    Report(state, pictures, missing, pixels);
}
BENCHMARK(BM_ComposeManifestPictures_Warm)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
