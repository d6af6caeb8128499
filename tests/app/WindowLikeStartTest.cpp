// The whole game drawn as in a window, by the software renderer with SDL_ttf fonts, at 720 x 1280, in English and
// in Chinese: the splash picture's pixels in the first frames, no unknown font or material named by the texts of
// the board screen, and pictures to be looked at by eye of the notice that a part is still to come and of the exit
// dialog (coming-soon-notice-en.png, exit-dialog-en.png and the same with -zh, in $MERGE_UI_SHOT_DIR, else
// ./ui-shots; under build/tests when run by ctest).
#include "tests/app/AppFixture.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "engine/art/ArtTable.h"
#include "engine/art/Composer.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"
#include "engine/render/Renderer.h"
#include "screens/board/UIGameView.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class WindowLikeStartTest : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    WindowLikeStartTest() : shots(ShotDir()) {
        config.lang = std::string(GetParam()) == "zh" ? "zh-Hans" : "en";
        makeBackend = [](const Engine::AppConfig& cfg) -> std::unique_ptr<Engine::IBackend> {
            return std::make_unique<Engine::SdlHeadlessBackend>(std::make_unique<Engine::NullPlatform>(cfg),
                                                                std::make_unique<Engine::SilentAudioDevice>());
        };
    }

    Engine::SurfaceRenderer* Surface() { return dynamic_cast<Engine::SurfaceRenderer*>(Ctx().renderer); }
    void Shot(const std::string& name) {
        fs::create_directories(shots);
        const fs::path file = shots / (name + "-" + GetParam() + ".png");
        ASSERT_TRUE(Ctx().renderer->SaveScreenshot(file.string())) << file;
    }
    static int Channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
    // What the renderer draws for a texture without an image file, at the record's size: its picture in the
    // picture tables, else the placeholder.
    Engine::RasterImage TexturePicture(const Engine::TextureAsset& texture) {
        const Engine::PictureArt art = Engine::LoadPictureArt(Ctx().assets->Root(), *Ctx().project);
        const Engine::ArtPicture* recipe = art.table ? art.table->Find(texture.name) : nullptr;
        if (!recipe) return Engine::PlaceholderArt::MakeTexture(texture);
        int w = 1, h = 1;
        Engine::Art::ComposedSize(*recipe, texture.size.x, texture.size.y, w, h);
        return Engine::Art::ResizeImage(Engine::Art::Compose(*recipe, w, h, art.glyphs.get()),
                                        static_cast<int>(texture.size.x), static_cast<int>(texture.size.y));
    }

    fs::path shots;
};

TEST_P(WindowLikeStartTest, TheSplashPictureFillsTheFirstFrames) {
    ASSERT_NE(Surface(), nullptr);
    ASSERT_TRUE(StartGame(Ctx()));
    const Engine::AssetLists& assets = *Ctx().assets;
    const Engine::TextureAsset* texture = assets.Texture(assets.FindTexture("LOADING"));
    ASSERT_NE(texture, nullptr);
    const Engine::RasterImage picture = TexturePicture(*texture);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 1280);
    // Points of the picture's smooth sky, away from its icons and its sand (screen y up, the picture's rows top
    // down).
    const int points[][2] = {{200, 1200}, {360, 1000}, {680, 300}, {360, 400}};
    int frames = 0;
    for (; frames < 60; ++frames) {
        StepFrames(1);
        if (UIViewRoot::Instance() && UIViewRoot::Instance()->IsLoadingShown()) break;
        for (const auto& p : points) {
            const std::uint32_t shown = Surface()->PixelAt(p[0], p[1]);
            const std::uint32_t wanted =
                picture.rgba[static_cast<std::size_t>((picture.height - 1 - p[1]) * picture.width + p[0])];
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(Channel(shown, shift), Channel(wanted, shift), 3)
                    << "frame " << frames + 1 << " at " << p[0] << "," << p[1];
        }
    }
    // 0.2 s of the fast clock, then the loading panel.
    EXPECT_GE(frames, 12);
    EXPECT_LT(frames, 60);
}

TEST_P(WindowLikeStartTest, TheBoardScreenNamesNoUnknownFontAndTheExitDialogIsPictured) {
    ASSERT_TRUE(StartToBoard()) << Logs().Dump();
    RunFor(1);
    EXPECT_FALSE(Logs().Contains("unknown font")) << Logs().Dump();
    Logs().Clear();
    // The information panel of a generator: its name line names the level's font and material.
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    ASSERT_NE(grid, nullptr);
    MergeCell* generator = nullptr;
    grid->ForEachCell([&generator](MergeCell* cell) {
        if (!generator && cell->IsOpen() && cell->GetEntity() && cell->GetEntity()->CreatorComp()) generator = cell;
    });
    ASSERT_NE(generator, nullptr);
    Tap(MergeGameMgr::Instance().CellToScreen(generator));
    RunFor(0.5);
    EXPECT_FALSE(Logs().Contains("unknown font")) << Logs().Dump();
    EXPECT_FALSE(Logs().Contains("unknown material")) << Logs().Dump();

    // The editor is still to come: the player stays and reads why.
    UIGameView* board = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
    ASSERT_NE(board, nullptr);
    Engine::Vec2 editor;
    ASSERT_TRUE(GameUtil::ScreenPointOf(board->EditorBtn()->GetNode()->Get<Engine::UiRect>(), editor));
    Tap(editor);
    RunFor(0.2);
    Shot("coming-soon-notice");
    RunFor(3);

    Ctx().input->Script().KeyTap(Engine::Key::Escape);
    RunScript();
    RunFor(0.5);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Exit));
    Shot("exit-dialog");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowLikeStartTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
