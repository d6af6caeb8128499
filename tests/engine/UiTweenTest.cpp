// Canvas tweens: end values of every factory, the jump's arc, and targets destroyed mid-run.
#include "CanvasTestSupport.h"

#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/UiTweens.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

// Runs the UiTweens factories on real rects and graphics of a screen canvas and reads the results
// back from the targets. Time passes only in Step, so a test starts its tweens, steps to a chosen
// moment and checks the value due there. Every target starts as a Box at (10, 20), 100 x 100, and
// the expected numbers build on that.
class UiTweenTest : public CanvasFixture {
protected:
    UiTweenTest() {
        // Steps go up to a whole second and each has to count in full: a jump given less than its
        // 0.25 s would miss its marks.
        ctx.clock->SetMaxDelta(100); // tests pick their deltas
        root = ScreenCanvas()->GetNode();
    }
    // Covers dt * frames seconds: Step(1.0 / 60, 30) is half a second in thirty updates, Step(0.5)
    // the same time in one.
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
    // A 100 x 100 box at (10, 20) from the canvas centre.
    UiRect* Box(const std::string& name) { return AddBox(root, name, {10, 20}, {100, 100}); }
    template <class T> T* On(const std::string& name) { return Box(name)->GetNode()->Add<T>(); }

    Node* root = nullptr;
};

