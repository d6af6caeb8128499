#pragma once
// The audio service: the output device (a real one installed by the backend, else the built-in
// silent one), clip lookup by name through the asset lists, the players that have voices, and the
// global pause used while the app is paused.
#include "engine/app/AppConfig.h"
#include "engine/audio/AudioDevice.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Engine {

class AudioPlayer;
class SilentAudioDevice;

class Audio {
public:
    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Installs the output device (not owned); null goes back to the built-in silent device.
    // Voices started on the previous device are forgotten.
    void SetDevice(IAudioDevice* d);
    // Never null.
    IAudioDevice* Device() const;
    // The built-in silent device (its event log is what headless tests read).
    SilentAudioDevice& Silent();
    bool Configure(const AppConfig& cfg);
    // Frame phase 13: polls the voices of every player (ended sounds, IsPlaying flags).
    void Refresh();

    // Pauses every voice (app sent to the background), resumes them after.
    void SetPausedAll(bool paused);
    bool IsPausedAll() const { return pausedAll; }

    // A clip of the asset lists by name or id; nullopt when there is none.
    std::optional<SoundClip> FindClip(std::string_view name) const;
    std::optional<SoundClip> Clip(int id) const;

private:
    friend class AudioPlayer;
    void Register(AudioPlayer* p);
    void Unregister(AudioPlayer* p);

    IAudioDevice* device = nullptr;
    std::unique_ptr<SilentAudioDevice> silent;
    std::vector<AudioPlayer*> players; // players with voices
    bool pausedAll = false;
};

} // namespace Engine
