#pragma once
// How a canvas maps to the screen: through a camera, or (no camera) with world units equal to
// screen pixels, for canvases placed straight on the screen.
#include "engine/base/Math.h"

namespace Engine {

class Camera;

struct CanvasView {
    const Camera* camera = nullptr;
    bool valid = true; // false: the canvas cannot be seen or hit (a world canvas without a camera)

    Vec2 ToScreen(Vec3 world) const;
    // The pointer ray under a screen point, in world space.
    void Ray(Vec2 screen, Vec3& origin, Vec3& direction) const;
    // The camera depth hits carry.
    int Depth() const;
    // Depth of canvases without a camera: above every camera.
    static constexpr int ScreenDepth = 1 << 20;
};

// The point where the ray meets the plane through origin spanned by axisX and axisY; false when it
// runs parallel to the plane (or the plane is degenerate).
bool RayPlane(Vec3 rayOrigin, Vec3 rayDir, Vec3 planeOrigin, Vec3 axisX, Vec3 axisY, Vec3& hit);

} // namespace Engine
