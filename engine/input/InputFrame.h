#pragma once
// One frame's raw input, filled by the platform backend (or a test script) in the pump phase.
#include "engine/base/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Enter,
    Escape,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    LeftControl,
    LeftAlt,
    LeftShift,
    Back, // the phone's back key
    Count
};

enum class TouchPhase : std::uint8_t { Down, Move, Hold, Up, Cancel };

struct Touch {
    int id = 0;
    Vec2 pos;   // screen px, bottom-left origin, y up
    Vec2 delta; // since last frame
    TouchPhase phase = TouchPhase::Hold;
};

// A pointer (mouse or finger) event in arrival order.
struct RawPointer {
    // Cancel: the pointer ended without a release (focus lost, multi-touch switched off).
    enum class Kind : std::uint8_t { Down, Move, Up, Cancel } kind = Kind::Move;
    int id = 0; // 0: mouse or first finger
    Vec2 pos;
};

struct InputFrame {
    std::vector<RawPointer> pointers; // in order of arrival
    bool mouse = true;                // events come from a mouse (hover without press)
    std::vector<Key> keysDown;
    std::vector<Key> keysUp;
    float wheel = 0;     // positive: away from the user
    std::string text;    // UTF-8 typed this frame
    bool cancel = false; // end every pressed pointer and held key (focus lost, app paused)
    void Clear() {
        pointers.clear();
        keysDown.clear();
        keysUp.clear();
        wheel = 0;
        text.clear();
        cancel = false;
    }
};

} // namespace Engine
