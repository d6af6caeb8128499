// The guide manager on a real board: its trigger conditions and actions, the run of the groups in table order
// with their saved progress, the restart in the middle of a group, and the shipped guide tables.
#include "tests/guide/GuideFixture.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "core/PlayerDataKey.h"
#include "core/ZEventSystem.h"
#include "map/MergeMapMgr.h"
#include "systems/props/PropMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;
using T = GuideTriggerType;

// A step kind no step answers: it ends in the frame it starts.
constexpr int NoStep = 99;
// The select step: it waits until its item is selected.
constexpr int SelectStep = 4;

class GuideMgrTest : public GuideFixture {
protected:
    // A guide table: groups of (id, trigger, parameter, reset id, guides), every guide ending at once unless listed
    // in `waiting` (a select step of the board's first item).
    struct GroupSpec {
        int id;
        T trigger;
        std::string param;
        int resetId;
        std::vector<int> guides;
    };
    void WriteTable(const std::vector<GroupSpec>& specs, const std::set<int>& waiting = {}) {
        MergeProto::MergeGuideGroupList groups;
        MergeProto::MergeGuideList guides;
        for (const GroupSpec& spec : specs) {
            MergeProto::MergeGuideGroup* group = groups.add_groups();
            group->set_id(spec.id);
            group->set_triggertype1(static_cast<int>(spec.trigger));
            group->set_triggerparam1(spec.param);
            group->set_resetid(spec.resetId);
            for (int id : spec.guides) {
                group->add_guides(id);
                MergeProto::MergeGuide* guide = guides.add_list();
                guide->set_id(id);
                guide->set_name("step_" + std::to_string(id));
                guide->set_guideaction(waiting.contains(id) ? SelectStep : NoStep);
                guide->set_guideparam(waiting.contains(id) ? std::to_string(itemId) + "-1" : "");
                guide->set_force(true);
            }
        }
        WriteGuides(groups, guides);
    }
    // A board of 3 x 3 open cells with two items of a plain chain at (0, 0) and (1, 0).
    void LayOutBoard() {
        WriteBoard("main", 3, 3);
        Mgr().SwitchBoard("main");
        itemId = PlainChain(2).first;
        ASSERT_NE(itemId, 0);
        first = Spawn(itemId, 0, 0, 0);
        Spawn(itemId, 0, 1, 0);
        ASSERT_NE(first, nullptr);
    }
    // A restart of the game on the same save: the guide's and the player data's memory are gone.
    void Restart() {
        Guide().Reset();
        PlayerDataMgr::ResetCaches();
        Guide().StartGuides();
        StepFrames(1);
    }
    static std::vector<int> Completed(const std::vector<int>& ids) {
        std::vector<int> done;
        for (int id : ids)
            if (Guide().IsGuideCompleted(id)) done.push_back(id);
        return done;
    }
    // How often a step of this table ran (each run logs that no step answers its kind).
    int StepRuns(int guideId) {
        int n = 0;
        const std::string needle = "guide " + std::to_string(guideId) + " has no step";
        for (const auto& line : Logs().Lines())
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    int FinishEvents(int guideId) {
        int n = 0;
        const std::string needle = "\"guide_" + std::to_string(guideId) + "\"";
        for (const auto& line : Logs().Lines())
            if (line.text.find("TrackEvent guide_finish") != std::string::npos &&
                line.text.find(needle) != std::string::npos)
                ++n;
        return n;
    }

    int itemId = 0;
    MergeEntity* first = nullptr;
};

TEST_F(GuideMgrTest, TriggerConditions) {
    LayOutBoard();
    struct Case {
        const char* what;
        T type;
        std::string param;
        std::function<void()> arrange;
        bool expected;
    };
    auto level = [](int n) { return [n] { SaveMgr::SetInt(Key::CurLevel, n); }; };
    auto energy = [](int n) { return [n] { PropMgr::Instance().SetProp(PropType::Energy, n); }; };
    auto order = [](int id) {
        return [id] {
            auto& orders = PlayerDataMgr::GetOrders("");
            orders.clear();
            MergeOrderData data;
            data.ID = id;
            orders.push_back(data);
        };
    };
    const std::string item = std::to_string(itemId);
    const std::vector<Case> cases = {
        {"never", T::Never, "", [] {}, false},
        {"an undefined type", static_cast<T>(42), "", [] {}, false},
        {"always", T::Always, "", [] {}, true},
        {"level below", T::Level, "3", level(2), false},
        {"level reached", T::Level, "3", level(3), true},
        {"level above", T::Level, "3", level(5), true},
        {"level while a building upgrade runs", T::Level, "3",
         [] {
             SaveMgr::SetInt(Key::CurLevel, 5);
             MergeMapMgr::Instance().SetBuildingBusyFlag(true);
         },
         false},
        {"an unreadable level holds at any level", T::Level, "x",
         [] {
             MergeMapMgr::Instance().SetBuildingBusyFlag(false);
             SaveMgr::SetInt(Key::CurLevel, 1);
         },
         true},
        {"energy equal", T::Energy, "40", energy(40), true},
        {"energy above", T::Energy, "40", energy(41), false},
        {"the order is current", T::Order, "90002", order(90002), true},
        {"another order is current", T::Order, "90002", order(90003), false},
        {"free item on the board", T::Entity, item + "-1", [] {}, true},
        {"no such item on the board", T::Entity, item + "-2", [] {}, false},
        {"no bubble on the board", T::Bubble, "", [] {}, false},
        {"a board with free cells is not full", T::GridFull, "", [] {}, false},
        {"the screen is not open", T::UIShow, "Guide", [] {}, false},
        {"the screen is open", T::UIShow, "Guide", [] { UIMgr::Instance().Open(UIId::Guide, Args(GuideParam{})); },
         true},
        {"no screen of that name", T::UIShow, "NoSuchScreen", [] {}, false},
        {"the board screen is not there to show the upgrade hint", T::UpgradeHintShow, "", [] {}, false},
    };
    for (const Case& c : cases) {
        c.arrange();
        StepFrames(1);
        EXPECT_EQ(Guide().CheckTrigger(c.type, c.param), c.expected) << c.what;
    }
}

TEST_F(GuideMgrTest, EitherOrBothConditions) {
    MergeProto::MergeGuideGroup group;
    group.set_triggertype1(static_cast<int>(T::Always));
    group.set_triggertype2(static_cast<int>(T::Never));
    EXPECT_TRUE(Guide().CheckGroupTrigger(&group)) << "either condition";
    group.set_operation(1);
    EXPECT_FALSE(Guide().CheckGroupTrigger(&group)) << "both conditions, the second never holds";
    group.set_triggertype2(static_cast<int>(T::Always));
    EXPECT_TRUE(Guide().CheckGroupTrigger(&group));
    EXPECT_FALSE(Guide().CheckGroupTrigger(nullptr));
}

TEST_F(GuideMgrTest, TriggerActionsSaveTheirUnlockAndTellTheScreens) {
    std::vector<std::string> told;
    ZEventSystem::Regist(ZEventType::OnExcuteGuideAction, this,
                         ZeventHandler::For(this, [&told](const EventArgs& args) {
                             told.push_back(ArgAt<std::string>(args, 0));
                         }));
    int shopUnlocks = 0;
    ZEventSystem::Regist(ZEventType::OnShopUnlock, this,
                         ZeventHandler::For(this, [&shopUnlocks](const EventArgs&) { ++shopUnlocks; }));
    struct Case {
        int action;
        std::function<bool()> saved;
        const char* name;
    };
    const std::vector<Case> cases = {
        {1, [] { return SaveMgr::GetInt(Key::UnlockDressEntry) == 1; }, "OpenMap"},
        {2, [] { return SaveMgr::GetInt(Key::UnlockShopEntry) == 1; }, "OpenShop"},
        {3, [] { return SaveMgr::GetInt(Key::UnlockInventoryEntry) == 1; }, "OpenInventory"},
        {4, [] { return SaveMgr::GetBool(Key::AutoCheckUpgradeBuilding); }, "EnableCheckUpgradeBuilding"},
        {5, [] { return SaveMgr::GetBool(Key::UnlockBubble); }, "OpenBubble"},
        {0, [] { return true; }, "None"},
        {77, [] { return true; }, "None"},
    };
    for (const Case& c : cases) {
        Guide().RunTriggerAction(c.action, "ignored");
        EXPECT_TRUE(c.saved()) << c.name;
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), c.name);
    }
    EXPECT_EQ(told.size(), cases.size());
    EXPECT_EQ(shopUnlocks, 1);
}