// Lists of floats let one table hold points, colours and single values, compared with plain == and
// no tolerance.
std::vector<float> Floats(Vec2 v) {
    return {v.x, v.y};
}
std::vector<float> Floats(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The tweens run side by side, with durations from 0.19 s to 0.53 s. The two checks are timed
// around these, at 0.1 s and 0.6 s, so a new row needs a duration in between.
TEST_F(UiTweenTest, EveryFactoryLandsExactlyOnItsEndValue) {
    struct Row {
        const char* name;
        // Called only in the loop below, so building the table starts nothing.
        std::function<Tween()> start;
        std::function<std::vector<float>()> read;
        std::vector<float> want; // the other axis of a one-axis tween must stay put
    };
    UiRect* move = Box("move");
    UiRect* moveX = Box("moveX");
    UiRect* moveY = Box("moveY");
    UiRect* size = Box("size");
    UiRect* width = Box("width");
    UiRect* height = Box("height");
    UiRect* jump = Box("jump");
    auto* fill = On<Image>("fill");
    auto* image = On<Image>("image");
    auto* texture = On<TextureImage>("texture");
    auto* label = On<Label>("label");
    auto* skeleton = On<SkeletonImage>("skeleton");
    auto* group = On<FadeGroup>("group");
    auto* tint = On<Image>("tint");
    const Row rows[] = {
        {"AnchorMove",
         [&] {
             return UiTweens::AnchorMove(move, {-35.3f, 77.7f}, 0.37f);
         },
         [&] { return Floats(move->AnchorPos()); },
         {-35.3f, 77.7f}},
        {"AnchorMoveX",
         [&] { return UiTweens::AnchorMoveX(moveX, 42.1f, 0.29f); },
         [&] { return Floats(moveX->AnchorPos()); },
         {42.1f, 20}},
        {"AnchorMoveY",
         [&] { return UiTweens::AnchorMoveY(moveY, -13.3f, 0.41f); },
         [&] { return Floats(moveY->AnchorPos()); },
         {10, -13.3f}},
        {"Size",
         [&] {
             return UiTweens::Size(size, {64.3f, 48.9f}, 0.23f);
         },
         [&] { return Floats(size->Size()); },
         {64.3f, 48.9f}},
        {"Width",
         [&] { return UiTweens::Width(width, 250.7f, 0.31f); },
         [&] { return Floats(width->Size()); },
         {250.7f, 100}},
        {"Height",
         [&] { return UiTweens::Height(height, 33.3f, 0.19f); },
         [&] { return Floats(height->Size()); },
         {100, 33.3f}},
        {"Fill",
         [&] { return UiTweens::Fill(fill, 0.37f, 0.43f); },
         [&] { return std::vector<float>{fill->Fill()}; },
         {0.37f}},
        {"Fade Image",
         [&] { return UiTweens::Fade(image, 0.21f, 0.33f); },
         [&] { return std::vector<float>{image->Alpha()}; },
         {0.21f}},
        {"Fade TextureImage",
         [&] { return UiTweens::Fade(texture, 0.43f, 0.27f); },
         [&] { return std::vector<float>{texture->Alpha()}; },
         {0.43f}},
        {"Fade Label",
         [&] { return UiTweens::Fade(label, 0.61f, 0.39f); },
         [&] { return std::vector<float>{label->Alpha()}; },
         {0.61f}},
        {"Fade SkeletonImage",
         [&] { return UiTweens::Fade(skeleton, 0.07f, 0.21f); },
         [&] { return std::vector<float>{skeleton->Alpha()}; },
         {0.07f}},
        {"Fade FadeGroup",
         [&] { return UiTweens::Fade(group, 0.13f, 0.47f); },
         [&] { return std::vector<float>{group->Alpha()}; },
         {0.13f}},
        {"Tint",
         [&] {
             // Four different channel values, so two swapped channels would show.
             return UiTweens::Tint(tint, {0.3f, 0.7f, 0.1f, 0.9f}, 0.35f);
         },
         [&] { return Floats(tint->GetColor()); },
         {0.3f, 0.7f, 0.1f, 0.9f}},
        {"Jump",
         [&] {
             // The hop must add nothing at the end: none of the height of 30 may remain in y.
             return UiTweens::Jump(jump, {101.1f, -47.3f}, 30, 3, 0.53f);
         },
         [&] { return Floats(jump->AnchorPos()); },
         {101.1f, -47.3f}},
    };
    int completed = 0;
    std::vector<Tween> tweens;
    for (const Row& row : rows) {
        // An overshooting ease: the last frame must still write the exact target.
        Tween t = row.start().Ease(Ease::OutBack).AtComplete([&] { ++completed; });
        EXPECT_TRUE(t.IsActive()) << row.name;
        tweens.push_back(t);
    }
    // 6 frames are 0.1 s, less than the shortest duration, 0.19 s.
    Step(1.0 / 60, 6);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_NE(rows[i].read(), rows[i].want) << rows[i].name << " is still under way";
    // 36 frames in all, 0.6 s, are past the longest duration, 0.53 s.
    Step(1.0 / 60, 30);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(rows[i].read(), rows[i].want) << rows[i].name;
        EXPECT_FALSE(tweens[i].IsActive()) << rows[i].name;
    }
    // One counter serves all rows: a callback left out or run twice changes the sum.
    EXPECT_EQ(completed, static_cast<int>(std::size(rows)));
    // The rect places its node as it goes.
    ExpectNear(move->GetNode()->LocalPosition().XY(), {-35.3f, 77.7f});
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(UiTweenTest, JumpArcsOverEveryHopAndLands) {
    UiRect* rect = Box("hopper"); // from (10, 20)
    // The ease has to be linear, or a quarter of the time would not be a quarter of the way. With
    // two hops in one second, the steps of 0.25 s hit top, landing, top, landing.
    UiTweens::Jump(rect, {130, 0}, 40, 2, 1).Ease(Ease::Linear);
    // Straight line from (10, 20) to (130, 0), plus 40 at the top of each hop and 0 at the landings.
    const struct { Vec2 at; } marks[] = {{{40, 15 + 40}}, {{70, 10}}, {{100, 5 + 40}}, {{130, 0}}};
    for (const auto& m : marks) {
        Step(0.25);
        ExpectNear(rect->AnchorPos(), m.at);
    }
    EXPECT_EQ(rect->AnchorPos(), (Vec2{130, 0}));

    // One hop: its top is halfway, at the full height.
    UiTweens::Jump(rect, {130, 100}, 25, 1, 0.5f).Ease(Ease::Linear);
    // This jump starts where the last one landed, (130, 0), so halfway the straight line is at y
    // 50 and the hop adds 25.
    Step(0.25);
    ExpectNear(rect->AnchorPos(), {130, 50 + 25});
    Step(0.25);
    EXPECT_EQ(rect->AnchorPos(), (Vec2{130, 100}));

    // Fewer than one hop counts as one.
    UiTweens::Jump(rect, {130, 100}, 10, 0, 1).Ease(Ease::Linear);
    // Start and end are the same point here, so the 10 units above it come from the hop alone.
    Step(0.5);
    ExpectNear(rect->AnchorPos(), {130, 110});
}

TEST_F(UiTweenTest, ADestroyedTargetEndsItsTweenWithoutCallbacks) {
    struct Case {
        const char* name;
        bool wholeNode; // else the rect alone, its node living on
    };
    for (Case c : {Case{"node destroyed", true}, Case{"rect destroyed", false}}) {
        SCOPED_TRACE(c.name);
        UiRect* rect = Box(c.name);
        Node* node = rect->GetNode();
        // The callbacks hold this vector by reference and it dies with the round, so the tween has
        // to be gone by then.
        std::vector<std::string> events;
        Tween t = UiTweens::AnchorMoveX(rect, 200, 1)
                      .Ease(Ease::Linear)
                      .AtComplete([&] { events.push_back("complete"); })
                      .AtKill([&] { events.push_back("kill"); });
        Step(0.25);
        // A quarter of the way from 10 to 200: 10 + 190 * 0.25 = 57.5.
        EXPECT_NEAR(node->LocalPosition().x, 57.5f, 1e-3f);
        if (c.wholeNode) {
            node->Destroy();
        } else {
            rect->Destroy();
        }
        // The tween meets its missing target in this frame. The rect is not read again after it,
        // only the handle and, where it lives on, the node.
        Step(0.25);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(events.empty());
        // The node that outlived its rect was not moved again.
        if (!c.wholeNode) {
            EXPECT_NEAR(node->LocalPosition().x, 57.5f, 1e-3f);
        }
        // Takes the time to 1.5 s, past the planned end at 1 s, where a late completion would show
        // up.
        Step(1);
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(ctx.tweens->ActiveCount(), 0);

    // No target: logged, an empty handle that ignores chaining.
    Tween none = UiTweens::Fade(static_cast<Graphic*>(nullptr), 0, 1).Ease(Ease::OutBack).After(1);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(logs.Contains("UiTweens.Fade failed, no target", LogLevel::Error)) << logs.Dump();
}

} // namespace
} // namespace Engine::Testing
