#pragma once
// Input state for one frame, built from the raw frame the platform backend (and the input script)
// fill during the pump.
//
// - The primary pointer is the mouse, or the first finger that went down while no other was down.
//   PointerPressed/Held/Released and PointerPos describe it.
// - Touches: every finger down (or the mouse while its button is held, as touch 0). A finger that
//   goes down and up within one frame shows as Down this frame and Up the next, so touch readers
//   never miss it. Touches in Up or Cancel phase are listed for that one frame.
// - Multi-touch off: only the primary finger counts (touches and pointer events alike); switching
//   it off cancels the other fingers.
// - Desktop pinch: with Left Alt held (and multi-touch on), the mouse is touch 0 and its mirror
//   about the window centre is touch 1.
// - A cancel (focus lost, app paused) ends every pressed pointer and touch without a release and
//   forgets held keys.
#include "engine/base/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputScript.h"

#include <bitset>
#include <string>
#include <vector>

namespace Engine {

class Input {
public:
    // Starts a frame: clears the raw frame and this frame's flags.
    void BeginFrame();
    // The frame the backend fills during the pump.
    InputFrame& Raw() { return raw; }
    // Turns the raw frame into this frame's state (after the pump).
    void Process();
    // Injected input, applied by the platform during the pump.
    InputScript& Script() { return script; }

    // --- primary pointer ---
    bool PointerPressed() const { return pointerPressed; }
    bool PointerHeld() const { return pointerHeld; }
    bool PointerReleased() const { return pointerReleased; }
    Vec2 PointerPos() const { return pointerPos; }
    // Id of the primary pointer (0 for the mouse); -1 while no finger is down.
    int PrimaryPointerId() const { return primaryDown || mouseFrame ? primaryId : -1; }
    // The latest pointer events came from a mouse (true until a finger is seen).
    bool FromMouse() const { return mouseFrame; }

    // --- touches ---
    int TouchCount() const { return static_cast<int>(touches.size()); }
    Touch TouchAt(int index) const;
    void SetMultiTouch(bool on) { multiTouch = on; }
    bool MultiTouch() const { return multiTouch; }

    // --- keys and text ---
    bool KeyPressed(Key key) const { return Valid(key) && pressed.test(Index(key)); }
    bool KeyHeld(Key key) const { return Valid(key) && held.test(Index(key)); }
    bool KeyReleased(Key key) const { return Valid(key) && released.test(Index(key)); }
    // Escape or the phone's back key went up this frame. Escape does not count while a text field
    // was being edited when the frame began (it ends the edit instead).
    bool BackReleased() const { return KeyReleased(Key::Back) || (escapeIsBack && KeyReleased(Key::Escape)); }
    // Text fields report while they are being edited.
    void SetTextEditing(bool on) { textEditing = on; }
    bool TextEditing() const { return textEditing; }
    float WheelDelta() const { return wheel; }
    const std::string& TextEntered() const { return text; }

    // This frame's pointer events after the multi-touch filter, in arrival order, with a Cancel
    // for every pointer that ended without a release. The pointer router reads these.
    const std::vector<RawPointer>& PointerEvents() const { return events; }

    // Screen size in px (the pinch mirror needs it); the platform sets it every pump.
    void SetScreenSize(Vec2 px) { screen = px; }
    Vec2 ScreenSize() const { return screen; }

private:
    static constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);
    static bool Valid(Key key) { return key != Key::None && key < Key::Count; }
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    struct Down {
        int id = 0;
        Vec2 pos;
    };
    struct TouchRecord {
        Touch touch;
        Vec2 startPos;          // position at the start of the frame
        bool upPending = false; // went down and up in one frame: Up is reported next frame
        bool fromMouse = false;
        bool mirror = false; // the pinch emulation's second finger
    };

    void ProcessKeys();
    void ProcessPointer(const RawPointer& p);
    void CancelPointer(int id);
    void CancelEverything();
    void UpdateMirror();
    Down* FindDown(int id);
    TouchRecord* ActiveTouch(int id, bool mirror);
    static bool Ended(const TouchRecord& r) {
        return r.upPending || r.touch.phase == TouchPhase::Up || r.touch.phase == TouchPhase::Cancel;
    }

    InputFrame raw;
    InputScript script;
    std::vector<RawPointer> events;
    std::vector<Down> downs;
    std::vector<TouchRecord> touches;
    std::bitset<KeyCount> held, pressed, released;
    std::string text;
    float wheel = 0;
    Vec2 screen{720, 1280};
    Vec2 pointerPos;
    int primaryId = 0;
    bool primaryDown = false;
    bool mouseFrame = true;
    bool pointerPressed = false;
    bool pointerHeld = false;
    bool pointerReleased = false;
    bool multiTouch = true;
    bool textEditing = false;
    bool escapeIsBack = true;
};

} // namespace Engine
