#pragma once
// One square of a board: its coordinates and scene position, whether it is part of the board (not blocked),
// its cover and what opens it, the item lying on it, and its view (background tile, a frame of border pieces
// that follows the board's outline, the cover with its level badge). Cells are pooled (ObjectPool) and owned
// by their grid; their view comes from the template pool under MERGE_CELL.
#include "board/BoardTypes.h"
#include "core/ObjectPool.h"
#include "engine/anim/Tween.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "proto/merge_config.pb.h"

#include <array>
#include <string_view>

namespace Engine {
class Node;
class SpriteVisual;
class WorldLabel;
} // namespace Engine

namespace Game {

class MergeCell : public PooledObject<MergeCell> {
public:
    // Border pieces, in this order, found by these child names of the view.
    static constexpr int BorderCount = 16;
    static constexpr std::array<std::string_view, BorderCount> BorderNames = {
        "cell_lt",  "cell_rt",   "cell_t",   "cell_b",    "cell_l",   "cell_r",    "cell_lb",  "cell_rb",
        "cell_olt", "cell_olt2", "cell_ort", "cell_ort2", "cell_olb", "cell_olb2", "cell_orb", "cell_orb2"};
    static constexpr float EdgeScaleShort = 1.5f;
    static constexpr float EdgeScaleLong = 2.15f;
    static constexpr float EdgeShift = 0.165f;
    static constexpr float EdgeOffset = 0.48f;
    static constexpr float ShakeAngle = 10;
    static constexpr float ShakeShortStep = 0.05f;
    static constexpr float ShakeLongStep = 0.1f;
    static constexpr std::array<std::string_view, 5> CoverNames = {"cover_0", "cover_1", "cover_2", "cover_3",
                                                                   "cover_4"};

    // Stores the values; with a configuration: blocked = Block, hasCover = an Unlock entry exists, and from it
    // unlockLevel = UnlockLv and coverType = CoverType. `unlocked` is decided by the grid.
    void Init(MergeGrid* grid, const MergeProto::MergeCellConfig* config, int x, int y, int index, bool unlocked);
    // Takes the view from the template pool under the grid's cells root, finds the named children, assigns the
    // border pictures (with the board name as prefix), places the view at (position, index * 0.01), Refresh.
    // Called once for every cell after all cells of the board exist.
    void BuildView();
    // RefreshBorders, RefreshBackground, RefreshCover, in this order.
    void Refresh();
    // Shows the border pieces that follow the board outline around this cell and stretches the edges.
    void RefreshBorders();
    // "bg_1" / "bg_2" by the parity of X + Y; hidden for a blocked cell.
    void RefreshBackground();
    // Redraws the cover and its level badge (game or editor rules).
    void RefreshCover();
    // Opens the cover: nothing when already open, or when it has an unlock level and `force` is false.
    // Creates the configured item on an empty cell (BreakCover), records and pops in the item, plays the
    // break sound and particle.
    void TryOpen(bool force);
    // Shakes the cover (a tap on a covered cell).
    void Shake();
    // Dims the cover sprite to half alpha (Hide) or back (Normal) while a dragged item marks its targets.
    void SetDimState(DisplayState state);
    // Shows the unlock level on the badge, or hides the badge.
    void ShowLevelBadge(bool show);
    // Adds to `sequence` at `atTime` one-second fades to alpha 0 of the cover, the badge and the level text.
    void FadeOutCover(Engine::Tween& sequence, float atTime);
    // Pool return: forgets the grid and the values, gives the item back to its pool, resets the colours and
    // returns the view to the template pool.
    void Dispose();

    // Puts `item` on the cell, keeping both sides consistent: the old item's cell is cleared when it still
    // points here, and the new item's cell becomes this cell.
    void SetEntity(MergeEntity* item);
    MergeEntity* GetEntity() const { return entity; }

    MergeGrid* Grid() const { return grid; }
    int X() const { return x; }
    int Y() const { return y; }
    int Index() const { return index; }
    Engine::Vec2 Position() const { return position; }
    // Part of the board (not blocked).
    bool IsPresent() const { return !blocked; }
    bool IsBlocked() const { return blocked; }
    // Present and without a cover.
    bool IsOpen() const { return !blocked && unlocked; }
    // Open and without an item.
    bool IsFree() const { return IsOpen() && entity == nullptr; }
    bool IsUnlocked() const { return unlocked; }
    bool HasCover() const { return hasCover; }
    int UnlockLevel() const { return unlockLevel; }
    int CoverType() const { return coverType; }
    DisplayState DimState() const { return dimState; }
    const MergeProto::MergeCellConfig* Config() const { return config; }
    Engine::Node* View() const { return view; }
    // True when the border piece at that index of BorderNames is shown (for tests and the editor).
    bool IsBorderShown(int piece) const;

    // Which border pieces (BorderNames order) show for a present cell, given whether the board has a present
    // cell to the left, right, above, below, above-left, above-right, below-left and below-right.
    struct Neighbours {
        bool left = false, right = false, up = false, down = false;
        bool upLeft = false, upRight = false, downLeft = false, downRight = false;
    };
    static std::array<bool, BorderCount> ComputeBorders(const Neighbours& n);
    // The picture name of each border piece (BorderNames order).
    static constexpr std::array<std::string_view, BorderCount> BorderPictures = {
        "outer_0", "outer_1", "line_1",  "line_1",  "line_0",  "line_0",  "outer_3", "outer_2",
        "inner_1", "inner_3", "inner_0", "inner_2", "inner_2", "inner_0", "inner_3", "inner_1"};

private:
    DisplayState dimState = DisplayState::Normal;
    MergeGrid* grid = nullptr;
    MergeEntity* entity = nullptr;
    int x = 0;
    int y = 0;
    Engine::Vec2 position{};
    int index = 0;
    bool blocked = false;
    bool hasCover = false;
    int unlockLevel = 0;
    int coverType = 0;
    bool unlocked = false;
    Engine::Node* view = nullptr;
    const MergeProto::MergeCellConfig* config = nullptr;
    Engine::SpriteVisual* background = nullptr;
    Engine::Node* coverNode = nullptr;
    Engine::SpriteVisual* coverSprite = nullptr;
    Engine::SpriteVisual* levelBadge = nullptr;
    Engine::WorldLabel* levelText = nullptr;
    std::array<Engine::Node*, BorderCount> borders{};
    std::array<bool, BorderCount> bordersShown{};
    // Alive while the view node exists (the scene may drop it before the cell is given back).
    Engine::LifetimeToken viewLife;
    Engine::Tween shakeSequence;

    bool ViewAlive() const { return view != nullptr && viewLife.Alive(); }
    void ShowPiece(int piece, bool show);
};

} // namespace Game
