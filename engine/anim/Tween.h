#pragma once
// Placeholder until this service is written.


namespace Engine {

class Tweens {
public:
    void Advance() {}


};

} // namespace Engine
