#pragma once
// The board scene of the manager's tests with the interface over it: the view root, the UI manager, the town
// map's components and the screens of the map library registered, with the shipped templates (a test may
// replace one of them). BuildMap() builds the town map.
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Templates.h"
#include "map/MergeMapMgr.h"
#include "map/MergeMapObjects.h"
#include "screens/map/MapScreens.h"
#include "tests/board/GameMgrFixture.h"
#include "tests/map/MapUiFixture.h"
#include "ui/UIMgr.h"

#include <optional>
#include <string>

namespace Game::Testing {

class MapScreenFixture : public GameMgrFixture {
protected:
    MapScreenFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) {
            RegisterInterfaceComponents(*ctx.components, [](Engine::ComponentRegistry& registry) {
                RegisterMapComponents(registry);
                RegisterMapScreens(registry);
            });
        };
    }
    // From a test's constructor: the shipped template of that name is replaced by this one.
    void ReplaceTemplate(const std::string& name, const std::string& json) {
        swapped.emplace(name, json);
        config.assetsDir = swapped->Dir();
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

private:
    std::optional<TemplateSwap> swapped;
};

} // namespace Game::Testing
