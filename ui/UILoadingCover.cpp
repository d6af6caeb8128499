#include "ui/UILoadingCover.h"

#include "core/Log.h"
#include "engine/base/Fail.h"
#include "ui/UIMgr.h"

namespace Game {

namespace {

// Ends the covering state also when the routine is stopped during a wait.
struct CoverScope {
    explicit CoverScope(bool& flag) : flag(flag) { flag = true; }
    ~CoverScope() { flag = false; }
    CoverScope(const CoverScope&) = delete;
    CoverScope& operator=(const CoverScope&) = delete;
    bool& flag;
};

bool CurtainBusy() {
    UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(UIId::GameLoading);
    return ctrl && ctrl->isBusy;
}

} // namespace

Engine::Routine UILoadingCover::Cover(std::function<void()> move) {
    if (covering) {
        Log::Warn("UILoadingCover.Cover: a move is already under way, this one is dropped");
        co_return;
    }
    CoverScope scope(covering);
    UIMgr& ui = UIMgr::Instance();
    // A curtain that is still up (or still opening) from an earlier move is not opened a second time.
    const bool curtain = UIMgr::IsAvailable(UIId::GameLoading) && !ui.IsOpen(UIId::GameLoading) &&
                         ui.Open(UIId::GameLoading);
    // The curtain closes over the screen while the UI manager runs its open animation.
    while (curtain && CurtainBusy())
        co_await Engine::WaitFrame();
    if (move) Engine::SafeCall("UILoadingCover.move", move);
    if (!curtain) co_return;
    // The place the move shows is laid out and drawn once behind the curtain before it opens.
    co_await Engine::WaitFrame();
    if (UIMgr::Instance().IsOpen(UIId::GameLoading)) UIMgr::Instance().Close(UIId::GameLoading);
}

} // namespace Game
