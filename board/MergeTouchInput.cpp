/*
 * Polls the pointer once per tick and turns its press, hold and release states into calls of the
 * callbacks given to Start. Update drives the whole gesture, taking world points from
 * GetPointerWorld and cells from the getCell lookup. Between frames the gesture lives in
 * startPoint, pressedCell and dragging, which Reset clears together. Updates do nothing while
 * blockCount is above zero.
 */
#include "board/MergeTouchInput.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace Game {

void MergeTouchInput::Start(Engine::Camera* camera, CellAction onClick_, CellAction onDragBegin_, DragAction onDrag_,
                            CellAction onDrop_, GetMergeCellDelegate getCell_) {
    blockCount = 0;
    inputCamera = camera;
    onClick = std::move(onClick_);
    onDragBegin = std::move(onDragBegin_);
    onDrag = std::move(onDrag_);
    onDrop = std::move(onDrop_);
    getCell = std::move(getCell_);
    Reset();
    TickedSingleton<MergeTouchInput>::Start();
}

void MergeTouchInput::Stop() {
    inputCamera.Reset();
    onClick = nullptr;
    onDragBegin = nullptr;
    onDrag = nullptr;
    onDrop = nullptr;
    getCell = nullptr;
    Reset();
    TickedSingleton<MergeTouchInput>::Stop();
}

void MergeTouchInput::Block() {
    ++blockCount;
}

void MergeTouchInput::Unblock() {
    // An extra Unblock leaves the count at 0 rather than -1, so the next Block still blocks.
    blockCount = std::max(0, blockCount - 1);
    skipFrame = true;
}

void MergeTouchInput::Reset() {
    startPoint = {};
    pressedCell = nullptr;
    dragging = false;
}

namespace {

MergeCell* FindCell(const GetMergeCellDelegate& getCell, Engine::Vec2 point) {
    MergeCell* cell = nullptr;
    if (getCell) Engine::SafeCall("MergeTouchInput.getCell", [&] { cell = getCell(point); });
    return cell;
}

// A copy runs, so that a callback may stop the input (which clears the stored callbacks) while it runs.
void Run(MergeTouchInput::CellAction action, MergeCell* cell, std::string_view what) {
    if (action) Engine::SafeCall(what, action, cell);
}

} // namespace

void MergeTouchInput::Update() {
    if (skipFrame) {
        skipFrame = false;
        return;
    }
    if (blockCount > 0) return;
    if (!Engine::HasContext() || !Engine::Ctx().input) return;
    const Engine::Input& input = *Engine::Ctx().input;

    if (input.PointerPressed()) {
        // A press that began before a block and ended while blocked left its state behind.
        Reset();
        startPoint = GetPointerWorld();
        pressedCell = FindCell(getCell, startPoint);
    } else if (input.PointerHeld()) {
        const Engine::Vec2 point = GetPointerWorld();
        if (dragging) {
            MergeCell* cell = FindCell(getCell, point);
            // Copied for the same reason as in Run: Stop would clear onDrag while it is being
            // called.
            DragAction action = onDrag;
            if (action) Engine::SafeCall("MergeTouchInput.onDrag", action, point, cell);
        } else if (Engine::Vec2::Distance(startPoint, point) >= DragThreshold) {
            // The drag belongs to the cell that was pressed, even if the pointer has already left
            // it; the cell under the pointer is used only when the press hit none. From a press at
            // (1, 2), moving to (1.03, 2.02) is about 0.036 and still a click, while (1.06, 2.08)
            // is 0.1 and starts the drag.
            MergeCell* cell = pressedCell ? pressedCell : FindCell(getCell, point);
            dragging = true;
            Run(onDragBegin, cell, "MergeTouchInput.onDragBegin");
        }
    }
    // A quick click (a touchpad tap) presses and releases within one frame: the release ends the same press.
    if (input.PointerReleased()) {
        MergeCell* cell = FindCell(getCell, GetPointerWorld());
        const bool wasDragging = dragging;
        // Cleared before the callback runs, so the callback already sees an idle input;
        // wasDragging keeps what the choice below needs.
        Reset();
        Run(wasDragging ? onDrop : onClick, cell, wasDragging ? "MergeTouchInput.onDrop" : "MergeTouchInput.onClick");
    }
}

Engine::Vec2 MergeTouchInput::GetPointerWorld() const {
    if (!inputCamera) return {};
    if (!Engine::HasContext() || !Engine::Ctx().input) return {};
    const Engine::Vec2 screen = Engine::Ctx().input->PointerPos();
    const Engine::Vec3 world = inputCamera->ScreenToWorld(Engine::Vec3(screen.x, screen.y, 0));
    return {world.x, world.y};
}

} // namespace Game
