// SDL_mixer on the dummy audio driver: voices start, report playing, end, stop, pause and grow the
// channel count; placeholder sounds are deterministic and follow their names.
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/PlaceholderSound.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

namespace Engine::Testing {
namespace {

// Upward zero crossings per second: the pitch of a plain tone.
float Pitch(const std::vector<std::int16_t>& s, int rate) {
    // Counts each step from below zero to zero or above, one per period of a plain tone, then
    // divides by the length in seconds: 440 crossings in 11025 samples at 22050 Hz give 880. The
    // size is the divisor, so s must not be empty.
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        crossings += s[i - 1] < 0 && s[i] >= 0;
    return static_cast<float>(crossings) * static_cast<float>(rate) / static_cast<float>(s.size());
}

TEST(PlaceholderSoundTest, EffectsAndMusicFollowTheirNames) {
    constexpr int Rate = 22050;
    EXPECT_EQ(PlaceholderSound::Effect("SFX_MERGE_SUCCEED_3", Rate),
              PlaceholderSound::Effect("SFX_MERGE_SUCCEED_3", Rate));
    for (const char* name : {"SFX_CLICK", "SFX_MERGE_SUCCEED_1", "SFX_COIN", "BTN_CLOSE", "x"}) {
        float seconds = PlaceholderSound::EffectSeconds(name);
        EXPECT_GE(seconds, 0.12f) << name;
        EXPECT_LE(seconds, 0.4f) << name;
        // The sample count must agree with the promised length to 0.01 s, about 220 samples at
        // this rate.
        EXPECT_NEAR(static_cast<float>(PlaceholderSound::Effect(name, Rate).size()) / Rate, seconds, 0.01f) << name;
    }
    EXPECT_NE(PlaceholderSound::EffectFrequency("SFX_CLICK"), PlaceholderSound::EffectFrequency("SFX_COIN"));
    // A series rises step by step, and the samples really sound higher.
    float previous = 0;
    for (int n = 1; n <= 6; ++n) {
        std::string name = "SFX_MERGE_SUCCEED_" + std::to_string(n);
        float pitch = Pitch(PlaceholderSound::Effect(name, Rate), Rate);
        // Each name must sound more than 5 percent above the one before; previous starts at 0, so
        // the first only has to have a pitch at all.
        EXPECT_GT(pitch, previous * 1.05f) << name;
        previous = pitch;
    }
    std::vector<std::int16_t> music = PlaceholderSound::Music("BGM_MAIN", Rate);
    EXPECT_EQ(music.size(), static_cast<std::size_t>(PlaceholderSound::MusicSeconds * Rate));
    EXPECT_NE(music, PlaceholderSound::Music("BGM_MAP", Rate));
    // Counts samples beyond 1000 either way, so a track that is mostly silence fails even though
    // its length is right.
    int loud = 0;
    for (std::int16_t v : music)
        loud += std::abs(v) > 1000;
    EXPECT_GT(loud, static_cast<int>(music.size()) / 4) << "the arpeggio plays throughout";
    // The loop point is seamless: the last and first samples are both near silence or close together.
    EXPECT_LT(std::abs(music.back() - music.front()), 4000);
}

class MixerAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        assets.root = dir.Path().string();
        // The table's only clip is BGM_MAIN, marked as music and given no file. FindClip returns
        // null for SFX_CLICK, so the tests cover clips with and without a record.
        ClipAsset music;
        music.name = "BGM_MAIN";
        music.music = true;
        assets.clips.push_back(music);
        // A fatal failure in SetUp skips the test body, so no test runs against a device that did
        // not open.
        ASSERT_TRUE(device.Open()) << "SDL_AUDIODRIVER=dummy is set for these tests\n" << logs.Dump();
    }
    // Polls every 10 ms and returns as soon as the condition holds, so the limit costs time only
    // on failure. The steady clock keeps it unaffected by changes to the system time.
    static bool WaitUntil(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // One last look, for a condition that came true during the final sleep.
        return done();
    }

    TempDir dir;
    TableAssets assets;
    LogCapture logs;
    // Declared last and so destroyed first, while the assets it was given a pointer to, the log
    // capture and the folder still exist.
    MixerAudioDevice device{&assets};
};

