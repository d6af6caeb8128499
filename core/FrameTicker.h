#pragma once
// Calls Tick of every registered Tickable once per frame, in five priority levels (0 first).
// Ticked singletons, board grids, playing effects tick at level 2; the town map at level 1.
//
// Changes take effect between frames: an object registered during the pass ticks first in the next
// frame; one unregistered during the pass gets no further tick, also later in the same pass. The last
// of Register and Unregister for an object wins. Registering an object twice at a level ticks it once.
// An object registered with its owner's lifetime is dropped once that lifetime ends.
#include "core/Singleton.h"
#include "core/Tickable.h"
#include "engine/base/Lifetime.h"
#include "engine/base/UpdateList.h"

#include <array>
#include <utility>
#include <vector>

namespace Game {

class FrameTicker : public ComponentSingleton<FrameTicker> {
public:
    static constexpr const char* kNodeName = "Game.FrameTicker";
    static constexpr int kPriorityCount = 5;

    FrameTicker() = default;

    // priority is clamped to 0..4. A null object is ignored.
    void Register(Tickable* obj, int priority, Engine::LifetimeToken owner = Engine::LifetimeToken::Forever());
    void Unregister(Tickable* obj);

    // Registered at this level now (pending additions included).
    bool IsRegistered(Tickable* obj, int priority) const;
    int Count(int priority) const;

    // One pass over the five levels (the component's update; tests may call it directly).
    void TickAll();

protected:
    void OnCreated() override;
    void OnUpdate() override { TickAll(); }

private:
    struct Entry {
        Tickable* obj = nullptr;
        Engine::LifetimeToken life;
        bool operator==(const Entry& o) const { return obj == o.obj; }
    };
    static int Clamp(int priority) {
        return priority < 0 ? 0 : (priority >= kPriorityCount ? kPriorityCount - 1 : priority);
    }
    bool InLevel(int level, Tickable* obj, bool& deadEntry);

    mutable std::array<Engine::UpdateList<Entry>, kPriorityCount> levels;
    std::vector<std::pair<int, Entry>> pendingAdds; // made during a pass
    bool ticking = false;
};

} // namespace Game
