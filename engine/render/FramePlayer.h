#pragma once
// Plays a frame sequence (manifest frames: an ordered list of sprites) on the ISpriteTarget of its
// node (a sprite visual or a UI image). Frame i shows from i / fps seconds after Play; game time,
// advanced in every animation phase after Play. A non-looping sequence stops on its last frame
// and emits onFinished.
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace Engine {

struct FramesAsset;
class ISpriteTarget;

class FramePlayer : public Component {
public:
    FramePlayer();

    // By manifest name; unknown: logged, false, nothing to play.
    bool SetFrames(std::string_view name);
    void SetFramesId(int framesId);
    int FramesId() const { return framesId; }
    int FrameCount() const;

    float Fps() const { return fps; }
    void SetFps(float value) { fps = value > 0 ? value : 0; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }
    bool PlayOnEnable() const { return playOnEnable; }
    void SetPlayOnEnable(bool value) { playOnEnable = value; }

    // From the first frame.
    void Play();
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    int FrameIndex() const { return frame; }
    // Shows a frame now (clamped) without changing the play state.
    void ShowFrame(int index);

    Signal<> onFinished;

    template <class V> void Fields(V& v) {
        v("frames", framesName);
        v("fps", fps);
        v("loop", loop);
        v("playOnEnable", playOnEnable);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnAnimate() override;

private:
    const FramesAsset* Frames() const;
    ISpriteTarget* Target() const;
    std::string framesName;
    int framesId = -1;
    float fps = 12;
    bool loop = true;
    bool playOnEnable = true;
    bool playing = false;
    double time = 0;
    int frame = -1;
};

} // namespace Engine
