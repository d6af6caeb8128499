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

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

using Texts = std::map<std::string, std::string, std::less<>>;
// Draws the floating texts and a pop text in one language per run and saves the result as a
// picture. The test parameter picks one of two text tables and the file's name; the table becomes
// the global text source, the shooter starts the interface, both screens are opened, and events
// place the texts. Nothing compares the pixels: a run passes when the screens open and the picture
// is written. The source is set before the shooter starts and cleared after it is gone.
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

class GameShowTxtScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameShowTxtScreenshotTest, FloatingAndPopTexts) {
    const std::string lang = GetParam();
    const Texts& texts = lang == "zh" ? kChinese : kEnglish;
    UseShotTexts(texts);
    const fs::path data = Engine::Testing::MakeTempDir("merge-show-txt-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        // The shooter lives in its own block so that it is destroyed before the text source is
        // cleared and its data directory removed.
        UiShooter s(data, "#6FA85AFF");
        ASSERT_TRUE(s.Start([](Engine::ComponentRegistry& registry) { RegisterGameShowTxtComponents(registry); }));
        auto frames = [&s](double seconds) { s.RunFor(seconds); };
        frames(0.05);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameShowTxt));
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::PopText));
        frames(0.05);
        const float w = 720;
        // 20 from the left edge with the fit argument present, so the text is shifted inwards at
        // full size; the next one, as close to the right edge but without that argument, is shrunk
        // instead.
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{20, 1000}, std::string("InventoryWrongItem"), 0, true));
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{w - 20, 850}, std::string("InventoryWrongItem"), 1));
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(Engine::Vec2{360, 700}, std::string("CreateorGridFull"), 2));
        // The empty optional only fills the fit position so that the format arguments can follow
        // it: 12 replaces {0}, giving "Reach level 12 to unlock" in English.
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(Engine::Vec2{360, 550}, std::string("LevelNeed"), 3,
                                                                std::optional<bool>(), Args(12)));
        PopParam pop;
        pop.screenPos = {360, 300};
        pop.text = "NotEnoughGems";
        pop.localise = true;
        ZEventSystem::Dispatch(ZEventType::OnPopText, Args(pop));
        // Half of the 1.8 s flight: the texts have grown to full size and are still on the screen
        // when the picture is taken.
        frames(0.9);
        EXPECT_TRUE(s.Shot(dir / ("game-show-txt-" + lang + ".png")));
        frames(2);
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("game-show-txt-" + lang + ".png")));
    std::error_code ec;
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not fail the test.
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, GameShowTxtScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
