#include "core/ZEventSystem.h"

#include <algorithm>
#include <array>
#include <exception>
#include <unordered_map>
#include <vector>

namespace Game {

namespace {

struct EventEntry {
    const void* owner = nullptr;
    Engine::LifetimeToken life;
    // Shared so that a handler can be called while registrations grow the list under it.
    std::shared_ptr<const std::function<void(const EventArgs&)>> handler;
    bool removed = false;
};

struct EventList {
    std::vector<EventEntry> entries;
    int walking = 0; // dispatches of this type in progress (re-entrant)
    bool dirty = false;
};

std::unordered_map<std::int32_t, std::unique_ptr<EventList>>& Registry() {
    static std::unordered_map<std::int32_t, std::unique_ptr<EventList>> registry;
    return registry;
}

EventList* Find(ZEventType type) {
    auto& registry = Registry();
    auto it = registry.find(static_cast<std::int32_t>(type));
    return it == registry.end() ? nullptr : it->second.get();
}

constexpr std::array<const char*, kZEventTypeCount> kNames = {
#define GAME_ZEVENT_NAME(name) #name,
    GAME_ZEVENT_TYPES(GAME_ZEVENT_NAME)
#undef GAME_ZEVENT_NAME
};

} // namespace

std::string ZEventTypeName(ZEventType type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index >= 0 && index < kZEventTypeCount) return kNames[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

void ZEventSystem::Add(ZEventType type, const void* owner, Engine::LifetimeToken life,
                       std::function<void(const EventArgs&)> fn) {
    auto& slot = Registry()[static_cast<std::int32_t>(type)];
    if (!slot) slot = std::make_unique<EventList>();
    slot->entries.push_back(
        {owner, std::move(life), std::make_shared<const std::function<void(const EventArgs&)>>(std::move(fn)), false});
}

void ZEventSystem::Unregist(ZEventType type, const void* owner) {
    EventList* list = Find(type);
    if (list == nullptr) return;
    for (auto& e : list->entries) {
        if (owner == nullptr || e.owner == owner) {
            e.removed = true;
            list->dirty = true;
        }
    }
}

void ZEventSystem::Dispatch(ZEventType type) {
    static const EventArgs none;
    Dispatch(type, none);
}

void ZEventSystem::Dispatch(ZEventType type, const EventArgs& args) {
    EventList* list = Find(type);
    if (list == nullptr) return;
    ++list->walking;
    // The length is read again before every step: handlers added meanwhile run in this dispatch.
    for (std::size_t i = 0; i < list->entries.size(); ++i) {
        EventEntry& entry = list->entries[i];
        if (entry.removed) continue;
        if (!entry.life.Alive()) {
            entry.removed = true;
            list->dirty = true;
            continue;
        }
        auto handler = entry.handler; // entry may move when a handler registers more
        try {
            (*handler)(args);
        } catch (const std::exception& e) {
            Log::Error("ZEventSystem.Dispatch failed, eventType {0}\n{1}\n{2}", ZEventTypeName(type), e.what(),
                       DemangledName(typeid(e)));
        } catch (...) {
            Log::Error("ZEventSystem.Dispatch failed, eventType {0}\n{1}\n{2}", ZEventTypeName(type),
                       "unknown exception", "");
        }
    }
    --list->walking;
    // Only the outermost dispatch compacts, so that no walk in progress has entries moved under it.
    if (list->walking == 0 && list->dirty) {
        std::erase_if(list->entries, [](const EventEntry& e) { return e.removed; });
        list->dirty = false;
    }
}

int ZEventSystem::HandlerCount(ZEventType type) {
    EventList* list = Find(type);
    if (list == nullptr) return 0;
    return static_cast<int>(std::count_if(list->entries.begin(), list->entries.end(),
                                          [](const EventEntry& e) { return !e.removed && e.life.Alive(); }));
}

bool ZEventSystem::HasList(ZEventType type) {
    return Find(type) != nullptr;
}

void ZEventSystem::Reset() {
    // Lists being walked are only cleared of their entries, so the walks end safely.
    for (auto& [type, list] : Registry()) {
        for (auto& e : list->entries)
            e.removed = true;
        list->dirty = true;
        if (list->walking == 0) {
            list->entries.clear();
            list->dirty = false;
        }
    }
}

} // namespace Game