// Groups run in table order, each once its trigger holds; every finished step and group is saved, and each step
// is reported once.
TEST_F(GuideMgrTest, GroupsRunInOrderAndTheirProgressIsSaved) {
    LayOutBoard();
    WriteTable({{1, T::Always, "", 0, {11, 12}}, {2, T::Energy, "7", 0, {21}}, {3, T::Always, "", 0, {31}}});
    PropMgr::Instance().SetProp(PropType::Energy, 50);
    Guide().StartGuides();
    StepFrames(2);
    EXPECT_EQ(Completed({11, 12, 21, 31}), (std::vector<int>{11, 12}));
    EXPECT_TRUE(Guide().IsGroupCompleted(1));
    EXPECT_FALSE(Guide().IsGroupCompleted(2));
    EXPECT_EQ(SaveMgr::GetInt(Key::NewCurGuideGroup), 0);
    EXPECT_FALSE(Guide().IsGuiding());

    // Group 3's trigger holds, but it waits behind group 2.
    StepFrames(5);
    EXPECT_FALSE(Guide().IsGuideCompleted(31));
    PropMgr::Instance().SetProp(PropType::Energy, 7);
    StepFrames(2);
    EXPECT_EQ(Completed({11, 12, 21, 31}), (std::vector<int>{11, 12, 21, 31}));
    for (int id : {1, 2, 3})
        EXPECT_TRUE(Guide().IsGroupCompleted(id)) << id;
    EXPECT_EQ(SaveMgr::GetString(Key::NewCompleteGuide), "11,12,21,31");
    EXPECT_EQ(SaveMgr::GetString(Key::GuideTaRecord), "11,12,21,31");
    EXPECT_EQ(FinishEvents(12), 1);
}

