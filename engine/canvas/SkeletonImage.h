#pragma once
// A stand-in for a skeletal animation inside UI: drawn into its rect as the data's still picture
// (the manifest entry's picture sprite; a plain rect named after the skeleton when the picture is
// missing), with the current animation's name as the command's caption (DrawCmd::text). Mirroring
// flips the picture inside the rect. The track (SkeletonTrack) gives the timing and end signals;
// it advances in the animation phase by game time.
//
// The designer's animation (fields "animation", "loop") plays on the first enable after the data
// is set, unless something else is already playing.
#include "engine/canvas/Graphic.h"
#include "engine/render/SkeletonTrack.h"
#include "engine/scene/Fields.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Material;

class SkeletonImage : public Graphic {
    SkeletonTrack track; // first: onEntryEnd below refers to it

public:
    SkeletonImage();

    // By name in Ctx().assets; unknown: logged, false, nothing drawn.
    bool SetData(std::string_view skeletonName);
    const std::string& DataName() const { return skeleton; }
    // Reloads the data by name; the track empties (nothing playing).
    void Reinit();
    // Sizes the rect to the data's size (1 px = 1 canvas unit).
    void FitToData();

    void SetMirror(bool m) { track.SetMirror(m); }
    bool Mirror() const { return track.Mirror(); }
    void Restart() { track.Restart(); }
    // Replaces the current entry and the queue.
    bool Play(std::string_view animation, bool loop) { return track.Play(animation, loop); }
    // Starts `delay` seconds after the entry before it ends (see SkeletonTrack).
    bool Queue(std::string_view animation, bool loop, float delay) { return track.Queue(animation, loop, delay); }
    void ClearQueue() { track.ClearQueue(); }
    const std::string& CurrentAnimation() const { return track.Current(); }
    SkeletonTrack& Track() { return track; }
    const SkeletonTrack& Track() const { return track; }
    // Fires when a non-looping entry ends and at each loop end.
    Signal<const std::string&>& onEntryEnd = track.onEntryEnd;

    // By manifest or shader name (see RenderSystem::SharedMaterial); its effect (flash, grey) reaches
    // the draw command. Empty clears it; unknown: logged, false, drawn plainly.
    bool SetMaterial(std::string_view name);
    const Material* GetMaterial() const { return material.get(); }

    void Emit(const CanvasPaint& paint, DrawList& out) override;

    template <class V> void Fields(V& v) {
        v("skeleton", skeleton);
        v("animation", startAnimation);
        v("loop", startLoop);
        v("mirror", startMirror);
        GraphicFields(v);
        v("material", materialRef);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnAnimate() override;

private:
    void StartDesignerAnimation();
    std::string skeleton;
    std::string startAnimation;
    bool startLoop = true;
    bool startMirror = false;
    bool started = false;
    int pictureId = -1;
    MaterialRef materialRef;
    std::shared_ptr<Material> material;
};

} // namespace Engine
