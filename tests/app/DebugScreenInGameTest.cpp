// The testers' screen and the debug overlay in the whole game, through the real input path: the order rows
// change the board's order strip, a test override typed into the online parameter tab changes the parameter the
// game reads and holds across a restart, and the overlay over the board shows the frame rate only while its
// switch is on. Pictures of each tab and of the overlay over the board go to $MERGE_UI_SHOT_DIR, else ./ui-shots:
// debug-tab-{main,params,layer}.png, debug-overlay-fps-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"

#include "core/FrameRateMeter.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextInput.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIDebugInfoView.h"
#include "ui/UIDebugView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;

class DebugScreenInGameTest : public SessionFixture<> {
protected:
    DebugScreenInGameTest() : SessionFixture("merge-debug-screen") {}
    void SetUp() override {
        if (!DevToolsBuilt()) GTEST_SKIP() << "a build without the development tools";
        SessionFixture::SetUp();
        MakeShotDir();
    }
    static UIDebugView* Debug() { return UIMgr::Instance().GetView<UIDebugView>(UIId::Debug); }
    static Engine::Node* DebugNode(std::string_view path) {
        return Debug() ? Debug()->GetNode()->Find(path) : nullptr;
    }
    static bool TapNode(BoardScreenSession& s, Engine::Node* node) { return s.TapNode(node); }
    // Open on its main tab (the tab shown last is kept while the process runs).
    static bool OpenDebug(BoardScreenSession& s) {
        if (!UIMgr::Instance().Open(UIId::Debug)) return false;
        s.RunFor(0.6);
        if (!Debug() || !TapNode(s, DebugNode(DebugPaths::MainTab))) return false;
        return DebugNode(DebugPaths::Main)->IsActiveInTree();
    }
    static bool CloseDebug(BoardScreenSession& s) {
        if (!TapNode(s, DebugNode(DebugPaths::Close))) return false;
        s.RunFor(0.6);
        return !UIMgr::Instance().IsOpen(UIId::Debug);
    }
    // Taps the row's input, types the text and taps the row's button.
    static bool TypeIntoRow(BoardScreenSession& s, std::string_view input, std::string_view name,
                            const std::string& text) {
        if (!TapNode(s, DebugNode(input))) return false;
        s.Ctx().input->Script().Text(text);
        s.Frames(2);
        return TapNode(s, DebugNode(std::string(input) + "/" + std::string(name) + "_btn"));
    }
    static std::vector<int> StripIds() {
        std::vector<int> ids;
        for (UIGameOrderNodeWidget* node : BoardScreenSession::View()->OrderNodes())
            if (node && node->GetNode()->IsActiveInTree()) ids.push_back(node->GetOrderId());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static UIOnlineParamNodeWidget* ParamRow(std::string_view name) {
        for (const auto& ref : Debug()->ParamNodes()) {
            UIOnlineParamNodeWidget* row = ref.Get();
            Engine::Node* label = row ? row->GetNode()->Find(OnlineParamNodePaths::Name) : nullptr;
            if (label && label->Get<Engine::Label>()->Text() == name) return row;
        }
        return nullptr;
    }
};

TEST_F(DebugScreenInGameTest, TheOrderRowsChangeTheBoardsOrders) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    const std::vector<int> before = StripIds();
    ASSERT_FALSE(before.empty());
    const int coins = PropMgr::Instance().GetProp(ResourceType::Money);

    // Every order before 90004 counts as done: the strip loses them and their coins are paid (20 + 20 + 40).
    ASSERT_TRUE(OpenDebug(s));
    ASSERT_TRUE(TypeIntoRow(s, DebugPaths::FinishOrder, "finish_order", "90004"));
    ASSERT_TRUE(CloseDebug(s));
    s.RunFor(1.5);
    const std::vector<int> after = StripIds();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](int id) { return id < 90004; })) << ::testing::PrintToString(after);
    EXPECT_EQ(PropMgr::Instance().GetProp(ResourceType::Money), coins + 80);
    const auto& past = PlayerDataMgr::GetPastOrders("main");
    for (int id : {90001, 90002, 90003})
        EXPECT_NE(std::find(past.begin(), past.end(), id), past.end()) << id;

    // 90001 made active again: it is on the strip, and done no more.
    ASSERT_TRUE(OpenDebug(s));
    ASSERT_TRUE(TypeIntoRow(s, DebugPaths::AddOrder, "add_order", "90001"));
    ASSERT_TRUE(CloseDebug(s));
    s.RunFor(1.5);
    const std::vector<int> added = StripIds();
    EXPECT_NE(std::find(added.begin(), added.end(), 90001), added.end()) << ::testing::PrintToString(added);
    EXPECT_EQ(std::find(past.begin(), past.end(), 90001), past.end());
    EXPECT_TRUE(PlayerDataMgr::FindOrder(90001, "main").has_value());
}

