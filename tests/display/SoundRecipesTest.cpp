// The sound effects made from the recipes of assets/audio/sfx.json: every effect the manifest lists has a recipe
// or a file, every recipe belongs to an effect, and each made effect is short, never clips, starts and ends at
// silence, fits the length the manifest gives it, and the merge series rises with the level. The effects are also
// written as WAV files to $MERGE_SFX_DIR, else ./sfx (under build/tests when run by ctest), for listening.
// Bad tables and recipes are logged and fall back to the plain tones; the mixer plays a clip's recipe.
#include "engine/backend/sdl/MixerAudioDevice.h"
#include "engine/backend/sdl/PlaceholderSound.h"
#include "engine/backend/sdl/SoundRecipes.h"
#include "engine/base/Log.h"
#include "engine/io/JsonRead.h"
#include "testkit/EngineFixture.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;
// Renders the shipped sound recipes and hand-written ones, then measures the samples: length,
// peak, silence at the ends and pitch. The shipped tests load the real recipe table and manifest
// and check each against the other. The parser tests feed in tables as text and look at both the
// recipes that survive and the log lines. The mixer tests write a table into a temporary assets
// folder and compare what the device generates with a direct render or with the placeholder tones.
// This sample rate serves the direct renders; the mixer tests use the device's own rate instead.
constexpr int Rate = 44100;

// A file that cannot be opened gives an empty string and no error, so the caller notices only when
// it parses the text.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sign changes per second after the first `skip` seconds: rises with the pitch of a tonal sound.
float Crossings(const std::vector<std::int16_t>& s, float skip) {
    // At 44100 Hz a skip of 0.06 s leaves out 2646 samples. The sound must be longer than skip,
    // because the count is divided by the samples that remain.
    auto first = static_cast<std::size_t>(skip * Rate);
    int n = 0;
    // Starts one past first because each step looks back one sample. Zero counts as positive, and
    // a pure 440 Hz tone gives about 880 changes a second, two for each cycle.
    for (std::size_t i = first + 1; i < s.size(); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(n) * Rate / static_cast<float>(s.size() - first);
}

// An empty file means the manifest names no recording, so a recipe has to make the sound. The
// length is in seconds.
struct Clip {
    std::string file;
    float length = 0;
    bool music = false;
};

// The clips of the shipped manifest's sound lists by name.
std::map<std::string, Clip> ShippedClips(const fs::path& assets) {
    std::map<std::string, Clip> clips;
    nlohmann::json manifest;
    // EXPECT is used because gtest's ASSERT macros can only return from void functions. If reading
    // fails, the minimum clip count in SetUp stops the test.
    EXPECT_TRUE(ReadJson(ReadFile(assets / "manifest.json"), manifest));
    for (const char* list : {"AllAudios", "MakeOverAudios"}) {
        if (!manifest.contains(list)) continue;
        for (const auto& entry : manifest[list]) {
            if (!entry.is_object()) continue; // a name of another list
            // Assigning by name means an entry in the second list replaces one of the same name
            // from the first. Missing fields fall back to an empty string, 0 or false.
            clips[entry.value("name", std::string())] = {entry.value("file", std::string()),
                                                         entry.value("length", 0.f), entry.value("music", false)};
        }
    }
    return clips;
}

class ShippedSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        assets = fs::absolute(SourceAssetsDir());
        ASSERT_TRUE(table.Load((assets / MixerAudioDevice::SoundTableFile).string())) << logs.Dump();
        // Load succeeds even when single recipes are rejected, since those are only warned about
        // and left out. The warning count is what proves that none was dropped.
        EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << "every shipped recipe loads\n" << logs.Dump();
        clips = ShippedClips(assets);
        // Keeps the loops over clips from passing with nothing to check.
        ASSERT_GT(clips.size(), 40u);
    }
    LogCapture logs;
    fs::path assets;
    SoundRecipes::Table table;
    std::map<std::string, Clip> clips;
};

TEST_F(ShippedSoundsTest, EveryEffectHasARecipeOrAFile) {
    for (const auto& [name, clip] : clips) {
        if (clip.music) {
            // Music must have no recipe whether or not it names a file, so this case comes before
            // the file check.
            EXPECT_EQ(table.Find(name), nullptr) << name << " is music, which recipes do not make";
        } else if (clip.file.empty()) {
            EXPECT_NE(table.Find(name), nullptr) << name << " has neither a file nor a recipe";
        } else {
            EXPECT_TRUE(fs::is_regular_file(assets / clip.file)) << name << ": " << clip.file;
        }
    }
    // The reverse direction: a misspelt or leftover recipe name would otherwise go unnoticed,
    // because the loop above starts from the manifest.
    for (const auto& [name, recipe] : table.Recipes())
        EXPECT_TRUE(clips.count(name)) << "the recipe " << name << " is for no clip of the manifest";
}

