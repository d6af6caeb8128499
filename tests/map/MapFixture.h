#pragma once
// The interface's fixture with the town map's component types and a stand-in building information screen that
// records the arguments it was opened with. The map is built by BuildMap() (the tests first set the player data
// they need) and shown by SetActive(true).
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Node.h"
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"
#include "tests/map/MapUiFixture.h"
#include "ui/UIController.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"
#include "ui/UIViewRoot.h"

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

class MapFixture : public MapUiFixture {
protected:
    MapFixture()
        : MapUiFixture({[](Engine::ComponentRegistry& registry) {
                            RegisterMapComponents(registry);
                            registry.Register<MapTestInfoView>("MapTestInfoView");
                        },
                        "UI_BUILDING_INFO",
                        R"({"name": "UI_BUILDING_INFO", "components": [{"type": "Canvas"}, {"type": "MapTestInfoView"}]})"}) {}

    void SetUp() override {
        MapTestInfoCtrl::lastArgs = {};
        MapTestInfoCtrl::opens = 0;
        // Before the UI manager makes its controllers.
        UIControllers::Register<MapTestInfoCtrl>(UIId::BuildingInfo);
        MapUiFixture::SetUp();
    }

    void TearDown() override {
        Map().Reset();
        UIControllers::Register(UIId::BuildingInfo, nullptr);
        MapUiFixture::TearDown();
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

};

} // namespace Game::Testing
