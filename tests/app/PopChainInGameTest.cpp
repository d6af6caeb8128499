// The board screen's pop chain in the whole game, headless: the board screen's open raises it; after the growth
// activity ended with awards unclaimed, the first chain opens the growth screen, the next the forced awards
// (granted once, through their confirm button), later ones nothing; chains raised together open and grant
// nothing twice; a chain waits while a guide step runs and checks its flags again when it acts. The version
// check saves the version on a first start, keeps the old one while its report finds nothing missing, and
// counts the generators the player holds by the value of their levels.
#include "app/Launcher.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIForceAwardsView.h"
#include "screens/board/UIGamePopChain.h"
#include "systems/props/PropMgr.h"
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int Oven = 1034; // a generator chain of the upgrade kind

void EndGrowthWithAwards() {
    SaveMgr::SetInt(PlayerDataKey::GrowUpAcitivityState, 2);
    SaveMgr::SetInt(PlayerDataKey::GrowUpActivityLevel, 5);
    SaveMgr::SetInt(PlayerDataKey::HasPopGrowUpAfterActivity, 0);
    SaveMgr::SetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards, 0);
}

void RaiseChain(int times = 1) {
    for (int i = 0; i < times; ++i)
        ZEventSystem::Dispatch(ZEventType::OnGameCheckPopChain);
}

bool IsOpen(UIId uiid) {
    return UIMgr::Instance().IsOpen(uiid);
}

// The guide's running flag as the board sees it, for as long as the object lives.
class GuideRunningScope {
public:
    explicit GuideRunningScope(const bool& running) : saved(MergeGameMgr::GetHooks()) {
        MergeGameMgr::Hooks hooks = saved;
        hooks.guideRunning = [&running] { return running; };
        MergeGameMgr::SetHooks(std::move(hooks));
    }
    ~GuideRunningScope() { MergeGameMgr::SetHooks(saved); }
    GuideRunningScope(const GuideRunningScope&) = delete;
    GuideRunningScope& operator=(const GuideRunningScope&) = delete;

private:
    MergeGameMgr::Hooks saved;
};

class PopChainInGameTest : public SessionFixture<> {
protected:
    PopChainInGameTest() : SessionFixture("merge-pop-chain") {}
    void TearDown() override {
        Engine::Log::SetLevel(previousLevel);
        SessionFixture::TearDown();
    }
    // Sessions log the version check's information lines.
    BoardScreenSession::Options Options() const {
        BoardScreenSession::Options options = SessionFixture::Options();
        options.beforeStart = [](Engine::Context&) { Engine::Log::SetLevel(Engine::LogLevel::Info); };
        return options;
    }
    static void Confirm(BoardScreenSession& s) {
        auto* view = UIMgr::Instance().GetView<UIForceAwardsView>(UIId::ForceAwards);
        ASSERT_NE(view, nullptr);
        Engine::Vec2 point;
        ASSERT_TRUE(GameUtil::ScreenPointOf(view->ConfirmBtn()->GetNode()->Get<Engine::UiRect>(), point));
        s.Tap(point);
        s.RunFor(0.6);
    }
    static void CloseGrowUp(BoardScreenSession& s) {
        UIMgr::Instance().Close(UIId::GrowUp);
        s.RunFor(0.6);
        ASSERT_FALSE(IsOpen(UIId::GrowUp));
    }

    Engine::LogLevel previousLevel = Engine::Log::Level();
};

