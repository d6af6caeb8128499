#pragma once
// What an audio backend (SDL_mixer or silent) provides to Audio.
#include <string>

namespace Engine {

struct SoundClip;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts a voice; returns its id, or -1 when it cannot play.
    virtual int Play(const SoundClip& clip, bool loop, float volume) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual bool IsPlaying(int voice) = 0;
    virtual void SetPausedAll(bool paused) = 0;
    virtual bool IsSilent() const { return false; }
};

} // namespace Engine
