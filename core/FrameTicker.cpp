/*
 * Ticks registered objects level by level, from the lowest index up, and drops entries whose
 * owner's lifetime has ended. The ticking flag ties the methods together: while it is set,
 * Register queues into pendingAdds, and TickAll moves that queue into the levels when it has
 * finished. Unregister acts at once on both.
 */
#include "core/FrameTicker.h"

#include "core/Log.h"
#include "core/TypeName.h"

#include <algorithm>
#include <exception>

namespace Game {

namespace detail {

Engine::LifetimeToken RegisterTicked(Tickable* obj, int priority) {
    FrameTicker* ticker = FrameTicker::Instance();
    ticker->Register(obj, priority);
    return ticker->Life().Token();
}

void UnregisterTicked(Tickable* obj) {
    if (FrameTicker* ticker = FrameTicker::Existing()) ticker->Unregister(obj);
}

} // namespace detail

void FrameTicker::OnCreated() {
    SetUpdates(true);
}

bool FrameTicker::InLevel(int level, Tickable* obj, bool& deadEntry) {
    bool found = false;
    deadEntry = false;
    levels[static_cast<std::size_t>(level)].ForEach([&](const Entry& e) {
        if (e.obj != obj) return;
        if (e.life.Alive()) {
            found = true;
        } else {
            deadEntry = true;
        }
    });
    return found;
}

void FrameTicker::Register(Tickable* obj, int priority, Engine::LifetimeToken owner) {
    if (obj == nullptr) return;
    const int level = Clamp(priority);
    // The levels are not extended while they are being walked, so an object registered during a
    // tick is first ticked by the next TickAll. Registering it again at the same level only
    // replaces the queued owner.
    if (ticking) {
        for (auto& [p, e] : pendingAdds)
            if (p == level && e.obj == obj) {
                e.life = owner;
                return;
            }
        pendingAdds.emplace_back(level, Entry{obj, std::move(owner)});
        return;
    }
    auto& list = levels[static_cast<std::size_t>(level)];
    bool dead = false;
    // Only this level is searched, so one object may stand in several levels; Unregister goes
    // through all of them.
    if (InLevel(level, obj, dead)) return;
    if (dead) list.Remove(Entry{obj, {}}); // an ended owner at the same address
    list.Add(Entry{obj, std::move(owner)});
}

void FrameTicker::Unregister(Tickable* obj) {
    if (obj == nullptr) return;
    for (auto& list : levels)
        list.Remove(Entry{obj, {}});
    // Without this, an object registered and unregistered within one tick would still be added
    // when the tick ends.
    std::erase_if(pendingAdds, [&](const std::pair<int, Entry>& p) { return p.second.obj == obj; });
}

bool FrameTicker::IsRegistered(Tickable* obj, int priority) const {
    const int level = Clamp(priority);
    for (auto& [p, e] : pendingAdds)
        if (p == level && e.obj == obj) return true;
    auto& list = levels[static_cast<std::size_t>(level)];
    bool found = false;
    list.ForEach([&](const Entry& e) { found = found || (e.obj == obj && e.life.Alive()); });
    return found;
}

int FrameTicker::Count(int priority) const {
    const int level = Clamp(priority);
    int n = 0;
    for (auto& [p, e] : pendingAdds)
        n += p == level ? 1 : 0;
    auto& list = levels[static_cast<std::size_t>(level)];
    list.ForEach([&](const Entry& e) { n += e.life.Alive() ? 1 : 0; });
    return n;
}

void FrameTicker::TickAll() {
    if (ticking) return; // a tick that reaches the ticker's own update again
    ticking = true;
    for (auto& list : levels) {
        list.ForEach([&](const Entry& e) {
            if (e.obj == nullptr) return;
            if (!e.life.Alive()) {
                list.Remove(e);
                return;
            }
            // Exceptions are caught per object so the others still get their tick. One that
            // escaped would also leave ticking set, and later TickAll calls would return at once.
            try {
                e.obj->Tick();
            } catch (const std::exception& ex) {
                Log::Error("{0}\n{1}", ex.what(), DemangledName(typeid(*e.obj)));
            } catch (...) {
                Log::Error("{0}\n{1}", "unknown exception", DemangledName(typeid(*e.obj)));
            }
        });
    }
    ticking = false;
    // This must follow the reset of ticking, or Register would queue the entries again. Owners
    // that ended in the meantime are dropped.
    auto adds = std::move(pendingAdds);
    pendingAdds.clear();
    for (auto& [level, e] : adds)
        if (e.life.Alive()) Register(e.obj, level, e.life);
}

} // namespace Game
