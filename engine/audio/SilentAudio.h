#pragma once
// The audio device used headless and whenever the sound device fails: plays nothing, records
// every call as an AudioEvent for tests, and reports a voice playing until its clip's length has
// passed in real time (Clock::RealTime; paused time does not count), unless it loops.
#include "engine/audio/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class AudioEventKind { Play, Stop, Pause, Resume, Volume, PauseAll, ResumeAll, End };

struct AudioEvent {
    std::uint64_t frame = 0;
    AudioEventKind kind = AudioEventKind::Play;
    std::string clip;  // empty for PauseAll / ResumeAll
    int voice = -1;    // -1 for PauseAll / ResumeAll
    float value = 0;   // the volume for Play and Volume
    bool loop = false; // Play only
};

class SilentAudioDevice final : public IAudioDevice {
public:
    // The log keeps at most this many events; older ones are dropped in halves.
    static constexpr std::size_t MaxEvents = 10000;

    int Play(const SoundClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) override;
    void SetPausedAll(bool paused) override;
    bool IsSilent() const override { return true; }

    const std::vector<AudioEvent>& Events() const { return events; }
    void ClearEvents() { events.clear(); }
    int Count(AudioEventKind kind) const;
    // Voices that have not ended (paused ones included).
    int LiveVoices();
    // Current volume of a live voice, -1 when it has ended.
    float VoiceVolume(int voice) const;

private:
    struct Voice {
        int id = 0;
        std::string clip;
        float length = 0;
        bool loop = false;
        bool paused = false;
        float volume = 1;
        double played = 0; // seconds heard before the running stretch
        double since = 0;  // real time the running stretch began
    };
    static double Now();
    bool Running(const Voice& v) const { return !v.paused && !pausedAll; }
    double Elapsed(const Voice& v) const;
    Voice* Find(int voice);
    void Record(AudioEventKind kind, const std::string& clip, int voice, float value = 0, bool loop = false);

    std::vector<Voice> voices;
    std::vector<AudioEvent> events;
    int nextId = 1;
    bool pausedAll = false;
};

} // namespace Engine
