// Draw order, layers, sprites, materials and the recording renderer.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlayer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/render/Trail.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace Engine {
namespace {

// Stands in for a root canvas: one item at its key that draws its children itself.
class FakeCanvas : public Component, public IDrawable {
public:
    // Tests set these directly. The layer is an id as returned by SortLayerId, not a name.
    int sortLayer = 0;
    int sortOrder = 0;
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return IsActiveAndEnabled(); }
    int DrawSortLayer() const override { return sortLayer; }
    int DrawSortOrder() const override { return sortOrder; }
    // Decides ties: at an equal layer and order, a canvas item is drawn before ordinary visuals.
    bool IsCanvasItem() const override { return true; }
    // Keeps the render system from collecting drawables below this node, so whatever the children
    // show has to come from Draw.
    bool OwnsSubtree() const override { return true; }
    // Each command names the child as its node, so the recorder lists paths such as "canvas/e1"
    // rather than the canvas itself. The sort key is left alone here, because the render system
    // puts the item's key on every command.
    void Draw(DrawEmitter& out) override {
        for (int i = 0; i < GetNode()->ChildCount(); ++i) {
            DrawCmd& c = out.Push(DrawKind::Sprite);
            c.node = GetNode()->Child(i);
        }
    }
};

// Emits text runs, one with an outline pass first.
class FakeLabel : public Component, public IDrawable {
public:
    std::string text;
    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override { return true; }
    int DrawSortLayer() const override { return 0; }
    int DrawSortOrder() const override { return 0; }
    // The outline command is filled completely before the second Push, so the code does not depend
    // on the first reference surviving growth of the list.
    void Draw(DrawEmitter& out) override {
        DrawCmd& outline = out.Push(DrawKind::Text);
        outline.text = text;
        outline.outlinePx = 2;
        DrawCmd& run = out.Push(DrawKind::Text);
        run.text = text;
        run.pixelSize = 24;
    }
};

class RenderTest : public ::testing::Test {
protected:
    // Runs after all members are built, so ctx is complete and already in scope when the scene and
    // the sprite are created. At 100 pixels per unit the "dot" sprite covers one world unit, and
    // it is centred on its node.
    RenderTest() {
        Log::SetConsoleEnabled(false);
        ctx.renderer = &rec;
        scene = ctx.scenes->CreateEmpty("Test");
        SpriteAsset dot;
        dot.name = "dot";
        dot.size = {100, 100};
        dotId = ctx.assets->AddSprite(dot);
    }

    // The camera stands at z -100 looking towards larger z, so a larger z is farther away and
    // drawn earlier. Clearing is off because a second clearing camera would add a command of its
    // own and upset the tests that count draws. The default mask sees all 32 layers.
    Camera* AddCamera(const char* name, int depth, std::uint32_t mask = 0xFFFFFFFFu) {
        Node* n = scene->CreateNode(name);
        n->SetLocalPosition({0, 0, -100});
        auto* c = n->Add<Camera>();
        c->SetDepth(depth);
        c->SetLayerMask(mask);
        c->SetClear(CameraClear::None);
        return c;
    }

    // A null parent puts the node at the top of the scene. Note the two different layers:
    // sortLayer decides the draw order, while layer decides which cameras see the node.
    SpriteVisual* AddSprite(Node* parent, const char* name, const char* sortLayer = "Default", int order = 0,
                            float z = 0, int layer = 0) {
        Node* n = parent ? parent->CreateChild(name) : scene->CreateNode(name);
        n->SetLocalPosition({0, 0, z});
        n->SetLayer(layer);
        auto* v = n->Add<SpriteVisual>();
        v->SetSpriteId(dotId);
        // A refused layer name fails the test here, instead of showing up later as a puzzling draw
        // order.
        EXPECT_TRUE(v->SetSortLayer(std::string_view(sortLayer)));
        v->SetSortOrder(order);
        return v;
    }

    void Step() { StepFrame(ctx, 1.0 / 60, true); }
    // Paths of the last recorded frame in draw order. A node seen by two cameras is listed twice.
    std::vector<std::string> Order() { return rec.Draws().Paths(); }

    Context ctx;
    // Declared after ctx because it refers to it: members are built in declaration order and
    // destroyed in reverse, so the scope ends before its context does.
    ContextScope scope{ctx};
    LogCapture logs;
    RecordingRenderer rec;
    Scene* scene = nullptr;
    int dotId = -1;
};

using Paths = std::vector<std::string>;

