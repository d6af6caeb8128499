// The testers' screen and the debug overlay: present only in a build with the development tools (the registry and
// the controllers follow the build option), the screen opened by the 8th tap of a burst on its hidden entry; its
// rows read numbers, items and orders, its switches flip their flags, its tabs keep their choice, and the wipe
// empties the saved data through the save store and quits.
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiFixture.h"

#include "core/OnlineParamMgr.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextInput.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "ui/UIController.h"
#include "ui/UIDebugInfoView.h"
#include "ui/UIDebugView.h"
#include "ui/UIMgr.h"
#include "ui/UIRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

// The registry takes the option as an argument, so one build can check both answers; the call
// without it has to agree with DevToolsBuilt().
TEST(DebugScreenBuildTest, TheReleaseBuildHasNoTestersScreenNorOverlay) {
    // What the build option decides, for both values of it.
    const struct {
        UIId id;
        PrefabName res;
    } tools[] = {{UIId::Debug, PrefabName::UI_DEBUG}, {UIId::DebugInfo, PrefabName::UI_DEBUG_INFO}};
    for (const auto& t : tools) {
        EXPECT_EQ(UIRegistry::Get(t.id, false), nullptr) << static_cast<int>(t.id);
        // An ASSERT, because the next check reads through the pointer.
        ASSERT_NE(UIRegistry::Get(t.id, true), nullptr) << static_cast<int>(t.id);
        EXPECT_EQ(UIRegistry::Get(t.id, true)->resName, t.res);
        // This build follows its option: the record is there exactly with the tools.
        EXPECT_EQ(UIRegistry::Get(t.id) != nullptr, DevToolsBuilt()) << static_cast<int>(t.id);
    }
    // Nothing else depends on it.
    for (const UIConfig& c : UIRegistry::All()) {
        if (c.id != UIId::Debug && c.id != UIId::DebugInfo) {
            EXPECT_EQ(UIRegistry::Get(c.id, false), &c) << static_cast<int>(c.id);
        }
    }
}

// The whole text has to be a number, apart from spaces around it: "12x" and "1.5" give 0, not 12
// or 1. A typed zero and an unreadable text therefore look the same to the caller.
TEST(DebugScreenBuildTest, NumbersAreDecimalIntegersElseZero) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"50", 50}, {" 7 ", 7}, {"-20", -20}, {"+3", 3}, {"", 0}, {"abc", 0}, {"12x", 0}, {"1.5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(UIDebugView::ReadNumber(c.text), c.value) << c.text;
}

class DebugScreenTest : public UiFixture {
protected:
    // The hooks take the place of a running board. An item given is only noted, and an order is
    // appended to the saved orders and reported as taken, so the tests can read both results
    // without a game scene.
    void SetUp() override {
        UiFixture::SetUp();
        UIDebugView::Hooks hooks;
        hooks.giveItem = [this](int id, int level) { given.emplace_back(id, level); };
        hooks.createOrder = [](int id) {
            MergeOrderData order;
            order.ID = id;
            PlayerDataMgr::GetOrders(UIDebugView::OrderBoard).push_back(order);
            return true;
        };
        UIDebugView::SetHooks(std::move(hooks));
    }
    // The giveItem hook captures this test object, so the hooks are emptied before it goes.
    void TearDown() override {
        UIDebugView::SetHooks({});
        UiFixture::TearDown();
    }
    UIDebugView* Debug() { return UIMgr::Instance().GetView<UIDebugView>(UIId::Debug); }
    // Builds the hidden entry on a node of the current scene, next to a button, and lets one frame
    // pass so that a test sees the entry as it is after its first frame.
    UIDebugTapEntry* MakeEntry() {
        Engine::Node* node = Engine::Ctx().scenes->Current()->CreateNode("debug_btn");
        node->Add<Engine::Button>();
        UIDebugTapEntry* entry = node->Add<UIDebugTapEntry>();
        StepFrames(1);
        return entry;
    }
    // Item id and level of each call to the giveItem hook, in order.
    std::vector<std::pair<int, int>> given;
};

