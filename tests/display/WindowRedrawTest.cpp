// The window draws only what changed: a frame like the last one is not drawn, a changed one only where it
// changed (the dummy video driver's window is drawn in software), and what makes the window lose its picture
// (exposed, restored, resized) makes the next frame whole.
#include "engine/app/AppConfig.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/platform/Platform.h"
#include "testkit/ContextFixture.h"
#include "tests/display/DisplayTestKit.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace Engine {
namespace {

class WindowRedrawTest : public Testing::ContextFixture {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        cfg.windowWidth = 360;
        cfg.windowHeight = 640;
        ASSERT_TRUE(backend.Init(ctx, cfg)) << logs.Dump();
        list.screenSize = backend.Platform()->ScreenSize();
        DrawCmd back = Testing::Quad(0, 0, 360, 640);
        back.color = Color::FromBytes(40, 60, 80);
        list.cmds.push_back(back);
        DrawCmd box = Testing::Quad(20, 20, 40, 40);
        box.color = Color::FromBytes(255, 0, 0);
        list.cmds.push_back(box);
        DrawCmd far = Testing::Quad(300, 580, 40, 40);
        far.color = Color::FromBytes(0, 0, 255);
        list.cmds.push_back(far);
    }
    void TearDown() override { backend.Shutdown(ctx); }

    SdlRenderer::Stats Frame() {
        backend.Renderer()->Submit(list);
        return backend.Renderer()->GetStats();
    }
    // What the window's renderer holds at screen px (origin bottom-left, y up).
    Testing::Rgba8 At(int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, cfg.windowHeight - 1 - y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(backend.Platform()->Renderer(), &r, SDL_PIXELFORMAT_ABGR8888, &p, 4), 0);
        return Testing::Unpack(p | 0xFF000000u);
    }
    void WindowEvent(Uint8 what) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        InputFrame input;
        PlatformEvents events;
        backend.Platform()->HandleEvent(e, input, events);
    }

    AppConfig cfg;
    SdlWindowBackend backend;
    DrawList list;
};

TEST_F(WindowRedrawTest, DrawsWhatChangedAndAllOfItAfterTheWindowLostItsPicture) {
    SdlRenderer::Stats first = Frame();
    EXPECT_EQ(first.framesWhole, 1);
    const long long drawn = first.commandsDrawn;

    SdlRenderer::Stats same = Frame();
    EXPECT_EQ(same.framesSkipped, 1);
    EXPECT_EQ(same.commandsDrawn, drawn) << "an unchanged frame draws nothing";

    list.cmds[1].color = Color::FromBytes(0, 255, 0);
    SdlRenderer::Stats changed = Frame();
    EXPECT_EQ(changed.framesRegions, 1);
    EXPECT_EQ(changed.framesWhole, 1);
    EXPECT_EQ(changed.commandsDrawn - drawn, 2) << "the background and the box; the far box is left alone";
    EXPECT_EQ(At(30, 30), (Testing::Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(200, 300), (Testing::Rgba8{40, 60, 80, 255})) << "what did not change stays";
    EXPECT_EQ(At(320, 600), (Testing::Rgba8{0, 0, 255, 255}));

    for (Uint8 what :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SCOPED_TRACE(static_cast<int>(what));
        const long long whole = backend.Renderer()->GetStats().framesWhole;
        WindowEvent(what);
        EXPECT_EQ(Frame().framesWhole, whole + 1);
        EXPECT_EQ(Frame().framesWhole, whole + 1) << "and the frame after is like it";
    }
    // An event that leaves the picture alone does not.
    const long long whole = backend.Renderer()->GetStats().framesWhole;
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Frame().framesWhole, whole);
}

} // namespace
} // namespace Engine
