/*
 * Parses named states from JSON and plays one at a time on a node and the nodes below it. Play
 * selects a state, resolves one target node per track and applies the values at time 0. OnAnimate
 * then adds the clock's delta and applies the tracks again, wrapping a looping state or ending the
 * others with a signal and an optional next state. The current state is kept as an index into
 * states, and targets runs parallel to its tracks, so Play must resolve the targets before it
 * applies anything.
 */
#include "engine/render/StateAnimator.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {
using nlohmann::json;

bool ParseProperty(std::string_view t, AnimProperty& out) {
    static constexpr std::pair<std::string_view, AnimProperty> Names[] = {
        {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},   {"rotation", AnimProperty::Rotation},
        {"alpha", AnimProperty::Alpha},       {"active", AnimProperty::Active}, {"sprite", AnimProperty::Sprite},
    };
    for (auto& [n, p] : Names) {
        if (n == t) {
            out = p;
            return true;
        }
    }
    return false;
}

// Accepts two or three numbers. With two, z becomes defaultZ and partial is set, so [2, 3] read
// for a scale gives (2, 3, 1).
bool ReadVec(const json& v, Vec3& out, bool& partial, float defaultZ) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3)) return false;
    for (auto& e : v) {
        if (!e.is_number()) return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : defaultZ};
    partial = v.size() == 2;
    return true;
}

// One key's value into the track; false on a type mismatch.
bool ReadValue(AnimTrack& t, const json& v) {
    bool partial = false;
    Vec3 value;
    switch (t.property) {
    case AnimProperty::Position:
        if (!ReadVec(v, value, partial, 0)) return false;
        break;
    case AnimProperty::Scale:
        if (!ReadVec(v, value, partial, 1)) return false;
        // A scale has no partial form, because a missing z has already become 1. Two and three
        // number keys may therefore mix in one scale track, while in a position track they may
        // not.
        partial = false;
        break;
    case AnimProperty::Rotation:
        if (v.is_number()) {
            value = {0, 0, v.get<float>()};
            partial = true;
        } else if (!ReadVec(v, value, partial, 0)) {
            return false;
        }
        break;
    case AnimProperty::Alpha:
        if (!v.is_number()) return false;
        value = {v.get<float>(), 0, 0};
        break;
    case AnimProperty::Active:
        if (!v.is_boolean()) return false;
        value = {v.get<bool>() ? 1.f : 0.f, 0, 0};
        break;
    case AnimProperty::Sprite: {
        if (!v.is_string()) return false;
        int id = Ctx().assets->FindSprite(v.get<std::string>());
        if (id < 0) Log::Error("StateAnimator: unknown sprite \"{}\"", v.get<std::string>());
        // An unknown sprite is still stored as a negative id, so sprites keeps one element per
        // key; Apply skips that id and the node keeps the sprite it has.
        t.sprites.push_back(id);
        break;
    }
    }
    // The first key decides the shape for the whole track.
    if (t.values.empty()) t.partial = partial;
    if (t.partial != partial) return false; // every key of a track has the same shape
    t.values.push_back(value);
    return true;
}

// Index of the last key at or before t (0 before the first).
std::size_t KeyAt(const std::vector<float>& times, float t) {
    // upper_bound finds the first key after t, so the one before it is wanted. With times 0, 0.3,
    // 0.3, 1 and t = 0.3 the result is 2: of keys at the same time, the last wins.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<std::size_t>(it - times.begin()) - 1;
}

Vec3 Sample(const AnimTrack& tr, float t) {
    std::size_t i = KeyAt(tr.times, t);
    // Holds the last value after the last key and the first value before the first. The track must
    // have at least one key, which LoadStates ensures for the tracks it reads.
    if (i + 1 >= tr.times.size() || t <= tr.times[i]) return tr.values[i];
    float span = tr.times[i + 1] - tr.times[i];
    // Keys at 0 and 0.4 sampled at 0.1 give f = 0.25, a quarter of the way to the next value.
    float f = span > 0 ? (t - tr.times[i]) / span : 1.f;
    return Lerp(tr.values[i], tr.values[i + 1], f);
}

