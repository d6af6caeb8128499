/*
 * Chooses the board item whose formula to show, places the bubble over it and takes it away in
 * time. An ingredient comes in through ShowFormulaFor and a touch through ToggleFormulaOn; both
 * call PlaceFormula and then SetFormulaVisible, so the content is set before the bubble pops in.
 * Board points pass from world to screen to show_rect, the last step through the fly icons. The
 * UIGameView methods at the end create the hint and forward to it, and do nothing while it is
 * missing.
 */
#include "screens/board/UIGameFormulaHint.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameFormulaWidget.h"
#include "screens/board/UIGameScreenParts.h"
#include "screens/board/UIGameView.h"

#include <algorithm>
#include <limits>

namespace Game {

namespace {

// How many of the item (id, level) the list asks for, counting every entry that names it.
int CountOf(const auto& list, int id, int level) {
    int count = 0;
    for (const auto& entry : list)
        if (entry.id() == id && entry.lv() == level) count += entry.count();
    return count;
}

MergeGrid* BoardGrid() {
    return MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr;
}

double Now() {
    return Engine::Ctx().clock->GameTime();
}

} // namespace

UIGameFormulaHint::UIGameFormulaHint(const UIGameScreenParts& screenParts, const UIGameFlyIcons& icons)
    : parts(screenParts), flyIcons(icons) {}

bool UIGameFormulaHint::MakeWidget() {
    Engine::UiRect* show = parts.showRect.Get();
    // A living bubble is kept, so repeated calls do not spawn a second one.
    if (!show || widget) return widget.Get() != nullptr;
    Engine::Node* node = Engine::Ctx().templates->Spawn(TemplateName, show->GetNode());
    if (!node) {
        Log::Error("UIGameFormulaHint.MakeWidget failed, no template {0}", TemplateName);
        return false;
    }
    node->SetLayerRecursive(show->GetNode()->Layer());
    auto* bubble = node->GetOrAdd<UIGameFormulaWidget>();
    bubble->Init();
    // Matches shown, which starts false: SetFormulaVisible touches the node only when that flag
    // changes.
    node->SetActive(false);
    widget = bubble;
    return true;
}

bool UIGameFormulaHint::IsTarget(const MergeEntity* item) const {
    // The pointer alone does not prove identity, as a new item may get the address of a removed
    // one, so the guid must match as well. target itself is not dereferenced, since its item may
    // be gone.
    return item != nullptr && item == target && item->Guid() == targetGuid;
}

bool UIGameFormulaHint::ShowFormulaFor(MergeEntity* item, bool held) {
    MergeGrid* grid = BoardGrid();
    if (item == nullptr || grid == nullptr) return false;
    candidates.clear();
    const int id = item->Id();
    const int level = item->Level();
    grid->ForEachCell([&](MergeCell* cell) {
        MergeEntity* other = cell ? cell->GetEntity() : nullptr;
        if (other == nullptr) return;
        const FormulaNeedList* need = nullptr;
        const FormulaList* given = nullptr;
        other->GetFormulas(need, given);
        if (need == nullptr || given == nullptr) return;
        int missing = CountOf(*need, id, level);
        if (missing <= 0) return;
        // A need of 3 with 1 given leaves 2, so the item is a candidate; with 3 given nothing is
        // left and it is passed over.
        missing -= CountOf(*given, id, level);
        if (missing <= 0) return;
        candidates.emplace_back(other, other->GetFormulaProgress());
    });
    if (candidates.empty()) return false;
    // Highest progress first. The sort is stable, so among equals the cell visited first wins:
    // 0.4, 0.8, 0.8 puts the first 0.8 in front.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    MergeEntity* best = candidates.front().first;
    // Emptied at once so that no item pointers are kept between calls.
    candidates.clear();
    const FormulaNeedList* need = nullptr;
    const FormulaList* given = nullptr;
    best->GetFormulas(need, given);
    PlaceFormula(best, need, given);
    SetFormulaVisible(true, held);
    return true;
}

void UIGameFormulaHint::ToggleFormulaOn(MergeEntity* item) {
    const FormulaNeedList* need = nullptr;
    const FormulaList* given = nullptr;
    if (item) item->GetFormulas(need, given);
    // A generator without a formula still has a list, an empty one: it has nothing to show either.
    const bool hasFormula = need != nullptr && given != nullptr && !need->empty();
    if (item == nullptr || item->IsDragging() || item->IsMoving() || !hasFormula || (shown && IsTarget(item))) {
        SetFormulaVisible(false, false);
        return;
    }
    PlaceFormula(item, need, given);
    SetFormulaVisible(true, false);
}

void UIGameFormulaHint::SetFormulaVisible(bool show, bool held) {
    if (show != shown) {
        if (UIGameFormulaWidget* bubble = widget.Get()) bubble->GetNode()->SetActive(show);
        // A held bubble gets a time that Tick does not reach. A timed one shown at 10.0 goes at
        // 13.0, even if another item is touched at 12.0, because the time is set only on the
        // change to shown.
        if (show) hideAt = held ? std::numeric_limits<double>::max() : Now() + ShowSeconds;
        shown = show;
    } else if (show && held) {
        // An item picked up while a timed bubble shows holds it for the drag.
        hideAt = std::numeric_limits<double>::max();
    }
    if (show)
        if (UIGameFormulaWidget* bubble = widget.Get()) bubble->PlayPopIn();
}

Engine::Vec2 UIGameFormulaHint::WorldToShow(Engine::Vec2 world) const {
    const Engine::Vec2 screen = MergeGameMgr::Instance().WorldToScreen(world);
    return flyIcons.ScreenToShowLocal({screen.x, screen.y, 0});
}

void UIGameFormulaHint::PlaceFormula(MergeEntity* item, const FormulaNeedList* need, const FormulaList* given) {
    // Set before the early returns, so Target() names this item even when the bubble cannot be
    // placed.
    target = item;
    targetGuid = item ? item->Guid() : std::string();
    MergeGrid* grid = BoardGrid();
    if (item == nullptr || item->Cell() == nullptr || grid == nullptr) return;
    MergeGameMgr& mgr = MergeGameMgr::Instance();

    // The board's extent over its open cells, in world units.
    float xMin = std::numeric_limits<float>::max(), yMin = xMin;
    // The extent starts inverted, so the first open cell sets all four sides.
    float xMax = std::numeric_limits<float>::lowest(), yMax = xMax;
    grid->ForEachCell([&](MergeCell* cell) {
        if (cell == nullptr || cell->IsBlocked()) return;
        const Engine::Vec3 p = mgr.CellWorldPosition(cell);
        xMin = std::min(xMin, p.x - CellHalfExtent);
        xMax = std::max(xMax, p.x + CellHalfExtent);
        yMin = std::min(yMin, p.y - CellHalfExtent);
        yMax = std::max(yMax, p.y + CellHalfExtent);
    });
    // Still inverted when no cell is open: there is no extent to fit the bubble into.
    if (xMin > xMax) return;

    const Engine::Vec3 centre = mgr.CellWorldPosition(item->Cell());
    const Engine::Vec2 anchor = WorldToShow({centre.x, centre.y});
    UIGameFormulaWidget::Bounds bounds;
    // Each side is converted with 0 on the other axis, which relies on a board view without
    // rotation.
    bounds.top = WorldToShow({0, yMax}).y;
    bounds.bottom = WorldToShow({0, yMin}).y;
    bounds.left = WorldToShow({xMin, 0}).x;
    bounds.right = WorldToShow({xMax, 0}).x;
    // The difference of two converted points cancels the offset and leaves the scale: at 100
    // show_rect units per world unit, a cell of 0.95 is 95 wide.
    const float cellWidth = WorldToShow({2 * CellHalfExtent, 0}).x - WorldToShow({0, 0}).x;
    if (UIGameFormulaWidget* bubble = widget.Get()) bubble->Show(need, given, anchor, bounds, cellWidth);
}

void UIGameFormulaHint::Tick() {
    if (shown && Now() >= hideAt) SetFormulaVisible(false, false);
}

// --- the board screen's side ---

void UIGameView::MakeFormulaHint() {
    // The hint keeps a reference to the fly icons, so they must be made before it and outlive it.
    if (!flyIcons) return;
    formulaHint = std::make_unique<UIGameFormulaHint>(parts, *flyIcons);
    formulaHint->MakeWidget();
}

void UIGameView::ShowFormulaHint(MergeEntity* item, bool held) {
    if (!formulaHint) return;
    // A picked-up item that nothing needs takes a bubble shown before away with it.
    if (!formulaHint->ShowFormulaFor(item, held) && held) formulaHint->SetFormulaVisible(false, false);
}

void UIGameView::ToggleFormulaHint(MergeEntity* item) {
    if (formulaHint) formulaHint->ToggleFormulaOn(item);
}

void UIGameView::HideFormulaHint() {
    if (formulaHint) formulaHint->SetFormulaVisible(false, false);
}

} // namespace Game
