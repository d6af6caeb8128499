// The desktop's native layer through the bridges: what the getters answer with the stand-ins installed and
// without them, the order of the calls, the service log's lines, the purchase without a store, the log's
// write failure and the system's reachability.
#include "systems/services/desktop/DesktopNative.h"
#include "systems/services/desktop/LocalRemoteConfig.h"
#include "systems/services/desktop/ServiceLog.h"

#include "engine/base/Lifetime.h"
#include "engine/io/Files.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/NativeReceiver.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/NativeBridges.h"
#include "systems/services/RemoteConfigBridge.h"
#include "systems/services/ServiceSettings.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Game {
namespace {

using Json = nlohmann::ordered_json;

class DesktopNativeTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        // The milliseconds are not zero, so a log line that dropped or rounded them would fail:
        // 123 must come out as ".123". Stepping frames does not move this clock.
        fake->Set(1'767'225'600'123); // 2026-01-01T00:00:00.123Z
        Ctx().wallClock = std::move(fake);
        NativeLayer::Clear();
        VornikBridge::Reset();
        DesktopNative::Reset();
        ServiceLog::Reset();
        RemoteConfigBridge::Instance().Reset();
        settings = ServiceSettings::Get();
    }
    // Besides what SetUp clears, this takes back what single tests install: both class names, the
    // remote configuration service and the attribution table. The engine's own tear-down comes
    // last, after everything set on top of it is gone.
    void TearDown() override {
        NativeLayer::Clear();
        VornikBridge::Reset();
        VornikBridge::SetClassName({});
        TavrinBridge::SetClassName({});
        DesktopNative::Reset();
        ServiceLog::Reset();
        RemoteConfigBridge::Instance().Reset();
        RemoteConfigBridge::Instance().SetService(nullptr);
        AttributionTable::Reset();
        EngineFixture::TearDown();
    }

    // The analytics service started on the desktop's remote configuration, as the start-up does.
    void StartAnalytics() {
        // The service has to be set before Start, which works through it. LocalRemoteConfig
        // answers in a later frame, never inside the call, so the bridge becomes ready only after
        // some frames. A failed ASSERT ends this helper and marks the test failed, but the calling
        // test goes on.
        RemoteConfigBridge::Instance().SetService(std::make_shared<LocalRemoteConfig>());
        RemoteConfigBridge::Instance().Start();
        StepFrames(3);
        ASSERT_TRUE(RemoteConfigBridge::Instance().IsAnalyticsReady());
    }

    // A missing file gives an empty list, so "nothing was logged" can be checked whether or not
    // the file was created. Each line is parsed by itself; a line that is not complete JSON throws
    // and fails the test. The ordered JSON type keeps the keys as written, which the text
    // comparisons rely on.
    std::vector<Json> LogLines() const {
        std::vector<Json> lines;
        auto text = Engine::Files::ReadText((DataDir() / "service_log.jsonl").string());
        if (!text) return lines;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }

    // Receives what reaches "AdSDKListener".
    std::vector<std::string>& Listen() {
        // The node's name is the address the messages are sent to. The caller gets a reference to
        // the member, so messages that arrive in later frames show up in what it already holds.
        auto* receiver = Ctx().scenes->CreateEmpty("Main")->CreateNode("AdSDKListener")->Add<Engine::NativeReceiver>();
        for (const char* method : {"OnPayError", "OnPayOver"})
            receiver->On(method, life, [this, method](const std::string& payload) {
                messages.push_back(std::string(method) + " " + payload);
            });
        return messages;
    }

    ServiceSettings settings;
    Engine::Lifetime life;
    // One entry per message, in order of arrival: the method, a space, then the payload.
    std::vector<std::string> messages;
};

