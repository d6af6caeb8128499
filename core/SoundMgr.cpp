/*
 * Turns a request for music or an effect into a running player. The public calls settle on loop,
 * one-shot, guard and volume, PlayAudio or PlayAudioByName looks the clip up, and PlayClip applies
 * the replay rules and hands the clip to an idle SoundObject. Pause, stop and mute calls find
 * their targets by scanning the same pool for playing players. OnTick passes the frame time on,
 * which is how finished effects become idle again. Attach has to succeed before a clip is played,
 * since it supplies the root that new players hang under and starts the ticking.
 */
#include "core/SoundMgr.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <string>

namespace Game {

namespace {

// None is tested before the table lookup, and a value outside the table is written as its number,
// so a bad name still gives a readable log line.
std::string ResNameText(AudioName name) {
    const int index = static_cast<int>(name);
    if (name == AudioName::None) return "None";
    if (index >= 0 && index < AudioNameCount) return std::string(AudioNameNames[static_cast<std::size_t>(index)]);
    return std::to_string(index);
}

bool SameClip(const Engine::SoundClip& a, const Engine::SoundClip& b) {
    return a.id == b.id && a.name == b.name;
}

} // namespace

SoundMgr::SoundMgr() {
    Attach();
}

// Repeated on the way to playing a clip because the root reads as null once its app has gone; the
// pool is then emptied so that no player with dead scene objects is picked. While the root lives
// the call is cheap: Start returns at once if it is already registered with a live ticker.
bool SoundMgr::Attach() {
    if (!Engine::HasContext()) return false;
    if (SoundObject::Root() == nullptr) {
        // The players' objects went with the app that made them.
        players.clear();
        Engine::Node* root = Engine::Ctx().scenes->Persistent()->CreateNode("sound_manager");
        SoundObject::Init(root);
    }
    Start();
    return true;
}

void SoundMgr::PlayMusic(AudioName name) {
    PlayAudio(name, true, false, -1.0f, 1.0f);
}

void SoundMgr::PlayMusicByName(std::string_view resName) {
    PlayAudioByName(resName, true, false, -1.0f, 1.0f);
}

bool SoundMgr::PlaySound(AudioName name, float minInterval, float volume) {
    return PlayAudio(name, false, false, minInterval, volume);
}

bool SoundMgr::PlaySoundByName(std::string_view resName, float minInterval, float volume) {
    return PlayAudioByName(resName, false, false, minInterval, volume);
}

bool SoundMgr::PlaySoundOneShot(AudioName name, float minInterval, float volume) {
    return PlayAudio(name, false, true, minInterval, volume);
}

bool SoundMgr::PlaySoundOneShotByName(std::string_view resName, float minInterval, float volume) {
    return PlayAudioByName(resName, false, true, minInterval, volume);
}

bool SoundMgr::PlayAudio(AudioName name, bool loop, bool oneShot, float minInterval, float volume) {
    if (!Attach()) return false;
    const ResMgr* res = ResMgr::Instance();
    if (res == nullptr) {
        Log::Debug("SoundMgr.PlayAudio skipped, no resource manager yet");
        return false;
    }
    const auto clip = res->GetAudio(name);
    if (!clip) {
        Log::Error("SoundMgr.PlayMusic failed, invalid resName {0}", ResNameText(name));
        return false;
    }
    return PlayClip(*clip, loop, oneShot, minInterval, volume);
}

bool SoundMgr::PlayAudioByName(std::string_view resName, bool loop, bool oneShot, float minInterval, float volume) {
    if (resName.empty() || !Attach()) return false;
    const ResMgr* res = ResMgr::Instance();
    if (res == nullptr) {
        Log::Debug("SoundMgr.PlayAudio skipped, no resource manager yet");
        return false;
    }
    const auto clip = res->GetAudio(resName);
    if (!clip) {
        Log::Error("SoundMgr.PlayMusic failed, invalid resName {0}", resName);
        return false;
    }
    return PlayClip(*clip, loop, oneShot, minInterval, volume);
}

bool SoundMgr::PlayClip(const Engine::SoundClip& clip, bool loop, bool oneShot, float minInterval, float volume) {
    if (!Attach()) return false;
    if (loop) {
        // One music track at a time; the same track starts again from its beginning.
        for (auto& p : players)
            if (p->IsPlaying() && p->IsLoop()) p->Stop();
    } else {
        // The guard tested is the one stored when the running player started, not this call's
        // minInterval. With 0.01 stored, a second call in the same frame sees 0 seconds elapsed
        // and is refused; after a tick of 0.016 s it goes through. Each player playing the clip
        // has to allow the overlap, a looping one included.
        for (auto& p : players) {
            if (!p->IsPlaying()) continue;
            const Engine::SoundClip* current = p->GetClip();
            if (current != nullptr && SameClip(*current, clip) && !p->CanOverlap()) return false;
        }
    }
    // A music player stopped above already counts as idle here, so a change of track can reuse it.
    SoundObject* player = nullptr;
    for (auto& p : players) {
        if (!p->IsPlaying()) {
            player = p.get();
            break;
        }
    }
    if (player == nullptr) {
        players.push_back(std::make_unique<SoundObject>(this));
        player = players.back().get();
    }
    // A reused player still has the volume of its last clip, so the volume is set on each start.
    player->SetVolume(volume);
    return oneShot ? player->PlayOneShot(clip, loop, minInterval) : player->Play(clip, loop, minInterval);
}

// Searches from the end of the pool. Reused players keep their place, so the match is the last one
// made, not necessarily the last one started.
SoundObject* SoundMgr::FindPlaying(const Engine::SoundClip& clip) {
    for (auto it = players.rbegin(); it != players.rend(); ++it) {
        SoundObject& p = **it;
        if (!p.IsPlaying()) continue;
        const Engine::SoundClip* current = p.GetClip();
        if (current != nullptr && SameClip(*current, clip)) return &p;
    }
    return nullptr;
}

SoundObject* SoundMgr::FindPlaying(AudioName name) {
    if (!Engine::HasContext()) return nullptr;
    const ResMgr* res = ResMgr::Instance();
    if (res == nullptr) return nullptr;
    const auto clip = res->GetAudio(name);
    if (!clip) return nullptr;
    return FindPlaying(*clip);
}

SoundObject* SoundMgr::FindMusicPlayer() {
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if ((*it)->IsPlaying() && (*it)->IsLoop()) return it->get();
    return nullptr;
}

// A paused player still counts as playing, so the same search finds it again for the resume.
void SoundMgr::PauseSound(AudioName name, bool pause) {
    if (SoundObject* p = FindPlaying(name)) p->Pause(pause);
}

void SoundMgr::StopSound(AudioName name) {
    if (SoundObject* p = FindPlaying(name)) p->Stop();
}

void SoundMgr::PauseMusic(bool pause) {
    if (SoundObject* p = FindMusicPlayer()) p->Pause(pause);
}

void SoundMgr::StopAllSounds() {
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if ((*it)->IsPlaying()) (*it)->Stop();
}

// The pointer leads into the player's audio source, and releasing the player puts an empty clip
// there: copy the clip if it is needed after the track ends.
const Engine::SoundClip* SoundMgr::GetMusicClip() const {
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if ((*it)->IsPlaying() && (*it)->IsLoop()) return (*it)->GetClip();
    return nullptr;
}

// Paused players are included; idle ones are skipped because they read the saved setting at their
// next start.
void SoundMgr::SetMuted(bool music, bool mute) {
    for (auto& p : players)
        if (p->IsPlaying() && p->IsLoop() == music) p->SetMute(mute);
}

bool SoundMgr::IsSoundMuted() const {
    return Engine::HasContext() && SaveMgr::GetInt(PlayerDataKey::MuteSound) != 0;
}

bool SoundMgr::IsMusicMuted() const {
    return Engine::HasContext() && SaveMgr::GetInt(PlayerDataKey::MuteMusic) != 0;
}

int SoundMgr::PlayingCount() const {
    int n = 0;
    for (const auto& p : players)
        if (p->IsPlaying()) ++n;
    return n;
}

void SoundMgr::OnTick() {
    if (!Engine::HasContext()) return;
    const float dt = Engine::Ctx().clock->Delta();
    // Tick may release a player but does not remove it from the pool, so the iterators stay valid.
    for (auto it = players.rbegin(); it != players.rend(); ++it)
        if ((*it)->IsPlaying()) (*it)->Tick(dt);
}

} // namespace Game
