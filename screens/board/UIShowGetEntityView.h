#pragma once
// The got-item overlay: when the player gets a board item that does not go straight onto the board (bought, or
// part of a forced award), its picture pops up where it was earned, rises, shrinks and fades; at the end the
// overlay raises OnRefreshCacheList so that the board screen's cache shows the item, which the caller has
// already handed to the board. The overlay stays open for the whole game state and shows any number of pictures
// at once, each on its own pooled fly element.
//
//   GameUtil::ShowGetEntity(id, level, screenPoint, 1);  // raises OnShowGetEntity, which the controller takes
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UIViewBase.h"

#include <deque>

namespace Engine {
class Camera;
class UiRect;
} // namespace Engine

namespace Game {

class UIShowGetEntityViewBase : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;
};

class UIShowGetEntityView : public UIShowGetEntityViewBase {
public:
    static constexpr float RecycleDelay = 0.02f;

    // One picture of the item (id, level counted from 0) from a screen point at start scale fromScale; nothing
    // for an item the configuration does not know.
    void Show(int entityId, int entityLv, Engine::Vec3 fromScreenPos, float fromScale);

    int IdleElementCount() const { return idleElements.IdleCount(); }
    // Pictures shown and not yet recycled.
    int ShowingCount() const { return showing; }

    void OnCreate() override;

private:
    Engine::Vec2 ScreenToLocal(Engine::Vec2 screen) const;
    Engine::Camera* Camera() const;
    UIFlyElementWidget* TakeElement();
    void RecycleElement(UIFlyElementWidget* element);

    Engine::Ref<Engine::UiRect> rect;
    UIFlyElementPool idleElements;
    int showing = 0;
};

class UIShowGetEntityViewCtrl : public UIController<UIShowGetEntityView> {
public:
    // Listens to OnShowGetEntity while the screen is open.
    void OnOpened() override;
    void OnClosed() override;

private:
    void OnShowGetEntity(const EventArgs& args);
};

} // namespace Game
