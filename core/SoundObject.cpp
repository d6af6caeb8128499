/*
 * Runs one pooled player from start to release, keeping its own flags and times beside the
 * engine's audio source. Start, behind Play and PlayOneShot, takes an idle player into use; Tick
 * adds up the time of an effect and calls Release when the clip has run out, while Stop releases
 * it at once. All players share one static root, so Init has to come before the first
 * construction.
 */
#include "core/SoundObject.h"

#include "core/Log.h"
#include "core/SoundMgr.h"
#include "engine/app/Context.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace Game {

Engine::Ref<Engine::Node>& SoundObject::RootSlot() {
    static Engine::Ref<Engine::Node> root;
    return root;
}

void SoundObject::Init(Engine::Node* root) {
    if (root == nullptr || root->IsDestroyed()) {
        Log::Error("SoundObject.Init failed, root is null");
        return;
    }
    // A root already in the persistent scene survives loads as it is; only one from another scene
    // has to be moved under that protection.
    if (root->GetScene() != nullptr && !root->GetScene()->IsPersistent()) Engine::Ctx().scenes->KeepAcrossLoads(root);
    RootSlot() = root;
}

Engine::Node* SoundObject::Root() {
    return RootSlot().Get();
}

SoundObject::SoundObject(SoundMgr* ownerMgr) : owner(ownerMgr) {
    Engine::Node* root = Root();
    if (root == nullptr) {
        Log::Error("SoundObject construct failed, _sound_object_root is null, maybe SoundObject.Init not called");
        return;
    }
    Engine::Node* node = root->CreateChild("sound_obj");
    source = node->Add<Engine::AudioPlayer>();
    node->SetActive(false);
    object = node;
}

SoundObject::~SoundObject() {
    if (Engine::Node* node = object.Get()) node->Destroy();
}

bool SoundObject::Play(const Engine::SoundClip& clip, bool loopFlag, float interval) {
    return Start(clip, loopFlag, interval, false);
}

bool SoundObject::PlayOneShot(const Engine::SoundClip& clip, bool loopFlag, float interval) {
    return Start(clip, loopFlag, interval, true);
}

// The checks come before any field changes, so a failed start leaves the player as it was.
bool SoundObject::Start(const Engine::SoundClip& clip, bool loopFlag, float interval, bool oneShot) {
    if (playing) {
        Log::Error("SoundObject.Play failed, soundObject is playing");
        return false;
    }
    if (!clip.IsValid()) {
        Log::Error("SoundObeject.Play failed, clip is null");
        return false;
    }
    Engine::AudioPlayer* player = source.Get();
    Engine::Node* node = object.Get();
    if (player == nullptr || node == nullptr) return false;
    loop = loopFlag;
    playing = true;
    paused = false;
    node->SetActive(true);
    // The clip is set for one-shots too, because GetClip reads it from the source for the replay
    // guard and for searches by clip.
    player->SetClip(clip);
    player->SetLoop(loopFlag);
    const bool muted = owner != nullptr && (loopFlag ? owner->IsMusicMuted() : owner->IsSoundMuted());
    // Written on each start, muted or not, since a reused source may still hold the mute of its
    // last clip.
    player->SetMute(muted);
    if (oneShot) {
        player->PlayOnce(clip);
    } else {
        player->Play();
    }
    length = clip.length;
    elapsed = 0;
    minInterval = interval;
    return true;
}

const Engine::SoundClip* SoundObject::GetClip() const {
    const Engine::AudioPlayer* player = source.Get();
    if (player == nullptr || !player->Clip().IsValid()) return nullptr;
    return &player->Clip();
}

// Tick does not advance a looping player, so its elapsed time stays 0 and only a guard of exactly
// 0 lets the clip overlap.
bool SoundObject::CanOverlap() const {
    return minInterval >= 0 && minInterval <= elapsed;
}

void SoundObject::SetVolume(float volume) {
    Engine::AudioPlayer* player = source.Get();
    if (player == nullptr) return;
    // NaN and infinities become full volume; std::clamp alone would let NaN through.
    player->SetVolume(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f);
}

void SoundObject::Stop() {
    if (Engine::AudioPlayer* player = source.Get()) player->Stop();
    Release();
}

// Volume and minInterval keep their old values here; the owner sets the volume before the next
// start, and Start replaces the guard.
void SoundObject::Release() {
    loop = false;
    playing = false;
    paused = false;
    length = 0;
    elapsed = 0;
    if (Engine::AudioPlayer* player = source.Get()) player->SetClip(Engine::SoundClip{});
    if (Engine::Node* node = object.Get()) node->SetActive(false);
}

void SoundObject::Pause(bool pause) {
    Engine::AudioPlayer* player = source.Get();
    if (player == nullptr) return;
    if (pause) {
        player->Pause();
    } else {
        player->Resume();
    }
    paused = pause && playing;
}

void SoundObject::SetMute(bool mute) {
    if (!playing) return;
    if (Engine::AudioPlayer* player = source.Get()) player->SetMute(mute);
}

void SoundObject::Tick(float dt) {
    if (loop) return;
    // The test comes before the addition: a 1.0 s clip ticked by 0.5 reaches 1.0 on the second
    // tick and is released on the third. A clip of length 0 goes on its first tick.
    if (length <= elapsed) {
        Release();
        return;
    }
    if (!paused) elapsed += dt;
}

} // namespace Game
