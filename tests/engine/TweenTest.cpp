/*
 * Checks the tween system by running scripted frames and comparing node properties, captured
 * values and callback order with worked-out results. The main fixture supplies a Context, a node
 * to animate and an event list that Rec callbacks append to; Step and RunFor move time, and
 * ordinary playback happens inside those frames. The ease tests need no frames and compare
 * Evaluate with double-precision reference curves. Many deltas are binary fractions such as 0.25,
 * so sums of frame times are exact and a test can stop right on a boundary. Tweens belong to a
 * node or a Lifetime, and several tests end that owner while a tween is running.
 */
#include "engine/anim/Tween.h"
#include "engine/anim/Timers.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Node* node = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        ctx.clock->SetMaxDelta(100); // tests pick their deltas
        node = ctx.scenes->CreateEmpty("Test")->CreateNode("n");
    }
    void Step(double dt = 1.0 / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
    // Steps whole frames of dt until seconds have passed.
    void RunFor(double seconds, double dt = 1.0 / 60) { Step(dt, static_cast<int>(std::lround(seconds / dt))); }
    // A callback that records its name.
    std::function<void()> Rec(std::string name) {
        // The lambda copies name but reaches events through this, so it must not run after the
        // fixture is gone.
        return [this, name] { events.push_back(name); };
    }
    float X() const { return node->LocalPosition().x; }
};

struct AlphaBox : IAlphaTarget {
    float alpha = 1;
    void SetAlpha(float a) override { alpha = a; }
    float Alpha() const override { return alpha; }
};

// Runs a component's OnUpdate body once (to act in the middle of a frame).
struct Hook : Component {
    Hook() { SetUpdates(true); }
    std::function<void()> fn;
    void OnUpdate() override {
        // fn is emptied before the call, so it runs in one frame only, and a new fn set from
        // inside the callback would survive for the next update.
        if (auto f = std::exchange(fn, nullptr)) f();
    }
};

// --- end values ---------------------------------------------------------------------------------

