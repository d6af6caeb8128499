#pragma once
// Audio through SDL_mixer: each clip is decoded once into a chunk (WAV, OGG, MP3 or FLAC from its file
// under the assets folder, else a generated sound: the effect's recipe of the sound table
// <assets>/audio/sfx.json, else a placeholder tone), and each playing voice has a channel
// of its own (more channels are allocated when all are busy). State is polled with Mix_Playing; no
// mixer callback is used, so nothing runs on the audio thread but the mixer itself.
#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SoundRecipes.h"
#include "engine/io/Assets.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace Engine {

class IAssetSource;

class MixerAudioDevice : public IAudioDevice {
public:
    // The sound table under the assets folder; read when the first clip without a file plays.
    static constexpr const char* SoundTableFile = "audio/sfx.json";

    // assets (not owned, may be null) gives the folder of the clip files and the music flags.
    explicit MixerAudioDevice(const IAssetSource* assets);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // Opens the audio device; false (logged once per run) when there is none. The backend then
    // installs a silent device instead.
    bool Open();
    bool IsOpen() const { return open; }

    int Play(const SoundClip& clip, bool loop, float volume) override;
    // The same from a clip record (the music flag picks the placeholder kind).
    int PlayRecord(const ClipAsset& clip, bool loop, float volume);
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    // True from Play until the voice ends or is stopped; a paused voice is still playing.
    bool IsPlaying(int voice) override;
    void SetPausedAll(bool paused) override;

    // The samples (mono, at the device's rate) of a clip that has no playable file: music gets the placeholder
    // arpeggio, an effect its recipe of the sound table, else the placeholder tone.
    std::vector<std::int16_t> GeneratedSamples(const ClipAsset& clip);
    int SampleRate() const { return sampleRate; }

    int ChannelCount() const { return static_cast<int>(channels.size()); }
    int DecodedClips() const { return static_cast<int>(chunks.size()); }

private:
    struct Channel {
        int voice = -1;
        bool paused = false;
    };
    Mix_Chunk* ChunkFor(const ClipAsset& clip);
    Mix_Chunk* Generated(const ClipAsset& clip);
    int FreeChannel();
    int ChannelOf(int voice) const;
    void Close();

    const IAssetSource* assets = nullptr;
    bool open = false;
    int sampleRate = 44100;
    bool pausedAll = false;
    int nextVoice = 1;
    std::vector<Channel> channels;
    std::unordered_map<int, int> voiceChannel;
    std::unordered_map<std::string, Mix_Chunk*> chunks; // by clip name and file; null: cannot play
    std::optional<SoundRecipes::Table> recipes;         // read on first use
};

} // namespace Engine