TEST_F(DebugScreenInGameTest, AnOverrideTypedInTheParameterTabIsWhatTheGameReadsAlsoAfterARestart) {
    const std::string doc = "player_layer_policy";
    const std::string override = R"({"default": {"parachute_cd": 42}})";
    int shipped = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        shipped = OnlineParamMgr::ParachuteCd();
        ASSERT_NE(shipped, 42);
        ASSERT_TRUE(OpenDebug(s));
        ASSERT_TRUE(TapNode(s, DebugNode(DebugPaths::ParamTab)));
        s.RunFor(0.3);
        ASSERT_TRUE(DebugNode(DebugPaths::Params)->IsActiveInTree());
        EXPECT_FALSE(DebugNode(DebugPaths::Main)->IsActiveInTree());
        // A row per parameter document, its remote text shown.
        ASSERT_EQ(Debug()->ParamNodes().size(), 4u);
        UIOnlineParamNodeWidget* row = ParamRow(doc);
        ASSERT_NE(row, nullptr);
        // On one line: the row shows the remote text without its line breaks.
        std::string remote = AnalyticsMgr::GetRemoteValue(doc, false);
        std::erase(remote, '\n');
        EXPECT_EQ(row->RawInput()->Text(), remote);
        EXPECT_EQ(row->TestInput()->Text(), "");

        ASSERT_TRUE(TapNode(s, row->TestInput()->GetNode()));
        ASSERT_TRUE(row->TestInput()->IsFocused());
        s.Ctx().input->Script().Text(override);
        s.Ctx().input->Script().KeyTap(Engine::Key::Enter);
        s.Frames(4);
        EXPECT_FALSE(row->TestInput()->IsFocused());
        EXPECT_EQ(PlayerDataMgr::GetParamOverride(doc), override);
        EXPECT_EQ(OnlineParamMgr::ParachuteCd(), 42);
        // The other documents' overrides stay empty.
        EXPECT_EQ(PlayerDataMgr::GetParamOverride("misc_config"), "");
    }
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        EXPECT_EQ(OnlineParamMgr::ParachuteCd(), 42);
        ASSERT_TRUE(OpenDebug(s));
        // The tab chosen before the restart is not remembered; the override is.
        ASSERT_TRUE(TapNode(s, DebugNode(DebugPaths::ParamTab)));
        s.RunFor(0.3);
        UIOnlineParamNodeWidget* row = ParamRow(doc);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->TestInput()->Text(), override);
        ASSERT_TRUE(TapNode(s, DebugNode(DebugPaths::MainTab)));
    }
}

TEST_F(DebugScreenInGameTest, TheOverlayShowsTheFrameRateOnlyWhileItsSwitchIsOn) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::DebugInfo));
    auto* overlay = UIMgr::Instance().GetView<UIDebugInfoView>(UIId::DebugInfo);
    ASSERT_NE(overlay, nullptr);
    s.RunFor(0.3);
    EXPECT_FALSE(overlay->FpsNode()->IsActiveSelf());

    for (bool on : {true, false}) {
        ASSERT_TRUE(OpenDebug(s));
        ASSERT_TRUE(TapNode(s, DebugNode(DebugPaths::Fps)));
        EXPECT_EQ(SaveMgr::GetInt(Key::ShowFpsState) != 0, on);
        EXPECT_EQ(DebugNode(DebugPaths::FpsFlag)->IsActiveSelf(), on);
        ASSERT_TRUE(CloseDebug(s));
        s.RunFor(1.2);
        EXPECT_EQ(overlay->FpsNode()->IsActiveSelf(), on);
        if (!on) continue;
        const std::string shown = overlay->FpsLabel()->Text();
        EXPECT_EQ(shown, std::to_string(FrameRateMeter::Instance().GetFpsRounded()));
        EXPECT_GT(std::stoi(shown), 0) << shown;
    }
}

TEST_F(DebugScreenInGameTest, Pictures) {
    for (const std::string lang : {"zh", "en"}) {
        // A data folder per language: the language chosen is saved.
        BoardScreenSession::Options options = Options(lang, true);
        options.data = data / lang;
        BoardScreenSession s(options);
        ASSERT_TRUE(s.Ready());
        PlayerDataMgr::SetCampaign("spring_sale");
        SaveMgr::SetInt(Key::ShowFpsState, 1);
        // The remote configuration's defaults are ready: the parameter rows show their remote texts.
        s.RunFor(2);
        ASSERT_TRUE(OpenDebug(s));
        if (lang == "zh") {
            const struct {
                std::string_view tab;
                const char* file;
            } tabs[] = {{DebugPaths::MainTab, "debug-tab-main.png"},
                        {DebugPaths::ParamTab, "debug-tab-params.png"},
                        {DebugPaths::LayerTab, "debug-tab-layer.png"}};
            for (const auto& t : tabs) {
                ASSERT_TRUE(TapNode(s, DebugNode(t.tab)));
                s.RunFor(0.4);
                EXPECT_TRUE(s.Shot(shots / t.file));
            }
            ASSERT_TRUE(TapNode(s, DebugNode(DebugPaths::MainTab)));
        }
        ASSERT_TRUE(CloseDebug(s));
        s.RunFor(1.2);
        EXPECT_TRUE(s.Shot(shots / ("debug-overlay-fps-" + lang + ".png")));
        s.Frames(1);
    }
}

} // namespace
} // namespace Game::Testing
