// Canvases: scaling and placement, draw order through a draw emitter, and the hit rules.
#include "CanvasTestSupport.h"

#include "engine/canvas/ClipRect.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"

#include <cmath>

namespace Engine::Testing {
namespace {

class CanvasTest : public CanvasFixture {
protected:
    // The position is the offset of the image's centre from the parent's centre, since AddBox
    // anchors and pivots at 0.5. The node is reached through the returned image's GetNode().
    Image* AddImage(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
        UiRect* r = AddBox(parent, name, pos, size);
        return r->GetNode()->Add<Image>();
    }
    // Turns a draw list into node names in emission order, so a whole order can be compared in one
    // expectation. A command without a node becomes "?" and keeps its place instead of being
    // dropped.
    static std::vector<std::string> Order(const DrawList& list) {
        std::vector<std::string> names;
        for (const DrawCmd& c : list.cmds)
            names.push_back(c.node ? c.node->Name() : "?");
        return names;
    }
};

// Match 0 takes the width ratio and match 1 the height ratio, here against a 720 x 1280 design. In
// between the two blend geometrically: 720 x 1600 gives ratios 1 and 1.25, and match 0.5 gives
// sqrt(1 * 1.25), not their average 1.125.
TEST_F(CanvasTest, DesignScalerMatchesWidthOrHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        // The screen divided by the scale: 1080 x 1440 at 1.125 leaves a root of 960 x 1280 canvas
        // units.
        Vec2 rootSize;
    };
    const Case cases[] = {
        {{720, 1280}, 0, 1, {720, 1280}},
        {{720, 1600}, 0, 1, {720, 1600}},       // taller phone, width kept
        {{1080, 1440}, 1, 1.125f, {960, 1280}}, // squarer tablet, height kept
        {{1080, 1440}, 0, 1.5f, {720, 960}},
        {{1440, 2560}, 0.5f, 2, {720, 1280}},
        {{720, 1600}, 0.5f, std::sqrt(1.25f), {720 / std::sqrt(1.25f), 1600 / std::sqrt(1.25f)}},
    };
    Canvas* canvas = ScreenCanvas();
    // No design size is set on the scaler, so these checks also pin its default to the 720 x 1280
    // that is passed to ScaleFor below.
    DesignScaler* scaler = canvas->GetNode()->Add<DesignScaler>();
    // One canvas and scaler serve all the cases, so each also checks that the root leaves the
    // previous screen size and match behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(DesignScaler::ScaleFor(c.screen, {720, 1280}, c.match), c.scale, 1e-4f);
        scaler->SetMatch(c.match);
        ctx.canvases->SetScreenSize(c.screen);
        // The root follows the screen at once, no layout phase needed.
        ExpectNear(canvas->GetNode()->Get<UiRect>()->Size(), c.rootSize, 0.01f);
        EXPECT_NEAR(canvas->EffectiveScale(), c.scale, 1e-4f);
        // Without a camera the canvas covers the screen in pixels.
        Vec3 corners[4];
        canvas->GetNode()->Get<UiRect>()->WorldCorners(corners);
        // Corner 0 is the one with the smallest x and y, and corner 2 is diagonally opposite, so
        // these two pin the whole rect.
        ExpectNear(corners[0].XY(), {0, 0}, 0.01f);
        ExpectNear(corners[2].XY(), c.screen, 0.01f);
    }
}

TEST_F(CanvasTest, CameraCanvasCoversTheCameraView) {
    // 1 canvas unit = 0.01 world units for a 6.4 ortho camera at design size.
    Camera* cam = MakeCamera("ui-camera", {3, 4, -100}, 6.4f, 10);
    Node* n = scene->CreateNode("ui");
    Canvas* canvas = n->Add<Canvas>();
    canvas->SetCamera(cam);
    canvas->SetDistance(50);
    // The canvas writes its node's transform from the camera: the scale is the world size of a
    // pixel, x and y are the camera's, and z is the camera's plus the distance, -100 + 50 = -50.
    EXPECT_NEAR(n->WorldScale().x, 0.01f, 1e-6f);
    EXPECT_NEAR(n->WorldPosition().x, 3, 1e-4f);
    EXPECT_NEAR(n->WorldPosition().y, 4, 1e-4f);
    EXPECT_NEAR(n->WorldPosition().z, -50, 1e-4f);
    Vec3 corners[4];
    n->Get<UiRect>()->WorldCorners(corners);
    // Projecting the corners back through the same camera proves position and scale together: an
    // error in either would move a corner off the screen's edge.
    ExpectNear(cam->WorldToScreen(corners[0]).XY(), {0, 0}, 0.01f);
    ExpectNear(cam->WorldToScreen(corners[2]).XY(), {720, 1280}, 0.01f);
}

