#pragma once
// Lifetimes bind callbacks (subscriptions, tweens, timers, routines) to the object that owns them.
// A Lifetime ends when its owner dies or calls End(); every token taken from it then reports dead.
#include <memory>

namespace Engine {

class LifetimeToken {
public:
    LifetimeToken() = default;
    bool Alive() const { return state && *state; }
    explicit operator bool() const { return Alive(); }
    // A token that is alive forever (for callbacks owned by the engine itself).
    static LifetimeToken Forever();
    bool operator==(const LifetimeToken& o) const { return state == o.state; }

private:
    explicit LifetimeToken(std::shared_ptr<bool> s) : state(std::move(s)) {}
    std::shared_ptr<bool> state;
    friend class Lifetime;
};

class Lifetime {
public:
    Lifetime() : state(std::make_shared<bool>(true)) {}
    ~Lifetime() { End(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeToken Token() const { return LifetimeToken(state); }
    operator LifetimeToken() const { return Token(); } // NOLINT: implicit by design
    bool Alive() const { return *state; }
    void End() { *state = false; }

private:
    std::shared_ptr<bool> state;
};

inline LifetimeToken LifetimeToken::Forever() {
    static std::shared_ptr<bool> forever = std::make_shared<bool>(true);
    return LifetimeToken(forever);
}

} // namespace Engine
