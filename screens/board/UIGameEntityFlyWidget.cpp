/*
 * Drives a flying item picture that can be swapped for a particle burst. Init borrows the effect
 * from ParticleMgr, hangs it under the widget's node and leaves it inactive; SetSprite sets the
 * picture, and SetBurst switches between the two. The effect is held until OnDestroyed gives it
 * back.
 */
#include "screens/board/UIGameEntityFlyWidget.h"

#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"

namespace Game {

namespace {

// The burst is drawn in canvas units: the effect's world-sized particles are scaled up to them.
constexpr float BurstScale = 100.0f;

} // namespace

Engine::Image* UIGameEntityFlyWidgetBase::EntityImg() {
    if (Engine::Image* cached = entityImg.Get()) return cached;
    Engine::Node* node = UIBindings::Find(GetNode(), GameEntityFlyPaths::Entity);
    if (!node) return nullptr;
    entityImg = node->GetOrAdd<Engine::Image>();
    return entityImg.Get();
}

// Can be called again: the rectangle is fetched anew each time, but an existing burst is kept with
// the layer and sorting of its first setup. After a failed setup burst is null, so a later call
// tries again.
void UIGameEntityFlyWidget::Init(Engine::Canvas* canvas, int layer) {
    Engine::Node* node = GetNode();
    if (!node) return;
    rect = node->Get<Engine::UiRect>();
    if (burst) return;
    burst = ParticleMgr::Instance().Play(PrefabName::EFFECT_MERGE_SPECIAL, 0, 0, 0, false, nullptr);
    Engine::Node* instance = burst ? burst->Instance() : nullptr;
    if (!instance) {
        Log::Error("UIGameEntityFlyWidget.Init failed, no burst effect");
        // An effect without an instance is still returned to the manager before the pointer is
        // dropped.
        if (burst) ParticleMgr::Instance().ReleaseEffect(burst);
        burst = nullptr;
        return;
    }
    // A negative layer means the effect keeps its own.
    if (layer >= 0) instance->SetLayerRecursive(layer);
    instance->SetParent(node, false);
    instance->SetLocalPosition({0, 0, 0});
    instance->SetLocalScale(BurstScale);
    if (canvas) {
        // The canvas that is drawn as one item decides where the burst sorts.
        Engine::Canvas* sorted = canvas->IsDrawItem() ? canvas : canvas->RootCanvas();
        burst->SetSortingLayer(sorted->SortLayer());
        // One above the canvas, so a canvas at order 5 gets its burst at 6, in front of it.
        burst->SetSortingOrder(sorted->SortOrder() + 1);
    }
    instance->SetActive(false);
    burstOn = false;
}

void UIGameEntityFlyWidget::SetSprite(int sprite) {
    Engine::Image* image = EntityImg();
    if (!image) return;
    image->SetSpriteId(sprite);
    const Engine::SpriteAsset* asset = Engine::Ctx().assets ? Engine::Ctx().assets->Sprite(sprite) : nullptr;
    // The box takes the sprite's own size; if the asset is not found, the old size stays.
    if (auto* imageRect = image->GetNode()->Get<Engine::UiRect>(); imageRect && asset) imageRect->SetSize(asset->size);
}

void UIGameEntityFlyWidget::SetBurst(bool on) {
    burstOn = on;
    // The picture is hidden even when there is no burst to show in its place.
    if (Engine::Image* image = EntityImg()) image->GetNode()->SetActive(!on);
    Engine::Node* instance = burst ? burst->Instance() : nullptr;
    if (!instance) return;
    instance->SetActive(on);
    if (!on) return;
    if (Engine::ParticleEmitter* emitter = burst->ParticleSystem()) {
        // Clearing first makes a repeated burst start from nothing, without particles left from
        // the last one.
        emitter->Stop(Engine::StopMode::ClearParticles);
        emitter->Play();
    }
}

void UIGameEntityFlyWidget::OnDestroyed() {
    if (burst) ParticleMgr::Instance().ReleaseEffect(burst);
    burst = nullptr;
}

} // namespace Game