TEST_F(RenderTest, CamerasDrawByDepthThenCreationEachSeeingItsLayers) {
    // Created first but with the greatest depth, so it draws last, which shows that depth counts
    // before creation order.
    Camera* ui = AddCamera("uiCam", 10, 1u << 2);
    Camera* game = AddCamera("gameCam", 0, 1u << 0);
    AddCamera("gameCam2", 0, 1u << 0);
    AddSprite(nullptr, "board", "Default", 0, 0, 0);
    AddSprite(nullptr, "hud", "Default", 0, 0, 2);
    AddSprite(nullptr, "map", "Default", 0, 0, 5); // no camera sees layer 5
    Step();
    // The two game cameras share depth 0 and each draw the board, then the UI camera at depth 10
    // draws the hud.
    EXPECT_EQ(Order(), (Paths{"board", "board", "hud"}));

    ui->SetDepth(-5);
    game->SetLayerMask((1u << 0) | (1u << 5));
    Step();
    // The UI camera at depth -5 now goes first. gameCam sees layers 0 and 5, giving board and map,
    // and gameCam2 still sees only the board.
    EXPECT_EQ(Order(), (Paths{"hud", "board", "map", "board"}));

    game->SetEnabled(false);
    Step();
    EXPECT_EQ(Order(), (Paths{"hud", "board"}));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(RenderTest, SortsBySortLayerOrderFartherZThenPreOrder) {
    AddCamera("cam", 0);
    Node* root = scene->CreateNode("r");
    struct Row {
        const char* name;
        const char* parent; // under r, or under another row
        const char* layer;
        int order;
        float z;
    };
    // The rows are listed out of draw order on purpose. "def" has the highest order and "overlay"
    // the lowest, yet their layers still put them first and last, so the order only counts within
    // one layer.
    const Row rows[] = {
        {"entity", nullptr, "Entity", 0, 0},
        {"tie1", nullptr, "Entity", 0, 0},
        {"child", "tie1", "Entity", 0, 0},
        {"tie2", nullptr, "Entity", 0, 0},
        {"nearZ", nullptr, "Entity", 0, -1},
        {"farZ", nullptr, "Entity", 0, 1},
        {"cellHigh", nullptr, "Cell", 5, 0},
        {"cellLow", nullptr, "Cell", -3, 0},
        {"def", nullptr, "Default", 32767, 0},
        {"overlay", nullptr, "Overlay", -32768, 0},
        {"clampedLow", nullptr, "Overlay", -40000, 0}, // clamps to -32768, ties with overlay: pre-order
    };
    // A row that names a parent must come after that parent. The lookup happens while the nodes
    // are being made, and a null result would put the sprite at the top of the scene instead of
    // under r.
    for (auto& r : rows)
        AddSprite(r.parent ? root->FindDescendant(r.parent) : root, r.name, r.layer, r.order, r.z);
    Step();
    EXPECT_EQ(Order(), (Paths{"r/def", "r/cellLow", "r/cellHigh", "r/farZ", "r/entity", "r/tie1", "r/tie1/child",
                              "r/tie2", "r/nearZ", "r/overlay", "r/clampedLow"}));

    // A child's z counts in world space: a parent pushed back takes its children along.
    root->FindDescendant("tie1")->SetLocalPositionZ(0.5f);
    Step();
    // The child keeps a local z of 0 but now lies at 0.5 in the world, the same as tie1, so
    // pre-order places it directly behind its parent. Both are farther away than entity at 0 and
    // draw before it.
    EXPECT_EQ(rec.Draws().IndexOf("r/tie1") + 1, rec.Draws().IndexOf("r/tie1/child"));
    EXPECT_LT(rec.Draws().IndexOf("r/tie1/child"), rec.Draws().IndexOf("r/entity"));
}

TEST_F(RenderTest, CanvasItemsDrawBeforeVisualsAtEqualKeysAndOwnTheirSubtree) {
    AddCamera("cam", 0);
    int ui1 = ctx.render->SortLayerId("UI1");
    AddSprite(nullptr, "fxSame", "UI1", 0); // earlier in pre-order than the canvas, same key
    AddSprite(nullptr, "fxBelow", "UI1", -1);
    Node* canvasNode = scene->CreateNode("canvas");
    auto* canvas = canvasNode->Add<FakeCanvas>();
    canvas->sortLayer = ui1;
    // These two have no components at all. They appear in the result only because the canvas emits
    // a command for each of its children.
    canvasNode->CreateChild("e1");
    canvasNode->CreateChild("e2");
    AddSprite(canvasNode, "inside", "UI1", 0); // owned by the canvas: never collected on its own
    AddSprite(nullptr, "fxAbove", "UI1", 1);
    Step();
    // fxBelow goes first by its order of -1. The canvas beats fxSame at the same key although
    // fxSame was created earlier, and "inside" is listed once, from the canvas, not a second time
    // for its own SpriteVisual.
    EXPECT_EQ(Order(), (Paths{"fxBelow", "canvas/e1", "canvas/e2", "canvas/inside", "fxSame", "fxAbove"}));
    // Every command of an item carries the item's key.
    for (auto* d : rec.Draws().ByPath("canvas/e1"))
        EXPECT_EQ(d->sortLayer, ui1);
}

TEST_F(RenderTest, SkipsWhatShouldNotDraw) {
    AddCamera("cam", 0);
    AddSprite(nullptr, "shown");
    // From here each sprite is missing for a different reason: its node is inactive, its parent is
    // inactive, the component is disabled, it has no sprite, its node was destroyed before the
    // frame, or it lives in the prototype scene.
    AddSprite(nullptr, "inactive")->GetNode()->SetActive(false);
    Node* parentOff = scene->CreateNode("parentOff");
    AddSprite(parentOff, "child");
    parentOff->SetActive(false);
    AddSprite(nullptr, "disabled")->SetEnabled(false);
    AddSprite(nullptr, "noSprite")->SetSpriteId(-1);
    AddSprite(nullptr, "destroyed")->GetNode()->Destroy();
    Node* proto = ctx.scenes->Prototypes()->CreateNode("proto");
    proto->Add<SpriteVisual>()->SetSpriteId(dotId);
    // Made before the scene "Later" but expected after it, so creation order does not decide the
    // place of the persistent scene.
    Node* kept = ctx.scenes->Persistent()->CreateNode("kept");
    kept->Add<SpriteVisual>()->SetSpriteId(dotId);
    Scene* later = ctx.scenes->CreateEmpty("Later");
    later->CreateNode("second")->Add<SpriteVisual>()->SetSpriteId(dotId);
    Step();
    // Loaded scenes in load order, the persistent scene after them.
    EXPECT_EQ(Order(), (Paths{"shown", "second", "kept"}));

    // No renderer: the frame runs and builds nothing.
    ctx.renderer = nullptr;
    // The recorder still exists and is merely no longer attached, so its submit count can show
    // that nothing reached it.
    std::uint64_t submits = rec.SubmitCount();
    Step();
    EXPECT_EQ(rec.SubmitCount(), submits);
}

TEST_F(RenderTest, ClearColourViewportsAndClips) {
    Camera* back = AddCamera("back", -10);
    back->SetClear(CameraClear::Color);
    back->SetClearColor(Color{0.1f, 0.2f, 0.3f, 1});
    Camera* inset = AddCamera("inset", 5);
    inset->SetClear(CameraClear::Color);
    inset->SetClearColor(Color{1, 0, 0, 1});
    // The viewport is given in fractions of the screen. On 720 x 1280 pixels, 0.5 of the width
    // starts at x 360 and 0.5 of the height is 640, with y counted from the bottom.
    inset->SetViewport(Rect{0.5f, 0, 0.5f, 0.5f});
    AddSprite(nullptr, "s");
    Step();
    const RecordedFrame& f = rec.Draws();
    // The lowest clearing camera turns into the frame's own clear and takes no draw command. Only
    // the later one needs a filled rectangle, hence three commands: the sprite, the inset's
    // background and the sprite again.
    EXPECT_TRUE(f.clear);
    EXPECT_EQ(f.clearColor, (Color{0.1f, 0.2f, 0.3f, 1}));
    ASSERT_EQ(f.Size(), 3u);
    EXPECT_EQ(f[0].path, "s");
    EXPECT_FALSE(f[0].clipped);
    // The later clearing camera paints its viewport, then draws clipped to it.
    EXPECT_EQ(f[1].path, "inset");
    EXPECT_EQ(f[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(f[1].Bounds(), (Rect{360, 0, 360, 640}));
    EXPECT_EQ(f[2].path, "s");
    EXPECT_TRUE(f[2].clipped);
    EXPECT_EQ(f[2].clip, (Rect{360, 0, 360, 640}));
}

TEST_F(RenderTest, LayersFromTheProjectWithDefaultsAndLoggedUnknowns) {
    auto& r = *ctx.render;
    EXPECT_EQ(r.SortLayerCount(), 25);
    EXPECT_EQ(r.SortLayerId("Default"), 0);
    EXPECT_EQ(r.SortLayerId("EntityDrag"), 11);
    EXPECT_EQ(r.SortLayerId("UI1"), 14);
    EXPECT_EQ(r.SortLayerId("UI10"), 23);
    EXPECT_EQ(r.SortLayerId("Overlay"), 24);
    EXPECT_EQ(r.RenderLayerId("UI"), 2);
    EXPECT_EQ(r.RenderLayerId("Map"), 5);
    EXPECT_EQ(r.RenderLayerName(1), "GameDrag");
    // One bit per render layer id: Default is 0 and Map is 5, so bits 0 and 5 are set.
    EXPECT_EQ(r.LayerMask({"Default", "Map"}), 0b100001u);
    EXPECT_EQ(logs.Errors(), 0);

    EXPECT_EQ(r.SortLayerId("Nope"), -1);
    EXPECT_EQ(r.RenderLayerId("Nope"), -1);
    EXPECT_EQ(r.RenderLayerId(""), -1);
    EXPECT_EQ(r.SortLayerName(99), "");
    // The four lookups above all fail but add only three errors, so a failed lookup does not
    // always mean one log entry.
    EXPECT_EQ(logs.Errors(), 3);
    EXPECT_TRUE(logs.Contains("unknown sort layer \"Nope\""));

    // The empty name holds the place of layer 1, so UI keeps the id 2. Ids are positions in the
    // list, and dropping empty entries would shift every later layer and its mask bit.
    auto project = nlohmann::json::parse(R"({"sortLayers": ["Back", "Front"],
                                            "renderLayers": ["Default", "", "UI"]})");
    EXPECT_TRUE(r.ConfigureFrom(project));
    EXPECT_EQ(r.SortLayerCount(), 2);
    EXPECT_EQ(r.SortLayerId("Front"), 1);
    EXPECT_EQ(r.RenderLayerId("UI"), 2);
    // The project's list replaces the built-in one and is not merged into it, so Map is gone.
    EXPECT_EQ(r.FindRenderLayer("Map"), -1);

    // Bad lists are logged and leave the defaults.
    logs.Clear();
    // A list of the wrong type, an empty list, an entry that is not a string, a duplicate name,
    // and 33 render layers where a 32-bit mask has room for 32.
    const char* bad[] = {R"({"sortLayers": "Default"})", R"({"sortLayers": []})", R"({"sortLayers": ["A", 3]})",
                         R"({"sortLayers": ["A", "A"]})",
                         R"({"renderLayers": [)"
                         R"("0","1","2","3","4","5","6","7","8","9","10","11","12",)"
                         R"("13","14","15","16","17","18","19","20","21","22","23",)"
                         R"("24","25","26","27","28","29","30","31","32"]})"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        logs.Clear();
        EXPECT_FALSE(r.ConfigureFrom(nlohmann::json::parse(text)));
        EXPECT_EQ(logs.Errors(), 1);
        // The project loaded above had two sort layers, so 25 shows that a failed call goes back
        // to the built-in lists and does not keep the previous project's.
        EXPECT_EQ(r.SortLayerCount(), 25);
        EXPECT_EQ(r.FindRenderLayer("GameDrag"), 1);
    }
}

class SpriteQuadTest : public RenderTest {
protected:
    // The base constructor has already run, so the context and scene are ready. "framed" has
    // borders of 20 of its 100 pixels on each side. "corner" has its pivot at the bottom-left,
    // unlike the centred "dot", so a mix-up of pivot and centre shows in the numbers.
    SpriteQuadTest() {
        AddCamera("cam", 0); // 100 px per unit, world origin at (360, 640)
        SpriteAsset framed;
        framed.name = "framed";
        framed.size = {100, 100};
        framed.border[0] = framed.border[1] = framed.border[2] = framed.border[3] = 20;
        framedId = ctx.assets->AddSprite(framed);
        SpriteAsset corner;
        corner.name = "corner";
        corner.size = {200, 100};
        corner.pivot = {0, 0};
        cornerId = ctx.assets->AddSprite(corner);
    }
    int framedId = -1;
    int cornerId = -1;
};

TEST_F(SpriteQuadTest, SimpleSpriteFromPivotAndPixelsPerUnitMirroredAboutThePivot) {
    SpriteVisual* v = AddSprite(nullptr, "s");
    v->SetSpriteId(cornerId);
    v->GetNode()->SetLocalPosition({1, 1, 0});
    v->SetColor(Color{1, 0.5f, 0.25f, 0.5f});
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u);
    const RecordedDraw& d = rec.Draws()[0];
    EXPECT_EQ(d.asset, "corner");
    EXPECT_EQ(d.sprite, cornerId);
    // World (1, 1) lies 100 pixels right of and above the origin at (360, 640), giving (460, 740).
    // With the pivot at the bottom-left, the 200 x 100 image extends right and up from there.
    EXPECT_EQ(d.Bounds(), (Rect{460, 740, 200, 100}));
    EXPECT_EQ(d.quad[0], (Vec2{460, 740}));
    EXPECT_EQ(d.quad[2], (Vec2{660, 840}));
    EXPECT_EQ(d.color, (Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_FALSE(d.mirrorX);

    v->SetMirrorX(true);
    Step();
    const RecordedDraw& m = rec.Draws()[0];
    // Mirroring about the pivot at x 460 moves the image to its other side: 460 - 200 = 260.
    EXPECT_EQ(m.Bounds(), (Rect{260, 740, 200, 100}));
    EXPECT_EQ(m.quad[0], (Vec2{260, 740})); // still in reading order: the flag flips the image
    EXPECT_TRUE(m.mirrorX);

    // A rotated node gives a rotated quad: the image's bottom-left stays at the pivot.
    v->SetMirrorX(false);
    v->GetNode()->SetLocalRotationZ(90);
    Step();
    const RecordedDraw& r = rec.Draws()[0];
    // Corner 1 is the bottom-right. A quarter turn swings the 200 pixel bottom edge upwards, so it
    // lands at y 740 + 200 = 940 with x unchanged. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(r.quad[0].x, 460, 1e-3);
    EXPECT_NEAR(r.quad[0].y, 740, 1e-3);
    EXPECT_NEAR(r.quad[1].x, 460, 1e-3);
    EXPECT_NEAR(r.quad[1].y, 940, 1e-3);
}

TEST_F(SpriteQuadTest, SlicedSpriteKeepsBordersAndShrinksThemWhenTooSmall) {
    SpriteVisual* v = AddSprite(nullptr, "s");
    v->SetSpriteId(framedId);
    v->SetDrawMode(SpriteDrawMode::Sliced);
    v->SetSize({3, 2}); // 300 x 200 px around (360, 640): x 210..510, y 540..740
    Step();
    const RecordedFrame& f = rec.Draws();
    ASSERT_EQ(f.Size(), 9u);
    struct Piece {
        Rect screen;
        Rect uv;
    };
    // Nine pieces, bottom row first and left to right. The corners stay 20 pixels, and the middle
    // takes the rest: 300 - 40 = 260 wide and 200 - 40 = 160 high. A border of 20 in 100 is 0.2 of
    // the texture. Texture v runs down while screen y runs up, so the bottom row starts at v 0.8.
    const Piece expected[9] = {
        {{210, 540, 20, 20}, {0, 0.8f, 0.2f, 0.2f}},      {{230, 540, 260, 20}, {0.2f, 0.8f, 0.6f, 0.2f}},
        {{490, 540, 20, 20}, {0.8f, 0.8f, 0.2f, 0.2f}},   {{210, 560, 20, 160}, {0, 0.2f, 0.2f, 0.6f}},
        {{230, 560, 260, 160}, {0.2f, 0.2f, 0.6f, 0.6f}}, {{490, 560, 20, 160}, {0.8f, 0.2f, 0.2f, 0.6f}},
        {{210, 720, 20, 20}, {0, 0, 0.2f, 0.2f}},         {{230, 720, 260, 20}, {0.2f, 0, 0.6f, 0.2f}},
        {{490, 720, 20, 20}, {0.8f, 0, 0.2f, 0.2f}},
    };
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        Rect b = f[i].Bounds();
        EXPECT_NEAR(b.x, expected[i].screen.x, 1e-3);
        EXPECT_NEAR(b.y, expected[i].screen.y, 1e-3);
        EXPECT_NEAR(b.w, expected[i].screen.w, 1e-3);
        EXPECT_NEAR(b.h, expected[i].screen.h, 1e-3);
        EXPECT_NEAR(f[i].uv.x, expected[i].uv.x, 1e-5);
        EXPECT_NEAR(f[i].uv.y, expected[i].uv.y, 1e-5);
        EXPECT_NEAR(f[i].uv.w, expected[i].uv.w, 1e-5);
        EXPECT_NEAR(f[i].uv.h, expected[i].uv.h, 1e-5);
    }

    // 0.3 units wide cannot hold two 0.2 borders: they shrink to 0.15 each and the middle
    // column goes.
    v->SetSize({0.3f, 2});
    Step();
    // Two columns by three rows. The sprite covers x 345 to 375, so each column is 15 wide and the
    // right one starts at 360. Its texture still starts at 0.8: the border is squeezed, not
    // cropped.
    ASSERT_EQ(rec.Draws().Size(), 6u);
    EXPECT_NEAR(rec.Draws()[0].Bounds().w, 15, 1e-3);
    EXPECT_NEAR(rec.Draws()[1].Bounds().x, 360, 1e-3);
    EXPECT_NEAR(rec.Draws()[1].uv.x, 0.8f, 1e-5);

    // Simple mode ignores the size and the borders.
    v->SetDrawMode(SpriteDrawMode::Simple);
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u);
    EXPECT_EQ(rec.Draws()[0].Bounds(), (Rect{310, 590, 100, 100}));
}

TEST_F(RenderTest, MaterialsAreSharedUntilOwnedAndMapShaderProperties) {
    AddCamera("cam", 0);
    MaterialAsset entity;
    entity.name = "EntityMat";
    entity.shader = "Custom/Sprite-MergeEntity";
    entity.scalars["_Additive"] = 0;
    ctx.assets->AddMaterial(entity);
    SpriteVisual* a = AddSprite(nullptr, "a");
    SpriteVisual* b = AddSprite(nullptr, "b");
    ASSERT_TRUE(a->SetMaterial("EntityMat"));
    ASSERT_TRUE(b->SetMaterial("EntityMat"));
    // The same object, not two equal copies: a change made through one sprite's shared material
    // would show on the other.
    EXPECT_EQ(a->GetMaterial(), b->GetMaterial());

    const int additive = Material::Property("_Additive");
    // The first call makes a private copy, and later calls return that same copy. Without it, the
    // flash set here would also light up b and every other user of EntityMat.
    Material* own = a->OwnMaterial();
    own->SetScalar(additive, 0.5f);
    EXPECT_EQ(a->OwnMaterial(), own);
    EXPECT_NE(a->GetMaterial(), b->GetMaterial());
    EXPECT_EQ(b->GetMaterial()->Scalar(additive), 0);
    EXPECT_EQ(ctx.render->SharedMaterial("EntityMat")->Scalar(additive), 0);
    Step();
    // A non-zero _Additive becomes a flash of that strength, while b at 0 gets no effect at all.
    EXPECT_EQ(rec.Draws().ByPath("a")[0]->effect, DrawEffect::Flash);
    EXPECT_FLOAT_EQ(rec.Draws().ByPath("a")[0]->effectValue, 0.5f);
    EXPECT_EQ(rec.Draws().ByPath("b")[0]->effect, DrawEffect::None);

    // Decolor wins over the flash; sharing again drops the own copy.
    own->SetScalar("_Decolor", 1);
    Step();
    EXPECT_EQ(rec.Draws().ByPath("a")[0]->effect, DrawEffect::Grey);
    a->SetSharedMaterial(b->SharedMaterial());
    EXPECT_FALSE(a->HasOwnMaterial());
    Step();
    EXPECT_EQ(rec.Draws().ByPath("a")[0]->effect, DrawEffect::None);

    // A material named like a shader entry needs no manifest entry.
    ASSERT_TRUE(b->SetMaterial("UIDeColorMat"));
    Step();
    EXPECT_EQ(rec.Draws().ByPath("b")[0]->effect, DrawEffect::Grey);
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
}

TEST_F(RenderTest, UnknownShaderIsLoggedOnceAndDrawnPlainly) {
    AddCamera("cam", 0);
    for (const char* name : {"Odd1", "Odd2"}) {
        MaterialAsset m;
        m.name = name;
        m.shader = "Custom/Nope";
        // On a known shader this would give a flash. Here it makes sure the property is ignored,
        // so the sprite comes out with no effect.
        m.scalars["_Additive"] = 1;
        ctx.assets->AddMaterial(m);
    }
    SpriteVisual* a = AddSprite(nullptr, "a");
    SpriteVisual* b = AddSprite(nullptr, "b");
    a->SetMaterial("Odd1");
    b->SetMaterial("Odd2");
    // A third material object with the same unknown shader. The single warning expected below
    // therefore counts per shader name, not per material or per copy.
    b->OwnMaterial();
    Step();
    EXPECT_EQ(logs.Count(LogLevel::Warn), 1) << logs.Dump();
    EXPECT_TRUE(logs.Contains("unknown shader \"Custom/Nope\""));
    EXPECT_FALSE(a->GetMaterial()->IsKnownShader());
    for (auto& d : rec.Draws()) {
        EXPECT_EQ(d.kind, DrawKind::Sprite);
        EXPECT_EQ(d.effect, DrawEffect::None);
    }
    // A name that is neither a material nor a shader.
    EXPECT_FALSE(a->SetMaterial("Missing"));
    EXPECT_EQ(logs.Errors(), 1);
}

TEST_F(RenderTest, ProjectShadersAddKindsAndPropertyRoles) {
    AddCamera("cam", 0);
    auto project = nlohmann::json::parse(R"({"shaders": {
        "Game/Glow": {"kind": "Flash", "properties": {"_Glow": "flash"}},
        "Game/Bad": {"kind": "Sparkle"},
        "Game/BadRole": {"kind": "Grey", "properties": {"_X": "shine"}}}})");
    // One bad entry makes the result false but does not stop the others: the unknown kind and the
    // unknown role log an error each, and Game/Glow is still registered and used below.
    EXPECT_FALSE(ctx.render->ConfigureFrom(project));
    EXPECT_EQ(logs.Errors(), 2) << logs.Dump();
    EXPECT_EQ(ctx.render->Shaders().Find("Game/Bad"), nullptr);
    // The built-in entries stay.
    EXPECT_NE(ctx.render->Shaders().Find("Custom/Sprite-FillAmount-Circle"), nullptr);

    SpriteVisual* v = AddSprite(nullptr, "v");
    // The test keeps its own handle to the shared material, so a value changed later reaches the
    // sprite in the next frame without setting the material again.
    auto glow = std::make_shared<Material>("Game/Glow");
    glow->SetScalar("_Glow", 0.7f);
    v->SetSharedMaterial(glow);
    Step();
    EXPECT_EQ(rec.Draws()[0].effect, DrawEffect::Flash);
    EXPECT_FLOAT_EQ(rec.Draws()[0].effectValue, 0.7f);
    // Over 1 clamps.
    glow->SetScalar("_Glow", 3);
    Step();
    EXPECT_FLOAT_EQ(rec.Draws()[0].effectValue, 1);
}

