#pragma once
// Keeps the scene objects made from templates once their users give them back, one first-in-first-out queue
// per template, and hands them out again: board cells and item views come and go often.
//
//   Engine::Node* view = TemplatePool::Instance()->Get(PrefabName::MERGE_CELL, cellsRoot);
//   ...
//   TemplatePool::Instance()->Release(PrefabName::MERGE_CELL, view);
//
// An object taken with Get belongs to the caller until it is given back with Release under the same name;
// pooled objects wait, inactive, under the pool's own scene object (kept across scene loads) until taken or
// until Clear.
#include "core/Singleton.h"
#include "gen/ResName.h"

#include <deque>
#include <unordered_map>

namespace Engine {
class Node;
}

namespace Game {

class TemplatePool : public ComponentSingleton<TemplatePool> {
public:
    static constexpr std::string_view kNodeName = "TemplatePool";

    // The oldest pooled object of `name`, moved under `parent` and activated; otherwise a new instance of the
    // template under `parent` (null when the resource manager is missing or the name lists no template).
    Engine::Node* Get(PrefabName name, Engine::Node* parent);
    // Takes an object back: ignores an absent one; moves it under the pool's object, deactivates it and queues
    // it at the end of the queue of `name`.
    void Release(PrefabName name, Engine::Node* object);
    // Destroys every queued object; the queues stay, empty. Called before a new scene loads.
    void Clear();
    // Number of objects waiting in the queue of `name`.
    int PooledCount(PrefabName name) const;

    void OnDestroyed() override;

private:
    std::unordered_map<PrefabName, std::deque<Engine::Node*>> pools;
};

} // namespace Game
