// The map's camera and its gestures: drags that pan and coast, the zoom limits that keep the map over the whole
// screen, the zoom steps, the mouse wheel and the pinch about their pivots, the focus on a building, and the
// presses that begin over the interface.
#include "tests/map/MapFixture.h"

#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "ui/UIViewRoot.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

namespace Game::Testing {
namespace {

constexpr float Eps = 1e-3f;

class MapCameraTest : public MapFixture {
protected:
    Engine::Vec2 Centre() { return Ctx().render->ScreenSize() * 0.5f; }
};

TEST_F(MapCameraTest, ADragPansTheMapWhichCoastsOnAfterTheRelease) {
    BuildMap();
    ASSERT_EQ(Map().GetMapPosition(), (Engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(Map().GetScale(), MergeMapMgr::InitScale);
    // The finger moves 150 px to the right and 60 px down over 6 frames, then lifts.
    auto& script = Ctx().input->Script();
    const Engine::Vec2 from{360, 640};
    script.Press(from, 0);
    for (int i = 1; i <= 6; ++i)
        script.Move(from + Engine::Vec2{25.f * i, -10.f * i}, i);
    script.Release(from + Engine::Vec2{150, -60}, 7);
    for (int i = 0; i < 9; ++i)
        StepFrames(1);
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::None);
    const Engine::Vec2 released = Map().GetMapPosition();
    // The map follows the finger (right and down), lagging behind it.
    const float unitsPerPixel = Map().GetCamera()->UnitsPerPixel();
    EXPECT_GT(released.x, 0);
    EXPECT_LT(released.y, 0);
    EXPECT_LT(released.x, 150 * unitsPerPixel);
    ASSERT_GT(Map().GetMoveSpeed(), MergeMapMgr::CoastStop);

    // Coasting: each frame 0.9 times the speed of the frame before, along the drag, until below 1.
    std::vector<float> speeds{Map().GetMoveSpeed()};
    Engine::Vec2 last = released;
    while (Map().GetMoveSpeed() > 0 && speeds.size() < 200) {
        StepFrames(1);
        const Engine::Vec2 step = Map().GetMapPosition() - last;
        last = Map().GetMapPosition();
        if (Map().GetMoveSpeed() > 0) {
            EXPECT_NEAR(Map().GetMoveSpeed(), speeds.back() * MergeMapMgr::CoastDecay, Eps);
            EXPECT_NEAR(std::hypot(step.x, step.y), Map().GetMoveSpeed() / 60.f, Eps);
            EXPECT_NEAR(step.x * 60 / 150 - step.y * 60 / -60, 0, 1) << "coasts along the drag";
        }
        speeds.push_back(Map().GetMoveSpeed());
    }
    EXPECT_EQ(Map().GetMoveSpeed(), 0);
    EXPECT_GT(speeds.size(), 10u);
    EXPECT_GT(last.x, released.x);
    // At rest it stays.
    StepFrames(5);
    EXPECT_EQ(Map().GetMapPosition(), last);
}

// A drag past the edge stops the map at the edge; turning back moves it again at once.
TEST_F(MapCameraTest, TheMapStopsAtItsEdgeAndAnswersAtOnceWhenTheFingerTurnsBack) {
    BuildMap();
    auto& script = Ctx().input->Script();
    // Far past the right edge (1,500 px are some 40 map units; the edge is 31.5 away at scale 0.9).
    script.Press({100, 640}, 0);
    script.Move({1600, 640}, 1);
    script.Move({1601, 640}, 40);
    RunScript();
    const Engine::Vec2 limits = Map().GetPositionLimits();
    EXPECT_NEAR(Map().GetMapPosition().x, limits.x, Eps);
    script.Move({1550, 640}, 0);
    StepFrames(3);
    EXPECT_LT(Map().GetMapPosition().x, limits.x - 0.1f);
    script.Release({1550, 640}, 0);
    StepFrames(1);
}

// Whatever the window's shape, the smallest scale and the position limits keep the map over the whole screen.
TEST_F(MapCameraTest, TheZoomLimitsKeepTheMapOverTheWholeScreen) {
    struct Window {
        float w, h;
        bool raisesMinimum; // wider than the map at the floor scale
    };
    const Window windows[] = {{720, 1280, false}, {1280, 720, true}, {720, 1600, false}, {2400, 600, true}};
    BuildMap();
    for (const Window& window : windows) {
        SCOPED_TRACE(testing::Message() << window.w << " x " << window.h);
        SetScreen(window.w, window.h);
        EXPECT_GE(Map().GetMinScale(), MergeMapMgr::MinScaleFloor);
        EXPECT_EQ(Map().GetMinScale() > MergeMapMgr::MinScaleFloor, window.raisesMinimum);
        for (float scale : {0.1f, Map().GetMinScale(), 0.8f, 5.f}) {
            Map().ZoomTo(Centre(), scale);
            EXPECT_GE(Map().GetScale(), Map().GetMinScale());
            EXPECT_LE(Map().GetScale(), Map().GetMaxScale());
            for (Engine::Vec2 far : {Engine::Vec2{1000, 1000}, Engine::Vec2{-1000, 1000}, Engine::Vec2{1000, -1000},
                                     Engine::Vec2{-1000, -1000}, Engine::Vec2{0, 0}}) {
                Map().SetMapPosition(far);
                EXPECT_TRUE(MapCoversScreen()) << "at scale " << Map().GetScale() << " pushed to " << far.x << ", "
                                               << far.y;
            }
        }
    }
}

// Made wider while zoomed out, the window raises the smallest scale, and the map is zoomed in to it at once.
TEST_F(MapCameraTest, AWindowMadeWiderZoomsTheMapInToCoverIt) {
    BuildMap();
    Map().ZoomTo(Centre(), 0.1f);
    Map().SetMapPosition({-1000, -1000});
    ASSERT_FLOAT_EQ(Map().GetScale(), MergeMapMgr::MinScaleFloor);
    SetScreen(2400, 600);
    EXPECT_GT(Map().GetScale(), MergeMapMgr::MinScaleFloor);
    EXPECT_FLOAT_EQ(Map().GetScale(), Map().GetMinScale());
    EXPECT_TRUE(MapCoversScreen());
}

// From 0.9 toward 1.0 the scale takes half the remaining way a frame, at most 0.05, and closes the last 0.01 at once;
// the mouse wheel sets the target (0.05 a notch) and zooms about the pointer.
TEST_F(MapCameraTest, TheWheelZoomsInStepsAboutThePointer) {
    BuildMap();
    const Engine::Vec2 pointer{250, 900};
    Ctx().input->Script().Move(pointer, 0);
    StepFrames(1);
    const Engine::Vec3 under = Map().MapRoot()->WorldToLocal(Map().GetCamera()->ScreenToWorld({pointer.x, pointer.y, 0}));
    Ctx().input->Script().Wheel(2, 0);
    std::vector<float> scales;
    for (int i = 0; i < 6; ++i) {
        StepFrames(1);
        scales.push_back(Map().GetScale());
    }
    EXPECT_FLOAT_EQ(Map().GetTargetScale(), 1.0f);
    const float expected[] = {0.95f, 0.975f, 0.9875f, 0.99375f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-5f) << "frame " << i;
    const Engine::Vec2 seen = ScreenOf({under.x, under.y});
    EXPECT_NEAR(seen.x, pointer.x, 0.05f);
    EXPECT_NEAR(seen.y, pointer.y, 0.05f);

    // Far out, the target stops at the limits.
    Ctx().input->Script().Wheel(40, 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Map().GetTargetScale(), MergeMapMgr::MaxScale);
    Ctx().input->Script().Wheel(-80, 0);
    StepFrames(1);
    EXPECT_FLOAT_EQ(Map().GetTargetScale(), Map().GetMinScale());
}

// Two fingers spread by 100 px raise the target scale by 0.1; Left Alt with the mouse pinches the same way (the
// mouse and its mirror about the window's centre).
TEST_F(MapCameraTest, TwoFingersOrLeftAltAndTheMousePinch) {
    BuildMap();
    auto& script = Ctx().input->Script();
    script.TouchDown(0, {260, 640}, 0);
    script.TouchDown(1, {460, 640}, 1);
    script.TouchMove(1, {510, 640}, 2);
    script.TouchMove(0, {210, 640}, 3);
    for (int i = 0; i < 4; ++i)
        StepFrames(1);
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::Scale);
    EXPECT_NEAR(Map().GetTargetScale(), 1.0f, 1e-5f);
    // The pivot is the fingers' midpoint: the centre stays where it is.
    const Engine::Vec3 under = Map().MapRoot()->WorldToLocal(Map().GetCamera()->ScreenToWorld({360, 640, 0}));
    StepFrames(10);
    EXPECT_NEAR(Map().GetScale(), 1.0f, 1e-5f);
    const Engine::Vec2 seen = ScreenOf({under.x, under.y});
    EXPECT_NEAR(seen.x, 360, 0.05f);
    EXPECT_NEAR(seen.y, 640, 0.05f);
    script.TouchUp(0, {210, 640}, 0);
    script.TouchUp(1, {510, 640}, 0);
    StepFrames(2);
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::None);

