#pragma once
// Something the frame ticker steps once per frame.

namespace Game {

class Tickable {
public:
    virtual ~Tickable() = default;
    virtual void Tick() = 0;

protected:
    Tickable() = default;
    Tickable(const Tickable&) = default;
    Tickable& operator=(const Tickable&) = default;
};

} // namespace Game
