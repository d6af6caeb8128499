// The endless treasure, the parachute and the testers' screen in the whole game, through the real input path:
// the treasure reached from the town map's button and claimed stage by stage, its paid stage bought through the
// sandbox store with the answer arriving after the screen closed, and kept across a restart; the parachute's
// video offer filling the board's cache; the testers' screen opened by its hidden taps, adding diamonds and
// wiping the data so that the next start is a new player's. Pictures of each screen, in English and Chinese, go
// to $MERGE_UI_SHOT_DIR, else ./ui-shots: offer-endless-{en,zh}.png, offer-parachute-{en,zh}.png,
// offer-parachute-award-{en,zh}.png, offer-debug-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "core/DateTime.h"
#include "core/GameClock.h"
#include "core/PlayerDataKey.h"
#include "engine/canvas/TextInput.h"
#include "engine/scene/Node.h"
#include "screens/map/UIMainView.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/UIDebugView.h"
#include "ui/UIEndlessTreasureView.h"
#include "ui/UIParachuteView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;

class OfferScreensInGameTest : public SessionFixture<> {
protected:
    OfferScreensInGameTest() : SessionFixture("merge-offer-screens") {}
    void SetUp() override {
        SessionFixture::SetUp();
        MakeShotDir();
    }
    void TearDown() override {
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    static bool TapNode(BoardScreenSession& s, Engine::Node* node) { return s.TapNode(node); }
    // From the board to the town map: its screen open and at rest.
    static bool ToMap(BoardScreenSession& s) {
        if (!s.TapMapButton()) return false;
        for (int i = 0; i < 900 && !(UIMgr::Instance().IsOpen(UIId::Main) && !SceneSwitcher::IsSwitching()); ++i)
            s.Frames(1);
        s.RunFor(1.5);
        return UIMgr::Instance().IsOpen(UIId::Main);
    }
    static void StartTreasureOffer() {
        SaveMgr::SetInt(Key::EndLessTreasureState, 1);
        SaveMgr::SetDateTime(Key::EndlessTreasureEndTime, GameClock::Now().AddSeconds(2 * 3600));
    }
    static UIEndlessTreasureView* Treasure() {
        return UIMgr::Instance().GetView<UIEndlessTreasureView>(UIId::EndlessTreasure);
    }
    static bool TapRow(BoardScreenSession& s, int row) {
        UIEndlessTreasureView* view = Treasure();
        if (!view || !TapNode(s, view->RowNodes()[static_cast<std::size_t>(row)]->Pay())) return false;
        s.RunFor(1.6);
        return true;
    }
    static int Stage() { return SaveMgr::GetInt(Key::EndlessTreasureStage); }
    static int CacheSize() {
        const auto* cache = MergeGameMgr::Instance().GetCache();
        return cache ? static_cast<int>(cache->size()) : 0;
    }
};

TEST_F(OfferScreensInGameTest, TheEndlessTreasureIsClaimedStageByStageAndItsPaidStageThroughTheStore) {
    int diamonds = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        StartTreasureOffer();
        ASSERT_TRUE(ToMap(s));
        auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(TapNode(s, map->EndlessTreasureBtn()->GetNode()));
        s.RunFor(1);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::EndlessTreasure)) << "the map's button opens the treasure";

        const int energy = PropMgr::Instance().GetProp(ResourceType::Energy);
        diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
        for (int stage = 0; stage < 3; ++stage) {
            ASSERT_TRUE(TapRow(s, 0));
            EXPECT_EQ(Stage(), stage + 1);
        }
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Energy), energy + 10);
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 5);
        diamonds += 5;

        // Stage 3 is bought: the store asks; the player closes the treasure before answering.
        SandboxStore::SetAutoAnswer(std::nullopt);
        ASSERT_TRUE(TapRow(s, 0));
        ASSERT_TRUE(SandboxStore::IsShowing()) << "the sandbox store asks for stage 3";
        EXPECT_EQ(SandboxStore::ShowingProduct(), GameUtil::GetStoreProductId(PurchaseProductId::EndlessTreasure1));
        UIMgr::Instance().Close(UIId::EndlessTreasure);
        s.RunFor(0.8);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::EndlessTreasure));
        EXPECT_EQ(Stage(), 3);
        s.Tap(SandboxPoints::Buy);
        s.Frames(5);
        EXPECT_FALSE(SandboxStore::IsShowing());
        EXPECT_EQ(Stage(), 4);
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 100);
        diamonds += 100;
    }
    {
        // After a restart: recorded once, nothing granted again.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(Stage(), 4);
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::EndlessTreasure));
        s.RunFor(1);
        ASSERT_NE(Treasure(), nullptr);
        EXPECT_EQ(Treasure()->RowNodes()[0]->Index(), 4);
    }
}

