#pragma once
// The board scene of the manager's tests with the interface over it: the view root, the UI manager, the town
// map's components and the screens of the map library registered, with the shipped templates (a test may point
// config.assetsDir at a linked copy with templates of its own). BuildMap() builds the town map.
#include "core/CoreComponents.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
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
            RegisterCoreComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterMapComponents(*ctx.components);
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
        MergeMapMgr::Instance().Reset();
        UIMgr::Instance().Reset();
        GameMgrFixture::TearDown();
    }
    static MergeMapMgr& Map() { return MergeMapMgr::Instance(); }
    void BuildMap() {
        Map().Init();
        ASSERT_TRUE(Map().IsBuilt());
        StepFrames(1);
    }
    static UIControllerBase* Ctrl(UIId id) { return UIMgr::Instance().GetCtrl(id); }
    static bool Busy(UIId id) { return Ctrl(id) && Ctrl(id)->isBusy; }
};

} // namespace Game::Testing
