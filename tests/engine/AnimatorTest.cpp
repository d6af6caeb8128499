// Frame player, state animator and skeleton placeholder timing.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlayer.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Gives each test its own context with an empty scene and two shared assets: the frames "spin"
// (f0, f1, f2) and the skeleton "hero" (idle 1 s, jump 0.5 s, picture f1). scope holds a reference
// to ctx, so it must stay declared after it. The constructor body runs once all members exist,
// which is why the assets can be added there.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::SetConsoleEnabled(false);
        scene = ctx.scenes->CreateEmpty("Test");
        FramesAsset frames;
        frames.name = "spin";
        for (const char* n : {"f0", "f1", "f2"}) {
            SpriteAsset s;
            s.name = n;
            frames.sprites.push_back(ctx.assets->AddSprite(s));
        }
        ctx.assets->AddFrames(frames);
        SkeletonAsset hero;
        hero.name = "hero";
        hero.picture = "f1";
        hero.animations = {{"idle", 1.0f}, {"jump", 0.5f}};
        hero.size = {200, 100};
        ctx.assets->AddSkeleton(hero);
    }
    // Advances the context by n frames of exactly 1/60 s, so the tests count time in steps: 6 are
    // 0.1 s and 30 are 0.5 s.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }
    int Sprite(const char* name) { return ctx.assets->FindSprite(name); }

    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Scene* scene = nullptr;
};

TEST_F(AnimatorTest, FramePlayerShowsFrameIAtIOverFps) {
    Node* n = scene->CreateNode("icon");
    auto* sprite = n->Add<SpriteVisual>();
    // The node is off while the player is added and set up, because playing begins on enable and
    // would otherwise start before the frames and the rate are known.
    n->SetActive(false);
    auto* player = n->Add<FramePlayer>();
    ASSERT_TRUE(player->SetFrames("spin"));
    player->SetFps(10); // a frame every 6 steps of 1/60 s
    n->SetActive(true); // plays on enable
    EXPECT_EQ(sprite->SpriteId(), Sprite("f0"));
    // Steps add up from row to row: after 5, 6, 12, 18 and 30 steps the frame index is steps / 6
    // modulo 3, which gives 0, 1, 2, 0 and 2. The first two rows sit on either side of a frame
    // change.
    const struct {
        int steps;
        const char* shown;
    } looping[] = {{5, "f0"}, {1, "f1"}, {6, "f2"}, {6, "f0"}, {12, "f2"}};
    for (auto& row : looping) {
        Steps(row.steps);
        EXPECT_EQ(sprite->SpriteId(), Sprite(row.shown)) << "after " << ctx.clock->Frame() << " frames";
    }

    // Once through: the last frame stays and onFinished fires once.
    int finished = 0;
    auto sub = player->onFinished.Connect(n->Life(), [&] { ++finished; });
    player->SetLoop(false);
    player->Play();
    // Three frames of 6 steps last 18 steps. After 17 the last frame is showing but its time is
    // not up, so the player still counts as playing; the next step ends it.
    Steps(17);
    EXPECT_EQ(sprite->SpriteId(), Sprite("f2"));
    EXPECT_TRUE(player->IsPlaying());
    Steps(1);
    EXPECT_FALSE(player->IsPlaying());
    // Time running on after the end must neither fire the signal again nor change the sprite.
    Steps(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite->SpriteId(), Sprite("f2"));

    // Re-enabling starts over.
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(sprite->SpriteId(), Sprite("f0"));
    EXPECT_TRUE(player->IsPlaying());

    // An unknown name is refused with a false result and an error line that quotes it.
    EXPECT_FALSE(player->SetFrames("nope"));
    EXPECT_TRUE(logs.Contains("unknown frames \"nope\"", LogLevel::Error));
}

// Each key is a time in seconds and a value. A track with a path drives the child of that name,
// one without drives the animator's own node. Show leads to Idle, which loops; Click has neither
// tracks nor a next state, so it just runs out.
const char* Bubble = R"([
  {"name": "Show", "duration": 0.5, "next": "Idle", "tracks": [
     {"property": "scale", "keys": [[0, [0, 0]], [0.5, [1, 1]]]},
     {"path": "icon", "property": "alpha", "keys": [[0, 0], [0.25, 1]]},
     {"path": "icon", "property": "sprite", "keys": [[0, "f0"], [0.25, "f2"]]},
     {"path": "glow", "property": "active", "keys": [[0, false], [0.4, true]]}]},
  {"name": "Idle", "duration": 1, "loop": true, "tracks": [
     {"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 2]], [1, [0, 0]]]},
     {"property": "rotation", "keys": [[0, 0], [1, 90]]}]},
  {"name": "Click", "duration": 0.2}
])";

