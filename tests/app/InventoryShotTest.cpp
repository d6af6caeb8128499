// Pictures of the bag over the board screen in the whole game, drawn by the software renderer at 720 x 1280, to be
// looked at by eye, in English and in Chinese. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests
// when run by ctest): inventory-items-<lang>.png (four stored items, empty slots and the buy cell) and
// inventory-many-<lang>.png (twelve slots, most of them full, scrolled to the end).
#include "tests/app/BoardScreenSession.h"
#include "tests/app/InventoryItems.h"

#include "board/MergeEntity.h"
#include "engine/canvas/ScrollView.h"
#include "screens/board/UIInventoryView.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

class InventoryShotTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InventoryShotTest, TheBagWithItems) {
    const std::string lang = GetParam();
    const fs::path data = Engine::Testing::MakeTempDir("merge-inventory-shot");
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    {
        BoardScreenSession s({data, lang, true});
        ASSERT_TRUE(s.Ready());
        SaveMgr::SetInt(PlayerDataKey::UnlockInventoryEntry, 1);
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenInventory")));
        PropMgr::Instance().AddProp(PropType::BuildingMaterial1, 12, PropChangeReason::None, false, false);
        EXPECT_EQ(StoreItems(4).size(), 4u);
        s.Frames(5);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Inventory));
        s.RunFor(0.6);
        EXPECT_TRUE(s.Shot(dir / ("inventory-items-" + lang + ".png")));

        UIMgr::Instance().Close(UIId::Inventory);
        s.RunFor(0.6);
        BoardScreenSession::Grid()->SetInventorySlots(12);
        StoreItems(6);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Inventory));
        s.RunFor(0.6);
        auto* bag = UIMgr::Instance().GetView<UIInventoryView>(UIId::Inventory);
        ASSERT_NE(bag, nullptr);
        if (Engine::ScrollView* scroll = bag->EntitySr()) scroll->SetVerticalFraction(0);
        s.Frames(3);
        EXPECT_TRUE(s.Shot(dir / ("inventory-many-" + lang + ".png")));
    }
    EXPECT_TRUE(fs::exists(dir / ("inventory-items-" + lang + ".png")));
    std::error_code ec;
    fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, InventoryShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