TEST_F(DesktopNativeTest, GettersThroughTheBridges) {
    // With an empty name the comparison after Install could hold even if Install had set nothing.
    ASSERT_FALSE(settings.sdkClass.empty());
    DesktopNative::Install(settings);
    EXPECT_EQ(VornikBridge::ClassName(), settings.sdkClass);
    EXPECT_EQ(TavrinBridge::ClassName(), settings.analyticsClass);
    // Set after Install on purpose: the version must be read at the time of the call, not
    // remembered from the installation.
    Ctx().platform->SetAppVersion("2.01.003");

    EXPECT_EQ(VornikBridge::GetAppVersionName(), "2.01.003");
    EXPECT_EQ(VornikBridge::GetDeviceInfo(), DesktopNative::DeviceInfo());
    const std::string device = DesktopNative::DeviceInfo();
    // Two spaces mean exactly three parts; a part with a space inside it would fail here.
    EXPECT_EQ(std::count(device.begin(), device.end(), ' '), 2) << device;
    EXPECT_GT(VornikBridge::GetDeviceMemory(), 0);
    EXPECT_EQ(VornikBridge::GetCampaignInfo(), "");
    EXPECT_EQ(VornikBridge::GetChannelInfo(), "");
    EXPECT_EQ(VornikBridge::GetUniqueId(), "");
    EXPECT_EQ(VornikBridge::GetOaid(), "");
    VornikBridge::InitSDK();
    VornikBridge::RateApp();
    VornikBridge::SendMail();
    TavrinBridge::TrackEvent("open", {});

    // The log holds the native names, not the bridges' own: RateApp appears as on_Rate, and
    // getUniqueId appears twice because GetUniqueId and GetOaid both end there. Both bridges write
    // to this one log, in call order. The direct calls of DesktopNative::DeviceInfo leave no
    // entry.
    EXPECT_EQ(DesktopNative::CallLog(),
              (std::vector<std::string>{"GetAppVersionName", "GetDeviceInfo", "GetDeviceMemory",
                                        "GetPlayerCampaignInformation", "GetPlayerChannelInfomation", "getUniqueId",
                                        "getUniqueId", "InitSDK", "on_Rate", "onSendMail", "TrackEvent"}));
    EXPECT_FALSE(Logs().Contains("unknown method")) << Logs().Dump();
}

TEST_F(DesktopNativeTest, WithoutClassesGettersAnswerEmptyAndZero) {
    // The set-ups run in this order with no reset between them, so the one with nothing installed
    // has to come first. The second shows that a disabled bridge stops before the installed layer:
    // the call log stays empty.
    const std::function<void()> setups[] = {
        [] {}, // nothing installed
        [this] {
            DesktopNative::Install(settings);
            VornikBridge::Enabled = false;
            TavrinBridge::Enabled = false;
        },
    };
    for (const auto& setup : setups) {
        setup();
        EXPECT_EQ(VornikBridge::GetAppVersionName(), "");
        EXPECT_EQ(VornikBridge::GetDeviceInfo(), "");
        EXPECT_EQ(VornikBridge::GetDeviceMemory(), 0);
        EXPECT_EQ(VornikBridge::GetUniqueId(), "");
        VornikBridge::InitSDK();
        VornikBridge::BuyCoins("gems_1");
        TavrinBridge::UserSet({{"total_pay_times", 3}});
        EXPECT_TRUE(DesktopNative::CallLog().empty());
        EXPECT_TRUE(LogLines().empty());
        // Without a native layer a purchase posts no failure either, unlike a purchase with the
        // layer installed but no store.
        EXPECT_EQ(Ctx().messages->PendingCount(), 0);
    }
    // TearDown resets VornikBridge but has no such call for TavrinBridge, so its switch is put
    // back by hand. The loop uses EXPECT only, so a failed check still gets here.
    TavrinBridge::Enabled = true;
}

