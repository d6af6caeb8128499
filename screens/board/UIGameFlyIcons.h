#pragma once
// The flying icons of the board screen: everything gained on the board travels to where it is counted (props
// to the resource bar, order coins to the coin counter, award items to the cache, experience onto the cells a
// level unlocks). The icons live in the screen's show_rect and are pooled.
#include "core/Types.h"
#include "engine/base/Math.h"
#include "screens/board/UIGameScreenParts.h"

#include <memory>

namespace Engine {
class UiRect;
}

namespace Game {

class UIGameEntityFlyWidget;

class UIGameFlyIcons {
public:
    explicit UIGameFlyIcons(UIGameScreenParts& parts);
    ~UIGameFlyIcons();
    UIGameFlyIcons(const UIGameFlyIcons&) = delete;
    UIGameFlyIcons& operator=(const UIGameFlyIcons&) = delete;

    // The screen point of a rectangle's position seen by the canvas's camera; (0, 0, 0) when the rectangle,
    // the canvas or the camera is missing.
    Engine::Vec3 ToScreenPoint(Engine::UiRect* rect) const;
    // A screen point as a local point of show_rect.
    Engine::Vec2 ScreenToShowLocal(Engine::Vec3 screenPoint) const;
    Engine::Vec2 GetShowPosition(Engine::UiRect* rect) const;
    // The product of the local scales of rect and its parents, stopping before root (or at the top).
    static float CumulativeScale(Engine::UiRect* rect, Engine::UiRect* root);

    // A flying item widget at scale 1 (pooled, else made in show_rect); null only without show_rect.
    UIGameEntityFlyWidget* TakeFlyWidget();
    void ReturnFlyWidget(UIGameEntityFlyWidget* widget);

    // An item that yields a prop flies from its board position to the prop's counter.
    void FlyPropFromBoard(Engine::Vec3 screenPoint, int id, int level, PropType prop, int amount);
    // A coin flies from source to the coin counter; on arrival OnAddProp is raised with the prop's amount.
    void FlyCoin(PropType prop, Engine::UiRect* source, float startScale);
    // count award icons fly from source to the cache icon, 0.05 s apart.
    void FlyAwardToCache(int id, int level, int count, Engine::UiRect* source, float startScale);
    // Experience icons fly onto the cells the player's level now unlocks; the cells uncover and unlock.
    void PlayCellUnlockFlight();
    // Completes a running cell-unlock flight at once (its cells unlock) and forgets it.
    void StopCellUnlockFlight();

    // Idle widgets and experience icons waiting in their pools; whether a cell-unlock flight runs.
    int PooledFlyWidgets() const;
    int PooledExpIcons() const;
    bool CellUnlockRunning() const;

private:
    Engine::UiRect* TakeExpIcon();
    void ReturnExpIcon(Engine::UiRect* icon);

    struct State;
    UIGameScreenParts& parts;
    std::unique_ptr<State> state;
};

} // namespace Game
