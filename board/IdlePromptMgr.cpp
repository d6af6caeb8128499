/*
 * Runs a per-frame routine that adds up idle time and, at each check interval, passes control from
 * MayPrompt to Check, then TryShow, then the function that opens a screen. All state is static,
 * and the run number decides which routine may touch it: Start and Reset raise it, and an older
 * Watch leaves when it next compares. Start has to be called before anything is offered.
 */
#include "board/IdlePromptMgr.h"

#include "board/MergeGameMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/Variant.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "ui/GameUtil.h"
#include "ui/UIGuideParam.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <array>
#include <limits>
#include <utility>

namespace Game {

namespace {

IdlePromptMgr::Hooks& HookSlot() {
    static IdlePromptMgr::Hooks hooks;
    return hooks;
}

constexpr std::array kBoardPrompts{IdlePromptKind::PlayIntro};
// Order is priority: Merge is tried only when Book showed nothing.
constexpr std::array kMapPrompts{IdlePromptKind::Book, IdlePromptKind::Merge};
// The introduction and the guide aren't listed, so no prompt comes up while either is open.
constexpr std::array kAllowedScreens{UIId::Game,          UIId::Main,          UIId::Map,
                                     UIId::DebugInfo,     UIId::GameBackground, UIId::ShowGetProp,
                                     UIId::ShowGetEntity, UIId::ShowPropChange, UIId::Offline,
                                     UIId::GameShowTxt,   UIId::PopText};

double Now() {
    return Engine::Ctx().clock->GameTime();
}

bool GuideRunning() {
    const auto& running = MergeGameMgr::GetHooks().guideRunning;
    return running && running();
}

// An unset hook gives null, which ShowSoftGuide answers with false, so no arrow is shown.
Engine::UiRect* Button(const std::function<Engine::UiRect*()>& hook) {
    Engine::UiRect* rect = nullptr;
    if (hook) Engine::SafeCall("IdlePromptMgr.button", [&] { rect = hook(); });
    return rect;
}

} // namespace

void IdlePromptMgr::SetHooks(Hooks value) {
    HookSlot() = std::move(value);
}

const IdlePromptMgr::Hooks& IdlePromptMgr::GetHooks() {
    return HookSlot();
}

std::span<const UIId> IdlePromptMgr::AllowedScreens() {
    return kAllowedScreens;
}

int IdlePromptMgr::MinLevel(IdlePromptKind /*kind*/) {
    // Every kind waits for the second level: a new player is led by the guide.
    return 2;
}

int IdlePromptMgr::MaxLevel(IdlePromptKind kind) {
    return kind == IdlePromptKind::PlayIntro ? 5 : std::numeric_limits<int>::max();
}

// Raising the run number ends a live watch the next time it resumes. That watch then no longer
// clears the watching flag itself, so it is cleared here.
void IdlePromptMgr::Reset() {
    ++runs;
    counting = true;
    idleTime = 0;
    nextCheck = 0;
    showing = false;
    watching = false;
    shownKind = IdlePromptKind::None;
}

void IdlePromptMgr::Start() {
    const std::uint64_t run = ++runs;
    // The scene was entered with every screen closed: a watch stopped half-way through a check (a switch stops
    // every routine) left its mark, and an introduction closed without its own close left counting paused.
    showing = false;
    counting = true;
    idleTime = 0;
    // The first look comes one full interval after the scene is entered.
    nextCheck = Now() + CheckInterval;
    RoutineTask::Get()->Run(Watch(run));
}

void IdlePromptMgr::SetCountingPaused(bool paused) {
    counting = !paused;
    idleTime = 0;
}

bool IdlePromptMgr::PointerHeld() {
    const Engine::Input& input = *Engine::Ctx().input;
    return input.PointerPressed() || input.PointerHeld();
}

bool IdlePromptMgr::MayPrompt() {
    if (showing || GuideRunning() || PointerHeld()) return false;
    const UIViewRoot* root = UIViewRoot::Instance();
    // Without a view root, input counts as not blocked.
    if (root && root->BlockCount() > 0) return false;
    return UIMgr::Instance().AllOpenScreensIn(AllowedScreens());
}

Engine::Routine IdlePromptMgr::Watch(std::uint64_t run) {
    // Clears the flag when the routine's frame is destroyed, so it also works when the host stops
    // the routine midway. Comparing run numbers keeps an old watch from clearing the flag of its
    // successor.
    struct Mark {
        std::uint64_t run;
        ~Mark() {
            if (run == runs) watching = false;
        }
    } mark{run};
    watching = true;
    for (;;) {
        if (run != runs) co_return;
        const double now = Now();
        if (PointerHeld()) {
            // Pushing the check ahead on every held frame means that a look comes no sooner than 3
            // seconds after the pointer was last down.
            nextCheck = now + CheckInterval;
            idleTime = 0;
        } else if (counting) {
            idleTime += Engine::Ctx().clock->Delta();
        }
        if (now >= nextCheck) {
            // A prompt shown waits here while the guide shows it (a plain call and a loop here rather than a
            // routine of its own: the check runs every few seconds and would make a routine frame each time).
            if (MayPrompt() && Check()) {
                // Idle time doesn't grow during this wait. The introduction isn't the guide, so
                // after it the loop ends at once and showing is cleared; the allowed-screen test
                // then holds further prompts back.
                while (run == runs && UIMgr::Instance().IsOpen(UIId::Guide))
                    co_await Engine::WaitFrame();
                if (run == runs) showing = false;
            }
            // A newer watch may have started during the wait, and its check time must not be
            // overwritten.
            if (run != runs) co_return;
            nextCheck = Now() + CheckInterval;
        }
        co_await Engine::WaitFrame();
    }
}

bool IdlePromptMgr::Check() {
    UIMgr& ui = UIMgr::Instance();
    std::span<const IdlePromptKind> candidates;
    // The board is tested first, so its prompts win if both screens are open.
    if (ui.IsOpen(UIId::Game)) {
        candidates = kBoardPrompts;
    } else if (ui.IsOpen(UIId::Main)) {
        candidates = kMapPrompts;
    } else {
        return false;
    }
    const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    for (IdlePromptKind kind : candidates) {
        // TryShow comes last because it opens the screen when it succeeds. A kind that fails lets
        // the loop try the next one.
        if (level < MinLevel(kind) || level > MaxLevel(kind) || !TryShow(kind)) continue;
        shownKind = kind;
        showing = true;
        return true;
    }
    return false;
}

bool IdlePromptMgr::TryShow(IdlePromptKind kind) {
    switch (kind) {
    case IdlePromptKind::PlayIntro:
        return ShowPlayIntro();
    case IdlePromptKind::Book:
        if (!SaveMgr::GetBool(PlayerDataKey::HasGuideBook) || !PlayerDataMgr::HasTakeableBookReward()) return false;
        return ShowSoftGuide(Button(GetHooks().bookButton), true);
    case IdlePromptKind::Merge:
        // A building that can be upgraded gives the player something to do on the map, so the way
        // back to the board isn't pointed out.
        if (GameUtil::FirstUpgradableBuilding() > 0) return false;
        return ShowSoftGuide(Button(GetHooks().boardButton), false);
    case IdlePromptKind::None:
        break;
    }
    return false;
}

bool IdlePromptMgr::ShowPlayIntro() {
    // Idle time is looked at only at the checks, so the offer comes up to about 3 seconds after
    // the 60 are reached.
    if (idleTime < IntroIdleSeconds || SaveMgr::GetInt(PlayerDataKey::CurLevel) < 2) return false;
    // A build without the screen offers nothing (rather than the notice of a screen still to come).
    if (!UIMgr::IsAvailable(UIId::PlayIntro)) return false;
    // Counting stays paused after a successful open until the introduction resumes it. After a
    // failed one it resumes here, but from 0, so the next try is a full 60 seconds away.
    SetCountingPaused(true);
    if (UIMgr::Instance().Open(UIId::PlayIntro, Args(true))) return true;
    SetCountingPaused(false);
    return false;
}

// The book flag only chooses the arrow's direction. False means nothing was opened, and Check goes
// on to its next candidate.
bool IdlePromptMgr::ShowSoftGuide(Engine::UiRect* target, bool book) {
    if (!target || !UIMgr::IsAvailable(UIId::Guide)) return false;
    GuideParam param;
    param.kind = GuideKind::UI;
    param.soft = true;
    param.target = target;
    param.arrowDir = book ? GuideArrowDir::RT : GuideArrowDir::LT;
    return UIMgr::Instance().Open(UIId::Guide, Args(param));
}

} // namespace Game
