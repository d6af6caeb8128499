#pragma once
// The growth awards: a fixed ladder of player levels, each with a free award and a pass award, and the
// time-limited growth activity during which the pass can be bought.
#include "core/SecondTickable.h"
#include "core/Singleton.h"

namespace Game {

class GrowUpMgr : public Singleton<GrowUpMgr>, public SecondTickable {
    friend class Singleton<GrowUpMgr>;

public:
    void Init() {}
    bool IsActivityRunning() const;
    // The once-a-second end check of the activity.
    void Tick();
    void OnSecond() override { Tick(); }

private:
    GrowUpMgr() = default;
};

} // namespace Game
