#pragma once
// The demo scene shown until the game's own start-up exists: a button that counts taps, with a
// punch on the button and a hop of an item on each tap, and an item that bobs for ever.
#include "engine/anim/Tween.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace Game {

class DemoController : public Engine::Component {
public:
    int Taps() const { return taps; }

    template <class V> void Fields(V& v) {
        v("button", button);
        v("counter", counter);
        v("item", item);
    }

protected:
    void OnStarted() override;
    void OnDisabled() override;

private:
    void OnTap();
    Engine::NodePath button;
    Engine::NodePath counter;
    Engine::NodePath item;
    Engine::Subscription tapSub;
    Engine::Tween bob;
    Engine::Tween punch;
    int taps = 0;
};

} // namespace Game