TEST_F(AnimatorTest, StateAnimatorTracksEndSignalAndNextState) {
    Node* root = scene->CreateNode("bubble");
    root->SetLocalPosition({5, 5, 3});
    auto* icon = root->CreateChild("icon")->Add<SpriteVisual>();
    Node* glow = root->CreateChild("glow");
    root->SetActive(false);
    auto* anim = root->Add<StateAnimator>();
    ASSERT_TRUE(anim->LoadStates(Bubble, "test"));
    std::vector<std::string> ended;
    auto sub = anim->onStateEnd.Connect(root->Life(), [&](const std::string& s) { ended.push_back(s); });
    root->SetActive(true); // the first state plays on enable

    EXPECT_EQ(anim->CurrentState(), "Show");
    // The keys at time 0 are applied as soon as the state starts, before any step. A two-number
    // scale key leaves z at 1.
    EXPECT_EQ(root->LocalScale(), (Vec3{0, 0, 1}));
    EXPECT_EQ(icon->Alpha(), 0);
    EXPECT_EQ(icon->SpriteId(), Sprite("f0"));
    EXPECT_FALSE(glow->IsActiveSelf());

    // Numbers blend linearly between keys: 0.1 of 0.5 s gives a scale of 0.2, and 0.1 of 0.25 s
    // gives an alpha of 0.4.
    Steps(6); // 0.1 s
    EXPECT_NEAR(root->LocalScale().x, 0.2f, 1e-4);
    EXPECT_NEAR(icon->Alpha(), 0.4f, 1e-4);
    // Sprite and active keys do not blend. They switch when their time is reached: the sprite at
    // 0.25 s, the glow at 0.4 s.
    Steps(9); // 0.25 s
    EXPECT_EQ(icon->SpriteId(), Sprite("f2"));
    EXPECT_FALSE(glow->IsActiveSelf());
    Steps(9); // 0.4 s
    EXPECT_TRUE(glow->IsActiveSelf());
    // 29 steps in all, one short of the 0.5 s duration, so the end must not have been signalled
    // yet.
    Steps(5);
    EXPECT_EQ(anim->CurrentState(), "Show");
    EXPECT_TRUE(ended.empty());
    Steps(1); // 0.5 s: end values, the signal, then the next state at its start
    EXPECT_EQ(ended, (std::vector<std::string>{"Show"}));
    EXPECT_EQ(root->LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(anim->CurrentState(), "Idle");
    EXPECT_EQ(root->LocalPosition(), (Vec3{0, 0, 3})); // [x, y] keys keep z

    // Halfway through Idle: y is at its middle key of 2, and rotation is at half of 90 degrees.
    Steps(30);
    EXPECT_NEAR(root->LocalPosition().y, 2, 1e-3);
    EXPECT_NEAR(root->LocalEuler().z, 45, 1e-2);
    // 75 steps are 1.25 s, which wraps to 0.25 s in the one second loop. That is halfway from y 0
    // to y 2, hence 1.
    Steps(45); // 1.25 s into the loop
    EXPECT_NEAR(root->LocalPosition().y, 1, 1e-3);
    EXPECT_EQ(ended.size(), 1u); // loops do not end
    EXPECT_TRUE(anim->IsPlaying());

    // A handler that plays another state wins over "next".
    auto swap = anim->onStateEnd.Connect(root->Life(), [&](const std::string& s) {
        // Runs inside the end signal of Show, whose next state is Idle. The animator must keep the
        // state chosen here and not move on to Idle afterwards.
        if (s == "Show") anim->Play("Click");
    });
    // Playing over the running Idle does not report Idle as ended, as the list of ended states
    // below shows.
    anim->Play("Show");
    Steps(30);
    EXPECT_EQ(anim->CurrentState(), "Click");
    // 12 steps are Click's full 0.2 s. With no next state it stays the current one but stops
    // playing.
    Steps(12);
    EXPECT_EQ(ended, (std::vector<std::string>{"Show", "Show", "Click"}));
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->CurrentState(), "Click");

    // Checked before the deliberate mistake that follows, which logs and leaves the current state
    // as it was.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    EXPECT_FALSE(anim->Play("Hide"));
    EXPECT_EQ(anim->CurrentState(), "Click");
    EXPECT_TRUE(logs.Contains("no state \"Hide\""));
}

