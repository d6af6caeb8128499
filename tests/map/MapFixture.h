#pragma once
// A headless game scene with the town map: the engine's, the core's, the interface's and the map's component
// types, the resource manager, the view root, the shipped tables read from the test's own data folder, and a
// stand-in building information screen that records the arguments it was opened with. The map is built by
// BuildMap() (the tests first set the player data they need) and shown by SetActive(true).
#include "core/CoreComponents.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"
#include "testkit/EngineFixture.h"
#include "ui/UIController.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {

// The stand-in building information screen: a canvas and this view.
class MapTestInfoView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
    template <class V> void Fields(V&) {}
};

class MapTestInfoCtrl : public UIController<MapTestInfoView> {
public:
    static inline EventArgs lastArgs;
    static inline int opens = 0;
    void OnOpen(const EventArgs& args) override {
        lastArgs = args;
        ++opens;
    }
};

class MapFixture : public Engine::Testing::EngineFixture {
protected:
    MapFixture() {
        assets = Engine::Testing::MakeLinkedAssets("merge-map-assets");
        Engine::Testing::OwnFile(assets / "templates" / "UI_BUILDING_INFO.json")
            << R"({"name": "UI_BUILDING_INFO", "components": [{"type": "Canvas"}, {"type": "MapTestInfoView"}]})";
        config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterCoreComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterMapComponents(*ctx.components);
            ctx.components->Register<MapTestInfoView>("MapTestInfoView");
        };
    }
    ~MapFixture() override {
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }

    void SetUp() override {
        EngineFixture::SetUp();
        // The configuration folder is relative ("./Config/"): each test reads its tables in its own folder.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        UIControllers::Register<MapTestInfoCtrl>(UIId::BuildingInfo);
        MapTestInfoCtrl::lastArgs = {};
        MapTestInfoCtrl::opens = 0;
        Engine::Scene* main = Ctx().scenes->CreateEmpty("Main");
        main->Root()->CreateChild("ResMgr")->Add<ResMgr>();
        Ctx().templates->Spawn("UI_CANVAS", main->Root());
        Engine::Scene* game = Ctx().scenes->CreateEmpty("Game");
        Ctx().scenes->SetCurrent(game);
        UIMgr::Instance().Reset();
        ConfigMgr::Instance().Reload();
        PlayerDataMgr::ResetCaches();
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
        StepFrames(2);
    }

    void TearDown() override {
        Map().Reset();
        UIMgr::Instance().Reset();
        UIControllers::Register(UIId::BuildingInfo, nullptr);
        ZEventSystem::Reset();
        if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
        EngineFixture::TearDown();
    }

    static MergeMapMgr& Map() { return MergeMapMgr::Instance(); }

    // Builds the map and shows it, then runs a frame so that it ticks.
    void BuildMap(bool show = true) {
        Map().Init();
        ASSERT_TRUE(Map().IsBuilt());
        if (show) Map().SetActive(true);
        StepFrames(1);
    }

    // The window resized to w x h pixels (one frame runs).
    void SetScreen(float w, float h) {
        Backend().Platform().SetScreenSize({w, h});
        StepFrames(1);
    }

    // The screen point at which a map point (in map_root's space) is seen now.
    Engine::Vec2 ScreenOf(Engine::Vec2 mapPoint) {
        const Engine::Vec3 world = Map().MapRoot()->LocalToWorld({mapPoint.x, mapPoint.y, 0});
        const Engine::Vec3 screen = Map().GetCamera()->WorldToScreen(world);
        return {screen.x, screen.y};
    }

    // The map's visible rectangle in its own units: true when it lies inside the map.
    bool MapCoversScreen() {
        const Engine::Vec2 screen = Ctx().render->ScreenSize();
        const Engine::Vec2 size = Map().GetMapSize();
        for (Engine::Vec2 corner : {Engine::Vec2{0, 0}, screen, Engine::Vec2{screen.x, 0}, Engine::Vec2{0, screen.y}}) {
            const Engine::Vec3 world = Map().GetCamera()->ScreenToWorld({corner.x, corner.y, 0});
            const Engine::Vec3 local = Map().MapRoot()->WorldToLocal(world);
            if (std::abs(local.x) > size.x / 2 + 1e-3f || std::abs(local.y) > size.y / 2 + 1e-3f) return false;
        }
        return true;
    }

    // The name of a sprite id; "" for none.
    std::string SpriteNameOf(int id) {
        const Engine::SpriteAsset* sprite = id >= 0 ? Ctx().assets->Sprite(id) : nullptr;
        return sprite ? sprite->name : std::string();
    }

    static void SetProps(int coins, int m1 = 0, int m2 = 0, int m3 = 0, int m4 = 0) {
        const std::pair<PropType, int> amounts[] = {{PropType::Money, coins},
                                                    {PropType::BuildingMaterial1, m1},
                                                    {PropType::BuildingMaterial2, m2},
                                                    {PropType::BuildingMaterial3, m3},
                                                    {PropType::BuildingMaterial4, m4}};
        PropMgr& props = PropMgr::Instance();
        for (const auto& [type, amount] : amounts)
            props.AddProp(type, amount - props.GetProp(type), PropChangeReason::None, false, false);
    }

    std::filesystem::path assets;
    std::filesystem::path previousFolder;
};

} // namespace Game::Testing
