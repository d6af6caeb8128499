// Pictures of floating texts over the board and of pop texts, drawn by the software renderer, in English and
// in Chinese, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when
// run by ctest): game-show-txt-en.png, game-show-txt-zh.png.
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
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
#include "screens/board/UIGameShowTxtView.h"
#include "testkit/EngineFixture.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

using Texts = std::map<std::string, std::string, std::less<>>;
const Texts kEnglish = {
    {"CreateorGridFull", "The board is full"},
    {"InventoryWrongItem", "This item cannot be stored"},
    {"LevelNeed", "Reach level {0} to unlock"},
    {"NotEnoughGems", "Not enough gems"},
};
const Texts kChinese = {
    {"CreateorGridFull", "棋盘已满"},
    {"InventoryWrongItem", "该物品无法放入仓库"},
    {"LevelNeed", "达到{0}级后解锁"},
    {"NotEnoughGems", "钻石不足"},
};

fs::path ShotDir() {
    if (const char* dir = std::getenv("MERGE_UI_SHOT_DIR")) return dir;
    return fs::current_path() / "ui-shots";
}

class GameShowTxtScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameShowTxtScreenshotTest, FloatingAndPopTexts) {
    const std::string lang = GetParam();
    const Texts& texts = lang == "zh" ? kChinese : kEnglish;
    UIText::SetSource([&texts](std::string_view key) {
        auto it = texts.find(key);
        return it == texts.end() ? std::string() : it->second;
    });
    const fs::path data = Engine::Testing::MakeTempDir("merge-show-txt-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.seed = 1;
        cfg.logLevel = Engine::LogLevel::Warn;
        cfg.assetsDir = Engine::Testing::SourceAssetsDir();
        cfg.dataDir = data.string();
        cfg.screenshot = (data / "unused.png").string();
        auto app = std::make_unique<Engine::App>(
            cfg, std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                              std::make_unique<Engine::SilentAudioDevice>()));
        ASSERT_TRUE(app->Init());
        Engine::ContextScope scope(app->Ctx());
        auto& ctx = app->Ctx();
        Engine::RegisterEngineComponents(*ctx.components);
        RegisterUiComponents(*ctx.components);
        RegisterGameShowTxtComponents(*ctx.components);
        Engine::Node* main = ctx.scenes->CreateEmpty("Main")->Root();
        ctx.templates->SpawnJson(nlohmann::json::parse(R"({"name": "MainCamera", "transform": {"pos": [0, 0, -100]},
            "components": [{"type": "Camera", "orthoSize": 6.4, "depth": 0, "layerMask": 3, "clear": 1,
                            "clearColor": "#6FA85AFF"}]})"),
                                 main, "screenshot test");
        main->CreateChild("ResMgr")->Add<ResMgr>();
        ctx.templates->Spawn("UI_CANVAS", main);
        UIMgr::Instance().Reset();
        auto frames = [&app](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
                app->Step();
        };
        frames(0.05);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameShowTxt));
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::PopText));
        frames(0.05);
        const float w = 720;
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{20, 1000}, std::string("InventoryWrongItem"), 0, true));
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{w - 20, 850}, std::string("InventoryWrongItem"), 1));
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{360, 700}, std::string("CreateorGridFull"), 2));
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(Engine::Vec2{360, 550}, std::string("LevelNeed"), 3,
                                                                std::optional<bool>(), Args(12)));
        PopParam pop;
        pop.screenPos = {360, 300};
        pop.text = "NotEnoughGems";
        pop.localise = true;
        ZEventSystem::Dispatch(ZEventType::OnPopText, Args(pop));
        frames(0.9);
        EXPECT_TRUE(app->Ctx().renderer->SaveScreenshot((dir / ("game-show-txt-" + lang + ".png")).string()));
        frames(2);
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("game-show-txt-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameShowTxtScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
