// Draw-list build: 500 sprites seen by two cameras plus a canvas of 200 elements.
#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

// A canvas stand-in drawing one quad per child element.
class BenchCanvas : public Component, public IDrawable {
public:
    // The node this component sits on, so the 200 quads that Draw emits belong to one drawable.
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return true; }
    // Above the sprites' layers, which run from 1 to 4.
    int DrawSortLayer() const override { return 14; }
    int DrawSortOrder() const override { return 0; }
    bool IsCanvasItem() const override { return true; }
    bool OwnsSubtree() const override { return true; }
    void Draw(DrawEmitter& out) override {
        const Node* n = GetNode();
        for (int i = 0; i < n->ChildCount(); ++i) {
            const Node* e = n->Child(i);
            Vec3 p = e->WorldPosition();
            Vec3 c[4] = {p, p + Vec3{1, 0, 0}, p + Vec3{1, 1, 0}, p + Vec3{0, 1, 0}};
            // The command is completed through the reference that the push returns, so every
            // element adds exactly one quad.
            DrawCmd& cmd = out.PushWorldQuad(c);
            cmd.node = e;
            cmd.asset = "ui_panel_background_sprite";
        }
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Context ctx;
    // Declared after ctx, so it is destroyed first and never outlives the context it was given.
    ContextScope scope(ctx);
    Scene* scene = ctx.scenes->CreateEmpty("Bench");
    SpriteAsset s;
    s.name = "entity_sprite_with_a_long_name";
    int sprite = ctx.assets->AddSprite(s);
    for (int i = 0; i < 2; ++i) {
        Node* cam = scene->CreateNode(i ? "uiCam" : "boardCam");
        cam->SetLocalPosition({0, 0, -100});
        // Depths 0 and 10 keep the two cameras apart in order; both stand at z -100, in front of
        // sprites whose z runs from 0 to 4.99.
        cam->Add<Camera>()->SetDepth(i * 10);
    }
    Node* board = scene->CreateNode("board");
    for (int i = 0; i < 500; ++i) {
        Node* n = board->CreateChild("cell");
        // A grid of 25 columns and 20 rows. Sprite 499 is in column 24 and row 19, so it lands at
        // x 3.6, y 2.7, z 4.99.
        n->SetLocalPosition(
            {static_cast<float>(i % 25) * 0.3f - 3.6f, static_cast<float>(i / 25) * 0.3f - 3, i * 0.01f});
        auto* v = n->Add<SpriteVisual>();
        v->SetSpriteId(sprite);
        // Layer and order repeat together only every 28 sprites, so neighbours in creation order
        // differ in both keys and the list does not arrive already sorted.
        v->SetSortLayer(1 + i % 4);
        v->SetSortOrder(i % 7 - 3);
    }
    Node* canvas = scene->CreateNode("canvas");
    canvas->Add<BenchCanvas>();
    for (int i = 0; i < 200; ++i)
        canvas->CreateChild("element");

    std::size_t cmds = 0;
    for (auto _ : state) {
        // Nothing in the scene changes between iterations, so each one builds the same list, and
        // the last count can serve as the counter.
        const DrawList& list = ctx.render->Build();
        cmds = list.cmds.size();
        benchmark::DoNotOptimize(cmds);
    }
    state.counters["cmds"] = static_cast<double>(cmds);
}
BENCHMARK(BM_BuildDrawList);

} // namespace
