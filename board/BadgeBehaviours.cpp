/*
 * Drives the badges through the SpriteVisual on their own node, apart from the formula badge,
 * which works on a bar and separator nodes below it. The advert, energy and material badges
 * rewrite their alpha on each update from the engine clock, so an alpha set from outside lasts
 * only while the pulse is stopped. Sorting is passed straight on to the visuals. Most lookups
 * tolerate a missing node or visual, and the badge then simply shows no change.
 */
#include "board/BadgeBehaviours.h"
#include "core/GameClock.h"

#include "core/ResMgr.h"
#include "core/StaticHelpers.h"
#include "core/VisualBehaviours.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Game {

void RegisterBadgeBehaviours(Engine::ComponentRegistry& registry) {
    registry.Register<MergeEntityAd>("Game.MergeEntityAd");
    registry.Register<MergeEntityEnergy>("Game.MergeEntityEnergy");
    registry.Register<MergeEntityFormulaPro>("Game.MergeEntityFormulaPro");
    registry.Register<MergeEntityMaterial>("Game.MergeEntityMaterial");
    registry.Register<MergeEntityResourceHighest>("Game.MergeEntityResourceHighest");
}

// With a loop of 1.5 s at time 3.75, the remainder 0.75 gives phase 0.5, where the default curve
// yields 0.45. A loop time of zero or less would break the division, so it holds the curve's start
// value instead.
float BadgePulseAlpha(const Engine::Curve& curve, float loopTime, float engineTime) {
    if (loopTime <= 0) return curve.Evaluate(0);
    return curve.Evaluate(std::fmod(engineTime, loopTime) / loopTime);
}

Engine::Curve DefaultBadgePulse() {
    // The first and last keys have the same value, so the alpha does not jump when the loop wraps.
    return Engine::Curve{{{0, 1, 0, 0}, {0.5f, 0.45f, 0, 0}, {1, 1, 0, 0}}};
}

namespace {

void ApplyPulse(Engine::SpriteVisual* renderer, const Engine::Curve& curve, float loopTime) {
    if (renderer == nullptr) return;
    Engine::Color colour = renderer->GetColor();
    // The phase comes from the shared clock and not from the badge's creation, so badges with the
    // same curve and loop time pulse in step.
    colour.a = BadgePulseAlpha(curve, loopTime, static_cast<float>(GameClock::EngineTime()));
    renderer->SetColor(colour);
}

void SetRendererSorting(Engine::SpriteVisual* renderer, int sortingLayer, int order) {
    StaticHelpers::SetSorting(renderer, sortingLayer, order);
}

} // namespace

// ---- MergeEntityAd ----

void MergeEntityAd::OnCreated() {
    SetUpdates(true);
    Renderer();
}

void MergeEntityAd::OnUpdate() {
    ApplyPulse(Renderer(), Curve, LoopTime);
}

void MergeEntityAd::SetSorting(int sortingLayer, int order) {
    SetRendererSorting(Renderer(), sortingLayer, order);
}

Engine::SpriteVisual* MergeEntityAd::Renderer() {
    // The search is repeated until it succeeds, so a visual added to the node after OnCreated is
    // still picked up.
    if (renderer == nullptr && GetNode()) renderer = GetNode()->Get<Engine::SpriteVisual>();
    return renderer;
}

// ---- MergeEntityEnergy ----

void MergeEntityEnergy::OnCreated() {
    SetUpdates(true);
    // Looked up only here, so the visual has to be on the node before this component is created.
    renderer = GetNode() ? GetNode()->Get<Engine::SpriteVisual>() : nullptr;
}

void MergeEntityEnergy::OnUpdate() {
    if (!still) ApplyPulse(renderer, Curve, LoopTime);
}

// The flag stops OnUpdate from overwriting the 0.7. Switching it off sets no alpha itself: the
// next update brings the pulse back.
void MergeEntityEnergy::SetStill(bool on) {
    still = on;
    if (on) SetAlpha(0.7f);
}

void MergeEntityEnergy::SetAlpha(float alpha) {
    StaticHelpers::SetAlpha(renderer, alpha);
}

void MergeEntityEnergy::SetSorting(int sortingLayer, int order) {
    SetRendererSorting(renderer, sortingLayer, order);
}