TEST_F(CanvasTest, SiblingsAndNestedCanvasesDrawInPreOrder) {
    Canvas* root = ScreenCanvas("root");
    root->SetSortLayer(3);
    Node* r = root->GetNode();
    AddImage(r, "back", {0, 0}, {100, 100});
    Image* panel = AddImage(r, "panel", {0, 0}, {50, 50});
    // The child is added after its parent's image and before the next sibling, which is what tells
    // pre-order from drawing level by level.
    AddImage(panel->GetNode(), "panel-child", {0, 0}, {10, 10});
    // A nested canvas without its own sorting draws inline, where it stands.
    Node* inlineNode = AddBox(r, "inline", {0, 0}, {40, 40})->GetNode();
    Canvas* inlineCanvas = inlineNode->Add<Canvas>();
    AddImage(inlineNode, "inline-child", {0, 0}, {10, 10});
    // One with its own sorting is a separate item at its own key.
    Node* sortedNode = AddBox(r, "sorted", {0, 0}, {40, 40})->GetNode();
    Canvas* sorted = sortedNode->Add<Canvas>();
    sorted->SetOwnSorting(true);
    sorted->SetSortLayer(5);
    sorted->SetSortOrder(-2);
    AddImage(sortedNode, "sorted-child", {0, 0}, {10, 10});
    AddImage(r, "front", {0, 0}, {100, 100});

    // WantsDraw tells whether a canvas is drawn as an item of its own. The inline one says no
    // because the root's draw already emits its elements; a yes would draw them twice.
    EXPECT_TRUE(root->WantsDraw());
    EXPECT_TRUE(root->IsCanvasItem());
    EXPECT_FALSE(inlineCanvas->WantsDraw());
    EXPECT_TRUE(sorted->WantsDraw());

    DrawList list = Draw(*root, AnyCamera());
    EXPECT_EQ(Order(list), (std::vector<std::string>{"back", "panel", "panel-child", "inline-child", "front"}));
    // The inline canvas's child carries the root's layer too, as that canvas has no sorting of its
    // own.
    for (const DrawCmd& c : list.cmds)
        EXPECT_EQ(c.sortLayer, 3);
    DrawList own = Draw(*sorted, AnyCamera());
    ASSERT_EQ(Order(own), (std::vector<std::string>{"sorted-child"}));
    // The nested canvas's own layer replaces the root's 3 and is not added to it.
    EXPECT_EQ(own.cmds[0].sortLayer, 5);
    EXPECT_EQ(own.cmds[0].sortOrder, -2);

    // Reordering siblings reorders the draw; a disabled nested canvas hides its elements only.
    panel->GetNode()->MoveToLast();
    inlineCanvas->SetEnabled(false);
    EXPECT_EQ(Order(Draw(*root, AnyCamera())), (std::vector<std::string>{"back", "front", "panel", "panel-child"}));
    // Disabling the root hides the nested item with its own sorting too.
    root->SetEnabled(false);
    EXPECT_FALSE(sorted->WantsDraw());
    // Draw is called here although WantsDraw is false, so the canvas has to hold back its elements
    // by itself.
    EXPECT_TRUE(Draw(*sorted, AnyCamera()).cmds.empty());
}