TEST_F(RenderTest, FillMaterialsClipOrSweepTheSprite) {
    AddCamera("cam", 0);
    SpriteVisual* v = AddSprite(nullptr, "v"); // 100 x 100 px around (360, 640)
    auto horizon = std::make_shared<Material>("Custom/Sprite-FillAmount-Horizon");
    horizon->SetScalar("_FillAmount", 0.25f);
    v->SetSharedMaterial(horizon);
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u);
    // A fill of 0.25 keeps the left 25 of 100 pixels. The texture rectangle is cut by the same
    // share, so the image is cropped and not squeezed.
    EXPECT_EQ(rec.Draws()[0].Bounds(), (Rect{310, 590, 25, 100}));
    EXPECT_EQ(rec.Draws()[0].uv, (Rect{0, 0, 0.25f, 1}));

    auto circle = std::make_shared<Material>("Custom/Sprite-FillAmount-Circle");
    circle->SetScalar("_FillAmount", 0.25f);
    circle->SetTint("_ShowColor", Color{0, 1, 0, 1});
    v->SetSharedMaterial(circle);
    Step();
    // The filled quarter in the sprite's own colour, then the rest of the turn in the material's colour.
    ASSERT_EQ(rec.Draws().Size(), 2u);
    const RecordedDraw& g = rec.Draws()[0];
    EXPECT_EQ(g.kind, DrawKind::Geometry);
    EXPECT_EQ(g.asset, "dot");
    // A quarter from the top, clockwise: top-middle -> top-right corner -> right-middle.
    ASSERT_EQ(g.vertices.size(), 6u);
    const Vec2 expected[6] = {{360, 640}, {360, 690}, {410, 690}, {360, 640}, {410, 690}, {410, 640}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(g.vertices[i].pos.x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(g.vertices[i].pos.y, expected[i].y, 1e-3) << i;
        EXPECT_EQ(g.vertices[i].color, Color::White());
    }
    EXPECT_EQ(g.vertices[2].uv, (Vec2{1, 0})); // top-right of the image, v down
    // The rest: right-middle -> bottom-right -> bottom-left -> top-left -> top-middle.
    const RecordedDraw& rest = rec.Draws()[1];
    // The other three quarters pass three corners, which splits them into four triangles.
    ASSERT_EQ(rest.vertices.size(), 12u);
    const Vec2 restEdge[5] = {{410, 640}, {410, 590}, {310, 590}, {310, 690}, {360, 690}};
    // Vertex 3i is the centre, 3i + 1 the start of the edge and 3i + 2 its end. Each triangle ends
    // where the next begins, so the fan has no gaps.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rest.vertices[3 * i + 1].pos.x, restEdge[i].x, 1e-3) << i;
        EXPECT_NEAR(rest.vertices[3 * i + 1].pos.y, restEdge[i].y, 1e-3) << i;
        EXPECT_NEAR(rest.vertices[3 * i + 2].pos.x, restEdge[i + 1].x, 1e-3) << i;
        EXPECT_NEAR(rest.vertices[3 * i + 2].pos.y, restEdge[i + 1].y, 1e-3) << i;
        EXPECT_EQ(rest.vertices[3 * i].color, (Color{0, 1, 0, 1}));
    }
    circle->SetScalar("_FillAmount", 1);
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u);
    // A full turn starts and ends at the top-middle and passes all four corners: five triangles,
    // 15 vertices. The rest is empty and gives no command, just as the filled part gives none at 0
    // below.
    EXPECT_EQ(rec.Draws()[0].vertices.size(), 15u);
    circle->SetScalar("_FillAmount", 0);
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u); // all of it the rest
    EXPECT_EQ(rec.Draws()[0].vertices.size(), 15u);
    // A transparent rest (as the board's cool-down rings use) leaves only the filled share.
    circle->SetTint("_ShowColor", Color::Clear());
    Step();
    // Nothing is filled and the rest is invisible, so no command is emitted at all, not even a
    // transparent one.
    EXPECT_TRUE(rec.Draws().Empty());
    circle->SetScalar("_FillAmount", 0.5f);
    Step();
    ASSERT_EQ(rec.Draws().Size(), 1u);
    EXPECT_EQ(rec.Draws()[0].vertices[0].color, Color::White());
}

