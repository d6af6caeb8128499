// The guide in the whole game from a fresh data folder, played through the real input path: a player who only
// drags and taps where the real guide screen points (and, between the guide's groups, makes and hands in the
// orders that lead to the next group by tapping generators and merging) goes through groups 1 to 4 in order;
// the save on disk holds the progress after each group; restarts in the middle of group 1 and of group 4 resume
// at the group's reset step; no error is logged. The run is printed, and written next to the tests, as a
// timeline: game seconds at the start and the end of each step, then the level and the coins.
#include "tests/app/SessionFixture.h"
#include "tests/guide/GuideTestScreen.h"

#include "board/MergeEntity.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/EnumNames.h"
#include "core/config/ConfigMgr.h"
#include "engine/base/Log.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/PrefStore.h"
#include "engine/scene/Node.h"
#include "guide/GuideMgr.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "screens/map/UILevelUpView.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UIGuideView.h"
#include "ui/UIGuideWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

// The test player's think time before each action, in game seconds.
constexpr double TapThink = 1.5;
constexpr double DragThink = 2.0;
constexpr double LineThink = 1.0;

// The real guide screen, keeping every GuideParam it was opened with.
std::vector<GuideParam>& RealOpened() {
    static std::vector<GuideParam> opened;
    return opened;
}
class RecordingGuideCtrl : public UIGuideCtrl {
public:
    void OnOpen(const EventArgs& args) override {
        if (const GuideParam* param = args.empty() ? nullptr : args[0].TryGet<GuideParam>())
            RealOpened().push_back(*param);
        UIGuideCtrl::OnOpen(args);
    }
};

// The generator that makes the first level of an order chain on the main board.
const std::map<int, int> GeneratorOf = {{1001, 1034}, {1002, 1042}};

class GuideSessionTest : public SessionFixture<> {
protected:
    GuideSessionTest() : SessionFixture("merge-guide-session") {}
    void SetUp() override {
        SessionFixture::SetUp();
        assets = MakeGuideTestAssets();
        timelineFile = fs::current_path() / "guide-session-timeline.txt";
    }
    void TearDown() override {
        UnregisterGuideTestScreen();
        UIControllers::Register<UIGuideCtrl>(UIId::Guide);
        RealOpened().clear();
        std::error_code ec;
        fs::remove_all(assets, ec);
        SessionFixture::TearDown();
    }
    // The game with its own guide screen; its controller notes what the screen was opened with.
    BoardScreenSession::Options Options() const {
        BoardScreenSession::Options options{data, "en", false};
        options.guide = true;
        options.beforeStart = [](Engine::Context&) {
            UIControllers::Register<RecordingGuideCtrl>(UIId::Guide);
            RealOpened().clear();
        };
        return options;
    }
    // The game with the small test screen in place of the guide screen.
    BoardScreenSession::Options TestScreenOptions() const {
        BoardScreenSession::Options options{data, "en", false};
        options.guide = true;
        options.assets = assets;
        options.beforeStart = [](Engine::Context& ctx) { RegisterGuideTestScreen(ctx); };
        return options;
    }

    // --- the clock and the timeline ---
    double Now(BoardScreenSession& s) const { return offset + s.Ctx().clock->GameTime(); }
    void Think(BoardScreenSession& s, double seconds) {
        s.RunFor(seconds);
        Note(s);
    }
    void Frames(BoardScreenSession& s, int n) {
        for (int i = 0; i < n; ++i) {
            s.Frames(1);
            Note(s);
        }
    }
    // The step the guide runs now: the first one of the current group not completed.
    static std::optional<int> RunningStep() {
        if (!GuideMgr::Instance().IsGuiding()) return std::nullopt;
        const auto* group = ConfigMgr::Instance().GetGuideGroup(GuideMgr::Instance().CurGroupId());
        if (!group) return std::nullopt;
        for (int id : group->guides())
            if (!GuideMgr::Instance().IsGuideCompleted(id)) return id;
        return std::nullopt;
    }
    void Note(BoardScreenSession& s) {
        if (const std::optional<int> id = RunningStep(); id && !started.contains(*id)) {
            started.insert(*id);
            timeline.push_back({session, *id, Now(s), -1});
        }
        for (Entry& e : timeline)
            if (e.end == -1 && GuideMgr::Instance().IsGuideCompleted(e.step)) e.end = Now(s);
    }
    // A restart: the game clock of the new session counts on from the old one's.
    void EndSession(BoardScreenSession& s) {
        Note(s);
        offset = Now(s);
        ++session;
        handled = 0;
        started.clear();
        for (Entry& e : timeline)
            if (e.end == -1) e.end = -2; // cut by the restart
    }