// Runs in both kinds of build; unlike the tests of the open screen it does not skip.
TEST_F(DebugScreenTest, TemplateHasEveryBoundElement) {
    for (const UIBoundTemplate& bound : DebugTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(DebugScreenTest, WithoutTheToolsTheEntryIsHiddenAndTheScreenCannotOpen) {
    if (DevToolsBuilt()) GTEST_SKIP() << "a build with the development tools";
    EXPECT_FALSE(UIControllers::Has(UIId::Debug));
    EXPECT_FALSE(UIControllers::Has(UIId::DebugInfo));
    UIDebugTapEntry* entry = MakeEntry();
    EXPECT_FALSE(entry->GetNode()->IsActiveSelf());
    // As many taps as would open the screen with the tools, then a direct request to the manager:
    // neither way may work.
    for (int i = 0; i < 8; ++i)
        entry->Tap();
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
}

TEST_F(DebugScreenTest, TheEighthTapOfABurstOpensIt) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    EXPECT_TRUE(UIControllers::Has(UIId::Debug));
    UIDebugTapEntry* entry = MakeEntry();
    // Seven taps 0.3 s apart last about two seconds together, longer than the pause that ends a
    // burst. The count must therefore go by the gap between two taps, not by the length of the
    // burst.
    for (int i = 0; i < 7; ++i) {
        entry->Tap();
        RunFor(0.3);
    }
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
    // A pause of more than a second starts the count again.
    RunFor(1.2);
    EXPECT_EQ(entry->Count(), 0);
    for (int i = 0; i < 7; ++i) {
        entry->Tap();
        RunFor(0.2);
    }
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Debug));
    entry->Tap();
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::Debug)) << Logs().Dump();
    // The opening uses up the burst, so a further tap begins a new count.
    EXPECT_EQ(entry->Count(), 0);
}

TEST_F(DebugScreenTest, RowsAddResourcesAndItemsAndSwitchesFlipTheirFlags) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    UIDebugView* view = Debug();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(SaveMgr::GetBool(Key::IsTestDevice));

    const int diamonds = PropMgr::Instance().GetProp(ResourceType::Diamond);
    view->AddResource(ResourceType::Diamond, "50");
    // The text reads as 0, so the call adds nothing and the total below rises by 50 only.
    view->AddResource(ResourceType::Diamond, "fifty");
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Diamond), diamonds + 50);

    // The input has to be two numbers, id and level, separated by a comma. Here the level is
    // absent, the id is no number, the text is empty, or the level is no number; each gets the
    // same notice about the format.
    for (const char* typed : {"2001", "a,3", "", "2001,b"}) {
        EXPECT_FALSE(view->AddItem(typed)) << typed;
        EXPECT_EQ(ShownNotices().back(), std::string(UIDebugView::ItemFormatNotice)) << typed;
    }
    // Well formed but not configured: this gets a notice of its own, naming the pair. As with the
    // format errors, the hook must not be called, which the empty list below confirms.
    EXPECT_FALSE(view->AddItem("999999,4"));
    EXPECT_EQ(ShownNotices().back(), "不存在实体[999999,4]");
    EXPECT_TRUE(given.empty());

    const int fps = SaveMgr::GetInt(Key::ShowFpsState);
    view->ToggleFlag(Key::ShowFpsState);
    // The flag is stored as an integer, so the two states are compared as zero and not zero. The
    // second toggle has to bring back the exact starting value.
    EXPECT_NE(SaveMgr::GetInt(Key::ShowFpsState) != 0, fps != 0);
    EXPECT_EQ(Debug()->GetNode()->Find(DebugPaths::FpsFlag)->IsActiveSelf(), SaveMgr::GetInt(Key::ShowFpsState) != 0);
    view->ToggleFlag(Key::ShowFpsState);
    EXPECT_EQ(SaveMgr::GetInt(Key::ShowFpsState), fps);
}

// Keeps the saved order of the list, so a test can see that a new order is appended at the end.
std::vector<int> ActiveIds() {
    std::vector<int> ids;
    for (const MergeOrderData& order : PlayerDataMgr::GetOrders(UIDebugView::OrderBoard))
        ids.push_back(order.ID);
    return ids;
}

// Sorts a copy: the order in which completions were recorded does not matter to the tests, and the
// saved list stays as it is.
std::vector<std::int32_t> PastIds() {
    std::vector<std::int32_t> ids = PlayerDataMgr::GetPastOrders(UIDebugView::OrderBoard);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Replaces both saved lists through their references. Only the ID of an active order is set; the
// other fields keep their defaults.
void SetOrders(const std::vector<int>& active, const std::vector<std::int32_t>& past) {
    auto& orders = PlayerDataMgr::GetOrders(UIDebugView::OrderBoard);
    orders.clear();
    for (int id : active) {
        MergeOrderData order;
        order.ID = id;
        orders.push_back(order);
    }
    PlayerDataMgr::GetPastOrders(UIDebugView::OrderBoard) = past;
}

TEST_F(DebugScreenTest, FinishingEarlierOrdersPaysWhatWasNotDoneAndMarksItDone) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    UIDebugView* view = Debug();
    ASSERT_NE(view, nullptr);
    // The main board's first orders pay 20, 20, 40 and 40 coins; 90001 was done before, 90002 and 90007 are active.
    SetOrders({90002, 90007}, {90001});
    const int coins = PropMgr::Instance().GetProp(ResourceType::Money);
    EXPECT_TRUE(view->FinishOrdersBefore("90005"));
    // 90002 was active and lies before 90005, so it is paid and leaves the board. 90007 lies
    // behind it and stays, and 90005 itself is not finished.
    EXPECT_EQ(ActiveIds(), std::vector<int>{90007});
    EXPECT_EQ(PastIds(), (std::vector<std::int32_t>{90001, 90002, 90003, 90004}));
    // 90001 is left out because it was already done: 20 for 90002, 40 each for 90003 and 90004,
    // together 100.
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), coins + 20 + 40 + 40);
    EXPECT_EQ(ShownNotices().back(), "已完成ID 90005 之前的订单");
    // Again: everything before is done, nothing more is paid.
    EXPECT_TRUE(view->FinishOrdersBefore("90005"));
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), coins + 100);
    EXPECT_EQ(PastIds().size(), 4u);

    // Neither a text that is no number nor an id without configuration changes anything.
    EXPECT_FALSE(view->FinishOrdersBefore("later"));
    EXPECT_FALSE(view->FinishOrdersBefore("12345"));
    EXPECT_EQ(ShownNotices().back(), "订单ID 12345 不存在");
    EXPECT_EQ(ActiveIds(), std::vector<int>{90007});
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), coins + 100);
}

