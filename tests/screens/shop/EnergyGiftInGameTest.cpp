// The energy gift ladder and the gift box in the whole game, through the real input path: the ladder opened
// from the town map's button and claimed gift by gift (free gifts with a tap, video gifts with the sandbox
// advert), a tap on a later gift giving the notice and nothing else, a video this screen did not start paying
// nothing, the last gifts claimed without the window moving, and the ladder starting again from the first gift
// when midnight passes while it is open. The gift box flies in, grants its contents once on the open tap and
// closes on continue. Pictures in English and Chinese go to $MERGE_UI_SHOT_DIR, else ./ui-shots:
// energy-gift-{fresh,midway,done}-{en,zh}.png, gift-box-{closed,revealed}-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "app/PlayScript.h"
#include "board/MergeTouchInput.h"
#include "board/timed/EnergyGiftMgr.h"
#include "core/GameClock.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataKey.h"
#include "engine/base/Log.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/map/UIMainView.h"
#include "screens/shop/UIEnergyGiftView.h"
#include "screens/shop/UIGiftBoxView.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/desktop/SandboxStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Engine::Vec2;

int Energy() {
    return PropMgr::Instance().GetProp(ResourceType::Energy);
}
int Diamonds() {
    return PropMgr::Instance().GetProp(ResourceType::Diamond);
}
int CacheSize() {
    const auto* cache = MergeGameMgr::Instance().GetCache();
    return cache ? static_cast<int>(cache->size()) : 0;
}
UIEnergyGiftView* Ladder() {
    return UIMgr::Instance().GetView<UIEnergyGiftView>(UIId::EnergyGift);
}
UIGiftBoxView* Box() {
    return UIMgr::Instance().GetView<UIGiftBoxView>(UIId::GiftBox);
}
// The gifts the window shows, in slot order.
std::vector<int> Shown() {
    std::vector<int> stages;
    if (UIEnergyGiftView* view = Ladder())
        for (UIEnergyGiftNodeWidget* node : view->Nodes())
            stages.push_back(node ? node->Stage() : -1);
    return stages;
}
std::vector<int> Window(int first) {
    std::vector<int> stages;
    for (int i = 0; i < UIEnergyGiftView::WindowSize; ++i)
        stages.push_back(first + i);
    return stages;
}
UIEnergyGiftNodeWidget* NodeOf(int stage) {
    if (UIEnergyGiftView* view = Ladder())
        for (UIEnergyGiftNodeWidget* node : view->Nodes())
            if (node && node->Stage() == stage) return node;
    return nullptr;
}
bool Shows(Engine::Node* node) {
    return node && node->IsActiveInTree();
}
void ClaimAll(int before) {
    for (int i = 0; i < before; ++i)
        PlayerDataMgr::SetEnergyGiftState(i, EnergyGiftMgr::Claimed);
}

class EnergyGiftInGameTest : public SessionFixture<> {
protected:
    EnergyGiftInGameTest() : SessionFixture("merge-energy-gift") {}
    void SetUp() override {
        SessionFixture::SetUp();
        AnalyticsMgr::VideoFinishTimes.clear();
    }
    void TearDown() override {
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    // A tap on the gift's button (free or video), run until its claim has played.
    static bool TapGift(BoardScreenSession& s, int stage) {
        UIEnergyGiftNodeWidget* node = NodeOf(stage);
        if (!node) return false;
        Engine::Node* button = Shows(node->GetBtn()) ? node->GetBtn() : node->AdBtn();
        if (!s.TapNode(button)) return false;
        s.RunFor(0.2);
        return true;
    }
    // The end of a rewarded video of the gifts' placement, as the advert flow reports it.
    static void VideoOver(BoardScreenSession& s, VideoAdSource source) {
        ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::energygift, source));
        s.Frames(5);
    }
    static void UntilSettled(BoardScreenSession& s) {
        for (int i = 0; i < 600 && Ladder() && Ladder()->Animating(); ++i)
            s.Frames(1);
        s.Frames(2);
    }
    // A free gift tapped and its claim played to the end.
    static void ClaimFree(BoardScreenSession& s, int stage) {
        ASSERT_TRUE(TapGift(s, stage));
        UntilSettled(s);
    }
    // A video gift tapped and the sandbox advert watched to its end.
    static void ClaimByVideo(BoardScreenSession& s, int stage) {
        ASSERT_TRUE(TapGift(s, stage));
        EXPECT_EQ(Ladder()->VideoStage(), stage);
        s.RunFor(6.5);
        UntilSettled(s);
    }
};