    // Left Alt: the mouse at (460, 740) and its mirror at (260, 540), then apart by a further 141 px.
    script.KeyDown(Engine::Key::LeftAlt, 0);
    script.Press({460, 740}, 1);
    script.Move({510, 790}, 3);
    for (int i = 0; i < 4; ++i)
        StepFrames(1);
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::Scale);
    EXPECT_NEAR(Map().GetTargetScale(), std::min(1.0f + 0.1414f, MergeMapMgr::MaxScale), 1e-3f);
    script.Release({510, 790}, 0);
    script.KeyUp(Engine::Key::LeftAlt, 0);
    StepFrames(2);
}

// The focus ends with the building's spot at the point given (the origin: the screen's centre) at scale 1, also
// from another scale; on the way the spot moves in a straight line on the screen.
TEST_F(MapCameraTest, AFocusLandsTheBuildingAtTheScreensCentreFromAnyScale) {
    BuildMap();
    struct Case {
        float startScale;
        Engine::Vec2 startPosition;
        bool instant;
    };
    const Case cases[] = {{0.6f, {8, 10}, false}, {1.1f, {-3, 4}, false}, {0.9f, {0, 0}, true}};
    const auto* bakery = ConfigMgr::Instance().GetBuildingGroup(99);
    const Engine::Vec2 spot{bakery->x(), bakery->y()};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from scale " << c.startScale);
        Map().ZoomTo(Centre(), c.startScale);
        Map().SetMapPosition(c.startPosition);
        const Engine::Vec2 start = ScreenOf(spot);
        Map().FocusBuilding(false, 99, {0, 0, 0}, false, c.instant);
        std::vector<Engine::Vec2> path;
        for (int i = 0; i < 40 && Map().IsFocusing(); ++i) {
            StepFrames(1);
            path.push_back(ScreenOf(spot));
        }
        EXPECT_FALSE(Map().IsFocusing());
        EXPECT_NEAR(Map().GetScale(), 1.0f, 1e-5f);
        const Engine::Vec2 end = ScreenOf(spot);
        EXPECT_NEAR(end.x, 360, 0.5f);
        EXPECT_NEAR(end.y, 640, 0.5f);
        if (!c.instant) {
            EXPECT_NEAR(static_cast<float>(path.size()), 0.5f * 60, 2);
        }
        for (const Engine::Vec2& p : path) {
            const float cross = (end.x - start.x) * (p.y - start.y) - (end.y - start.y) * (p.x - start.x);
            EXPECT_NEAR(cross / std::hypot(end.x - start.x, end.y - start.y), 0, 1.0f) << "off the straight line";
        }
    }
}

