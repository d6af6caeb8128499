#pragma once
// Placeholder until this service is written.


namespace Engine {

class Routines {
public:
    void Resume() {}


};

} // namespace Engine