TEST_F(TweenTest, EveryFactoryLandsExactlyOnItsEndValue) {
    // Odd durations and overshooting eases: the last frame must still write the exact target.
    AlphaBox box;
    float f = 0;
    Vec2 v2;
    Vec3 v3;
    Color col = Color::Black();
    Color tint = Color::White();
    node->SetLocalPosition({0.3f, 0.7f, 5});
    // The tweens are spread over three nodes so that no two of them write the same property. MoveX
    // with MoveY, and ScaleX with ScaleY, can share one node because each leaves the other axis
    // alone.
    Node* other = node->GetScene()->CreateNode("other");
    Node* third = node->GetScene()->CreateNode("third");

    Tweens::Move(node, Vec2{1.1f, -2.3f}, 0.37f).Ease(Ease::OutBack);
    Tweens::Scale(node, 1.7f, 0.41f).Ease(Ease::InOutElastic);
    Tweens::Rotate(node, 33.3f, 0.29f).Ease(Ease::InBounce);
    Tweens::MoveX(other, 7.77f, 0.23f).Ease(Ease::OutElastic);
    Tweens::MoveY(other, -1.01f, 0.53f).Ease(Ease::InOutBack, 1.05f);
    Tweens::ScaleX(other, 0.33f, 0.19f).Ease(Ease::InOutExpo);
    Tweens::ScaleY(other, 2.2f, 0.61f).Ease(Ease::InOutCirc);
    Tweens::Move(third, Vec3{1, 2, 3.3f}, 0.44f).Ease(Ease::InOutSine);
    Tweens::Fade(&box, node, 0.13f, 0.31f).Ease(Ease::InQuint);
    Tweens::Tint(
        node, [&] { return tint; }, [&](Color c) { tint = c; }, Color(0.1f, 0.2f, 0.3f, 0.4f), 0.27f);
    Tweens::Value(node->Life(), 0.f, 0.9f, 0.47f, [&](float x) { f = x; }).Ease(Ease::OutBounce);
    Tweens::Value(node->Life(), Vec2{}, Vec2{0.3f, 0.6f}, 0.33f, [&](Vec2 x) { v2 = x; }).Ease(Ease::InOutQuart);
    Tweens::Value(node->Life(), Vec3{}, Vec3{0.1f, 0.2f, 0.3f}, 0.35f, [&](Vec3 x) { v3 = x; });
    Tweens::Value(node->Life(), Color::Black(), Color(0.9f, 0.8f, 0.7f, 0.6f), 0.39f, [&](Color c) {
        col = c;
    }).Ease(Ease::InOutCubic);
    RunFor(1);

    EXPECT_EQ(node->LocalPosition(), (Vec3{1.1f, -2.3f, 5}));
    EXPECT_EQ(node->LocalScale(), (Vec3{1.7f, 1.7f, 1.7f}));
    EXPECT_EQ(node->LocalEuler().z, 33.3f);
    EXPECT_EQ(other->LocalPosition(), (Vec3{7.77f, -1.01f, 0}));
    EXPECT_EQ(other->LocalScale(), (Vec3{0.33f, 2.2f, 1}));
    EXPECT_EQ(third->LocalPosition(), (Vec3{1, 2, 3.3f}));
    EXPECT_EQ(box.alpha, 0.13f);
    EXPECT_EQ(tint, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(f, 0.9f);
    EXPECT_EQ(v2, (Vec2{0.3f, 0.6f}));
    EXPECT_EQ(v3, (Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(col, Color(0.9f, 0.8f, 0.7f, 0.6f));
    EXPECT_EQ(ctx.tweens->ActiveCount(), 0);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndHalfwayMatchesIt) {
    float v = 0;
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so the run from 0 to 8 stands at 6; a linear
    // ease would give 4.
    Tweens::Value(node->Life(), 0.f, 8.f, 1.f, [&](float x) { v = x; });
    RunFor(0.5, 0.125);
    EXPECT_NEAR(v, 8 * 0.75f, 1e-5f);
}

// --- eases --------------------------------------------------------------------------------------

double RefBounceOut(double t) {
    // Four parabolas of equal curvature, joined end to end. Because d * d = n, the first arc
    // reaches 1 at t = 1/d; the second starts there as 0.25 + 0.75 = 1, and the last ends at t = 1
    // with 0.015625 + 0.984375 = 1. Changing one constant breaks those joins.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

// Reference curves, written from the textbook definitions in double precision.
double Reference(Ease e, double t, double s) {
    const double pi = 3.14159265358979323846;
    // Builds an in-out curve from its in half: the first half runs at double speed and half
    // height, the second is the same shape turned around the middle. For a square, t = 0.25 gives
    // 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    auto inOut = [&](auto in) { return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; };
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * pi / 2);
    case Ease::OutSine:
        return std::sin(t * pi / 2);
    case Ease::InOutSine:
        return 0.5 - std::cos(pi * t) / 2;
    case Ease::InQuad:
        return std::pow(t, 2);
    case Ease::OutQuad:
        return 1 - std::pow(1 - t, 2);
    case Ease::InOutQuad:
        return inOut([](double u) { return std::pow(u, 2); });
    case Ease::InCubic:
        return std::pow(t, 3);
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
        return inOut([](double u) { return std::pow(u, 3); });
    case Ease::InQuart:
        return std::pow(t, 4);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4);
    case Ease::InOutQuart:
        return inOut([](double u) { return std::pow(u, 4); });
    case Ease::InQuint:
        return std::pow(t, 5);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5);
    case Ease::InOutQuint:
        return inOut([](double u) { return std::pow(u, 5); });
    // The expo formulas miss their ends by a little: at t = 0 this gives 2^-10, about 0.001, and
    // not 0. The curve test therefore checks the ends apart from the reference.
    case Ease::InExpo:
        return std::pow(2, 10 * (t - 1));
    case Ease::OutExpo:
        return 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
        return inOut([](double u) { return std::pow(2, 10 * (u - 1)); });
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (1 - t) * (1 - t));
    case Ease::InOutCirc:
        return inOut([](double u) { return 1 - std::sqrt(1 - u * u); });
    case Ease::InBack:
        return t * t * ((s + 1) * t - s);
    case Ease::OutBack:
        return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
    case Ease::InOutBack: {
        // The in-out form uses a larger overshoot, as each half has only half the height: 1.70158
        // becomes about 2.595.
        double c = s * 1.525;
        return inOut([c](double u) { return u * u * ((c + 1) * u - c); });
    }
    case Ease::InElastic:
        return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * 2 * pi / 3);
    case Ease::OutElastic:
        return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * 2 * pi / 3) + 1;
    case Ease::InOutElastic:
        // Written out and not passed through inOut, because its wave has a period of 4.5 where the
        // one-sided forms have 3.
        return t < 0.5 ? -std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * 2 * pi / 4.5) / 2
                       : std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * 2 * pi / 4.5) / 2 + 1;
    case Ease::InBounce:
        return 1 - RefBounceOut(1 - t);
    case Ease::OutBounce:
        return RefBounceOut(t);
    case Ease::InOutBounce:
        return inOut([](double u) { return 1 - RefBounceOut(1 - u); });
    }
    // Reached for an enum value without a case above. A new Ease then shows up as a mismatch in
    // the curve test until its formula is added.
    return -1;
}

TEST(EaseTest, EveryCurveMatchesItsFormulaAndHitsBothEnds) {
    const double samples[] = {0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97};
    for (int i = 0; i < EaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_EQ(Evaluate(e, 0), 0.f);
        EXPECT_EQ(Evaluate(e, 1), 1.f);
        // Input outside 0 to 1 is clamped, for overshooting curves too, so a late last frame
        // cannot push a value past its end.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.f);
        for (double t : samples) {
            // The overshoot argument is left out of Evaluate, so this also ties its default to
            // 1.70158.
            EXPECT_NEAR(Evaluate(e, static_cast<float>(t)), Reference(e, t, 1.70158), 2e-5) << "t=" << t;
        }
    }
}

TEST(EaseTest, BackOvershootIsAParameter) {
    struct Row {
        Ease ease;
        float s;
        float t;
        double expected;
    };
    const Row rows[] = {
        {Ease::OutBack, 1.70158f, 0.5f, 1.0876975}, // default overshoot
        {Ease::OutBack, 1.05f, 0.5f, 1.00625},      // 1 + 2.05 * -0.125 + 1.05 * 0.25
        {Ease::InBack, 1.05f, 0.5f, -0.00625},      // 2.05 * 0.125 - 1.05 * 0.25
        {Ease::InOutBack, 1.05f, 0.25f, Reference(Ease::InOutBack, 0.25, 1.05)},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(Evaluate(r.ease, r.t, r.s), r.expected, 1e-5) << EaseName(r.ease) << " s=" << r.s;
    }
    // Peak of OutBack with the default overshoot is the well-known 10% overshoot.
    float peak = 0;
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.f));
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
}

