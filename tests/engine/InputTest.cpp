// Input state built from scripted raw frames: pointer flags, touch phases, multi-touch, the
// desktop pinch, keys and the back key.
#include "engine/input/Input.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

// Runs whole frames on scripted raw events. The script's last number is a frame offset from the
// next Step: 0 arrives in that Step, 2 in the third one.
class InputTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }
    InputScript& Script() { return in.Script(); }
    std::vector<Touch> Touches() const {
        std::vector<Touch> out;
        for (int i = 0; i < in.TouchCount(); ++i)
            out.push_back(in.TouchAt(i));
        return out;
    }

    // The order matters: the scope and the input reference both use ctx, so it has to be built
    // first and destroyed last.
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Input& in = *ctx.input;
};

// Compares exactly, without a tolerance; the tests pass whole-number positions, whose differences
// are exact in floating point.
void ExpectTouch(const Touch& t, int id, Vec2 pos, Vec2 delta, TouchPhase phase) {
    EXPECT_EQ(t.id, id);
    EXPECT_EQ(t.pos, pos);
    EXPECT_EQ(t.delta, delta);
    EXPECT_EQ(t.phase, phase);
}

TEST_F(InputTest, PressAndReleaseInOneFrame) {
    Script().Press({10, 20});
    Script().Release({12, 20});
    Step();
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_TRUE(in.PointerReleased());
    // Held describes the end of the frame, so it is false although both edges are reported. The
    // position is likewise the last one, x = 12 and not 10.
    EXPECT_FALSE(in.PointerHeld());
    EXPECT_EQ(in.PointerPos(), (Vec2{12, 20}));
    Step();
    EXPECT_FALSE(in.PointerPressed());
    EXPECT_FALSE(in.PointerReleased());

    // A finger down and up within one frame shows as Down, then Up on the next frame.
    Script().TouchDown(0, {30, 40});
    Script().TouchUp(0, {30, 40});
    Step();
    EXPECT_TRUE(in.PointerPressed());
    EXPECT_TRUE(in.PointerReleased());
    ASSERT_EQ(in.TouchCount(), 1);
    // A touch has one phase per frame, so its Up has to wait, while the pointer flags can show
    // both edges at once.
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Down);
    Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Up);
    // The release was already reported in the previous frame; the delayed Up of the touch must not
    // report it again.
    EXPECT_FALSE(in.PointerReleased());
    Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST_F(InputTest, TouchPhasesAndDeltasOverFrames) {
    Script().TouchDown(2, {100, 100}, 0);
    Script().TouchMove(2, {104, 100}, 2);
    Script().TouchMove(2, {110, 103}, 2); // two moves in one frame add up
    Script().TouchUp(2, {111, 103}, 3);
    Step();
    // A new touch has no earlier position, so its delta is zero.
    ExpectTouch(in.TouchAt(0), 2, {100, 100}, {0, 0}, TouchPhase::Down);
    Step();
    ExpectTouch(in.TouchAt(0), 2, {100, 100}, {0, 0}, TouchPhase::Hold);
    EXPECT_TRUE(in.PointerHeld());
    Step();
    // The delta runs from the previous frame's position to the last one: (110, 103) minus (100,
    // 100) gives (10, 3).
    ExpectTouch(in.TouchAt(0), 2, {110, 103}, {10, 3}, TouchPhase::Move);
    EXPECT_EQ(in.PointerPos(), (Vec2{110, 103}));
    Step();
    // The release carries its own position, so even the Up frame can have a delta: 111 - 110 = 1.
    ExpectTouch(in.TouchAt(0), 2, {111, 103}, {1, 0}, TouchPhase::Up);
    EXPECT_TRUE(in.PointerReleased());
    Step();
    EXPECT_EQ(in.TouchCount(), 0);
    // -1 stands for no primary pointer.
    EXPECT_EQ(in.PrimaryPointerId(), -1);
}

