#pragma once
// The item information panel in the bottom band of the board screen: name and level of the selected board
// item, its description or cool-down, and the row of actions laid out from the right edge (undo sell, unlock,
// sell, speed up, bubble, box and the counters). Rebuilt every frame while an item is selected.
#include "engine/scene/Ref.h"
#include "screens/board/UIGameScreenParts.h"

#include <memory>

namespace Engine {
class Node;
}

namespace Game {

class MergeEntity;

class UIGameInfoPanel {
public:
    // infoRect: the node "bottom_rect/info_rect" of the board screen; the panel binds its paths below it.
    UIGameInfoPanel(UIGameScreenParts& parts, Engine::Node* infoRect);
    ~UIGameInfoPanel();
    UIGameInfoPanel(const UIGameInfoPanel&) = delete;
    UIGameInfoPanel& operator=(const UIGameInfoPanel&) = delete;

    // Wires the panel's buttons (once, at the screen's creation).
    void WireButtons();
    // Records which parts are shown now (every show of the screen).
    void CaptureVisibility();
    // The texts of the panel in the current language.
    void RefreshTexts();

    void SelectEntity(MergeEntity* item);
    MergeEntity* SelectedEntity() const;
    bool AfterSell() const;
    void RefreshInfoPanel(bool reset);
    bool RefreshCooldownText(bool relayout);
    void RefreshUseTimeText();
    void SellSelected();
    void OnVideoSpeedUpDone();
    void OnVideoBubbleDone(bool broken);
    // Forgets the selection (the screen shows or hides).
    void Clear();

private:
    struct State;
    UIGameScreenParts& parts;
    std::unique_ptr<State> state;
};

} // namespace Game
