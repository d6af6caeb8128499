#pragma once
// The engine fixture with every component type of the game registered and the shipped assets.
#include "app/Registration.h"
#include "engine/scene/ComponentRegistry.h"
#include "testkit/EngineFixture.h"

namespace Game::Testing {

class AppFixture : public Engine::Testing::EngineFixture {
protected:
    AppFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) { RegisterComponents(*ctx.components); };
    }
};

} // namespace Game::Testing
