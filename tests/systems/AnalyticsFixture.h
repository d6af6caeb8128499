#pragma once
// A headless app with a fresh save, a fake device clock and recorder native classes installed under the SDK's
// and the analytics service's class names, so that the analytics facade's sends can be read back.
#include "core/GameClock.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/platform/Clock.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/NativeBridges.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace Game::Testing {

// Every call in order: the method and its arguments as texts (numbers in their decimal form).
class RecorderClass : public NativeClass {
public:
    struct Entry {
        std::string method;
        std::vector<std::string> args;
    };

    void Call(std::string_view method, const NativeArgs& args) override { Record(method, args); }
    std::string CallText(std::string_view method, const NativeArgs& args) override {
        Record(method, args);
        ++textAnswers;
        return textAnswer;
    }
    std::int32_t CallInt(std::string_view method, const NativeArgs& args) override {
        Record(method, args);
        return intAnswer;
    }

    std::vector<Entry> calls;
    std::string textAnswer;
    std::int32_t intAnswer = 0;
    int textAnswers = 0;

private:
    void Record(std::string_view method, const NativeArgs& args) {
        Entry call{std::string(method), {}};
        for (const NativeArg& arg : args)
            call.args.push_back(std::visit(
                [](const auto& v) -> std::string {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        return v;
                    else
                        return std::to_string(v);
                },
                arg));
        calls.push_back(std::move(call));
    }
};

class AnalyticsFixture : public Engine::Testing::EngineFixture {
protected:
    static constexpr const char* SdkClass = "test.native.Sdk";
    static constexpr const char* AnalyticsClass = "test.native.Analytics";

    void SetUp() override {
        EngineFixture::SetUp();
        auto fake = std::make_unique<Engine::FakeWallClock>();
        wall = fake.get();
        Ctx().wallClock = std::move(fake);
        SetUtcNow(DateTime::Make(2027, 3, 10, 12, 0, 0));
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        AnalyticsMgr::Reset();
        VornikBridge::Reset();
        VornikBridge::SetClassName(SdkClass);
        TavrinBridge::SetClassName(AnalyticsClass);
        NativeLayer::Install(SdkClass, sdk);
        NativeLayer::Install(AnalyticsClass, analytics);
        AttributionLogger::Instance().SetSendHook([this](const std::string& token) { tokens.push_back(token); });
    }
    void TearDown() override {
        AttributionLogger::Instance().SetSendHook({});
        AnalyticsMgr::Reset();
        NativeLayer::Clear();
        VornikBridge::Reset();
        OnlineParamMgr::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        EngineFixture::TearDown();
    }

    void SetUtcNow(DateTime utc, int offsetMinutes = 0) {
        wall->Set(GameClock::ToEpochMilliseconds(utc), offsetMinutes);
        GameClock::ResetAnchor();
    }
    void Advance(int seconds) {
        wall->AddMillis(seconds * 1000LL);
        GameClock::ResetAnchor();
    }

    // The events of that name sent so far, their parameters parsed, in order.
    std::vector<nlohmann::ordered_json> Events(std::string_view name) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& call : analytics->calls)
            if (call.method == "TrackEvent" && call.args.size() == 2 && call.args[0] == name)
                found.push_back(nlohmann::ordered_json::parse(call.args[1]));
        return found;
    }
    // The parameters of every call of the method ("UserSet", "UserSetOnce"), parsed, in order.
    std::vector<nlohmann::ordered_json> Properties(std::string_view method) const {
        std::vector<nlohmann::ordered_json> found;
        for (const auto& call : analytics->calls)
            if (call.method == method && call.args.size() == 1)
                found.push_back(nlohmann::ordered_json::parse(call.args[0]));
        return found;
    }
    // The last value set for a property by UserSet; null when never set.
    nlohmann::ordered_json LastProperty(std::string_view name) const {
        nlohmann::ordered_json value;
        for (const auto& params : Properties("UserSet"))
            if (params.contains(name)) value = params[std::string(name)];
        return value;
    }
    std::vector<std::string> Keys(const nlohmann::ordered_json& params) const {
        std::vector<std::string> keys;
        for (const auto& item : params.items())
            keys.push_back(item.key());
        return keys;
    }
    // The native SDK calls of that method, their arguments.
    std::vector<std::vector<std::string>> SdkCalls(std::string_view method) const {
        std::vector<std::vector<std::string>> found;
        for (const auto& call : sdk->calls)
            if (call.method == method) found.push_back(call.args);
        return found;
    }

    std::shared_ptr<RecorderClass> sdk = std::make_shared<RecorderClass>();
    std::shared_ptr<RecorderClass> analytics = std::make_shared<RecorderClass>();
    std::vector<std::string> tokens;
    Engine::FakeWallClock* wall = nullptr;
};

} // namespace Game::Testing
