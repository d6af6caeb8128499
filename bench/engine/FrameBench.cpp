// Whole frames of a board screen through the real frame order: 500 sprites under a board camera
// and a drag camera (some of them tweening), and a canvas of 200 elements (150 images, 50 labels,
// most in layout groups) under a UI camera. On the headless backend (recording renderer, fixed font
// metrics), on the same without the recording (the engine's own share) and drawn by the software
// renderer with real fonts. Counters: draw commands and running tweens per frame; for the software
// renderer also its cache misses per frame.
#include "engine/anim/Tween.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/ColumnLayout.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/GridLayout.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RowLayout.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace Engine;
namespace fs = std::filesystem;

constexpr int WarmUpFrames = 10;
constexpr int ItemSpriteCount = 12;

// The repository's assets folder: $MERGE_SOURCE_DIR, the source folder this was built from, or the
// first folder above the executable that holds assets/manifest.json.
std::string AssetsDir() {
    std::error_code ec;
    auto holds = [&](const fs::path& dir) { return fs::exists(dir / "assets" / "manifest.json", ec); };
    if (const char* env = std::getenv("MERGE_SOURCE_DIR"); env && holds(env))
        return (fs::path(env) / "assets").string();
#ifdef MERGE_BENCH_SOURCE_DIR
    if (holds(MERGE_BENCH_SOURCE_DIR)) return (fs::path(MERGE_BENCH_SOURCE_DIR) / "assets").string();
#endif
    for (fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (holds(dir)) return (dir / "assets").string();
        if (dir == dir.parent_path()) break;
    }
    return "assets";
}

fs::path MakeTempDir() {
    std::random_device rd;
    std::error_code ec;
    for (;;) {
        fs::path dir = fs::temp_directory_path(ec) / ("merge-bench-" + std::to_string(rd()));
        if (fs::create_directories(dir, ec)) return dir;
    }
}

Camera* AddCamera(Scene* scene, const char* name, int depth, std::uint32_t mask, CameraClear clear) {
    Node* n = scene->CreateNode(name);
    n->SetLocalPosition({0, 0, -100});
    Camera* cam = n->Add<Camera>();
    cam->SetOrthoSize(6.4f);
    cam->SetDepth(depth);
    cam->SetLayerMask(mask);
    cam->SetClear(clear);
    cam->SetClearColor(Color::FromBytes(40, 52, 70));
    return cam;
}

SpriteVisual* AddSprite(Node* parent, const std::string& name, int sprite, Vec3 pos, int sortLayer, int sortOrder) {
    Node* n = parent->CreateChild(name);
    n->SetLocalPosition(pos);
    auto* v = n->Add<SpriteVisual>();
    v->SetSpriteId(sprite);
    v->SetSortLayer(sortLayer);
    v->SetSortOrder(sortOrder);
    return v;
}

