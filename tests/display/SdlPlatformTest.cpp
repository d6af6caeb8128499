// The window platform on SDL's dummy video driver: injected SDL events come out of the pump as
// engine input in screen pixels (origin bottom-left, y up), window events as pause/resize/quit.
// (A display test of the SDL backend, so it pushes SDL events itself.)
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

// Each test queues hand-made SDL events, pumps the platform once and compares what arrived in
// input and events. The fixture opens a 360 by 640 window and empties SDL's queue first, so the
// first pump sees only what the test pushed. The platform outlives the pumps inside one test, so
// pause state, finger ids and window size carry over from one pump to the next. The last two tests
// call the platform directly: locale, clock, URLs and text input, then a renderer built on its
// window.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        cfg.windowWidth = 360;
        cfg.windowHeight = 640;
        ASSERT_TRUE(platform.Open(cfg)) << logs.Dump();
        SDL_PumpEvents();
        // Without this flush, a focus or size event from opening the window could land in the
        // first pump and upset the pause and resize checks.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // events of the window opening
    }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so anything but 1 fails. The ASSERT leaves only this helper, not the calling
    // test.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Positions are window coordinates with y down, as SDL reports them. For a motion event the
    // button argument is ignored; callers pass it only to reach which.
    SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e;
        // SDL_Event is a union, so it is zeroed whole before the fields of one member are set.
        // Fields not set here, such as the window id and the timestamp, then read as 0.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y down, not as pixels.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    SDL_Event Window(Uint8 what) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // Clears both outputs first, so the checks after it see the result of this pump alone.
    void PumpOnce() {
        input.Clear();
        events = PlatformEvents{};
        platform.Pump(input, events);
    }

    // Declared before platform, so it is built first and destroyed after it.
    LogCapture logs;
    AppConfig cfg;
    SdlPlatform platform;
    InputFrame input;
    PlatformEvents events;
};

TEST_F(SdlPlatformTest, MouseAndFingersArriveInOrderInScreenPixels) {
    EXPECT_EQ(platform.ScreenSize(), (Vec2{360, 640}));
    EXPECT_TRUE(platform.HasWindow());
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    Push(Mouse(SDL_MOUSEMOTION, 15, 25));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT));               // not the primary button
    Push(Mouse(SDL_MOUSEMOTION, 40, 40, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)); // made from a touch
    // The y equal to the window height checks the lower end of the flip: 640 - 640 = 0.
    Push(Mouse(SDL_MOUSEBUTTONUP, 15, 640));
    PumpOnce();
    // Five events went in; the right button and the touch-made motion must leave no pointer
    // behind.
    ASSERT_EQ(input.pointers.size(), 3u);
    EXPECT_EQ(input.pointers[0].kind, RawPointer::Kind::Down);
    // The flip subtracts from the window height: 640 - 20 = 620.
    EXPECT_EQ(input.pointers[0].pos, (Vec2{10, 620}));
    EXPECT_EQ(input.pointers[1].kind, RawPointer::Kind::Move);
    EXPECT_EQ(input.pointers[1].pos, (Vec2{15, 615}));
    EXPECT_EQ(input.pointers[2].kind, RawPointer::Kind::Up);
    EXPECT_EQ(input.pointers[2].pos, (Vec2{15, 0}));
    EXPECT_TRUE(input.mouse);

    // The fractions are scaled by the window and flipped: x is 0.5 * 360 = 180, y is (1 - 0.25) *
    // 640 = 480.
    Push(Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 7002, 0.f, 1.f));
    // Lifting 7001 frees engine id 0 while 7002 keeps id 1, so the next finger down shows whether
    // the lowest free id is reused.
    Push(Finger(SDL_FINGERUP, 7001, 0.5f, 0.5f));
    Push(Finger(SDL_FINGERDOWN, 7003, 1.f, 0.f));     // takes the freed id 0
    Push(Finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f)); // never went down
    PumpOnce();
    // Four of the five events count; motion of a finger with no earlier down is dropped.
    ASSERT_EQ(input.pointers.size(), 4u);
    // The pump before this one set mouse to true, so this also shows that the flag does not stick.
    EXPECT_FALSE(input.mouse);
    EXPECT_EQ(input.pointers[0].id, 0);
    EXPECT_EQ(input.pointers[0].pos, (Vec2{180, 480}));
    EXPECT_EQ(input.pointers[1].id, 1);
    EXPECT_EQ(input.pointers[1].pos, (Vec2{0, 0}));
    EXPECT_EQ(input.pointers[2].kind, RawPointer::Kind::Up);
    EXPECT_EQ(input.pointers[2].id, 0);
    EXPECT_EQ(input.pointers[3].id, 0);
    EXPECT_EQ(input.pointers[3].pos, (Vec2{360, 640}));
}

TEST_F(SdlPlatformTest, KeysWheelAndText) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a));
    // The repeat must not add a second Key::A to keysDown.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a, true)); // auto-repeat
    Push(KeyEvent(SDL_KEYDOWN, SDLK_7));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_F5)); // not an engine key
    Push(KeyEvent(SDL_KEYUP, SDLK_ESCAPE));
    Push(KeyEvent(SDL_KEYUP, SDLK_LCTRL));
    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2.f;
    Push(wheel);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    // wheel.y is still 2 from the first event. The flipped direction negates the amount, so the
    // precise values sum to 2 - 0.5 = 1.5, while the whole-number field would have given 2 - 2 =
    // 0.
    wheel.wheel.preciseY = 0.5f;
    Push(wheel);
    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    // The text field is a fixed 32-byte array; this string takes 4 bytes in UTF-8 plus the
    // terminator.
    std::strcpy(text.text.text, "合a");
    Push(text);
    PumpOnce();
    EXPECT_EQ(input.keysDown, (std::vector<Key>{Key::A, Key::Num7}));
    EXPECT_EQ(input.keysUp, (std::vector<Key>{Key::Escape, Key::LeftControl}));
    EXPECT_FLOAT_EQ(input.wheel, 1.5f);
    EXPECT_EQ(input.text, "合a");
}