TEST(EaseTest, NamesRoundTripAndUnknownNamesAreReported) {
    for (int i = 0; i < EaseCount; ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(FindEase(EaseName(e)), e);
    }
    EXPECT_EQ(FindEase("OutQuad"), Ease::OutQuad);
    // Lookup is case sensitive and has no default; EaseByName is the form that logs and falls back
    // to the value passed in.
    EXPECT_EQ(FindEase("outquad"), std::nullopt);
    EXPECT_EQ(FindEase(""), std::nullopt);
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    EXPECT_EQ(EaseByName("Wobble", Ease::Linear), Ease::Linear);
    EXPECT_TRUE(logs.Contains("Ease \"Wobble\" is unknown, using Linear", LogLevel::Error)) << logs.Dump();
}

// The arguments are progress, height and hop count. Progress times hops gives a position whose
// fraction is the place within one hop: 0.875 with 4 hops is 3.5, halfway through the last one, so
// the result is the full height 1. Progress 1 has to give exactly 0, the landing of the last hop.
TEST(EaseTest, JumpOffsetIsFourPOneMinusPPerHop) {
    EXPECT_FLOAT_EQ(JumpOffset(0.25f, 2, 1), 2 * 4 * 0.25f * 0.75f);
    EXPECT_FLOAT_EQ(JumpOffset(0.5f, 2, 1), 2);
    EXPECT_FLOAT_EQ(JumpOffset(0.5f, 2, 2), 0);   // a landing
    EXPECT_FLOAT_EQ(JumpOffset(0.25f, 3, 2), 3);  // top of the first of two hops
    EXPECT_FLOAT_EQ(JumpOffset(0.875f, 1, 4), 1); // top of the last of four
    EXPECT_EQ(JumpOffset(0, 5, 3), 0);
    EXPECT_EQ(JumpOffset(1, 5, 3), 0);
}

// --- timing -------------------------------------------------------------------------------------

TEST_F(TweenTest, MadeInAFrameItFirstMovesInTheNext) {
    Step();
    auto* hook = node->Add<Hook>();
    Tween t;
    // The tween is made from inside a component update, in the middle of the second frame, so the
    // test sees whether that frame's 0.25 s counts for it.
    hook->fn = [&] { t = Tweens::MoveX(node, 10, 1).Ease(Ease::Linear); };
    Step(0.25); // created in OnUpdate of this frame: not advanced yet
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(t.Elapsed(), 0);
    Step(0.25);
    EXPECT_NEAR(X(), 2.5f, 1e-5f);
}

TEST_F(TweenTest, StartValuesAreReadAfterTheDelay) {
    auto t = Tweens::MoveX(node, 10, 1).Ease(Ease::Linear).After(0.5f).AtStart(Rec("start"));
    Step(0.25);
    EXPECT_TRUE(events.empty());
    node->SetLocalPositionX(6); // moved during the delay: the tween starts from here
    Step(0.25);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(X(), 6);
    // Half of the one-second run from 6 to 10 gives 8; reading the start when the tween was made
    // would give 5.
    Step(0.5);
    EXPECT_NEAR(X(), 8, 1e-5f);
    // Elapsed leaves the delay out, while Duration includes it: 0.5 + 1.
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(t.Duration(), 1.5f);
}