TEST_F(InputTest, MultiTouchOffKeepsTheFirstFingerOnly) {
    in.SetMultiTouch(false);
    Script().TouchDown(5, {10, 10}, 0);
    Script().TouchDown(7, {50, 50}, 0);
    Script().TouchMove(7, {60, 50}, 1);
    Script().TouchUp(5, {10, 10}, 2);
    Script().TouchMove(7, {70, 50}, 3); // the first finger is gone; this one never became primary
    Script().TouchDown(8, {90, 90}, 4);
    Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).id, 5);
    EXPECT_EQ(in.PrimaryPointerId(), 5);
    // The second finger is kept out of the event list as well as the touch list.
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    Step();
    EXPECT_TRUE(in.PointerEvents().empty());
    // Finger 5 goes up in the first of these frames and has left the list in the second, where
    // finger 7's move must not take its place.
    Step(2);
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_TRUE(in.PointerEvents().empty());
    Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.TouchAt(0).id, 8);
    EXPECT_TRUE(in.PointerPressed());
}

TEST_F(InputTest, SwitchingMultiTouchOffCancelsOtherFingers) {
    Script().TouchDown(1, {10, 10}, 0);
    Script().TouchDown(2, {50, 50}, 0);
    Step();
    ASSERT_EQ(in.TouchCount(), 2);
    in.SetMultiTouch(false);
    // The checks follow a Step because the extra finger is cancelled in the frame after the
    // switch. The first finger carries on undisturbed.
    Step();
    auto touches = Touches();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Hold);
    EXPECT_EQ(touches[1].phase, TouchPhase::Cancel);
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    EXPECT_EQ(in.PointerEvents()[0].kind, RawPointer::Kind::Cancel);
    EXPECT_EQ(in.PointerEvents()[0].id, 2);
    Step();
    // A cancelled touch is listed for one frame and then dropped.
    EXPECT_EQ(in.TouchCount(), 1);
}

TEST_F(InputTest, LeftAltMirrorsTheMouseAsASecondTouch) {
    // The screen is 720x1280 (no backend: the configured window size).
    Script().KeyDown(Key::LeftAlt, 0);
    Script().Press({100, 200}, 0);
    Script().Move({110, 200}, 1);
    Script().KeyUp(Key::LeftAlt, 2);
    Step();
    auto t = Touches();
    ASSERT_EQ(t.size(), 2u);
    ExpectTouch(t[0], 0, {100, 200}, {0, 0}, TouchPhase::Down);
    // The second touch is the mouse mirrored through the screen centre: 720 - 100 = 620 and 1280 -
    // 200 = 1080. A mouse move of +10 therefore moves it by -10.
    ExpectTouch(t[1], 1, {620, 1080}, {0, 0}, TouchPhase::Down);
    Step();
    t = Touches();
    ASSERT_EQ(t.size(), 2u);
    ExpectTouch(t[0], 0, {110, 200}, {10, 0}, TouchPhase::Move);
    ExpectTouch(t[1], 1, {610, 1080}, {-10, 0}, TouchPhase::Move);
    Step();
    t = Touches();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Hold);
    // Letting go of Alt lifts only the mirrored touch; the mouse button is still down.
    EXPECT_EQ(t[1].phase, TouchPhase::Up);
    Step();
    EXPECT_EQ(in.TouchCount(), 1);

    // Without Alt, or with multi-touch off, the mouse is one touch.
    Script().Release({110, 200}, 0);
    // One frame shows the Up and the next removes the touch, so the following part starts with
    // none.
    Step(2);
    in.SetMultiTouch(false);
    Script().KeyDown(Key::LeftAlt, 0);
    Script().Press({100, 200}, 0);
    Step();
    EXPECT_EQ(in.TouchCount(), 1);
}

