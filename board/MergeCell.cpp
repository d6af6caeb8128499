// TODO(board): the cell (package A):
// TODO(board): - BuildView: view from TemplatePool under MERGE_CELL, children, border pictures (GetCellSprite with
// TODO(board):   the board name), local position (position, index * 0.01), Refresh.
// TODO(board): - RefreshBorders (pieces and edge stretching), RefreshBackground, RefreshCover (game and editor
// TODO(board):   rules, sorting layers "Cover" / "CellBorder", random cover for CoverType < 1).
// TODO(board): - TryOpen (BreakCover item, knowledge, pop-in, SFX_MERGE_CLOB_BROKEN, EFFECT_SAND_BROKEN), Shake,
// TODO(board):   SetDimState colours, ShowLevelBadge, FadeOutCover, Dispose's view return and colour reset.
#include "board/MergeCell.h"

#include "board/MergeEntity.h"

namespace Game {

void MergeCell::Init(MergeGrid* grid_, const MergeProto::MergeCellConfig* config_, int x_, int y_, int index_,
                     bool unlocked_) {
    grid = grid_;
    config = config_;
    x = x_;
    y = y_;
    index = index_;
    unlocked = unlocked_;
    blocked = config && config->block();
    hasCover = config && config->has_unlock();
    unlockLevel = hasCover ? config->unlock().unlocklv() : 0;
    coverType = hasCover ? config->unlock().covertype() : 0;
}

void MergeCell::BuildView() {}
void MergeCell::Refresh() {
    RefreshBorders();
    RefreshBackground();
    RefreshCover();
}
void MergeCell::RefreshBorders() {}
void MergeCell::RefreshBackground() {}
void MergeCell::RefreshCover() {}
void MergeCell::TryOpen(bool) {}
void MergeCell::Shake() {}
void MergeCell::SetDimState(DisplayState state) {
    dimState = state;
}
void MergeCell::ShowLevelBadge(bool) {}
void MergeCell::FadeOutCover(Engine::Tween&, float) {}

void MergeCell::Dispose() {
    MergeEntity* item = entity;
    SetEntity(nullptr);
    if (item) ObjectPool::Release(item);
    grid = nullptr;
    config = nullptr;
    x = y = index = 0;
    position = {};
    blocked = hasCover = unlocked = false;
    unlockLevel = coverType = 0;
    dimState = DisplayState::Normal;
    view = nullptr;
    background = coverSprite = levelBadge = nullptr;
    coverNode = nullptr;
    levelText = nullptr;
    borders.fill(nullptr);
}

void MergeCell::SetEntity(MergeEntity* item) {
    if (item == entity) return;
    MergeEntity* old = entity;
    entity = item;
    if (old && old->Cell() == this) old->SetCell(nullptr);
    if (item && item->Cell() != this) item->SetCell(this);
}

bool MergeCell::IsBorderShown(int) const {
    return false;
}

} // namespace Game
