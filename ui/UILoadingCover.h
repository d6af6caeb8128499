#pragma once
// The loading curtain over a move between the board and the town map. The GameLoading screen opens (its
// curtain closes over the whole screen), the move runs behind it, and once the new place has been drawn for a
// frame the screen closes again (the curtain opens). The UI manager blocks input while the curtain moves, and
// the move itself keeps GameLoading open (it is on the board manager's keep list).
//
//   RoutineTask::Get()->Run(UILoadingCover::Cover([] { MergeGameMgr::Instance().LeaveBoard(0); }));
//
// Without the GameLoading screen in the build (or when it cannot open) the move runs at once, uncovered. A cover
// asked for while another one runs is dropped: a second tap during the curtain moves nothing twice.
#include "engine/anim/Routine.h"

#include <functional>

namespace Game {

class UILoadingCover {
public:
    static Engine::Routine Cover(std::function<void()> move);
    // A cover is running (from its start until the curtain has begun to open).
    static bool IsCovering() { return covering; }

private:
    static inline bool covering = false;
};

} // namespace Game
