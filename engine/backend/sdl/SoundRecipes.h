#pragma once
// Short sound effects made from a table of recipes (assets/audio/sfx.json): each effect is a few notes of simple
// waveforms mixed into one clip of 16-bit mono samples, made when the clip is first played. The same recipe gives
// the same samples on every run (noise is seeded by the effect's name). Plain samples, no SDL.
//
//   {
//     "presets": { "chime": [ { "wave": "bell", "note": "C5", "len": 0.3, "decay": 0.12 } ] },
//     "effects": {
//       "SFX_DING":   { "use": "chime", "transpose": 4 },
//       "SFX_CLICK":  { "gain": 0.6, "notes": [ { "wave": "noise", "len": 0.02, "cutoff": 5000 } ] }
//     }
//   }
//
// An effect plays the notes of its preset ("use"), then its own "notes", all moved by "transpose" semitones, times
// its "gain" (default 1) and the table's "gain" (default 1, the level of all effects). A note has:
//   wave     sine (default), triangle, square (soft, few harmonics), bell (sine with fading overtones), noise
//   note     pitch name, "C5", "F#4", "Bb3" (A4 is 440 Hz); not for noise
//   at, len  start and length in seconds (len > 0; an effect lasts until its last note ends, at most MaxSeconds)
//   gain     0..1 (default 0.5)
//   attack   seconds of the rise from silence (default 0.004)
//   decay    time constant in seconds of an exponential fade (default 0: held until the note's end)
//   glide    semitones the pitch moves over the note's length (default 0)
//   cutoff   noise only: low-pass corner in Hz (default 4000); "cutoff2" the corner at the note's end
// Every note fades out over its last few milliseconds, and the mix is scaled down when it would peak above Limit,
// so an effect starts and ends at silence and never clips.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::SoundRecipes {

// Longest effect in seconds.
constexpr float MaxSeconds = 3.f;
// Highest peak of a made effect, as a fraction of full scale.
constexpr float Limit = 0.7f;

enum class Wave { Sine, Triangle, Square, Bell, Noise };

struct Note {
    Wave wave = Wave::Sine;
    float semitones = 0; // from A4
    float at = 0, len = 0;
    float gain = 0.5f;
    float attack = 0.004f;
    float decay = 0;
    float glide = 0;
    float cutoff = 4000, cutoff2 = 4000;
};

struct Recipe {
    std::vector<Note> notes; // the preset's and its own, transposed
    float gain = 1; // its own times the table's
};

// Semitones from A4 of a pitch name ("C5" -> 3, "A3" -> -12); false for anything else.
bool ParsePitch(std::string_view name, float& semitones);

class Table {
public:
    // Reads a table file. A missing file is reported at Info (nothing to make; the caller falls back); an
    // unreadable one at Error. False in both cases, and the table is then empty.
    bool Load(const std::string& path);
    // Reads a table from its text; origin names it in log lines. A recipe that makes no sense is logged with the
    // reason and left out; the rest loads. False (and an empty table) when the text is not a table at all.
    bool Parse(std::string_view text, const std::string& origin);

    const Recipe* Find(std::string_view name) const;
    const std::map<std::string, Recipe, std::less<>>& Recipes() const { return recipes; }

private:
    std::map<std::string, Recipe, std::less<>> recipes;
};

// Length in seconds of the effect a recipe makes.
float Seconds(const Recipe& recipe);
// The samples of an effect at a sample rate; name seeds the noise.
std::vector<std::int16_t> Render(const Recipe& recipe, int sampleRate, std::string_view name);

} // namespace Engine::SoundRecipes
