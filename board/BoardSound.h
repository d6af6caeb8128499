#pragma once
// The board's sounds: each through the sound manager with the board's fixed minimum interval and volume.
#include "core/SoundMgr.h"
#include "gen/ResName.h"

namespace Game {

inline constexpr float BoardSoundMinInterval = 0.01f;
inline constexpr float BoardSoundVolume = 1;

inline void PlayBoardSound(AudioName sound) {
    SoundMgr::Instance().PlaySound(sound, BoardSoundMinInterval, BoardSoundVolume);
}

} // namespace Game
