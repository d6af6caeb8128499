#pragma once
// Messages from "native" code (placeholder stores, adverts, tests) to the game. Post never calls
// back synchronously: a message is delivered in frame phase 2 of a later frame to the
// NativeReceiver on the node of that name (Scenes::FindNode). A message for a node that does not
// exist, has no live receiver, or was destroyed meanwhile is logged and dropped.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class NativeMessages {
public:
    void Post(std::string objectName, std::string method, std::string payload);
    // Frame phase 2: delivers what was posted before this frame began.
    void Deliver();
    int PendingCount() const { return static_cast<int>(queue.size()); }

private:
    struct Message {
        std::string object;
        std::string method;
        std::string payload;
        std::uint64_t frame = 0; // clock frame when posted
    };
    std::vector<Message> queue;
    std::vector<Message> batch;
    bool delivering = false;
};

} // namespace Engine