TEST_F(SdlPlatformTest, FocusMinimiseResizeAndQuit) {
    Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    PumpOnce();
    EXPECT_TRUE(events.pauseChanged);
    EXPECT_TRUE(events.paused);
    // Focus comes back and the window is minimised within one pump. The pause state is the same
    // before and after, so no change may be reported.
    Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    Push(Window(SDL_WINDOWEVENT_MINIMIZED));
    PumpOnce();
    EXPECT_FALSE(events.pauseChanged) << "still paused: minimised";
    EXPECT_TRUE(events.paused);
    Push(Window(SDL_WINDOWEVENT_RESTORED));
    PumpOnce();
    EXPECT_TRUE(events.pauseChanged);
    EXPECT_FALSE(events.paused);

    // The size is changed through SDL instead of a made event, because ScreenSize is checked as
    // well and the real window has to have the new size.
    SDL_SetWindowSize(platform.Window(), 300, 500);
    PumpOnce();
    EXPECT_TRUE(events.resized);
    EXPECT_EQ(platform.ScreenSize(), (Vec2{300, 500}));
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, 0));
    PumpOnce();
    ASSERT_EQ(input.pointers.size(), 1u);
    // 500 - 0 = 500; a flip by the height at opening would give 640.
    EXPECT_EQ(input.pointers[0].pos, (Vec2{0, 500})) << "the flip follows the new size";

    EXPECT_FALSE(events.quit);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    Push(quit);
    PumpOnce();
    EXPECT_TRUE(events.quit);
}

TEST_F(SdlPlatformTest, LocaleClockUrlsAndSwitches) {
    // The hint holds a list in order of preference. The first entry is taken, and its underscore
    // becomes a hyphen.
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "zh_TW,en_US");
    EXPECT_EQ(platform.PreferredLocale(), "zh-TW");
    SDL_SetHint(SDL_HINT_PREFERRED_LOCALES, "fr");
    EXPECT_EQ(platform.PreferredLocale(), "fr");

    double t0 = platform.Seconds();
    platform.SleepSeconds(0.02);
    double t1 = platform.Seconds();
    // The bound sits 5 ms below the requested 20 ms to leave room for timer granularity.
    EXPECT_GE(t1 - t0, 0.015);
    EXPECT_GE(t0, 0.0);

    for (const char* url : {"file:///etc/passwd", "", "javascript:alert(1)", "/usr/bin/xterm"}) {
        // Cleared for each address, so the count of one error belongs to this call alone.
        logs.Clear();
        EXPECT_FALSE(platform.OpenUrl(url)) << url;
        EXPECT_EQ(logs.Errors(), 1) << url;
    }
    // Nothing is asserted about vsync; the test only needs both calls to return.
    platform.SetVsync(false);
    platform.SetVsync(true);
    platform.StartTextInput();
    EXPECT_TRUE(SDL_IsTextInputActive());
    platform.StopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlPlatformTest, WindowRendererDrawsAndTakesScreenshotsOfTheKeptFrame) {
    Testing::TempDir dir;
    // Draws with the SDL renderer the platform owns. As a local it is destroyed before the
    // fixture's platform, which that renderer needs.
    SdlRenderer renderer(platform.Renderer(), nullptr, nullptr);
    DrawList list;
    list.screenSize = platform.ScreenSize();
    DrawCmd quad = Testing::Quad(0, 0, 100, 50);
    quad.color = Color::FromBytes(0, 255, 0);
    list.cmds.push_back(quad);
    renderer.Submit(list);
    EXPECT_FALSE(renderer.SaveScreenshot(dir.File("a.png"))) << "no kept frame";
    EXPECT_TRUE(logs.Contains("SetKeepLastFrame", LogLevel::Error)) << logs.Dump();

    // The flag has to be set before Submit, since the screenshot is taken from the frame kept
    // during that call.
    renderer.SetKeepLastFrame(true);
    renderer.Submit(list);
    ASSERT_TRUE(renderer.SaveScreenshot(dir.File("b.png"))) << logs.Dump();
    RasterImage shot;
    ASSERT_TRUE(LoadImageFile(dir.File("b.png"), shot));
    ASSERT_EQ(shot.width, 360);
    ASSERT_EQ(shot.height, 640);
    // Turns a y-up position into an index into the top-first rows: (10, 10) becomes row 629, index
    // 629 * 360 + 10 = 226450. The fixed 360 and 639 rely on the size asserts just above.
    auto at = [&](int x, int yUp) {
        return Testing::Unpack(shot.rgba[static_cast<std::size_t>((639 - yUp) * 360 + x)]);
    };
    EXPECT_EQ(at(10, 10), (Testing::Rgba8{0, 255, 0, 255}));
    // The quad is 50 high, so y 60 lies above it and shows the cleared background.
    EXPECT_EQ(at(10, 60), (Testing::Rgba8{0, 0, 0, 255}));
}

} // namespace
} // namespace Engine
