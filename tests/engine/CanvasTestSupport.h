#pragma once
// Helpers shared by the canvas and text tests.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/ComponentRunner.h"
#include "engine/scene/Scene.h"
#include "testkit/ContextFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Engine::Testing {

inline void ExpectNear(Vec2 got, Vec2 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
}

class CanvasFixture : public ContextFixture {
protected:
    CanvasFixture() {
        Log::SetConsoleEnabled(false);
        scene = ctx.scenes->CreateEmpty("test");
    }

    // A root canvas placed straight on the screen (no camera) with a canvas input.
    Canvas* ScreenCanvas(const std::string& name = "canvas") {
        Node* n = scene->CreateNode(name);
        n->Add<CanvasInput>();
        return n->Add<Canvas>();
    }

    static UiRect* AddRect(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                           Vec2 sizeOffset) {
        Node* n = parent->CreateChild(name);
        UiRect* r = n->Add<UiRect>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetAnchorPos(pos);
        r->SetSizeOffset(sizeOffset);
        return r;
    }
    // A fixed-size rect, pivot at its centre, centred on the point pos of the parent's centre.
    static UiRect* AddBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
        return AddRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    }

    Camera* MakeCamera(const std::string& name, Vec3 pos, float orthoSize, int depth) {
        Node* n = scene->CreateNode(name);
        n->SetLocalPosition(pos);
        Camera* cam = n->Add<Camera>();
        cam->SetOrthoSize(orthoSize);
        cam->SetDepth(depth);
        return cam;
    }

    // Draws one canvas item through a camera.
    static DrawList Draw(Canvas& canvas, const Camera& cam) {
        DrawList list;
        DrawEmitter out(cam, list);
        canvas.Draw(out);
        return list;
    }
    Camera& AnyCamera() {
        if (!drawCamera) drawCamera = MakeCamera("draw-camera", {0, 0, -100}, 6.4f, 0);
        return *drawCamera;
    }

    std::vector<PointerHit> HitsAt(Vec2 screen) {
        std::vector<PointerHit> hits;
        ctx.canvases->CollectHits(screen, hits);
        return hits;
    }
    Node* TopHit(Vec2 screen) {
        auto hits = HitsAt(screen);
        return hits.empty() ? nullptr : hits.front().node;
    }

    // One frame of input: the raw frame is filled by fill, then updates and layout run.
    void InputFrame(const std::function<void(InputFrame&)>& fill, double dt = 1.0 / 60) {
        ctx.clock->AdvanceExact(dt);
        ctx.input->BeginFrame();
        ctx.input->Raw().Clear();
        if (fill) fill(ctx.input->Raw());
        ctx.input->Process();
        ctx.runner->RunStarts();
        ctx.runner->RunUpdates();
        ctx.canvases->Layout();
        ctx.input->Raw().Clear();
    }

    Scene* scene = nullptr;
    Camera* drawCamera = nullptr;
};

} // namespace Engine::Testing
