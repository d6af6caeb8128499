/*
 * Queues scripted input by frame and hands it out one frame at a time. The recording calls go
 * through At, which finds or creates the slot for a frame offset, and ApplyNext takes the front
 * slot and merges it into the raw frame. Since that shifts the queue, an offset counts from the
 * next frame to be applied, not from the start of the script.
 */
#include "engine/input/InputScript.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr int MaxFrameOffset = 100000; // a script longer than this is a mistake, not a test
}

InputScript::Frame& InputScript::At(int frame) {
    if (frame < 0 || frame > MaxFrameOffset) {
        Log::Error("InputScript: frame offset {} is out of range 0..{}, using 0", frame, MaxFrameOffset);
        frame = 0;
    }
    // Gaps become empty frames: At(3) on an empty queue creates four, and the first three pass
    // with no input.
    while (static_cast<int>(queued.size()) <= frame)
        queued.emplace_back();
    return queued[static_cast<std::size_t>(frame)];
}

void InputScript::Pointer(RawPointer::Kind kind, int id, Vec2 pos, int frame, bool mouse) {
    Frame& f = At(frame);
    f.input.pointers.push_back(RawPointer{kind, id, pos});
    (mouse ? f.hasMouse : f.hasTouch) = true;
}

void InputScript::Press(Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Down, 0, pos, frame, true);
}
void InputScript::Move(Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Move, 0, pos, frame, true);
}
void InputScript::Release(Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Up, 0, pos, frame, true);
}
void InputScript::TouchDown(int id, Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Down, id, pos, frame, false);
}
void InputScript::TouchMove(int id, Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Move, id, pos, frame, false);
}
void InputScript::TouchUp(int id, Vec2 pos, int frame) {
    Pointer(RawPointer::Kind::Up, id, pos, frame, false);
}

void InputScript::KeyDown(Key key, int frame) {
    At(frame).input.keysDown.push_back(key);
}
void InputScript::KeyUp(Key key, int frame) {
    At(frame).input.keysUp.push_back(key);
}
void InputScript::KeyTap(Key key, int frame) {
    KeyDown(key, frame);
    // The up goes on a separate frame so that the key shows as held in between.
    KeyUp(key, frame + 1);
}
void InputScript::Text(const std::string& utf8, int frame) {
    At(frame).input.text += utf8;
}
void InputScript::Wheel(float delta, int frame) {
    At(frame).input.wheel += delta;
}
void InputScript::CancelAll(int frame) {
    At(frame).input.cancel = true;
}

int InputScript::Tap(Vec2 pos, int frame) {
    Press(pos, frame);
    Release(pos, frame + 1);
    return 2;
}

int InputScript::Drag(Vec2 from, Vec2 to, int frames, int frame) {
    // At least 1, to avoid dividing by zero. With 4 frames from x 0 to 100 starting at frame 0,
    // the moves reach 25, 50, 75 and 100 on frames 1 to 4, the release is on 5, and 6 is returned.
    frames = std::max(frames, 1);
    Press(from, frame);
    for (int i = 1; i <= frames; ++i)
        Move(Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), frame + i);
    Release(to, frame + frames + 1);
    return frames + 2;
}

void InputScript::ApplyNext(InputFrame& raw) {
    if (queued.empty()) return;
    Frame f = std::move(queued.front());
    queued.pop_front();
    raw.pointers.insert(raw.pointers.end(), f.input.pointers.begin(), f.input.pointers.end());
    raw.keysDown.insert(raw.keysDown.end(), f.input.keysDown.begin(), f.input.keysDown.end());
    raw.keysUp.insert(raw.keysUp.end(), f.input.keysUp.begin(), f.input.keysUp.end());
    raw.wheel += f.input.wheel;
    raw.text += f.input.text;
    raw.cancel = raw.cancel || f.input.cancel;
    // Touch wins if a frame has both kinds; a frame without pointer calls keeps the backend's
    // choice.
    if (f.hasTouch) {
        raw.mouse = false;
    } else if (f.hasMouse) {
        raw.mouse = true;
    }
}

} // namespace Engine