// The spot with the interface offset lands on another point than the centre; input is blocked while it glides.
TEST_F(MapCameraTest, AFocusOnAPointWithTheInterfaceOffsetBlocksInputWhileItRuns) {
    BuildMap();
    Map().ZoomTo(Centre(), 0.7f);
    const Engine::Vec3 point = Map().GetCamera()->ScreenToWorld({360, 400, 0});
    const auto* group = ConfigMgr::Instance().GetBuildingGroup(99);
    const auto& level = group->list(0);
    Map().FocusBuilding(true, 99, point, true, false);
    StepFrames(5);
    EXPECT_TRUE(Map().IsFocusing());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 1);
    // Gestures wait while it glides.
    Ctx().input->Script().Press({100, 100}, 0);
    StepFrames(1);
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::None);
    Ctx().input->Script().Release({100, 100}, 0);
    StepFrames(40);
    EXPECT_FALSE(Map().IsFocusing());
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
    const Engine::Vec2 seen = ScreenOf({group->x() + level.uiposx(), group->y() + level.uiposy()});
    EXPECT_NEAR(seen.x, 360, 0.5f);
    EXPECT_NEAR(seen.y, 400, 0.5f);
    // An unknown building: nothing.
    Map().FocusBuilding(true, 4242, {0, 0, 0}, false, false);
    EXPECT_FALSE(Map().IsFocusing());
}

