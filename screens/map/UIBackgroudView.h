#pragma once
// The full-screen picture behind a merge board: the external background when one was loaded, else the
// current board's own texture ("<board>_bg", the board "main" when there is none), scaled uniformly so that a
// 1080 x 2400 picture covers the screen. Refreshed at each show and whenever the board manager switches
// boards (OnRefreshBackGround).
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

namespace Engine {
class Node;
class TextureImage;
} // namespace Engine

namespace Game {

class UIBackgroudView : public UIViewBase {
public:
    static constexpr float DesignWidth = 1080;
    static constexpr float DesignHeight = 2400;

    Engine::TextureImage* BgImage() const { return bgImage.Get(); }

    void Bind() override;
    void Unbind() override;
    void OnShow() override;
    void RefreshBackground();
    // The uniform scale at which a DesignWidth x DesignHeight picture covers a screen of this size.
    static float CoverScale(Engine::Vec2 screenSize);

private:
    Engine::Ref<Engine::Node> bgRect;
    Engine::Ref<Engine::TextureImage> bgImage;
};

class UIBackgroundController : public UIController<UIBackgroudView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
