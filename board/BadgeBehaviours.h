#pragma once
// Small scene components on the badge templates an item shows around its picture. They only draw: the item
// decides when each is shown and passes the sorting layer and order so that badges stay above the item while
// it rests or flies.
//   MergeEntityAd                (MERGE_ENTITY_AD)               advert badge, pulsing
//   MergeEntityEnergy            (MERGE_ENTITY_ENERGY)           a tap costs energy; pulsing unless still
//   MergeEntityFormulaPro        (MERGE_ENTITY_FORMULA_PRO)      ingredient progress bar with separators
//   MergeEntityMaterial          (MERGE_ENTITY_MATERIAL)         a small picture of another item, pulsing
//   MergeEntityResourceHighest   (MERGE_ENTITY_RESOURCE_HIGHEST) a resource item at its top level
// Curve and LoopTime are template fields; without them a badge pulses with DefaultBadgePulse. The item adds the
// component to a badge object that lacks it, so the templates need only the engine's sprites.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <utility>
#include <vector>

namespace Engine {
class ComponentRegistry;
class Node;
class SpriteVisual;
} // namespace Engine

namespace Game {

class SpriteProgressHor;

// Registers the five badge components under "Game.MergeEntityAd", "Game.MergeEntityEnergy",
// "Game.MergeEntityFormulaPro", "Game.MergeEntityMaterial" and "Game.MergeEntityResourceHighest".
void RegisterBadgeBehaviours(Engine::ComponentRegistry& registry);

// The pulse shared by the advert, energy and item-picture badges: each frame the renderer's alpha becomes
// Curve((engine time mod LoopTime) / LoopTime), its colour otherwise kept.
float BadgePulseAlpha(const Engine::Curve& curve, float loopTime, float engineTime);

// Opaque, down to 0.45 at mid-loop, back to opaque.
Engine::Curve DefaultBadgePulse();

class MergeEntityAd : public Engine::Component {
public:
    Engine::Curve Curve = DefaultBadgePulse();
    float LoopTime = 1.5f;

    void OnCreated() override;
    void OnUpdate() override;
    void SetSorting(int sortingLayer, int order);
    template <class V> void Fields(V& v) {
        v("Curve", Curve);
        v("LoopTime", LoopTime);
    }

private:
    Engine::SpriteVisual* Renderer();
    Engine::SpriteVisual* renderer = nullptr;
};

class MergeEntityEnergy : public Engine::Component {
public:
    Engine::Curve Curve = DefaultBadgePulse();
    float LoopTime = 1.2f;

    void OnCreated() override;
    void OnUpdate() override;
    // Still: alpha 0.7 and no pulse.
    void SetStill(bool on);
    void SetAlpha(float alpha);
    void SetSorting(int sortingLayer, int order);
    bool IsStill() const { return still; }
    template <class V> void Fields(V& v) {
        v("Curve", Curve);
        v("LoopTime", LoopTime);
    }

private:
    Engine::SpriteVisual* renderer = nullptr;
    bool still = false;
};

class MergeEntityFormulaPro : public Engine::Component {
public:
    static constexpr float BarWidth = 0.41f;

    // Finds the bar ("bg"), the separators' parent ("bg/lines") and the separator template ("line").
    void OnCreated() override;
    // Fills matched / total of the bar and shows total - 1 separators.
    void ShowFormula(int matched, int total);
    // Shows n separators dividing the bar into n + 1 equal parts (copies of the template made as needed).
    void SetSeparators(int n);
    void SetSorting(int sortingLayer, int order);
    void SetLayer(int layer);
    // The separators made so far (the template first), for tests.
    const std::vector<std::pair<Engine::Node*, Engine::SpriteVisual*>>& Lines() const { return lines; }

private:
    SpriteProgressHor* bar = nullptr;
    Engine::Node* linesParent = nullptr;
    Engine::Node* lineTemplate = nullptr;
    std::vector<std::pair<Engine::Node*, Engine::SpriteVisual*>> lines;
};

class MergeEntityMaterial : public Engine::Component {
public:
    Engine::Curve Curve = DefaultBadgePulse();
    float LoopTime = 1.5f;

    void OnCreated() override;
    void OnUpdate() override;
    // Shows the picture of item (id, level); nothing when the pair is the one shown.
    void ShowItem(int id, int level);
    template <class V> void Fields(V& v) {
        v("Curve", Curve);
        v("LoopTime", LoopTime);
    }

private:
    Engine::SpriteVisual* Renderer();
    Engine::SpriteVisual* renderer = nullptr;
    int shownId = -1;
    int shownLevel = -1;
};

class MergeEntityResourceHighest : public Engine::Component {
public:
    void SetSorting(int sortingLayer, int order);

private:
    Engine::SpriteVisual* Renderer();
    Engine::SpriteVisual* renderer = nullptr;
};

} // namespace Game
