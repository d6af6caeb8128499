#include "screens/board/BoardScreen.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIGameView.h"

namespace Game {

void RegisterBoardScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIGameView>("UIGameView");
    UIControllers::Register<UIGameViewCtrl>(UIId::Game);
}

} // namespace Game