TEST_F(TweenTest, OffsetSpeedAndStartAtForms) {
    node->SetLocalPosition({3, 0, 0});
    Node* b = node->GetScene()->CreateNode("b");
    Node* c = node->GetScene()->CreateNode("c");
    auto offset = Tweens::MoveX(node, 2, 0.5f).ByOffset();
    auto speed = Tweens::Move(b, Vec2{3, 4}, 10).AsSpeed().Ease(Ease::Linear); // distance 5 at 10/s
    Tweens::Scale(c, 1, 0.5f).StartAt(0.f).Ease(Ease::Linear);
    Step(0.125);
    // The 0.125 s step is a quarter of both runs, as the speed form turns distance 5 at 10 per
    // second into 0.5 s; b's x is therefore 3 * 0.25.
    EXPECT_NEAR(c->LocalScale().x, 0.25f, 1e-6f);
    EXPECT_NEAR(b->LocalPosition().x, 3 * 0.25f, 1e-5f);
    Step(0.125, 3);
    EXPECT_EQ(X(), 5);
    EXPECT_EQ(b->LocalPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(c->LocalScale(), Vec3::One());
    EXPECT_FALSE(speed.IsActive());
    EXPECT_FALSE(offset.IsActive());

    // An offset rotation and an offset value.
    float v = 0;
    Tweens::Value(node->Life(), 10.f, -4.f, 0.25f, [&](float x) { v = x; }).ByOffset();
    Tweens::Rotate(node, 90, 0.25f).ByOffset();
    // Set after Rotate was called but before its first frame, so it counts as the start: 45 + 90 =
    // 135.
    node->SetLocalRotationZ(45);
    Step(0.25, 2);
    EXPECT_EQ(v, 6);
    EXPECT_EQ(node->LocalEuler().z, 135);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TweenTest, RotationTakesTheShortWayOrTheFullTurn) {
    Node* full = node->GetScene()->CreateNode("full");
    node->SetLocalRotationZ(350);
    // The short way from 350 to 10 is 20 degrees up to 370. The last frame must write 10 as asked,
    // not the equivalent 370.
    Tweens::Rotate(node, 10, 1).Ease(Ease::Linear);
    Tweens::Rotate(full, 720, 1, RotateMode::Full).Ease(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(node->LocalEuler().z, 360, 1e-4f); // through 360, not back through 180
    EXPECT_NEAR(full->LocalEuler().z, 360, 1e-4f);
    Step(0.5);
    EXPECT_EQ(node->LocalEuler().z, 10);
    EXPECT_EQ(full->LocalEuler().z, 720);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
    float game = 0, real = 0;
    Tweens::Value(node->Life(), 0.f, 1.f, 0.5f, [&](float x) { game = x; }).Ease(Ease::Linear);
    Tweens::Value(node->Life(), 0.f, 1.f, 0.5f, [&](float x) { real = x; }).Ease(Ease::Linear).RealTime();
    ctx.clock->SetTimeScale(0);
    Step(0.25, 3);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    ctx.clock->SetTimeScale(2);
    Step(0.125);
    EXPECT_NEAR(game, 0.5f, 1e-6f);
}

TEST_F(TweenTest, BothTweensOnOnePropertyRunAndTheLaterWriteWins) {
    auto a = Tweens::MoveX(node, 10, 1).Ease(Ease::Linear);
    auto b = Tweens::MoveX(node, -10, 1).Ease(Ease::Linear);
    Step(0.5);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    // b started after a wrote 5 in the same frame, so it runs 5 -> -10.
    EXPECT_NEAR(X(), -2.5f, 1e-5f);
    // a keeps the start value 0 it read in its first frame, so once b is gone it writes 7.5 and
    // does not continue from -2.5.
    b.Kill();
    Step(0.25);
    EXPECT_NEAR(X(), 7.5f, 1e-5f);
}

// --- sequences ----------------------------------------------------------------------------------

// Every kind of item, with the sequence time at which each event is due:
//   A [0, 1]  B [0, 0.5] (With A)  c1 at 1 (Call)  wait to 1.5  C [1.5, 2]  D [0.25, 0.75] (At)  c2 at 0.6
class SequenceTiming : public TweenTest {
protected:
    Tween seq;
    void Build() {
        auto child = [&](const char* name, float d) {
            return Tweens::Value(node->Life(), 0.f, 1.f, d, [](float) {})
                .AtStart(Rec(std::string(name) + ".start"))
                .AtComplete(Rec(std::string(name) + ".end"));
        };
        seq = Tweens::Sequence(node->Life());
        // Then places an item at the current end of the sequence, and With at the start of the
        // item before. B is shorter than A, yet the Call still lands at 1, and Wait moves the end
        // to 1.5, where C goes. At and CallAt take absolute times, so D and c2 may be added last
        // and still fire early.
        seq.Then(child("A", 1))
            .With(child("B", 0.5f))
            .Call(Rec("c1"))
            .Wait(0.5f)
            .Then(child("C", 0.5f))
            .At(0.25f, child("D", 0.5f))
            .CallAt(0.6f, Rec("c2"))
            .AtComplete(Rec("seq.end"));
    }
    // Sorted by due time. Items due together keep the order in which they were added: A.start
    // before B.start at 0, and A.end before c1 at 1.
    const std::vector<std::string> expected = {"A.start", "B.start", "D.start", "B.end", "c2",     "D.end",
                                               "A.end",   "c1",      "C.start", "C.end", "seq.end"};
};

TEST_F(SequenceTiming, SmallStepsFireEachItemOnceInOrder) {
    Build();
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    std::vector<std::pair<std::string, float>> timed;
    // Stamps the events that arrived since the last update with the sequence time of this frame;
    // the loop is needed because one frame can bring several, such as A.end and c1.
    seq.EveryUpdate([&] {
        while (timed.size() < events.size())
            timed.emplace_back(events[timed.size()], seq.Elapsed());
    });
    RunFor(2.5);
    EXPECT_EQ(events, expected);
    // Each fired in the frame that reached its time.
    const float due[] = {0, 0, 0.25f, 0.5f, 0.6f, 0.75f, 1, 1, 1.5f, 2};
    // seq.end is left out, as due has no entry for it. The bounds allow an event to come up to one
    // frame late, but not early.
    for (std::size_t i = 0; i + 1 < expected.size() && i < timed.size(); ++i) {
        EXPECT_GE(timed[i].second, due[i] - 1e-4f) << timed[i].first;
        EXPECT_LT(timed[i].second, due[i] + 1.f / 60 + 1e-4f) << timed[i].first;
    }
}

TEST_F(SequenceTiming, OneLongFrameFiresTheSameItemsInTheSameOrder) {
    Build();
    Step(5);
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTiming, AMidSizedFrameFiresWhatItCrosses) {
    Build();
    // Crosses c2 at 0.6 but not D.end at 0.75. The second step reaches 1.4 and adds D.end, A.end
    // and c1, which makes 8; C.start waits for 1.5.
    Step(0.7);
    EXPECT_EQ(events, (std::vector<std::string>{"A.start", "B.start", "D.start", "B.end", "c2"}));
    Step(0.7);
    EXPECT_EQ(events.size(), 8u);
}

TEST_F(TweenTest, ChildrenStartFromWhereTheEarlierOnesLeftTheTarget) {
    auto seq = Tweens::Sequence(node);
    seq.Then(Tweens::MoveX(node, 4, 1).Ease(Ease::Linear))
        .Then(Tweens::MoveX(node, 2, 1).ByOffset().Ease(Ease::Linear));
    Step(0.5, 3);
    EXPECT_NEAR(X(), 5, 1e-5f);
    Step(0.5);
    EXPECT_EQ(X(), 6);
}

TEST_F(TweenTest, LeadShiftsEverythingLater) {
    auto seq = Tweens::Sequence(node->Life());
    // Lead is called after the items were added and still moves them: A now runs from 0.5 to 1.5
    // and the call waits at 1.5. At 0.75 s A is a quarter done, so x = 1.
    seq.Then(Tweens::MoveX(node, 4, 1).Ease(Ease::Linear).AtStart(Rec("A"))).Call(Rec("call")).Lead(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Step(0.25);
    EXPECT_TRUE(events.empty());
    Step(0.5);
    EXPECT_EQ(events, std::vector<std::string>{"A"});
    EXPECT_NEAR(X(), 1, 1e-5f);
    Step(0.75);
    EXPECT_EQ(events, (std::vector<std::string>{"A", "call"}));
}

TEST_F(TweenTest, AnEmptySequenceEndsAtItsFirstAdvance) {
    // An empty sequence has no length but stays active until a frame advances it, which leaves
    // time to add callbacks. The kill callback runs after a normal end as well.
    auto seq = Tweens::Sequence(node->Life()).AtComplete(Rec("end")).AtKill(Rec("kill"));
    EXPECT_TRUE(seq.IsActive());
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"end", "kill"}));
    EXPECT_FALSE(seq.IsActive());

    events.clear();
    Tweens::Sequence(node->Life()).Call(Rec("only")).AtComplete(Rec("end"));
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"only", "end"}));
}

