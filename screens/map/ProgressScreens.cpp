/*
 * Registers the building dialogue, level-up and new creator views with their widgets and
 * controllers, lists their template bindings, and offers helpers for effects and placement. An
 * effect goes through three calls: AttachScreenEffect sets it up hidden, ShowScreenEffect toggles
 * it, ReleaseScreenEffect hands it back. The caller keeps the pointer in between.
 */
#include "screens/map/ProgressScreens.h"

#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UILevelUpView.h"
#include "screens/map/UINewCreatorView.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UIViewBase.h"

namespace Game {

void RegisterProgressScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIBuildingDialogView>("UIBuildingDialogView");
    registry.Register<UIBuildingDialogMsg>("UIBuildingDialogMsg");
    registry.Register<UIBuildingDialogTask>("UIBuildingDialogTask");
    registry.Register<UIBuildingDialogAllComplete>("UIBuildingDialogAllComplete");
    UIControllers::Register<UIBuildingDialogController>(UIId::BuildingDialog);
    registry.Register<UILevelUpView>("UILevelUpView");
    UIControllers::Register<UILevelUpController>(UIId::LevelUp);
    registry.Register<UINewCreatorView>("UINewCreatorView");
    registry.Register<UINewCreatorDetailNode>("UINewCreatorDetailNode");
    registry.Register<UINewCreatorUpgradeNode>("UINewCreatorUpgradeNode");
    UIControllers::Register<UINewCreatorController>(UIId::NewCreator);
}

std::vector<UIBoundTemplate> ProgressScreenTemplates() {
    std::vector<UIBoundTemplate> all;
    for (const auto& bound : UIBuildingDialogView::BoundTemplates())
        all.push_back(bound);
    for (const auto& bound : UILevelUpView::BoundTemplates())
        all.push_back(bound);
    for (const auto& bound : UINewCreatorView::BoundTemplates())
        all.push_back(bound);
    return all;
}

ParticleObject* AttachScreenEffect(UIViewBase& view, PrefabName effect, Engine::Node* parent, float scale,
                                   int orderAbove) {
    if (!parent) return nullptr;
    ParticleObject* object = ParticleMgr::Instance().Play(effect, 0, 0, 0, false, nullptr);
    Engine::Node* instance = object ? object->Instance() : nullptr;
    // An object without an instance is still returned, unplaced, so that the caller can release
    // it; ShowScreenEffect skips such an object.
    if (!instance) return object;
    if (Engine::Canvas* canvas = view.GetCanvas()) {
        object->SetSortingLayer(canvas->SortLayer());
        // With a canvas order of 10 and orderAbove 2 the effect sorts at 12; without a canvas this
        // step is skipped.
        object->SetSortingOrder(canvas->SortOrder() + orderAbove);
    }
    instance->SetParent(parent, false);
    instance->SetLocalPosition({0, 0, 0});
    instance->SetLocalScale(scale);
    if (Engine::Node* own = view.GetNode()) instance->SetLayerRecursive(own->Layer());
    instance->SetActive(false);
    return object;
}

void ShowScreenEffect(ParticleObject* effect, bool shown) {
    if (Engine::Node* instance = effect ? effect->Instance() : nullptr) instance->SetActive(shown);
}

// Clearing the caller's pointer makes a second call do nothing.
void ReleaseScreenEffect(ParticleObject*& effect) {
    if (effect) ParticleMgr::Instance().ReleaseEffect(effect);
    effect = nullptr;
}

// The gap between a node's local position and its anchored position stays the same when the rect
// is moved, so subtracting it converts one into the other. At local (100, 50) and anchored (20,
// -30) the gap is (80, 80), and the target (0, 0) gives (-80, -80). Without a rect or node the
// point comes back unchanged.
Engine::Vec2 AnchorPosFor(const Engine::UiRect* rect, Engine::Vec2 local) {
    if (!rect || !rect->GetNode()) return local;
    const Engine::Vec2 offset = rect->GetNode()->LocalPosition().XY() - rect->AnchorPos();
    return local - offset;
}

void PlaceAtLocalPoint(Engine::UiRect* rect, Engine::Vec2 local) {
    if (rect) rect->SetAnchorPos(AnchorPosFor(rect, local));
}

} // namespace Game
