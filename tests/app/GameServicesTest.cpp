// The game as the app composes it: the save store's first run reaches the props, attribution and analytics
// through the installed hooks, and the props manager ticks from the start.
#include "tests/app/AppFixture.h"

#include "app/Launcher.h"
#include "core/ParamDocumentStore.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/base/Log.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/AttributionTable.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

class GameServicesTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        previousLevel = Engine::Log::Level();
        Engine::Log::SetLevel(Engine::LogLevel::Debug);
        ASSERT_TRUE(StartDemo(Ctx()));
        // The attribution tokens would go to the native layer, which these tests do not install.
        AttributionLogger::Instance().SetSendHook([this](const std::string& token) { tokens.push_back(token); });
        ZEventSystem::Regist(ZEventType::OnAddProp, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++addEvents; }));
    }
    void TearDown() override {
        AttributionLogger::Instance().SetSendHook({});
        PropMgr::Instance().Stop();
        SaveMgr::SetStartHooks({});
        PlayerDataMgr::SetHooks({});
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Reset();
        Engine::Log::SetLevel(previousLevel);
        AppFixture::TearDown();
    }

    int addEvents = 0;
    std::vector<std::string> tokens;
    Engine::LogLevel previousLevel = Engine::LogLevel::Info;
};

TEST_F(GameServicesTest, TheStartLoadsEveryBuiltInParameterDocument) {
    for (ParamDocument kind : AllParamDocuments) {
        const JsonDocument* doc = ParamDocumentStore::Instance().Document(kind);
        ASSERT_NE(doc, nullptr) << ParamDocumentName(kind);
        EXPECT_TRUE(doc->HasRoot()) << ParamDocumentName(kind);
    }
}

TEST_F(GameServicesTest, AFirstRunGrantsTheStartingPropsThroughTheHooks) {
    SaveMgr::Init();
    PlayerDataMgr::ResetCaches();
    SaveMgr::InitPlayerData();

    auto& props = PropMgr::Instance();
    EXPECT_EQ(props.GetProp(PropType::Energy), 100);
    EXPECT_EQ(props.GetProp(PropType::Money), 100);
    EXPECT_EQ(props.GetProp(PropType::Diamond), 50);
    EXPECT_FLOAT_EQ(props.GetPropTotal(PropType::Energy), 100);
    EXPECT_EQ(addEvents, 0);
    EXPECT_EQ(tokens, std::vector<std::string>{AttributionTable::GetToken("1_reach_level1_act")});
    EXPECT_TRUE(Logs().Contains("AnalyticsMgr.UserSetOnce {\"first_login_time\""));
    EXPECT_TRUE(Logs().Contains("AnalyticsMgr.UserSet {\"last_login_time\""));

    // A second start grants nothing more.
    SaveMgr::InitPlayerData();
    EXPECT_EQ(props.GetProp(PropType::Energy), 100);

    // The manager ticks with the frames: below full energy the recovery timer starts.
    ASSERT_TRUE(props.IsStarted());
    ASSERT_TRUE(props.AddProp(PropType::Energy, -10, PropChangeReason::None, true, true));
    RunFor(2.0);
    EXPECT_TRUE(SaveMgr::HasKey(Key::PropMgrLastUpdate));
    EXPECT_GT(props.GetEnergyRecoverTime(), 100.0f);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
