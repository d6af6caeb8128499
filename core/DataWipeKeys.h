#pragma once
// Developer component: holding Left Control and Delete together wipes all saved data and quits. Placed in
// a scene by the level designers; it keeps its node across scene loads.
#include "engine/input/InputFrame.h"
#include "engine/scene/Component.h"

#include <array>

namespace Game {

class DataWipeKeys : public Engine::Component {
public:
    struct WatchedKey {
        Engine::Key key;
        bool held = false;
    };

    const std::array<WatchedKey, 2>& Keys() const { return keys; }

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnUpdate() override;

private:
    std::array<WatchedKey, 2> keys{{{Engine::Key::LeftControl}, {Engine::Key::Delete}}};
};

} // namespace Game
