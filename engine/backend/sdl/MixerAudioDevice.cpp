/*
 * Plays clips through SDL_mixer by giving each voice number a mixer channel. Starting a clip finds
 * or builds its chunk, takes a free channel and records the pair in both channels and
 * voiceChannel; later calls turn the voice back into a channel through ChannelOf. A voice that
 * ends by itself keeps its records until IsPlaying asks about it or FreeChannel reuses its
 * channel. Nothing plays until Open has succeeded.
 */
#include "engine/backend/sdl/MixerAudioDevice.h"

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/AssetSource.h"
#include "engine/backend/sdl/PlaceholderSound.h"
#include "engine/base/Fail.h"
#include "engine/base/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>

namespace Engine {

namespace {
constexpr int FirstChannels = 16;
constexpr int MaxChannels = 256;

// Scales to SDL_mixer's range of 0 to 128: 0.5 gives 64.
int MixVolume(float volume) {
    return static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME));
}
} // namespace

MixerAudioDevice::MixerAudioDevice(const IAssetSource* a) : assets(a) {}

MixerAudioDevice::~MixerAudioDevice() {
    Close();
}

bool MixerAudioDevice::Open() {
    if (open) return true;
    // Static, so one warning serves both kinds of failure and all devices of the run.
    static std::atomic<bool> logged{false};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (!logged.exchange(true)) Log::Warn("MixerAudioDevice: no audio ({}), playing silently", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (!logged.exchange(true))
            Log::Warn("MixerAudioDevice: cannot open audio ({}), playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Decoders for OGG, MP3 and FLAC; WAV needs none. A missing one only fails those files.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    int freq = 0, chans = 0;
    Uint16 format = 0;
    // The device may run at another rate than the one asked for; generated sounds are made at the
    // actual one.
    if (Mix_QuerySpec(&freq, &format, &chans) && freq > 0) sampleRate = freq;
    Mix_AllocateChannels(FirstChannels);
    channels.assign(FirstChannels, Channel{});
    open = true;
    return true;
}

void MixerAudioDevice::Close() {
    if (!open) return;
    // Channels halt before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : chunks) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks.clear();
    channels.clear();
    voiceChannel.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

std::vector<std::int16_t> MixerAudioDevice::GeneratedSamples(const ClipAsset& clip) {
    if (clip.music) return PlaceholderSound::Music(clip.name, sampleRate);
    // The table is created before it is loaded, so loading is attempted once whatever its result.
    if (!recipes) {
        recipes.emplace();
        recipes->Load(AssetPath(assets ? assets->Root() : std::string(), SoundTableFile));
    }
    if (const SoundRecipes::Recipe* recipe = recipes->Find(clip.name))
        return SoundRecipes::Render(*recipe, sampleRate, clip.name);
    return PlaceholderSound::Effect(clip.name, sampleRate);
}

Mix_Chunk* MixerAudioDevice::Generated(const ClipAsset& clip) {
    std::vector<std::uint8_t> wav = PlaceholderSound::WavFile(GeneratedSamples(clip), sampleRate);
    // The mixer decodes into memory of its own, so the local WAV bytes may go when this returns.
    // The final 1 makes it close the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Log::Error("MixerAudioDevice: cannot make a sound for clip {}: {}", clip.name, Mix_GetError());
    return chunk;
}

Mix_Chunk* MixerAudioDevice::ChunkFor(const ClipAsset& clip) {
    // The line breaks keep the parts apart: name "ab" with file "c" differs from name "a" with
    // file "bc". The music mark is needed because the same name generates a different sound as
    // music.
    std::string key = clip.name + '\n' + clip.file + (clip.music ? "\nmusic" : "");
    auto it = chunks.find(key);
    if (it != chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.file.empty()) {
        std::string path = AssetPath(assets ? assets->Root() : std::string(), clip.file);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::Warn("MixerAudioDevice: clip {} file {} not found, using a generated sound", clip.name, path);
        } else {
            // The stream is closed here: SDL_mixer 2.6 leaks it when it cannot recognise the data.
            if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
                chunk = Mix_LoadWAV_RW(rw, 0);
                SDL_RWclose(rw);
            }
            if (!chunk) {
                Log::Error("MixerAudioDevice: clip {} file {} cannot be decoded ({}), using a generated sound",
                           clip.name, path, Mix_GetError());
            }
        }
    }
    if (!chunk) chunk = Generated(clip);
    // A generated substitute, or even null, is kept under the same key, so a bad file is tried and
    // logged once.
    chunks.emplace(std::move(key), chunk);
    return chunk;
}

int MixerAudioDevice::FreeChannel() {
    for (std::size_t i = 0; i < channels.size(); ++i) {
        Channel& c = channels[i];
        if (c.voice < 0) return static_cast<int>(i);
        // A paused channel still counts as playing for SDL_mixer, so its voice is not evicted
        // here.
        if (!Mix_Playing(static_cast<int>(i))) {
            voiceChannel.erase(c.voice);
            c = Channel{};
            return static_cast<int>(i);
        }
    }
    int have = static_cast<int>(channels.size());
    if (have >= MaxChannels) return -1;
    // Doubles the channels up to the limit: with 16 busy, 32 are allocated and 16, the first new
    // index, is returned.
    int want = std::min(MaxChannels, have * 2);
    Mix_AllocateChannels(want);
    channels.resize(static_cast<std::size_t>(want));
    return have;
}

int MixerAudioDevice::ChannelOf(int voice) const {
    auto it = voiceChannel.find(voice);
    if (it == voiceChannel.end()) return -1;
    // Both tables must agree, so a voice number never reaches a channel that now belongs to
    // another voice.
    return channels[static_cast<std::size_t>(it->second)].voice == voice ? it->second : -1;
}

int MixerAudioDevice::Play(const SoundClip& clip, bool loop, float volume) {
    ClipAsset rec;
    rec.name = clip.name;
    rec.file = clip.file;
    rec.length = clip.length;
    // Only the music flag comes from the asset record; the file and length stay those of the clip
    // passed in.
    if (const ClipAsset* known = assets ? assets->FindClip(clip.name) : nullptr) rec.music = known->music;
    return PlayRecord(rec, loop, volume);
}

int MixerAudioDevice::PlayRecord(const ClipAsset& clip, bool loop, float volume) {
    if (!open) return -1;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int ch = FreeChannel();
    ENG_FAIL_IF_V(ch < 0, -1, "MixerAudioDevice: {} voices already play, clip {} skipped", MaxChannels, clip.name);
    // A channel keeps the volume of its last voice, so it is set before the sound starts.
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Warn("MixerAudioDevice: clip {} did not start: {}", clip.name, Mix_GetError());
        return -1;
    }
    // A voice started during a global pause waits too. Its own flag stays false, so lifting the
    // global pause resumes it.
    if (pausedAll) Mix_Pause(ch);
    int voice = nextVoice++;
    channels[static_cast<std::size_t>(ch)] = {voice, false};
    voiceChannel[voice] = ch;
    return voice;
}

