#pragma once
// Nudges a player who is doing nothing. On the board, after a minute without a touch, it offers the play
// introduction (levels 2 to 5); on the town map it points with a soft guide arrow at the collection book when a
// book reward waits, else at the button back to the board when no building can be upgraded now. It stays quiet
// while the guide runs a step, while input is blocked, while the pointer is held and while any screen but the
// ordinary board and map screens is open.
//
//   IdlePromptMgr::Start();                    // the scene switcher's hook, when the board scene is entered
//   IdlePromptMgr::SetCountingPaused(false);   // the introduction, when it closes: idle time counts again from 0
//
// The watch runs as a routine on the game's routine host, one frame at a time, on the game clock; it looks for a
// prompt every 3 seconds. A new Start replaces the running watch (a scene switch stops every routine of the host).
// What it needs of the map screen (its buttons) goes through Hooks, which app/ installs; whether the guide runs a
// step is the board's hook MergeGameMgr::Hooks::guideRunning. Unset hooks answer "not shown" / "not running".
#include "core/UIId.h"
#include "engine/anim/Routine.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Engine {
class UiRect;
}

namespace Game {

enum class IdlePromptKind : std::int32_t { None = 0, Merge = 1, Book = 2, PlayIntro = 3 };

class IdlePromptMgr {
public:
    struct Hooks {
        // The main map screen's collection book button, while it is shown and the book can be opened; else null.
        std::function<Engine::UiRect*()> bookButton;
        // The main map screen's button back to the board, while it is shown; else null.
        std::function<Engine::UiRect*()> boardButton;
    };
    static void SetHooks(Hooks value);
    static const Hooks& GetHooks();

    // Seconds between two looks for a prompt, and the idle time after which the introduction is offered.
    static constexpr double CheckInterval = 3.0;
    static constexpr float IntroIdleSeconds = 60.0f;

    // Starts the watch (and ends a watch started earlier) with idle time counting from 0; a prompt left marked as
    // showing by a stopped watch is forgotten.
    static void Start();
    // paused: idle time stops counting. Either way it starts again from 0.
    static void SetCountingPaused(bool paused);

    // A prompt may be looked for now: none is showing, the guide runs no step, input is not blocked, only the
    // ordinary board and map screens are open and the pointer is not held.
    static bool MayPrompt();
    // The levels (inclusive) at which a kind of prompt is offered.
    static int MinLevel(IdlePromptKind kind);
    static int MaxLevel(IdlePromptKind kind);
    // The screens that may be open while a prompt is looked for.
    static std::span<const UIId> AllowedScreens();

    static bool IsCounting() { return counting; }
    static float IdleTime() { return idleTime; }
    static bool IsShowing() { return showing; }
    static IdlePromptKind ShownKind() { return shownKind; }
    static bool IsWatching() { return watching; }

    // Back to the state of a new process: no watch, counting, nothing shown (tests, a new game).
    static void Reset();

private:
    static Engine::Routine Watch(std::uint64_t run);
    // Shows the first prompt of the open screen whose conditions hold; true when one was shown.
    static bool Check();
    // Shows the prompt when its conditions hold; true when it was shown.
    static bool TryShow(IdlePromptKind kind);
    static bool ShowPlayIntro();
    static bool ShowSoftGuide(Engine::UiRect* target, bool book);
    static bool PointerHeld();

    static inline bool counting = true;
    static inline float idleTime = 0;
    static inline double nextCheck = 0;
    static inline bool showing = false;
    static inline bool watching = false;
    static inline IdlePromptKind shownKind = IdlePromptKind::None;
    // Tells the watches apart: only the latest one goes on.
    static inline std::uint64_t runs = 0;
};

} // namespace Game
