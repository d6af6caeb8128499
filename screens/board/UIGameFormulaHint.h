#pragma once
// The formula hint of the board screen: the formula bubble (UIGameFormulaWidget) over a board item that must be
// fed with ingredients. Touching such an item toggles its bubble; picking up or creating an ingredient shows the
// bubble over the item on the board that needs it and is furthest along (the highest formula progress). A bubble
// shown by a drag stays until the drag ends; any other goes after ShowSeconds of game time.
//
// The board screen (UIGameView) owns one, makes its bubble under show_rect on creation, forwards the board's
// drag, touch and creation events to it and ticks it.
#include "core/SpawnHelpers.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

#include <string>
#include <utility>
#include <vector>

namespace Engine {
class UiRect;
}

namespace Game {

class MergeEntity;
class UIGameFlyIcons;
class UIGameFormulaWidget;
struct UIGameScreenParts;

class UIGameFormulaHint {
public:
    static constexpr double ShowSeconds = 3.0;
    // Half the drawn width of a cell, in board world units: the board's extent reaches this far past the outer
    // cells' centres.
    static constexpr float CellHalfExtent = 0.475f;
    static constexpr const char* TemplateName = "UI_GAME_FORMULA_WIDGET";

    // The fly icons take board points into show_rect.
    UIGameFormulaHint(const UIGameScreenParts& parts, const UIGameFlyIcons& flyIcons);

    // Spawns the bubble under show_rect, hidden. False without show_rect or the template.
    bool MakeWidget();

    // Shows the bubble over the board item that needs `item` most (held: until hidden, else for ShowSeconds);
    // false when no item does, or without an item or a board.
    bool ShowFormulaFor(MergeEntity* item, bool held);
    // A touch on a board item: shows its bubble for ShowSeconds, or hides the bubble when the item has no
    // formula, is held or moving, or its bubble is the one shown.
    void ToggleFormulaOn(MergeEntity* item);
    // Shows or hides the bubble; the hide time is set when it goes from hidden to shown (a timed show of a shown
    // bubble keeps it), and a held show holds a shown bubble too. Every show pops it in.
    void SetFormulaVisible(bool shown, bool held);
    // Fills the bubble with the item's formula and places it over the item inside the board's extent.
    void PlaceFormula(MergeEntity* target, const FormulaNeedList* need, const FormulaList* given);
    // Hides a shown bubble once its time is up.
    void Tick();

    bool Shown() const { return shown; }
    // The item the bubble was last placed for (compare only: it may have left the board since).
    const MergeEntity* Target() const { return target; }
    double HideAt() const { return hideAt; }
    UIGameFormulaWidget* Widget() const { return widget.Get(); }

private:
    bool IsTarget(const MergeEntity* item) const;
    Engine::Vec2 WorldToShow(Engine::Vec2 world) const;

    const UIGameScreenParts& parts;
    const UIGameFlyIcons& flyIcons;
    Engine::Ref<UIGameFormulaWidget> widget;
    bool shown = false;
    const MergeEntity* target = nullptr;
    std::string targetGuid;
    double hideAt = 0;
    std::vector<std::pair<MergeEntity*, float>> candidates;
};

} // namespace Game