TEST_F(EnergyGiftInGameTest, TheTemplatesHaveEveryBoundElement) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    for (auto templates : {EnergyGiftTemplates(), GiftBoxTemplates()})
        for (const UIBoundTemplate& bound : templates) {
            for (const auto& problem : s.Ctx().templates->Validate(bound.templateName))
                ADD_FAILURE() << bound.templateName << ": " << problem;
            ExpectBoundPaths(*s.Ctx().templates, bound);
        }
}

TEST_F(EnergyGiftInGameTest, TheLadderFromTheMapIsClaimedInOrderFreeAndByVideo) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.TapMapButton());
    for (int i = 0; i < 900 && !(UIMgr::Instance().IsOpen(UIId::Main) && !SceneSwitcher::IsSwitching()); ++i)
        s.Frames(1);
    s.RunFor(1.5);
    auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_NE(map, nullptr);
    const int boardBlocks = MergeTouchInput::Instance().BlockCount();
    ASSERT_TRUE(s.TapNode(map->EnergyGiftBtn()->GetNode()));
    s.RunFor(0.8);
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::EnergyGift)) << "the map's button opens the ladder";
    EXPECT_EQ(Shown(), Window(0));
    EXPECT_FALSE(Shows(NodeOf(0)->LockGo()));
    EXPECT_TRUE(Shows(NodeOf(1)->LockGo()));
    EXPECT_TRUE(Shows(NodeOf(2)->AdBtn()) && Shows(NodeOf(2)->AdMark()) && !Shows(NodeOf(2)->GetBtn()));

    // A later gift's button under its lock only tells the order.
    const int energy = Energy(), diamonds = Diamonds(), cache = CacheSize();
    {
        Engine::LogCapture logs;
        ASSERT_TRUE(TapGift(s, 1));
        ASSERT_TRUE(TapGift(s, 2));
        EXPECT_TRUE(logs.Contains("notice EnergyGiftWrongStage"));
        EXPECT_EQ(Ladder()->VideoStage(), -1) << "no video for a later gift";
    }
    s.RunFor(6.5);
    EXPECT_EQ(Energy(), energy);
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 0);

    // Free gifts with a tap: each pays once and the window moves on by one.
    ClaimFree(s, 0);
    EXPECT_EQ(Energy(), energy + 5);
    EXPECT_EQ(Shown(), Window(1));
    EXPECT_FALSE(Shows(NodeOf(1)->LockGo())) << "the next gift is open";
    ClaimFree(s, 1);
    EXPECT_EQ(Energy(), energy + 15);
    EXPECT_EQ(Shown(), Window(2));

    // A video that another place played ends with the gift's placement: it pays nothing here.
    VideoOver(s, VideoAdSource::Shop);
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 2);

    // The video gift: paid once when the advert this screen started is watched.
    ClaimByVideo(s, 2);
    EXPECT_EQ(Diamonds(), diamonds + 4);
    EXPECT_EQ(Energy(), energy + 35);
    EXPECT_EQ(Shown(), Window(3));
    VideoOver(s, VideoAdSource::EnergyGift);
    EXPECT_EQ(Diamonds(), diamonds + 4) << "a second end of the same video pays nothing";
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 3);

    // An item gift goes into the board's cache.
    ClaimFree(s, 3);
    EXPECT_EQ(CacheSize(), cache + 1);
    EXPECT_EQ(Shown(), Window(4));
    EXPECT_TRUE(Shows(NodeOf(4)->Awards()[0]->Info()->GetNode())) << "an item has its info button";
    EXPECT_FALSE(Shows(NodeOf(5)->Awards()[0]->Info()->GetNode())) << "a resource has none";

    // A skipped advert pays nothing and leaves the gift to claim.
    ClaimFree(s, 4);
    ASSERT_TRUE(TapGift(s, 5));
    EXPECT_EQ(Ladder()->VideoStage(), 5);
    s.Tap(SandboxPoints::Skip);
    s.Frames(3);
    EXPECT_EQ(Ladder()->VideoStage(), -1);
    s.RunFor(6.5);
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 5);
    EXPECT_EQ(Diamonds(), diamonds + 4);

    // Closed, the board takes touches again.
    ASSERT_TRUE(s.TapNode(Ladder()->CloseBtn()));
    s.RunFor(0.8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::EnergyGift));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks);
}

