#pragma once
// Sounds for clips that have no audio file, made deterministically from the clip's name:
// effects are a short enveloped tone (0.12-0.4 s) whose pitch comes from the name's hash, and
// names ending in "_n" rise with n; music is an 8 s looping arpeggio in a key from the hash.
// Plain 16-bit mono samples (no SDL).
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine::PlaceholderSound {

constexpr float MusicSeconds = 8.f;

float EffectSeconds(std::string_view name);
// Starting pitch of an effect in Hz.
float EffectFrequency(std::string_view name);
std::vector<std::int16_t> Effect(std::string_view name, int sampleRate);
std::vector<std::int16_t> Music(std::string_view name, int sampleRate);
// The bytes of a 16-bit mono PCM WAV file holding the samples.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace Engine::PlaceholderSound