template <class T> T* FindOn(Node* n) {
    for (auto& c : n->Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}
} // namespace

StateAnimator::StateAnimator() {
    SetAnimates(true);
}

bool StateAnimator::LoadStates(std::string_view text, std::string_view origin) {
    // Everything that refers to the old states is reset first. A text that fails to parse
    // therefore leaves the animator empty and stopped, not running its former states.
    states.clear();
    current = -1;
    playing = false;
    targets.clear();
    if (text.empty()) return true;
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next.
    json doc = json::parse(text, nullptr, false);
    ENG_FAIL_IF_V(doc.is_discarded() || !doc.is_array(), false,
                  "StateAnimator {}: \"states\" is not a JSON array of states", origin);
    bool ok = true;
    for (auto& s : doc) {
        AnimState st;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error("StateAnimator {}: a state without a name is skipped", origin);
            ok = false;
            continue;
        }
        st.name = s["name"].get<std::string>();
        st.duration = s.value("duration", 1.f);
        st.loop = s.value("loop", false);
        st.next = s.value("next", std::string());
        if (st.duration < 0) st.duration = 0;
        if (s.contains("tracks") && s["tracks"].is_array()) {
            for (auto& t : s["tracks"]) {
                AnimTrack tr;
                tr.path = t.value("path", std::string());
                std::string prop = t.value("property", std::string());
                bool good = ParseProperty(prop, tr.property) && t.contains("keys") && t["keys"].is_array() &&
                            !t["keys"].empty();
                if (good) {
                    for (auto& k : t["keys"]) {
                        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ReadValue(tr, k[1])) {
                            good = false;
                            break;
                        }
                        float kt = k[0].get<float>();
                        // Times may repeat, which makes a jump in value, but may not go back,
                        // since KeyAt does a binary search over them.
                        if (!tr.times.empty() && kt < tr.times.back()) {
                            good = false;
                            break;
                        }
                        tr.times.push_back(kt);
                    }
                }
                if (!good) {
                    Log::Error("StateAnimator {}: state \"{}\" has a bad \"{}\" track for \"{}\", skipped", origin,
                               st.name, prop, tr.path);
                    ok = false;
                    // Only this track is dropped; the state is still added with its good ones, and
                    // the false result tells the caller that something was skipped.
                    continue;
                }
                st.tracks.push_back(std::move(tr));
            }
        }
        AddState(std::move(st));
    }
    return ok;
}

void StateAnimator::AddState(AnimState state) {
    for (auto& s : states) {
        if (s.name == state.name) {
            // Replacing in place keeps the positions of the other states, so among states with the
            // same name the last one loaded counts.
            s = std::move(state);
            return;
        }
    }
    states.push_back(std::move(state));
}

const AnimState* StateAnimator::FindState(std::string_view name) const {
    for (auto& s : states) {
        // The pointer leads into the states vector, so it must not be kept across AddState or
        // LoadStates.
        if (s.name == name) return &s;
    }
    return nullptr;
}

const std::string& StateAnimator::CurrentState() const {
    static const std::string none;
    return current >= 0 ? states[static_cast<std::size_t>(current)].name : none;
}

void StateAnimator::OnFieldsLoaded() {
    LoadStates(statesJson, Describe());
}

void StateAnimator::OnEnabled() {
    if (!playOnEnable || states.empty()) return;
    Play(defaultState.empty() ? std::string_view(states.front().name) : std::string_view(defaultState));
}

bool StateAnimator::Play(std::string_view name) {
    const AnimState* s = FindState(name);
    ENG_FAIL_IF_V(!s, false, "StateAnimator {}: no state \"{}\"", Describe(), name);
    current = static_cast<int>(s - states.data());
    time = 0;
    playing = true;
    // Lets OnAnimate notice that a handler of onStateEnd has started a state, even if it is the
    // same one again.
    ++generation;
    ResolveTargets();
    Apply(0);
    return true;
}

