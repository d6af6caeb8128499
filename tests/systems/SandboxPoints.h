#pragma once
// Screen points of the sandbox overlays' buttons on the headless screen (720 x 1280, y up): the store's
// confirmation panel and the advert's skip button.
#include "engine/base/Math.h"

namespace Game::Testing::SandboxPoints {

constexpr Engine::Vec2 Buy{360 - 130, 640 - 120};
constexpr Engine::Vec2 Cancel{360 + 130, 640 - 120};
constexpr Engine::Vec2 Restore{360, 640 - 215};
constexpr Engine::Vec2 Skip{360, 640 - 360};

} // namespace Game::Testing::SandboxPoints