TEST_F(ShippedSoundsTest, EffectsAreShortCleanAndAsLongAsTheManifestSays) {
    const char* env = std::getenv("MERGE_SFX_DIR");
    // The default folder is relative to the working directory of the run.
    const fs::path out = env ? fs::path(env) : fs::current_path() / "sfx";
    fs::create_directories(out);
    for (const auto& [name, recipe] : table.Recipes()) {
        SCOPED_TRACE(name);
        // The effect's name is passed along because it seeds the noise.
        std::vector<std::int16_t> s = SoundRecipes::Render(recipe, Rate, name);
        // Has to stop the test here, because front() below needs at least one sample.
        ASSERT_FALSE(s.empty());
        const std::vector<std::uint8_t> wav = PlaceholderSound::WavFile(s, Rate);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(out / (name + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

        const float seconds = static_cast<float>(s.size()) / Rate;
        EXPECT_LE(seconds, 1.f) << "an effect is short";
        // Allows one sample of rounding, about 0.00002 s, plus a little float error.
        EXPECT_NEAR(seconds, SoundRecipes::Seconds(recipe), 1.f / Rate + 1e-4f);
        // The player is released once the manifest's length has run, which would cut a longer sound off.
        if (auto it = clips.find(name); it != clips.end()) {
            // The tolerance of 0.01 s is 441 samples at this rate. An effect missing from the
            // manifest is skipped here, as the test above already reports it.
            EXPECT_NEAR(it->second.length, seconds, 0.01f);
        }
        int peak = 0;
        // Samples are widened to int before abs, so -32768 gives 32768, which a 16-bit value
        // cannot hold.
        for (std::int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LE(peak, static_cast<int>(SoundRecipes::Limit * 32767) + 1) << "headroom below full scale";
        // The lower bound is 32767 / 12 = 2730, about a twelfth of full scale.
        EXPECT_GE(peak, 32767 / 12) << "audible";
        // No click: the first and the last 2 ms sit at silence.
        EXPECT_LT(std::abs(s.front()), 330);
        // Rate / 500 is 88 samples, the 2 ms at the end. The limit of 330 is about one percent of
        // full scale.
        for (std::size_t i = s.size() - Rate / 500; i < s.size(); ++i)
            ASSERT_LT(std::abs(s[i]), 330) << "sample " << i << " of " << s.size();
    }
    // The merge of a higher level sounds higher.
    float previous = 0;
    for (int level = 1; level <= 10; ++level) {
        const std::string name = "SFX_MERGE_SUCCEED_" + std::to_string(level);
        const SoundRecipes::Recipe* recipe = table.Find(name);
        ASSERT_NE(recipe, nullptr) << name;
        // Leaves out the first 0.06 s, so the count reflects the body of the sound and not its
        // onset.
        const float pitch = Crossings(SoundRecipes::Render(*recipe, Rate, name), 0.06f);
        // Each level must be more than 4 percent higher than the one before. A semitone is a ratio
        // of about 1.06, so a step of one semitone passes. For level 1 previous is 0, and any
        // crossing at all is enough.
        EXPECT_GT(pitch, previous * 1.04f) << name;
        previous = pitch;
    }
}

// Pitches are counted in semitones from A4, which is 0. C5 is 3 above it, and C0 is four octaves
// and nine semitones below: -(4 * 12 + 9) = -57. The names refused here have an unknown or
// lowercase letter, no octave, or an octave that is not accepted.
TEST(SoundRecipesTest, PitchNames) {
    struct Case {
        const char* name;
        bool ok;
        float semitones;
    };
    for (const Case& c : {Case{"A4", true, 0}, Case{"C5", true, 3}, Case{"A3", true, -12}, Case{"F#4", true, -3},
                          Case{"Bb3", true, -11}, Case{"C0", true, -57}, Case{"H4", false, 0}, Case{"C", false, 0},
                          Case{"C9", false, 0}, Case{"c4", false, 0}, Case{"C#", false, 0}, Case{"C44", false, 0}}) {
        // No accepted case expects 99, so a parse that returns true without writing the result is
        // caught.
        float st = 99;
        EXPECT_EQ(SoundRecipes::ParsePitch(c.name, st), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(st, c.semitones) << c.name;
        }
    }
}

TEST(SoundRecipesTest, BadRecipesAreLoggedAndLeftOut) {
    // effect is the JSON placed as the value of "BAD"; reason is a piece of the warning expected
    // for it.
    struct Case {
        const char* effect;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"notes": [{"wave": "saw", "note": "C5", "len": 0.1}]})", "wave must be"},
        {R"({"notes": [{"note": "H5", "len": 0.1}]})", "note must be a pitch"},
        {R"({"notes": [{"note": "C5"}]})", "len must be"},
        {R"({"notes": [{"note": "C5", "len": 0}]})", "len must be"},
        {R"({"notes": [{"note": "C5", "len": 0.1, "gain": 2}]})", "gain must be a number from 0 to 1"},
        {R"({"notes": [{"note": "C5", "len": 0.1, "lenght": 1}]})", "unknown note field \"lenght\""},
        {R"({"use": "nothing"})", "names no preset"},
        {R"({"use": "chime", "transpose": "up"})", "transpose must be"},
        {R"({"use": "chime", "volume": 1})", "unknown effect field \"volume\""},
        {R"({"notes": []})", "no notes"},
        {R"([1, 2])", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        // A new capture for each case, so a warning from an earlier recipe cannot satisfy this
        // one.
        LogCapture logs;
        Log::SetConsoleEnabled(false);
        SoundRecipes::Table table;
        // The bad recipe sits beside a good one in the same table, and the closing braces end the
        // effects and the whole object. That shows one rejected recipe does not take its
        // neighbours with it.
        const std::string text = std::string(R"({"presets": {"chime": [{"wave": "bell", "note": "C5", "len": 0.2}]},
            "effects": {"GOOD": {"use": "chime", "transpose": 2}, "BAD": )") + c.effect + "}}";
        ASSERT_TRUE(table.Parse(text, "test.json"));
        EXPECT_EQ(table.Find("BAD"), nullptr);
        ASSERT_NE(table.Find("GOOD"), nullptr) << "the rest of the table loads";
        // C5 is 3 semitones above A4 and the transpose adds 2, which makes 5.
        EXPECT_EQ(table.Find("GOOD")->notes.at(0).semitones, 5.f) << "C5 moved up a whole tone";
        EXPECT_TRUE(logs.Contains("\"BAD\"", LogLevel::Warn) && logs.Contains(c.reason, LogLevel::Warn))
            << logs.Dump();
        EXPECT_TRUE(logs.Contains("test.json")) << logs.Dump();
    }
    // Here the table as a whole is unusable: not JSON, not an object, effects of the wrong type,
    // or no effects at all.
    for (const char* text : {"not json", "[]", R"({"effects": 3})", R"({"presets": {}})"}) {
        LogCapture logs;
        SoundRecipes::Table table;
        // Loads a valid recipe first, so the check for an empty table proves that a failed Parse
        // drops the earlier contents and does not keep them.
        table.Parse(R"({"effects": {"A": {"notes": [{"note": "C5", "len": 0.1}]}}})", "first");
        EXPECT_FALSE(table.Parse(text, "broken.json")) << text;
        EXPECT_TRUE(table.Recipes().empty()) << text;
        EXPECT_TRUE(logs.Contains("broken.json", LogLevel::Error)) << text << logs.Dump();
    }
}

TEST(SoundRecipesTest, LoudRecipesAreScaledDownNotClipped) {
    SoundRecipes::Recipe loud;
    // Three square notes and a noise, each at gain 1, are mixed and multiplied by 4, far more than
    // 16 bits can hold.
    loud.gain = 4;
    for (const char* pitch : {"C4", "E4", "G4"}) {
        SoundRecipes::Note n;
        n.wave = SoundRecipes::Wave::Square;
        ASSERT_TRUE(SoundRecipes::ParsePitch(pitch, n.semitones));
        n.len = 0.2f;
        n.gain = 1;
        n.attack = 0; // starts at full level: the mix's own fade-in keeps it from clicking
        loud.notes.push_back(n);
    }
    SoundRecipes::Note noise;
    noise.wave = SoundRecipes::Wave::Noise;
    noise.len = 0.25f;
    noise.gain = 1;
    noise.cutoff = 20;
    noise.cutoff2 = 20000;
    loud.notes.push_back(noise);
    std::vector<std::int16_t> s = SoundRecipes::Render(loud, Rate, "LOUD");
    // The longest note sets the length: 0.25 * 44100 = 11025 samples. The notes therefore sound
    // together and not one after another.
    ASSERT_EQ(s.size(), static_cast<std::size_t>(std::ceil(0.25 * Rate)));
    int peak = 0, full = 0;
    for (std::int16_t v : s) {
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        // The comparison adds 1 for each sample at full scale. A clipped mix would have many, a
        // scaled one has none.
        full += std::abs(static_cast<int>(v)) >= 32767;
    }
    EXPECT_EQ(full, 0);
    // The peak has to land on the limit, not just below it, so the whole mix was scaled by one
    // factor to fit.
    EXPECT_NEAR(peak, SoundRecipes::Limit * 32767, 2);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    EXPECT_EQ(s, SoundRecipes::Render(loud, Rate, "LOUD")) << "the same every time";
    EXPECT_NE(s, SoundRecipes::Render(loud, Rate, "OTHER")) << "noise seeded by the name";
}

class MixerRecipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        assets.root = dir.Path().string();
        // An ofstream does not create folders, so WriteTable needs this one to exist.
        fs::create_directories(dir.Path() / "audio");
    }
    // Replaces any earlier table. The stream closes at the end of the statement, so a device
    // opened afterwards reads the complete text.
    void WriteTable(const std::string& text) { std::ofstream(dir.Path() / MixerAudioDevice::SoundTableFile) << text; }

    TempDir dir;
    TableAssets assets;
    LogCapture logs;
};

