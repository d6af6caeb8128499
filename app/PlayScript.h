#pragma once
// A scripted series of taps, drags and board actions for automated play (`merge-game --play FILE`), one
// command a line:
//
//   # a comment
//   wait 30                      frames to wait
//   tap 360 640                  a tap at a screen point (pixels from the top left, as in the window)
//   drag 100 600 300 600 [12]    a drag between two screen points over that many moves (default 12)
//   tap-cell 3 4                 a tap on a board cell (column, row)
//   drag-cell 2 4 3 4 [12]       a drag from one board cell to another
//   clock +120                   moves the scripted wall clock (--clock) that many seconds on
//   claim 90001                  hands in that active order of the board shown
//   claim-any                    hands in the first active order whose demands all lie on the board
//   refresh-orders               activates the orders that are due and adds the generated ones
//   expect-orders 3              checks the number of active orders of the board shown
//   expect-order 90002           checks that this order is active on the board shown
//   expect-key CompleteOrderCount 2
//                                checks a player value (a PlayerDataKey name) against a number or a text
//   set-key AppOpenTimesToday 3  writes a player value (keeps the stored type; a new one is an integer, a
//                                number or a text by its form)
//
// Cell commands ask a locator for the cell's screen point when they run, so a script can start before the
// board is laid out; a cell the locator does not know is logged and skipped. A check that fails logs an error,
// so a --strict run ends with an error code; a refused claim is only a warning.
//
// The scripted wall clock (`--clock 2027-01-05T23:58`) starts the calendar time there and moves it on with
// the engine's game time, so a --fast run advances it exactly 1/60 s a frame.
#include "core/PlayerDataKey.h"
#include "engine/base/Math.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
struct Context;
}

namespace Game {

struct PlayCommand {
    enum class Kind {
        Wait,
        Tap,
        Drag,
        TapCell,
        DragCell,
        ClockJump,
        Claim,
        ClaimAny,
        RefreshOrders,
        ExpectOrders,
        ExpectOrder,
        ExpectKey,
        SetKey
    };
    Kind kind = Kind::Wait;
    int frames = 0;   // Wait: frames; Drag, DragCell: moves
    Engine::Vec2 a{}; // point, or cell (column, row)
    Engine::Vec2 b{}; // drag end point or cell
    int line = 0;     // source line, for the log
    // ClockJump: seconds; Claim, ExpectOrder: order id; ExpectOrders: count.
    std::int64_t number = 0;
    // ExpectKey, SetKey: the player value and the text given for it.
    PlayerDataKey key = PlayerDataKey::None;
    std::string value;
};

// The commands of a script text; nullopt with the first bad line in error.
std::optional<std::vector<PlayCommand>> ParsePlayScript(std::string_view text, std::string& error);

// Runs a script, one command after the other, feeding the input script of the platform.
class PlayScriptRunner : public Engine::Component {
public:
    using CellLocator = std::function<std::optional<Engine::Vec2>(int column, int row)>;

    void Run(std::vector<PlayCommand> commands);
    static void SetCellLocator(CellLocator locator);
    bool Finished() const { return next >= commands.size() && waitFrames <= 0; }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    void Execute(const PlayCommand& command);

    std::vector<PlayCommand> commands;
    std::size_t next = 0;
    int waitFrames = 0;
    bool reported = true;
};

// Where a scripted wall clock starts: the UTC time and the local offset of the time zone.
struct ClockStart {
    std::int64_t utcMillis = 0;
    int offsetMinutes = 0;
};
// "YYYY-MM-DDTHH:MM", optionally with ":SS" and a zone ("Z", "+HH:MM", "-HH:MM"; none is UTC): the local
// time the clock shows at the start. Nullopt for anything else or a date that does not exist.
std::optional<ClockStart> ParseClockStart(std::string_view text);

// A calendar clock for automated runs: the start time plus the engine's game time since it was made, plus
// the jumps of the script. It reads the context's engine clock, whose context owns it.
class ScriptedWallClock : public Engine::WallClock {
public:
    ScriptedWallClock(ClockStart start, const Engine::Clock& engineClock);
    std::int64_t UtcMillis() const override;
    int LocalOffsetMinutes() const override { return offsetMinutes; }
    // Moves the clock on (a negative amount is refused: logged, the clock stays).
    void Jump(std::int64_t millis);

private:
    const Engine::Clock& engineClock;
    std::int64_t startMillis = 0;
    double startGameTime = 0;
    std::int64_t jumpedMillis = 0;
    int offsetMinutes = 0;
};

// Makes the context's wall clock a scripted one starting at `start`. A game clock anchored already is
// anchored again, so that it reads the new time.
ScriptedWallClock& InstallScriptedClock(Engine::Context& ctx, ClockStart start);
// The installed context's wall clock when it is a scripted one, else null.
ScriptedWallClock* InstalledScriptedClock();

} // namespace Game
