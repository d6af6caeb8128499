// The native callback listener: each method's message, posted through the engine's native messages, reaches the
// analytics side decoded; unreadable purchase successes count as failures.
#include "systems/services/AdSDKListener.h"

#include "engine/platform/NativeMessages.h"
#include "systems/services/AnalyticsMgr.h"
#include "testkit/EngineFixture.h"
#include "tests/systems/AdFlowRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing {
namespace {

// Sends messages the way the native layer does, by node name, method and text, and compares the
// flow lines each one leaves.
class AdSDKListenerTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AdFlowCalls::Set(RecordingFlowCalls(flow));
        AnalyticsMgr::Hooks hooks;
        // Only gems_small maps to a commodity. Any other store id gives None, which the
        // unknown-product case below relies on.
        hooks.commodityOfStoreId = [](std::string_view id) {
            return id == "gems_small" ? CommodityID::BuyDiamond1 : CommodityID::None;
        };
        // Notices go into the same list as the flow calls, so the expected lines also fix their
        // order: the notice comes before payError.
        hooks.showNotice = [this](std::string_view key) { flow.push_back("notice " + std::string(key)); };
        AnalyticsMgr::SetHooks(hooks);
        listener = AdSDKListener::Instance();
    }
    void TearDown() override {
        AdFlowCalls::Reset();
        // The notice hook captures this fixture, so it is replaced before the fixture is
        // destroyed.
        AnalyticsMgr::SetHooks({});
        EngineFixture::TearDown();
    }

    // Clears the list first, so the result holds only what this message caused. Posting does not
    // hand the message over by itself here; frames are stepped before the list is read, and the
    // caller gets a copy.
    std::vector<std::string> Deliver(const std::string& method, const std::string& payload) {
        flow.clear();
        Ctx().messages->Post(std::string(AdSDKListener::kNodeName), method, payload);
        StepFrames(2);
        return flow;
    }

    std::vector<std::string> flow;
    AdSDKListener* listener = nullptr;
};

TEST_F(AdSDKListenerTest, OneInstanceOnTheNodeTheNativeLayerCalls) {
    // Asking again must return the instance that SetUp fetched, on a node whose name matches the
    // address the messages are posted to.
    EXPECT_EQ(AdSDKListener::Instance(), listener);
    EXPECT_EQ(listener->GetNode()->Name(), "AdSDKListener");
    for (const std::string& method : AdSDKListener::Methods())
        EXPECT_TRUE(listener->Handles(method)) << method;
}

TEST_F(AdSDKListenerTest, EachMethodReachesTheAnalyticsSideDecoded) {
    using Lines = std::vector<std::string>;
    // The same store id gives product 1 when bought and 15 when restored. An unknown id is still a
    // success, with product 0, and a missing OrderID leaves the order empty. Cancels and errors
    // accept unreadable text and pass on an empty code. The last four methods are accepted but
    // leave no line.
    const struct {
        const char* method;
        const char* payload;
        Lines expected;
    } cases[] = {
        {"OnPayOver", R"({"SkuName":"gems_small","OrderID":"GPA.1"})", {"paySuccess 1 GPA.1"}},
        {"OnPayOver", R"({"SkuName":"nothing_like_it","OrderID":"GPA.2"})", {"paySuccess 0 GPA.2"}},
        {"OnPayOver", R"({"SkuName":"gems_small"})", {"paySuccess 1 "}},
        {"OnRestoreOver", R"({"SkuName":"gems_small","OrderID":"R.1"})", {"restoreSuccess 15 R.1"}},
        {"OnPayCancel", R"({"Msg":"x","FailCode":"user_cancel"})", {"payCancel user_cancel"}},
        {"OnRestoreCancel", R"({"FailCode":"c2"})", {"payCancel c2"}},
        {"OnPayCancel", "not json", {"payCancel "}},
        {"OnPayError", "", {"notice PayErrorDesc", "payError "}},
        {"OnRestoreError", R"({"Msg":"m","FailCode":"e7"})", {"notice PayErrorDesc", "payError e7"}},
        {"OnPlayVideo", "NetA", {"videoStarted NetA"}},
        {"OnVideoAdCancel", "", {"videoClosed"}},
        {"OnPlayVideoOver", "ignored", {"videoRewarded"}},
        {"OnPlayInsertAd", "ignored", {"interstitialShown"}},
        {"OnGetIapJson", R"([{"id":"a"}])", {R"(iapJson [{"id":"a"}])"}},
        {"OnGamePause", "x", {}},
        {"OnGameResume", "x", {}},
        {"OnSocialResult", "x", {}},
        {"OnSocialLogin", "x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Deliver(c.method, c.payload), c.expected) << c.method << " " << c.payload;
    // Even the unreadable cancel and the methods without effect must not log an error.
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(AdSDKListenerTest, AnUnreadableSuccessCountsAsAFailureAndGrantsNothing) {
    // A missing or non-text SkuName makes the message unreadable, unlike a well-formed but unknown
    // one, which is reported as product 0. A missing OrderID alone is tolerated.
    const char* unreadable[] = {"", "not json", "[1,2]", R"({"SkuName":7,"OrderID":"x"})", R"({"OrderID":"x"})"};
    for (const char* payload : unreadable) {
        // A failed restore uses the same payFailed line as a failed purchase.
        for (const char* method : {"OnPayOver", "OnRestoreOver"})
            EXPECT_EQ(Deliver(method, payload), std::vector<std::string>{"payFailed unreadable_message"})
                << method << " " << payload;
    }
}

TEST_F(AdSDKListenerTest, AThrowingHandlerDoesNotStopTheListener) {
    AdFlowCalls calls = RecordingFlowCalls(flow);
    // Changes one callback in a copy of the table; the rest still record, so the next message can
    // be seen to arrive.
    calls.payCancel = [](std::string_view) { throw std::runtime_error("boom"); };
    AdFlowCalls::Set(calls);
    // The result is ignored, since what counts is that the exception does not escape the frame
    // step and the next message is still handled.
    Deliver("OnPayCancel", R"({"FailCode":"c"})");
    EXPECT_EQ(Deliver("OnPlayVideo", "NetB"), std::vector<std::string>{"videoStarted NetB"});
}

} // namespace
} // namespace Game::Testing
