// The software renderer that draws only what changed, on the real screens: every frame of the board screen
// (idle with its ambient animations, an item dragged and merged) and of the town map (opened, left alone,
// panned) gives the picture a whole redraw of the same frame gives, and a frame like the last one draws nothing.
#include "tests/app/BoardScreenSession.h"

#include "board/MergeEntity.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/AssetListsSource.h"
#include "engine/backend/sdl/FontsRasterizer.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/io/Assets.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace Game::Testing {
namespace {

// In front of the game's renderer (drawing only what changed): each frame also drawn whole by a second software
// renderer, and the two pictures compared.
class TwinRenderer : public Engine::IRenderer {
public:
    TwinRenderer(Engine::Context& ctx, Engine::SurfaceRenderer& changes)
        : changes(changes), assets(*ctx.assets), whole(changes.Width(), changes.Height(), &assets, nullptr) {
        whole.SetTextRasterizer(Engine::FontsRasterizer());
        whole.SetArtLoader(Engine::ContextArtLoader(ctx));
    }
    void Submit(const Engine::DrawList& list) override {
        changes.Submit(list);
        whole.Submit(list);
        ++frames;
        if (!changes.CopyPixels(a) || !whole.CopyPixels(b) || a.rgba.size() != b.rgba.size()) {
            ADD_FAILURE() << "frame " << list.frame << ": no picture to compare";
            return;
        }
        int worst = 0;
        long long differing = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) {
            if (a.rgba[i] == b.rgba[i]) continue;
            int d = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                d = std::max(d, std::abs(static_cast<int>((a.rgba[i] >> shift) & 0xFF) -
                                         static_cast<int>((b.rgba[i] >> shift) & 0xFF)));
            }
            worst = std::max(worst, d);
            differing += d > 1 ? 1 : 0;
        }
        if (differing > 0 && failures++ < 3) {
            ADD_FAILURE() << "frame " << list.frame << ": " << differing << " pixels differ by more than one level "
                          << "(worst " << worst << ")";
        }
    }
    bool SaveScreenshot(const std::string& path) override { return changes.SaveScreenshot(path); }

    Engine::SurfaceRenderer& changes;
    Engine::AssetListsSource assets;
    Engine::SurfaceRenderer whole;
    Engine::RasterImage a, b;
    int frames = 0;
    int failures = 0;
};

// Two ordinary items of one kind and level on open cells, or nulls.
std::pair<MergeCell*, MergeCell*> APair() {
    std::map<std::pair<int, int>, MergeCell*> seen;
    std::pair<MergeCell*, MergeCell*> pair{nullptr, nullptr};
    BoardScreenSession::Grid()->ForEachCell([&](MergeCell* cell) {
        MergeEntity* e = cell->GetEntity();
        if (pair.first || !cell->IsOpen() || !e || e->CreatorComp()) return;
        auto [it, fresh] = seen.try_emplace({e->Id(), e->Level()}, cell);
        if (!fresh) pair = {it->second, cell};
    });
    return pair;
}

TEST(RegionDrawInGameTest, DrawingOnlyWhatChangedGivesTheWholeFramesPictures) {
    const auto dir = Engine::Testing::MakeTempDir("merge-idle-frames");
    {
        // The twin is in place from the first frame, so that both renderers have seen the same sizes and colours
        // (a picture drawn at a new size is scaled by SDL, later from a copy made at that size: the two may differ
        // by a level or two).
        Engine::SurfaceRenderer* game = nullptr;
        std::unique_ptr<TwinRenderer> twin;
        BoardScreenSession::Options options;
        options.data = dir;
        options.pictures = true;
        options.beforeStart = [&](Engine::Context& ctx) {
            game = dynamic_cast<Engine::SurfaceRenderer*>(ctx.renderer);
            if (!game) return;
            game->SetDrawChangesOnly(true);
            twin = std::make_unique<TwinRenderer>(ctx, *game);
            ctx.renderer = twin.get();
        };
        BoardScreenSession session(options);
        ASSERT_NE(twin, nullptr);
        ASSERT_TRUE(session.Ready());
        Engine::Context& ctx = session.Ctx();

        // The board left alone: the merge hint's pulse, the generators' breathing and their particles.
        const Engine::SdlRenderer::Stats start = game->GetStats();
        session.Frames(150);
        const Engine::SdlRenderer::Stats idle = game->GetStats();
        EXPECT_GE(idle.framesRegions - start.framesRegions, 140) << "an idle board draws only where it moves";
        EXPECT_EQ(idle.framesWhole, start.framesWhole);

        // An item dragged onto its twin: it follows the pointer, merges and the new item lands.
        auto [from, to] = APair();
        ASSERT_NE(from, nullptr) << "the fresh board has a pair";
        session.Drag(BoardScreenSession::CellPoint(from), BoardScreenSession::CellPoint(to));
        session.Frames(60);
        EXPECT_EQ(from->GetEntity(), nullptr) << "merged";

        // The town map: the curtain, the map left alone, then panned.
        ASSERT_TRUE(session.TapMapButton());
        session.RunFor(4);
        const Engine::SdlRenderer::Stats opened = game->GetStats();
        session.Frames(30);
        EXPECT_EQ(game->GetStats().framesSkipped - opened.framesSkipped, 30) << "the town map at rest draws nothing";
        session.Drag({360, 700}, {560, 640});
        session.Frames(30);

        // The same frame again draws nothing and leaves the picture as it was.
        const Engine::SdlRenderer::Stats before = game->GetStats();
        Engine::RasterImage shown, again;
        ASSERT_TRUE(game->CopyPixels(shown));
        game->Submit(ctx.render->LastList());
        const Engine::SdlRenderer::Stats after = game->GetStats();
        EXPECT_EQ(after.framesSkipped, before.framesSkipped + 1);
        EXPECT_EQ(after.commandsDrawn, before.commandsDrawn);
        ASSERT_TRUE(game->CopyPixels(again));
        EXPECT_TRUE(shown.rgba == again.rgba);

        EXPECT_GT(twin->frames, 600);
        ctx.renderer = game;
        twin.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
} // namespace Game::Testing
