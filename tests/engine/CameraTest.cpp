// Camera projection and registration.
#include "engine/render/Camera.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        Log::SetConsoleEnabled(false);
        scene = ctx.scenes->CreateEmpty("Test");
    }
    Camera* Make(const char* name) { return scene->CreateNode(name)->Add<Camera>(); }

    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Scene* scene = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST_F(CameraTest, WorldAndScreenMapBothWaysForMovedZoomedAndInsetCameras) {
    struct Case {
        const char* name;
        Vec2 screen;
        Vec3 pos;
        float rotZ;
        float ortho;
        Rect viewport;
        Vec3 world;    // a world point...
        Vec3 expected; // ...and where it lands on screen (z: distance in front)
    };
    const Case cases[] = {
        // 1280 px tall, half height 6.4: 100 px per unit, world origin at the screen centre.
        {"default", {720, 1280}, {0, 0, -100}, 0, 6.4f, {0, 0, 1, 1}, {1, 2, 0}, {460, 840, 100}},
        // Moved: the camera's position maps to the centre of the screen.
        {"moved", {720, 1280}, {3, -2, -10}, 0, 6.4f, {0, 0, 1, 1}, {3, -2, 5}, {360, 640, 15}},
        // Zoomed out twice as far: 50 px per unit.
        {"zoomed", {720, 1280}, {0, 0, -10}, 0, 12.8f, {0, 0, 1, 1}, {2, 0, 0}, {460, 640, 10}},
        // Right half of an 800 x 600 screen: centre (600, 300), 600 px for 10 units.
        {"inset", {800, 600}, {2, 3, -10}, 0, 5, {0.5f, 0, 0.5f, 1}, {3, 3, 0}, {660, 300, 10}},
        // Turned 90 degrees: the camera's right is world +y.
        {"turned", {720, 1280}, {0, 0, -10}, 90, 6.4f, {0, 0, 1, 1}, {0, 1, 0}, {460, 640, 10}},
        // A viewport beyond the screen is cut to it.
        {"clamped", {720, 1280}, {0, 0, -10}, 0, 6.4f, {0.5f, 0.5f, 1, 1}, {0, 0, 0}, {540, 960, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.render->SetScreenSize(c.screen);
        Camera* cam = Make(c.name);
        cam->GetNode()->SetLocalPosition(c.pos);
        cam->GetNode()->SetLocalRotationZ(c.rotZ);
        cam->SetOrthoSize(c.ortho);
        cam->SetViewport(c.viewport);
        ExpectNear(cam->WorldToScreen(c.world), c.expected, 1e-3f, "world to screen");
        ExpectNear(cam->ScreenToWorld(c.expected), c.world, 1e-4f, "screen to world");
        // Viewport coordinates go through the same mapping.
        Vec2 vp = cam->ScreenToViewport(c.expected.XY());
        ExpectNear(cam->ViewportToWorld(Vec3{vp, c.expected.z}), c.world, 1e-4f, "viewport to world");
        for (Vec3 s : {Vec3{0, 0, 1}, Vec3{17.5f, 1000, 3}, Vec3{719, 3, 0}}) {
            ExpectNear(cam->WorldToScreen(cam->ScreenToWorld(s)), s, 2e-3f, "round trip");
        }
        cam->GetNode()->Destroy();
    }
}

TEST_F(CameraTest, ViewportQueriesFollowTheScreenSize) {
    Camera* cam = Make("cam");
    cam->SetViewport(Rect{0, 0.25f, 0.5f, 0.5f});
    ctx.render->SetScreenSize({720, 1280});
    EXPECT_EQ(cam->PixelRect(), (Rect{0, 320, 360, 640}));
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(cam->UnitsPerPixel(), 12.8f / 640);
    EXPECT_EQ(cam->ScreenToViewport({180, 640}), (Vec2{0.5f, 0.5f}));
    // Resizing the window moves everything with it; the camera caches nothing stale.
    ctx.render->SetScreenSize({1440, 2560});
    EXPECT_EQ(cam->PixelRect(), (Rect{0, 640, 720, 1280}));
    ExpectNear(cam->WorldToScreen({0, 0, 0}), {360, 1280, 0}, 1e-3f, "after resize");
    // And moving the node after a projection was cached.
    cam->GetNode()->SetLocalPosition({1, 0, 0});
    ExpectNear(cam->WorldToScreen({0, 0, 0}), {260, 1280, 0}, 1e-3f, "after move");
}

TEST_F(CameraTest, EnabledCamerasRegisterInDepthThenCreationOrder) {
    Camera* a = Make("a");
    Camera* b = Make("b");
    Camera* c = Make("c");
    a->SetDepth(10);
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{b, c, a}));
    b->SetEnabled(false);
    c->GetNode()->SetActive(false);
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{a}));
    b->SetEnabled(true);
    c->GetNode()->SetActive(true);
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{b, c, a}));
    a->GetNode()->Destroy();
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{b, c}));
    StepFrame(ctx, 1.0 / 60, true); // frees a
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{b, c}));
    // A camera in the hook-free prototype scene never registers.
    ctx.scenes->Prototypes()->CreateNode("proto")->Add<Camera>();
    EXPECT_EQ(ctx.render->Cameras(), (std::vector<Camera*>{b, c}));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

} // namespace
} // namespace Engine
