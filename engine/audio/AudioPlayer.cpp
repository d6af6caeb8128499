/*
 * Turns play, pause and volume requests into calls on the current device, and remembers the voices
 * they created. The audio pointer is set by Track once a voice exists and cleared when none is
 * left, so most methods use it to tell whether there is anything to act on. Clip time is kept
 * here, not asked of the device: played holds finished stretches, and since marks the start of the
 * running one.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/app/Context.h"
#include "engine/audio/Audio.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"

#include <cmath>

namespace Engine {

namespace {
double Now() {
    return HasContext() ? Ctx().clock->RealTime() : 0.0;
}
} // namespace

AudioPlayer::~AudioPlayer() {
    // Normally stopped already (OnDisabled); a node freed without hooks still silences its voices.
    if (!audio) return;
    IAudioDevice& d = *audio->Device();
    if (voice >= 0) d.Stop(voice);
    for (auto& s : shots)
        d.Stop(s.voice);
    audio->Unregister(this);
}

bool AudioPlayer::SetClip(std::string_view name) {
    auto found = Ctx().audio->FindClip(name);
    if (!found) {
        Log::Error("AudioPlayer.SetClip failed, no clip named \"{}\" for {}", name, Describe());
        clip = {};
        clipRef = {};
        return false;
    }
    SetClip(*found);
    return true;
}

void AudioPlayer::SetClip(const SoundClip& c) {
    clip = c;
    clipRef.name = c.name;
    clipRef.id = c.id;
}

void AudioPlayer::OnFieldsLoaded() {
    volume = Clamp01(volume);
    if (clipRef.name.empty()) {
        clip = {};
        return;
    }
    // The copy keeps the name alive while SetClip rewrites clipRef, which the view would otherwise
    // point into.
    SetClip(std::string(clipRef.name));
}

void AudioPlayer::SetMute(bool value) {
    if (mute == value) return;
    mute = value;
    ApplyVolumes();
}

void AudioPlayer::SetVolume(float value) {
    value = Clamp01(value);
    if (volume == value) return;
    volume = value;
    ApplyVolumes();
}

void AudioPlayer::ApplyVolumes() {
    if (!audio) return;
    IAudioDevice& d = *audio->Device();
    if (voice >= 0) d.SetVolume(voice, Effective(1));
    for (auto& s : shots)
        d.SetVolume(s.voice, Effective(s.scale));
}

// Called after each start. If the device refused the clip there may be no voice, and the player
// stays unregistered.
void AudioPlayer::Track() {
    if (audio || !HasVoices()) return;
    audio = Ctx().audio.get();
    audio->Register(this);
}

bool AudioPlayer::Running() const {
    return voice >= 0 && !paused && !(audio && audio->IsPausedAll());
}

void AudioPlayer::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Debug("AudioPlayer.Play ignored, {} is inactive", Describe());
        return;
    }
    ENG_FAIL_IF(!clip.IsValid(), "AudioPlayer.Play failed, {} has no clip", Describe());
    IAudioDevice& d = *Ctx().audio->Device();
    if (voice >= 0) d.Stop(voice);
    // The paused flag covers the whole player, so restarting the main voice also has to release
    // paused one-shots.
    if (paused) {
        for (auto& s : shots)
            d.SetPaused(s.voice, false);
        paused = false;
    }
    voice = d.Play(clip, loop, Effective(1));
    played = 0;
    since = Now();
    Track();
}

void AudioPlayer::PlayOnce(const SoundClip& c, float volumeScale) {
    if (!IsActiveAndEnabled() || paused) {
        Log::Debug("AudioPlayer.PlayOnce ignored, {} is inactive or paused", Describe());
        return;
    }
    ENG_FAIL_IF(!c.IsValid(), "AudioPlayer.PlayOnce failed, no clip for {}", Describe());
    volumeScale = Clamp01(volumeScale);
    int v = Ctx().audio->Device()->Play(c, false, Effective(volumeScale));
    if (v < 0) return;
    // The scale is stored so that later volume or mute changes can recompute this shot's volume.
    shots.push_back({v, volumeScale});
    Track();
}

bool AudioPlayer::PlayOnce(std::string_view clipName, float volumeScale) {
    auto found = Ctx().audio->FindClip(clipName);
    ENG_FAIL_IF_V(!found, false, "AudioPlayer.PlayOnce failed, no clip named \"{}\" for {}", clipName, Describe());
    PlayOnce(*found, volumeScale);
    return true;
}

void AudioPlayer::Pause() {
    if (paused || !audio) return;
    // Must come before paused is set, as Running would then be false and the current stretch lost.
    // During a global pause the stretch has already been added, and Running prevents a second
    // count.
    if (Running()) played += Now() - since;
    paused = true;
    IAudioDevice& d = *audio->Device();
    if (voice >= 0) d.SetPaused(voice, true);
    for (auto& s : shots)
        d.SetPaused(s.voice, true);
}

void AudioPlayer::Resume() {
    if (!paused || !audio) return;
    paused = false;
    since = Now();
    IAudioDevice& d = *audio->Device();
    if (voice >= 0) d.SetPaused(voice, false);
    for (auto& s : shots)
        d.SetPaused(s.voice, false);
}

void AudioPlayer::Stop() {
    if (audio) {
        IAudioDevice& d = *audio->Device();
        if (voice >= 0) d.Stop(voice);
        for (auto& s : shots)
            d.Stop(s.voice);
        // Has to precede Forget, which clears the pointer.
        audio->Unregister(this);
    }
    Forget();
}

bool AudioPlayer::IsPlaying() const {
    return !paused && HasVoices();
}

float AudioPlayer::Time() const {
    if (voice < 0) return 0;
    double t = played + (Running() ? Now() - since : 0.0);
    // With 3 seconds played, a running stretch of 2.5 and a length of 4, a looping clip reports
    // 1.5 and a single one 4. A length of 0 skips this, avoiding fmod by zero.
    if (clip.length > 0) t = loop ? std::fmod(t, static_cast<double>(clip.length)) : std::min(t, double(clip.length));
    return static_cast<float>(t);
}

bool AudioPlayer::Poll(IAudioDevice& d) {
    if (voice >= 0 && !d.IsPlaying(voice)) {
        voice = -1;
        played = 0;
    }
    std::erase_if(shots, [&](const Shot& s) { return !d.IsPlaying(s.voice); });
    if (HasVoices()) return true;
    // A player left paused without voices would refuse its next PlayOnce.
    paused = false;
    return false;
}

void AudioPlayer::Forget() {
    voice = -1;
    shots.clear();
    paused = false;
    played = 0;
    audio = nullptr;
}

void AudioPlayer::PausedAllChanged(bool pausedAll) {
    // A player paused by itself has already banked its time, and its own Resume sets since anew.
    if (voice < 0 || paused) return;
    if (pausedAll) {
        played += Now() - since;
    } else {
        since = Now();
    }
}

void AudioPlayer::OnEnabled() {
    if (playOnEnable && clip.IsValid()) Play();
}

void AudioPlayer::OnDisabled() {
    Stop();
}

void AudioPlayer::OnDestroyed() {
    Stop();
}

} // namespace Engine
