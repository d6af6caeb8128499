/*
 * Recycles scene nodes through one map of queues: Release parks a node under the pool's own node,
 * and Get takes it out again before asking ResMgr for a new one. The queues hold plain pointers,
 * so Get and Clear both check for nodes destroyed while they waited.
 */
#include "board/TemplatePool.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Game {

Engine::Node* TemplatePool::Get(PrefabName name, Engine::Node* parent) {
    auto it = pools.find(name);
    if (it != pools.end()) {
        auto& queue = it->second;
        while (!queue.empty()) {
            Engine::Node* object = queue.front();
            queue.pop_front();
            if (object == nullptr || object->IsDestroyed()) continue;
            object->SetParent(parent, false);
            object->SetActive(true);
            return object;
        }
    }
    ResMgr* res = ResMgr::Instance();
    if (res == nullptr) {
        Log::Error("TemplatePool: no resource manager to make {0}", static_cast<int>(name));
        return nullptr;
    }
    return res->Spawn(name, parent);
}

void TemplatePool::Release(PrefabName name, Engine::Node* object) {
    if (object == nullptr) return;
    auto& queue = pools[name];
    // Releasing a node that is already queued changes nothing; queued twice, it would be handed to
    // two callers.
    if (std::find(queue.begin(), queue.end(), object) != queue.end()) return;
    object->SetParent(GetNode(), false);
    object->SetActive(false);
    queue.push_back(object);
}

void TemplatePool::Clear() {
    for (auto& [name, queue] : pools) {
        for (Engine::Node* object : queue)
            if (object != nullptr && !object->IsDestroyed()) object->Destroy();
        queue.clear();
    }
}

int TemplatePool::PooledCount(PrefabName name) const {
    // Counts queue entries, so a node destroyed while waiting is included until Get drops it.
    auto it = pools.find(name);
    return it == pools.end() ? 0 : static_cast<int>(it->second.size());
}

// The queued objects are children of this node and go with it.
void TemplatePool::OnDestroyed() {
    pools.clear();
}

} // namespace Game