TEST_F(AnimatorTest, StateAnimatorRejectsBadDataWithALogLine) {
    auto* anim = scene->CreateNode("a")->Add<StateAnimator>();
    // states is how many states survive the load. Text that is no array or a state without a name
    // leaves none; a bad track costs only the track, so its state remains. The last two rows have
    // key times that run backwards and keys that mix two and three numbers.
    const struct {
        const char* json;
        int states;
        const char* log;
    } rows[] = {
        {"not json", 0, "is not a JSON array"},
        {R"([{"duration": 1}])", 0, "without a name"},
        {R"([{"name": "A", "tracks": [{"property": "colour", "keys": [[0, 1]]}]}])", 1, "bad \"colour\" track"},
        {R"([{"name": "A", "tracks": [{"property": "alpha", "keys": [[0.5, 1], [0.1, 0]]}]}])", 1, "bad \"alpha\""},
        {R"([{"name": "A", "tracks": [{"property": "position", "keys": [[0, [1, 2]], [1, [1, 2, 3]]]}]}])", 1,
         "bad \"position\""},
    };
    // One animator takes all rows in turn. The count stays at 1 over the last three, so a load
    // replaces the earlier states and does not add to them.
    for (auto& row : rows) {
        SCOPED_TRACE(row.json);
        logs.Clear();
        EXPECT_FALSE(anim->LoadStates(row.json, "a.json"));
        EXPECT_EQ(anim->StateCount(), row.states);
        if (row.states) {
            EXPECT_TRUE(anim->FindState("A")->tracks.empty());
        }
        EXPECT_EQ(logs.Errors(), 1) << logs.Dump();
        EXPECT_TRUE(logs.Contains(row.log)) << logs.Dump();
    }
}

TEST_F(AnimatorTest, SkeletonTrackQueuesEntriesAndSignalsEnds) {
    SkeletonTrack track;
    ASSERT_TRUE(track.SetData("hero"));
    std::vector<std::string> events;
    // Records the name with the track's time in hundredths at the moment the signal fires, so
    // "jump@50" means jump ended at 0.5 s.
    auto sub = track.onEntryEnd.Connect(LifetimeToken::Forever(), [&](const std::string& s) {
        events.push_back(s + "@" + std::to_string(static_cast<int>(track.Time() * 100)));
    });
    ASSERT_TRUE(track.Play("jump", false));
    ASSERT_TRUE(track.Queue("idle", true, 0.25f));
    const struct {
        float dt;
        const char* current;
        float time;
        // Running total since the start, not the events of this row alone.
        int eventCount;
    } steps[] = {
        {0.25f, "jump", 0.25f, 0}, {0.25f, "jump", 0.5f, 1}, // ended; idle waits 0.25 s more
        {0.125f, "jump", 0.5f, 1}, {0.25f, "idle", 0.125f, 1}, {1.0f, "idle", 0.125f, 2}, // one loop end
        {2.0f, "idle", 0.125f, 4},                                                        // two in one advance
    };
    // The table steps are exact in binary, so no rounding blurs the boundaries. After jump ends,
    // 0.125 s of the 0.25 s wait passes with jump held at its end; the next 0.25 s uses up the
    // rest and leaves 0.125 s for idle.
    for (auto& s : steps) {
        track.Advance(s.dt);
        EXPECT_EQ(track.Current(), s.current);
        EXPECT_NEAR(track.Time(), s.time, 1e-5);
        EXPECT_EQ(static_cast<int>(events.size()), s.eventCount);
    }
    // A loop end is signalled with the time already wrapped to 0, while a one-shot entry is
    // signalled at its full length.
    EXPECT_EQ(events, (std::vector<std::string>{"jump@50", "idle@0", "idle@0", "idle@0"}));

    // A looping entry hands over to a queued one at its next loop end.
    track.Queue("jump", false, 0);
    // Idle stood at 0.125 s, so this lands exactly on its loop end. Because it hands over to
    // another entry, its time reads 1 s in the signal and not 0.
    track.Advance(0.875f);
    EXPECT_EQ(track.Current(), "jump");
    EXPECT_NEAR(track.Time(), 0, 1e-5);
    EXPECT_EQ(events.back(), "idle@100");
    track.Advance(0.5f);
    EXPECT_TRUE(track.IsComplete());

    // Play replaces the entry and the queue; a handler playing drops the rest of the advance.
    track.Play("jump", false);
    track.Queue("idle", false, 0);
    track.Play("idle", false);
    EXPECT_EQ(track.QueuedCount(), 0);
    auto replay = track.onEntryEnd.Connect(LifetimeToken::Forever(), [&](const std::string& s) {
        if (s == "idle") track.Play("jump", false);
    });
    events.clear();
    // Idle ends after 1 s and the handler plays jump. Were the other 4 s spent on jump, it would
    // have ended too and added an event.
    track.Advance(5);
    EXPECT_EQ(events, (std::vector<std::string>{"idle@100"}));
    EXPECT_EQ(track.Current(), "jump");
    EXPECT_NEAR(track.Time(), 0, 1e-5);

    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    EXPECT_FALSE(track.Play("fly", true));
    EXPECT_FALSE(track.Queue("fly", true, 0));
    EXPECT_EQ(track.Current(), "jump");
    EXPECT_EQ(logs.Errors(), 2);
    // Unknown data does not leave the old data in use: idle, which hero has, can no longer be
    // played.
    EXPECT_FALSE(track.SetData("villain"));
    EXPECT_FALSE(track.Play("idle", true));
    EXPECT_TRUE(logs.Contains("no skeleton data \"villain\""));
}