TEST_F(DebugScreenTest, AddingAnOrderForgetsItsCompletionAndThatOfTheOrdersItUnlocks) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    UIDebugView* view = Debug();
    ASSERT_NE(view, nullptr);
    // 90004 opens after 90002; 90003 after 90001.
    SetOrders({90005}, {90001, 90002, 90003, 90004});
    // Going back to 90002 also reopens what depends on it: 90004 leaves the past orders with it,
    // while 90003, which hangs on 90001, stays done.
    EXPECT_TRUE(view->AddOrder("90002"));
    EXPECT_EQ(ActiveIds(), (std::vector<int>{90005, 90002}));
    EXPECT_EQ(PastIds(), (std::vector<std::int32_t>{90001, 90003}));
    EXPECT_EQ(ShownNotices().back(), "添加订单ID 90002 成功");

    const struct {
        // 90002 is refused now because the call above made it active. Texts that are no number are
        // refused without a notice.
        const char* typed;
        const char* notice; // nullptr: none
    } refused[] = {{"90002", "订单ID 90002 已经存在"}, {"12345", "订单ID 12345 不存在"}, {"abc", nullptr}, {"", nullptr}};
    for (const auto& c : refused) {
        // Counted anew for each case, since a silent refusal shows only in the number of notices
        // staying the same.
        const std::size_t notices = ShownNotices().size();
        EXPECT_FALSE(view->AddOrder(c.typed)) << c.typed;
        if (c.notice) {
            EXPECT_EQ(ShownNotices().back(), c.notice) << c.typed;
        } else {
            EXPECT_EQ(ShownNotices().size(), notices) << c.typed;
        }
    }
    EXPECT_EQ(ActiveIds(), (std::vector<int>{90005, 90002}));
    EXPECT_EQ(PastIds(), (std::vector<std::int32_t>{90001, 90003}));

    // Without a board to take it, nothing is added and nothing is forgotten.
    UIDebugView::Hooks noBoard = UIDebugView::GetHooks();
    // Only this hook is changed in the copy, so giveItem keeps working. 90003 is a past order, so
    // the check below would notice a completion dropped although the board refused the order.
    noBoard.createOrder = [](int) { return false; };
    UIDebugView::SetHooks(noBoard);
    EXPECT_FALSE(view->AddOrder("90003"));
    EXPECT_EQ(PastIds(), (std::vector<std::int32_t>{90001, 90003}));
}

