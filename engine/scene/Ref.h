#pragma once
// Weak handle to a node or component: null once the target is destroyed. Keep Refs across frames
// and routine suspensions; raw pointers only within one call.
#include "engine/base/Lifetime.h"

namespace Engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr(p) { // NOLINT: implicit from a live pointer
        if (p) token = p->Life().Token();
    }
    T* Get() const { return token.Alive() ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    void Reset() {
        ptr = nullptr;
        token = {};
    }

private:
    T* ptr = nullptr;
    LifetimeToken token;
};

} // namespace Engine
