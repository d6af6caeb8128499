#pragma once
// A headless app drawn by the software renderer, with the interface's view root over a clearing camera, for the
// screenshot tests that are looked at by eye. The pictures go to ShotDir(): $MERGE_UI_SHOT_DIR, else ./ui-shots
// (under build/tests when run by ctest).
#include "core/ResMgr.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing {

inline std::filesystem::path ShotDir() {
    if (const char* dir = std::getenv("MERGE_UI_SHOT_DIR")) return dir;
    return std::filesystem::current_path() / "ui-shots";
}

// The interface's texts while a test runs: keys missing from the table show as themselves or as nothing.
using ShotTexts = std::map<std::string, std::string, std::less<>>;
inline void UseShotTexts(const ShotTexts& texts, bool missingShowsKey = false) {
    UIText::SetSource([&texts, missingShowsKey](std::string_view key) {
        auto it = texts.find(key);
        if (it != texts.end()) return it->second;
        return missingShowsKey ? std::string(key) : std::string();
    });
}

// The keys' texts from the shipped table (assets/text/Language.tsv), in the column of one language ("English",
// "SimplifiedChinese", ...).
inline ShotTexts ShippedTexts(const std::string& column) {
    ShotTexts texts;
    std::ifstream in(std::filesystem::path(Engine::Testing::SourceAssetsDir()) / "text" / "Language.tsv");
    std::string line;
    std::getline(in, line);
    int index = -1, i = 0;
    std::stringstream header(line);
    for (std::string cell; std::getline(header, cell, '\t'); ++i)
        if (cell == column) index = i;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        if (index > 0 && static_cast<int>(cells.size()) > index) texts[cells[0]] = cells[index];
    }
    return texts;
}

class UiShooter {
public:
    // clearColor: what the camera below the interface clears the screen to ("#RRGGBBAA").
    explicit UiShooter(const std::filesystem::path& data, std::string clearColor = "#2E5A73FF")
        : clear(std::move(clearColor)) {
        cfg.headless = true;
        cfg.fast = true;
        cfg.seed = 1;
        cfg.logLevel = Engine::LogLevel::Warn;
        cfg.assetsDir = Engine::Testing::SourceAssetsDir();
        cfg.dataDir = data.string();
        cfg.screenshot = (data / "unused.png").string();
        app = std::make_unique<Engine::App>(
            cfg, std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                              std::make_unique<Engine::SilentAudioDevice>()));
    }
    UiShooter(const UiShooter&) = delete;
    UiShooter& operator=(const UiShooter&) = delete;
    ~UiShooter() {
        scope.reset();
        app.reset();
    }

    // Registers the engine's and the interface's components (and registerMore's), then builds the view root.
    bool Start(const std::function<void(Engine::ComponentRegistry&)>& registerMore = {}) {
        if (!app->Init()) return false;
        scope = std::make_unique<Engine::ContextScope>(app->Ctx());
        auto& ctx = app->Ctx();
        Engine::RegisterEngineComponents(*ctx.components);
        RegisterUiComponents(*ctx.components);
        if (registerMore) registerMore(*ctx.components);
        Engine::Node* main = ctx.scenes->CreateEmpty("Main")->Root();
        // The board's camera stands for the scene below the interface: it clears the screen.
        nlohmann::json camera = nlohmann::json::parse(R"({"name": "MainCamera", "transform": {"pos": [0, 0, -100]},
            "components": [{"type": "Camera", "orthoSize": 6.4, "depth": 0, "layerMask": 3, "clear": 1}]})");
        camera["components"][0]["clearColor"] = clear;
        ctx.templates->SpawnJson(camera, main, "screenshot test");
        main->CreateChild("ResMgr")->Add<ResMgr>();
        ctx.templates->Spawn("UI_CANVAS", main);
        UIMgr::Instance().Reset();
        Frames(2);
        return UIViewRoot::Instance() != nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app->Step();
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    bool Shot(const std::filesystem::path& file) { return app->Ctx().renderer->SaveScreenshot(file.string()); }
    Engine::Context& Ctx() { return app->Ctx(); }

private:
    Engine::AppConfig cfg;
    std::string clear;
    std::unique_ptr<Engine::App> app;
    std::unique_ptr<Engine::ContextScope> scope;
};

} // namespace Game::Testing