// The day's advert allowance for the ladder covers all of its video gifts, so a player can finish it.
TEST_F(EnergyGiftInGameTest, TheDaysVideoAllowanceCoversEveryVideoGift) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    int videos = 0;
    for (int i = 0; i < EnergyGiftMgr::Instance().GetGiftCount(); ++i)
        videos += EnergyGiftMgr::Instance().GetGift(i).NeedsVideo() ? 1 : 0;
    ASSERT_GT(videos, 0);
    const auto& max = OnlineParamMgr::VideoMax();
    const auto it = max.find(AdPlacement::energygift);
    ASSERT_NE(it, max.end());
    EXPECT_TRUE(it->second == 0 || it->second >= videos) << it->second << " videos a day for " << videos << " gifts";
}

TEST_F(EnergyGiftInGameTest, TheLastGiftsAreClaimedInPlaceAndThenAllShowTheirMarks) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ClaimAll(10);
    ASSERT_TRUE(s.OpenScreen(UIId::EnergyGift));
    EXPECT_EQ(Shown(), Window(9)) << "the window stops at the last six";
    EXPECT_TRUE(Shows(NodeOf(9)->CompleteGo()));
    const int energy = Energy(), cache = CacheSize();
    ClaimFree(s, 10);
    ClaimFree(s, 12);
    ClaimFree(s, 13);
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 11) << "gift 12 is later than 11 and stays unpaid";
    ClaimByVideo(s, 11);
    ClaimFree(s, 12);
    ClaimFree(s, 13);
    EXPECT_EQ(Shown(), Window(9));
    ClaimByVideo(s, 14);
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), -1);
    EXPECT_EQ(CacheSize(), cache + 3) << "gifts 10, 12 and 14 are items";
    EXPECT_EQ(Energy(), energy + 25 + 10);
    EXPECT_EQ(Shown(), Window(9));
    for (int stage = 9; stage < 15; ++stage) {
        SCOPED_TRACE(stage);
        UIEnergyGiftNodeWidget* node = NodeOf(stage);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(Shows(node->CompleteGo()));
        EXPECT_FALSE(Shows(node->GetBtn()) || Shows(node->AdBtn()) || Shows(node->LockGo()));
    }

    // With every gift claimed a video of the gift's placement changes nothing.
    VideoOver(s, VideoAdSource::EnergyGift);
    EXPECT_EQ(CacheSize(), cache + 3);
}

