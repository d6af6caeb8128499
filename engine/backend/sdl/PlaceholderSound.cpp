#include "engine/backend/sdl/PlaceholderSound.h"

#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/base/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine::PlaceholderSound {

namespace {

constexpr float TwoPi = 2.f * Pi;

// The clamp turns a mix that is too loud into clipping; without it the value would not fit 16
// bits.
std::int16_t ToSample(float v) {
    return static_cast<std::int16_t>(std::lround(Clamp(v, -1.f, 1.f) * 32767.f));
}

float Semitones(float base, float steps) {
    return base * std::pow(2.f, steps / 12.f);
}

// Adds one enveloped note (sine with a little second harmonic) into a buffer, wrapping at its end so
// that a looping buffer has no seam.
void AddNote(std::vector<float>& buf, int rate, float start, float length, float freq, float gain) {
    auto n = static_cast<std::size_t>(length * static_cast<float>(rate));
    auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // A 6 ms attack, an exponential decay and a 10 ms release that ends at zero: without the
        // ramps a note would click at its start and end.
        float env = std::min(1.f, t / 0.006f) * std::exp(-4.f * t / length) * std::min(1.f, (length - t) / 0.01f);
        phase += TwoPi * freq / static_cast<float>(rate);
        float v = std::sin(phase) + 0.25f * std::sin(2.f * phase);
        buf[(first + i) % buf.size()] += gain * env * v;
    }
}

} // namespace

float EffectSeconds(std::string_view name) {
    std::uint32_t h = PlaceholderArt::NameHash(PlaceholderArt::SeriesName(name));
    // Uses higher hash bits than the pitch does, so length and pitch vary more independently.
    // Members of a series share one length.
    return 0.12f + 0.28f * static_cast<float>((h >> 8) % 1000u) / 999.f;
}

float EffectFrequency(std::string_view name) {
    std::uint32_t h = PlaceholderArt::NameHash(PlaceholderArt::SeriesName(name));
    float base = Semitones(330.f, static_cast<float>(h % 12u));
    int n = PlaceholderArt::TrailingNumber(name);
    // A whole tone per step up the series ("_1" is the base), capped two octaves up.
    if (n > 0) base = Semitones(base, 2.f * static_cast<float>(std::min(n - 1, 12)));
    return base;
}

std::vector<std::int16_t> Effect(std::string_view name, int sampleRate) {
    float seconds = EffectSeconds(name);
    float freq = EffectFrequency(name);
    auto n = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    std::vector<std::int16_t> out(n);
    float phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float p = t / seconds;
        float f = freq * (1.f + 0.12f * p); // a small upward glide
        // Phase is summed step by step because f changes; multiplying f by the elapsed time would
        // bend the pitch further than intended.
        phase += TwoPi * f / static_cast<float>(sampleRate);
        float env = std::min(1.f, t / 0.005f) * std::exp(-3.f * p) * std::min(1.f, (seconds - t) / 0.015f);
        out[i] = ToSample(0.5f * env * (std::sin(phase) + 0.3f * std::sin(2.f * phase)));
    }
    return out;
}

std::vector<std::int16_t> Music(std::string_view name, int sampleRate) {
    std::uint32_t h = PlaceholderArt::NameHash(name);
    float root = Semitones(110.f, static_cast<float>(h % 12u));
    bool minor = (h >> 4) & 1u;
    float third = minor ? 3.f : 4.f;
    // Four bars of two seconds: I, VI, IV, V; eight arpeggio notes per bar and a bass note.
    const float chords[4] = {0, minor ? 8.f : 9.f, 5, 7};
    const float pattern[8] = {0, third, 7, 12, 7 + 12, 12, 7, third};
    std::vector<float> buf(static_cast<std::size_t>(MusicSeconds * static_cast<float>(sampleRate)), 0.f);
    for (int bar = 0; bar < 4; ++bar) {
        float barStart = 2.f * static_cast<float>(bar);
        float chord = chords[bar];
        AddNote(buf, sampleRate, barStart, 1.9f, Semitones(root, chord - 12.f), 0.22f);
        for (int i = 0; i < 8; ++i) {
            // The last note starts at 7.75 s and lasts 0.3 s, so its final 0.05 s lands at the
            // start of the buffer.
            AddNote(buf, sampleRate, barStart + 0.25f * static_cast<float>(i), 0.3f,
                    Semitones(root * 2.f, chord + pattern[i]), 0.18f);
        }
    }
    std::vector<std::int16_t> out(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i)
        out[i] = ToSample(buf[i]);
    return out;
}

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    auto rate = static_cast<std::uint32_t>(sampleRate);
    tag("RIFF");
    // The file size without its first 8 bytes: two samples give 4 data bytes, 40 here and 48 in
    // the file.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample; these must change
    // together with the sample format.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

} // namespace Engine::PlaceholderSound
