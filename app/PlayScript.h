#pragma once
// A scripted series of taps and drags for automated play (`merge-game --play FILE`), one command a line:
//
//   # a comment
//   wait 30                      frames to wait
//   tap 360 640                  a tap at a screen point (pixels)
//   drag 100 600 300 600 [12]    a drag between two screen points over that many moves (default 12)
//   tap-cell 3 4                 a tap on a board cell (column, row)
//   drag-cell 2 4 3 4 [12]       a drag from one board cell to another
//
// Cell commands ask a locator for the cell's screen point when they run, so a script can start before the
// board is laid out; a cell the locator does not know is logged and skipped.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game {

struct PlayCommand {
    enum class Kind { Wait, Tap, Drag, TapCell, DragCell };
    Kind kind = Kind::Wait;
    int frames = 0;   // Wait: frames; Drag, DragCell: moves
    Engine::Vec2 a{}; // point, or cell (column, row)
    Engine::Vec2 b{}; // drag end point or cell
    int line = 0;     // source line, for the log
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

} // namespace Game