TEST_F(EnergyGiftInGameTest, AfterMidnightTheOpenLadderShowsAndPaysTheNewDayFromTheFirstGift) {
    BoardScreenSession::Options options = Options();
    options.beforeStart = [](Engine::Context& ctx) {
        InstallScriptedClock(ctx, *ParseClockStart("2027-01-05T23:59:20"));
    };
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.OpenScreen(UIId::EnergyGift));
    ClaimFree(s, 0);
    ClaimFree(s, 1);
    ASSERT_EQ(Shown(), Window(2));
    EXPECT_EQ(Ladder()->TimeLeftTxt()->Text().substr(0, 3), "0m ") << Ladder()->TimeLeftTxt()->Text();

    // The video of gift 2 starts before midnight and ends after it: the old day's gift is not paid.
    const double left = GameClock::TodayAt(0, 0, 0).AddDays(1).SecondsSince(GameClock::Now());
    ASSERT_GT(left, 3.0);
    s.RunFor(left - 2.0);
    const int energy = Energy(), diamonds = Diamonds();
    ASSERT_TRUE(TapGift(s, 2));
    ASSERT_EQ(Ladder()->VideoStage(), 2);
    s.RunFor(6.5);
    UntilSettled(s);
    EXPECT_EQ(Diamonds(), diamonds);
    EXPECT_EQ(Energy(), energy);

    // The new day: the window is back at the first gift, open, and the countdown runs to the next midnight.
    EXPECT_EQ(Shown(), Window(0));
    EXPECT_EQ(EnergyGiftMgr::Instance().NextGift(), 0);
    EXPECT_FALSE(Shows(NodeOf(0)->LockGo()));
    EXPECT_FALSE(Shows(NodeOf(0)->CompleteGo()));
    EXPECT_EQ(Ladder()->TimeLeftTxt()->Text().substr(0, 4), "23h ") << Ladder()->TimeLeftTxt()->Text();
    ClaimFree(s, 0);
    EXPECT_EQ(Energy(), energy + 5);
    EXPECT_EQ(Shown(), Window(1));
}

// --- the gift box ---

TEST_F(EnergyGiftInGameTest, TheBoxFliesInOnACurveThatDipsBelowItsWay) {
    struct Case {
        Vec2 start;
        float t;
        Vec2 point;
    };
    const Case cases[] = {
        {{0, 0}, 0.f, {0, 0}},           {{0, 0}, 0.5f, {0, -150}},        {{0, 0}, 1.f, {0, 0}},
        {{-200, 400}, 0.f, {-200, 400}}, {{-200, 400}, 0.5f, {-100, 150}}, {{-200, 400}, 1.f, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 p = UIGiftBoxView::FlightPoint(c.start, c.t);
        EXPECT_NEAR(p.x, c.point.x, 1e-3f) << c.start.x << "," << c.start.y << " at " << c.t;
        EXPECT_NEAR(p.y, c.point.y, 1e-3f) << c.start.x << "," << c.start.y << " at " << c.t;
    }
}

TEST_F(EnergyGiftInGameTest, TheGiftBoxOpensGrantsItsContentsOnceAndCloses) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    const std::vector<MergeGiftAward> contents{{true, static_cast<int>(ResourceType::Diamond), 0, 20},
                                               {false, 1024, 0, 1}};
    const int diamonds = Diamonds(), cache = CacheSize();
    const int boardBlocks = MergeTouchInput::Instance().BlockCount();
    // From the middle of the top edge of the screen.
    ASSERT_TRUE(s.OpenScreen(UIId::GiftBox, Args(Engine::Vec3{360, 1280, 0}, contents)));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks + 1) << "taps on the box do not reach the board";
    EXPECT_NEAR(Box()->StartPoint().x, 0, 1);
    EXPECT_NEAR(Box()->StartPoint().y, 640, 1);
    EXPECT_NEAR(Box()->BoxRect()->AnchorPos().y, 0, 1) << "the box has landed in the middle";
    ASSERT_TRUE(Shows(Box()->ClaimGo()));
    EXPECT_FALSE(Shows(Box()->ContinueGo()));
    EXPECT_EQ(Diamonds(), diamonds) << "nothing before the box is opened";

    ASSERT_TRUE(s.TapNode(Box()->ClaimGo()));
    EXPECT_EQ(Diamonds(), diamonds + 20);
    EXPECT_EQ(CacheSize(), cache + 1);
    s.Tap({360, 640});
    s.RunFor(1.2);
    ASSERT_EQ(Box()->AwardNodes().size(), 2u);
    EXPECT_EQ(Box()->AwardNodes()[0]->Count()->Text(), "+20");
    EXPECT_EQ(Box()->AwardNodes()[1]->Count()->Text(), "x1");
    ASSERT_TRUE(Shows(Box()->ContinueGo()));
    s.Tap({360, 640});
    s.RunFor(0.8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GiftBox));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), boardBlocks);
    EXPECT_EQ(Diamonds(), diamonds + 20) << "granted once";
    EXPECT_EQ(CacheSize(), cache + 1);

    // Without contents it reveals nothing and offers to continue at once.
    ASSERT_TRUE(s.OpenScreen(UIId::GiftBox));
    EXPECT_NEAR(Box()->StartPoint().x, -360, 1) << "from the bottom-left corner";
    ASSERT_TRUE(s.TapNode(Box()->ClaimGo()));
    s.RunFor(0.3);
    EXPECT_TRUE(Box()->AwardNodes().empty());
    ASSERT_TRUE(s.TapNode(Box()->ContinueGo()));
    s.RunFor(0.8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GiftBox));

    // A box closed by other means before it was opened still grants its contents, once.
    ASSERT_TRUE(s.OpenScreen(UIId::GiftBox, Args(Engine::Vec3{360, 640, 0}, contents)));
    UIMgr::Instance().Close(UIId::GiftBox);
    s.RunFor(0.8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::GiftBox));
    EXPECT_EQ(Diamonds(), diamonds + 40);
    EXPECT_EQ(CacheSize(), cache + 2);
}

