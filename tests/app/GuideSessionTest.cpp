// The guide in the whole game from a fresh data folder, played through the real input path: a player who only
// drags and taps where the guide's hand points (and claims the orders it leads to) goes through the first groups
// in order, the save holds the progress after each group, and a restart resumes where the guide left off. The
// run is printed as a timeline (game seconds at each step, level and coins at the end). The guide screen is a
// small test screen that keeps what it was opened with.
#include "tests/app/BoardScreenSession.h"
#include "tests/guide/GuideTestScreen.h"

#include "board/MergeEntity.h"
#include "core/RoutineTask.h"
#include "engine/canvas/Button.h"
#include "engine/scene/Node.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/canvas/UiRect.h"
#include "guide/GuideMgr.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

class GuideSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = Engine::Testing::MakeTempDir("merge-guide-session");
        assets = MakeGuideTestAssets();
    }
    void TearDown() override {
        UnregisterGuideTestScreen();
        std::error_code ec;
        fs::remove_all(data, ec);
        fs::remove_all(assets, ec);
    }
    BoardScreenSession::Options Options() const {
        BoardScreenSession::Options options{data, "en", false};
        options.guide = true;
        options.assets = assets;
        options.beforeStart = [](Engine::Context& ctx) { RegisterGuideTestScreen(ctx); };
        return options;
    }

    // Plays what the guide points at until the step `until` is completed (at most `seconds` of game time):
    // a drag along the hand of a merge, a tap where the hand of a touch taps. Notes when each step ends.
    bool PlayUntil(BoardScreenSession& s, int until, double seconds = 60) {
        const double end = s.Ctx().clock->GameTime() + seconds;
        while (!GuideMgr::Instance().IsGuideCompleted(until) && s.Ctx().clock->GameTime() < end) {
            Note(s);
            if (handled < OpenedGuides().size() && UIMgr::Instance().IsOpen(UIId::Guide)) {
                const GuideParam param = OpenedGuides()[handled++];
                const Engine::Vec2 from(param.handFrom.x, param.handFrom.y);
                switch (param.kind) {
                case GuideKind::EntityMerge:
                    s.Drag(from, Engine::Vec2(param.handTo.x, param.handTo.y));
                    break;
                case GuideKind::EntityTouch:
                    s.Tap(from);
                    break;
                case GuideKind::UI:
                    // As the guide screen does on a tap in its hole: the element pointed at is pressed (the test
                    // screen has no veil, so the tap reaches it) and the screen closes.
                    if (Engine::UiRect* target = param.target.Get())
                        s.Tap(target->LocalToScreen(target->LocalRect().Center()));
                    UIMgr::Instance().Close(UIId::Guide);
                    break;
                case GuideKind::Building:
                    s.Tap(Engine::Vec2((param.areaTopLeft.x + param.areaBottomRight.x) / 2,
                                       (param.areaTopLeft.y + param.areaBottomRight.y) / 2));
                    UIMgr::Instance().Close(UIId::Guide);
                    break;
                case GuideKind::Dialog:
                case GuideKind::None:
                    // The end of the conversation closes the screen.
                    UIMgr::Instance().Close(UIId::Guide);
                    break;
                }
            }
            s.Frames(1);
        }
        Note(s);
        return GuideMgr::Instance().IsGuideCompleted(until);
    }
    void Note(BoardScreenSession& s) {
        for (int id = 100001; id <= 100021; ++id)
            if (GuideMgr::Instance().IsGuideCompleted(id) && !noted.contains(id)) {
                noted.insert(id);
                timeline.push_back({session, id, s.Ctx().clock->GameTime()});
            }
    }
    // Claims the order through its node's claim button, once its items lie on the board; true once it is handed in.
    static bool ClaimOrder(BoardScreenSession& s, int orderId) {
        auto current = [orderId] {
            const auto& orders = PlayerDataMgr::GetOrders("");
            return std::any_of(orders.begin(), orders.end(), [orderId](const MergeOrderData& o) { return o.ID == orderId; });
        };
        if (!current()) return true; // the guide's order step handed it in
        for (int i = 0; i < 120; ++i) {
            for (UIGameOrderNodeWidget* node : BoardScreenSession::View()->OrderNodes()) {
                if (!node || node->GetOrderId() != orderId || node->State != OrderState::Finish || !node->ClaimBtn())
                    continue;
                Engine::UiRect* rect = node->ClaimBtn()->GetNode()->GetOrAdd<Engine::UiRect>();
                s.Tap(rect->LocalToScreen(rect->LocalRect().Center()));
                for (int j = 0; j < 300 && current(); ++j)
                    s.Frames(1);
                return !current();
            }
            s.Frames(1);
        }
        return false;
    }
    // Between the guide's groups the player plays freely: the order's demands are put on free cells.
    static void PlaceDemands(int orderId) {
        const MergeProto::MergeOrderConfig* order = MergeGameMgr::Instance().FindOrderConfig(orderId);
        ASSERT_NE(order, nullptr) << orderId;
        MergeGrid* grid = BoardScreenSession::Grid();
        for (const auto& demand : order->demands())
            for (int i = 0; i < std::max(1, demand.count()); ++i) {
                MergeCell* cell = grid->FindFreeCellNear(nullptr);
                ASSERT_NE(cell, nullptr);
                MergeProto::MergeSpawnInfoConfig info;
                info.set_id(demand.id());
                info.set_lv(demand.lv());
                ASSERT_NE(grid->SpawnAt(info, cell->X(), cell->Y(), EntityCreateReason::Debug, 0), nullptr);
            }
        MergeGameMgr::Instance().RequestOrderCheck();
    }
    static std::string Saved(Key key) { return SaveMgr::GetString(key); }

    fs::path data, assets;
    std::size_t handled = 0;
    std::set<int> noted;
    // (session, step, game seconds of that session) at the end of each step; a restart begins a session.
    struct Entry {
        int session;
        int step;
        double at;
    };
    std::vector<Entry> timeline;
    int session = 1;
};

