#pragma once
// The game's background music and sound effects, named by their AudioName (or, rarely, by their resource
// name). Clips come from ResMgr's audio table; each plays on a player of a growing pool of SoundObjects (idle
// ones are reused, the pool never shrinks).
//
//   SoundMgr::Instance().PlayMusic(AudioName::MAIN_THEME);                      // replaces the music playing
//   SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_BUTTON_CLICK, 0.01f, 1);  // an effect, once
//
// Music loops until another track replaces it (the same track restarts). An effect plays once; its player
// goes back to the pool on the first frame on which the summed game frame time has reached the clip's length.
// Replay guard: an effect is not started while a player still plays the same clip and that player's guard has
// not passed (a negative guard: never while it plays), so a guard of 0.01 s keeps one effect from starting
// twice in a frame. The player data's MuteMusic and MuteSound apply when a player starts and again through
// SetMuted (the settings screen calls it after toggling a switch).
//
// A ticked singleton (level 2 of the frame ticker) from its first use. Its root object "sound_manager" is
// kept across scene loads; under a new app (a new engine context) the manager makes a new root and pool.
// Nothing here reports an error to the caller: failures are logged and the call does nothing.
#include "core/Singleton.h"
#include "core/SoundObject.h"
#include "gen/ResName.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Game {

class SoundMgr : public TickedSingleton<SoundMgr> {
    friend class Singleton<SoundMgr>;

public:
    // Music: loop, guard -1, volume 1.
    void PlayMusic(AudioName name);
    void PlayMusicByName(std::string_view resName);
    // An effect at volume (clamped to 0..1) with its replay guard in seconds. True when a player started.
    bool PlaySound(AudioName name, float minInterval, float volume);
    bool PlaySoundByName(std::string_view resName, float minInterval, float volume);
    // The same as one-shots on the player.
    bool PlaySoundOneShot(AudioName name, float minInterval, float volume);
    bool PlaySoundOneShotByName(std::string_view resName, float minInterval, float volume);
    // Looks the clip up in ResMgr's audio table; a clip it does not have logs
    // "SoundMgr.PlayMusic failed, invalid resName {0}". An empty name does nothing.
    bool PlayAudio(AudioName name, bool loop, bool oneShot, float minInterval, float volume);
    bool PlayAudioByName(std::string_view resName, bool loop, bool oneShot, float minInterval, float volume);
    bool PlayClip(const Engine::SoundClip& clip, bool loop, bool oneShot, float minInterval, float volume);

    // The most recently made player that plays this clip is paused / resumed, or stopped and released.
    void PauseSound(AudioName name, bool pause);
    void StopSound(AudioName name);
    // The music player (the most recently made looping one) is paused or resumed.
    void PauseMusic(bool pause);
    // Every playing player, last to first, is stopped and released.
    void StopAllSounds();
    // The clip of the music player; null when no music plays.
    const Engine::SoundClip* GetMusicClip() const;
    // Every playing player whose loop flag equals music gets mute.
    void SetMuted(bool music, bool mute);
    bool IsSoundMuted() const;
    bool IsMusicMuted() const;

    // The last player in the pool that plays this clip / the last playing music player; null when none.
    SoundObject* FindPlaying(AudioName name);
    SoundObject* FindMusicPlayer();

    // The pool, in creation order (players are appended, never removed).
    const std::vector<std::unique_ptr<SoundObject>>& Players() const { return players; }
    int PlayingCount() const;

protected:
    void OnTick() override;

private:
    SoundMgr();
    // Makes the root and starts ticking under the current app; false without one.
    bool Attach();
    SoundObject* FindPlaying(const Engine::SoundClip& clip);

    std::vector<std::unique_ptr<SoundObject>> players;
};

} // namespace Game