// --- pictures ---

class EnergyGiftShotTest : public EnergyGiftInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnergyGiftShotTest, TheLadderAndTheGiftBox) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.OpenScreen(UIId::EnergyGift));
    s.RunFor(1.1);
    EXPECT_TRUE(s.Shot(shots / ("energy-gift-fresh-" + lang + ".png")));
    UIMgr::Instance().Close(UIId::EnergyGift);
    s.RunFor(0.8);

    ClaimAll(3);
    ASSERT_TRUE(s.OpenScreen(UIId::EnergyGift));
    ClaimFree(s, 3);
    s.RunFor(1.1);
    EXPECT_TRUE(s.Shot(shots / ("energy-gift-midway-" + lang + ".png")));
    UIMgr::Instance().Close(UIId::EnergyGift);
    s.RunFor(0.8);

    ClaimAll(EnergyGiftMgr::GiftCount);
    ASSERT_TRUE(s.OpenScreen(UIId::EnergyGift));
    s.RunFor(1.1);
    EXPECT_TRUE(s.Shot(shots / ("energy-gift-done-" + lang + ".png")));
    UIMgr::Instance().Close(UIId::EnergyGift);
    s.RunFor(0.8);

    const std::vector<MergeGiftAward> contents{{true, static_cast<int>(ResourceType::Diamond), 0, 20},
                                               {true, static_cast<int>(ResourceType::Energy), 0, 50},
                                               {false, 1024, 0, 1}};
    ASSERT_TRUE(s.OpenScreen(UIId::GiftBox, Args(Engine::Vec3{600, 1100, 0}, contents)));
    s.RunFor(0.5);
    EXPECT_TRUE(s.Shot(shots / ("gift-box-closed-" + lang + ".png")));
    ASSERT_TRUE(s.TapNode(Box()->ClaimGo()));
    s.RunFor(1.2);
    EXPECT_TRUE(s.Shot(shots / ("gift-box-revealed-" + lang + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Languages, EnergyGiftShotTest, ::testing::Values("en", "zh"));

} // namespace
} // namespace Game::Testing