TEST_F(CanvasTest, FadeAndClipReachTheCommands) {
    Canvas* root = ScreenCanvas();
    Node* group = AddBox(root->GetNode(), "group", {0, 0}, {200, 100})->GetNode();
    // Fade groups multiply down the tree: the image below gets 0.8 * 0.5 * 0.5 = 0.2. The group on
    // "loner" ignores its parents, so 0.9 stays 0.9 instead of becoming 0.45.
    group->Add<FadeGroup>()->SetAlpha(0.5f);
    Node* inner = AddBox(group, "inner", {0, 0}, {100, 100})->GetNode();
    inner->Add<FadeGroup>()->SetAlpha(0.5f);
    ClipRect* clip = inner->Add<ClipRect>();
    clip->SetPadding({10, 0}, {10, 0});
    // Larger than the clip rect on every side, so the clip values checked below can't come from
    // the image's own bounds.
    Image* img = AddImage(inner, "img", {0, 0}, {300, 300});
    img->SetColor({1, 0, 0, 0.8f});
    Node* loner = AddBox(group, "loner", {0, 0}, {10, 10})->GetNode();
    FadeGroup* own = loner->Add<FadeGroup>();
    own->SetAlpha(0.9f);
    own->SetIgnoreParent(true);
    loner->Add<Image>();

    DrawList list = Draw(*root, AnyCamera());
    // An assertion rather than an expectation, because the lines below index both commands: the
    // image first, then "loner", which sits outside the clipped node.
    ASSERT_EQ(list.cmds.size(), 2u);
    const DrawCmd& c = list.cmds[0];
    EXPECT_NEAR(c.color.a, 0.8f * 0.25f, 1e-5f);
    ASSERT_TRUE(c.clipped);
    // inner is 100 x 100 at the screen centre (360, 640), clipped 10 px in on the left and right.
    EXPECT_NEAR(c.clip.x, 320, 1e-3f);
    EXPECT_NEAR(c.clip.w, 80, 1e-3f);
    EXPECT_NEAR(c.clip.y, 590, 1e-3f);
    EXPECT_NEAR(c.clip.h, 100, 1e-3f);
    EXPECT_NEAR(list.cmds[1].color.a, 0.9f, 1e-5f);
    EXPECT_FALSE(list.cmds[1].clipped);

    // An element clipped away entirely is not drawn; a disabled clip rect clips nothing.
    clip->SetPadding({60, 0}, {60, 0});
    // Padding of 60 on both sides takes 120 from a width of 100, so nothing is left to show and
    // only "loner" is drawn.
    EXPECT_EQ(Draw(*root, AnyCamera()).cmds.size(), 1u);
    clip->SetEnabled(false);
    DrawList unclipped = Draw(*root, AnyCamera());
    ASSERT_EQ(unclipped.cmds.size(), 2u);
    EXPECT_FALSE(unclipped.cmds[0].clipped);
}

