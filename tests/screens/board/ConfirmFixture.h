#pragma once
// A headless board (the test item table, a small board "main") with the interface over it: the engine's,
// the interface's and the confirmations' component types, the view root and a fresh UI manager.
#include "board/MergeTouchInput.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "screens/board/ConfirmScreens.h"
#include "tests/board/ComponentFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <string>

namespace Game::Testing {

class ConfirmFixture : public BoardComponentFixture {
protected:
    ConfirmFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterConfirmScreens(*ctx.components);
        };
    }

    void SetUp() override {
        BoardComponentFixture::SetUp();
        Ctx().templates->Spawn("UI_CANVAS", scene->Root());
        UIMgr::Instance().Reset();
        StepFrames(2);
    }

    void TearDown() override {
        UIText::SetSource({});
        UISound::SetClickPlayer({});
        BoardComponentFixture::TearDown();
    }

    // Opens the screen and runs its open animation to the end.
    void OpenScreen(UIId id, const EventArgs& args = {}) {
        ASSERT_TRUE(UIMgr::Instance().Open(id, args));
        RunFor(0.5);
        ASSERT_TRUE(UIMgr::Instance().IsUIOpen(id));
        ASSERT_FALSE(UIMgr::Instance().GetCtrl(id)->isBusy);
    }

    // A tap at the centre of the element at `path` below the screen's root.
    void TapAt(UIViewBase* view, std::string_view path) {
        ASSERT_NE(view, nullptr);
        Engine::Node* node = view->GetNode()->Find(path);
        ASSERT_NE(node, nullptr) << path;
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(node->Get<Engine::UiRect>(), point)) << path;
        Tap(point);
    }

    // A tap on the backdrop beside the panel (near the bottom edge of the screen).
    void TapBeside() { Tap({360, 1240}); }

    void PressBack() {
        Ctx().input->Script().KeyTap(Engine::Key::Escape);
        RunScript();
        StepFrames(1);
    }
};

} // namespace Game::Testing
