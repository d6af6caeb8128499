#pragma once
// Blocks all pointer input while it lives (the game's view root holds one during transitions).
#include "engine/app/Context.h"
#include "engine/input/PointerRouter.h"

namespace Engine {

class PointerBlock {
public:
    explicit PointerBlock(PointerRouter& r) : router(&r) { router->Block(); }
    PointerBlock() : PointerBlock(*Ctx().pointer) {}
    ~PointerBlock() { Release(); }
    PointerBlock(const PointerBlock&) = delete;
    PointerBlock& operator=(const PointerBlock&) = delete;
    PointerBlock(PointerBlock&& o) noexcept : router(o.router) { o.router = nullptr; }
    PointerBlock& operator=(PointerBlock&& o) noexcept {
        if (this != &o) {
            Release();
            router = o.router;
            o.router = nullptr;
        }
        return *this;
    }
    // Unblocks early; the destructor then does nothing.
    void Release() {
        if (router) router->Unblock();
        router = nullptr;
    }

private:
    PointerRouter* router;
};

} // namespace Engine
