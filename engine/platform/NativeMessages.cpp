#include "engine/platform/NativeMessages.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeReceiver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Engine {

void NativeMessages::Post(std::string objectName, std::string method, std::string payload) {
    const std::uint64_t frame = HasContext() ? Ctx().clock->Frame() : 0;
    queue.push_back({std::move(objectName), std::move(method), std::move(payload), frame});
}

void NativeMessages::Deliver() {
    if (delivering) return; // a handler cannot deliver the rest of its own batch
    delivering = true;
    const std::uint64_t frame = Ctx().clock->Frame();
    // Only what was posted before this frame; a handler posting again reaches the next one.
    batch.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].frame < frame) {
            batch.push_back(std::move(queue[i]));
        } else {
            if (kept != i) queue[kept] = std::move(queue[i]);
            ++kept;
        }
    }
    queue.resize(kept);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const Message& m = batch[i];
        Node* node = Ctx().scenes->FindNode(m.object);
        NativeReceiver* receiver = node && !node->IsDestroyed() ? node->Get<NativeReceiver>() : nullptr;
        if (!receiver || !receiver->IsEnabled()) {
            Log::Warn("NativeMessages: no receiver named \"{}\" for {}, message dropped", m.object, m.method);
            continue;
        }
        // OnMessage is virtual game code: it must not throw across the frame.
        SafeCall("NativeMessages", [&] { receiver->OnMessage(m.method, m.payload); });
    }
    batch.clear();
    delivering = false;
}

} // namespace Engine
