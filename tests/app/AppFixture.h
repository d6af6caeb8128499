#pragma once
// The engine fixture with every component type of the game registered and the shipped assets.
#include "app/Entry.h"
#include "app/Launcher.h"
#include "app/Registration.h"
#include "board/SceneSwitcher.h"
#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/AppConfig.h"
#include "engine/scene/ComponentRegistry.h"
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/desktop/DesktopNative.h"
#include "testkit/EngineFixture.h"
#include "tests/ui/UiShooter.h"
#include "ui/UIMgr.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Game::Testing {

class AppFixture : public Engine::Testing::EngineFixture {
protected:
    AppFixture() {
        beforeFirstFrame = [](Engine::Context& ctx) { RegisterComponents(*ctx.components); };
    }
};

// The whole game headless on the fast clock, seeded, with the shipped assets, saving into `data`; `lang` "zh" is
// simplified Chinese.
inline Engine::AppConfig HeadlessGameConfig(const std::filesystem::path& data, const std::string& lang) {
    Engine::AppConfig cfg;
    cfg.headless = true;
    cfg.fast = true;
    cfg.seed = 1;
    cfg.logLevel = Engine::LogLevel::Warn;
    cfg.assetsDir = std::filesystem::absolute(Engine::Testing::SourceAssetsDir()).string();
    cfg.dataDir = data.string();
    cfg.lang = lang == "zh" ? "zh-Hans" : lang;
    return cfg;
}

// The options of a start without the guide, for the tests that play the board themselves.
inline GameOptions WithoutGuide() {
    GameOptions options;
    options.guide = false;
    return options;
}

// The game's process-wide state (start-up, scene switcher, bridges, player data caches, events, game clock) as a
// new process has it: before a test starts the game, and once it has stopped it.
inline void ResetGameBeforeStart() {
    GameClock::ResetAnchor();
    MergeMapMgr::Instance().Reset();
    Entry::Reset();
    SceneSwitcher::Reset();
    VornikBridge::Reset();
    DesktopNative::ClearCallLog();
}
inline void ResetGameAfterStop() {
    // The map's objects belonged to the app that has gone.
    MergeMapMgr::Instance().Reset();
    SceneSwitcher::SetHooks({});
    SceneSwitcher::Reset();
    Entry::Reset();
    NativeLayer::Clear();
    VornikBridge::Reset();
    PlayerDataMgr::ResetCaches();
    ZEventSystem::Reset();
    GameClock::ResetAnchor();
    MergeMapMgr::Instance().Reset();
}

// For tests that start the whole game: they run in their data folder (the board reads "./Config/" first), and
// the game's process-wide state (start-up, scene switcher, bridges, player data caches, events, game clock) is
// reset before and after each.
class GameFixture : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        ResetGameBeforeStart();
    }
    void TearDown() override {
        StopGame();
        PropMgr::Instance().Stop();
        ResetGameAfterStop();
        std::filesystem::current_path(previousFolder);
        AppFixture::TearDown();
    }

    // Starts the game from the splash and runs frames until the board screen is shown (at most maxFrames); false
    // when it was not reached.
    bool StartToBoard(int maxFrames = 900) {
        if (!StartGame(Ctx())) return false;
        for (int i = 0; i < maxFrames && !BoardShown(); ++i)
            StepFrames(1);
        return BoardShown();
    }
    static bool BoardShown() {
        return SceneSwitcher::GetCurrent() == SceneId::Game && !SceneSwitcher::IsSwitching() &&
               UIMgr::Instance().IsOpen(UIId::Game);
    }

    std::filesystem::path previousFolder;
};

} // namespace Game::Testing