// A restart in the middle of a group replays it from its reset id, and reports no step twice; the groups it
// finished before are not run again.
TEST_F(GuideMgrTest, ARestartResumesTheGroupFromItsResetId) {
    LayOutBoard();
    WriteTable({{1, T::Always, "", 0, {11}}, {2, T::Always, "", 22, {21, 22, 23}}}, {23});
    Guide().StartGuides();
    StepFrames(2);
    ASSERT_EQ(Completed({11, 21, 22, 23}), (std::vector<int>{11, 21, 22}));
    EXPECT_TRUE(Guide().IsGuiding()) << "the select step waits";
    EXPECT_EQ(SaveMgr::GetInt(Key::NewCurGuideGroup), 2);

    Restart();
    EXPECT_EQ(Completed({11, 21, 22, 23}), (std::vector<int>{11, 21, 22}));
    EXPECT_EQ(StepRuns(22), 2) << "22 ran again at once";
    EXPECT_EQ(StepRuns(21), 1) << "21 lies before the reset id";
    EXPECT_TRUE(Guide().IsGuiding());
    EXPECT_EQ(FinishEvents(22), 1) << "a replayed step is not reported again";
    EXPECT_EQ(FinishEvents(11), 1) << "group 1 is not run again";

    Mgr().Select(first);
    StepFrames(2);
    EXPECT_TRUE(Guide().IsGuideCompleted(23));
    EXPECT_TRUE(Guide().IsGroupCompleted(2));
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_EQ(SaveMgr::GetInt(Key::NewCurGuideGroup), 0);

    // Everything is done: a further start runs nothing.
    Logs().Clear();
    Restart();
    StepFrames(3);
    EXPECT_EQ(FinishEvents(11) + FinishEvents(21) + FinishEvents(22) + FinishEvents(23), 0);
    EXPECT_FALSE(Guide().IsGuiding());
}

