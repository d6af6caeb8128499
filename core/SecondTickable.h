#pragma once
// Something the second ticker steps once a second of game time (the daily tasks, the growth awards, the
// endless treasure and the privileges). Each works out the real time that passed from the game clock itself.

namespace Game {

class SecondTickable {
public:
    virtual ~SecondTickable() = default;
    virtual void OnSecond() = 0;

protected:
    SecondTickable() = default;
    SecondTickable(const SecondTickable&) = default;
    SecondTickable& operator=(const SecondTickable&) = default;
};

} // namespace Game
