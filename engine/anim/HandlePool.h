#pragma once
// Slots for objects reached through generation-checked handles (tweens, routines, timers).
// A handle names a slot and the generation it was issued for; once the object ends, its slot's
// generation moves on and every old handle finds nothing. Objects keep their address while they
// live, and a released slot (with its object) is reused by the next Acquire.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct PoolHandle {
    std::uint32_t slot = 0;
    std::uint32_t gen = 0; // 0: never valid
    bool operator==(const PoolHandle&) const = default;
};

template <class T> class HandlePool {
public:
    // A free slot and its object (default-constructed the first time, as released afterwards).
    T* Acquire(PoolHandle& out) {
        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots.size());
            slots.push_back({std::make_unique<T>(), 1, false});
        }
        Slot& s = slots[slot];
        s.live = true;
        out = {slot, s.gen};
        return s.object.get();
    }
    // The live object of a handle, or null when it ended or never was.
    T* Find(PoolHandle h) const {
        if (h.gen == 0 || h.slot >= slots.size()) return nullptr;
        const Slot& s = slots[h.slot];
        return s.live && s.gen == h.gen ? s.object.get() : nullptr;
    }
    T* At(std::uint32_t slot) const { return slots[slot].object.get(); }
    bool IsLive(std::uint32_t slot) const { return slot < slots.size() && slots[slot].live; }
    // Ends the object's handles at once; its memory stays until Release.
    void Invalidate(std::uint32_t slot) {
        Slot& s = slots[slot];
        if (!s.live) return;
        s.live = false;
        if (++s.gen == 0) s.gen = 1;
    }
    // Returns an invalidated slot for reuse.
    void Release(std::uint32_t slot) {
        Invalidate(slot);
        freeSlots.push_back(slot);
    }
    std::size_t Capacity() const { return slots.size(); }
    // Keeps the live slots of a walk order (in order) and releases the others after reset(object).
    template <class Reset> void ReleaseEnded(std::vector<std::uint32_t>& order, Reset&& reset) {
        std::size_t w = 0;
        for (std::uint32_t slot : order) {
            if (IsLive(slot)) {
                order[w++] = slot;
            } else {
                reset(*At(slot));
                Release(slot);
            }
        }
        order.resize(w);
    }

private:
    struct Slot {
        std::unique_ptr<T> object;
        std::uint32_t gen;
        bool live;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

} // namespace Engine
