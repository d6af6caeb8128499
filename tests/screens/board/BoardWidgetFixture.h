#pragma once
// The confirmations' board and interface with the board screen's own component types and screens registered
// too: for the widgets and screens of the board screen tested on their own.
#include "screens/board/BoardScreen.h"
#include "tests/screens/board/ConfirmFixture.h"

namespace Game::Testing {

class BoardWidgetFixture : public ConfirmFixture {
protected:
    BoardWidgetFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterBoardScreen(*ctx.components);
        };
    }
};

} // namespace Game::Testing
