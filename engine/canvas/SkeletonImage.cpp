/*
 * Shows a skeleton on the canvas as a single sprite command: the asset's picture, or a plain rect
 * without one, tagged with the track's current animation state. SetData loads the track and looks
 * up the picture, OnAnimate advances the track, and Emit reads both. The start animation is tried
 * on enabling and after fields load, whichever first finds data.
 */
#include "engine/canvas/SkeletonImage.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"

namespace Engine {

SkeletonImage::SkeletonImage() {
    SetAnimates(true);
}

bool SkeletonImage::SetData(std::string_view name) {
    skeleton = std::string(name);
    bool ok = track.SetData(name);
    // Cleared first so that the previous skeleton's picture cannot linger. A missing picture only
    // warns; the result reports the track's loading alone.
    pictureId = -1;
    if (const SkeletonAsset* data = track.Data(); data && !data->picture.empty()) {
        pictureId = Ctx().assets->FindSprite(data->picture);
        if (pictureId < 0)
            Log::Warn("SkeletonImage {}: skeleton \"{}\" names the picture \"{}\", which is no sprite; drawn as a "
                      "plain rect",
                      Describe(), data->name, data->picture);
    }
    return ok;
}

void SkeletonImage::Reinit() {
    // Passes a copy because SetData overwrites skeleton while still reading its argument.
    SetData(std::string(skeleton));
}

void SkeletonImage::FitToData() {
    const SkeletonAsset* data = track.Data();
    UiRect* r = GetRect();
    ENG_FAIL_IF(!data, "SkeletonImage.FitToData failed on {}, no skeleton data", Describe());
    ENG_FAIL_IF(!r, "SkeletonImage.FitToData failed on {}, no rect", Describe());
    r->SetSize(data->size);
}

// An empty name removes the material and counts as success. An unknown one returns false but stays
// in materialRef.
bool SkeletonImage::SetMaterial(std::string_view name) {
    materialRef = MaterialRef{std::string(name), -1};
    material = name.empty() ? nullptr : Ctx().render->SharedMaterial(name);
    if (!name.empty() && !material) {
        Log::Error("SkeletonImage {}: material \"{}\" not found, drawn plainly", Describe(), name);
        return false;
    }
    return true;
}

void SkeletonImage::OnFieldsLoaded() {
    started = false;
    track.SetMirror(startMirror);
    if (!skeleton.empty()) SetData(std::string(skeleton));
    material.reset();
    if (!materialRef.name.empty() || materialRef.id >= 0) {
        const MaterialAsset* a = Ctx().assets->Material(materialRef.id);
        // An asset found by id takes precedence over the stored name. The name is copied since
        // SetMaterial replaces materialRef.
        SetMaterial(a ? std::string(a->name) : std::string(materialRef.name));
    }
    if (IsActiveAndEnabled()) StartDesignerAnimation();
}

void SkeletonImage::OnEnabled() {
    StartDesignerAnimation();
}

void SkeletonImage::StartDesignerAnimation() {
    // Without data started stays false, so a later enable tries again.
    if (started || startAnimation.empty() || !track.Data()) return;
    started = true;
    // An animation already on the track is left playing, and the start animation then counts as
    // used.
    if (!track.HasEntry()) track.Play(startAnimation, startLoop);
}

void SkeletonImage::OnAnimate() {
    track.Advance(Ctx().clock->Delta());
}

void SkeletonImage::Emit(const CanvasPaint& paint, DrawList& out) {
    const SkeletonAsset* data = track.Data();
    UiRect* rect = GetRect();
    if (!data || !rect) return;
    Engine::Rect r = rect->LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    // The asset's offset shifts the drawn rect without changing its size.
    r.x += data->offset.x;
    r.y += data->offset.y;
    Color c = DrawColor(paint);
    if (c.a <= 0) return;
    const SpriteAsset* picture = Ctx().assets->Sprite(pictureId);
    DrawCmd& cmd = paint.Push(out, GetNode(), GetNode()->WorldMatrix(), r.x, r.y, r.XMax(), r.YMax());
    cmd.kind = DrawKind::Sprite;
    cmd.sprite = picture ? pictureId : -1;
    cmd.asset = picture ? picture->name : data->name;
    cmd.color = c;
    cmd.mirrorX = track.Mirror();
    cmd.text = track.Current();
    // Applied last, so whatever the material writes to the command stands over the values above.
    if (material) material->ApplyEffect(cmd);
}

} // namespace Engine