// The map torn down mid-glide lowers the input block it raised.
TEST_F(MapCameraTest, AFocusCutShortLowersItsInputBlock) {
    BuildMap();
    Map().FocusBuilding(true, 99, {0, 0, 0}, false, false);
    StepFrames(3);
    ASSERT_EQ(UIViewRoot::Instance()->BlockCount(), 1);
    Map().Destroy();
    StepFrames(2);
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
    EXPECT_FALSE(Map().IsFocusing());
}

// A press that starts over an interface element never pans the map, nor does the wheel over it zoom; one that
// starts on the map does.
TEST_F(MapCameraTest, APressOverTheInterfaceNeverPans) {
    BuildMap();
    // A panel over the lower half of the screen.
    nlohmann::json panel = nlohmann::json::parse(R"({"name": "panel",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeOffset": [0, 0]},
        "components": [{"type": "Image", "color": "#FFFFFF80"}]})");
    Ctx().templates->SpawnJson(panel, UIViewRoot::Instance()->FrontRoot()->GetNode(), "map test");
    StepFrames(2);
    Ctx().input->Script().Drag({360, 300}, {600, 300}, 6);
    RunScript();
    StepFrames(30);
    EXPECT_EQ(Map().GetMapPosition(), (Engine::Vec2{0, 0}));
    Ctx().input->Script().Move({360, 300}, 0);
    Ctx().input->Script().Wheel(3, 1);
    StepFrames(5);
    EXPECT_FLOAT_EQ(Map().GetScale(), MergeMapMgr::InitScale);

    Ctx().input->Script().Drag({360, 1000}, {600, 1000}, 6);
    RunScript();
    EXPECT_GT(Map().GetMapPosition().x, 0.5f);
}

// Switched off, the map takes no gesture and its camera is off; switched on again it answers.
TEST_F(MapCameraTest, AnInactiveMapTakesNoGesture) {
    BuildMap(false);
    EXPECT_FALSE(Map().GetCamera()->GetNode()->IsActiveSelf());
    Ctx().input->Script().Drag({360, 640}, {600, 640}, 6);
    RunScript();
    EXPECT_EQ(Map().GetMapPosition(), (Engine::Vec2{0, 0}));
    Map().SetActive(true);
    EXPECT_TRUE(Map().GetCamera()->GetNode()->IsActiveSelf());
    EXPECT_TRUE(Ctx().input->MultiTouch());
    Ctx().input->Script().Drag({360, 640}, {600, 640}, 6);
    RunScript();
    EXPECT_GT(Map().GetMapPosition().x, 0.5f);
    Map().SetActive(false);
    EXPECT_FALSE(Ctx().input->MultiTouch());
    EXPECT_EQ(Map().GetGestureMode(), MapGestureMode::None);
}

} // namespace
} // namespace Game::Testing