TEST_F(DesktopNativeTest, ServiceLogLines) {
    // The attribution call below passes only the token; the log line finds the event's name by
    // looking the token up in this table.
    ASSERT_TRUE(AttributionTable::LoadFromText(R"({"tokens": {"1_star_game_act": "5bnrom"}})", "test"));
    DesktopNative::Install(settings);
    // The start itself must write no line, since the expected list begins with the first call
    // after it.
    StartAnalytics();

    TavrinBridge::UserSet({{"total_pay_times", 3}});
    TavrinBridge::UserSetOnce({{"first_version", "2.00.000"}});
    TavrinBridge::TrackEvent("level_up", {{"level", 3}, {"board", "main"}});
    VornikBridge::SendAttributionEvent("5bnrom");
    VornikBridge::SetRevenueForAd(0.0125, "Sandbox", "3756f77ff6beca2c", "add_energy");
    VornikBridge::SetConsentRegion(1);
    RemoteConfigBridge::Instance().LogAdImpression("AppLovin", "Sandbox", "REWARDED", "", "USD", 0.0125);

    struct Line {
        const char* kind;
        const char* name;
        const char* params;
    };
    // Seven calls give eleven lines. Each of the two user calls adds a user_property line, whose
    // value is text: 3 becomes "3" there but stays a number in user_set. The attribution call adds
    // an analytics event named "e_" plus the event's name, and the advert impression is written
    // under two names.
    const Line expected[] = {
        {"user_set", "", R"({"total_pay_times":3})"},
        {"user_property", "total_pay_times", R"({"value":"3"})"},
        {"user_set_once", "", R"({"first_version":"2.00.000"})"},
        {"user_property", "first_version", R"({"value":"2.00.000"})"},
        {"event", "level_up", R"({"level":3,"board":"main"})"},
        {"attribution", "5bnrom", R"({"event":"1_star_game_act"})"},
        {"event", "e_1_star_game_act", "{}"},
        {"ad_revenue", "Sandbox",
         R"({"revenue":0.0125,"network":"Sandbox","ad_unit_id":"3756f77ff6beca2c","placement":"add_energy"})"},
        {"native_call", "SetAttributionEEA", R"({"args":[1]})"},
        {"ad_impression", "ad_impression",
         R"({"ad_platform":"AppLovin","ad_source":"Sandbox","ad_format":"REWARDED","ad_unit_name":"REWARDED","currency":"USD","value":0.0125})"},
        {"ad_impression", "custom_ad_impression",
         R"({"ad_platform":"AppLovin","ad_source":"Sandbox","ad_format":"REWARDED","ad_unit_name":"REWARDED","currency":"USD","value":0.0125})"},
    };
    const auto lines = LogLines();
    // The loop indexes the expected array by the number of lines read, so a different count must
    // end the test first.
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]["time"], "2026-01-01T00:00:00.123Z");
        EXPECT_EQ(lines[i]["kind"], expected[i].kind);
        EXPECT_EQ(lines[i]["name"], expected[i].name);
        // Compared as text, so the order of the keys and the number format count too.
        EXPECT_EQ(lines[i]["params"].dump(), expected[i].params);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(DesktopNativeTest, PurchaseWithoutStoreFailsWithNoStore) {
    DesktopNative::Install(settings);
    auto& received = Listen();
    VornikBridge::BuyCoins("gems_1");
    EXPECT_TRUE(received.empty()); // never from inside the call
    // The failure is posted as a message, and the receiver gets it only when frames run.
    StepFrames(2);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], R"(OnPayError {"Msg":"no store on this device","FailCode":"no_store"})");
    EXPECT_TRUE(Logs().Contains("desktop native: no store for the purchase of gems_1"));

    // With a store the product goes to it, and no failure is posted.
    std::vector<std::string> bought;
    // The handler refers to a local list and stays installed until the next one replaces it.
    DesktopNative::SetPurchaseHandler([&](const std::string& id) { bought.push_back(id); });
    VornikBridge::BuyCoins("gems_2");
    StepFrames(2);
    EXPECT_EQ(bought, (std::vector<std::string>{"gems_2"}));
    // The list still holds the first failure, so an unchanged size means the store's purchase
    // added none.
    EXPECT_EQ(received.size(), 1u);

    // A store that fails to start the purchase answers with a failure rather than nothing.
    DesktopNative::SetPurchaseHandler([](const std::string&) { throw std::runtime_error("store down"); });
    // The exception must be caught below the bridge; if it came out of BuyCoins, the test would
    // end here.
    VornikBridge::BuyCoins("gems_3");
    StepFrames(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_NE(received[1].find(R"("FailCode":"store_error")"), std::string::npos) << received[1];
    // A call is logged whatever becomes of the purchase: refused, handed over or thrown.
    EXPECT_EQ(DesktopNative::CallLog(), (std::vector<std::string>{"BuyCoins", "BuyCoins", "BuyCoins"}));
}

