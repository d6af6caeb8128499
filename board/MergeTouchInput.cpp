// TODO(board): the touch input (package C):
// TODO(board): - Update: skip frame, blocked, press (start point, pressed cell), held (drag or drag begin after
// TODO(board):   DragThreshold, with the cell under the pointer when the press hit none), release (drop or click
// TODO(board):   on the cell under the release point), Reset; GetPointerWorld through the camera and
// TODO(board):   Ctx().input; callbacks run through Engine::SafeCall.
#include "board/MergeTouchInput.h"

#include <algorithm>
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
    inputCamera = nullptr;
    onClick = nullptr;
    onDragBegin = nullptr;
    onDrag = nullptr;
    onDrop = nullptr;
    Reset();
    TickedSingleton<MergeTouchInput>::Stop();
}

void MergeTouchInput::Block() {
    ++blockCount;
}

void MergeTouchInput::Unblock() {
    blockCount = std::max(0, blockCount - 1);
    skipFrame = true;
}

void MergeTouchInput::Reset() {
    startPoint = {};
    pressedCell = nullptr;
    dragging = false;
}

void MergeTouchInput::Update() {}

Engine::Vec2 MergeTouchInput::GetPointerWorld() const {
    return {};
}

} // namespace Game
