/*
 * Routes sound to one output device and keeps the list of players that hold voices on it. Players
 * register themselves when they gain a voice; they leave when they stop, or when Refresh finds
 * that all their voices have ended. Voice ids mean nothing to another device, so changing the
 * device or destroying the service makes every listed player forget its voices.
 */
#include "engine/audio/Audio.h"

#include "engine/app/Context.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"

#include <algorithm>

namespace Engine {

Audio::Audio() : silent(std::make_unique<SilentAudioDevice>()) {}

Audio::~Audio() {
    for (AudioPlayer* p : players)
        p->Forget();
    players.clear();
}

void Audio::SetDevice(IAudioDevice* d) {
    if (d == device) return;
    // Voice ids belong to the device that made them.
    for (AudioPlayer* p : players)
        p->Forget();
    players.clear();
    device = d;
    // The new device has not heard of a global pause already in force.
    if (pausedAll) Device()->SetPausedAll(true);
}

IAudioDevice* Audio::Device() const {
    return device ? device : silent.get();
}

SilentAudioDevice& Audio::Silent() {
    return *silent;
}

bool Audio::Configure(const AppConfig& cfg) {
    (void)cfg;
    if (!device) Log::Debug("Audio: no sound device installed, playing silently");
    return true;
}

// Compacts the list in place: w never passes i, so no unread entry is overwritten.
void Audio::Refresh() {
    IAudioDevice& d = *Device();
    std::size_t w = 0;
    for (std::size_t i = 0; i < players.size(); ++i) {
        AudioPlayer* p = players[i];
        if (p->Poll(d)) {
            players[w++] = p;
        } else {
            // Without its pointer cleared, the player's Track would return early and never
            // register again.
            p->audio = nullptr;
        }
    }
    players.resize(w);
}

void Audio::SetPausedAll(bool paused) {
    if (pausedAll == paused) return;
    for (AudioPlayer* p : players)
        p->PausedAllChanged(paused);
    pausedAll = paused;
    Device()->SetPausedAll(paused);
}

std::optional<SoundClip> Audio::FindClip(std::string_view name) const {
    if (!HasContext() || name.empty()) return std::nullopt;
    int id = Ctx().assets->FindClip(name);
    if (id < 0) return std::nullopt;
    return Clip(id);
}

std::optional<SoundClip> Audio::Clip(int id) const {
    if (!HasContext()) return std::nullopt;
    const ClipAsset* c = Ctx().assets->Clip(id);
    if (!c) return std::nullopt;
    return SoundClip{c->name, c->file, c->length, id};
}

void Audio::Register(AudioPlayer* p) {
    if (std::find(players.begin(), players.end(), p) == players.end()) players.push_back(p);
}

void Audio::Unregister(AudioPlayer* p) {
    std::erase(players, p);
}

} // namespace Engine
