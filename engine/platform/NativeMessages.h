#pragma once
// Placeholder until this service is written.


namespace Engine {

class NativeMessages {
public:
    void Deliver() {}


};

} // namespace Engine
