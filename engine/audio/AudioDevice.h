#pragma once
// What an audio backend (SDL_mixer or silent) provides to Audio.
#include <string>

namespace Engine {

// A playable sound: its name in the asset lists, the file it is decoded from and its length.
struct SoundClip {
    std::string name;
    std::string file; // relative to the assets folder
    float length = 1; // seconds
    int id = -1;      // AssetLists clip id (-1: not from the lists)
    bool IsValid() const { return !name.empty(); }
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts a voice; returns its id, or -1 when it cannot play. loop: until stopped.
    virtual int Play(const SoundClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    // volume in 0..1 (mute is volume 0).
    virtual void SetVolume(int voice, float volume) = 0;
    // True until the voice has ended or was stopped; a paused voice still counts as playing.
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetPausedAll(bool paused) = 0;
    virtual bool IsSilent() const { return false; }
};

} // namespace Engine
