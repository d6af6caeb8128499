/*
 * Imitates a sound device without output: voices live in a list, their ends are worked out from
 * the real-time clock, and changes are recorded as events. A voice's position is the time banked
 * in played plus the stretch since its last start, so each pause has to bank time and each resume
 * has to move since. Ended voices are removed only when IsPlaying is asked about them.
 */
#include "engine/audio/SilentAudio.h"

#include "engine/app/Context.h"
#include "engine/platform/Clock.h"

#include <algorithm>

namespace Engine {

namespace {
// Real time is a sum of frame deltas; this absorbs their rounding.
constexpr double TimeEpsilon = 1e-5;
} // namespace

double SilentAudioDevice::Now() {
    return HasContext() ? Ctx().clock->RealTime() : 0.0;
}

double SilentAudioDevice::Elapsed(const Voice& v) const {
    return v.played + (Running(v) ? Now() - v.since : 0.0);
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(int voice) {
    for (auto& v : voices) {
        if (v.id == voice) return &v;
    }
    return nullptr;
}

void SilentAudioDevice::Record(AudioEventKind kind, const std::string& clip, int voice, float value, bool loop) {
    // Dropping the older half at once bounds the log without shifting it on every new event.
    if (events.size() >= MaxEvents) events.erase(events.begin(), events.begin() + MaxEvents / 2);
    AudioEvent e;
    e.frame = HasContext() ? Ctx().clock->Frame() : 0;
    e.kind = kind;
    e.clip = clip;
    e.voice = voice;
    e.value = value;
    e.loop = loop;
    events.push_back(std::move(e));
}

int SilentAudioDevice::Play(const SoundClip& clip, bool loop, float volume) {
    Voice v;
    v.id = nextId++;
    v.clip = clip.name;
    v.length = clip.length;
    v.loop = loop;
    v.volume = volume;
    v.since = Now();
    voices.push_back(v);
    Record(AudioEventKind::Play, clip.name, v.id, volume, loop);
    return v.id;
}

void SilentAudioDevice::Stop(int voice) {
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices.end()) return;
    Record(AudioEventKind::Stop, it->clip, voice);
    voices.erase(it);
}

void SilentAudioDevice::SetPaused(int voice, bool paused) {
    Voice* v = Find(voice);
    if (!v || v->paused == paused) return;
    if (paused) {
        // Elapsed is read before the flag changes, while the running stretch still counts.
        v->played = Elapsed(*v);
        v->paused = true;
    } else {
        v->paused = false;
        v->since = Now();
    }
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, v->clip, voice);
}

void SilentAudioDevice::SetVolume(int voice, float volume) {
    Voice* v = Find(voice);
    if (!v || v->volume == volume) return;
    v->volume = volume;
    Record(AudioEventKind::Volume, v->clip, voice, volume);
}

bool SilentAudioDevice::IsPlaying(int voice) {
    auto it = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices.end()) return false;
    // A 2 second clip counts as ended from 1.99999 seconds on. Looping voices never end by
    // themselves.
    if (it->loop || Elapsed(*it) < it->length - TimeEpsilon) return true;
    Record(AudioEventKind::End, it->clip, voice);
    // Erasing the voice also ensures that its End event is recorded once only.
    voices.erase(it);
    return false;
}

void SilentAudioDevice::SetPausedAll(bool paused) {
    if (pausedAll == paused) return;
    const double now = Now();
    // Time is banked under the old state, then the flag flips and every voice restarts its stretch
    // from the same now. The paused span is therefore never counted as playing.
    for (auto& v : voices) {
        if (Running(v)) v.played += now - v.since;
    }
    pausedAll = paused;
    for (auto& v : voices)
        v.since = now;
    Record(paused ? AudioEventKind::PauseAll : AudioEventKind::ResumeAll, std::string(), -1);
}

int SilentAudioDevice::Count(AudioEventKind kind) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const AudioEvent& e) { return e.kind == kind; }));
}

int SilentAudioDevice::LiveVoices() {
    // IsPlaying can erase from voices, so the ids are copied before asking.
    std::vector<int> ids;
    for (auto& v : voices)
        ids.push_back(v.id);
    int n = 0;
    for (int id : ids)
        n += IsPlaying(id) ? 1 : 0;
    return n;
}

float SilentAudioDevice::VoiceVolume(int voice) const {
    for (auto& v : voices) {
        if (v.id == voice) return v.volume;
    }
    // Outside the 0..1 volume range, so it cannot be mistaken for a muted voice.
    return -1;
}

} // namespace Engine
