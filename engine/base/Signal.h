#pragma once
// Signal<Args...>: handlers bound to an owner's lifetime.
// - A handler connected during an emit does not run in that emit.
// - A handler disconnected during an emit and not yet reached is skipped.
// - Emits nest up to MaxDepth; a deeper emit is refused with an error log.
#include "engine/base/Fail.h"
#include "engine/base/Lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

namespace detail {
struct SignalCore {
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};
} // namespace detail

// Disconnects its handler when destroyed (or on Disconnect). Release() lets the handler live on,
// bound only to its owner's lifetime.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::SignalCore> c, std::uint64_t i) : core(std::move(c)), id(i) {}
    ~Subscription() { Disconnect(); }
    Subscription(Subscription&& o) noexcept : core(std::move(o.core)), id(o.id) { o.id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core = std::move(o.core);
            id = o.id;
            o.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    void Disconnect() {
        if (id == 0) return;
        if (auto c = core.lock()) c->Disconnect(id);
        id = 0;
    }
    void Release() { id = 0; }
    bool Connected() const { return id != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::SignalCore> core;
    std::uint64_t id = 0;
};

template <class... Args> class Signal {
public:
    static constexpr int MaxDepth = 16;
    using Handler = std::function<void(Args...)>;

    Signal() : core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription Connect(LifetimeToken owner, Handler fn) {
        std::uint64_t id = ++core->nextId;
        core->slots.push_back({id, std::move(owner), std::move(fn), false});
        return Subscription(core, id);
    }

    void Emit(Args... args) {
        auto keep = core; // the signal's owner may die inside a handler
        Core& c = *keep;
        if (c.depth >= MaxDepth) {
            Log::Error("Signal: emit refused, recursion deeper than {}", MaxDepth);
            return;
        }
        ++c.depth;
        const std::size_t n = c.slots.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (c.slots[i].removed) continue;
            if (!c.slots[i].owner.Alive()) {
                c.slots[i].removed = true;
                c.dirty = true;
                continue;
            }
            Handler fn = c.slots[i].fn; // the slot vector may grow during the call
            SafeCall("Signal handler", fn, args...);
        }
        --c.depth;
        if (c.depth == 0 && c.dirty) c.Compact();
    }

    // Drops every handler whose owner is this lifetime.
    void DisconnectAll(const LifetimeToken& owner) {
        for (auto& s : core->slots) {
            if (s.owner == owner) {
                s.removed = true;
                core->dirty = true;
            }
        }
        if (core->depth == 0) core->Compact();
    }
    void Clear() {
        for (auto& s : core->slots)
            s.removed = true;
        core->dirty = true;
        if (core->depth == 0) core->Compact();
    }

    int HandlerCount() const {
        int n = 0;
        for (auto& s : core->slots)
            n += (!s.removed && s.owner.Alive()) ? 1 : 0;
        return n;
    }

private:
    struct Slot {
        std::uint64_t id;
        LifetimeToken owner;
        Handler fn;
        bool removed;
    };
    struct Core : detail::SignalCore {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        int depth = 0;
        bool dirty = false;
        void Disconnect(std::uint64_t id) override {
            for (auto& s : slots) {
                if (s.id == id) {
                    s.removed = true;
                    dirty = true;
                }
            }
            if (depth == 0) Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const Slot& s) { return s.removed || !s.owner.Alive(); });
            dirty = false;
        }
    };
    std::shared_ptr<Core> core;
};

} // namespace Engine
