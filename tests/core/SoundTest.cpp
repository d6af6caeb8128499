// Sound: music replacing music, effects returning their player to the pool when their clip has run out, the
// replay guard, the two mute switches of the player data, and the failures, on the headless engine with the
// shipped resources (effect clips last 0.05 to 0.75 s, SFX_MERGE_BAN 0.25 s; every music track 8 s).
#include "core/SoundMgr.h"

#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Game {
namespace {

using Engine::AudioEventKind;

class SoundTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Ctx().scenes->CreateEmpty("Main")->CreateNode("res_mgr")->Add<ResMgr>();
        Sound().StopAllSounds();
        Audio().ClearEvents();
        Logs().Clear();
    }

    static SoundMgr& Sound() { return SoundMgr::Instance(); }
    Engine::SilentAudioDevice& Audio() { return Backend().Audio(); }

    std::vector<std::string> Events(AudioEventKind kind) {
        std::vector<std::string> out;
        for (const auto& e : Audio().Events())
            if (e.kind == kind) out.push_back(e.clip);
        return out;
    }
    std::vector<float> PlayVolumes() {
        std::vector<float> out;
        for (const auto& e : Audio().Events())
            if (e.kind == AudioEventKind::Play) out.push_back(e.value);
        return out;
    }
};

TEST_F(SoundTest, MusicReplacesMusicAndTheSameTrackRestarts) {
    Sound().PlayMusic(AudioName::MAIN_THEME);
    StepFrames(1);
    Sound().PlayMusic(AudioName::MAIN_THEME); // restarts on the same player
    ASSERT_EQ(Sound().Players().size(), 1u);
    Sound().PlayMusic(AudioName::MAKEOVER_BGM1);
    EXPECT_EQ(Events(AudioEventKind::Play), (std::vector<std::string>{"MAIN_THEME", "MAIN_THEME", "MAKEOVER_BGM1"}));
    EXPECT_EQ(Events(AudioEventKind::Stop), (std::vector<std::string>{"MAIN_THEME", "MAIN_THEME"}));
    EXPECT_EQ(Sound().PlayingCount(), 1);
    ASSERT_NE(Sound().GetMusicClip(), nullptr);
    EXPECT_EQ(Sound().GetMusicClip()->name, "MAKEOVER_BGM1");
    for (const auto& e : Audio().Events()) {
        if (e.kind == AudioEventKind::Play) {
            EXPECT_TRUE(e.loop);
        }
    }

    // Music never runs out by itself, however long it plays; an effect meanwhile takes a second player.
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1);
    RunFor(20);
    ASSERT_NE(Sound().FindMusicPlayer(), nullptr);
    EXPECT_EQ(Sound().FindMusicPlayer()->GetClip()->name, "MAKEOVER_BGM1");
    EXPECT_EQ(Sound().PlayingCount(), 1);
    EXPECT_EQ(Sound().Players().size(), 2u);

    Sound().StopAllSounds();
    EXPECT_EQ(Sound().GetMusicClip(), nullptr);
    EXPECT_EQ(Sound().PlayingCount(), 0);
    EXPECT_EQ(Audio().LiveVoices(), 0);
}

