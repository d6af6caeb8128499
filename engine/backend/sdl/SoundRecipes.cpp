/*
 * Turns a JSON table of named sound effects into recipes of notes, and synthesises a recipe as one
 * channel of 16-bit samples. Table::Load reads the file and hands its text to Table::Parse, which
 * gathers the presets first and then builds each effect from a preset, its own notes or both. A
 * faulty effect or preset is logged and left out while the rest of the table still loads. Render
 * relies on the ranges checked during parsing, such as a note length above zero, since it divides
 * by them.
 */
#include "engine/backend/sdl/SoundRecipes.h"

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/io/JsonRead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Engine::SoundRecipes {

namespace {

constexpr double TwoPi = 6.283185307179586;
// Counts an effect's preset notes and own notes together. Render walks the samples of every note,
// so this bounds its work.
constexpr std::size_t MaxNotes = 64;
// The fade at the end of every note, and at most this share of a short note.
constexpr float NoteFade = 0.012f;
// The first and last stretches of the whole mix fade from and to zero, whatever its notes do.
constexpr float StartFade = 0.001f;
constexpr float EndFade = 0.004f;

// 32-bit FNV-1a hash. Render seeds its noise with it, so an effect name gives the same noise on
// each run.
std::uint32_t Fnv(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

// Reads one recipe's fields; the first problem found is the reason it is left out.
class NoteReader {
public:
    // Keeps a reference to the caller's string, which must outlive the reader and holds the reason
    // once a read has failed.
    explicit NoteReader(std::string& problem) : problem(problem) {}

    // Fields that are absent keep the values n came with; len is required, and so is note unless
    // the wave is noise. On failure n may be partly filled, so the caller must drop it.
    bool Read(const nlohmann::json& j, Note& n) {
        if (!j.is_object()) return Fail("a note must be an object");
        for (const auto& [key, value] : j.items()) {
            // An unknown key fails the note, so a misspelt field is reported instead of silently
            // leaving a default in place.
            static constexpr std::array<std::string_view, 10> Known = {
                "wave", "note", "at", "len", "gain", "attack", "decay", "glide", "cutoff", "cutoff2"};
            if (std::find(Known.begin(), Known.end(), key) == Known.end())
                return Fail("unknown note field \"" + key + "\"");
        }
        if (auto w = j.find("wave"); w != j.end()) {
            static const std::map<std::string, Wave, std::less<>> Waves = {{"sine", Wave::Sine},
                                                                           {"triangle", Wave::Triangle},
                                                                           {"square", Wave::Square},
                                                                           {"bell", Wave::Bell},
                                                                           {"noise", Wave::Noise}};
            auto it = w->is_string() ? Waves.find(w->get<std::string>()) : Waves.end();
            if (it == Waves.end()) return Fail("wave must be sine, triangle, square, bell or noise");
            n.wave = it->second;
        }
        // Noise has no pitch, so a note field given with it is accepted without being looked at.
        if (n.wave != Wave::Noise) {
            auto p = j.find("note");
            if (p == j.end() || !p->is_string() || !ParsePitch(p->get<std::string>(), n.semitones))
                return Fail("note must be a pitch such as \"C5\" or \"F#4\"");
        }
        if (!Number(j, "at", 0, MaxSeconds, n.at) || !Number(j, "len", 0, MaxSeconds, n.len) ||
            !Number(j, "gain", 0, 1, n.gain) || !Number(j, "attack", 0, 1, n.attack) ||
            !Number(j, "decay", 0, 10, n.decay) || !Number(j, "glide", -48, 48, n.glide) ||
            !Number(j, "cutoff", 20, 20000, n.cutoff))
            return false;
        // Must follow the reading of cutoff: without a cutoff2 of its own, the note keeps one
        // corner frequency from start to end.
        n.cutoff2 = n.cutoff;
        if (!Number(j, "cutoff2", 20, 20000, n.cutoff2)) return false;
        // The range check above lets 0 through, but Render divides by the length, so 0 is refused
        // here. The field must also be written out, whatever length a Note starts with.
        if (!j.contains("len") || n.len <= 0) return Fail("len must be a length in seconds above 0");
        return true;
    }

    // Returns false so that callers can write "return Fail(...)" or "condition ||
    // reader.Fail(...)".
    bool Fail(std::string why) {
        problem = std::move(why);
        return false;
    }

private:
    // An absent key succeeds and leaves out alone. Both bounds are allowed, and they are compared
    // as doubles, before the value is narrowed to float.
    bool Number(const nlohmann::json& j, const char* key, float lo, float hi, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number() || it->get<double>() < lo || it->get<double>() > hi)
            return Fail(fmt::format("{} must be a number from {} to {}", key, lo, hi));
        out = it->get<float>();
        return true;
    }

    std::string& problem;
};

// Appends to out, which lets an effect add its own notes after those of its preset. Notes read
// before a faulty one stay in out, so callers discard it on failure. An empty list succeeds.
bool ReadNotes(const nlohmann::json& list, std::vector<Note>& out, NoteReader& reader) {
    if (!list.is_array()) return reader.Fail("notes must be a list");
    for (const auto& j : list) {
        Note n;
        if (!reader.Read(j, n)) return false;
        out.push_back(n);
    }
    return true;
}

// One cycle of a waveform at a phase (radians), band-limited so that high notes do not alias.
float Oscillator(Wave wave, double phase, double freq, double rate) {
    // Harmonics at or above this limit are left out, with some margin below half the sample rate.
    // At 44100 Hz the limit is 19845 Hz, so a 4186 Hz square keeps harmonics 1 and 3 (12558 Hz)
    // and loses the 5th (20930 Hz).
    const double nyquist = 0.45 * rate;
    switch (wave) {
    case Wave::Sine:
        return static_cast<float>(std::sin(phase));
    case Wave::Triangle: {
        double v = 0;
        // A triangle has odd harmonics with alternating signs: k / 2 gives 0, 1, 2, 3, 4 for k =
        // 1, 3, 5, 7, 9, so 3 and 7 are subtracted.
        for (int k = 1; k <= 9 && k * freq < nyquist; k += 2)
            v += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * phase) / (k * k);
        return static_cast<float>(v * 0.8106); // 8 / pi^2
    }
    case Wave::Square: {
        double v = 0;
        for (int k = 1; k <= 9 && k * freq < nyquist; k += 2)
            v += std::sin(k * phase) / k;
        // The factor is half of 4 / pi, so the flat parts of the wave lie near 0.5 rather than 1.
        return static_cast<float>(v * 0.6366); // 4 / pi, then softened
    }
    // Render makes these two itself and does not call here for them.
    case Wave::Bell:
    case Wave::Noise:
        break;
    }
    return 0;
}

} // namespace