TEST_F(AnimatorTest, SkeletonVisualDrawsItsPictureCaptionedWithTheAnimation) {
    RecordingRenderer rec;
    ctx.renderer = &rec;
    Node* camNode = scene->CreateNode("cam");
    camNode->SetLocalPosition({0, 0, -10});
    camNode->Add<Camera>()->SetClear(CameraClear::None);
    Node* n = scene->CreateNode("portrait");
    auto* sk = n->Add<SkeletonVisual>();
    ASSERT_TRUE(sk->SetData("hero"));
    std::vector<std::string> ended;
    auto sub = sk->onEntryEnd.Connect(n->Life(), [&](const std::string& s) { ended.push_back(s); });
    sk->Play("jump", false);
    sk->Queue("idle", true, 0);
    sk->SetMirror(true);
    Steps(1);
    ASSERT_EQ(rec.Draws().Size(), 1u);
    const RecordedDraw& d = rec.Draws()[0];
    EXPECT_EQ(d.asset, "f1");
    EXPECT_EQ(d.text, "jump");
    EXPECT_TRUE(d.mirrorX);
    // The picture keeps hero's 200 by 100 size around the screen point (360, 640): 260 + 100 and
    // 590 + 50. Mirroring flips the drawing without moving the box.
    EXPECT_EQ(d.Bounds(), (Rect{260, 590, 200, 100}));
    Steps(30); // jump is 0.5 s: it ends in the 30th frame
    EXPECT_EQ(ended, (std::vector<std::string>{"jump"}));
    // Draws are fetched again after the steps, since index 0 now belongs to the newest frame and
    // no longer to the first one.
    EXPECT_EQ(rec.Draws()[0].text, "idle");

    // Without its picture sprite it draws a plain rect named after the skeleton.
    SkeletonAsset bare;
    bare.name = "bare";
    bare.animations = {{"idle", 1}};
    ctx.assets->AddSkeleton(bare);
    // New data drops the animation that was playing. Nothing is played afterwards, so the caption
    // checked below is empty.
    sk->SetData("bare");
    Steps(1);
    EXPECT_EQ(rec.Draws()[0].asset, "bare");
    EXPECT_EQ(rec.Draws()[0].sprite, -1);
    EXPECT_EQ(rec.Draws()[0].text, "");
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

} // namespace
} // namespace Engine
