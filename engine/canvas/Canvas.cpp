/*
 * Fits a canvas to the screen or to a camera's view, and draws its elements. Changes to mode,
 * camera, distance or scale, as well as enabling, loading fields and a new parent, lead to Place,
 * which does its full work only for a root canvas in camera mode. Draw takes its mode and camera
 * from the root canvas, then walks the subtree and emits graphics with the alpha and clip gathered
 * on the way.
 */
#include "engine/canvas/Canvas.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasPaint.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasWalk.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Engine {

void Canvas::SetMode(CanvasMode m) {
    if (mode == m) return;
    mode = m;
    Place();
}

void Canvas::SetCamera(Camera* cam) {
    camera = cam;
    Place();
}

void Canvas::SetCameraPath(std::string path) {
    cameraPath = std::move(path);
    camera.Reset();
    // All ones stands for "not looked up yet": the next GetCamera searches even if a lookup
    // already failed this frame, and may warn again.
    cameraLookupFrame = ~0ull;
    Place();
}

Camera* Canvas::GetCamera() const {
    if (Camera* c = camera.Get()) return c;
    if (cameraPath.empty()) return nullptr;
    // A camera not found is looked for again at most once a frame (it may be loading).
    std::uint64_t frame = Ctx().clock->Frame();
    if (cameraLookupFrame == frame) return nullptr;
    bool firstTry = cameraLookupFrame == ~0ull;
    cameraLookupFrame = frame;
    std::string_view path = cameraPath;
    auto slash = path.find('/');
    // Without a slash, find gives npos and substr(0, npos) is the whole path, so the node found by
    // name must hold the camera itself.
    Node* n = Ctx().scenes->FindNode(path.substr(0, slash));
    if (n && slash != std::string_view::npos) n = n->Find(path.substr(slash + 1));
    Camera* c = n ? n->Get<Camera>() : nullptr;
    if (!c && firstTry) Log::Warn("Canvas {}: no camera at \"{}\" yet", Describe(), cameraPath);
    camera = c;
    return c;
}

void Canvas::SetDistance(float d) {
    if (distance == d) return;
    distance = d;
    Place();
}

void Canvas::SetUnitScale(float s) {
    if (unitScale == s) return;
    unitScale = s;
    Place();
}

bool Canvas::IsRoot() const {
    const Node* n = GetNode();
    const Node* p = n ? n->Parent() : nullptr;
    return !p || !p->GetInParent<Canvas>();
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (Node* n = GetNode() ? GetNode()->Parent() : nullptr; n; n = n->Parent()) {
        // Keeps overwriting root on the way up, so the outermost canvas wins, not the nearest.
        if (Canvas* c = n->Get<Canvas>()) root = c;
    }
    return root;
}

const Canvas* Canvas::RootCanvas() const {
    return const_cast<Canvas*>(this)->RootCanvas();
}

Vec2 Canvas::PixelSize() const {
    Camera* cam = mode == CanvasMode::Camera ? GetCamera() : nullptr;
    return cam ? cam->PixelRect().Size() : Ctx().canvases->ScreenSize();
}

CanvasView Canvas::View() const {
    const Canvas* root = RootCanvas();
    CanvasView view;
    view.camera = root->GetCamera();
    // In camera mode a view without a camera still maps, since world units are then screen pixels.
    // A world canvas has no such fallback.
    view.valid = root->mode == CanvasMode::Camera || view.camera != nullptr;
    return view;
}

UiRect* Canvas::Rect() {
    if (UiRect* r = rect.Get()) return r;
    if (!GetNode() || GetNode()->IsDestroyed()) return nullptr;
    rect = GetNode()->GetOrAdd<UiRect>();
    return rect.Get();
}

