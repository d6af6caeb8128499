/*
 * Carries points from canvas world space to the screen and screen points back as rays, which
 * RayPlane can meet with a rect's plane to find the spot under the pointer.
 */
#include "engine/canvas/CanvasView.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace Engine {

namespace {
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

Vec2 CanvasView::ToScreen(Vec3 world) const {
    return camera ? camera->WorldToScreen(world).XY() : world.XY();
}

void CanvasView::Ray(Vec2 screen, Vec3& origin, Vec3& direction) const {
    if (!camera) {
        origin = {screen.x, screen.y, 0};
        direction = {0, 0, 1};
        return;
    }
    origin = camera->ScreenToWorld({screen.x, screen.y, 0});
    direction = camera->ScreenToWorld({screen.x, screen.y, 1}) - origin;
}

int CanvasView::Depth() const {
    return camera ? camera->Depth() : ScreenDepth;
}

bool RayPlane(Vec3 rayOrigin, Vec3 rayDir, Vec3 planeOrigin, Vec3 axisX, Vec3 axisY, Vec3& hit) {
    Vec3 n = Cross(axisX, axisY);
    float nn = Dot(n, n);
    // The negated test also turns away a NaN normal.
    if (!(nn > 1e-20f)) return false;
    float denom = Dot(n, rayDir);
    if (std::fabs(denom) < 1e-12f * std::sqrt(nn)) return false;
    // t counts lengths of rayDir, which need not be normalised, and may be negative: the hit can
    // then lie behind the origin.
    float t = Dot(n, planeOrigin - rayOrigin) / denom;
    hit = rayOrigin + rayDir * t;
    return true;
}

} // namespace Engine