TEST_F(PopChainInGameTest, TheGrowthScreenFirstThenTheForcedAwardsOnceThenNothing) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    Engine::LogCapture logs;
    EndGrowthWithAwards();
    ASSERT_FALSE(GrowUpMgr::Instance().GetUnclaimedAwards().empty());
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);

    RaiseChain();
    s.RunFor(0.6);
    EXPECT_TRUE(IsOpen(UIId::GrowUp));
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasPopGrowUpAfterActivity), 1);
    CloseGrowUp(s);

    RaiseChain();
    s.RunFor(0.6);
    EXPECT_FALSE(IsOpen(UIId::GrowUp));
    ASSERT_TRUE(IsOpen(UIId::ForceAwards));
    // Offered, not yet handed over.
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 0);
    Confirm(s);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 1);
    // What the forced awards handed over is claimed on the growth ladder too: it pays nothing a second time.
    EXPECT_TRUE(GrowUpMgr::Instance().GetUnclaimedAwards().empty());
    for (int index = 0; index < static_cast<int>(GrowUpMgr::Instance().Table().size()); ++index)
        EXPECT_FALSE(GrowUpMgr::Instance().ClaimAward(index, false)) << "track " << index;
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);

    RaiseChain();
    s.RunFor(0.6);
    EXPECT_FALSE(IsOpen(UIId::GrowUp));
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(PopChainInGameTest, ChainsRaisedInOneFrameOpenAndGrantNothingTwice) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    EndGrowthWithAwards();
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    Engine::LogCapture logs;

    // The first chain opens the growth screen; the second, deciding in the same frame, finds it open and leaves
    // the forced awards, which the player may claim there, to a later chain.
    RaiseChain(2);
    s.RunFor(0.6);
    EXPECT_TRUE(IsOpen(UIId::GrowUp));
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    CloseGrowUp(s);
    s.RunFor(0.3);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));

    RaiseChain(2);
    s.RunFor(0.6);
    ASSERT_TRUE(IsOpen(UIId::ForceAwards));
    Confirm(s);
    s.RunFor(0.6);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
    // A second open of a screen on the screen logs an error.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(PopChainInGameTest, AChainWaitsWhileAGuideStepRunsAndChecksItsFlagsWhenItActs) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    EndGrowthWithAwards();
    bool guiding = true;
    GuideRunningScope guide(guiding);
    Engine::LogCapture logs;

    // Two chains decide on the growth screen and wait together; the first to act opens it, the second not again.
    RaiseChain(2);
    s.RunFor(1.0);
    EXPECT_FALSE(IsOpen(UIId::GrowUp));
    guiding = false;
    s.RunFor(0.6);
    EXPECT_TRUE(IsOpen(UIId::GrowUp));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    CloseGrowUp(s);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));

    // Decided on the forced awards while the guide runs; the player is given them meanwhile, so the chain
    // that goes on afterwards has nothing left to offer.
    guiding = true;
    RaiseChain();
    s.RunFor(0.3);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    ASSERT_TRUE(OpenGrowUpForceAwards());
    s.RunFor(0.6);
    Confirm(s);
    ASSERT_EQ(SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards), 1);
    guiding = false;
    s.RunFor(0.6);
    EXPECT_FALSE(IsOpen(UIId::ForceAwards));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds + 5);
}

TEST_F(PopChainInGameTest, TheVersionIsSavedOnAFirstStartAndKeptWhileTheReportFindsNothing) {
    {
        Engine::LogCapture logs;
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // The board screen's open raised the chain.
        EXPECT_EQ(SaveMgr::GetString(PlayerDataKey::CurVersion), GameVersion);
        EXPECT_FALSE(logs.Contains("version update")) << logs.Dump();
        EXPECT_FALSE(logs.Contains("版本更新奖励"));
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // An older version on a board that still holds every start item and as many coins as its orders paid.
        SaveMgr::SetString(PlayerDataKey::CurVersion, "1.00.000");
        Engine::LogCapture logs;
        RaiseChain();
        s.Frames(3);
        EXPECT_TRUE(logs.Contains("version update cur " + std::string(GameVersion) + " save 1.00.000"))
            << logs.Dump();
        EXPECT_TRUE(logs.Contains("新版本" + std::string(GameVersion) + "版本更新奖励:\n"));
        EXPECT_FALSE(logs.Contains("AwardEntity"));
        EXPECT_EQ(SaveMgr::GetString(PlayerDataKey::CurVersion), "1.00.000");

        // A start generator gone from the board: the report names it, and the new version is saved.
        MergeEntity* oven = nullptr;
        BoardScreenSession::Grid()->ForEachCell([&](MergeCell* cell) {
            if (MergeEntity* item = cell->GetEntity(); item && item->Id() == Oven && !oven) oven = item;
        });
        ASSERT_NE(oven, nullptr);
        const int level = oven->Level();
        oven->Destroy(false);
        s.Frames(2);
        logs.Clear();
        RaiseChain();
        s.Frames(3);
        EXPECT_TRUE(logs.Contains(fmt::format("AwardEntity Id {0}", Oven))) << logs.Dump();
        EXPECT_TRUE(logs.Contains(fmt::format("[0-{0}-{1}]", Oven, level)));
        EXPECT_EQ(SaveMgr::GetString(PlayerDataKey::CurVersion), GameVersion);
    }
}