TEST_F(RenderTest, RecordingRendererQueries) {
    AddCamera("cam", 0);
    Node* shop = scene->CreateNode("Shop");
    AddSprite(shop->CreateChild("panel"), "shop_btn");
    // Ends in the same letters as "shop_btn" but is a different whole name, so a plain text suffix
    // match would wrongly find it too.
    AddSprite(nullptr, "my_shop_btn");
    auto* label = scene->CreateNode("title")->Add<FakeLabel>();
    label->text = "Hello";
    Step();
    // The second frame is there so that Frame(1) has an earlier one to return.
    Step();
    const RecordedFrame& f = rec.Draws();
    EXPECT_EQ(f.frame, ctx.clock->Frame());
    // A leading "..." or the single character "…" stands for any parents, and a partial path such
    // as "panel/shop_btn" matches from the end as well.
    ASSERT_EQ(f.ByPath(".../shop_btn").size(), 1u);
    EXPECT_EQ(f.ByPath("…/shop_btn")[0]->path, "Shop/panel/shop_btn");
    EXPECT_EQ(f.ByPath("panel/shop_btn").size(), 1u);
    EXPECT_EQ(f.ByPath("hop_btn").size(), 0u); // whole names only
    EXPECT_EQ(f.IndexOf("shop_btn"), 0);
    EXPECT_EQ(f.IndexOf("my_shop_btn"), 1);
    EXPECT_EQ(f.IndexOf("nothing"), -1);
    // The label pushed two text commands, but its outline pass is not listed, so each text is
    // reported once.
    EXPECT_EQ(f.Texts(), (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(rec.KeptFrames(), 2);
    ASSERT_NE(rec.Frame(1), nullptr);
    EXPECT_EQ(rec.Frame(1)->frame + 1, f.frame);
    // Frame(0) would be the latest. Only two frames were drawn, so asking for two back gives null
    // and not an older slot.
    EXPECT_EQ(rec.Frame(2), nullptr);

    EXPECT_FALSE(rec.SaveScreenshot("/tmp/x.png"));
    EXPECT_TRUE(logs.Contains("cannot write the screenshot /tmp/x.png", LogLevel::Error));
}

// The render system reuses the commands of earlier frames. Whatever emits them (a visual through its emitter, a
// canvas's images and labels, text runs), the list and its pool together never hold more commands than the
// busiest frame drew, however long the screen stays up and however its content comes and goes.
TEST_F(RenderTest, RecycledCommandsStayWithinTheBusiestFrame) {
    AddCamera("cam", 0);
    AddSprite(nullptr, "board");
    scene->CreateNode("title")->Add<FakeLabel>()->text = "Hello";
    Node* canvas = scene->CreateNode("canvas");
    canvas->Add<Canvas>();
    auto addBox = [](Node* parent, const char* name) {
        Node* n = parent->CreateChild(name);
        n->Add<UiRect>()->SetSize({100, 40});
        return n;
    };
    addBox(canvas, "panel")->Add<Image>();
    addBox(canvas, "caption")->Add<Label>()->SetText("Coins 120");
    Node* popup = addBox(canvas, "popup");
    popup->Add<Image>();
    addBox(popup, "popup_text")->Add<Label>()->SetText("<color=#FF0000>Level</color> up");
    auto* bar = addBox(popup, "bar")->Add<Image>();
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Radial360);

    // quietest starts at the largest possible value, so the first frame always replaces it.
    std::size_t busiest = 0, quietest = ~std::size_t{0};
    for (int f = 0; f < 240; ++f) {
        // The popup is shown in 3 of every 7 frames and the bar's fill steps through 0.1, 0.3,
        // 0.5, 0.7 and 0.9. Since 7 and 5 share no factor, every combination comes up within 35
        // frames.
        popup->SetActive(f % 7 < 3);
        bar->SetFill(0.1f + 0.8f * static_cast<float>(f % 5) / 4.f);
        Step();
        const DrawList& list = ctx.render->LastList();
        // Updated before the check, so a frame that sets a new record is compared with its own
        // size. In such a frame the pool has to be empty.
        busiest = std::max(busiest, list.cmds.size());
        quietest = std::min(quietest, list.cmds.size());
        ASSERT_LE(list.cmds.size() + list.Pooled(), busiest) << "frame " << f;
    }
    // Shows that the number of commands really changed. With a constant count, the limit above
    // would hold without testing the pool.
    EXPECT_GT(busiest, quietest);
    // The last frame is 239, and 239 % 7 is 1, so the popup and its label are visible when this is
    // checked.
    EXPECT_GE(rec.Draws().Texts().size(), 2u); // the labels drew
}

TEST(DrawListTest, PushedCommandsComeBackAtTheirDefaultsAndACopyHasNoPool) {
    DrawList list;
    // Sets fields of several sorts, including a string too long for in-place storage and a vertex
    // buffer, so anything a reused command fails to reset shows up below. The reference is not
    // used after the next Push.
    DrawCmd& c = list.Push(DrawKind::Text);
    c.asset = "font";
    c.text = "a run long enough to live on the heap";
    c.vertices.resize(6);
    c.clipped = true;
    c.sortOrder = 4;
    list.Push();
    list.Recycle();
    EXPECT_TRUE(list.cmds.empty());
    EXPECT_EQ(list.Pooled(), 2u);

    const DrawCmd fresh;
    // Two of the three commands come out of the pool and the third is new. All must look alike,
    // and afterwards the pool is empty.
    for (int i = 0; i < 3; ++i) {
        const DrawCmd& got = list.Push(DrawKind::Geometry);
        EXPECT_EQ(got.kind, DrawKind::Geometry);
        EXPECT_TRUE(got.asset.empty() && got.text.empty() && got.vertices.empty());
        EXPECT_EQ(got.clipped, fresh.clipped);
        EXPECT_EQ(got.sortOrder, fresh.sortOrder);
        EXPECT_EQ(got.face, fresh.face);
        EXPECT_EQ(got.color, fresh.color);
    }
    EXPECT_EQ(list.Pooled(), 0u);

    // The list has three commands and an empty pool here, so this copy alone proves little.
    // Recycling fills the copy's pool with three, and copying that one shows that commands are
    // copied while the pool is left behind.
    DrawList copy = list;
    copy.Recycle();
    EXPECT_EQ(copy.Pooled(), 3u);
    DrawList again = copy;
    EXPECT_EQ(again.Pooled(), 0u);
    EXPECT_EQ(again.cmds.size(), copy.cmds.size());
}

// Commands appended to the list by hand, around the pool, are recycled too; the pool still keeps no more than
// the busiest frame.
TEST(DrawListTest, CommandsAppendedByHandDoNotPileUpInThePool) {
    struct Frame {
        int pushed;
        int byHand;
    };
    // Commands added by hand never come from the pool but do go into it on Recycle. These frames
    // add 14 by hand per pass, so without a limit the pool would grow by at least that much in
    // each of the 50 rounds.
    const Frame frames[] = {{5, 0}, {5, 3}, {2, 3}, {8, 1}, {0, 4}, {3, 3}};
    DrawList list;
    std::size_t busiest = 0;
    for (int round = 0; round < 50; ++round) {
        for (const Frame& f : frames) {
            for (int i = 0; i < f.pushed; ++i)
                list.Push();
            for (int i = 0; i < f.byHand; ++i)
                list.cmds.emplace_back();
            busiest = std::max(busiest, list.cmds.size());
            list.Recycle();
            ASSERT_LE(list.Pooled(), busiest) << "round " << round;
        }
    }
    // The frame with 8 pushed and 1 added by hand is the largest, so the pool was held to 9
    // commands throughout.
    EXPECT_EQ(busiest, 9u);
}

// Vertex buffers stay with geometry: frames of many plain commands and a few geometry ones, in changing numbers and
// places, never leave buffers on the plain commands, and geometry gets a buffer back without growing one.
TEST(DrawListTest, VertexBuffersStayWithTheGeometryCommands) {
    DrawList list;
    // Spreads the geometry evenly among the plain commands, with offset shifting the places each
    // round. It needs at least one geometry command, because plain is divided by it.
    auto frame = [&list](int plain, int geometry, int offset) {
        const int stride = plain / geometry + 1;
        // total is fixed before the loop, because geometry counts down inside it. With 100 plain
        // and 6 geometry the stride is 17, so geometry lands on 0, 17, 34, 51, 68 and 85. Index
        // 102 fits the stride too, but none are left and it becomes text.
        for (int i = 0, total = plain + geometry; i < total; ++i) {
            if ((i + offset) % stride == 0 && geometry-- > 0) {
                list.Push(DrawKind::Geometry).vertices.resize(96);
            } else {
                list.Push(DrawKind::Text).text = "a run";
            }
        }
    };
    frame(100, 6, 0);
    list.Recycle();
    for (int round = 0; round < 200; ++round) {
        // Between 50 and 100 plain and 1 to 6 geometry commands, so no round is larger than the
        // first frame of 106.
        frame(50 + round % 51, 1 + round % 6, round);
        std::size_t withBuffers = 0;
        // Looks at capacity and not size, because a cleared vector is empty but still holds its
        // memory.
        for (const DrawCmd& c : list.cmds)
            withBuffers += c.vertices.capacity() > 0 ? 1 : 0;
        // No frame has more than 6 geometry commands, so a seventh buffer would mean that one had
        // stayed with a text command or that geometry had grown a new one.
        ASSERT_LE(withBuffers, 6u) << "round " << round;
        list.Recycle();
    }
    const DrawCmd& g = list.Push(DrawKind::Geometry);
    EXPECT_TRUE(g.vertices.empty());
    // The vertices are gone but the memory is still there, so filling in 96 again needs no
    // allocation.
    EXPECT_GE(g.vertices.capacity(), 96u);
}

struct FieldNames {
    std::vector<std::string> names;
    // Accepts a field of any type and ignores its value. Only the name is collected, in the order
    // in which Fields visits the members.
    template <class T> void operator()(const char* name, T&) { names.emplace_back(name); }
};

// Builds a component on its own, without a node or scene, so Fields must not depend on either. A
// type also needs a default constructor to be listed in the test below.
template <class T> std::vector<std::string> NamesOf() {
    T component;
    FieldNames v;
    component.Fields(v);
    return v.names;
}

TEST_F(RenderTest, DesignerFieldsAreDeclaredOnceEach) {
    const std::pair<const char*, std::vector<std::string>> types[] = {
        {"Camera", NamesOf<Camera>()},
        {"SpriteVisual", NamesOf<SpriteVisual>()},
        {"FramePlayer", NamesOf<FramePlayer>()},
        {"StateAnimator", NamesOf<StateAnimator>()},
        {"SkeletonVisual", NamesOf<SkeletonVisual>()},
        {"ParticleEmitter", NamesOf<ParticleEmitter>()},
        {"Trail", NamesOf<Trail>()},
    };
    for (auto& [type, names] : types) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(names.empty());
        // A set drops repeated names, so the sizes differ as soon as one field name is declared
        // twice, for example once in a base and again in the derived type.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    }
    // Visuals share the base fields.
    auto sprite = NamesOf<SpriteVisual>();
    // The base fields come first and in this order, ahead of the sprite's own.
    EXPECT_EQ((std::vector<std::string>(sprite.begin(), sprite.begin() + 3)),
              (std::vector<std::string>{"sortLayer", "sortOrder", "material"}));
}

} // namespace
} // namespace Engine
