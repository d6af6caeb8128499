/*
 * Exercises audio playback through an AudioPlayer on a scene node, checking both the player's own
 * state and the event log of the context's silent device. The fixture registers two clips, and
 * each test then issues player calls and advances frames to let time pass. Player calls show up in
 * the device log at once, whereas playback time moves and voices end only while frames are
 * stepped. Later cases cover deactivation, pausing, restarting, node destruction and swapping the
 * device.
 */
#include "engine/audio/Audio.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

using K = AudioEventKind;

// Every test gets a fresh context, so voice numbers, frame numbers and the event log start over.
// The raw pointers are borrowed from that context and are not deleted here.
class AudioTest : public ::testing::Test {
protected:
    Context ctx;
    // Must be declared after ctx: members are built in order and destroyed in reverse, so the
    // scope ends while the context it refers to still exists.
    ContextScope scope{ctx};
    LogCapture logs;
    Node* node = nullptr;
    AudioPlayer* player = nullptr;
    SilentAudioDevice* silent = nullptr;

    void SetUp() override {
        // Turns off console output only; the tests still read messages through logs.
        Log::SetConsoleEnabled(false);
        // Registration order matters: Music, added second, is expected to have id 1. The lengths,
        // 0.5 s for Click and 2 s for Music, are the basis of the timing sums in the tests.
        ctx.assets->AddClip({"Click", "sfx/click.wav", 0.5f, false});
        ctx.assets->AddClip({"Music", "music/main.ogg", 2.f, true});
        node = ctx.scenes->CreateEmpty("Test")->CreateNode("speaker");
        player = node->Add<AudioPlayer>();
        silent = &ctx.audio->Silent();
    }
    // dt is the length of each frame, not the total: Step(0.25, 8) advances two seconds.
    void Step(double dt = 1.0 / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, dt, true);
    }
    // (kind, clip, voice, value) of every recorded event.
    std::vector<std::tuple<K, std::string, int, float>> Recorded() const {
        // Leaves out the frame and loop fields so that a whole sequence can be compared with == in
        // one check.
        std::vector<std::tuple<K, std::string, int, float>> out;
        for (auto& e : silent->Events())
            out.emplace_back(e.kind, e.clip, e.voice, e.value);
        return out;
    }
};

TEST_F(AudioTest, ClipsAreLookedUpByName) {
    auto clip = ctx.audio->FindClip("Music");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "Music");
    EXPECT_EQ(clip->file, "music/main.ogg");
    EXPECT_EQ(clip->length, 2.f);
    EXPECT_EQ(clip->id, 1);
    EXPECT_FALSE(ctx.audio->FindClip("Nope"));
    EXPECT_FALSE(ctx.audio->Clip(7));
    EXPECT_TRUE(ctx.audio->Device()->IsSilent());

    EXPECT_FALSE(player->SetClip("Nope"));
    EXPECT_TRUE(logs.Contains("AudioPlayer.SetClip failed, no clip named \"Nope\" for speaker", LogLevel::Error))
        << logs.Dump();
    // The failed SetClip left the player without a clip, so Play logs an error and nothing reaches
    // the device.
    player->Play();
    EXPECT_TRUE(logs.Contains("AudioPlayer.Play failed, speaker", LogLevel::Error)) << logs.Dump();
    EXPECT_TRUE(silent->Events().empty());
}