TEST_F(TweenTest, NestedSequencesKeepTimeOrderInOneLongFrame) {
    auto inner = Tweens::Sequence(node->Life());
    // Inner times: A from 0 to 0.5, the call at 0.5, then B's 0.25 s delay and its start at 0.75,
    // ending at 1.25. The outer Call lands at 1.25 and With joins it there, so the scale ends at
    // 1.35.
    inner.Then(Tweens::MoveX(node, 1, 0.5f).AtStart(Rec("A.start")).AtComplete(Rec("A.end")))
        .Call(Rec("inner.call"))
        .Then(Tweens::MoveY(node, 1, 0.5f).After(0.25f).AtStart(Rec("B.start")));
    auto outer = Tweens::Sequence(node->Life());
    outer.CallAt(0.6f, Rec("outer.0.6"))
        .At(0, inner) // the outer call falls between the inner sequence's own events
        .Call(Rec("outer.end"))
        .With(Tweens::ScaleX(node, 2, 0.1f).AtStart(Rec("C.start")));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.35f);
    // One 3 s frame covers everything, so outer.0.6 comes between inner.call and B.start only if
    // the inner sequence is not run to its end in one go.
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"A.start", "A.end", "inner.call", "outer.0.6", "B.start", "outer.end",
                                                "C.start"}));
    EXPECT_EQ(node->LocalPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(node->LocalScale().x, 2);
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusedItsSlot) {
    auto first = Tweens::MoveX(node, 1, 0.1f);
    Step(0.25);
    EXPECT_FALSE(first.IsActive());
    auto second = Tweens::MoveY(node, 1, 1);
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first == second);
}

// --- loops --------------------------------------------------------------------------------------

TEST_F(TweenTest, WrapLoopsRestartAndEndOnTheTarget) {
    int loops = 0;
    // Repeat counts all passes, so 3 means three in total, and AtLoop runs at the two ends between
    // them, not at the final one. A wrapping loop finishes on 4 and does not jump back to 0.
    auto t = Tweens::MoveX(node, 4, 1).Ease(Ease::Linear).Repeat(3).AtLoop([&] { ++loops; }).AtComplete(Rec("end"));
    EXPECT_FLOAT_EQ(t.Duration(), 3);
    Step(0.25, 5); // 1.25: second pass
    EXPECT_NEAR(X(), 1, 1e-5f);
    EXPECT_EQ(loops, 1);
    Step(0.25, 7); // 3.0
    EXPECT_EQ(X(), 4);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(events, std::vector<std::string>{"end"});
}

