#pragma once
// Named states with keyed tracks, for bubbles, huds and transitions ("Show", "Hide", "Click",
// "Break" -> "Idle"). A state has a duration, loop, an optional next state and tracks; each track
// sets one property of the animator's node or of a node below it (path relative to the animator's
// node, "" = itself):
//   position (local, [x,y] keeps z, or [x,y,z]), scale ([x,y] with z 1, or [x,y,z]), rotation
//   (local euler degrees [x,y,z], or one number for z), alpha (IAlphaTarget of the node) -- these
//   interpolate linearly between keys and hold before the first and after the last;
//   active (bool) and sprite (sprite name, on the node's ISpriteTarget) -- these step.
// Designer data is one JSON string field "states":
//   [{"name":"Show","duration":0.3,"loop":false,"next":"Idle",
//     "tracks":[{"path":"icon","property":"scale","keys":[[0,[0,0]],[0.3,[1,1]]]}]}, ...]
// Timing: Play(state) applies the state's values at 0; time runs in game seconds from then. A
// looping state wraps. A non-looping one applies its end values, emits onStateEnd(name), then
// plays its next state (unless a handler played another one).
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Node;

enum class AnimProperty { Position, Scale, Rotation, Alpha, Active, Sprite };

struct AnimTrack {
    std::string path;
    AnimProperty property = AnimProperty::Position;
    std::vector<float> times; // ascending
    std::vector<Vec3> values; // alpha and active use x
    std::vector<int> sprites; // sprite ids (Sprite tracks)
    bool partial = false;     // position [x,y] (z kept), rotation number (only z set)
};

struct AnimState {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::string next;
    std::vector<AnimTrack> tracks;
};

class StateAnimator : public Component {
public:
    StateAnimator();

    // Replaces the states with those of a JSON text (format above). Errors are logged naming
    // origin; bad tracks or states are skipped.
    bool LoadStates(std::string_view json, std::string_view origin);
    void AddState(AnimState state);
    const AnimState* FindState(std::string_view name) const;
    int StateCount() const { return static_cast<int>(states.size()); }

    // Unknown state: logged, false, nothing changes.
    bool Play(std::string_view state);
    const std::string& CurrentState() const;
    float StateTime() const { return static_cast<float>(time); }
    // False once a non-looping state without a next state has ended.
    bool IsPlaying() const { return playing; }

    Signal<const std::string&> onStateEnd;

    template <class V> void Fields(V& v) {
        v("states", statesJson);
        v("defaultState", defaultState);
        v("playOnEnable", playOnEnable);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnAnimate() override;

private:
    void Apply(float t);
    void ResolveTargets();
    std::vector<AnimState> states;
    std::vector<Ref<Node>> targets; // per track of the current state
    std::string statesJson;
    std::string defaultState;
    bool playOnEnable = true;
    int current = -1;
    double time = 0;
    bool playing = false;
    std::uint64_t generation = 0;
};

} // namespace Engine
