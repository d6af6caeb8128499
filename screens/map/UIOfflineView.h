#pragma once
// The offline notice: a thin overlay that stays open for the whole game and shows a blinking line while the
// device has no network. The network monitor announces every change of reachability; the notice follows it
// within the frame.
#include "engine/anim/Tween.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string_view>

namespace Engine {
class FadeGroup;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

struct OfflinePaths {
    static constexpr std::string_view Notice = "offline_rect";
    static constexpr std::string_view Blink = "offline_rect/offline_cg";
    static constexpr std::string_view Text = "offline_rect/offline_cg/offline_tmpu";
};

class UIOfflineViewBinding : public UIViewBase {
public:
    Engine::UiRect* NoticeRect();
    Engine::FadeGroup* BlinkGroup();
    Engine::Label* NoticeTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> noticeRect;
    Engine::Ref<Engine::FadeGroup> blinkGroup;
    Engine::Ref<Engine::Label> noticeTxt;
};

class UIOfflineView : public UIOfflineViewBinding {
public:
    static constexpr const char* TextKey = "OfflineDesc";
    // One fade of the blink, in seconds (it then fades back).
    static constexpr float BlinkSeconds = 1.0f;

    static std::span<const UIBoundTemplate> BoundTemplates();

    // Shows the notice exactly while the device is offline, blinking from transparent.
    void RefreshOfflineState();
    bool IsBlinking() const { return blinkTween.IsActive(); }

    void RefreshTexts() override;
    void OnShow() override;

protected:
    void OnDestroyed() override;

private:
    void StartBlink();
    void StopBlink();

    Engine::Tween blinkTween;
};

class UIOfflineController : public UIController<UIOfflineView> {
public:
    // Listens to the network monitor's changes while the screen is open.
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
