#pragma once
// The game's publish and subscribe hub.
//
//   ZEventSystem::Regist(ZEventType::OnPropChange, this, &TopWidget::OnPropChange);
//   ZEventSystem::Dispatch(ZEventType::OnPropChange, Args(ResourceType::Money, 10, 25));
//   ZEventSystem::Unregist(ZEventType::OnPropChange, this);
//
// Handlers of a type run in registration order, at once, on the dispatching thread (the main one).
// Every handler belongs to an owner. An owner with a lifetime (a node, a component, anything with
// Life()) is never called once that lifetime has ended, so a destroyed screen that forgot to
// unregister is skipped, not called. Unregist only marks: a handler may unregister itself or others
// while a dispatch runs; marked entries are skipped at once and taken out after the dispatch.
// A handler added during a dispatch of its type runs in that same dispatch, after the others.
// A handler that throws is logged and the dispatch goes on with the next one.
#include "core/Log.h"
#include "core/TypeName.h"
#include "core/Variant.h"
#include "core/ZEventType.h"
#include "engine/base/Lifetime.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Game {

// A handler and the object it is bound to (its target).
struct ZeventHandler {
    const void* target = nullptr;
    std::function<void(const EventArgs&)> fn;

    template <class O> static ZeventHandler Bind(O* obj, void (O::*method)(const EventArgs&)) {
        if (obj == nullptr || method == nullptr) return {obj, {}};
        return {obj, [obj, method](const EventArgs& args) { (obj->*method)(args); }};
    }
    // Any callable, declared as belonging to target (which is what Regist checks).
    template <class F> static ZeventHandler For(const void* target, F&& fn) {
        return {target, std::function<void(const EventArgs&)>(std::forward<F>(fn))};
    }
};

class ZEventSystem {
public:
    template <class O> static void Regist(ZEventType type, O* owner, ZeventHandler handler) {
        if (owner == nullptr) return;
        if (!handler.fn) {
            Log::Error("ZEventSystem.Regist failed, eventType:{0} obj:{1}, no event handler", ZEventTypeName(type),
                       Describe(owner));
            return;
        }
        if (handler.target != static_cast<const void*>(owner)) {
            Log::Error("ZEventSystem.Regist failed, eventType:{0} obj:{1}, obj and event handler not compatiable",
                       ZEventTypeName(type), Describe(owner));
            return;
        }
        Add(type, owner, LifeOf(owner), std::move(handler.fn));
    }
    template <class O> static void Regist(ZEventType type, O* owner, void (O::*method)(const EventArgs&)) {
        Regist(type, owner, ZeventHandler::Bind(owner, method));
    }
    // Marks owner's handlers of type as removed; with no owner, every handler of type.
    static void Unregist(ZEventType type, const void* owner = nullptr);
    static void Dispatch(ZEventType type, const EventArgs& args);
    static void Dispatch(ZEventType type);

    // Handlers of type that a dispatch would call now (live owner, not marked).
    static int HandlerCount(ZEventType type);
    // Whether any registration for type was ever made.
    static bool HasList(ZEventType type);
    // Drops every registration (a full restart of the game, tests).
    static void Reset();

private:
    static void Add(ZEventType type, const void* owner, Engine::LifetimeToken life,
                    std::function<void(const EventArgs&)> fn);

    template <class O> static Engine::LifetimeToken LifeOf(O* owner) {
        if constexpr (requires { owner->Life().Token(); }) {
            return owner->Life().Token();
        } else {
            return Engine::LifetimeToken::Forever();
        }
    }
    template <class O> static std::string Describe(O* owner) {
        if constexpr (requires { owner->Describe(); }) {
            return std::string(owner->Describe());
        } else {
            return TypeName<O>();
        }
    }
};

} // namespace Game
