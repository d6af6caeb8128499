#pragma once
// Receives native messages addressed to its node's name. Handlers are registered per method and
// bound to their owner's lifetime; a subclass may override OnMessage instead.
#include "engine/base/Lifetime.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class NativeReceiver : public Component {
public:
    using Handler = std::function<void(const std::string& payload)>;
    // Replaces any earlier handler for method.
    void On(std::string method, LifetimeToken owner, Handler fn);
    void Off(const std::string& method);
    bool Handles(const std::string& method) const;

    // Runs the method's handler (through SafeCall); an unhandled method is logged.
    virtual void OnMessage(const std::string& method, const std::string& payload);

private:
    struct Entry {
        std::string method;
        LifetimeToken owner;
        Handler fn;
    };
    std::vector<Entry> handlers;
};

} // namespace Engine