TEST_F(SoundTest, AnEffectsPlayerReturnsToThePoolWhenItsClipHasRunOut) {
    ASSERT_TRUE(Sound().PlaySound(AudioName::SFX_MERGE_SUCCEED_1, 0.01f, 1));
    ASSERT_EQ(Sound().Players().size(), 1u);
    SoundObject& player = *Sound().Players()[0];
    Engine::Node* object = player.Object();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Name(), "sound_obj");
    EXPECT_EQ(object->Parent(), SoundObject::Root());
    EXPECT_EQ(SoundObject::Root()->Name(), "sound_manager");
    EXPECT_TRUE(SoundObject::Root()->GetScene()->IsPersistent());
    EXPECT_TRUE(object->IsActiveSelf());

    // 0.4 s of clip: frames of 0.25 s give 0.25 and 0.5 s played; the frame after that releases the player.
    Step(0.25, 2);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Elapsed(), 0.5f);
    Step(0.25);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetClip(), nullptr);
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_EQ(player.Elapsed(), 0);

    // The idle player is taken again; two at once need a second one, and the pool keeps both.
    ASSERT_TRUE(Sound().PlaySound(AudioName::SFX_MERGE_BOARD_FULL, 0.01f, 1));
    ASSERT_TRUE(Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1));
    EXPECT_EQ(Sound().Players().size(), 2u);
    EXPECT_EQ(Sound().Players()[0]->GetClip()->name, "SFX_MERGE_BOARD_FULL");
    RunFor(1);
    EXPECT_EQ(Sound().PlayingCount(), 0);
    EXPECT_EQ(Sound().Players().size(), 2u);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(SoundTest, ReplayGuard) {
    struct Case {
        const char* what;
        float guard;
        double frameTime; // one frame of this length between the two starts; 0: the same frame
        AudioName second;
        int plays;
    };
    const Case cases[] = {
        {"same frame, 0.01 s", 0.01f, 0, AudioName::SFX_MERGE_BAN, 1},
        {"a frame later, 0.01 s", 0.01f, 1.0 / 60, AudioName::SFX_MERGE_BAN, 2},
        {"guard not yet passed", 0.1f, 1.0 / 60, AudioName::SFX_MERGE_BAN, 1},
        {"guard passed", 0.1f, 0.2, AudioName::SFX_MERGE_BAN, 2},
        {"negative: never while it plays", -1.0f, 0.2, AudioName::SFX_MERGE_BAN, 1},
        {"guard 0 in the same frame", 0.0f, 0, AudioName::SFX_MERGE_BAN, 2},
        {"another clip, same frame", 0.01f, 0, AudioName::SFX_MERGE_BOARD_FULL, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sound().StopAllSounds();
        Audio().ClearEvents();
        Sound().PlaySound(AudioName::SFX_MERGE_BAN, c.guard, 1);
        if (c.frameTime > 0) Step(c.frameTime);
        Sound().PlaySound(c.second, c.guard, 1);
        EXPECT_EQ(static_cast<int>(Events(AudioEventKind::Play).size()), c.plays);
        EXPECT_EQ(Sound().PlayingCount(), c.plays);
    }
    // A negative guard lets the clip start again once its player has been released.
    Sound().StopAllSounds();
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, -1, 1);
    RunFor(0.5);
    EXPECT_TRUE(Sound().PlaySound(AudioName::SFX_MERGE_BAN, -1, 1));
}

TEST_F(SoundTest, StopAndPauseActOnTheNewestPlayerOfThatClip) {
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1);
    StepFrames(1);
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1);
    ASSERT_EQ(Sound().PlayingCount(), 2);
    SoundObject& older = *Sound().Players()[0];
    SoundObject& newer = *Sound().Players()[1];
    EXPECT_EQ(Sound().FindPlaying(AudioName::SFX_MERGE_BAN), &newer);

    Sound().PauseSound(AudioName::SFX_MERGE_BAN, true);
    EXPECT_TRUE(newer.IsPaused());
    EXPECT_FALSE(older.IsPaused());
    // A paused effect keeps its player and its clip: it does not run out while paused.
    RunFor(1);
    EXPECT_TRUE(newer.IsPlaying());
    EXPECT_FALSE(older.IsPlaying());
    Sound().PauseSound(AudioName::SFX_MERGE_BAN, false);
    EXPECT_FALSE(newer.IsPaused());
    EXPECT_EQ(Audio().Count(AudioEventKind::Pause), 1);
    EXPECT_EQ(Audio().Count(AudioEventKind::Resume), 1);

    StepFrames(1); // the newer one has played under its guard so far
    ASSERT_TRUE(Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1)); // on the older, idle player
    Sound().StopSound(AudioName::SFX_MERGE_BAN);
    EXPECT_TRUE(older.IsPlaying());
    EXPECT_FALSE(newer.IsPlaying());
    Sound().StopSound(AudioName::SFX_MERGE_BOARD_FULL); // nothing plays it
    Sound().PauseSound(AudioName::SFX_MERGE_BOARD_FULL, true);
    EXPECT_TRUE(older.IsPlaying());
}