TEST_F(DesktopNativeTest, LogWriteFailureIsLoggedOnceAndNeverFailsTheCaller) {
    DesktopNative::Install(settings);
    // The folder does not exist and the log does not create it, so each write fails.
    ServiceLog::SetPath((DataDir() / "missing-folder" / "service_log.jsonl").string());
    for (int i = 0; i < 3; ++i)
        TavrinBridge::TrackEvent("tap", {{"n", i}});
    // The lines are counted because a search for the text could not tell one report from three.
    const auto failures = std::count_if(Logs().Lines().begin(), Logs().Lines().end(), [](const auto& line) {
        return line.text.find("service log: cannot write") != std::string::npos;
    });
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(DesktopNative::CallLog().size(), 3u);

    // Once writable again the lines go out.
    ServiceLog::SetPath({});
    TavrinBridge::TrackEvent("tap", {{"n", 3}});
    // One line, not four: the three events that could not be written are dropped, not kept for
    // later.
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0]["params"]["n"], 3);
}

TEST_F(DesktopNativeTest, UtcIsoText) {
    EXPECT_EQ(ServiceLog::UtcIsoText(0), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(ServiceLog::UtcIsoText(1'767'225'600'123), "2026-01-01T00:00:00.123Z");
    // Before 1970 the seconds must round down: -1 ms is second -1 plus 999 ms. Plain integer
    // division would give second 0 and a remainder of -1.
    EXPECT_EQ(ServiceLog::UtcIsoText(-1), "1969-12-31T23:59:59.999Z");
}

TEST_F(DesktopNativeTest, SystemReachability) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> interfaces; // name, operstate
        Engine::NetworkReachability expected;
    };
    // Only "up" on an interface other than the loopback counts, and one such interface is enough;
    // "unknown" is treated as not connected. The states end in a newline, as Linux writes them, so
    // the comparison has to cope with it.
    const Case cases[] = {
        {"loopback only", {{"lo", "up\n"}}, Engine::NetworkReachability::None},
        {"cable down", {{"lo", "up\n"}, {"eth0", "down\n"}}, Engine::NetworkReachability::None},
        {"unknown state", {{"eth0", "unknown\n"}}, Engine::NetworkReachability::None},
        {"wifi up", {{"lo", "up\n"}, {"eth0", "down\n"}, {"wlan0", "up\n"}}, Engine::NetworkReachability::Local},
        {"no interfaces", {}, Engine::NetworkReachability::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto root = DataDir() / "net";
        // Otherwise wlan0 from the "wifi up" case would still be there for "no interfaces" and
        // turn its answer into Local. On the first round there is nothing to remove, which is no
        // error.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const auto& [name, state] : c.interfaces) {
            std::filesystem::create_directories(root / name);
            ASSERT_TRUE(Engine::Files::WriteText((root / name / "operstate").string(), state));
        }
        EXPECT_EQ(DesktopNative::SystemReachability(root.string()), c.expected);
    }
    // A folder that cannot be listed, as on a system without one, answers None instead of
    // throwing.
    EXPECT_EQ(DesktopNative::SystemReachability((DataDir() / "no-such-folder").string()),
              Engine::NetworkReachability::None);
}

} // namespace
} // namespace Game