TEST_F(DebugScreenTest, TheTabShownIsKeptAcrossACloseAndTheLayerTabListsTheLayersValues) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    // Kept across the close and reopening below, so the test relies on the screen's node being
    // reused.
    Engine::Node* root = Debug()->GetNode();
    const auto shown = [root](std::string_view path) { return root->Find(path)->IsActiveSelf(); };
    EXPECT_TRUE(shown(DebugPaths::Main));
    EXPECT_FALSE(shown(DebugPaths::Params));

    // Set before the tab is chosen, so that the text shown on it can contain both values.
    SaveMgr::SetInt(Key::DailyOpenShop, 3);
    PlayerDataMgr::SetCampaign("spring_sale");
    Debug()->SelectTab(DebugTab::PlayerLayer);
    const struct {
        std::string_view panel, flag;
        bool shown;
    } parts[] = {{DebugPaths::Main, DebugPaths::MainTabFlag, false},
                 {DebugPaths::Params, DebugPaths::ParamTabFlag, false},
                 {DebugPaths::LayerInfo, DebugPaths::LayerTabFlag, true}};
    for (const auto& p : parts) {
        EXPECT_EQ(shown(p.panel), p.shown) << p.panel;
        EXPECT_EQ(shown(p.flag), p.shown) << p.flag;
    }
    const std::string info = root->Find(DebugPaths::LayerInfoText)->Get<Engine::Label>()->Text();
    EXPECT_EQ(info, UIDebugView::LayerInfoText());
    // A search from the back limited to position 0 finds the text only at the very start, so this
    // checks the heading and not just its presence.
    EXPECT_EQ(info.rfind("用户分层:free\n--------------------------------\n", 0), 0u) << info;
    EXPECT_NE(info.find("当天打开商店次数:3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("广告归因信息:spring_sale\n"), std::string::npos) << info;
    // Everything after the last line break: the text must end with this entry and have no break
    // behind it.
    EXPECT_EQ(info.substr(info.rfind('\n') + 1), "点击购买按钮但未成功支付次数:0");

    UIMgr::Instance().Close(UIId::Debug);
    RunFor(0.5);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    // The choice is read from the class, not from a view, so it outlives the screen.
    EXPECT_EQ(UIDebugView::CurrentTab(), DebugTab::PlayerLayer);
    EXPECT_TRUE(shown(DebugPaths::LayerInfo));
    EXPECT_FALSE(shown(DebugPaths::Main));
    // The campaign input shows the stored campaign.
    EXPECT_EQ(Debug()->Input(DebugPaths::Campaign)->Text(), "spring_sale");
    // Because the choice outlives the screen, it is put back here; a later test expects to begin
    // on the main tab.
    Debug()->SelectTab(DebugTab::Main);
}

TEST_F(DebugScreenTest, AParameterOverrideWinsUntilItIsClearedThenTheShippedValueIsBack) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug)) << Logs().Dump();
    RunFor(0.5);
    // The shipped documents, as the start-up loads them.
    ParamDocumentStore::Instance().LoadBuiltInDocuments();
    Debug()->SelectTab(DebugTab::OnlineParam);
    RunFor(0.2);
    const auto rows = Debug()->ParamNodes();
    // One row for each document, which is what allows the last row to be taken for the last
    // document.
    ASSERT_EQ(rows.size(), AllParamDocuments.size());
    // The last row is the player layer policy (the documents' order); its shipped parachute pause is 600 s.
    Engine::TextInput* input = rows.back().Get()->TestInput();
    ASSERT_NE(input, nullptr);
    // Goes through the steps of typing: focus, text, end of the edit. The lambda holds the input
    // found above and uses it again after the reopening, so the row has to survive a close.
    const auto edit = [&](const std::string& text) {
        input->Focus();
        input->SetText(text);
        input->EndEdit();
    };
    // Each override replaces the one before and lies over the shipped values. The second names no
    // bubble rate, so that returns to the shipped 5 instead of keeping 9; the empty text removes
    // the override and brings back 600.
    const struct {
        const char* typed;
        int parachuteCd;
        int bubbleRate;
    } steps[] = {
        {R"({"default": {"parachute_cd": 42, "bubble_rate": 9}})", 42, 9},
        {R"({"default": {"parachute_cd": 43}})", 43, 5},
        {"", 600, 5},
    };
    for (const auto& step : steps) {
        edit(step.typed);
        // Stored exactly as typed, and the empty text is stored as empty too.
        EXPECT_EQ(PlayerDataMgr::GetParamOverride("player_layer_policy"), step.typed);
        EXPECT_EQ(OnlineParamMgr::ParachuteCd(), step.parachuteCd) << step.typed;
        EXPECT_EQ(OnlineParamMgr::BubbleRate(), step.bubbleRate) << step.typed;
    }
    // Reopened, the rows show the stored overrides again.
    edit(R"({"default": {"parachute_cd": 44}})");
    UIMgr::Instance().Close(UIId::Debug);
    RunFor(0.5);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    // The rows are asked for again, and no tab has to be chosen, since the parameter tab was kept
    // over the close.
    EXPECT_EQ(Debug()->ParamNodes().back().Get()->TestInput()->Text(), R"({"default": {"parachute_cd": 44}})");
    // Clears the override and then returns to the main tab, so that neither stays behind for other
    // tests.
    edit("");
    Debug()->SelectTab(DebugTab::Main);
}

TEST_F(DebugScreenTest, TheWipeEmptiesTheSaveAndQuits) {
    if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
    SaveMgr::SetInt(Key::EndlessTreasureStage, 5);
    // Written out first, so that the wipe meets data already saved and not only a value in memory.
    SaveMgr::Flush();
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Debug));
    RunFor(0.5);
    ASSERT_NE(Debug(), nullptr);
    Debug()->WipeData();
    EXPECT_FALSE(SaveMgr::HasKey(Key::EndlessTreasureStage));
    // Quitting is only a request to the platform here, so the test itself goes on and can check
    // it.
    EXPECT_TRUE(Ctx().platform->QuitRequested());
}

} // namespace
} // namespace Game::Testing