// The world: 440 sprites on the board camera (background tiles, cells, shadows, items and
// sparkles) and 60 on the drag camera (a dragged item and flying rewards). 25 tweens run forever.
void BuildWorld(Context& ctx, Scene* scene) {
    AssetLists& assets = *ctx.assets;
    RenderSystem& render = *ctx.render;
    auto sprite = [&](const std::string& name, float w, float h, const char* style) {
        SpriteAsset s;
        s.name = name;
        s.size = {w, h};
        s.style = style;
        return assets.AddSprite(s);
    };
    int tile = sprite("bench_tile", 120, 120, "");
    int cell = sprite("bench_cell", 80, 80, "cell");
    int shadow = sprite("bench_shadow", 64, 24, "");
    int sparkle = sprite("bench_sparkle", 32, 32, "particle");
    int items[ItemSpriteCount];
    for (int i = 0; i < ItemSpriteCount; ++i)
        items[i] = sprite("bench_item_" + std::to_string(i + 1), 64.f + static_cast<float>(i % 4) * 8,
                          64.f + static_cast<float>(i % 4) * 8, "item");

    int sortDefault = render.SortLayerId("Default");
    int sortCell = render.SortLayerId("Cell");
    int sortItem = render.SortLayerId("Entity");
    int sortEffect = render.SortLayerId("Particle");
    int layerBoard = render.RenderLayerId("Default");
    int layerDrag = render.RenderLayerId("GameDrag");

    AddCamera(scene, "boardCamera", 0, 1u << layerBoard, CameraClear::Color);
    AddCamera(scene, "dragCamera", 5, 1u << layerDrag, CameraClear::None);

    Node* board = scene->CreateNode("board");
    board->SetLayer(layerBoard);
    // 66 background tiles covering the screen.
    for (int i = 0; i < 66; ++i) {
        float x = -3.0f + static_cast<float>(i % 6) * 1.2f, y = -6.0f + static_cast<float>(i / 6) * 1.2f;
        AddSprite(board, "tile_" + std::to_string(i), tile, {x, y, 5}, sortDefault, 0);
    }
    // A 9 x 12 board: a cell, a shadow and an item on each.
    for (int i = 0; i < 108; ++i) {
        float x = -3.2f + static_cast<float>(i % 9) * 0.8f, y = -4.8f + static_cast<float>(i / 9) * 0.8f;
        Node* slot = board->CreateChild("cell_" + std::to_string(i));
        slot->SetLocalPosition({x, y, 0});
        AddSprite(slot, "bg", cell, {0, 0, 0}, sortCell, 0);
        AddSprite(slot, "shadow", shadow, {0, -0.28f, 0}, sortItem, -1);
        SpriteVisual* item = AddSprite(slot, "item", items[(i * 7) % ItemSpriteCount], {0, 0.04f, 0}, sortItem, i / 9);
        if (i % 9 == 4) // one item a row can merge: it bounces
            Tweens::Scale(item->GetNode(), 1.12f, 0.4f).Ease(Ease::InOutSine).Repeat(-1, LoopMode::PingPong);
    }
    // 50 sparkles, seven of them fading in and out.
    for (int i = 0; i < 50; ++i) {
        float x = -3.4f + static_cast<float>((i * 37) % 68) * 0.1f,
              y = -6.0f + static_cast<float>((i * 53) % 120) * 0.1f;
        SpriteVisual* v = AddSprite(board, "sparkle_" + std::to_string(i), sparkle, {x, y, -1}, sortEffect, i);
        if (i % 8 == 0) Tweens::Fade(v, v->GetNode(), 0.2f, 0.6f).Repeat(-1, LoopMode::PingPong);
    }

    Node* drag = scene->CreateNode("drag");
    drag->SetLayer(layerDrag);
    // The dragged item with its shadow, and 58 reward icons flying to the top bar; six of them move.
    AddSprite(drag, "dragShadow", shadow, {0.5f, -0.6f, 0}, sortEffect, 0);
    SpriteVisual* held = AddSprite(drag, "dragItem", items[3], {0.5f, -0.3f, 0}, sortEffect, 1);
    held->GetNode()->SetLocalScale(1.2f);
    for (int i = 0; i < 58; ++i) {
        float x = -3.0f + static_cast<float>(i % 10) * 0.6f, y = 2.0f + static_cast<float>(i / 10) * 0.5f;
        SpriteVisual* v =
            AddSprite(drag, "fly_" + std::to_string(i), items[i % ItemSpriteCount], {x, y, 0}, sortEffect, 2 + i);
        v->GetNode()->SetLocalScale(0.5f);
        if (i % 10 == 0)
            Tweens::Move(v->GetNode(), Vec2{x + 0.4f, y + 1.5f}, 0.8f)
                .Ease(Ease::OutQuad)
                .Repeat(-1, LoopMode::PingPong);
    }
}

struct UiBuilder {
    int images = 0;
    int labels = 0;