// Gives the distance in semitones from A4 (440 Hz). "C5" is (5 - 4) * 12 + 0 - 9 = 3, and "F#4" is
// 0 + 6 - 9 = -3. Letters must be capitals, a lower-case b after the letter means flat, and the
// octave is one digit from 0 to 8. On failure semitones is left unchanged.
bool ParsePitch(std::string_view name, float& semitones) {
    if (name.size() < 2) return false;
    static constexpr std::array<int, 7> Steps = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int step = Steps[static_cast<std::size_t>(letter - 'A')];
    std::size_t pos = 1;
    if (name[pos] == '#') {
        ++step;
        ++pos;
    } else if (name[pos] == 'b') {
        --step;
        ++pos;
    }
    // The length test comes first: for "C#" pos is already 2, past the end, and name[pos] must not
    // be read.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') return false;
    int octave = name[pos] - '0';
    semitones = static_cast<float>((octave - 4) * 12 + step - 9);
    return true;
}

bool Table::Load(const std::string& path) {
    // Cleared before anything can fail, so a failed load leaves an empty table rather than the
    // previous one.
    recipes.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Info("SoundRecipes: no table {}; effects without a file are plain tones", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("SoundRecipes: table {} cannot be opened; effects without a file are plain tones", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Returns false when the text as a whole is unusable. Effects left out one by one do not count, so
// a true result can still mean an empty table.
bool Table::Parse(std::string_view text, const std::string& origin) {
    recipes.clear();
    nlohmann::json doc;
    if (auto read = ReadJson(text, doc); !read || !doc.is_object()) {
        Log::Error("SoundRecipes: table {} is not a JSON object ({}); effects without a file are plain tones", origin,
                   read ? std::string("another value") : read.message);
        return false;
    }
    // Read before the effects, which look their presets up by name. A preset left out here makes
    // the effects that use it fail too, each with its own warning.
    std::map<std::string, std::vector<Note>, std::less<>> presets;
    if (auto p = doc.find("presets"); p != doc.end()) {
        if (!p->is_object()) {
            Log::Warn("SoundRecipes: {}: \"presets\" must map names to lists of notes; ignored", origin);
        } else {
            for (const auto& [name, list] : p->items()) {
                std::string problem;
                NoteReader reader(problem);
                std::vector<Note> notes;
                if (ReadNotes(list, notes, reader)) {
                    presets[name] = std::move(notes);
                } else {
                    Log::Warn("SoundRecipes: {}: preset \"{}\" left out: {}", origin, name, problem);
                }
            }
        }
    }
    float master = 1;
    if (auto g = doc.find("gain"); g != doc.end()) {
        if (g->is_number() && g->get<double>() > 0 && g->get<double>() <= 4) {
            master = g->get<float>();
        } else {
            Log::Warn("SoundRecipes: {}: \"gain\" must be a number above 0, at most 4; ignored", origin);
        }
    }
    auto e = doc.find("effects");
    if (e == doc.end() || !e->is_object()) {
        Log::Error("SoundRecipes: table {} has no \"effects\" object; effects without a file are plain tones", origin);
        return false;
    }
    for (const auto& [name, j] : e->items()) {
        std::string problem;
        NoteReader reader(problem);
        Recipe r;
        float transpose = 0;
        // From here on ok guards each step, so the first problem is the one that reaches the log.
        bool ok = j.is_object() || reader.Fail("an effect must be an object");
        if (ok) {
            for (const auto& [key, value] : j.items()) {
                if (key != "use" && key != "notes" && key != "transpose" && key != "gain") {
                    ok = reader.Fail("unknown effect field \"" + key + "\"");
                    break;
                }
            }
        }
        if (ok && j.contains("use")) {
            const auto& use = j["use"];
            auto it = use.is_string() ? presets.find(use.get<std::string>()) : presets.end();
            ok = it != presets.end() || reader.Fail("\"use\" names no preset of the table");
            // A copy, so the transposing below does not alter the preset for other effects.
            if (ok) r.notes = it->second;
        }
        if (ok && j.contains("notes")) ok = ReadNotes(j["notes"], r.notes, reader);
        if (ok && j.contains("transpose")) {
            const auto& t = j["transpose"];
            ok = (t.is_number() && std::abs(t.get<double>()) <= 48) ||
                 reader.Fail("transpose must be a number of semitones from -48 to 48");
            if (ok) transpose = t.get<float>();
        }
        if (ok && j.contains("gain")) {
            const auto& g = j["gain"];
            ok = (g.is_number() && g.get<double>() > 0 && g.get<double>() <= 4) ||
                 reader.Fail("gain must be a number above 0, at most 4");
            if (ok) r.gain = g.get<float>();
        }
        // Checked after both sources are joined, since an empty preset or an empty list is valid
        // by itself.
        if (ok && r.notes.empty()) ok = reader.Fail("it has no notes");
        if (ok && r.notes.size() > MaxNotes) ok = reader.Fail(fmt::format("more than {} notes", MaxNotes));
        if (!ok) {
            Log::Warn("SoundRecipes: {}: effect \"{}\" left out: {}", origin, name, problem);
            continue;
        }
        // Shifts preset notes and own notes alike: C5 at 3 with a transpose of -12 becomes -9,
        // which is C4.
        for (Note& n : r.notes)
            n.semitones += transpose;
        r.gain *= master;
        recipes[name] = std::move(r);
    }
    return true;
}

const Recipe* Table::Find(std::string_view name) const {
    auto it = recipes.find(name);
    return it == recipes.end() ? nullptr : &it->second;
}

// The latest end of any note, whatever their order in the list. A start and a length may each
// reach MaxSeconds, so their sum is capped.
float Seconds(const Recipe& recipe) {
    float end = 0;
    for (const Note& n : recipe.notes)
        end = std::max(end, n.at + n.len);
    return std::min(end, MaxSeconds);
}

// Adds the notes into a float mix, applies the recipe's gain, lowers the result if it is too loud,
// fades its ends and converts it. The name serves only as the seed of the noise. A recipe without
// notes gives an empty result.
std::vector<std::int16_t> Render(const Recipe& recipe, int sampleRate, std::string_view name) {
    // Lower rates, zero and negative ones included, are taken as 8000, which keeps the divisions
    // by rate and the fade lengths below above zero.
    const double rate = std::max(sampleRate, 8000);
    const auto total = static_cast<std::size_t>(std::ceil(Seconds(recipe) * rate));
    std::vector<float> mix(total, 0.f);
    // One noise state runs through all the notes, so two noise notes in a recipe do not repeat the
    // same samples.
    std::uint32_t noise = Fnv(name) | 1u;
    for (const Note& n : recipe.notes) {
        const auto first = static_cast<std::size_t>(n.at * rate);
        const auto count = static_cast<std::size_t>(n.len * rate);
        // A note of 0.3 s fades over the full 0.012 s, and one of 0.03 s over 0.01 s.
        const double fade = std::min<double>(NoteFade, n.len / 3.0);
        const double freq0 = 440.0 * std::pow(2.0, n.semitones / 12.0);
        double phase = 0, low = 0;
        // The second test cuts off notes that run past the capped length of the mix.
        for (std::size_t i = 0; i < count && first + i < total; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double p = t / n.len;
            // Linear rise over attack seconds times a linear fall over the last fade seconds. With
            // an attack of 0 the note starts at full level, and the division is avoided.
            double env = std::min(1.0, n.attack > 0 ? t / n.attack : 1.0) * std::min(1.0, (n.len - t) / fade);
            // decay is a time constant: after that many seconds the level is down to about 37%.
            // Zero means no decay.
            if (n.decay > 0) env *= std::exp(-t / n.decay);
            double v = 0;
            if (n.wave == Wave::Noise) {
                // White noise through a one-pole low-pass whose corner moves from cutoff to cutoff2, scaled so that
                // the level stays about the same at any corner.
                noise = noise * 1664525u + 1013904223u;
                // Takes the upper 24 bits, as the low bits of such a generator are the least
                // random, and maps them to the range from -1 up to just below 1.
                const double white = static_cast<double>(noise >> 8) / 8388608.0 - 1.0;
                // Moves by equal ratios, not equal steps: from 400 to 1600 Hz the corner is at 800
                // halfway through the note.
                const double corner = n.cutoff * std::pow(static_cast<double>(n.cutoff2) / n.cutoff, p);
                const double a = 1.0 - std::exp(-TwoPi * std::min(corner, 0.45 * rate) / rate);
                low += a * (white - low);
                // Uniform white noise has an RMS of 0.577, and the filter multiplies it by sqrt(a
                // / (2 - a)). Dividing by both leaves an RMS of about 0.6 whether the corner is
                // low or high.
                v = 0.6 * low / (0.577 * std::sqrt(a / (2.0 - a)));
            } else {
                // The glide is spread over the whole note: with 12, a 440 Hz note passes 622 Hz at
                // its middle and ends near 880.
                const double freq = freq0 * std::pow(2.0, n.glide * p / 12.0);
                // Summing the phase sample by sample keeps the wave continuous while the frequency
                // moves. It is not wrapped at a full turn, because the bell multiplies it by
                // ratios such as 3.01, which would make a wrapped phase jump.
                phase += TwoPi * freq / rate; // a double keeps its precision over MaxSeconds of any pitch
                if (n.wave == Wave::Bell) {
                    // Overtones of a small bell, each dying faster than the one below.
                    static constexpr std::array<double, 4> Ratio = {1.0, 2.0, 3.01, 4.17};
                    static constexpr std::array<double, 4> Amp = {1.0, 0.42, 0.22, 0.1};
                    for (std::size_t k = 0; k < Ratio.size(); ++k) {
                        // The ratios rise, so once one overtone is too high the rest are as well.
                        if (Ratio[k] * freq >= 0.45 * rate) break;
                        // The base tone (k = 0) fades by the envelope alone; the first overtone
                        // drops to 37% in about 0.11 s and the third in about 0.04 s.
                        v += Amp[k] * std::sin(Ratio[k] * phase) * std::exp(-t * 9.0 * static_cast<double>(k));
                    }
                    v /= 1.3;
                } else {
                    v = Oscillator(n.wave, phase, freq, rate);
                }
            }
            mix[first + i] += static_cast<float>(n.gain * env * v);
        }
    }
    float peak = 0;
    for (float& s : mix) {
        s *= recipe.gain;
        peak = std::max(peak, std::abs(s));
    }
    // Loud mixes are scaled down as a whole, which keeps their shape where clipping would distort
    // it; a peak of twice Limit halves every sample. Quieter mixes are not raised.
    const float scale = peak > Limit ? Limit / peak : 1.f;
    const auto startFade = static_cast<std::size_t>(StartFade * rate);
    const auto endFade = static_cast<std::size_t>(EndFade * rate);
    std::vector<std::int16_t> out(total);
    for (std::size_t i = 0; i < total; ++i) {
        float s = mix[i] * scale;
        if (i < startFade) s *= static_cast<float>(i) / static_cast<float>(startFade);
        // Written as a sum because total - endFade would wrap around for a mix shorter than the
        // fade. The last sample gets a factor of exactly 0. In a very short mix both fades can
        // apply to the same sample.
        if (i + endFade >= total) s *= static_cast<float>(total - 1 - i) / static_cast<float>(endFade);
        out[i] = static_cast<std::int16_t>(std::lround(Clamp(s, -1.f, 1.f) * 32767.f));
    }
    return out;
}

} // namespace Engine::SoundRecipes
