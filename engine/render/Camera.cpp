/*
 * Converts points between world, screen and viewport space for an orthographic camera, and keeps
 * its registration with the render system in step with being enabled. The conversions combine
 * PixelRect and UnitsPerPixel, computed on each call, with a pair of view matrices that
 * RefreshView rebuilds only when the node's transform version changes.
 */
#include "engine/render/Camera.h"

#include "engine/app/Context.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint64_t NextCameraSequence() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Camera::Camera() : sequence(NextCameraSequence()) {}

Camera::~Camera() {
    // Nodes can be freed without their hooks (context teardown): never leave a dangling entry.
    if (HasContext() && Ctx().render) Ctx().render->RemoveCamera(this);
}

void Camera::OnEnabled() {
    Ctx().render->AddCamera(this);
}
void Camera::OnDisabled() {
    Ctx().render->RemoveCamera(this);
}

// The viewport is cut to the screen first. On 720x1280, a viewport of {0.5, 0, 0.5, 1} gives {360,
// 0, 360, 1280}.
Rect Camera::PixelRect() const {
    Vec2 screen = HasContext() && Ctx().render ? Ctx().render->ScreenSize() : Vec2{720, 1280};
    Rect v = viewport.Intersect(Rect{0, 0, 1, 1});
    return {v.x * screen.x, v.y * screen.y, v.w * screen.x, v.h * screen.y};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.h > 0 ? r.w / r.h : 1.f;
}

// With orthoSize 6.4 and 1280 pixels of height this is 12.8 / 1280 = 0.01. A zero height skips the
// division.
float Camera::UnitsPerPixel() const {
    Rect r = PixelRect();
    return r.h > 0 ? 2.f * orthoSize / r.h : 2.f * orthoSize;
}

void Camera::RefreshView() const {
    Node* n = GetNode();
    if (!n) {
        worldToView = Mat4::Identity();
        viewToWorld = Mat4::Identity();
        viewVersion = 0;
        return;
    }
    std::uint64_t version = n->TransformVersion();
    if (version == viewVersion) return;
    viewVersion = version;
    // Unit scale keeps the matrix rigid, so scaling the node does not zoom the view.
    viewToWorld = Mat4::Trs(n->WorldPosition(), n->WorldRotation(), Vec3::One());
    worldToView = viewToWorld.Inverse();
}

const Mat4& Camera::WorldToView() const {
    RefreshView();
    return worldToView;
}

const Mat4& Camera::ViewToWorld() const {
    RefreshView();
    return viewToWorld;
}

// With the defaults, an unrotated camera at the origin and a 720x1280 screen, world (1, 2, 5)
// lands at (460, 840, 5): the centre (360, 640) plus 100 pixels per unit.
Vec3 Camera::WorldToScreen(Vec3 world) const {
    Vec3 v = WorldToView().TransformPoint(world);
    Rect r = PixelRect();
    float ppu = 1.f / UnitsPerPixel();
    Vec2 c = r.Center();
    return {c.x + v.x * ppu, c.y + v.y * ppu, v.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Rect r = PixelRect();
    float upp = UnitsPerPixel();
    Vec2 c = r.Center();
    Vec3 view{(screen.x - c.x) * upp, (screen.y - c.y) * upp, screen.z};
    return ViewToWorld().TransformPoint(view);
}

// Not clamped: a point outside the viewport gives values below 0 or above 1.
Vec2 Camera::ScreenToViewport(Vec2 screen) const {
    Rect r = PixelRect();
    float w = r.w > 0 ? r.w : 1.f, h = r.h > 0 ? r.h : 1.f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h};
}

Vec3 Camera::ViewportToWorld(Vec3 p) const {
    Rect r = PixelRect();
    return ScreenToWorld(Vec3{r.x + p.x * r.w, r.y + p.y * r.h, p.z});
}

} // namespace Engine
