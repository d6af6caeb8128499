#include "ui/UIDebugInfoView.h"

#include "core/FrameRateMeter.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>
#include <string_view>

namespace Game {

void UIDebugInfoView::Bind() {
    root = GetNode();
}

void UIDebugInfoView::Unbind() {
    root.Reset();
    fpsNode.Reset();
    fpsText.Reset();
}

Engine::Node* UIDebugInfoView::FpsNode() {
    if (!fpsNode.Get()) fpsNode = UIBindings::Find(root.Get(), DebugInfoPaths::Fps);
    return fpsNode.Get();
}

Engine::Label* UIDebugInfoView::FpsLabel() {
    return UIBindings::Element(root, fpsText, DebugInfoPaths::FpsText);
}

void UIDebugInfoView::OnShow() {
    // The meter samples from its first use on; the flag may be set long after the overlay opened.
    FrameRateMeter::Instance();
    Refresh();
}

void UIDebugInfoView::OnTick() {
    if (GameClock::EngineTime() - lastUpdate < RefreshPeriod) return;
    Refresh();
}

void UIDebugInfoView::Refresh() {
    lastUpdate = GameClock::EngineTime();
    const bool shown = SaveMgr::GetInt(PlayerDataKey::ShowFpsState) != 0;
    UIBindings::SetShown(FpsNode(), shown);
    if (!shown) return;
    Engine::Label* label = FpsLabel();
    if (!label) return;
    // Written in place: the overlay refreshes ten times a second and must not allocate in a steady frame.
    char digits[16];
    const auto end = fmt::format_to_n(digits, sizeof digits, "{}", FrameRateMeter::Instance().GetFpsRounded());
    label->SetText(std::string_view(digits, end.size));
}

} // namespace Game