TEST_F(SoundTest, MuteSwitches) {
    SaveMgr::SetInt(PlayerDataKey::MuteSound, 1);
    EXPECT_TRUE(Sound().IsSoundMuted());
    EXPECT_FALSE(Sound().IsMusicMuted());
    Sound().PlayMusic(AudioName::MAIN_THEME);
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1);
    // A muted effect still plays (silently), so that it can be heard once SetMuted lifts the mute.
    EXPECT_EQ(PlayVolumes(), (std::vector<float>{1, 0}));
    SoundObject& music = *Sound().FindMusicPlayer();
    SoundObject& effect = *Sound().FindPlaying(AudioName::SFX_MERGE_BAN);
    EXPECT_FALSE(music.Source()->IsMuted());
    EXPECT_TRUE(effect.Source()->IsMuted());

    // Changing the setting alone leaves the playing effect muted; SetMuted for effects lifts it, and only its.
    SaveMgr::SetInt(PlayerDataKey::MuteSound, 0);
    EXPECT_TRUE(effect.Source()->IsMuted());
    Sound().SetMuted(false, false);
    EXPECT_FALSE(effect.Source()->IsMuted());
    SaveMgr::SetInt(PlayerDataKey::MuteMusic, 1);
    Sound().SetMuted(true, true);
    EXPECT_TRUE(music.Source()->IsMuted());
    EXPECT_FALSE(effect.Source()->IsMuted());

    // A new track starts with the setting; an effect started now is heard.
    Sound().PlayMusic(AudioName::MAKEOVER_BGM1);
    Sound().PlaySound(AudioName::SFX_MERGE_BOARD_FULL, 0.01f, 1);
    EXPECT_TRUE(Sound().FindMusicPlayer()->Source()->IsMuted());
    EXPECT_FALSE(Sound().FindPlaying(AudioName::SFX_MERGE_BOARD_FULL)->Source()->IsMuted());
    EXPECT_EQ(PlayVolumes(), (std::vector<float>{1, 0, 0, 1}));

    // SetMuted reaches only the players that play: one started later takes the setting again.
    Sound().StopAllSounds();
    Sound().SetMuted(false, true);
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 1);
    EXPECT_FALSE(Sound().FindPlaying(AudioName::SFX_MERGE_BAN)->Source()->IsMuted());
}

TEST_F(SoundTest, VolumeIsClampedAndOneShotsPlayOnThePool) {
    Sound().PlaySound(AudioName::SFX_MERGE_BAN, 0.01f, 2.5f);
    Sound().PlaySound(AudioName::SFX_MERGE_BOARD_FULL, 0.01f, -1);
    ASSERT_TRUE(Sound().PlaySoundOneShot(AudioName::SFX_MERGE_BUBBLE_BROKEN, 0.01f, 0.5f));
    ASSERT_TRUE(Sound().PlaySoundOneShotByName("SFX_MERGE_BUBBLE_CLICK", 0.01f, 1));
    EXPECT_EQ(PlayVolumes(), (std::vector<float>{1, 0, 0.5f, 1}));
    EXPECT_EQ(Sound().PlayingCount(), 4);
    RunFor(0.5);
    EXPECT_EQ(Sound().PlayingCount(), 0);
}

TEST_F(SoundTest, FailuresLogAndPlayNothing) {
    struct Case {
        const char* what;
        std::function<bool()> play;
        const char* logged; // null: nothing logged
    };
    const Case cases[] = {
        {"None", [] { return Sound().PlaySound(AudioName::None, 0.01f, 1); },
         "SoundMgr.PlayMusic failed, invalid resName None"},
        {"out of the table", [] { return Sound().PlayAudio(static_cast<AudioName>(500), false, false, 0.01f, 1); },
         "SoundMgr.PlayMusic failed, invalid resName 500"},
        {"unknown name", [] { return Sound().PlaySoundByName("SFX_NOPE", 0.01f, 1); },
         "SoundMgr.PlayMusic failed, invalid resName SFX_NOPE"},
        {"empty name", [] { return Sound().PlaySoundByName("", 0.01f, 1); }, nullptr},
        {"empty clip", [] { return Sound().PlayClip(Engine::SoundClip{}, false, false, 0.01f, 1); },
         "SoundObeject.Play failed, clip is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Logs().Clear();
        EXPECT_FALSE(c.play());
        if (c.logged != nullptr) {
            EXPECT_TRUE(Logs().Contains(c.logged, Engine::LogLevel::Error)) << Logs().Dump();
        } else {
            EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
        }
    }
    EXPECT_EQ(Audio().Count(AudioEventKind::Play), 0);
    EXPECT_EQ(Sound().PlayingCount(), 0);

    Logs().Clear();
    SoundObject::Init(nullptr);
    EXPECT_TRUE(Logs().Contains("SoundObject.Init failed, root is null"));
    EXPECT_NE(SoundObject::Root(), nullptr); // unchanged

    SoundObject& player = *Sound().Players()[0];
    const auto clip = ResMgr::Instance()->GetAudio(AudioName::SFX_MERGE_BAN);
    ASSERT_TRUE(player.Play(*clip, false, 0.01f));
    Logs().Clear();
    EXPECT_FALSE(player.Play(*clip, false, 0.01f));
    EXPECT_TRUE(Logs().Contains("SoundObject.Play failed, soundObject is playing"));
    EXPECT_EQ(Audio().Count(AudioEventKind::Play), 1);
}

} // namespace
} // namespace Game
