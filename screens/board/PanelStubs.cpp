// Do-nothing stand-ins of the board screen's panel helpers and of the resource bar, so that the board screen
// links and runs while their own sources are written; the real definitions replace this whole file.
#include "screens/board/UIGameFlyIcons.h"
#include "screens/board/UIGameInfoPanel.h"
#include "screens/board/UIGameOrderStrip.h"
#include "ui/UITopWidget.h"

namespace Game {

// --- flying icons ---

struct UIGameFlyIcons::State {};

// Stores the reference to the screen's parts without reading it; State is empty and exists so that
// there is something to allocate.
UIGameFlyIcons::UIGameFlyIcons(UIGameScreenParts& p) : parts(p), state(std::make_unique<State>()) {}
UIGameFlyIcons::~UIGameFlyIcons() = default;
// The conversions below answer zero for any input, so positions worked out from them all fall on
// the origin.
Engine::Vec3 UIGameFlyIcons::ToScreenPoint(Engine::UiRect*) const {
    return {};
}
Engine::Vec2 UIGameFlyIcons::ScreenToShowLocal(Engine::Vec3) const {
    return {};
}
Engine::Vec2 UIGameFlyIcons::GetShowPosition(Engine::UiRect*) const {
    return {};
}
// 1 is the neutral factor: a size multiplied by it stays as it was.
float UIGameFlyIcons::CumulativeScale(Engine::UiRect*, Engine::UiRect*) {
    return 1.0f;
}
// There is no widget to lend, so callers have to accept null, and ReturnFlyWidget has nothing to
// keep.
UIGameEntityFlyWidget* UIGameFlyIcons::TakeFlyWidget() {
    return nullptr;
}
void UIGameFlyIcons::ReturnFlyWidget(UIGameEntityFlyWidget*) {}
void UIGameFlyIcons::FlyPropFromBoard(Engine::Vec3, int, int, PropType, int) {}
void UIGameFlyIcons::FlyCoin(PropType, Engine::UiRect*, float) {}
void UIGameFlyIcons::FlyAwardToCache(int, int, int, Engine::UiRect*, float) {}
void UIGameFlyIcons::PlayCellUnlockFlight() {}
void UIGameFlyIcons::StopCellUnlockFlight() {}

// --- order strip ---

struct UIGameOrderStrip::State {};

UIGameOrderStrip::UIGameOrderStrip(UIGameScreenParts& p, UIGameFlyIcons& f)
    : parts(p), fly(f), state(std::make_unique<State>()) {}
// Defaulted here, after State is defined, because a unique_ptr can delete only a complete type.
UIGameOrderStrip::~UIGameOrderStrip() = default;
void UIGameOrderStrip::RebuildOrders() {}
void UIGameOrderStrip::PollNewOrders() {}
void UIGameOrderStrip::RefreshOrders() {}
// Reads nothing from the configuration and makes no node. The lookups below agree with that:
// FindOrderNode gives null and both lists are empty, so the strip consistently looks as if it had
// no orders.
UIGameOrderNodeWidget* UIGameOrderStrip::AddOrderNode(const MergeProto::MergeOrderConfig&) {
    return nullptr;
}
void UIGameOrderStrip::ReleaseOrderNode(UIGameOrderNodeWidget*) {}
void UIGameOrderStrip::ReleaseAll() {}
void UIGameOrderStrip::ClaimOrder(UIGameOrderNodeWidget*, MergeEntity*, bool) {}
// False tells the caller that the item was not used for an order.
bool UIGameOrderStrip::ClaimOrderWithEntity(MergeEntity*) {
    return false;
}
UIGameOrderNodeWidget* UIGameOrderStrip::FindOrderNode(int) const {
    return nullptr;
}
void UIGameOrderStrip::RefreshTexts() {}
std::vector<UIGameOrderNodeWidget*> UIGameOrderStrip::OrderNodes() const {
    return {};
}
std::vector<Engine::UiRect*> UIGameOrderStrip::OrderNodeRects() const {
    return {};
}
// ClaimOrder returns without starting anything, so no claim is ever in progress and code waiting
// for one to end can go on at once.
bool UIGameOrderStrip::ClaimRunning() const {
    return false;
}

// --- item information panel ---

struct UIGameInfoPanel::State {
    // The one thing this panel remembers. It is a plain pointer that does not own the item, so it
    // must be cleared or replaced before the item is destroyed.
    MergeEntity* selected = nullptr;
};

UIGameInfoPanel::UIGameInfoPanel(UIGameScreenParts& p, Engine::Node*) : parts(p), state(std::make_unique<State>()) {}
UIGameInfoPanel::~UIGameInfoPanel() = default;
void UIGameInfoPanel::WireButtons() {}
void UIGameInfoPanel::CaptureVisibility() {}
void UIGameInfoPanel::RefreshTexts() {}
// Takes any item, including null, which has the same effect as Clear. Nothing is redrawn.
void UIGameInfoPanel::SelectEntity(MergeEntity* item) {
    state->selected = item;
}
MergeEntity* UIGameInfoPanel::SelectedEntity() const {
    return state->selected;
}
// Matches SellSelected, which sells nothing and leaves the selection in place.
bool UIGameInfoPanel::AfterSell() const {
    return false;
}
void UIGameInfoPanel::RefreshInfoPanel(bool) {}
// False whatever the argument, as no cooldown is tracked here.
bool UIGameInfoPanel::RefreshCooldownText(bool) {
    return false;
}
void UIGameInfoPanel::RefreshUseTimeText() {}
void UIGameInfoPanel::SellSelected() {}
void UIGameInfoPanel::OnVideoSpeedUpDone() {}
void UIGameInfoPanel::OnVideoBubbleDone(bool) {}
// Only the selection needs resetting, since the other panel methods keep no state.
void UIGameInfoPanel::Clear() {
    state->selected = nullptr;
}

// --- resource bar ---

void UITopWidget::Init(Engine::Canvas*, int, bool tappable, TopWidgetParts) {
    // Only the tappable flag is kept; the canvas, the number and the parts are ignored, so the bar
    // has nothing to draw into and the refresh and animation methods below are empty.
    clickable = tappable;
}
void UITopWidget::RefreshAll() {}
void UITopWidget::StartListening() {}
void UITopWidget::StopListening() {}
void UITopWidget::Tick() {}
void UITopWidget::AnimateTo(PropType, int) {}
void UITopWidget::Punch(PropType) {}
// Null for every kind of prop, as for GetChangeAnchor; a caller aiming a flight or placing a
// change text has to test for it.
Engine::UiRect* UITopWidget::GetFlyTarget(PropType) {
    return nullptr;
}
Engine::UiRect* UITopWidget::GetChangeAnchor(PropType) {
    return nullptr;
}
void UITopWidget::SetExpEffectVisible(bool) {}
void UITopWidget::RefreshAddFlags() {}

} // namespace Game
