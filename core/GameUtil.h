#pragma once
// The game's utilities that screens and managers share. What they need of the screens goes through hooks
// that the app installs; an unset hook does nothing.
#include "core/Types.h"

#include <functional>

namespace Game {

class GameUtil {
public:
    // Shows a prop's change (amount signed: negative for a spend) over its counter on the screen in front.
    using ShowPropChangeHook = std::function<void(ResourceType type, int amount)>;
    static void SetShowPropChangeHook(ShowPropChangeHook hook) { showPropChangeHook = std::move(hook); }
    static void ShowPropChange(ResourceType type, int amount);

    GameUtil() = delete;

private:
    static inline ShowPropChangeHook showPropChangeHook;
};

} // namespace Game
