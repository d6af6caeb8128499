#pragma once
// One animation track of a skeleton placeholder: the data (a picture plus named animations with
// durations, from the manifest) and a current entry with a queue behind it. Shared by the world
// SkeletonVisual and the UI skeleton image.
//
// - Play(name, loop) replaces the current entry and clears the queue.
// - Queue(name, loop, delay) starts an entry `delay` seconds (>= 0) after the entry before it in
//   the queue ends: a non-looping entry at its duration, a looping one at its next loop end. With
//   nothing playing, `delay` seconds from now. Between entries the ended one stays current.
// - onEntryEnd(name) fires when a non-looping entry reaches its end and at each loop end.
// A handler may play, queue or clear; after a Play, Restart or Reinit the rest of that advance
// is dropped.
#include "engine/base/Signal.h"

#include <vector>
#include <string>
#include <string_view>

namespace Engine {

struct SkeletonAsset;

class SkeletonTrack {
public:
    // Looks the data up by name in Ctx().assets; unknown: logged, false, the track empties.
    bool SetData(std::string_view skeletonName);
    const std::string& DataName() const { return dataName; }
    // The manifest entry, or null.
    const SkeletonAsset* Data() const;
    // Reloads the data by name and clears the track (nothing playing).
    void Reinit();

    bool Play(std::string_view animation, bool loop);
    bool Queue(std::string_view animation, bool loop, float delay);
    void ClearQueue();
    // The current entry from its start.
    void Restart();
    void Advance(float dt);

    bool HasEntry() const { return hasCurrent; }
    // The current animation's name, empty when none.
    const std::string& Current() const { return current.name; }
    bool CurrentLoops() const { return current.loop; }
    // Seconds into the current entry (wrapped for loops).
    float Time() const { return current.time; }
    // True after a non-looping entry ended and nothing else started.
    bool IsComplete() const { return hasCurrent && current.ended; }
    int QueuedCount() const { return static_cast<int>(queue.size()); }
    // Duration of a named animation in the data, -1 when unknown.
    float Duration(std::string_view animation) const;

    bool Mirror() const { return mirror; }
    void SetMirror(bool m) { mirror = m; }

    Signal<const std::string&> onEntryEnd;

private:
    struct Entry {
        std::string name;
        float duration = 0;
        bool loop = false;
        float delay = 0;
        float time = 0;
        bool ended = false;
    };
    bool Lookup(std::string_view animation, float& duration, const char* what) const;
    void StartNext();
    std::string dataName;
    int dataId = -1;
    Entry current;
    bool hasCurrent = false;
    float waited = 0; // time since the current entry ended (or since nothing played)
    // A short list used first in, first out (a deque would take and free a block now and then for ever).
    std::vector<Entry> queue;
    std::uint64_t generation = 0;
    bool mirror = false;
};

} // namespace Engine