TEST_F(MixerRecipesTest, ClipsWithoutAFilePlayTheirRecipe) {
    // BGM gets a recipe on purpose: its clip is marked as music below, and the recipe must then be
    // ignored.
    WriteTable(R"({"effects": {"SFX_DING": {"notes": [{"wave": "bell", "note": "E5", "len": 0.5}]},
                               "BGM": {"notes": [{"note": "E5", "len": 0.5}]}}})");
    MixerAudioDevice device(&assets);
    ASSERT_TRUE(device.Open()) << logs.Dump();
    SoundRecipes::Table table;
    ASSERT_TRUE(table.Load((dir.Path() / MixerAudioDevice::SoundTableFile).string()));
    const ClipAsset ding{"SFX_DING", "", 0.5f, false};
    // The expected samples are rendered at the device's own rate, because a different rate would
    // change their number and values.
    EXPECT_EQ(device.GeneratedSamples(ding), SoundRecipes::Render(*table.Find("SFX_DING"), device.SampleRate(), "SFX_DING"));
    // A missing file falls back to the recipe too; music and effects without a recipe keep their placeholder.
    const ClipAsset missing{"SFX_DING", "audio/ding.ogg", 0.5f, false};
    EXPECT_GT(device.PlayRecord(missing, false, 1.f), 0);
    EXPECT_TRUE(logs.Contains("audio/ding.ogg", LogLevel::Warn)) << logs.Dump();
    const ClipAsset music{"BGM", "", 8.f, true};
    EXPECT_EQ(device.GeneratedSamples(music), PlaceholderSound::Music("BGM", device.SampleRate()));
    const ClipAsset other{"SFX_OTHER", "", 0.3f, false};
    EXPECT_EQ(device.GeneratedSamples(other), PlaceholderSound::Effect("SFX_OTHER", device.SampleRate()));
    EXPECT_GT(device.PlayRecord(other, false, 1.f), 0);
    // The missing recording was a warning, so the error count stays at 0.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(MixerRecipesTest, AMissingOrBrokenTableGivesOneLineAndTones) {
    struct Case {
        const char* table; // null: no file
        // Having no table is normal and logged as information; a table that cannot be parsed is an
        // error.
        LogLevel level;
    };
    for (const Case& c : {Case{nullptr, LogLevel::Info}, Case{"{ not json", LogLevel::Error},
                          Case{"\x89PNG\r\n", LogLevel::Error}}) {
        SCOPED_TRACE(c.table ? c.table : "no table");
        // Removes the table of the previous case. With no file present, fs::remove just returns
        // false.
        fs::remove(dir.Path() / MixerAudioDevice::SoundTableFile);
        if (c.table) WriteTable(c.table);
        LogCapture captured;
        // A new device for each case, because a device reads its table once and keeps the outcome.
        MixerAudioDevice device(&assets);
        ASSERT_TRUE(device.Open());
        // Asks for three clips, one name twice, and both generates and plays each. Reading the
        // table again on any of these calls would log a second line.
        for (const char* name : {"SFX_A", "SFX_B", "SFX_A"}) {
            const ClipAsset clip{name, "", 0.3f, false};
            EXPECT_EQ(device.GeneratedSamples(clip), PlaceholderSound::Effect(name, device.SampleRate()));
            EXPECT_GT(device.PlayRecord(clip, false, 0.5f), 0);
        }
        EXPECT_EQ(captured.Count(c.level), 1) << "one line for the table, read once\n" << captured.Dump();
        EXPECT_TRUE(captured.Contains("sfx.json", c.level)) << captured.Dump();
    }
}

} // namespace
} // namespace Engine::Testing
