#pragma once
// The three singleton bases of the game's managers.
//
//   class SoundMgr : public TickedSingleton<SoundMgr> {
//       friend class Singleton<SoundMgr>;   // when the constructor is private
//       void OnTick() override;
//   };
//   SoundMgr::Instance().Start();           // ticks at level 2 of the frame ticker from now on
//
// Singleton<T>: created by T's constructor on the first Instance() and kept for the process.
// ComponentSingleton<T>: a component on a node of the persistent scene (kept across scene loads),
// created on the first Instance() of a context; a new context (a new app, a test) gets a new one.
#include "core/Tickable.h"
#include "engine/app/Context.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <string>

namespace Game {

template <class T> class Singleton {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) slot.reset(new T());
        return *slot;
    }
    static bool HasInstance() { return Slot() != nullptr; }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

namespace detail {
// Registration of ticked singletons with the frame ticker (FrameTicker.cpp). Register answers the
// ticker's lifetime, so that a singleton started under an app that has since gone starts again.
Engine::LifetimeToken RegisterTicked(Tickable* obj, int priority);
void UnregisterTicked(Tickable* obj);
} // namespace detail

template <class T> class TickedSingleton : public Singleton<T>, public Tickable {
public:
    // The frame ticker's call: OnTick unless paused.
    void Tick() override {
        if (!paused) OnTick();
    }
    // Starts ticking at level 2. Subclasses that load state override it and call this first.
    virtual void Start() {
        if (started && tickerLife.Alive()) return;
        started = true;
        tickerLife = detail::RegisterTicked(this, 2);
    }
    // Stops ticking; the removal takes effect before the next tick.
    virtual void Stop() {
        if (!started) return;
        started = false;
        paused = false;
        tickerLife = {};
        detail::UnregisterTicked(this);
    }
    bool IsStarted() const { return started; }
    bool IsPaused() const { return paused; }

protected:
    TickedSingleton() = default;
    virtual void OnTick() = 0;

    bool started = false;
    bool paused = false;

private:
    Engine::LifetimeToken tickerLife;
};

// Base of a component singleton. Base is the component class it extends (Engine::Component, or an
// engine component such as Engine::RoutineHost). T names its node with `static constexpr const char*
// kNodeName`.
template <class T, class Base = Engine::Component> class ComponentSingleton : public Base {
public:
    static T* Instance() {
        auto& slot = Slot();
        if (T* existing = slot.Get()) return existing;
        Engine::Node* node = Engine::Ctx().scenes->Persistent()->CreateNode(std::string(T::kNodeName));
        T* created = node->template Add<T>();
        slot = created;
        return created;
    }
    // The live instance of this context, or null (never creates one).
    static T* Existing() { return Slot().Get(); }

protected:
    ComponentSingleton() = default;

private:
    static Engine::Ref<T>& Slot() {
        static Engine::Ref<T> slot;
        return slot;
    }
};

} // namespace Game
