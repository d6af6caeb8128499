// Pictures of the split and sell confirmations at 720 x 1280, drawn by the software renderer, in English and
// in Chinese, to be looked at by eye. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests when
// run by ctest): confirm-split-en.png, confirm-split-zh.png, confirm-sell-en.png, confirm-sell-zh.png.
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/App.h"
#include "engine/app/Context.h"
#include "engine/app/EngineComponents.h"
#include "engine/audio/SilentAudio.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/canvas/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "screens/board/ConfirmScreens.h"
#include "screens/board/UISplitConfirmView.h"
#include "testkit/EngineFixture.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// Each run takes a language code, hands that language's shipped texts to the interface and lets a
// UiShooter start the game with the confirmation screens registered. The split screen is opened,
// given two pictures from the item table, shot and closed; the sell screen follows and is shot as
// it opens. The text source outlives the shooter, so it is set before the start and cleared after
// the shooter's block.
class ConfirmScreenshotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ConfirmScreenshotTest, BothConfirmationsOverTheBoardColour) {
    const std::string lang = GetParam();
    const auto texts = ShippedTexts(lang == "zh" ? "SimplifiedChinese" : "English");
    // Ends the run before anything is drawn when the table came back empty or lacks this text.
    ASSERT_TRUE(texts.contains("SplitConfirmDesc"));
    UseShotTexts(texts, true);
    const fs::path data = Engine::Testing::MakeTempDir("merge-confirm-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        // Kept in a block of its own so that the shooter is gone before its data folder is
        // removed.
        UiShooter s(data);
        ASSERT_TRUE(s.Start([](Engine::ComponentRegistry& registry) { RegisterConfirmScreens(registry); }));
        const auto frames = [&s](double seconds) { s.RunFor(seconds); };
        frames(0.1);

        // The pictures of a splitting tool and of a plain item of the shipped content.
        int toolId = 0, itemId = 0;
        if (const auto& items = ConfigMgr::Instance().Items) {
            for (const auto& group : items->list()) {
                // An empty group has no entry 0 to ask in the next check.
                if (group.group_size() == 0) continue;
                if (!toolId && group.group(0).has_mergedividecomp()) toolId = group.id();
                // Zero means none found yet, so the first match wins. The group needs at least
                // four entries; entry 2, the one drawn below, must be a plain merging item that
                // creates nothing.
                if (!itemId && group.group_size() > 3 && group.group(2).has_mergedefaultcomp() &&
                    !group.group(2).has_creatorcomp())
                    itemId = group.id();
            }
        }
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::SplitConfirm));
        frames(0.6);
        auto* split = UIMgr::Instance().GetView<UISplitConfirmView>(UIId::SplitConfirm);
        ASSERT_NE(split, nullptr);
        // The screen was opened without arguments, so its two pictures are set by hand.
        split->SplitterImg()->SetSpriteId(UISplitConfirmView::GetEntitySprite(toolId, 0));
        split->TargetImg()->SetSpriteId(UISplitConfirmView::GetEntitySprite(itemId, 2));
        frames(0.1);
        EXPECT_TRUE(s.Shot(dir / ("confirm-split-" + lang + ".png")));
        // Closed, with time to go, so that it doesn't show in the sell picture.
        UIMgr::Instance().Close(UIId::SplitConfirm);
        frames(0.6);

        ASSERT_TRUE(UIMgr::Instance().Open(UIId::SellConfirm));
        frames(0.6);
        EXPECT_TRUE(s.Shot(dir / ("confirm-sell-" + lang + ".png")));
        UIMgr::Instance().CloseAllExcept({});
        frames(0.1);
    }
    UIText::SetSource(nullptr);
    EXPECT_TRUE(fs::exists(dir / ("confirm-sell-" + lang + ".png")));
    // With an error code a failed removal doesn't throw, and the test's result stands.
    std::error_code ec;
    fs::remove_all(data, ec);
}

// The code also ends the file names; "zh" picks the Chinese table, any other value the English
// one.
INSTANTIATE_TEST_SUITE_P(Languages, ConfirmScreenshotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