TEST_F(PopChainInGameTest, HeldGeneratorsCountByTheValueOfTheirLevels) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    using Values = UIGamePopChain::ChainValues;
    struct Case {
        const char* name;
        std::vector<int> expectedLevels, heldLevels;
        std::vector<ForceAward> missing;
    };
    const Case cases[] = {
        {"two of level 1 make one of level 2", {2}, {1, 1}, {}},
        {"one of a higher level covers a lower one", {1}, {3}, {}},
        {"one of level 1 leaves one of level 1 missing", {2}, {1}, {{0, Oven, 1}}},
        {"the shortfall's bits name the items", {2, 0}, {1}, {{0, Oven, 0}, {0, Oven, 1}}},
        {"nothing held", {0, 4}, {}, {{0, Oven, 0}, {0, Oven, 4}}},
    };
    for (const Case& c : cases) {
        Values expected, held;
        for (int level : c.expectedLevels)
            UIGamePopChain::AddChainValue(expected, Oven, level, 1);
        for (int level : c.heldLevels)
            UIGamePopChain::AddChainValue(held, Oven, level, 1);
        EXPECT_EQ(UIGamePopChain::MissingItems(expected, held), c.missing) << c.name;
    }
    // Only upgrade chains count; a bad level adds nothing.
    Values values;
    UIGamePopChain::AddChainValue(values, 1001, 2, 1);
    UIGamePopChain::AddChainValue(values, Oven, 40, 1);
    UIGamePopChain::AddChainValue(values, Oven, -1, 1);
    EXPECT_FALSE(values.contains(1001));
    EXPECT_EQ(values[Oven], 0u);

    // Two level-1 ovens put on the board add the value of one of level 2.
    Values expected;
    UIGamePopChain::AddChainValue(expected, Oven, 2, 1);
    const auto held = [&expected] {
        const Values present = UIGamePopChain::PresentChainValues(expected);
        return present.contains(Oven) ? present.at(Oven) : 0u;
    };
    const std::uint32_t before = held();
    std::vector<MergeCell*> free;
    BoardScreenSession::Grid()->ForEachCell([&](MergeCell* cell) {
        if (cell->IsFree() && free.size() < 2) free.push_back(cell);
    });
    ASSERT_EQ(free.size(), 2u);
    for (MergeCell* cell : free) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(Oven);
        info.set_lv(1);
        ASSERT_NE(BoardScreenSession::Grid()->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0),
                  nullptr);
    }
    EXPECT_EQ(held() - before, expected.at(Oven));
}

// Pictures of the forced awards as the pop chain opens them over the board, with the game's fonts and texts.
// They go to $MERGE_UI_SHOT_DIR, else ./ui-shots: pop-chain-force-awards-en.png, -zh.png.
class PopChainShotTest : public PopChainInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PopChainShotTest, TheForcedAwardsOverTheBoard) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession::Options options = Options();
    options.lang = lang;
    options.pictures = true;
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    EndGrowthWithAwards();
    SaveMgr::SetInt(PlayerDataKey::GrowUpActivityLevel, 9);
    SaveMgr::SetInt(PlayerDataKey::HasPopGrowUpAfterActivity, 1);
    RaiseChain();
    s.RunFor(1.0);
    ASSERT_TRUE(IsOpen(UIId::ForceAwards));
    EXPECT_TRUE(s.Shot(shots / ("pop-chain-force-awards-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, PopChainShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