TEST_F(AudioTest, TheSilentDeviceLogsEventsAndEndsVoicesAfterTheirLengthInRealTime) {
    ASSERT_TRUE(player->SetClip("Click"));
    player->SetVolume(0.8f);
    // Moves to frame 1 before playing, which is why the Play event below carries frame 1.
    Step();
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ctx.clock->SetTimeScale(0); // playback runs on real time
    Step(1.0 / 60, 15);
    EXPECT_NEAR(player->Time(), 0.25f, 1e-4f);
    // 15 + 14 frames make 29/60 s, just short of the clip's 0.5 s; the next step is the 30th and
    // ends it, at frame 1 + 30 = 31.
    Step(1.0 / 60, 14);
    EXPECT_TRUE(player->IsPlaying());
    Step();
    EXPECT_FALSE(player->IsPlaying()); // 0.5 s of real time have passed
    EXPECT_EQ(player->Time(), 0);
    ASSERT_EQ(silent->Events().size(), 2u);
    const AudioEvent& play = silent->Events()[0];
    EXPECT_EQ(play.frame, 1u);
    EXPECT_EQ(play.kind, K::Play);
    EXPECT_EQ(play.clip, "Click");
    EXPECT_EQ(play.value, 0.8f);
    EXPECT_FALSE(play.loop);
    EXPECT_EQ(silent->Events()[1].kind, K::End);
    EXPECT_EQ(silent->Events()[1].frame, 31u);
    EXPECT_EQ(silent->Events()[1].voice, play.voice);

    // A looping clip plays on, its time wrapping.
    player->SetClip(*ctx.audio->FindClip("Music"));
    player->SetLoop(true);
    player->Play();
    EXPECT_TRUE(silent->Events().back().loop);
    Step(0.25, 21); // 5.25 s
    EXPECT_TRUE(player->IsPlaying());
    // 5.25 s into a 2 s loop is two full rounds plus 1.25 s.
    EXPECT_NEAR(player->Time(), 1.25f, 1e-4f);
}

TEST_F(AudioTest, PlayOnceOverlapsAndVolumeReachesEveryVoice) {
    player->SetClip("Music");
    player->SetVolume(0.5f);
    player->Play();
    // The one-shot's own volume multiplies the player's: 0.5 * 0.5 = 0.25. It gets its own voice,
    // so the music keeps playing.
    player->PlayOnce("Click", 0.5f);
    Step(0.1);
    player->PlayOnce(*ctx.audio->FindClip("Click"));
    EXPECT_EQ(silent->LiveVoices(), 3);
    // Each of these three calls sends one Volume event per live voice, in starting order, hence
    // nine events. A voice keeps its own factor throughout: Click 2 goes to 1 * 0.5, then 0 when
    // muted, then back to 0.5.
    player->SetVolume(1);
    player->SetMute(true);
    player->SetMute(false);
    EXPECT_EQ(Recorded(), (std::vector<std::tuple<K, std::string, int, float>>{
                              {K::Play, "Music", 1, 0.5f},
                              {K::Play, "Click", 2, 0.25f},
                              {K::Play, "Click", 3, 0.5f},
                              {K::Volume, "Music", 1, 1},
                              {K::Volume, "Click", 2, 0.5f},
                              {K::Volume, "Click", 3, 1},
                              {K::Volume, "Music", 1, 0},
                              {K::Volume, "Click", 2, 0},
                              {K::Volume, "Click", 3, 0},
                              {K::Volume, "Music", 1, 1},
                              {K::Volume, "Click", 2, 0.5f},
                              {K::Volume, "Click", 3, 1},
                          }));
    Step(0.1, 4); // 0.5 s: the first click ends, the second has 0.1 s left
    EXPECT_EQ(silent->LiveVoices(), 2);
    Step(0.1);
    EXPECT_EQ(silent->LiveVoices(), 1);
    EXPECT_TRUE(player->IsPlaying());
    // The volume set before a play applies to it; a muted player plays at 0.
    player->SetMute(true);
    player->PlayOnce("Click");
    EXPECT_EQ(silent->Events().back().value, 0);
}

