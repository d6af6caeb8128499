#pragma once
// Steps, once a second of game time, the services whose state depends on the clock: the daily tasks, the
// growth awards, the endless treasure and the three privileges, in that order. It runs on the engine's scaled
// game time, so it stands still while the game time does; after a long frame it fires once, not once per
// second that passed (each member works out the real time that passed from the game clock itself).
//
//   SecondTicker::Instance().Start();   // at start-up, once the player data is in
#include "core/SecondTickable.h"
#include "core/Singleton.h"
#include "engine/base/Lifetime.h"

#include <vector>

namespace Game {

class SecondTicker : public TickedSingleton<SecondTicker> {
    friend class Singleton<SecondTicker>;

public:
    static constexpr double Interval = 1.0;

    // Registers with the frame ticker, then lists the members in their fixed order (creating them).
    void Start() override;

    // Appends one more member after the fixed ones (null is ignored, as is one already listed). It is stepped
    // while its owner's lifetime lasts, or until Remove takes it out.
    void Add(SecondTickable* member, Engine::LifetimeToken owner = Engine::LifetimeToken::Forever());
    void Remove(SecondTickable* member);
    // The members whose owners are alive, in stepping order.
    std::vector<SecondTickable*> Members() const;

protected:
    void OnTick() override;

private:
    SecondTicker() = default;

    struct Member {
        SecondTickable* member = nullptr;
        Engine::LifetimeToken life;
    };
    bool Listed(const SecondTickable* member) const;

    std::vector<Member> features;
    std::vector<Member> stepping; // the copy of features that OnTick walks, kept for its capacity
    double lastTime = 0;
};

} // namespace Game
