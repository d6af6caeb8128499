// Pictures of the town map drawn by the software renderer, to be looked at by eye (in ShotDir()): the start of a
// new game on a phone in English and in Chinese, the whole map zoomed out on a window of the map's shape, and the
// same with several buildings restored (their new looks and decorations). They also check what a picture can: the
// ground leaves no gap anywhere on the screen (the map's camera, which clears nothing in the game since the ground
// covers the screen, clears to a colour that nothing else has for these pictures).
#include "tests/map/MapFixture.h"

#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "tests/ui/UiShooter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace Game::Testing {
namespace {

struct ShotCase {
    const char* name;
    int width, height;
    int language; // GameLanguage
    bool zoomedOut;
    bool restored;
};

class MapShotTest : public MapFixture, public testing::WithParamInterface<ShotCase> {
protected:
    MapShotTest() {
        config.windowWidth = GetParam().width;
        config.windowHeight = GetParam().height;
        config.screenshot = (std::filesystem::temp_directory_path() / "merge-map-unused.png").string();
        makeBackend = [](const Engine::AppConfig& cfg) -> std::unique_ptr<Engine::IBackend> {
            return std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                                std::make_unique<Engine::SilentAudioDevice>());
        };
    }

    // Pixels of exactly the camera's clear colour; -1 when the file cannot be read.
    static int ClearColourPixels(const std::filesystem::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return -1;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return -1;
        int count = 0;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const std::uint8_t* p = row + x * 4;
                if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF) ++count;
            }
        }
        SDL_FreeSurface(rgba);
        return count;
    }
};

TEST_P(MapShotTest, TheTownMap) {
    const ShotCase& shot = GetParam();
    SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, shot.language);
    SetProps(120, 1);
    if (shot.restored) {
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 12);
        const std::pair<int, int> levels[] = {{99, 1}, {103, 2}, {101, 1}, {108, 2}, {104, 1}};
        for (const auto& [id, level] : levels)
            PlayerDataMgr::SetBuildingLevel(id, level);
        PlayerDataMgr::SetBuildingStage(102, 1); // the tea house under repair
    } else {
        PlayerDataMgr::SetBuildingStage(99, 1);
    }
    BuildMap();
    Map().GetCamera()->SetClear(Engine::CameraClear::Color);
    Map().GetCamera()->SetClearColor(Engine::Color::FromBytes(255, 0, 255));
    if (shot.zoomedOut) Map().ZoomTo(Ctx().render->ScreenSize() * 0.5f, 0.1f);
    Map().UpdateHudVisibility(true);
    StepFrames(1);
    Map().SetHudsShown(true, false);
    RunFor(0.5);
    std::filesystem::create_directories(ShotDir());
    const std::filesystem::path file = ShotDir() / (std::string("map_") + shot.name + ".png");
    ASSERT_TRUE(Ctx().renderer->SaveScreenshot(file.string())) << file;
    EXPECT_EQ(ClearColourPixels(file), 0) << "the ground leaves gaps: " << file;
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

INSTANTIATE_TEST_SUITE_P(Shots, MapShotTest,
                         testing::Values(ShotCase{"start_en", 720, 1280, 0, false, false},
                                         ShotCase{"start_zh", 720, 1280, 3, false, false},
                                         ShotCase{"whole_en", 1500, 1000, 0, true, false},
                                         ShotCase{"whole_restored_en", 1500, 1000, 0, true, true}),
                         [](const testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Game::Testing
