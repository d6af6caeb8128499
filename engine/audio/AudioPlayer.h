#pragma once
// Plays clips for its node. One main voice (Play, with loop and Time) plus any number of
// overlapping one-shots (PlayOnce). Volume and mute apply to all of them; playback runs on real
// time. A player whose node is deactivated (or that is disabled) is silent: every voice stops.
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

#include <string_view>
#include <vector>

namespace Engine {

class Audio;

class AudioPlayer : public Component {
public:
    AudioPlayer() = default;
    ~AudioPlayer() override;

    // By name from the asset lists; an unknown name logs an error and leaves no clip.
    bool SetClip(std::string_view name);
    void SetClip(const SoundClip& clip);
    const SoundClip& Clip() const { return clip; }
    // For the next Play (a playing voice keeps how it started).
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }
    void SetMute(bool value);
    bool IsMuted() const { return mute; }
    // Clamped to 0..1.
    void SetVolume(float value);
    float Volume() const { return volume; }
    void SetPlayOnEnable(bool value) { playOnEnable = value; }

    // (Re)starts the clip from its beginning on the main voice.
    void Play();
    // A one-shot at volume x the player's volume; overlaps the main voice and other one-shots.
    void PlayOnce(const SoundClip& clip, float volumeScale = 1);
    bool PlayOnce(std::string_view clipName, float volumeScale = 1);
    // Pauses / resumes every voice of the player.
    void Pause();
    void Resume();
    void Stop();

    // Some voice of this player is sounding (as of the last audio refresh; not while paused).
    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Seconds into the main voice's clip (wrapped when looping), 0 when it is not playing.
    float Time() const;

    template <class V> void Fields(V& v) {
        v("clip", clipRef);
        v("loop", loop);
        v("volume", volume);
        v("mute", mute);
        v("playOnEnable", playOnEnable);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class Audio;
    struct Shot {
        int voice;
        float scale;
    };
    float Effective(float scale) const { return mute ? 0.f : volume * scale; }
    bool HasVoices() const { return voice >= 0 || !shots.empty(); }
    bool Running() const;
    void ApplyVolumes();
    void Track();
    // Audio::Refresh: drops voices that ended; false when none is left.
    bool Poll(IAudioDevice& device);
    // The device changed or the service is going: voice ids are meaningless now.
    void Forget();
    void PausedAllChanged(bool pausedAll);

    ClipRef clipRef;
    SoundClip clip;
    bool loop = false;
    bool mute = false;
    bool playOnEnable = false;
    float volume = 1;

    Audio* audio = nullptr; // the service this player is registered with (has voices)
    int voice = -1;
    bool paused = false;
    double played = 0; // seconds of the main voice before the running stretch
    double since = 0;  // real time the running stretch began
    std::vector<Shot> shots;
};

} // namespace Engine