// A saved group that the table no longer holds does not hold the guide back: it goes on with the next group.
TEST_F(GuideMgrTest, ASavedGroupMissingFromTheTableGoesOnWithTheNext) {
    LayOutBoard();
    WriteTable({{1, T::Always, "", 0, {11}}, {3, T::Always, "", 0, {31}}});
    PlayerDataMgr::SetGuideGroupDone(1);
    PlayerDataMgr::SetGuideStepDone(11);
    SaveMgr::SetInt(Key::NewCurGuideGroup, 2);
    Guide().StartGuides();
    StepFrames(2);
    EXPECT_TRUE(Guide().IsGuideCompleted(31));
    EXPECT_TRUE(Guide().IsGroupCompleted(3));
    EXPECT_EQ(FinishEvents(11), 0);
}

// IsGuiding is set for exactly as long as a step runs; stopping the loop in a step clears it.
TEST_F(GuideMgrTest, IsGuidingOnlyWhileAStepRuns) {
    LayOutBoard();
    WriteTable({{1, T::Always, "", 0, {11, 12}}}, {12});
    Guide().StartGuides();
    StepFrames(1);
    EXPECT_TRUE(Guide().IsGuiding());
    Guide().StartGuides(); // a second start finds the loop running
    StepFrames(1);
    EXPECT_EQ(FinishEvents(11), 1);
    Guide().Reset();
    EXPECT_FALSE(Guide().IsGuiding());
    EXPECT_FALSE(Mgr().dragLocked) << "the stopped step gave the board back";
}

// The shipped table: nine groups of the steps 100001 to 100021 in order, every text in both languages, and every
// group has a condition that can come true in play, so that no group holds back the ones after it.
TEST_F(GuideMgrTest, TheShippedGuideTablesHoldEveryStepAndEveryGroupCanFire) {
    ConfigMgr& config = ConfigMgr::Instance();
    const auto* groups = config.GetGuideGroups();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->size(), 9);
    std::vector<int> steps;
    std::set<int> orders;
    if (const auto* main = config.GetOrderList("main"))
        for (const auto& order : *main)
            orders.insert(order.id());
    ASSERT_FALSE(orders.empty());
    for (const auto& group : *groups) {
        bool canFire = false;
        for (auto [type, param] : {std::pair{group.triggertype1(), group.triggerparam1()},
                                   std::pair{group.triggertype2(), group.triggerparam2()}}) {
            switch (static_cast<T>(type)) {
            case T::Always:
            case T::UpgradeHintShow:
                canFire = true;
                break;
            case T::Level:
                canFire = std::stoi(param) <= 30;
                break;
            case T::Order:
                EXPECT_TRUE(orders.contains(std::stoi(param))) << "group " << group.id() << " waits for " << param;
                canFire = canFire || group.operation() != 1;
                break;
            case T::UIShow:
                EXPECT_TRUE(EnumFromName<UIId>(param)) << param;
                break;
            default:
                break;
            }
        }
        EXPECT_TRUE(canFire) << "group " << group.id();
        for (int id : group.guides()) {
            steps.push_back(id);
            const MergeProto::MergeGuide* guide = config.GetGuide(id);
            ASSERT_NE(guide, nullptr) << id;
            EXPECT_GE(guide->guideaction(), 1);
            EXPECT_LE(guide->guideaction(), 21);
            if (guide->guideaction() == 12) {
                EXPECT_GT(guide->dialogid(), 0) << id;
                continue;
            }
            EXPECT_EQ(guide->guidetext(), "guide_" + std::to_string(id));
            for (int language : {0, 3})
                EXPECT_FALSE(config.GetGuideText(guide->guidetext(), language).empty()) << id << " " << language;
            EXPECT_NE(config.GetGuideText(guide->guidetext(), 0), config.GetGuideText(guide->guidetext(), 3)) << id;
        }
    }
    std::vector<int> expected;
    for (int id = 100001; id <= 100021; ++id)
        expected.push_back(id);
    EXPECT_EQ(steps, expected);
}

} // namespace
} // namespace Game::Testing
