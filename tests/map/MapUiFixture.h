#pragma once
// A headless game with the interface and the shipped tables, for the town map and its screens: the engine's, the
// core's and the interface's component types and those the test adds, the resource manager and the view root in a
// "Main" scene under a current "Game" scene, the tables read from the test's own data folder (the configuration
// folder is relative, "./Config/"), a fresh UI manager and player data, the player at level 1. A test may replace
// one shipped template with its own (a stand-in screen): the assets are then a linked copy of the shipped ones.
#include "core/CoreComponents.h"
#include "core/PlayerDataMgr.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"
#include "ui/UiComponents.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace Game::Testing {

// The engine's, the core's and the interface's component types, then the test's own.
inline void RegisterInterfaceComponents(Engine::ComponentRegistry& registry,
                                        const std::function<void(Engine::ComponentRegistry&)>& extra) {
    Engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterUiComponents(registry);
    if (extra) extra(registry);
}

// A linked copy of the shipped assets in which one template is the test's own (a stand-in screen, a broken
// effect); removed when it goes. A fixture points config.assetsDir at Dir() in its constructor.
class TemplateSwap {
public:
    TemplateSwap(const std::string& name, const std::string& json)
        : dir(Engine::Testing::MakeLinkedAssets("merge-map-ui")) {
        Engine::Testing::OwnFile(dir / "templates" / (name + ".json")) << json;
    }
    ~TemplateSwap() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TemplateSwap(const TemplateSwap&) = delete;
    TemplateSwap& operator=(const TemplateSwap&) = delete;
    std::string Dir() const { return dir.string(); }

private:
    std::filesystem::path dir;
};

class MapUiFixture : public Engine::Testing::EngineFixture {
protected:
    struct Options {
        // The component types the test adds (the map's, the screens', its stand-ins).
        std::function<void(Engine::ComponentRegistry&)> registrations;
        // A shipped template replaced by this one (its name and its JSON); none when the name is empty.
        std::string templateName;
        std::string templateJson;
    };

    explicit MapUiFixture(Options options) {
        if (!options.templateName.empty()) {
            swapped.emplace(options.templateName, options.templateJson);
            config.assetsDir = swapped->Dir();
        }
        beforeFirstFrame = [extra = std::move(options.registrations)](Engine::Context& ctx) {
            RegisterInterfaceComponents(*ctx.components, extra);
        };
    }
    void SetUp() override {
        EngineFixture::SetUp();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        Engine::Node* main = Ctx().scenes->CreateEmpty("Main")->Root();
        main->CreateChild("ResMgr")->Add<ResMgr>();
        Ctx().templates->Spawn("UI_CANVAS", main);
        Ctx().scenes->SetCurrent(Ctx().scenes->CreateEmpty("Game"));
        UIMgr::Instance().Reset();
        ConfigMgr::Instance().Reload();
        PlayerDataMgr::ResetCaches();
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
        StepFrames(2);
    }
    void TearDown() override {
        UIMgr::Instance().Reset();
        // A test may have changed the tables in memory.
        ConfigMgr::Instance().Reload();
        ZEventSystem::Reset();
        if (!previousFolder.empty()) std::filesystem::current_path(previousFolder);
        EngineFixture::TearDown();
    }

    std::optional<TemplateSwap> swapped;
    std::filesystem::path previousFolder;
};

} // namespace Game::Testing