TEST_F(MixerAudioDeviceTest, VoicesPlayEndAndStop) {
    SoundClip click{"SFX_CLICK", "", 0.2f, 0};
    int a = device.Play(click, false, 1.f);
    int b = device.Play(click, false, 0.5f); // overlapping voices of one clip
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device.IsPlaying(a));
    EXPECT_TRUE(device.IsPlaying(b));
    // Two voices of one clip are alive here, yet the count is of clips, not voices.
    EXPECT_EQ(device.DecodedClips(), 1) << "decoded once";
    device.Stop(b);
    // Asked straight after Stop, with no wait: a stopped voice must report so at once.
    EXPECT_FALSE(device.IsPlaying(b));
    // The clip is given as 0.2 s; the 3 s limit leaves room for a slow machine.
    EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(a); }, 3.0)) << "an effect ends on its own";

    SoundClip bgm{"BGM_MAIN", "", 8.f, 1};
    int m = device.Play(bgm, true, 1.f);
    ASSERT_GT(m, 0);
    // The two kinds of pause overlap: the voice's own is set first and lifted last, with the pause
    // of all voices switched on and off inside it.
    device.SetPaused(m, true);
    EXPECT_TRUE(device.IsPlaying(m)) << "a paused voice is still alive";
    device.SetPausedAll(true);
    device.SetPausedAll(false);
    device.SetPaused(m, false);
    device.SetVolume(m, 0.f); // mute
    EXPECT_TRUE(device.IsPlaying(m));
    device.Stop(m);
    EXPECT_FALSE(device.IsPlaying(m));
    device.Stop(m); // twice, and unknown ids: no effect
    device.Stop(12345);
    EXPECT_FALSE(device.IsPlaying(12345));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(MixerAudioDeviceTest, GrowsChannelsForManyVoices) {
    SoundClip bgm{"BGM_MAIN", "", 8.f, 1};
    int first = device.ChannelCount();
    std::vector<int> voices;
    // Five more voices than there are channels at the start, whatever that number is, so the
    // device has to add some.
    for (int i = 0; i < first + 5; ++i)
        voices.push_back(device.Play(bgm, true, 0.1f));
    for (int v : voices)
        EXPECT_GT(v, 0);
    EXPECT_GT(device.ChannelCount(), first);
    // Checked after the last voice has started, so growing must not have cut off the earlier ones.
    for (int v : voices)
        EXPECT_TRUE(device.IsPlaying(v));
}

TEST_F(MixerAudioDeviceTest, ClipFilesWinAndBadOnesFallBack) {
    // 4410 samples at 44100 Hz make 0.1 s, the length the clip record below states. The peak of
    // 8000 fits well inside 16 bits.
    std::vector<std::int16_t> tone(4410, 0);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>(8000 * std::sin(0.1 * static_cast<double>(i)));
    std::vector<std::uint8_t> wav = PlaceholderSound::WavFile(tone, 44100);
    {
        // The stream lives in its own block so that the file is flushed and closed before the
        // device reads it.
        std::ofstream f(dir.File("tone.wav"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        std::ofstream(dir.File("broken.ogg")) << "not audio";
    }
    // These records are not in the table; they go straight to PlayRecord. Their file names are
    // relative to assets.root, the temporary folder.
    ClipAsset real{"SFX_TONE", "tone.wav", 0.1f, false};
    ClipAsset broken{"SFX_BROKEN", "broken.ogg", 0.1f, false};
    ClipAsset missing{"SFX_MISSING", "audio/none.wav", 0.1f, false};
    EXPECT_GT(device.PlayRecord(real, false, 1.f), 0);
    // Has to come before the missing file is played, since that one logs a warning of its own.
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    EXPECT_GT(device.PlayRecord(broken, false, 1.f), 0) << "a placeholder plays instead";
    // The level tells the two cases apart: a file that is there but cannot be decoded is an error,
    // one that is not there a warning. A voice starts in both.
    EXPECT_TRUE(logs.Contains("broken.ogg", LogLevel::Error)) << logs.Dump();
    EXPECT_GT(device.PlayRecord(missing, false, 1.f), 0);
    EXPECT_TRUE(logs.Contains("audio/none.wav", LogLevel::Warn)) << logs.Dump();
}

TEST(MixerAudioDeviceClosedTest, UnopenedDeviceIsQuiet) {
    MixerAudioDevice device(nullptr);
    SoundClip click{"SFX_CLICK", "", 0.2f, 0};
    // Open was never called, so Play answers -1, which cannot be mistaken for the positive ids of
    // real voices. The calls after it have only to return.
    EXPECT_EQ(device.Play(click, false, 1.f), -1);
    EXPECT_FALSE(device.IsPlaying(1));
    device.Stop(1);
    device.SetPausedAll(true);
}

} // namespace
} // namespace Engine::Testing