    // --- the player ---
    static Engine::Vec2 Flat(Engine::Vec3 p) { return {p.x, p.y}; }
    static std::optional<Engine::Vec2> Centre(const Engine::UiRect* rect) {
        Engine::Vec2 point;
        if (!rect || !GameUtil::ScreenPointOf(rect, point)) return std::nullopt;
        return point;
    }
    static bool GuideUp() {
        const UIControllerBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Guide);
        return ctrl && ctrl->isOpen && !ctrl->isBusy;
    }
    // Does what the guide screen opened last points at, once; false when there is nothing new to do.
    bool Act(BoardScreenSession& s) {
        if (handled >= RealOpened().size() || !GuideUp()) return false;
        const GuideParam param = RealOpened()[handled++];
        UIGuideView* view = UIMgr::Instance().GetView<UIGuideView>(UIId::Guide);
        if (!view) return false;
        switch (param.kind) {
        case GuideKind::EntityMerge:
            Think(s, DragThink);
            s.Drag(Flat(param.handFrom), Flat(param.handTo));
            break;
        case GuideKind::EntityTouch:
            Think(s, TapThink);
            s.Tap(Flat(param.handFrom));
            break;
        case GuideKind::UI: {
            Think(s, TapThink);
            // With an OK button only OK ends the step; else the tap goes on the pointed element (the guide
            // screen's own tap area lies over it and hands the press on).
            const Engine::UiRect* at = param.target.Get();
            if (param.okButton)
                if (UIGuideTextWidget* box = view->TextBox(); box && box->Root())
                    at = UIBindings::Find(box->Root()->GetNode(), GuideTextPaths::Ok)->GetOrAdd<Engine::UiRect>();
            const std::optional<Engine::Vec2> point = Centre(at);
            EXPECT_TRUE(point) << param.text << ": the pointed element is not on the screen";
            if (point) s.Tap(*point);
            break;
        }
        case GuideKind::Building:
            Think(s, TapThink);
            s.Tap({(param.areaTopLeft.x + param.areaBottomRight.x) / 2,
                   (param.areaTopLeft.y + param.areaBottomRight.y) / 2});
            break;
        case GuideKind::Dialog:
        case GuideKind::None: {
            // Tapped through a line at a time, each once it is typed out and read, until the conversation has
            // ended (the next step may open the screen again at once).
            for (int taps = 0; taps < 40; ++taps) {
                UICommonDialogWidget* dialog = view->Dialog();
                if (!dialog || !dialog->GetNode()->IsActiveInTree()) break;
                Engine::Node* area = dialog->ClickArea();
                const std::optional<Engine::Vec2> point = Centre(area ? area->GetOrAdd<Engine::UiRect>() : nullptr);
                if (!point) break;
                // The line is read once it is typed out.
                for (int f = 0; f < 600 && dialog->IsTyping(); ++f)
                    Frames(s, 1);
                Think(s, LineThink);
                s.Tap(*point);
            }
            break;
        }
        }
        Frames(s, 2);
        return true;
    }
    // The screens a building stage brings up on the map, answered as a player does: the level-up's button, the
    // building's dialogue line by line and then its close button, the finished building's confirm button.
    bool AnswerFollowUps(BoardScreenSession& s) {
        UIMgr& ui = UIMgr::Instance();
        auto ready = [&ui](UIId id) { return ui.IsOpen(id) && !ui.GetCtrl(id)->isBusy; };
        Engine::Button* press = nullptr;
        double think = TapThink;
        if (ready(UIId::LevelUp)) {
            press = ui.GetView<UILevelUpView>(UIId::LevelUp)->LevelUpBtn();
        } else if (ready(UIId::BuildingDialog)) {
            auto* dialog = ui.GetView<UIBuildingDialogView>(UIId::BuildingDialog);
            press = dialog->IsPlaying() ? dialog->NextBtn() : dialog->CloseBtn();
            if (dialog->IsPlaying()) think = LineThink;
        } else if (ready(UIId::BuildingFinish)) {
            press = ui.GetView<UIBuildingFinishView>(UIId::BuildingFinish)->ConfirmBtn();
        } else if (ready(UIId::BuildingInfo) && !GuideMgr::Instance().IsGuiding() && !ui.IsOpen(UIId::Guide)) {
            // The building's bubble with nothing guided on it: the player looks, then closes it.
            if (++idleInfoFrames < 180) return false;
            press = ui.GetView<UIBuildingInfoView>(UIId::BuildingInfo)->CloseBtn();
        }
        if (!ui.IsOpen(UIId::BuildingInfo)) idleInfoFrames = 0;
        const std::optional<Engine::Vec2> point =
            press ? Centre(press->GetNode()->GetOrAdd<Engine::UiRect>()) : std::nullopt;
        if (!point) return false;
        Think(s, think);
        s.Tap(*point);
        Frames(s, 2);
        return true;
    }
    // Plays what the guide points at until the step `until` is completed (at most `seconds` of game time).
    bool PlayUntil(BoardScreenSession& s, int until, double seconds = 120) {
        const double end = Now(s) + seconds;
        while (!GuideMgr::Instance().IsGuideCompleted(until) && Now(s) < end)
            if (!Act(s) && !AnswerFollowUps(s)) Frames(s, 1);
        Note(s);
        if (!GuideMgr::Instance().IsGuideCompleted(until)) {
            const std::optional<int> running = RunningStep();
            ADD_FAILURE() << "step " << until << " not reached; running " << (running ? *running : 0) << ", group "
                          << GuideMgr::Instance().CurGroupId() << ", guide screen "
                          << UIMgr::Instance().IsOpen(UIId::Guide) << ", screens opened " << RealOpened().size()
                          << ", handled " << handled << ", open:" << [] {
                              std::string names;
                              for (UIId id : UIMgr::Instance().CtrlOrder())
                                  if (UIMgr::Instance().IsOpen(id)) names += " " + std::string(EnumName(id));
                              return names;
                          }();
        }
        return GuideMgr::Instance().IsGuideCompleted(until);
    }

    // Free play between the guide's groups: makes the order's demands by tapping the generators and merging
    // pairs, then taps the order's claim button; true once the order is handed in.
    bool MakeAndClaim(BoardScreenSession& s, int orderId) {
        auto current = [orderId] {
            const auto& orders = PlayerDataMgr::GetOrders("");
            return std::any_of(orders.begin(), orders.end(), [orderId](const MergeOrderData& o) { return o.ID == orderId; });
        };
        const MergeProto::MergeOrderConfig* order = MergeGameMgr::Instance().FindOrderConfig(orderId);
        if (!order) return false;
        for (int action = 0; action < 200 && current(); ++action) {
            EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Guide)) << "a guide step came up in free play";
            if (UIGameOrderNodeWidget* node = BoardScreenSession::View()->FindOrderNode(orderId);
                node && node->State == OrderState::Finish && node->ClaimBtn()) {
                const std::optional<Engine::Vec2> claim = Centre(node->ClaimBtn()->GetNode()->GetOrAdd<Engine::UiRect>());
                if (!claim) return false;
                Think(s, TapThink);
                s.Tap(*claim);
                for (int j = 0; j < 300 && current(); ++j)
                    Frames(s, 1);
                continue;
            }
            bool acted = false;
            for (const auto& demand : order->demands()) {
                if (Free(demand.id(), demand.lv()).size() >= static_cast<std::size_t>(std::max(1, demand.count())))
                    continue;
                acted = Step(s, demand.id(), demand.lv());
                break;
            }
            if (!acted) Frames(s, 10); // the order strip has yet to see the items
        }
        return !current();
    }
    // Items of the board the player can use, in cell order.
    static std::vector<MergeEntity*> Free(int id, int level) {
        std::vector<MergeEntity*> found;
        BoardScreenSession::Grid()->ForEachUsableEntity(
            [&](MergeEntity* item) {
                if (item->Id() == id && item->Level() == level) found.push_back(item);
            },
            false, false);
        return found;
    }
    // One action towards an item of that level: the highest pair below it is merged, else the generator is tapped.
    bool Step(BoardScreenSession& s, int id, int level) {
        for (int l = level - 1; l >= 0; --l)
            if (const std::vector<MergeEntity*> pair = Free(id, l); pair.size() >= 2) {
                Think(s, DragThink);
                s.Drag(BoardScreenSession::CellPoint(pair[0]->Cell()), BoardScreenSession::CellPoint(pair[1]->Cell()));
                Frames(s, 10);
                return true;
            }
        const auto gen = GeneratorOf.find(id);
        if (gen == GeneratorOf.end()) return false;
        MergeEntity* generator = nullptr;
        BoardScreenSession::Grid()->ForEachUsableEntity(
            [&](MergeEntity* item) {
                if (!generator && item->Id() == gen->second) generator = item;
            },
            false, false);
        if (!generator) return false;
        Think(s, TapThink);
        s.Tap(BoardScreenSession::CellPoint(generator->Cell()));
        Frames(s, 20);
        return true;
    }

    // --- the save as a restart reads it: the preference file on disk ---
    struct SavedGuide {
        std::string steps, groups;
        int current = -1;
    };
    static SavedGuide OnDisk(BoardScreenSession& s) {
        s.Ctx().prefs->Flush();
        Engine::PrefStore disk;
        disk.Open(s.Ctx().prefs->Path());
        return {disk.ReadString("NewCompleteGuide"), disk.ReadString("NewCompleteGuideGroup"),
                disk.ReadInt("NewCurGuideGroup", -1)};
    }
    static std::set<int> Ints(const std::string& list) {
        std::set<int> out;
        std::stringstream in(list);
        for (std::string part; std::getline(in, part, ',');)
            if (!part.empty()) out.insert(std::stoi(part));
        return out;
    }
    static std::set<int> Range(int from, int to) {
        std::set<int> out;
        for (int i = from; i <= to; ++i)
            out.insert(i);
        return out;
    }
    // After a group has ended: its steps and every earlier group's are saved, and no group is current.
    static void ExpectSavedThrough(BoardScreenSession& s, int group, int lastStep) {
        const SavedGuide saved = OnDisk(s);
        const std::set<int> steps = Ints(saved.steps);
        for (int id : Range(100001, lastStep))
            EXPECT_TRUE(steps.contains(id)) << "group " << group << ": step " << id << " not saved: " << saved.steps;
        EXPECT_EQ(Ints(saved.groups), Range(1, group)) << saved.groups;
        // No group is current, or the next one, which began at once (a restart starts it over).
        EXPECT_TRUE(saved.current == 0 || saved.current == group + 1) << "group " << group << ": " << saved.current;
        if (saved.current != 0) return;
        EXPECT_FALSE(GuideMgr::Instance().IsGuiding());
        EXPECT_FALSE(MergeGameMgr::Instance().HasGuideEntities());
        EXPECT_FALSE(MergeGameMgr::Instance().dragLocked || MergeGameMgr::Instance().dropLocked ||
                     MergeGameMgr::Instance().tapLocked)
            << "a lock of the guide outlived group " << group;
    }

    void PrintTimeline(int level, int coins) {
        std::ostringstream out;
        out << "guide timeline (game seconds from the first start; restarts count on)\n"
            << "  session   start     end  step    kind name\n";
        char line[160];
        for (const Entry& e : timeline) {
            const MergeProto::MergeGuide* guide = ConfigMgr::Instance().GetGuide(e.step);
            char end[16];
            if (e.end >= 0)
                std::snprintf(end, sizeof end, "%7.1f", e.end);
            else
                std::snprintf(end, sizeof end, "%7s", "restart");
            std::snprintf(line, sizeof line, "  %7d %7.1f %s  %d  %2d   %s\n", e.session, e.start, end, e.step,
                          guide ? guide->guideaction() : 0, guide ? guide->name().c_str() : "?");
            out << line;
        }
        std::snprintf(line, sizeof line, "  at %.1f s: level %d, coins %d\n", offset, level, coins);
        out << line;
        std::fprintf(stderr, "%s", out.str().c_str());
        std::ofstream(timelineFile) << out.str();
    }

    fs::path assets, timelineFile;
    std::size_t handled = 0;
    int idleInfoFrames = 0;
    std::set<int> started;
    struct Entry {
        int session;
        int step;
        double start;
        double end; // -1 running, -2 cut by a restart
    };
    std::vector<Entry> timeline;
    int session = 1;
    double offset = 0;
};

