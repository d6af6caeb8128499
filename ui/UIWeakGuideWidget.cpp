/*
 * Finds the widget's holder, spawns a single guide hand inside it and turns the holder to aim that
 * hand. Init has to succeed before Hand() returns anything.
 */
#include "ui/UIWeakGuideWidget.h"

#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/UIGuideWidgets.h"

#include <array>

namespace Game {

namespace {

constexpr std::array kBindings = {UIBinding{WeakGuidePaths::Holder, ""}};

const std::array kTemplates = {UIBoundTemplate{UIWeakGuideWidget::Template, kBindings}};

} // namespace

std::span<const UIBoundTemplate> UIWeakGuideWidget::BoundTemplates() {
    return kTemplates;
}

Engine::Node* UIWeakGuideWidget::Holder() {
    if (!holder) holder = UIBindings::Find(GetNode(), WeakGuidePaths::Holder);
    return holder.Get();
}

void UIWeakGuideWidget::Init(const Engine::Canvas* host) {
    if (Engine::UiRect* root = GetNode()->Get<Engine::UiRect>()) root->SetAnchorPos({0, 0});
    Engine::Node* place = Holder();
    if (!place) return;
    // Recorded ahead of the early return, so a repeated Init refreshes it too.
    holderWasActive = place->IsActiveSelf();
    if (hand) return;
    Engine::Node* made = Engine::Ctx().templates->Spawn(UIGuideHand::Template, place);
    // The hand takes over the holder's layer, children included.
    made->SetLayerRecursive(place->Layer());
    hand = made->GetOrAdd<UIGuideHand>();
    hand->Init();
    // Applied only when the hand is made; a later Init with another host leaves the sorting
    // unchanged.
    if (host) hand->SetSorting(host->SortLayer(), host->SortOrder());
}

void UIWeakGuideWidget::SetRotation(float degrees) {
    if (Engine::Node* place = Holder()) place->SetLocalEuler({0, 0, degrees});
}

} // namespace Game
