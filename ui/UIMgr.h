#pragma once
// Opens and closes every screen of the game by its UIId.
//
// Each registered screen has one controller, made when the manager is made, and at most one view: the view
// (an instance of the screen's template) is created on the first open, hidden on close and shown again on the
// next open. The registry gives each screen its layer and sorting order, whether it goes on the back stack
// (the back key closes its top screen) and whether it darkens what lies behind it (the shared mask lies just
// under the topmost such screen). Open and close animations run with input blocked and the screen busy; a
// request for a busy screen fails. The manager ticks the open views every frame.
//
// Every failure logs its line and answers false; a failed open or close changes nothing.
//
// A screen that is not in this build yet (no controller of its own, or no template among the assets) is
// refused: the open logs a warning, shows the player the notice NotReadyNotice and changes nothing.
//
// The manager belongs to one engine context: when the context it was made in has gone (a new app, a test),
// its next use starts afresh with new controllers and empty stacks.
#include "core/Singleton.h"
#include "core/Tickable.h"
#include "core/Variant.h"
#include "engine/anim/Routine.h"
#include "engine/base/Lifetime.h"
#include "ui/UIController.h"
#include "ui/UIId.h"
#include "ui/UIRegistry.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Game {

class UIMgr : public Singleton<UIMgr>, public Tickable {
    friend class Singleton<UIMgr>;

public:
    // While set, opening or closing a screen does not fade the shared mask in or out (screens set it around
    // the close of one masked screen followed by the open of another).
    bool keepMask = false;
    bool& KeepBackdrop() { return keepMask; }

    // The notice a player sees when a screen or scene that is still to be built is asked for.
    static constexpr const char* NotReadyNotice = "ComingSoonNotice";

    // The screen is in this build: it has a record in the registry, a controller of its own and its template.
    static bool IsAvailable(UIId uiid);

    // Opens the screen with its open animation; true when it was opened.
    bool Open(UIId uiid, const EventArgs& args = {});
    // Closes at once every open screen but those in keep, then opens the screen (a move to another part of the
    // game). A screen not in this build is refused before anything is closed.
    bool OpenInstead(UIId uiid, std::span<const UIId> keep, const EventArgs& args = {});
    // Closes the screen after its close animation; true when a close was done or started.
    bool Close(UIId uiid);
    // The screen is open; for a screen without controller an error line and false.
    bool IsUIOpen(UIId uiid);
    // The same without the error line.
    bool IsOpen(UIId uiid);
    UIControllerBase* GetCtrl(UIId uiid);
    template <class T> T* GetView(UIId uiid) {
        UIControllerBase* ctrl = GetCtrl(uiid);
        return ctrl ? dynamic_cast<T*>(ctrl->GetView()) : nullptr;
    }
    // No screen is open but those listed.
    bool NoneOpenExcept(std::span<const UIId> ids);
    bool NoneOpenExcept(std::initializer_list<UIId> ids) { return NoneOpenExcept(std::span(ids.begin(), ids.size())); }
    bool AllOpenScreensIn(std::span<const UIId> ids) { return NoneOpenExcept(ids); }
    // Closes at once (no animation) every open screen but those listed.
    void CloseAllExcept(std::span<const UIId> ids);
    void CloseAllExcept(std::initializer_list<UIId> ids) { CloseAllExcept(std::span(ids.begin(), ids.size())); }
    // Closes every open screen with its animation, retrying busy ones once a frame until all have closed.
    Engine::Routine CloseAllAnimated();
    // OnRefresh and RefreshTexts of every existing view, open or hidden (after a change of language).
    void RefreshAll();
    // RefreshTexts of every existing view.
    void RefreshAllTexts();

    // The per-frame step: the back key, then OnTick of every open view.
    void Tick() override;

    // The open screens that go on the back stack, the latest last; the open masked screens, in the order of
    // opening.
    const std::vector<UIId>& BackStack() const { return backStack; }
    const std::vector<UIId>& MaskStack() const { return maskStack; }
    // Every controller in the order of the registry (EditorOrderConfig right after PayRefresh).
    std::vector<UIId> CtrlOrder() const;

    // Forgets every controller, view and stack and starts afresh (a restart of the game).
    void Reset();

private:
    UIMgr();
    void EnsureContext();
    void Build();

    bool _open(UIId uiid, const EventArgs& args);
    // Logs and shows the player that the screen is still to come.
    static void RefuseNotReady(UIId uiid);
    bool _close(UIId uiid, bool immediate);
    bool _loadUI(UIControllerBase& ctrl, const UIConfig& entry);
    bool _showUI(UIControllerBase& ctrl, const UIConfig& entry);
    void FinishClose(UIControllerBase& ctrl, const UIConfig* entry, UIId uiid);
    void UpdateBackStack(const UIConfig* entry, UIId uiid, bool opening);
    void UpdateMask(const UIConfig* entry, UIId uiid, bool opening, bool immediate);
    Engine::Routine OpenAnim(UIId uiid);
    Engine::Routine CloseAnim(UIId uiid);
    UIControllerBase* Find(UIId uiid);

    friend class UIBusyScope;

    std::vector<UIId> backStack;
    std::vector<UIId> maskStack;
    std::vector<std::pair<UIId, std::unique_ptr<UIControllerBase>>> ctrls;
    // Ends with the context the manager was built in.
    Engine::LifetimeToken contextLife;
    // Owner of the animation routines; ends at every fresh start.
    std::unique_ptr<Engine::Lifetime> life;
    std::uint64_t generation = 0;
};

} // namespace Game
