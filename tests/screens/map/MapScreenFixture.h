#pragma once
// The board scene of the manager's tests with the interface over it: the view root, the UI manager and the
// screens of the map library registered, with the shipped templates (or, given a folder, templates of the
// test's own in a linked copy of the assets).
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "screens/map/MapScreens.h"
#include "tests/board/GameMgrFixture.h"
#include "ui/UIMgr.h"
#include "ui/UiComponents.h"

namespace Game::Testing {

class MapScreenFixture : public GameMgrFixture {
protected:
    MapScreenFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterMapScreens(*ctx.components);
        };
    }
    void SetUp() override {
        GameMgrFixture::SetUp();
        Ctx().templates->Spawn("UI_CANVAS", Ctx().scenes->Current()->Root());
        UIMgr::Instance().Reset();
        StepFrames(2);
    }
    void TearDown() override {
        UIMgr::Instance().Reset();
        GameMgrFixture::TearDown();
    }
    static UIControllerBase* Ctrl(UIId id) { return UIMgr::Instance().GetCtrl(id); }
    static bool Busy(UIId id) { return Ctrl(id) && Ctrl(id)->isBusy; }
};

} // namespace Game::Testing
