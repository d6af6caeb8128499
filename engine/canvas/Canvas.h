#pragma once
// A canvas: the root of a tree of UI rects and their elements.
//
// Camera mode: the canvas covers a camera's view at `distance` in front of it, 1 canvas unit =
// unitScale screen px (a DesignScaler on the node sets the scale from the screen). Without a
// camera it sits straight on the screen, world units being screen pixels. World mode: the canvas is
// an ordinary node in the world, drawn by every camera that sees its layer; its camera, when set,
// is the one the pointer goes through.
//
// A root canvas, or a nested one with its own sorting, is one drawable at its sort key; it draws
// its elements in pre-order (later siblings on top). Nested canvases without their own sorting are
// drawn inline by the canvas above. Disabling a canvas, or fading it, affects canvas elements only:
// particles, sprites and world labels below are drawn by the render system on their own.
#include "engine/canvas/CanvasElement.h"
#include "engine/canvas/CanvasView.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <string>

namespace Engine {

class Camera;
class UiRect;

enum class CanvasMode : std::uint8_t { Camera, World };

class Canvas : public CanvasElement, public IDrawable {
public:
    Canvas() : CanvasElement(CanvasRole::Canvas) {}

    void SetMode(CanvasMode m);
    CanvasMode Mode() const { return mode; }
    // The camera (null: none). Set by code, or by node path (SetCameraPath).
    void SetCamera(Camera* cam);
    // "UICamera" or "Cameras/UICamera": the first segment is a node name searched in the loaded
    // scenes, the rest a child path below it. Resolved on use.
    void SetCameraPath(std::string path);
    const std::string& CameraPath() const { return cameraPath; }
    Camera* GetCamera() const;
    void SetDistance(float d);
    float Distance() const { return distance; }
    // Screen pixels per canvas unit when no DesignScaler sets it.
    void SetUnitScale(float s);
    float UnitScale() const { return unitScale; }
    // The scale in use (the DesignScaler's, else unitScale).
    float EffectiveScale() const { return effectiveScale; }
    void SetOwnSorting(bool on) { ownSorting = on; }
    bool OwnSorting() const { return ownSorting; }
    void SetSortLayer(int layer) { sortLayer = layer; }
    int SortLayer() const { return sortLayer; }
    void SetSortOrder(int order) { sortOrder = order; }
    int SortOrder() const { return sortOrder; }

    // No canvas above this one.
    bool IsRoot() const;
    // The outermost canvas this one is in (itself when root).
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // Drawn as its own item: a root canvas or one with its own sorting.
    bool IsDrawItem() const { return ownSorting || IsRoot(); }
    // Screen pixels the canvas covers: the camera's viewport, else the screen.
    Vec2 PixelSize() const;
    // How this canvas (through its root) maps to the screen.
    CanvasView View() const;
    // Places a root canvas and runs layout groups and text for this canvas's subtree now.
    void ForceLayout();

    const Node* DrawNode() const override { return GetNode(); }
    bool WantsDraw() const override;
    int DrawSortLayer() const override { return sortLayer; }
    int DrawSortOrder() const override { return sortOrder; }
    bool IsCanvasItem() const override { return true; }
    // False on purpose: the render walk must still find nested canvases with their own sorting and
    // the particles, sprites and world labels under canvas rects. Canvas elements are not
    // drawables, so nothing is drawn twice.
    bool OwnsSubtree() const override { return false; }
    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        v("mode", mode);
        v("camera", cameraPath);
        v("distance", distance);
        v("unitScale", unitScale);
        v("ownSorting", ownSorting);
        v("sortLayer", sortLayer);
        v("sortOrder", sortOrder);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnParentChanged() override;

private:
    friend class CanvasSystem;
    friend class DesignScaler;
    // Root canvases: size, scale and pose from the screen or the camera.
    void Place();
    UiRect* Rect();

    CanvasMode mode = CanvasMode::Camera;
    std::string cameraPath;
    float distance = 10;
    float unitScale = 1;
    bool ownSorting = false;
    int sortLayer = 0;
    int sortOrder = 0;
    float effectiveScale = 1;
    mutable Ref<Camera> camera;
    mutable std::uint64_t cameraLookupFrame = ~0ull;
    Ref<UiRect> rect;
    bool registered = false;
};

} // namespace Engine
