#pragma once
// Turns the primary pointer into four board gestures: a click on a cell, the start of a drag, the drag itself
// and the drop. It knows nothing of items: the board manager starts it with the board camera, four callbacks
// and a function that finds the cell under a world point, and stops it when the board goes. Every pop-up
// screen blocks it while open, so that taps on a screen never reach the board; the first update after a block
// ends is skipped.
//
// Per press: idle -> pressed -> dragging (after moving DragThreshold world units) -> idle at release (a click,
// or a drop when dragging; a drop even when the pointer ends outside every cell).
#include "board/BoardTypes.h"
#include "core/Singleton.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

#include <functional>

namespace Engine {
class Camera;
}

namespace Game {

// The cell under a world point, or null.
using GetMergeCellDelegate = std::function<MergeCell*(Engine::Vec2 worldPos)>;

class MergeTouchInput : public TickedSingleton<MergeTouchInput> {
public:
    static constexpr float DragThreshold = 0.05f;

    using CellAction = std::function<void(MergeCell*)>;
    using DragAction = std::function<void(Engine::Vec2, MergeCell*)>;

    // Stores the camera, the callbacks and the cell lookup, clears the block count, resets and starts ticking.
    void Start(Engine::Camera* camera, CellAction onClick, CellAction onDragBegin, DragAction onDrag, CellAction onDrop,
               GetMergeCellDelegate getCell);
    // Forgets the camera and callbacks, resets and stops ticking.
    void Stop() override;
    // One more open screen covers the board.
    void Block();
    // One screen fewer (never below 0); the next update is skipped.
    void Unblock();
    // Forgets the press: no start point, no pressed cell, not dragging.
    void Reset();
    // The per-frame step.
    void Update();
    // The pointer's screen position as a world point through the camera (x and y); zero without a camera.
    Engine::Vec2 GetPointerWorld() const;

    int BlockCount() const { return blockCount; }
    bool IsDragging() const { return dragging; }
    MergeCell* PressedCell() const { return pressedCell; }
    Engine::Vec2 StartPoint() const { return startPoint; }

protected:
    void OnTick() override { Update(); }

private:
    friend class Singleton<MergeTouchInput>;
    MergeTouchInput() = default;
    using TickedSingleton<MergeTouchInput>::Start;

    // Held weakly: the board scene (and its camera) may go before Stop runs.
    Engine::Ref<Engine::Camera> inputCamera;
    CellAction onClick;
    CellAction onDragBegin;
    DragAction onDrag;
    CellAction onDrop;
    GetMergeCellDelegate getCell;
    Engine::Vec2 startPoint{};
    MergeCell* pressedCell = nullptr;
    bool dragging = false;
    int blockCount = 0;
    bool skipFrame = false;
};

} // namespace Game
