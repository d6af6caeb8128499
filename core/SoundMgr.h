#pragma once
// The game's sounds, named by their AudioName. An effect plays once on the engine's audio service; the
// same clip is not started again while an earlier start of it is younger than that start's replay guard
// (so a guard of 0.01 s keeps one effect from starting twice in a frame). Nothing plays while the player
// has muted sounds (MuteSound).
#include "core/Singleton.h"
#include "gen/ResName.h"

#include <map>

namespace Game {

class SoundMgr : public Singleton<SoundMgr> {
    friend class Singleton<SoundMgr>;

public:
    // An effect at volume (clamped to 0..1). True when it was started.
    bool PlaySound(AudioName name, float minInterval, float volume);
    bool IsSoundMuted() const;

private:
    SoundMgr() = default;

    struct LastStart {
        double realTime = 0;
        float minInterval = 0;
        int voice = -1;
    };
    std::map<AudioName, LastStart> lastStarts;
};

} // namespace Game
