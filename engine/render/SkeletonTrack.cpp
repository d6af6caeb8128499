/*
 * Plays one current animation and then the queued ones, moved on by Advance. Play, Restart and
 * Reinit raise generation, which tells an Advance already on the stack that an end handler has
 * replaced what it was playing. waited counts the time since the last entry ended and is compared
 * with the delay of the queue's front.
 */
#include "engine/render/SkeletonTrack.h"

#include "engine/app/Context.h"
#include "engine/io/Assets.h"

#include <algorithm>

namespace Engine {

bool SkeletonTrack::SetData(std::string_view name) {
    // The name is kept even when no data is found, so a later Reinit looks it up again.
    dataName = std::string(name);
    Reinit();
    return dataId >= 0;
}

const SkeletonAsset* SkeletonTrack::Data() const {
    return Ctx().assets->Skeleton(dataId);
}

void SkeletonTrack::Reinit() {
    ++generation;
    hasCurrent = false;
    current = Entry{};
    queue.clear();
    waited = 0;
    dataId = dataName.empty() ? -1 : Ctx().assets->FindSkeleton(dataName);
    if (dataId < 0 && !dataName.empty()) Log::Error("Skeleton: no skeleton data \"{}\"", dataName);
}

bool SkeletonTrack::Lookup(std::string_view animation, float& duration, const char* what) const {
    const SkeletonAsset* data = Data();
    ENG_FAIL_IF_V(!data, false, "Skeleton: {} \"{}\" with no skeleton data set", what, animation);
    auto it = data->animations.find(std::string(animation));
    ENG_FAIL_IF_V(it == data->animations.end(), false, "Skeleton {}: {} unknown animation \"{}\"", data->name, what,
                  animation);
    // Playback clamps a negative length to 0; Duration returns the stored value as it is.
    duration = std::max(it->second, 0.f);
    return true;
}

float SkeletonTrack::Duration(std::string_view animation) const {
    const SkeletonAsset* data = Data();
    if (!data) return -1;
    auto it = data->animations.find(std::string(animation));
    return it == data->animations.end() ? -1.f : it->second;
}

bool SkeletonTrack::Play(std::string_view animation, bool loop) {
    float duration = 0;
    // On failure the running animation and the queue stay as they were.
    if (!Lookup(animation, duration, "Play")) return false;
    ++generation;
    queue.clear();
    current = Entry{std::string(animation), duration, loop, 0, 0, false};
    hasCurrent = true;
    waited = 0;
    return true;
}

bool SkeletonTrack::Queue(std::string_view animation, bool loop, float delay) {
    float duration = 0;
    if (!Lookup(animation, duration, "Queue")) return false;
    // generation is not raised, so an entry queued from an end handler can still start within the
    // same Advance.
    queue.push_back(Entry{std::string(animation), duration, loop, std::max(delay, 0.f), 0, false});
    return true;
}

void SkeletonTrack::ClearQueue() {
    queue.clear();
}

void SkeletonTrack::Restart() {
    if (!hasCurrent) return;
    ++generation;
    current.time = 0;
    current.ended = false;
    waited = 0;
}

// The queue must not be empty. generation stays the same, as Advance itself calls this and has to
// go on.
void SkeletonTrack::StartNext() {
    current = std::move(queue.front());
    queue.erase(queue.begin());
    current.time = 0;
    current.ended = false;
    hasCurrent = true;
    waited = 0;
}

// Time left over at an end carries into what follows. At 0.8 of a 1 s entry with a next delay of
// 0.1, dt 0.5 spends 0.2 to the end and 0.1 waiting, and the next entry reaches 0.2.
void SkeletonTrack::Advance(float dt) {
    if (dt <= 0) return;
    const std::uint64_t gen = generation;
    float left = dt;
    // Each pass either ends the current entry, starts a queued one or uses up the time.
    for (int guard = 0; guard < 10000; ++guard) {
        bool waiting = !hasCurrent || current.ended;
        if (waiting) {
            if (queue.empty()) return;
            float need = queue.front().delay - waited;
            if (left < need) {
                waited += left;
                return;
            }
            // need is negative if a longer wait came before a shorter delay, as after ClearQueue
            // and a new Queue; the clamp keeps that from adding time.
            left -= std::max(need, 0.f);
            StartNext();
            continue;
        }
        float toEnd = current.duration - current.time;
        if (current.loop && current.duration <= 0) return; // a zero-length loop never ends
        if (left < toEnd) {
            current.time += left;
            return;
        }
        left -= std::max(toEnd, 0.f);
        // Copied because a handler may call Play, which overwrites current while the name is in
        // use.
        std::string name = current.name;
        if (current.loop) {
            current.time = 0;
            if (!queue.empty()) {
                // The queued entry's delay counts from this loop end.
                current.ended = true;
                current.time = current.duration;
                waited = 0;
            }
        } else {
            current.time = current.duration;
            current.ended = true;
            waited = 0;
        }
        onEntryEnd.Emit(name);
        // The handler started or reset something; the rest of dt is dropped so that a new entry
        // begins at 0.
        if (generation != gen) return;
        if (current.loop && current.ended && queue.empty()) {
            // A handler cleared the queue: the loop goes on.
            current.ended = false;
            current.time = 0;
        }
    }
}

} // namespace Engine