TEST_F(GuideSessionTest, GroupsOneToFourArePlayedWhereTheGuidePointsAndResumeAfterRestarts) {
    Engine::LogCapture logs;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        // Group 1 up to the first order: the dialogue, the flour and the dough merged, the bun delivered.
        ASSERT_TRUE(PlayUntil(s, 100004));
        std::vector<std::string> merges;
        for (const GuideParam& param : RealOpened())
            if (param.kind == GuideKind::EntityMerge) merges.push_back(param.text);
        EXPECT_EQ(merges, (std::vector<std::string>{"guide_100002", "guide_100003"}));
        const SavedGuide saved = OnDisk(s);
        EXPECT_EQ(saved.current, 1);
        EXPECT_EQ(Ints(saved.steps), Range(100001, 100004));
        EXPECT_FALSE(MergeGameMgr::Instance().GetCache()->empty()) << "the order's reward waits in the cache";
        EndSession(s);
    }
    {
        // A restart in group 1 replays it from its reset step: the dialogue again; the merges and the order find
        // nothing left to do and end; the reward still waits in the cache and is pointed at.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_FALSE(GuideMgr::Instance().IsGuideCompleted(100001)) << "replayed from the reset step";
        ASSERT_TRUE(PlayUntil(s, 100006));
        EXPECT_TRUE(std::any_of(RealOpened().begin(), RealOpened().end(),
                                [](const GuideParam& p) { return p.kind == GuideKind::Dialog; }));
        EXPECT_TRUE(std::any_of(RealOpened().begin(), RealOpened().end(),
                                [](const GuideParam& p) { return p.text == "guide_100005"; }));
        EXPECT_TRUE(MergeGameMgr::Instance().GetCache()->empty());
        Frames(s, 5);
        ExpectSavedThrough(s, 1, 100006);

        // Group 2: the oven is selected, bakes twice, the two flours are merged.
        ASSERT_TRUE(PlayUntil(s, 100010));
        Frames(s, 5);
        ExpectSavedThrough(s, 2, 100010);

        // Group 3 waits for order 90005, which follows 90003: the player makes and hands in 90002 and 90003; the
        // group's action shows the bag, and the sand dollar is dragged into it.
        EXPECT_EQ(SaveMgr::GetInt(Key::UnlockInventoryEntry), 0);
        for (int order : {90002, 90003})
            ASSERT_TRUE(MakeAndClaim(s, order)) << order;
        ASSERT_TRUE(PlayUntil(s, 100011));
        EXPECT_EQ(SaveMgr::GetInt(Key::UnlockInventoryEntry), 1);
        EXPECT_EQ(BoardScreenSession::Grid()->Inventory().size(), 1u) << "the sand dollar is in the bag";
        Frames(s, 5);
        ExpectSavedThrough(s, 3, 100011);

        // Group 4 (order 90004 is current): the dialogue, the map button, the bakery on the town map, Build.
        const int coins = PropMgr::Instance().GetProp(PropType::Money);
        ASSERT_TRUE(PlayUntil(s, 100015));
        EXPECT_LT(PropMgr::Instance().GetProp(PropType::Money), coins) << "the bakery's first stage was paid";
        EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 2) << "the stage's experience raised the level";
        EXPECT_EQ(OnDisk(s).current, 4);
        EndSession(s);
    }
    {
        // A restart in group 4 before Play replays it from its reset step: the dialogue, the map button, the
        // bakery; its next stage is not affordable, so Build is not pointed at (its button is not shown) and the
        // step ends; the player closes the bubble, and Play leads back to the board.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_FALSE(GuideMgr::Instance().IsGuideCompleted(100012)) << "replayed from the reset step";
        EXPECT_TRUE(GuideMgr::Instance().IsGuideCompleted(100011));
        const int coins = PropMgr::Instance().GetProp(PropType::Money);
        ASSERT_TRUE(PlayUntil(s, 100016));
        for (int i = 0; i < 600 && !UIMgr::Instance().IsOpen(UIId::Game); ++i)
            Frames(s, 1);
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Game)) << "Play leads back to the board";
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), coins) << "nothing paid again";
        EXPECT_FALSE(std::any_of(RealOpened().begin(), RealOpened().end(),
                                 [](const GuideParam& p) { return p.text == "guide_100015"; }))
            << "Build was pointed at while its button was hidden";
        ExpectSavedThrough(s, 4, 100016);
        EndSession(s);
        PrintTimeline(SaveMgr::GetInt(Key::CurLevel), PropMgr::Instance().GetProp(PropType::Money));
    }
    {
        // A further restart runs none of the finished groups again.
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        s.Frames(30);
        for (const GuideParam& param : RealOpened())
            EXPECT_TRUE(param.text.empty() || param.text > "guide_100016") << param.text;
        for (int group : {1, 2, 3, 4})
            EXPECT_TRUE(GuideMgr::Instance().IsGroupCompleted(group)) << group;
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// The bag step on the board screen: the hand runs from the item to the bag button, a drop anywhere else sends the
// item back and shows the guide again, and the drop on the bag ends the step with the item in the inventory.
TEST_F(GuideSessionTest, TheBagStepEndsWhenTheItemIsDroppedOnTheBag) {
    BoardScreenSession::Options options = TestScreenOptions();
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