void StateAnimator::ResolveTargets() {
    targets.clear();
    Node* self = GetNode();
    if (current < 0 || !self) return;
    for (auto& tr : states[static_cast<std::size_t>(current)].tracks) {
        Node* n = tr.path.empty() ? self : self->Find(tr.path);
        if (!n) Log::Warn("StateAnimator {}: state \"{}\" has no node \"{}\"", Describe(), CurrentState(), tr.path);
        // A missing node is stored as null and not left out, because Apply pairs targets with
        // tracks by index.
        targets.emplace_back(n);
    }
}

void StateAnimator::Apply(float t) {
    if (current < 0) return;
    const AnimState& s = states[static_cast<std::size_t>(current)];
    for (std::size_t i = 0; i < s.tracks.size() && i < targets.size(); ++i) {
        Node* n = targets[i].Get();
        if (!n) continue;
        const AnimTrack& tr = s.tracks[i];
        switch (tr.property) {
        case AnimProperty::Position: {
            Vec3 v = Sample(tr, t);
            // Keeps the node's z as it is at this moment, so other code may change the depth while
            // the state plays.
            if (tr.partial) v.z = n->LocalPosition().z;
            n->SetLocalPosition(v);
            break;
        }
        case AnimProperty::Scale:
            n->SetLocalScale(Sample(tr, t));
            break;
        case AnimProperty::Rotation: {
            Vec3 v = Sample(tr, t);
            if (tr.partial) v = {n->LocalEuler().x, n->LocalEuler().y, v.z};
            n->SetLocalEuler(v);
            break;
        }
        case AnimProperty::Alpha:
            if (auto* a = FindOn<IAlphaTarget>(n)) a->SetAlpha(Sample(tr, t).x);
            break;
        case AnimProperty::Active:
            n->SetActive(tr.values[KeyAt(tr.times, t)].x != 0);
            break;
        case AnimProperty::Sprite: {
            int id = tr.sprites[KeyAt(tr.times, t)];
            if (auto* st = FindOn<ISpriteTarget>(n); st && id >= 0) st->SetSpriteId(id);
            break;
        }
        }
    }
}

void StateAnimator::OnAnimate() {
    if (!playing || current < 0) return;
    time += Ctx().clock->Delta();
    const AnimState& s = states[static_cast<std::size_t>(current)];
    if (s.loop) {
        // Wrapping keeps the overshoot: 1.1 seconds into a 1 second loop becomes 0.1. A zero
        // duration is left out because fmod by zero gives NaN; the time then just grows. Looping
        // states return below without emitting onStateEnd.
        if (s.duration > 0) time = std::fmod(time, static_cast<double>(s.duration));
        Apply(static_cast<float>(time));
        return;
    }
    if (time < s.duration) {
        Apply(static_cast<float>(time));
        return;
    }
    // A long frame can step past the end, so 0.35 in a 0.3 second state is cut back to 0.3 and the
    // end values are applied. The extra 0.05 is not carried into the next state, which starts at
    // 0.
    time = s.duration;
    Apply(s.duration);
    // Cleared before the signal so that a Play made by a handler, which sets it again, is not
    // undone here.
    playing = false;
    // Both names are copied because a handler may add or reload states, which can move or destroy
    // the one s refers to.
    std::string ended = s.name;
    std::string next = s.next;
    const std::uint64_t gen = generation;
    onStateEnd.Emit(ended);
    // A changed generation means a handler chose another state, and that choice wins over next.
    // Nothing follows either if the handler left the animator inactive or disabled.
    if (generation != gen || !IsActiveAndEnabled()) return;
    // An unknown next state is logged by Play and leaves the animator stopped at the end values.
    if (!next.empty()) Play(next);
}

} // namespace Engine
