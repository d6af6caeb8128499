#pragma once
// The events a shop controller passes on to its view while the screen is open.
#include "core/ZEventSystem.h"

#include <span>

namespace Game {

// Registers handle(view, args) for event on ctrl; a dispatch while the controller has no view does nothing.
template <class Ctrl, class Handle> void ForwardToView(Ctrl* ctrl, ZEventType event, Handle handle) {
    ZEventSystem::Regist(event, ctrl, ZeventHandler::For(ctrl, [ctrl, handle](const EventArgs& args) {
                             if (auto* view = ctrl->GetView()) handle(*view, args);
                         }));
}

inline void UnregistAll(std::span<const ZEventType> events, const void* owner) {
    for (ZEventType event : events)
        ZEventSystem::Unregist(event, owner);
}

} // namespace Game
