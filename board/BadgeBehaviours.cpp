// TODO(board): the badge behaviours (package B):
// TODO(board): - the pulse of the advert, energy and item-picture badges (BadgePulseAlpha on their renderer each
// TODO(board):   frame), SetStill / SetAlpha, SetSorting of the advert, energy and highest-resource badges.
// TODO(board): - MergeEntityFormulaPro: find "bg" (SpriteProgressHor), "bg/lines" and "line"; ShowFormula,
// TODO(board):   SetSeparators (copies of the template, positions ((i + 1) / (n + 1) - 0.5) * 0.41), SetSorting,
// TODO(board):   SetLayer.
// TODO(board): - MergeEntityMaterial.ShowItem (GetEntitySprite of the configured Sprite).
#include "board/BadgeBehaviours.h"

#include "engine/scene/ComponentRegistry.h"

#include <cmath>

namespace Game {

void RegisterBadgeBehaviours(Engine::ComponentRegistry& registry) {
    registry.Register<MergeEntityAd>("Game.MergeEntityAd");
    registry.Register<MergeEntityEnergy>("Game.MergeEntityEnergy");
    registry.Register<MergeEntityFormulaPro>("Game.MergeEntityFormulaPro");
    registry.Register<MergeEntityMaterial>("Game.MergeEntityMaterial");
    registry.Register<MergeEntityResourceHighest>("Game.MergeEntityResourceHighest");
}

float BadgePulseAlpha(const Engine::Curve& curve, float loopTime, float engineTime) {
    if (loopTime <= 0) return curve.Evaluate(0);
    return curve.Evaluate(std::fmod(engineTime, loopTime) / loopTime);
}

void MergeEntityAd::OnCreated() {}
void MergeEntityAd::OnUpdate() {}
void MergeEntityAd::SetSorting(int, int) {}
Engine::SpriteVisual* MergeEntityAd::Renderer() {
    return renderer;
}

void MergeEntityEnergy::OnCreated() {}
void MergeEntityEnergy::OnUpdate() {}
void MergeEntityEnergy::SetStill(bool on) {
    still = on;
}
void MergeEntityEnergy::SetAlpha(float) {}
void MergeEntityEnergy::SetSorting(int, int) {}

void MergeEntityFormulaPro::OnCreated() {}
void MergeEntityFormulaPro::ShowFormula(int, int) {}
void MergeEntityFormulaPro::SetSeparators(int) {}
void MergeEntityFormulaPro::SetSorting(int, int) {}
void MergeEntityFormulaPro::SetLayer(int) {}

void MergeEntityMaterial::OnUpdate() {}
void MergeEntityMaterial::ShowItem(int id, int level) {
    shownId = id;
    shownLevel = level;
}
Engine::SpriteVisual* MergeEntityMaterial::Renderer() {
    return renderer;
}

void MergeEntityResourceHighest::SetSorting(int, int) {}
Engine::SpriteVisual* MergeEntityResourceHighest::Renderer() {
    return renderer;
}

} // namespace Game
