#pragma once
// The handle of one got-prop presentation: how many of its icons are still in flight. The got-prop screen
// raises the count when it starts a flight and lowers it as the flight ends; a returned (pooled) handle reads 0.
namespace Game {

class PropFlight {
public:
    int pending = 0;

    bool InFlight() const { return pending > 0; }
};

} // namespace Game