TEST_F(TweenTest, PingPongComesBackAndAnEvenCountEndsOnTheStart) {
    node->SetLocalPositionX(1);
    auto t = Tweens::MoveX(node, 5, 1).Ease(Ease::Linear).Repeat(2, LoopMode::PingPong);
    Step(0.25, 3);
    EXPECT_NEAR(X(), 4, 1e-5f);
    Step(0.25, 2); // 1.25: on the way back
    EXPECT_NEAR(X(), 4, 1e-5f);
    Step(0.25, 3);
    EXPECT_EQ(X(), 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, InfiniteLoopsKeepGoingAndLongFramesCrossSeveralPasses) {
    int loops = 0;
    auto t = Tweens::MoveX(node, 10, 1).Ease(Ease::Linear).Repeat(-1, LoopMode::PingPong).AtLoop([&] { ++loops; });
    EXPECT_EQ(t.Duration(), -1);
    RunFor(10.25, 0.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(loops, 10);
    EXPECT_NEAR(X(), 2.5f, 1e-4f); // pass 10 runs forward again
    Step(2.5);                     // 12.75: crosses two more ends, now going back
    EXPECT_EQ(loops, 12);
    // Pass 12 is even, and even passes run forward, so 0.75 of the way gives 7.5.
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
}

TEST_F(TweenTest, LoopingSequencesReplayTheirChildrenAndCalls) {
    int calls = 0;
    auto seq = Tweens::Sequence(node->Life());
    seq.Then(Tweens::MoveX(node, 1, 0.5f).Ease(Ease::Linear))
        .Then(Tweens::MoveX(node, 3, 0.5f).Ease(Ease::Linear))
        .CallAt(0.75f, [&] { ++calls; })
        .Repeat(3);
    Step(0.25, 5); // 1.25: second pass, first child halfway
    // On replay the first child starts again from the 0 it read in pass one, although x stood at 3
    // when that pass ended.
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    EXPECT_EQ(calls, 1);
    Step(0.25, 2); // 1.75
    EXPECT_NEAR(X(), 2, 1e-5f);
    EXPECT_EQ(calls, 2);
    Step(0.25, 5);
    EXPECT_EQ(X(), 3);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(seq.IsActive());

    // A ping-pong sequence plays its children backwards on the way back.
    node->SetLocalPositionX(0);
    auto pp = Tweens::Sequence(node->Life());
    pp.Then(Tweens::MoveX(node, 1, 0.5f).Ease(Ease::Linear))
        .Then(Tweens::MoveX(node, 3, 0.5f).Ease(Ease::Linear))
        .Repeat(2, LoopMode::PingPong);
    Step(0.25, 5); // 1.25 = back at sequence time 0.75
    EXPECT_NEAR(X(), 2, 1e-5f);
    Step(0.25, 2); // 1.75 = back at 0.25
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    Step(0.25);
    EXPECT_EQ(X(), 0);
}

// --- kill and complete --------------------------------------------------------------------------

TEST_F(TweenTest, KillAndCompleteRunTheirCallbacksAsTabled) {
    enum class Action { Kill, Complete, KillTrue, RunOut, OwnerEnds };
    struct Row {
        const char* name;
        Action action;
        std::vector<std::string> callbacks;
        float value; // of the child at the end
    };
    // Completing fires the pending calls in time order, with the child's end among them, then the
    // sequence's end callback, then the kill callbacks, child before sequence. c05 is included
    // because the test acts at 0.25 s, before that call was due.
    const std::vector<std::string> completed = {"c05", "A.end", "c10", "end", "A.kill", "kill"};
    // A plain kill leaves the value at 0.25 and still runs the kill callbacks; the end of the
    // owner runs none at all.
    const Row rows[] = {
        {"Kill", Action::Kill, {"A.kill", "kill"}, 0.25f}, {"Complete", Action::Complete, completed, 1},
        {"Kill(true)", Action::KillTrue, completed, 1},    {"run out", Action::RunOut, completed, 1},
        {"owner ends", Action::OwnerEnds, {}, 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        events.clear();
        Lifetime owner;
        float v = 0;
        auto seq = Tweens::Sequence(owner);
        seq.Then(Tweens::Value(owner, 0.f, 1.f, 1.f, [&](float x) { v = x; })
                     .Ease(Ease::Linear)
                     .AtComplete(Rec("A.end"))
                     .AtKill(Rec("A.kill")))
            .CallAt(0.5f, Rec("c05"))
            .Call(Rec("c10"))
            .AtComplete(Rec("end"))
            .AtKill(Rec("kill"));
        Step(0.25);
        switch (row.action) {
        case Action::Kill:
            seq.Kill();
            break;
        case Action::Complete:
            seq.Complete();
            break;
        case Action::KillTrue:
            seq.Kill(true);
            break;
        case Action::RunOut:
            Step(0.25, 4);
            break;
        case Action::OwnerEnds:
            owner.End();
            break;
        }
        Step(0.25, 4);
        EXPECT_EQ(events, row.callbacks);
        EXPECT_EQ(v, row.value);
        EXPECT_FALSE(seq.IsActive());
        // A dead handle ignores everything.
        seq.Kill();
        seq.Complete();
        seq.Pause();
        EXPECT_EQ(events, row.callbacks);
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TweenTest, CompleteBeforeTheStartAndOnInfiniteLoops) {
    // Still in its delay: the start is read at Complete and the end written.
    node->SetLocalPositionX(2);
    auto t = Tweens::MoveX(node, 3, 1).ByOffset().After(5).AtStart(Rec("start")).AtComplete(Rec("end"));
    // The start is read now, x = 2, so the offset target is 5. The start callback is skipped,
    // since the tween never began by playing.
    t.Complete();
    EXPECT_EQ(X(), 5);
    EXPECT_EQ(events, std::vector<std::string>{"end"});

    // On its way back, an endless ping-pong completes as one forward pass.
    node->SetLocalPositionX(0);
    auto pp = Tweens::MoveX(node, 8, 1).Repeat(-1, LoopMode::PingPong);
    // 1.5 s is halfway through the second pass, so x is below 8. Complete goes to 8, the far end,
    // and not to 0 where that pass was heading.
    Step(0.25, 6);
    EXPECT_LT(X(), 8);
    pp.Complete();
    EXPECT_EQ(X(), 8);
    EXPECT_FALSE(pp.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnTween) {
    Tween t;
    t = Tweens::MoveX(node, 10, 1).Ease(Ease::Linear).EveryUpdate([&] {
        if (t.Elapsed() >= 0.5f) t.Kill();
    });
    t.AtComplete(Rec("end")).AtKill(Rec("kill"));
    Step(0.25, 4);
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
    EXPECT_NEAR(X(), 5, 1e-5f);

    events.clear();
    Tween u;
    u = Tweens::MoveX(node, 20, 1).EveryUpdate([&] {
        events.push_back("update");
        u.Complete();
    });
    u.AtComplete(Rec("end")).AtKill(Rec("kill"));
    Step(0.25, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"update", "end", "kill"}));
    EXPECT_EQ(X(), 20);
}

TEST_F(TweenTest, ACompletionCallbackMayStartATweenOnTheSameNode) {
    Tween second;
    Tweens::MoveX(node, 1, 0.5f).AtComplete([&] { second = Tweens::MoveX(node, 0, 0.5f).Ease(Ease::Linear); });
    Step(0.25, 2);
    EXPECT_EQ(X(), 1); // the new tween waits for the next frame
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(second.Elapsed(), 0);
    Step(0.25);
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    Step(0.25);
    EXPECT_EQ(X(), 0);
}

TEST_F(TweenTest, ADestroyedTargetIsNeverWrittenAgain) {
    Node* doomed = node->GetScene()->CreateNode("doomed");
    auto t = Tweens::MoveX(doomed, 10, 1).AtKill(Rec("kill")).AtComplete(Rec("end"));
    Step(0.25);
    doomed->Destroy();
    Step(0.25, 8); // freed at the end of the first frame; a write after would be a use after free
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());

    // Inside a sequence, the dead child drops out and the rest goes on.
    Node* gone = node->GetScene()->CreateNode("gone");
    auto seq = Tweens::Sequence(node->Life());
    // The children have different owners: the sequence and its second child live with node, the
    // first with gone. Destroying gone removes that child, but the call stays at 1 s.
    seq.Then(Tweens::MoveX(gone, 5, 1)).With(Tweens::MoveX(node, 5, 1).Ease(Ease::Linear)).Call(Rec("call"));
    Step(0.25);
    gone->Destroy();
    Step(0.25, 4);
    EXPECT_EQ(X(), 5);
    EXPECT_EQ(events, std::vector<std::string>{"call"});
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TweenTest, BindToEndsTheTweenWithThatLifetime) {
    Lifetime extra;
    float v = 0;
    // BindTo adds extra next to the node that owns the tween, so the tween stops while the node
    // lives on, with v left at 0.25.
    auto t = Tweens::Value(node->Life(), 0.f, 1.f, 1.f, [&](float x) { v = x; }).Ease(Ease::Linear).BindTo(extra);
    Step(0.25);
    extra.End();
    Step(0.25);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(v, 0.25f, 1e-6f);
}

TEST_F(TweenTest, KillAllOfAnOwner) {
    Node* other = node->GetScene()->CreateNode("other");
    auto a = Tweens::MoveX(node, 1, 1);
    auto b = Tweens::MoveY(node, 1, 1);
    auto c = Tweens::MoveX(other, 1, 1);
    // The true completes the tweens, so both axes jump to 1 without a frame having run; other has
    // its own Lifetime and is untouched.
    ctx.tweens->KillAll(node->Life(), true);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(node->LocalPosition(), (Vec3{1, 1, 0}));
}

// --- pause and seek -----------------------------------------------------------------------------

TEST_F(TweenTest, SeekPlacesAPausedTweenWithoutCallbacks) {
    int updates = 0, loops = 0;
    auto t = Tweens::MoveX(node, 10, 1)
                 .Ease(Ease::Linear)
                 .Repeat(-1)
                 .AtStart(Rec("start"))
                 .EveryUpdate([&] { ++updates; })
                 .AtLoop([&] { ++loops; });
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // The seek wraps into the pass, 2.25 to 0.25 and x = 2.5, while Elapsed keeps the whole 2.25.
    // It also has to read the start value, as no frame has run yet.
    t.Seek(2.25f); // game time mod the period
    EXPECT_NEAR(X(), 2.5f, 1e-5f);
    EXPECT_NEAR(t.Elapsed(), 2.25f, 1e-6f);
    Step(0.25, 4);
    EXPECT_NEAR(X(), 2.5f, 1e-5f); // paused
    t.Seek(0.75f);
    EXPECT_NEAR(X(), 7.5f, 1e-5f);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(loops, 0);
    EXPECT_TRUE(events.empty());
    t.Resume();
    // Resuming from 0.75 this reaches 1.25, so the loop callback runs for the one end crossed by
    // playing; the ends jumped over by Seek did not count.
    Step(0.5);
    EXPECT_NEAR(X(), 2.5f, 1e-4f);
    EXPECT_EQ(loops, 1);

    // Ping-pong wraps to the way back.
    node->SetLocalPositionX(0);
    auto pp = Tweens::MoveX(node, 8, 1).Ease(Ease::Linear).Repeat(-1, LoopMode::PingPong);
    pp.Pause();
    pp.Seek(3.25f);
    EXPECT_NEAR(X(), 6, 1e-5f);
}

TEST_F(TweenTest, SeekOnASequencePlacesEveryChild) {
    Node* other = node->GetScene()->CreateNode("other");
    auto seq = Tweens::Sequence(node->Life());
    seq.Then(Tweens::MoveX(node, 1, 1).Ease(Ease::Linear))
        .Then(Tweens::MoveX(node, 3, 1).Ease(Ease::Linear))
        .Then(Tweens::ScaleX(other, 2, 1).Ease(Ease::Linear))
        .CallAt(0.75f, Rec("call"));
    seq.Pause();
    // The second child starts where the first ends, so x is halfway from 1 to 3. The third has not
    // begun and shows its start scale 1.
    seq.Seek(1.5f);
    EXPECT_NEAR(X(), 2, 1e-5f);
    EXPECT_EQ(other->LocalScale().x, 1);
    seq.Seek(2.5f);
    EXPECT_EQ(X(), 3);
    EXPECT_NEAR(other->LocalScale().x, 1.5f, 1e-5f);
    seq.Seek(0.5f); // back: later children show their start values again
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    EXPECT_EQ(other->LocalScale().x, 1);
    EXPECT_TRUE(events.empty());
    seq.Resume();
    // Playing from 0.5 to 1 crosses the call at 0.75, which fires now although earlier seeks had
    // passed it.
    Step(0.25, 2);
    EXPECT_EQ(events, std::vector<std::string>{"call"});
    EXPECT_NEAR(X(), 1, 1e-5f);
}

// --- misuse -------------------------------------------------------------------------------------

TEST_F(TweenTest, MisuseIsLoggedAndIgnored) {
    struct Row {
        const char* expectedLog;
        std::function<void()> act;
    };
    auto seq = Tweens::Sequence(node->Life());
    auto child = Tweens::MoveX(node, 1, 1);
    seq.Then(child);
    auto started = Tweens::MoveY(node, 1, 1);
    auto running = Tweens::Sequence(node->Life()).Wait(1);
    // Gives the rows their states: child sits in a sequence, started runs alone and running is a
    // sequence that has begun. Without this frame none of them would count as started.
    Step();
    const Row rows[] = {
        {"Tween.Then failed, the tween is not a sequence", [&] { started.Then(Tweens::MoveX(node, 1, 1)); }},
        {"Tween.Then failed, the child tween has started", [&] { Tweens::Sequence(node->Life()).Then(started); }},
        {"Tween.With failed, the child tween is already in a sequence",
         [&] { Tweens::Sequence(node->Life()).With(child); }},
        {"Tween.Call failed, the sequence has started", [&] { running.Call([] {}); }},
        {"Tween.Then failed, a sequence cannot contain itself",
         [&] {
             auto s = Tweens::Sequence(node->Life());
             s.Then(s);
         }},
        {"Tween.Kill failed, the tween is inside a sequence", [&] { child.Kill(); }},
        {"Tween.Seek failed, the tween is inside a sequence", [&] { child.Seek(0.5f); }},
        {"Tween.StartAt failed, the value does not fit", [&] { Tweens::MoveX(node, 1, 1).StartAt(Color::White()); }},
        {"Tweens.Move failed, no node", [&] { Tweens::Move(nullptr, Vec3{}, 1); }},
        {"a child tween cannot loop forever",
         [&] { Tweens::Sequence(node->Life()).Then(Tweens::MoveX(node, 1, 1).Repeat(-1)); }},
    };
    for (const Row& row : rows) {
        logs.Clear();
        row.act();
        EXPECT_TRUE(logs.Contains(row.expectedLog, LogLevel::Error)) << row.expectedLog << "\n" << logs.Dump();
    }
    EXPECT_TRUE(child.IsActive()); // the refused kill did nothing
    // A default Tween refers to nothing; the setters still return something to chain on, and each
    // call is ignored.
    Tween none;
    none.Ease(Ease::Linear).After(1).Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheTweenGoesOn) {
    Tweens::MoveX(node, 1, 0.5f).AtStart([] { throw std::runtime_error("boom"); }).AtComplete(Rec("end"));
    Step(0.25, 2);
    EXPECT_TRUE(logs.Contains("callback threw: boom", LogLevel::Error)) << logs.Dump();
    // The throw comes from the start callback, so reaching the end callback and x = 1 in two
    // frames shows that the tween was neither stopped nor delayed.
    EXPECT_EQ(events, std::vector<std::string>{"end"});
    EXPECT_EQ(X(), 1);
}

} // namespace
} // namespace Engine