void MixerAudioDevice::Stop(int voice) {
    // Looked up before the erase, after which ChannelOf would give -1.
    int ch = ChannelOf(voice);
    voiceChannel.erase(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channels[static_cast<std::size_t>(ch)] = Channel{};
}

void MixerAudioDevice::SetPaused(int voice, bool paused) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    // The flag is stored even during a global pause: unpausing a voice then only clears it, and
    // the sound resumes when the global pause ends.
    channels[static_cast<std::size_t>(ch)].paused = paused;
    if (paused) {
        Mix_Pause(ch);
    } else if (!pausedAll) {
        Mix_Resume(ch);
    }
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return false;
    if (Mix_Playing(ch)) return true;
    // The voice has ended, so both records are dropped and its channel is free for the next clip.
    voiceChannel.erase(voice);
    channels[static_cast<std::size_t>(ch)] = Channel{};
    return false;
}

void MixerAudioDevice::SetPausedAll(bool paused) {
    pausedAll = paused;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const Channel& c = channels[i];
        if (c.voice < 0) continue;
        if (paused) {
            // The voice's own flag is left alone, so voices paused one by one stay paused when the
            // global pause is lifted.
            Mix_Pause(static_cast<int>(i));
        } else if (!c.paused) {
            Mix_Resume(static_cast<int>(i));
        }
    }
}

} // namespace Engine