    static Node* Rect(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                      Vec2 size) {
        Node* n = parent->CreateChild(name);
        UiRect* r = n->Add<UiRect>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetAnchorPos(pos);
        r->SetSizeOffset(size);
        return n;
    }
    static Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
        return Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    }
    Image* AddImage(Node* n, const char* sprite, bool sliced = false) {
        ++images;
        // The bench's own pictures: the game's lists hold none of these names.
        AssetLists& assets = *Engine::Ctx().assets;
        if (assets.FindSprite(sprite) < 0) {
            SpriteAsset s;
            s.name = sprite;
            s.size = {96, 96};
            for (float& b : s.border)
                b = sliced ? 24.f : 0.f;
            assets.AddSprite(s);
        }
        Image* img = n->Add<Image>();
        img->SetSprite(sprite);
        if (sliced) img->SetType(ImageType::Sliced);
        return img;
    }
    Image* ImageBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const char* sprite,
                    bool sliced = false) {
        return AddImage(Box(parent, name, pos, size), sprite, sliced);
    }
    Label* LabelBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, int fontSize) {
        ++labels;
        Label* l = Box(parent, name, pos, size)->Add<Label>();
        l->SetText(text);
        l->SetFontSize(fontSize);
        l->SetAlignment(Align::MiddleCenter);
        l->SetWrap(false);
        return l;
    }
};

