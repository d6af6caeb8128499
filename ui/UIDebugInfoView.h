#pragma once
// The debug information overlay, one of the screens kept open over the board in development builds (the
// release build registers neither its record nor its controller): it shows the frames per second while the
// player data flag ShowFpsState is set (the testers' screen switches it), refreshed ten times a second.
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>

namespace Engine {
class Label;
class Node;
} // namespace Engine

namespace Game {

struct DebugInfoPaths {
    static constexpr std::string_view Rect = "debug_info_rect";
    static constexpr std::string_view Fps = "fps_go";
    static constexpr std::string_view FpsText = "fps_go/fps_txt";
};

class UIDebugInfoView : public UIViewBase {
public:
    static constexpr double RefreshPeriod = 0.1;

    void Bind() override;
    void Unbind() override;
    void OnShow() override;
    void OnTick() override;

    Engine::Node* FpsNode();
    Engine::Label* FpsLabel();

private:
    void Refresh();

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::Node> fpsNode;
    Engine::Ref<Engine::Label> fpsText;
    double lastUpdate = 0;
};

class UIDebugInfoCtrl : public UIController<UIDebugInfoView> {};

} // namespace Game
