// The game's own backend composes its pictures from the picture tables of its assets folder, and writes names on
// them only with the --art-labels option: the splash picture of the first frames, from a table of the test's own.
#include "tests/app/AppFixture.h"

#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class ArtInGameTest : public GameFixture, public ::testing::WithParamInterface<bool> {
protected:
    ArtInGameTest() : assets(Engine::Testing::MakeLinkedAssets("merge-art-assets")) {
        // The shipped tables (a link, when there are any) give way to one picture: the splash, flat magenta.
        std::error_code ec;
        fs::remove(assets / "art", ec);
        fs::create_directories(assets / "art");
        std::ofstream(assets / "art" / "splash.json")
            << R"({"pictures": {"LOADING": [{"type": "rect", "fill": "#ff00ff"}]}})";
        config.assetsDir = assets.string();
        config.artLabels = GetParam();
        makeBackend = [](const Engine::AppConfig& cfg) -> std::unique_ptr<Engine::IBackend> {
            return std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                                std::make_unique<Engine::SilentAudioDevice>());
        };
    }
    ~ArtInGameTest() override {
        std::error_code ec;
        fs::remove_all(assets, ec);
    }

    fs::path assets;
};

TEST_P(ArtInGameTest, TheSplashIsComposedFromTheTablesAndNamedOnlyWithLabels) {
    auto* surface = dynamic_cast<Engine::SurfaceRenderer*>(Ctx().renderer);
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(StartGame(Ctx()));
    StepFrames(3);
    Engine::RasterImage frame;
    ASSERT_TRUE(surface->CopyPixels(frame));
    int magenta = 0, white = 0;
    for (std::uint32_t p : frame.rgba) {
        magenta += (p & 0xFFFFFFu) == 0xFF00FFu;
        white += (p & 0xFFFFFFu) == 0xFFFFFFu;
    }
    EXPECT_GT(magenta, static_cast<int>(frame.rgba.size()) * 9 / 10) << "the splash picture of the table";
    if (GetParam()) {
        EXPECT_GT(white, 1000) << "its name, with --art-labels";
    } else {
        EXPECT_EQ(white, 0) << "no name without --art-labels";
    }
}

TEST(ArtLabelsOption, TheCommandLineTurnsTheLabelsOn) {
    GameOptions options;
    std::string error;
    std::vector<std::string> args{"--headless", "--art-labels", "--fast"};
    ASSERT_TRUE(ParseGameArgs(args, options, error)) << error;
    EXPECT_TRUE(options.artLabels);
    EXPECT_EQ(args, (std::vector<std::string>{"--headless", "--fast"})) << "the engine's parser never sees it";
    GameOptions plain;
    std::vector<std::string> none{"--headless"};
    ASSERT_TRUE(ParseGameArgs(none, plain, error));
    EXPECT_FALSE(plain.artLabels);
    EXPECT_NE(std::string(GameUsage).find("--art-labels"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Labels, ArtInGameTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithLabels" : "WithoutLabels"; });

} // namespace
} // namespace Game::Testing
