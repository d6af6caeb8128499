#pragma once
// Placeholder until this service is written.


namespace Engine {

class Timers {
public:
    void Advance() {}


};

} // namespace Engine