TEST_F(AudioTest, ADeactivatedNodeIsSilent) {
    Node* child = node->CreateChild("child");
    auto* inner = child->Add<AudioPlayer>();
    inner->SetClip("Music");
    inner->SetLoop(true);
    inner->SetPlayOnEnable(true);
    player->SetClip("Music");
    player->Play();
    player->PlayOnce("Click");
    inner->Play();
    // Drops the three Play events so the counts below cover only what follows; the voices
    // themselves stay live.
    silent->ClearEvents();

    node->SetActive(false); // the parent: both players go quiet
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(inner->IsPlaying());
    // Two voices from the outer player, music and click, plus one from the inner.
    EXPECT_EQ(silent->Count(K::Stop), 3);
    EXPECT_EQ(silent->LiveVoices(), 0);
    // Playing on an inactive node is ignored quietly: no event, and no error either, as the check
    // at the end confirms.
    player->Play();
    player->PlayOnce("Click");
    EXPECT_EQ(silent->Count(K::Play), 0);

    node->SetActive(true); // play-on-enable restarts the music, the other stays quiet
    EXPECT_TRUE(inner->IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(silent->Count(K::Play), 1);

    inner->SetEnabled(false);
    EXPECT_FALSE(inner->IsPlaying());
    EXPECT_EQ(silent->LiveVoices(), 0);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(AudioTest, PauseAndPauseAllFreezeTimeAndVoices) {
    player->SetClip("Music");
    player->PlayOnce("Click");
    player->Play();
    Step(0.2, 2);
    player->Pause();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsPaused());
    Step(0.25, 8); // two seconds paused: nothing ends
    EXPECT_NEAR(player->Time(), 0.4f, 1e-5f);
    EXPECT_EQ(silent->LiveVoices(), 2);
    player->Resume();
    // The click had played 0.4 s before the pause, so this 0.25 s step carries it past its 0.5 s
    // end.
    Step(0.25);
    EXPECT_NEAR(player->Time(), 0.65f, 1e-5f);
    EXPECT_EQ(silent->LiveVoices(), 1); // the click had 0.5 s, all heard now

    ctx.audio->SetPausedAll(true);
    Step(0.25, 8);
    EXPECT_NEAR(player->Time(), 0.65f, 1e-5f);
    ctx.audio->SetPausedAll(false);
    Step(0.25, 4);
    EXPECT_NEAR(player->Time(), 1.65f, 1e-5f);
    EXPECT_TRUE(player->IsPlaying());
    // 1.65 + 0.5 = 2.15 s, past the 2 s length.
    Step(0.5);
    EXPECT_FALSE(player->IsPlaying()); // 2 s heard, not looping
    EXPECT_EQ(silent->Count(K::PauseAll), 1);
    EXPECT_EQ(silent->Count(K::ResumeAll), 1);
    // Pausing the player sends one event per voice, here music and click. Pausing everything is a
    // single device event and adds none to this count.
    EXPECT_EQ(silent->Count(K::Pause), 2);
    EXPECT_EQ(silent->Count(K::Resume), 2);
}

TEST_F(AudioTest, PlayRestartsTheMainVoiceAndStopEndsEverything) {
    player->SetClip("Music");
    player->Play();
    Step(0.5);
    player->Play();
    EXPECT_EQ(player->Time(), 0);
    EXPECT_EQ(silent->Count(K::Stop), 1);
    player->PlayOnce("Click");
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    // One stop from the restart, then one each for the new main voice and the click.
    EXPECT_EQ(silent->Count(K::Stop), 3);
    EXPECT_EQ(silent->LiveVoices(), 0);
}

TEST_F(AudioTest, DestroyingTheNodeStopsItsVoices) {
    player->SetClip("Music");
    player->SetLoop(true);
    player->Play();
    node->Destroy();
    Step();
    EXPECT_EQ(silent->LiveVoices(), 0);
    // Exactly one: the later frame step must not stop the same voice again.
    EXPECT_EQ(silent->Count(K::Stop), 1);
}

TEST_F(AudioTest, ANewDeviceTakesOverFromTheOldOne) {
    player->SetClip("Music");
    player->SetLoop(true);
    player->Play();
    SilentAudioDevice other;
    ctx.audio->SetPausedAll(true);
    // The pause was set before the swap, so the new device has to be told of it on taking over.
    ctx.audio->SetDevice(&other);
    EXPECT_FALSE(player->IsPlaying()); // its voice belonged to the old device
    EXPECT_EQ(other.Count(K::PauseAll), 1);
    ctx.audio->SetPausedAll(false);
    player->Play();
    EXPECT_EQ(other.Count(K::Play), 1);
    EXPECT_EQ(ctx.audio->Device(), &other);
    player->Stop();
    // Null selects the built-in silent device again. It must happen before the test returns,
    // because other is a local and is destroyed before the context.
    ctx.audio->SetDevice(nullptr);
    EXPECT_EQ(ctx.audio->Device(), silent);
}

} // namespace
} // namespace Engine