TEST_F(OfferScreensInGameTest, TheParachutesVideoPutsItsItemInTheBoardsCache) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    const int before = CacheSize();
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Parachute, Args(1024, 0)));
    s.RunFor(3);
    auto* parachute = UIMgr::Instance().GetView<UIParachuteView>(UIId::Parachute);
    ASSERT_NE(parachute, nullptr);
    ASSERT_TRUE(TapNode(s, parachute->ParachuteRect()->GetNode()));
    s.RunFor(0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::ParachuteAward));
    auto* offer = UIMgr::Instance().GetView<UIParachuteAwardView>(UIId::ParachuteAward);
    ASSERT_TRUE(TapNode(s, offer->GetNode()->Find(ParachuteAwardPaths::Advert)));
    // The sandbox advert runs to its end.
    s.RunFor(8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ParachuteAward));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Parachute));
    EXPECT_EQ(CacheSize(), before + 1);
}

TEST_F(OfferScreensInGameTest, TheTestersScreenOpensAfterEightTapsAddsDiamondsAndWipesTheData) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    int startDiamonds = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        startDiamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
        SaveMgr::SetInt(Key::EndlessTreasureStage, 7);
        ASSERT_TRUE(ToMap(s));
        auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
        Engine::Node* entry = map ? map->GetNode()->Find("top_rect/debug_btn") : nullptr;
        ASSERT_NE(entry, nullptr);
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(TapNode(s, entry));
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
        ASSERT_TRUE(TapNode(s, entry));
        s.RunFor(0.6);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Debug));
        auto* debug = UIMgr::Instance().GetView<UIDebugView>(UIId::Debug);

        // 500 diamonds typed into the diamond row and confirmed.
        ASSERT_TRUE(TapNode(s, debug->GetNode()->Find(DebugPaths::Diamond)));
        s.Ctx().input->Script().Text("500");
        s.Frames(2);
        ASSERT_TRUE(TapNode(s, debug->GetNode()->Find(std::string(DebugPaths::Diamond) + "/add_diamond_btn")));
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), startDiamonds + 500);

        ASSERT_TRUE(TapNode(s, debug->GetNode()->Find(DebugPaths::Remove)));
        EXPECT_TRUE(s.Ctx().platform->QuitRequested());
    }
    {
        // The next start is a new player's: the stage and the diamonds are back to their start.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(Stage(), 0);
        EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), startDiamonds);
    }
}

TEST_F(OfferScreensInGameTest, WithoutTheToolsTheHiddenEntryIsNotThere) {
    if (DevToolsBuilt()) GTEST_SKIP() << "a build with the development tools";
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(ToMap(s));
    auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    Engine::Node* entry = map ? map->GetNode()->Find("top_rect/debug_btn") : nullptr;
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsActiveInTree());
    EXPECT_FALSE(UIMgr::Instance().Open(UIId::Debug));
    s.RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
}

class OfferScreensShotTest : public OfferScreensInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OfferScreensShotTest, EachScreen) {
    const std::string lang = GetParam();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    StartTreasureOffer();
    SaveMgr::SetInt(Key::EndlessTreasureStage, 2);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::EndlessTreasure));
    s.RunFor(1.2);
    EXPECT_TRUE(s.Shot(shots / ("offer-endless-" + lang + ".png")));
    if (lang == "en") {
        // The claim of stage 2: its item rises from its icon while the window slides on.
        ASSERT_TRUE(TapNode(s, Treasure()->RowNodes()[0]->Pay()));
        s.RunFor(0.75);
        EXPECT_TRUE(s.Shot(shots / "offer-endless-claim-en.png"));
        s.RunFor(1.5);
    }
    UIMgr::Instance().Close(UIId::EndlessTreasure);
    s.RunFor(1);

    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Parachute, Args(1024, 0)));
    s.RunFor(4);
    EXPECT_TRUE(s.Shot(shots / ("offer-parachute-" + lang + ".png")));
    auto* parachute = UIMgr::Instance().GetView<UIParachuteView>(UIId::Parachute);
    ASSERT_TRUE(TapNode(s, parachute->ParachuteRect()->GetNode()));
    s.RunFor(1);
    EXPECT_TRUE(s.Shot(shots / ("offer-parachute-award-" + lang + ".png")));
    UIMgr::Instance().Close(UIId::ParachuteAward);
    UIMgr::Instance().Close(UIId::Parachute);
    s.RunFor(1);

    if (!DevToolsBuilt()) return;
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug));
    s.RunFor(1);
    EXPECT_TRUE(s.Shot(shots / ("offer-debug-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, OfferScreensShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
