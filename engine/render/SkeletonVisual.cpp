/*
 * Draws a skeleton as its still picture while a SkeletonTrack keeps the animation time. SetData
 * looks the name up in the track and resolves the picture to a sprite id, which Draw turns back
 * into an asset on each call. Loading the fields or being enabled may start the designer's
 * animation, and OnAnimate then advances the track by the clock's delta.
 */
#include "engine/render/SkeletonVisual.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/SpriteQuads.h"
#include "engine/scene/Node.h"

namespace Engine {

SkeletonVisual::SkeletonVisual() {
    SetAnimates(true);
}

bool SkeletonVisual::SetData(std::string_view name) {
    skeleton = std::string(name);
    bool ok = track.SetData(name);
    const SkeletonAsset* data = track.Data();
    pictureId = data && !data->picture.empty() ? Ctx().assets->FindSprite(data->picture) : -1;
    return ok;
}

void SkeletonVisual::Reinit() {
    // The copy is needed: SetData overwrites skeleton and then still reads its argument, so a view
    // of skeleton itself would dangle.
    SetData(std::string(skeleton));
}

void SkeletonVisual::OnFieldsLoaded() {
    Visual::OnFieldsLoaded();
    started = false;
    track.SetMirror(startMirror);
    if (!skeleton.empty()) SetData(std::string(skeleton));
    if (IsActiveAndEnabled()) StartDesignerAnimation();
}

void SkeletonVisual::OnEnabled() {
    StartDesignerAnimation();
}

void SkeletonVisual::StartDesignerAnimation() {
    // The designer's starting animation plays once, on the first enable after the data is set.
    if (started || startAnimation.empty() || !track.Data()) return;
    // Set even when code has already started an entry, so that entry wins and the designer's
    // animation does not cut in on a later enable.
    started = true;
    if (!track.HasEntry()) track.Play(startAnimation, startLoop);
}

void SkeletonVisual::OnAnimate() {
    track.Advance(Ctx().clock->Delta());
}

void SkeletonVisual::Draw(DrawEmitter& out) {
    const SkeletonAsset* data = track.Data();
    if (!data) return;
    const SpriteAsset* picture = Ctx().assets->Sprite(pictureId);
    SpriteQuads q;
    q.sprite = picture ? pictureId : -1;
    q.asset = picture;
    q.fallbackName = data->name;
    q.world = &GetNode()->WorldMatrix();
    q.color = color;
    q.mirrorX = track.Mirror();
    q.caption = track.Current();
    if (const Material* m = GetMaterial()) q.look = m->Look();
    float ppu = picture && picture->ppu > 0 ? picture->ppu : 100.f;
    q.Emit(out, false, data->size / ppu);
}

} // namespace Engine