// ---- MergeEntityFormulaPro ----

void MergeEntityFormulaPro::OnCreated() {
    Engine::Node* node = GetNode();
    if (node == nullptr) return;
    Engine::Node* bg = node->Find("bg");
    bar = bg ? bg->Get<SpriteProgressHor>() : nullptr;
    linesParent = node->Find("bg/lines");
    lineTemplate = linesParent ? linesParent->Find("line") : nullptr;
    lines.clear();
    // The template is itself the first separator, so clones are needed only from the second one
    // on.
    if (lineTemplate) lines.emplace_back(lineTemplate, lineTemplate->Get<Engine::SpriteVisual>());
}

// With 2 of 4 matched the bar is half full and has 3 separators. A total of zero gives an empty
// bar without separators and avoids dividing by zero.
void MergeEntityFormulaPro::ShowFormula(int matched, int total) {
    if (bar) bar->SetProgress(total > 0 ? static_cast<float>(matched) / static_cast<float>(total) : 0.0f);
    SetSeparators(std::max(0, total - 1));
}

// The list only grows: surplus separators are switched off and reused later. For n = 3 the active
// ones sit at x -0.1025, 0 and 0.1025, which are the quarter points of a 0.41 wide bar centred on
// zero.
void MergeEntityFormulaPro::SetSeparators(int n) {
    if (lineTemplate == nullptr || linesParent == nullptr) return;
    while (static_cast<int>(lines.size()) < n) {
        Engine::Node* copy = lineTemplate->Clone(linesParent);
        if (copy == nullptr) break;
        lines.emplace_back(copy, copy->Get<Engine::SpriteVisual>());
    }
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        Engine::Node* line = lines[static_cast<std::size_t>(i)].first;
        const bool on = i < n;
        // Also switches on copies cloned from a template that was hidden at the time.
        if (line->IsActiveSelf() != on) line->SetActive(on);
        if (!on) continue;
        const float x = (static_cast<float>(i + 1) / static_cast<float>(n + 1) - 0.5f) * BarWidth;
        line->SetLocalPosition({x, 0, 0});
    }
}

void MergeEntityFormulaPro::SetSorting(int sortingLayer, int order) {
    if (bar) bar->SetSorting(sortingLayer, order);
    // Covers the hidden separators too, so they have the right sorting when they are shown again.
    for (auto& [node, sprite] : lines)
        SetRendererSorting(sprite, sortingLayer, order);
}

void MergeEntityFormulaPro::SetLayer(int layer) {
    if (bar) bar->SetLayer(layer);
    for (auto& [node, sprite] : lines)
        StaticHelpers::SetLayer(node, layer);
}

// ---- MergeEntityMaterial ----

void MergeEntityMaterial::OnCreated() {
    SetUpdates(true);
    Renderer();
}

void MergeEntityMaterial::OnUpdate() {
    ApplyPulse(Renderer(), Curve, LoopTime);
}

void MergeEntityMaterial::ShowItem(int id, int level) {
    if (id == shownId && level == shownLevel) return;
    shownId = id;
    shownLevel = level;
    Engine::SpriteVisual* picture = Renderer();
    if (picture == nullptr) return;
    const auto* config = ConfigMgr::Instance().GetItemConfig(id, level);
    ResMgr* res = ResMgr::Instance();
    if (config == nullptr || res == nullptr) {
        // Clears the picture, so that an unknown item does not leave the previous one showing.
        picture->SetSpriteId(-1);
        return;
    }
    picture->SetSpriteId(res->GetEntitySprite(config->sprite()));
}

Engine::SpriteVisual* MergeEntityMaterial::Renderer() {
    if (renderer == nullptr && GetNode()) renderer = GetNode()->Get<Engine::SpriteVisual>();
    return renderer;
}

// ---- MergeEntityResourceHighest ----

void MergeEntityResourceHighest::SetSorting(int sortingLayer, int order) {
    SetRendererSorting(Renderer(), sortingLayer, order);
}

// This badge has no OnCreated, so the first SetSorting call triggers the lookup.
Engine::SpriteVisual* MergeEntityResourceHighest::Renderer() {
    if (renderer == nullptr && GetNode()) renderer = GetNode()->Get<Engine::SpriteVisual>();
    return renderer;
}

} // namespace Game