// The UI: a top bar of counters (row), an inventory panel (grid of slots), a task list (column), a
// row of buttons and a few loose icons: 150 images and 50 labels.
void BuildUi(Context& ctx, Scene* scene, UiBuilder& ui) {
    RenderSystem& render = *ctx.render;
    int layerUi = render.RenderLayerId("UI");
    Camera* cam = AddCamera(scene, "uiCamera", 10, 1u << layerUi, CameraClear::Depth);

    Node* root = scene->CreateNode("ui");
    root->SetLayer(layerUi);
    root->Add<CanvasInput>();
    Canvas* canvas = root->Add<Canvas>();
    canvas->SetCamera(cam);
    canvas->SetSortLayer(render.SortLayerId("UI1"));
    root->Add<DesignScaler>()->SetReferenceSize({720, 1280});

    // Top bar: 5 counters, each a sliced back, an icon and a value.
    Node* top = UiBuilder::Rect(root, "topBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 72});
    auto* topRow = top->Add<RowLayout>();
    topRow->SetSpacing(8);
    topRow->SetControlSize(true, true);
    topRow->SetExpand(true, true);
    const char* icons[] = {"SPRITE_COMMON_COIN", "SPRITE_COMMON_GEM", "SPRITE_COMMON_ENERGY", "SPRITE_COMMON_STAR",
                           "SPRITE_COMMON_LOCK"};
    for (int i = 0; i < 5; ++i) {
        Image* back =
            ui.ImageBox(top, "counter_" + std::to_string(i), {0, 0}, {120, 72}, "SPRITE_COMMON_BAR_BACK", true);
        Node* b = back->GetNode();
        ui.ImageBox(b, "icon", {-36, 0}, {48, 48}, icons[i]);
        ui.LabelBox(b, "value", {16, 0}, {80, 48}, std::to_string(1250 * (i + 1)), 26);
    }

    // Inventory panel: a sliced panel with a 8 x 5 grid of slots; 25 slots show a count.
    Image* panel = ui.ImageBox(root, "inventory", {0, 140}, {680, 460}, "SPRITE_COMMON_PANEL", true);
    Node* grid = UiBuilder::Box(panel->GetNode(), "grid", {0, 0}, {640, 420});
    auto* gridLayout = grid->Add<GridLayout>();
    gridLayout->SetCellSize({72, 76});
    gridLayout->SetSpacing({8, 8});
    gridLayout->SetConstraint(GridConstraint::FixedColumns, 8);
    for (int i = 0; i < 40; ++i) {
        Image* slot =
            ui.ImageBox(grid, "slot_" + std::to_string(i), {0, 0}, {72, 76}, "SPRITE_COMMON_BUTTON_GREY", true);
        Node* s = slot->GetNode();
        ui.ImageBox(s, "icon", {0, 4}, {52, 52}, icons[i % 5]);
        if (i % 8 < 5) ui.LabelBox(s, "count", {18, -26}, {36, 24}, "x" + std::to_string(i + 2), 18);
    }

    // Task list: 10 rows of a back, an icon, a title and two stars.
    Node* list = UiBuilder::Rect(root, "tasks", {0, 0}, {1, 0}, {0.5f, 0}, {0, 150}, {-40, 400});
    auto* column = list->Add<ColumnLayout>();
    column->SetSpacing(4);
    column->SetControlSize(true, true);
    column->SetExpand(true, true);
    for (int i = 0; i < 10; ++i) {
        Image* row = ui.ImageBox(list, "task_" + std::to_string(i), {0, 0}, {680, 36}, "SPRITE_COMMON_BAR_FILL", true);
        Node* r = row->GetNode();
        ui.ImageBox(r, "icon", {-310, 0}, {32, 32}, icons[(i + 2) % 5]);
        ui.LabelBox(r, "title", {-60, 0}, {420, 32},
                    "Merge " + std::to_string(i + 3) + " items of level " + std::to_string(i % 4 + 2), 22);
        ui.ImageBox(r, "star1", {260, 0}, {28, 28}, "SPRITE_COMMON_STAR");
        ui.ImageBox(r, "star2", {296, 0}, {28, 28}, "SPRITE_COMMON_STAR");
    }

    // Bottom buttons: 10 in a row, each a sliced button and a caption.
    Node* buttons = UiBuilder::Rect(root, "buttons", {0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-24, 96});
    auto* buttonRow = buttons->Add<RowLayout>();
    buttonRow->SetSpacing(6);
    buttonRow->SetControlSize(true, true);
    buttonRow->SetExpand(true, true);
    const char* looks[] = {"SPRITE_COMMON_BUTTON_GREEN", "SPRITE_COMMON_BUTTON_BLUE", "SPRITE_COMMON_BUTTON_RED"};
    for (int i = 0; i < 10; ++i) {
        Image* button = ui.ImageBox(buttons, "button_" + std::to_string(i), {0, 0}, {64, 96}, looks[i % 3], true);
        ui.LabelBox(button->GetNode(), "caption", {0, 0}, {60, 40}, i % 2 ? "Shop" : "Play", 20);
    }

    // Loose icons: badges and a close button.
    for (int i = 0; i < 8; ++i)
        ui.ImageBox(root, "badge_" + std::to_string(i), {-300 + static_cast<float>(i) * 80, 420}, {24, 24},
                    "SPRITE_COMMON_DOT");
    ui.ImageBox(root, "close", {310, 400}, {64, 64}, "SPRITE_COMMON_CLOSE");
}

AppConfig BenchConfig(const fs::path& dataDir) {
    AppConfig cfg;
    cfg.headless = true;
    cfg.fast = true;
    cfg.seed = 1;
    cfg.logLevel = LogLevel::Info;
    cfg.assetsDir = AssetsDir();
    cfg.dataDir = dataDir.string();
    return cfg;
}

// Starts an app on the backend, builds the screen and warms it up (text, pictures and scaled copies
// made). Null, with the benchmark skipped, when something went wrong; warnings are printed.
std::unique_ptr<App> StartApp(benchmark::State& state, const AppConfig& cfg, std::unique_ptr<IBackend> backend,
                              LogCapture& logs) {
    auto app = std::make_unique<App>(cfg, std::move(backend));
    bool started = app->Init();
    UiBuilder ui;
    if (started) {
        ContextScope scope(app->Ctx());
        Context& ctx = app->Ctx();
        Scene* scene = ctx.scenes->CreateEmpty("Bench");
        BuildWorld(ctx, scene);
        BuildUi(ctx, scene, ui);
        for (int i = 0; i < WarmUpFrames; ++i)
            app->Step();
    }
    if (logs.Count(LogLevel::Warn) > 0) std::fprintf(stderr, "%s\n", logs.Dump().c_str());
    int errors = logs.Errors();
    logs.Clear();
    if (!started || errors > 0) {
        state.SkipWithError(started ? "errors were logged while building the screen" : "the app did not start");
        return nullptr;
    }
    if (ui.images != 150 || ui.labels != 50) {
        state.SkipWithError("the canvas does not hold 150 images and 50 labels");
        return nullptr;
    }
    return app;
}

// Takes the recorded draw lists' place: the engine's share of a headless frame, without the copies
// the recording renderer keeps for tests.
class DiscardRenderer : public IRenderer {
public:
    void Submit(const DrawList&) override {}
    bool SaveScreenshot(const std::string&) override { return false; }
};

struct FrameSetup {
    std::function<std::unique_ptr<IBackend>(const AppConfig&)> makeBackend;
    IRenderer* replaceRenderer = nullptr;
    // The software renderer, for its cache counters.
    std::function<const SdlRenderer*(IBackend&)> sdl;
};

void RunFrames(benchmark::State& state, const FrameSetup& setup) {
    Log::SetConsoleEnabled(false);
    fs::path dataDir = MakeTempDir();
    AppConfig cfg = BenchConfig(dataDir);
    LogCapture logs;
    if (std::unique_ptr<App> app = StartApp(state, cfg, setup.makeBackend(cfg), logs)) {
        Context& ctx = app->Ctx();
        IRenderer* own = ctx.renderer;
        if (setup.replaceRenderer) ctx.renderer = setup.replaceRenderer;
        const SdlRenderer* sdl = setup.sdl ? setup.sdl(*app->Backend()) : nullptr;
        SdlRenderer::Stats before = sdl ? sdl->GetStats() : SdlRenderer::Stats{};
        for (auto _ : state)
            app->Step();
        auto perFrame = [&](long long count) {
            return benchmark::Counter(static_cast<double>(count), benchmark::Counter::kAvgIterations);
        };
        state.counters["frames"] = static_cast<double>(state.iterations());
        state.counters["draws"] = static_cast<double>(ctx.render->LastList().cmds.size());
        state.counters["tweens"] = static_cast<double>(ctx.tweens->ActiveCount());
        if (sdl) {
            const SdlRenderer::Stats& after = sdl->GetStats();
            // Per frame: copies made at a new drawn size, draws scaled by SDL, text runs rasterised.
            state.counters["sizedBuilds"] = perFrame(after.sizedBuilds - before.sizedBuilds);
            state.counters["sdlScaled"] = perFrame(after.sizedDirect - before.sizedDirect);
            state.counters["textBuilds"] = perFrame(after.textBuilds - before.textBuilds);
        }
        ctx.renderer = own;
        if (logs.Errors() > 0) {
            std::fprintf(stderr, "%s\n", logs.Dump().c_str());
            state.SkipWithError("errors were logged during the frames");
        }
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    Log::SetConsoleEnabled(true);
}

std::unique_ptr<IBackend> MakeHeadless(const AppConfig&) {
    return std::make_unique<HeadlessBackend>();
}

void BM_FrameHeadless(benchmark::State& state) {
    RunFrames(state, {MakeHeadless, nullptr, nullptr});
}

void BM_FrameHeadlessNoRecording(benchmark::State& state) {
    DiscardRenderer discard;
    RunFrames(state, {MakeHeadless, &discard, nullptr});
}

void BM_FrameSoftware(benchmark::State& state) {
    FrameSetup setup;
    setup.makeBackend = [](const AppConfig& cfg) -> std::unique_ptr<IBackend> {
        return std::make_unique<SdlHeadlessBackend>(std::make_unique<NullPlatform>(cfg),
                                                    std::make_unique<SilentAudioDevice>());
    };
    setup.sdl = [](IBackend& b) -> const SdlRenderer* { return static_cast<SdlHeadlessBackend&>(b).Renderer(); };
    RunFrames(state, setup);
}

BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameHeadlessNoRecording)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameSoftware)->Unit(benchmark::kMillisecond);

} // namespace
