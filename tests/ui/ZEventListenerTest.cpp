// The pointer listener: clicks after a move, long presses, and drags forwarded to a scroll list.
#include "tests/ui/UiFixture.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasInput.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/ZEventListener.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

using Engine::Vec2;

// Runs on the plain assets without test screens, and puts its own canvas into the scene so that
// the listeners have something to be hit on.
class ZEventListenerTest : public UiFixture {
protected:
    ZEventListenerTest() : UiFixture(false) {}

    void SetUp() override {
        // The base call comes first because it creates the scene whose root receives the canvas.
        UiFixture::SetUp();
        canvas = Ctx().scenes->Current()->Root()->CreateChild("ListenerCanvas");
        canvas->Add<Engine::UiRect>()->SetAnchors({0, 0}, {1, 1});
        canvas->Add<Engine::Canvas>();
        canvas->Add<Engine::CanvasInput>();
    }

    // A hittable 200 x 200 square at the centre of the screen.
    Engine::Node* Square(Engine::Node* parent, const char* name) {
        Engine::Node* node = parent->CreateChild(name);
        auto* rect = node->Add<Engine::UiRect>();
        rect->SetSizeOffset({200, 200});
        node->Add<Engine::Image>();
        return node;
    }

    Engine::Node* canvas = nullptr;
    // The middle of a 720 x 1280 screen. A Square around it reaches 100 pixels to each side.
    const Vec2 centre{360, 640};
};

TEST_F(ZEventListenerTest, AClickAfterAnElevenPixelMoveCountsOnlyWithoutTheDragRule) {
    struct Case {
        const char* what;
        bool ignoreIfDragged;
        bool dragCallbacks;
        int clicksAfterMove;
    };
    // A click after a drag is dropped when the flag is set or when all three drag callbacks are
    // present; each of the first two cases has just one of these reasons, and the last has
    // neither.
    const Case cases[] = {
        {"flag set", true, false, 0},
        {"all drag callbacks set", false, true, 0},
        {"neither", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZEventListener* listener = ZEventListener::Get(Square(canvas, c.what));
        ASSERT_NE(listener, nullptr);
        // Asking again for the same node must return the listener it already has.
        EXPECT_EQ(ZEventListener::Get(listener->GetNode()), listener);
        int clicks = 0;
        listener->IngoreClickIfDragged = c.ignoreIfDragged;
        listener->OnClick = [&clicks] { ++clicks; };
        if (c.dragCallbacks) {
            listener->OnStartDrag = [](const Engine::PointerEvent&) {};
            listener->OnDraging = [](const Engine::PointerEvent&) {};
            listener->OnStopDrag = [](const Engine::PointerEvent&) {};
        }
        StepFrames(1);
        // Eleven pixels stay well inside the square's 100, so the release is still over it and
        // only the drag rule can suppress the click.
        Drag(centre, centre + Vec2{11, 0}, 2);
        EXPECT_EQ(clicks, c.clicksAfterMove);
        // A tap without movement counts in every case, which shows that the suppression does not
        // outlast the drag: the totals are 1, 1 and 2.
        Tap(centre);
        EXPECT_EQ(clicks, c.clicksAfterMove + 1);
        // The next round puts its square in the same place, and OnClick refers to this round's
        // counter, so the node has to go before the round ends.
        listener->GetNode()->Destroy();
        StepFrames(1);
    }
    EXPECT_EQ(ZEventListener::Get(nullptr), nullptr);
}

TEST_F(ZEventListenerTest, AHeldPointerFiresTheLongPressAfterOneSecondThenTenTimesASecond) {
    ZEventListener* listener = ZEventListener::Get(Square(canvas, "hold"));
    int downs = 0, ups = 0, longs = 0;
    listener->OnMouseDown = [&] { ++downs; };
    listener->OnMouseUp = [&] { ++ups; };
    listener->OnLongPress = [&] { ++longs; };
    StepFrames(1);
    Ctx().input->Script().Press(centre);
    StepFrames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(listener->IsPressed());
    // Together with the frame stepped after the press, the hold is still just short of one second.
    RunFor(0.95);
    EXPECT_EQ(longs, 0);
    RunFor(0.3); // held for 1.25 s: at about 1.0, 1.1 and 1.2 s
    EXPECT_EQ(longs, 3);
    Ctx().input->Script().Release(centre);
    StepFrames(1);
    EXPECT_EQ(ups, 1);
    // A repeat that went on after the release would fire about ten more times in this second.
    RunFor(1.0);
    EXPECT_EQ(longs, 3);
}

TEST_F(ZEventListenerTest, ForwardedDragsScrollTheListAroundTheButton) {
    Engine::Node* viewport = canvas->CreateChild("list");
    auto* viewRect = viewport->Add<Engine::UiRect>();
    viewRect->SetSizeOffset({400, 400});
    viewport->Add<Engine::Image>();
    Engine::Node* content = viewport->CreateChild("content");
    auto* contentRect = content->Add<Engine::UiRect>();
    // The content is 1200 pixels taller than the viewport. Starting at the middle leaves 600 on
    // either side, so a drag of 120 does not reach the clamped ends.
    contentRect->SetSizeOffset({400, 1600});
    auto* scroll = viewport->Add<Engine::ScrollView>();
    scroll->SetContent(contentRect);
    // Without inertia the list does not glide on after the release, so its position can be
    // compared right after the drag.
    scroll->SetInertia(false);
    scroll->SetMovement(Engine::ScrollMovement::Clamped);
    scroll->SetVerticalFraction(0.5f); // the button, at the content's centre, under the pointer
    ZEventListener* button = ZEventListener::Get(Square(content, "button"));
    int clicks = 0;
    button->OnClick = [&] { ++clicks; };
    StepFrames(2);

    // Without forwarding the listener keeps the drag to itself.
    const float start = contentRect->AnchorPos().y;
    // The button stays put here, so the release lands 20 pixels beyond its edge.
    Drag(centre, centre + Vec2{0, 120}, 6);
    EXPECT_NEAR(contentRect->AnchorPos().y, start, 0.5);

    ForwardDragToScroll(button, scroll);
    Drag(centre, centre + Vec2{0, 120}, 6);
    // Asks for only half of the 120 pixels, leaving room for movement used up before the scrolling
    // starts.
    EXPECT_GT(contentRect->AnchorPos().y, start + 60);
    EXPECT_EQ(clicks, 0) << "a press that scrolled the list is no click";
    // A null on either side must be accepted without an error in the log.
    ForwardDragToScroll(nullptr, scroll);
    ForwardDragToScroll(button, nullptr);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