TEST_F(GuideSessionTest, TheFirstGroupsArePlayedWhereTheHandPointsAndKeptAcrossRestarts) {
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // Group 1: the dialogue, two merges (flour, then dough), the order, the reward, the star.
        ASSERT_TRUE(PlayUntil(s, 100006));
        EXPECT_TRUE(GuideMgr::Instance().IsGroupCompleted(1));
        EXPECT_EQ(SaveMgr::GetInt(Key::NewCurGuideGroup), 0);
        EXPECT_EQ(Saved(Key::NewCompleteGuideGroup), "1");
        std::vector<std::string> merges;
        for (const GuideParam& param : OpenedGuides())
            if (param.kind == GuideKind::EntityMerge) merges.push_back(param.text);
        EXPECT_EQ(merges, (std::vector<std::string>{"guide_100002", "guide_100003"}));

        // The first order, then group 2 in part: the oven is selected and bakes once.
        ASSERT_TRUE(ClaimOrder(s, 90001));
        ASSERT_TRUE(PlayUntil(s, 100008));
        EXPECT_EQ(SaveMgr::GetInt(Key::NewCurGuideGroup), 2);
    }
    {
        // A restart in group 2 replays it from its reset id (the oven step again); group 1 stays done.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        handled = 0;
        session = 2;
        // The replayed steps are noted again.
        for (int id = 100007; id <= 100010; ++id)
            noted.erase(id);
        s.Frames(5);
        EXPECT_FALSE(GuideMgr::Instance().IsGuideCompleted(100007)) << "replayed from the reset id";
        EXPECT_TRUE(GuideMgr::Instance().IsGuideCompleted(100002));
        ASSERT_TRUE(PlayUntil(s, 100010));
        EXPECT_TRUE(GuideMgr::Instance().IsGroupCompleted(2));
        EXPECT_EQ(Saved(Key::NewCompleteGuideGroup), "1,2");
        EXPECT_FALSE(GuideMgr::Instance().IsGuiding());
        EXPECT_FALSE(MergeGameMgr::Instance().HasGuideEntities());
        EXPECT_FALSE(MergeGameMgr::Instance().dragLocked);

        // Group 3 waits for order 90005, which follows 90003: the player hands in 90002 and 90003; the group's
        // action shows the bag, and its step is played where the hand points.
        EXPECT_EQ(SaveMgr::GetInt(Key::UnlockInventoryEntry), 0);
        for (int order : {90002, 90003}) {
            PlaceDemands(order);
            ASSERT_TRUE(ClaimOrder(s, order)) << order;
        }
        ASSERT_TRUE(PlayUntil(s, 100011));
        EXPECT_EQ(SaveMgr::GetInt(Key::UnlockInventoryEntry), 1);
        EXPECT_TRUE(Saved(Key::NewCompleteGuideGroup).starts_with("1,2,3")) << Saved(Key::NewCompleteGuideGroup);
        EXPECT_EQ(BoardScreenSession::Grid()->Inventory().size(), 1u) << "the sand dollar is in the bag";

        std::fprintf(stderr, "guide timeline (session, game seconds of the session at the end of each step):\n");
        for (const Entry& e : timeline)
            std::fprintf(stderr, "  %d %6.1f s  step %d\n", e.session, e.at, e.step);
        std::fprintf(stderr, "  level %d, coins %d\n", SaveMgr::GetInt(Key::CurLevel),
                    PropMgr::Instance().GetProp(PropType::Money));
    }
    {
        // A further restart runs none of the finished groups again.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        s.Frames(30);
        for (const GuideParam& param : OpenedGuides())
            EXPECT_TRUE(param.text.empty() || param.text > "guide_100011") << param.text;
        for (int group : {1, 2, 3})
            EXPECT_TRUE(GuideMgr::Instance().IsGroupCompleted(group)) << group;
    }
}