void Canvas::Place() {
    Node* n = GetNode();
    if (!n || n->IsDestroyed()) return;
    UiRect* r = Rect();
    if (!r) return;
    if (!IsRoot() || mode == CanvasMode::World) {
        effectiveScale = unitScale;
        // Refresh is needed only when the canvas stops being driven, for example after it was
        // moved below another canvas; otherwise the rect already follows its own anchors.
        if (r->driven) {
            r->driven = false;
            r->Refresh();
        }
        return;
    }
    Vec2 px = PixelSize();
    float scale = unitScale;
    if (const DesignScaler* ds = n->Get<DesignScaler>(); ds && ds->IsEnabled()) scale = ds->ScaleFor(px);
    // Written as a negation so that NaN falls back to 1 as well as zero and negatives; the scale
    // is a divisor below.
    if (!(scale > 0)) scale = 1;
    effectiveScale = scale;
    r->driven = true;
    Vec2 size = px / scale;
    r->SetSize(size);
    // The rect's centre goes to the middle of the view.
    Vec2 centre = (Vec2{0.5f, 0.5f} - r->Pivot()) * size;
    Vec3 world;
    // World units per canvas unit. With scale 2 and a camera at 0.01 units per pixel it becomes
    // 0.02; without a camera it stays 2.
    float k = scale;
    if (Camera* cam = GetCamera()) {
        k = scale * cam->UnitsPerPixel();
        Vec3 c = cam->GetNode()->WorldPosition();
        world = {c.x - centre.x * k, c.y - centre.y * k, c.z + distance};
    } else {
        world = {px.x * 0.5f - centre.x * k, px.y * 0.5f - centre.y * k, 0};
    }
    // The parent's scale is divided out so that the canvas keeps k whatever it hangs under: k = 2
    // below a parent scaled by 4 gives a local scale of 0.5. An axis the parent flattens to 0 gets
    // 0.
    Vec3 parentScale = n->Parent() ? n->Parent()->WorldScale() : Vec3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    n->SetLocalScale(Vec3{div(k, parentScale.x), div(k, parentScale.y), div(k, parentScale.z)});
    n->SetWorldPosition(world);
}

void Canvas::ForceLayout() {
    Canvas* root = RootCanvas();
    if (root == this) Place();
    if (GetNode()) CanvasSystem::LayoutSubtree(GetNode());
}

bool Canvas::WantsDraw() const {
    if (!IsActiveAndEnabled() || !IsDrawItem()) return false;
    // A nested canvas with its own sorting draws only while every canvas above it is enabled.
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent()) {
        if (const Canvas* c = n->Get<Canvas>(); c && !c->IsEnabled()) return false;
    }
    return true;
}

void Canvas::Draw(DrawEmitter& out) {
    if (!WantsDraw()) return;
    const Canvas* root = RootCanvas();
    CanvasView view;
    if (root->mode == CanvasMode::Camera) {
        Camera* cam = root->GetCamera();
        // A camera canvas is drawn by its own camera only.
        if (cam && &out.camera != cam) return;
        view.camera = cam;
    } else {
        // A world canvas is drawn through whichever camera is drawing now, not the one set for the
        // pointer.
        view.camera = &out.camera;
    }
    CanvasWalkState state;
    // A nested canvas drawn as its own item starts its walk here, so what it inherits from the
    // canvases and groups above must be gathered first.
    if (root != this && !CanvasWalk::Inherited(GetNode(), view, state)) return;
    CanvasPaint paint;
    paint.view = view;
    paint.sortLayer = sortLayer;
    paint.sortOrder = sortOrder;
    DrawList& list = out.list;
    auto emit = [&paint, &list](Graphic& g, const CanvasWalkState& s) {
        if (s.alpha <= 0 || (s.clipped && s.clip.Empty())) return;
        paint.alpha = s.alpha;
        paint.clipped = s.clipped;
        paint.clip = s.clip;
        g.Emit(paint, list);
    };
    CanvasWalk::Visit(GetNode(), CanvasWalk::Place::Start, view, state, emit);
}

void Canvas::OnFieldsLoaded() {
    camera.Reset();
    cameraLookupFrame = ~0ull;
    Place();
}

void Canvas::OnEnabled() {
    if (!registered) {
        Ctx().canvases->Register(this);
        registered = true;
    }
    Place();
}

void Canvas::OnDisabled() {
    if (registered) {
        Ctx().canvases->Unregister(this);
        registered = false;
    }
}

void Canvas::OnDestroyed() {
    // Unregisters the canvas if that has not happened yet; the registered flag makes a second call
    // harmless.
    OnDisabled();
    // The rect places its node by its anchors again.
    if (UiRect* r = rect.Get(); r && r->driven) {
        r->driven = false;
        r->Refresh();
    }
}

void Canvas::OnParentChanged() {
    Place();
}

} // namespace Engine