// A widget sprung shut (scaled to nothing on one axis) draws nothing, nor does anything under it; opened again, all
// of it draws.
TEST_F(CanvasTest, ANodeSquashedFlatDrawsNothingUnderIt) {
    Canvas* root = ScreenCanvas();
    Node* widget = AddBox(root->GetNode(), "widget", {0, 0}, {200, 100})->GetNode();
    widget->Add<Image>();
    AddImage(widget, "icon", {0, 0}, {40, 40});
    // The badge has no image of its own, so the four commands are widget, icon, dot and after. The
    // dot lies two levels down, which checks that the cut reaches deeper than direct children.
    AddImage(AddBox(widget, "badge", {50, 0}, {20, 20})->GetNode(), "dot", {0, 0}, {8, 8});
    AddImage(root->GetNode(), "after", {0, 200}, {10, 10});
    ASSERT_EQ(Draw(*root, AnyCamera()).cmds.size(), 4u);
    for (Vec3 scale : {Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
        widget->SetLocalScale(scale);
        EXPECT_EQ(Order(Draw(*root, AnyCamera())), std::vector<std::string>{"after"});
    }
    // Very thin is not flat: at 0.01 the widget is still 2 pixels wide and everything under it is
    // drawn, so the cut must not swallow the start of an opening animation.
    widget->SetLocalScale({0.01f, 1, 1});
    EXPECT_EQ(Draw(*root, AnyCamera()).cmds.size(), 4u);
}

TEST_F(CanvasTest, ACameraCanvasIsDrawnByItsOwnCameraOnly) {
    Camera* ui = MakeCamera("ui-camera", {0, 0, -100}, 6.4f, 10);
    Camera* game = MakeCamera("game-camera", {0, 0, -100}, 6.4f, 0);
    Node* n = scene->CreateNode("ui");
    Canvas* canvas = n->Add<Canvas>();
    canvas->SetCamera(ui);
    AddImage(n, "img", {0, 0}, {100, 100});
    // Both cameras stand at the same place with the same view, so only the canvas's choice of
    // camera can make this list empty.
    EXPECT_TRUE(Draw(*canvas, *game).cmds.empty());
    DrawList list = Draw(*canvas, *ui);
    ASSERT_EQ(list.cmds.size(), 1u);
    ExpectNear(list.cmds[0].quad[0], {310, 590}, 0.01f);
    ExpectNear(list.cmds[0].quad[2], {410, 690}, 0.01f);
}

TEST_F(CanvasTest, AWorldCanvasIsSeenThroughEveryCameraAndHitThroughItsOwn) {
    Camera* cam = MakeCamera("camera", {0, 0, -10}, 6.4f, 0);
    Node* n = scene->CreateNode("sign");
    n->Add<CanvasInput>();
    Canvas* canvas = n->Add<Canvas>();
    canvas->SetMode(CanvasMode::World);
    // A world canvas is placed by its rect like any node with one.
    n->Get<UiRect>()->SetAnchorPos({2, 1});
    // The scale shrinks the rect's size but not its anchor position: the centre stays at world (2,
    // 1), 200 and 100 pixels from the screen's centre, or (560, 740), the point hit below.
    n->SetLocalScale(0.01f);
    n->Get<UiRect>()->SetSizeOffset({100, 100});
    n->Add<Image>();
    // Placed by its own transform: 1 world unit = 100 px here, so 100 units = 1 world unit.
    DrawList list = Draw(*canvas, *cam);
    ASSERT_EQ(list.cmds.size(), 1u);
    ExpectNear(list.cmds[0].quad[0], {360 + 150, 640 + 50}, 0.01f);
    ExpectNear(list.cmds[0].quad[2], {360 + 250, 640 + 150}, 0.01f);
    // Without its camera the pointer cannot reach it.
    EXPECT_TRUE(HitsAt({560, 740}).empty());
    canvas->SetCamera(cam);
    EXPECT_EQ(TopHit({560, 740}), n);
    EXPECT_EQ(HitsAt({560, 740}).front().cameraDepth, 0);
}

TEST_F(CanvasTest, HitRules) {
    // A 100 x 100 button in the middle of the screen (360, 640), under a canvas input.
    struct Case {
        const char* name;
        // Runs once the standard tree is built, just before the pointer is tested. The button's
        // parent is the holder box, and the holder's parent is the canvas node with the canvas
        // input.
        std::function<void(CanvasTest&, Node* button, Image* image)> setup;
        bool hits;
    };
    const Case cases[] = {
        {"plain", [](CanvasTest&, Node*, Image*) {}, true},
        {"invisible still absorbs", [](CanvasTest&, Node*, Image* img) { img->SetAlpha(0); }, true},
        {"not a hit target", [](CanvasTest&, Node*, Image* img) { img->SetHitTarget(false); }, false},
        {"graphic disabled", [](CanvasTest&, Node*, Image* img) { img->SetEnabled(false); }, false},
        {"node inactive", [](CanvasTest&, Node* b, Image*) { b->SetActive(false); }, false},
        {"zero width",
         [](CanvasTest&, Node* b, Image*) {
             b->Get<UiRect>()->SetSize({0, 100});
         },
         false},
        {"zero scale",
         [](CanvasTest&, Node* b, Image*) {
             b->SetLocalScale({0, 0, 1});
         },
         false},
        {"canvas input disabled",
         [](CanvasTest&, Node* b, Image*) { b->Parent()->Parent()->Get<CanvasInput>()->SetEnabled(false); }, false},
        {"no canvas input", [](CanvasTest&, Node* b, Image*) { b->Parent()->Parent()->Get<CanvasInput>()->Destroy(); },
         false},
        {"nearer canvas input enabled",
         [](CanvasTest&, Node* b, Image*) {
             // The nearest canvas input above the button decides, so the enabled one on the holder
             // outweighs the disabled one on the canvas. The next case is the reverse.
             b->Parent()->Parent()->Get<CanvasInput>()->SetEnabled(false);
             b->Parent()->Add<CanvasInput>();
         },
         true},
        {"nearer canvas input disabled",
         [](CanvasTest&, Node* b, Image*) { b->Parent()->Add<CanvasInput>()->SetEnabled(false); }, false},
        {"canvas disabled",
         [](CanvasTest&, Node* b, Image*) { b->Parent()->Parent()->Get<Canvas>()->SetEnabled(false); }, false},
        {"fade group lets hits through",
         [](CanvasTest&, Node* b, Image*) { b->Parent()->Add<FadeGroup>()->SetBlocksHits(false); }, false},
        {"fade group blocking again below one that lets through",
         [](CanvasTest&, Node* b, Image*) {
             b->Parent()->Add<FadeGroup>()->SetBlocksHits(false);
             // Left at its defaults apart from ignoring its parent, so this case also relies on a
             // new group blocking hits.
             FadeGroup* g = b->Add<FadeGroup>();
             g->SetIgnoreParent(true);
         },
         true},
        {"fully faded group still blocks",
         [](CanvasTest&, Node* b, Image*) { b->Parent()->Add<FadeGroup>()->SetAlpha(0); }, true},
        {"clipped away",
         [](CanvasTest&, Node* b, Image*) {
             // The holder moves 200 left and the button 200 back right, so the button stays under
             // the pointer at x 360 while the clip covers only x 150 to 170.
             b->Parent()->Get<UiRect>()->SetSize({20, 20});
             b->Parent()->Get<UiRect>()->SetAnchorPos({-200, 0});
             b->Get<UiRect>()->SetAnchorPos({200, 0});
             b->Parent()->Add<ClipRect>();
         },
         false},
        {"clip rect disabled",
         [](CanvasTest&, Node* b, Image*) {
             b->Parent()->Get<UiRect>()->SetSize({20, 20});
             b->Parent()->Get<UiRect>()->SetAnchorPos({-200, 0});
             b->Get<UiRect>()->SetAnchorPos({200, 0});
             b->Parent()->Add<ClipRect>()->SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas* canvas = ScreenCanvas("canvas");
        Node* holder = AddBox(canvas->GetNode(), "holder", {0, 0}, {400, 400})->GetNode();
        Image* img = AddImage(holder, "button", {0, 0}, {100, 100});
        c.setup(*this, img->GetNode(), img);
        auto hits = HitsAt({360, 640});
        EXPECT_EQ(!hits.empty(), c.hits);
        if (!hits.empty()) {
            EXPECT_EQ(hits.front().node, img->GetNode());
            EXPECT_TRUE(hits.front().ui);
            EXPECT_EQ(hits.front().cameraDepth, CanvasView::ScreenDepth);
        }
        // This point is inside the 400 wide holder, which reaches x 560, but outside the button,
        // which ends at 410. The holder has no graphic and so must not be hit.
        EXPECT_TRUE(HitsAt({500, 640}).empty()) << "outside the rect";
        // The canvas has to be gone before the next case: its button would sit under the same
        // pointer and could answer for a case that expects no hit.
        canvas->GetNode()->Destroy();
        ctx.runner->Flush();
    }
}

TEST_F(CanvasTest, HitsComeTopmostFirst) {
    Camera* back = MakeCamera("back-camera", {0, 0, -100}, 6.4f, -10);
    Camera* front = MakeCamera("front-camera", {0, 0, -100}, 6.4f, 20);
    auto cameraCanvas = [&](const std::string& name, Camera* cam, int layer) {
        Node* n = scene->CreateNode(name);
        n->Add<CanvasInput>();
        Canvas* c = n->Add<Canvas>();
        // No distance is set, so the depth of the hit point checked at the end also pins the
        // default: 10 units ahead of a camera at z -100.
        c->SetCamera(cam);
        c->SetSortLayer(layer);
        return c;
    };
    // Camera depth outranks sort layer: this canvas has the highest layer, 30, yet its image comes
    // last because its camera's depth is -10 against 20. Layers compare next, and within one
    // canvas the later sibling is on top.
    Canvas* backCanvas = cameraCanvas("back-ui", back, 30);
    Canvas* frontLow = cameraCanvas("front-low", front, 1);
    Canvas* frontHigh = cameraCanvas("front-high", front, 2);
    Image* b = AddImage(backCanvas->GetNode(), "b", {0, 0}, {100, 100});
    Image* low1 = AddImage(frontLow->GetNode(), "low-under", {0, 0}, {100, 100});
    Image* low2 = AddImage(frontLow->GetNode(), "low-over", {0, 0}, {100, 100});
    Image* high = AddImage(frontHigh->GetNode(), "high", {0, 0}, {100, 100});

    auto hits = HitsAt({360, 640});
    std::vector<Node*> nodes;
    for (auto& h : hits)
        nodes.push_back(h.node);
    EXPECT_EQ(nodes, (std::vector<Node*>{high->GetNode(), low2->GetNode(), low1->GetNode(), b->GetNode()}));
    EXPECT_EQ(hits[0].cameraDepth, 20);
    EXPECT_EQ(hits[0].sortLayer, 2);
    EXPECT_EQ(hits[3].cameraDepth, -10);
    // The hit point lies on the canvas plane, in front of its camera.
    EXPECT_NEAR(hits[0].worldPos.z, -90, 1e-3f);
}

} // namespace
} // namespace Engine::Testing