// The bag step on the board screen: the hand runs from the item to the bag button, a drop anywhere else sends the
// item back and shows the guide again, and the drop on the bag ends the step with the item in the inventory.
TEST_F(GuideSessionTest, TheBagStepEndsWhenTheItemIsDroppedOnTheBag) {
    BoardScreenSession::Options options = Options();
    options.guide = false;
    BoardScreenSession s(options);
    ASSERT_TRUE(s.Ready());
    GuideMgr::Instance().RunTriggerAction(static_cast<int>(GuideTriggerAction::OpenInventory), "");
    s.Frames(10);
    Engine::Button* bag = BoardScreenSession::View()->BagBtn();
    ASSERT_TRUE(bag && bag->GetNode()->IsActiveInTree()) << "the unlock shows the bag button";

    MergeProto::MergeGuide guide;
    guide.set_id(100011);
    guide.set_guideaction(17);
    guide.set_guideparam("1007-1");
    guide.set_force(true);
    MergeGrid* grid = BoardScreenSession::Grid();
    MergeCell* free = grid->FindFreeCellNear(nullptr);
    ASSERT_NE(free, nullptr);
    MergeProto::MergeSpawnInfoConfig info;
    info.set_id(1007);
    MergeEntity* dollar = grid->SpawnAt(info, free->X(), free->Y(), EntityCreateReason::Debug, 0);
    ASSERT_NE(dollar, nullptr);
    const std::size_t inventory = grid->Inventory().size();
    Engine::RoutineHandle step =
        RoutineHost::Instance()->Start(Engine::LifetimeToken::Forever(), GuideMgr::Instance().RunBagStep(guide));
    s.Frames(2);
    ASSERT_TRUE(step.IsRunning());
    ASSERT_EQ(OpenedGuides().size(), 1u);
    const GuideParam first = OpenedGuides()[0];
    EXPECT_EQ(first.kind, GuideKind::EntityMerge);
    EXPECT_TRUE(MergeGameMgr::Instance().dropLocked);
    EXPECT_TRUE(MergeGameMgr::Instance().tapLocked);

    // Dropped on the board it goes back, and the guide shows again.
    const Engine::Vec2 from(first.handFrom.x, first.handFrom.y);
    s.Drag(from, BoardScreenSession::CellPoint(grid->FindFreeCellNear(free)));
    s.Frames(5);
    EXPECT_TRUE(step.IsRunning());
    EXPECT_EQ(dollar->Cell(), free);
    EXPECT_EQ(OpenedGuides().size(), 2u);

    s.Drag(from, Engine::Vec2(first.handTo.x, first.handTo.y));
    s.Frames(5);
    EXPECT_FALSE(step.IsRunning());
    EXPECT_EQ(grid->Inventory().size(), inventory + 1);
    EXPECT_FALSE(MergeGameMgr::Instance().dropLocked);
    EXPECT_FALSE(MergeGameMgr::Instance().tapLocked);
    EXPECT_FALSE(MergeGameMgr::Instance().HasGuideEntities());
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Guide));
}

} // namespace
} // namespace Game::Testing
