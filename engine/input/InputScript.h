#pragma once
// Scripted input for the headless platform and tests. Events are queued per frame, frame 0 being
// the next frame the platform pumps; each pump appends one frame's events to the raw input after
// whatever the backend produced. Mouse calls use pointer 0 and mark the frame as mouse input,
// touch calls mark it as touch input.
#include "engine/base/Math.h"
#include "engine/input/InputFrame.h"

#include <deque>
#include <string>

namespace Engine {

class InputScript {
public:
    void Press(Vec2 pos, int frame = 0);
    void Move(Vec2 pos, int frame = 0);
    void Release(Vec2 pos, int frame = 0);
    void TouchDown(int id, Vec2 pos, int frame = 0);
    void TouchMove(int id, Vec2 pos, int frame = 0);
    void TouchUp(int id, Vec2 pos, int frame = 0);
    void KeyDown(Key key, int frame = 0);
    void KeyUp(Key key, int frame = 0);
    // Down on frame, up on the frame after.
    void KeyTap(Key key, int frame = 0);
    void Text(const std::string& utf8, int frame = 0);
    void Wheel(float delta, int frame = 0);
    // Ends every pressed pointer and held key on that frame, as a lost focus does.
    void CancelAll(int frame = 0);

    // Mouse press at pos on frame, release there on the frame after. Returns the frames used (2).
    int Tap(Vec2 pos, int frame = 0);
    // Mouse press at from on frame, then `frames` evenly spaced moves ending at to, then the
    // release at to on the frame after the last move. Returns the frames used (frames + 2).
    int Drag(Vec2 from, Vec2 to, int frames, int frame = 0);

    bool Empty() const { return queued.empty(); }
    // Frames still queued, counting empty frames before the last event.
    int FramesQueued() const { return static_cast<int>(queued.size()); }
    void Clear() { queued.clear(); }

    // Appends the next queued frame to raw and drops it (nothing when the script is empty).
    void ApplyNext(InputFrame& raw);

private:
    struct Frame {
        InputFrame input;
        bool hasMouse = false;
        bool hasTouch = false;
    };
    Frame& At(int frame);
    void Pointer(RawPointer::Kind kind, int id, Vec2 pos, int frame, bool mouse);
    std::deque<Frame> queued;
};

} // namespace Engine
