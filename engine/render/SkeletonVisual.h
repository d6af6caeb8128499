#pragma once
// A stand-in for a skeletal animation in the world: drawn as the data's still picture (the
// manifest entry's picture sprite at the entry's size; a plain rect named after the skeleton when
// the picture is missing), with the current animation's name as the command's caption
// (DrawCmd::text). The track (SkeletonTrack) gives the timing and end signals.
#include "engine/render/SkeletonTrack.h"
#include "engine/render/Visual.h"

namespace Engine {

class SkeletonVisual : public Visual, public IAlphaTarget {
    SkeletonTrack track; // first: onEntryEnd below refers to it

public:
    SkeletonVisual();

    bool SetData(std::string_view skeletonName);
    void Reinit();
    void SetMirror(bool m) { track.SetMirror(m); }
    bool Mirror() const { return track.Mirror(); }
    void Restart() { track.Restart(); }
    bool Play(std::string_view animation, bool loop) { return track.Play(animation, loop); }
    bool Queue(std::string_view animation, bool loop, float delay) { return track.Queue(animation, loop, delay); }
    void ClearQueue() { track.ClearQueue(); }
    const std::string& CurrentAnimation() const { return track.Current(); }
    SkeletonTrack& Track() { return track; }
    const SkeletonTrack& Track() const { return track; }
    // Fires when a non-looping entry ends and at each loop end.
    Signal<const std::string&>& onEntryEnd = track.onEntryEnd;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    float Alpha() const override { return color.a; }

    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        Visual::Fields(v);
        v("skeleton", skeleton);
        v("animation", startAnimation);
        v("loop", startLoop);
        v("mirror", startMirror);
        v("color", color);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnAnimate() override;
    bool HasContent() const override { return track.Data() != nullptr; }

private:
    void StartDesignerAnimation();
    std::string skeleton;
    std::string startAnimation;
    bool startLoop = true;
    bool startMirror = false;
    bool started = false;
    Color color = Color::White();
    int pictureId = -1;
};

} // namespace Engine
