#pragma once
// One sound player of SoundMgr's pool: a scene object "sound_obj" under the kept root "sound_manager" with one
// engine AudioPlayer. A player is idle (inactive object, no clip) or playing (active, a clip on its player);
// music loops until stopped, an effect is released by its owner's tick once its clip has run out.
#include "engine/audio/AudioDevice.h"
#include "engine/scene/Ref.h"

namespace Engine {
class AudioPlayer;
class Node;
} // namespace Engine

namespace Game {

class SoundMgr;

class SoundObject {
public:
    // Stores the root under which every player object is made and keeps its object across scene loads. A null
    // root logs and changes nothing.
    static void Init(Engine::Node* root);
    // The root, or null before Init and once the root's app has gone.
    static Engine::Node* Root();

    // Makes "sound_obj" under the root with one audio player, inactive. Without a root it logs and the player
    // has no source (it then never plays).
    explicit SoundObject(SoundMgr* owner);
    ~SoundObject();
    SoundObject(const SoundObject&) = delete;
    SoundObject& operator=(const SoundObject&) = delete;

    // Starts the clip on the player's main voice (Play) or as a one-shot (PlayOneShot). Fails with a log line
    // while the player is in use or for an empty clip. The mute of the player data applies: MuteMusic for a
    // looping clip, else MuteSound.
    bool Play(const Engine::SoundClip& clip, bool loop, float minInterval);
    bool PlayOneShot(const Engine::SoundClip& clip, bool loop, float minInterval);

    // The current clip; null when there is none or the player has no source.
    const Engine::SoundClip* GetClip() const;
    // The same clip may start again on another player: minInterval is at least 0 and no greater than the
    // time played so far.
    bool CanOverlap() const;
    // Clamped to 0..1.
    void SetVolume(float volume);
    // Stops the source, then Release.
    void Stop();
    // Back to idle: no clip, times 0, object inactive (which silences the source).
    void Release();
    void Pause(bool pause);
    // Only while playing.
    void SetMute(bool mute);
    // Once a frame from the owner: an effect whose clip has run out is released; otherwise its time grows by
    // dt (not while paused: a paused effect does not run out).
    void Tick(float dt);

    bool IsLoop() const { return loop; }
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    float Length() const { return length; }
    float Elapsed() const { return elapsed; }
    float MinInterval() const { return minInterval; }
    SoundMgr* Owner() const { return owner; }
    Engine::AudioPlayer* Source() const { return source.Get(); }
    Engine::Node* Object() const { return object.Get(); }

private:
    bool Start(const Engine::SoundClip& clip, bool loop, float minInterval, bool oneShot);

    static Engine::Ref<Engine::Node>& RootSlot();

    bool loop = false;
    bool playing = false;
    Engine::Ref<Engine::AudioPlayer> source;
    SoundMgr* owner = nullptr;
    float length = 0;
    float elapsed = 0;
    float minInterval = 0;
    bool paused = false;
    Engine::Ref<Engine::Node> object;
};

} // namespace Game