TEST_F(InputTest, KeysAndTheBackKey) {
    struct Case {
        Key key;
        bool back;
    };
    for (Case c : {Case{Key::Escape, true}, Case{Key::Back, true}, Case{Key::Enter, false}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        // A tap is down in one frame and up in the next, which is why the release is checked after
        // a second Step.
        Script().KeyTap(c.key);
        Step();
        EXPECT_TRUE(in.KeyPressed(c.key));
        EXPECT_TRUE(in.KeyHeld(c.key));
        EXPECT_FALSE(in.KeyReleased(c.key));
        EXPECT_FALSE(in.BackReleased());
        Step();
        EXPECT_FALSE(in.KeyPressed(c.key));
        EXPECT_FALSE(in.KeyHeld(c.key));
        EXPECT_TRUE(in.KeyReleased(c.key));
        // The back action fires on release, not on press, and lasts for one frame.
        EXPECT_EQ(in.BackReleased(), c.back);
        Step();
        EXPECT_FALSE(in.BackReleased());
    }

    // While a text field is edited, Escape ends the edit and is no back key; the phone key still is.
    in.SetTextEditing(true);
    Script().KeyTap(Key::Escape, 0);
    Script().KeyTap(Key::Back, 2);
    // Escape is pressed in the first frame and released in the second, so its release is what
    // these checks see. The Back tap begins only in the frame after.
    Step(2);
    EXPECT_TRUE(in.KeyReleased(Key::Escape));
    EXPECT_FALSE(in.BackReleased());
    in.SetTextEditing(false); // the field closes during this frame: the answer for it stays
    EXPECT_FALSE(in.BackReleased());
    Step(2);
    EXPECT_TRUE(in.BackReleased());

    // Down and up within one frame.
    Script().KeyDown(Key::A);
    Script().KeyUp(Key::A);
    Step();
    EXPECT_TRUE(in.KeyPressed(Key::A));
    EXPECT_TRUE(in.KeyReleased(Key::A));
    EXPECT_FALSE(in.KeyHeld(Key::A));
    // Out-of-range keys are ignored.
    EXPECT_FALSE(in.KeyHeld(Key::Count));
}

TEST_F(InputTest, TextAndWheelLastOneFrame) {
    Script().Text("a", 0);
    Script().Text("\xE4\xBD\xA0", 0);
    Script().Wheel(1.5f, 0);
    Step();
    // Text entered within one frame is joined in order, and the three-byte UTF-8 sequence arrives
    // unchanged.
    EXPECT_EQ(in.TextEntered(), "a\xE4\xBD\xA0");
    EXPECT_EQ(in.WheelDelta(), 1.5f);
    Step();
    EXPECT_EQ(in.TextEntered(), "");
    EXPECT_EQ(in.WheelDelta(), 0);
}

TEST_F(InputTest, CancelEndsPointersAndHeldKeys) {
    Script().TouchDown(0, {10, 10}, 0);
    Script().KeyDown(Key::LeftControl, 0);
    Script().CancelAll(1);
    Step(2);
    EXPECT_FALSE(in.PointerHeld());
    // A cancel ends the hold without counting as a release, so code that acts on a release does
    // not fire.
    EXPECT_FALSE(in.PointerReleased());
    EXPECT_FALSE(in.KeyHeld(Key::LeftControl));
    ASSERT_EQ(in.TouchCount(), 1);
    // The finger stays listed for this frame so that its owner can see the Cancel phase.
    EXPECT_EQ(in.TouchAt(0).phase, TouchPhase::Cancel);
    ASSERT_EQ(in.PointerEvents().size(), 1u);
    EXPECT_EQ(in.PointerEvents()[0].kind, RawPointer::Kind::Cancel);
    // A late release of the cancelled finger is ignored.
    Script().TouchUp(0, {10, 10});
    Step();
    EXPECT_FALSE(in.PointerReleased());
    EXPECT_TRUE(in.PointerEvents().empty());
}

TEST_F(InputTest, TouchAtOutOfRangeLogs) {
    // The error is expected, and this fixture does not silence the console by itself.
    Log::SetConsoleEnabled(false);
    Touch t = in.TouchAt(3);
    // The fallback touch has id 0, which a real finger can also have, so callers have to check the
    // index against TouchCount and not rely on the id.
    EXPECT_EQ(t.id, 0);
    EXPECT_TRUE(logs.Contains("Input.TouchAt: index 3 is out of range", LogLevel::Error));
    Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace Engine
