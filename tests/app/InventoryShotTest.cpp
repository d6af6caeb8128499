// Pictures of the bag over the board screen in the whole game, drawn by the software renderer at 720 x 1280, to be
// looked at by eye, in English and in Chinese. They go to $MERGE_UI_SHOT_DIR, else ./ui-shots (under build/tests
// when run by ctest): inventory-items-<lang>.png (four stored items, empty slots and the buy cell) and
// inventory-many-<lang>.png (twelve slots, most of them full, scrolled to the end).
#include "tests/app/SessionFixture.h"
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

class InventoryShotTest : public LanguageShotFixture {
protected:
    InventoryShotTest() : LanguageShotFixture("merge-inventory-shot") {}
};

TEST_P(InventoryShotTest, TheBagWithItems) {
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        SaveMgr::SetInt(PlayerDataKey::UnlockInventoryEntry, 1);
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenInventory")));
        PropMgr::Instance().AddProp(PropType::BuildingMaterial1, 12, PropChangeReason::None, false, false);
        EXPECT_EQ(StoreItems(4).size(), 4u);
        s.Frames(5);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Inventory));
        s.RunFor(0.6);
        EXPECT_TRUE(s.Shot(Picture("inventory-items")));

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
        EXPECT_TRUE(s.Shot(Picture("inventory-many")));
    }
    EXPECT_TRUE(fs::exists(Picture("inventory-items")));
}

INSTANTIATE_TEST_SUITE_P(Languages, InventoryShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
