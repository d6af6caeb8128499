#pragma once
// Orthographic camera. Its node gives the pose (position and rotation; scale is ignored); it looks
// along its local +z (larger z is farther away). orthoSize is half the viewport height in world
// units. Screen pixels have their origin at the bottom-left, y up; the screen size comes from
// RenderSystem::ScreenSize(). Enabled cameras register with the render system, which draws them
// by ascending depth (ties: creation order).
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine {

enum class CameraClear { None, Color, Depth };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float OrthoSize() const { return orthoSize; }
    void SetOrthoSize(float s) { orthoSize = s > 0.0001f ? s : 0.0001f; }
    int Depth() const { return depth; }
    void SetDepth(int d) { depth = d; }
    std::uint32_t LayerMask() const { return layerMask; }
    void SetLayerMask(std::uint32_t m) { layerMask = m; }
    bool Sees(int layer) const { return (layerMask >> (layer & 31)) & 1u; }
    CameraClear Clear() const { return clear; }
    void SetClear(CameraClear c) { clear = c; }
    Color ClearColor() const { return clearColor; }
    void SetClearColor(Color c) { clearColor = c; }
    // Normalised viewport (0..1 of the screen).
    Rect Viewport() const { return viewport; }
    void SetViewport(Rect r) { viewport = r; }

    // Viewport in screen pixels.
    Rect PixelRect() const;
    float Aspect() const;
    // screen.z is the distance in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen) const;
    // Result z is the distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world) const;
    Vec2 ScreenToViewport(Vec2 screen) const;
    Vec3 ViewportToWorld(Vec3 viewportPoint) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
    // World to camera space (x right, y up, z forward) and back; rigid, from the node's pose.
    const Mat4& WorldToView() const;
    const Mat4& ViewToWorld() const;
    // Creation order (depth ties).
    std::uint64_t Sequence() const { return sequence; }

    template <class V> void Fields(V& v) {
        v("orthoSize", orthoSize);
        v("depth", depth);
        v("layerMask", layerMask);
        v("clear", clear);
        v("clearColor", clearColor);
        v("viewport", viewport);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void RefreshView() const;
    std::uint64_t sequence = 0;
    mutable std::uint64_t viewVersion = 0;
    mutable Mat4 worldToView;
    mutable Mat4 viewToWorld;
    float orthoSize = 6.4f;
    int depth = 0;
    std::uint32_t layerMask = 0xFFFFFFFFu;
    CameraClear clear = CameraClear::Color;
    Color clearColor = Color::Black();
    Rect viewport{0, 0, 1, 1};
};

} // namespace Engine
