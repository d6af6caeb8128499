// The remote-configuration bridge's start against a scripted service: an unavailable service keeps every call
// inactive, the defaults answer lookups until the fetched values are activated, the fetch outcomes' logs, the
// editor's start without a fetch, the analytics calls' names and parameters, and the attribution events raised
// before the service is ready.
#include "systems/services/RemoteConfigBridge.h"
#include "systems/services/IRemoteConfigService.h"

#include "engine/io/BuiltinText.h"
#include "systems/services/AttributionTable.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Game {
namespace {

// A service whose answers wait until the test releases them (as a later frame would) and which records every
// call in order.
class ScriptedService : public IRemoteConfigService {
public:
    // The scripted answers, `dependencies` to `remote`, are read when an answer runs, not when the
    // request is made, so a test may change them up to the matching Answer().
    RemoteDependencyStatus dependencies = RemoteDependencyStatus::Available;
    RemoteTaskStatus fetchTask = RemoteTaskStatus::Completed;
    // The last field is the fetch time in milliseconds since the epoch; the activation log prints
    // it as UTC text.
    RemoteFetchInfo fetchResult{RemoteFetchStatus::Success, RemoteFetchFailure::None, 0, 1'767'225'600'000};
    std::map<std::string, std::string, std::less<>> remote;

    // Holds the four requests that get an answer. Events and properties go to their own lists
    // below, and lookups leave no trace.
    std::vector<std::string> calls;
    Params defaults;
    std::vector<std::pair<std::string, Params>> events;
    std::vector<std::pair<std::string, std::string>> properties;

    // Runs the answers queued so far (answers queued by them wait for the next call).
    void Answer() {
        // The batch is moved out first because a callback may queue a further request. Appending
        // to the vector being walked could invalidate the loop, and would run the new answer in
        // the same step.
        auto batch = std::move(pending);
        // A moved-from vector has an unspecified content, so it is emptied explicitly before
        // callbacks append to it.
        pending.clear();
        for (auto& fn : batch)
            fn();
    }

    void CheckDependencies(std::function<void(RemoteDependencyStatus)> done) override {
        calls.push_back("CheckDependencies");
        pending.push_back([this, done] { done(dependencies); });
    }
    void SetDefaults(const Params& given, std::function<void()> done) override {
        calls.push_back("SetDefaults");
        // The defaults are stored at the request, before the answer. An empty lookup between the
        // two therefore comes from the bridge holding back, not from this service.
        defaults = given;
        pending.push_back(done);
    }
    void Fetch(std::int64_t cacheExpiration, std::function<void(RemoteTaskStatus)> done) override {
        calls.push_back("Fetch " + std::to_string(cacheExpiration));
        pending.push_back([this, done] {
            // The info must be in place before the callback runs, since the bridge may read
            // FetchInfo() from inside it. Until then FetchInfo() returns a default-constructed
            // value.
            info = fetchResult;
            done(fetchTask);
        });
    }
    RemoteFetchInfo FetchInfo() const override { return info; }
    void Activate(std::function<void(bool)> done) override {
        calls.push_back("Activate");
        pending.push_back([this, done] {
            // Activation replaces the whole active map with a copy of `remote`; a key that
            // `remote` lacks falls back to the defaults in GetValue.
            active = remote;
            done(true);
        });
    }
    // Activated values win over the defaults, and an unknown key gives an empty string. The
    // contains() check is required: the const operator[] must not be used with a missing key. It
    // is also false while `defaults` is still null, before SetDefaults.
    std::string GetValue(std::string_view key) const override {
        if (auto it = active.find(key); it != active.end()) return it->second;
        if (defaults.contains(key)) {
            const auto& v = defaults[std::string(key)];
            // A string is returned as it is, because dump() would add quotes and escapes. Other
            // types are dumped, so the integer 1 becomes "1".
            return v.is_string() ? v.get<std::string>() : v.dump();
        }
        return {};
    }
    void LogEvent(std::string_view name, const Params& params) override {
        events.emplace_back(std::string(name), params);
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        properties.emplace_back(std::string(name), std::string(value));
    }

private:
    std::vector<std::function<void()>> pending;
    RemoteFetchInfo info;
    std::map<std::string, std::string, std::less<>> active;
};

// A document that cannot be loaded gives an empty string, so a caller comparing against it should
// also check that it is not empty.
std::string BuiltinTextOf(std::string_view name) {
    auto bytes = Engine::BuiltinText::Load(name);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

class RemoteConfigBridgeTest : public Engine::Testing::EngineFixture {
protected:
    // The bridge is a singleton shared by the tests in this process, so state left by an earlier
    // test is cleared before this test's service is installed.
    void SetUp() override {
        EngineFixture::SetUp();
        Bridge().Reset();
        Bridge().SetService(service);
    }
    // Takes the service out of the singleton and clears the attribution tokens some tests load, so
    // neither carries over into the next test.
    void TearDown() override {
        Bridge().Reset();
        Bridge().SetService(nullptr);
        AttributionTable::Reset();
        EngineFixture::TearDown();
    }
    static RemoteConfigBridge& Bridge() { return RemoteConfigBridge::Instance(); }

    // Start, the dependency answer, and the defaults' and fetch's answers.
    void StartThroughFetch() {
        // The activation request is left unanswered, so on return lookups still read the defaults;
        // a third Answer() would apply the remote values.
        Bridge().Start();
        service->Answer(); // dependencies: defaults and fetch requested
        service->Answer(); // defaults registered, fetch answered: activation requested
    }

    // GoogleTest builds a new fixture object for each test, so every test begins with an empty
    // service, created before SetUp installs it.
    std::shared_ptr<ScriptedService> service = std::make_shared<ScriptedService>();
};

// A failed dependency check ends the start: nothing more is asked of the service, the waiting
// event is dropped, and later calls have no effect on the service.
TEST_F(RemoteConfigBridgeTest, UnavailableServiceStaysInactive) {
    service->dependencies = RemoteDependencyStatus::UnavailableMissing;
    Bridge().LogAttributionEvent("early1"); // raised before the answer: waits for it, then dropped with it
    Bridge().Start();
    Bridge().Start(); // only once
    service->Answer();

    EXPECT_EQ(service->calls, (std::vector<std::string>{"CheckDependencies"}));
    EXPECT_TRUE(Logs().Contains("could not resolve all dependencies: UnavailableMissing"));
    EXPECT_TRUE(Logs().Contains("UnavailableMissing: the 1 attribution events raised before the start are dropped"));
    EXPECT_EQ(Bridge().QueuedAttributionEvents(), 0u);
    EXPECT_FALSE(Bridge().IsAnalyticsReady());
    EXPECT_FALSE(Bridge().IsRemoteConfigReady());

    EXPECT_EQ(Bridge().GetString("ads_video"), "");
    EXPECT_TRUE(Logs().Contains("remote config not initialised (ready: false)"));
    // The check has already been answered with a failure, so this event is dropped at once instead
    // of joining the queue as "early1" did.
    Bridge().LogAttributionEvent("5bnrom");
    Bridge().LogAdImpression("Max", "Sandbox", "REWARDED", "unit", "USD", 0.01);
    Bridge().SetUserProperty("total_pay_times", "3");
    EXPECT_TRUE(service->events.empty());
    EXPECT_TRUE(service->properties.empty());
    EXPECT_TRUE(Logs().Contains("remote config service not initialised: attribution event 5bnrom dropped"));
}

// Replaces the service installed by SetUp with none. The failure is logged within Start() itself,
// as there is no answer to wait for.
TEST_F(RemoteConfigBridgeTest, WithoutServiceStartLogsAndStaysInactive) {
    Bridge().SetService(nullptr);
    Bridge().Start();
    EXPECT_TRUE(Logs().Contains("could not resolve all dependencies: no service installed"));
    EXPECT_EQ(Bridge().GetString("misc_config"), "");
    EXPECT_FALSE(Bridge().IsAnalyticsReady());
}

// Follows the start one answer at a time: the dependency check, then the defaults together with
// the fetch, then the activation. `remote` holds just "ads_video", so the end state mixes a
// fetched value with defaults.
TEST_F(RemoteConfigBridgeTest, DefaultsAnswerUntilFetchedValuesAreActivated) {
    service->remote = {{"ads_video", R"({"daily":9})"}};
    Bridge().Start();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"CheckDependencies"}));
    EXPECT_FALSE(Bridge().IsAnalyticsReady());

    service->Answer();
    // Defaults and fetch are both requested in the dependency answer, so both wait for the next
    // one. The 0 is the cacheExpiration argument.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"CheckDependencies", "SetDefaults", "Fetch 0"}));
    EXPECT_TRUE(Logs().Contains("remote config: dependencies available"));
    // Readiness comes in two stages: analytics with the dependency answer, remote config one
    // answer later with the defaults.
    EXPECT_TRUE(Bridge().IsAnalyticsReady());
    // Before the defaults are registered a lookup answers nothing.
    EXPECT_FALSE(Bridge().IsRemoteConfigReady());
    EXPECT_EQ(Bridge().GetString("ads_video"), "");

    // The defaults, in their order: "makeup_auto" = 1, then the four built-in documents.
    std::vector<std::string> keys;
    for (const auto& [key, value] : service->defaults.items())
        keys.push_back(key);
    // The comparison depends on order, and it holds because the JSON object keeps insertion order;
    // a sorted one would put "ads_interstitial" first.
    EXPECT_EQ(keys, (std::vector<std::string>{"makeup_auto", "ads_interstitial", "ads_video", "misc_config",
                                              "player_layer_policy"}));
    // The type is checked separately because JSON numbers compare by value, so 1.0 would also
    // equal 1.
    EXPECT_TRUE(service->defaults["makeup_auto"].is_number_integer());
    EXPECT_EQ(service->defaults["makeup_auto"], 1);
    for (const char* name : {"ads_interstitial", "ads_video", "misc_config", "player_layer_policy"}) {
        // Without this check a document missing from the build would compare equal to an empty
        // default and go unnoticed.
        EXPECT_FALSE(BuiltinTextOf(name).empty()) << name;
        EXPECT_EQ(service->defaults[name], BuiltinTextOf(name)) << name;
    }

    service->Answer(); // defaults registered; fetch ended: activation requested
    EXPECT_TRUE(Logs().Contains("remote config: default configuration ready"));
    EXPECT_TRUE(Logs().Contains("remote config: fetch completed"));
    EXPECT_TRUE(Bridge().IsRemoteConfigReady());
    // The fetch has ended, but its values are not active yet, so the built-in text still answers.
    EXPECT_EQ(Bridge().GetString("ads_video"), BuiltinTextOf("ads_video"));
    EXPECT_EQ(Bridge().GetString("makeup_auto"), "1");
    EXPECT_EQ(service->calls.back(), "Activate");

    service->Answer();
    EXPECT_TRUE(Logs().Contains("remote config: remote data loaded and ready (last fetch 2026-01-01T00:00:00Z)"));
    // "ads_video" now comes from the activated map, while "misc_config", absent from `remote`,
    // still falls through to its default.
    EXPECT_EQ(Bridge().GetString("ads_video"), R"({"daily":9})");
    EXPECT_EQ(Bridge().GetString("misc_config"), BuiltinTextOf("misc_config"));
    EXPECT_EQ(Bridge().GetString("no_such_key"), "");
}

// Activation needs both a completed task and a successful fetch status. Each case breaks at least
// one of the two, and the defaults must go on answering.
TEST_F(RemoteConfigBridgeTest, FetchOutcomesThatActivateNothing) {
    struct Case {
        RemoteTaskStatus task;
        RemoteFetchStatus status;
        RemoteFetchFailure failure;
        const char* expected; // nullptr: no line beyond the task's
    };
    const Case cases[] = {
        {RemoteTaskStatus::Faulted, RemoteFetchStatus::Failure, RemoteFetchFailure::Throttled,
         "remote config: fetch throttled until 2026-01-01T01:00:00Z"},
        {RemoteTaskStatus::Faulted, RemoteFetchStatus::Failure, RemoteFetchFailure::Error,
         "remote config: fetch failed for an unknown reason"},
        {RemoteTaskStatus::Faulted, RemoteFetchStatus::Failure, RemoteFetchFailure::Invalid, nullptr},
        {RemoteTaskStatus::Completed, RemoteFetchStatus::Pending, RemoteFetchFailure::None,
         "remote config: the latest fetch is still pending"},
        {RemoteTaskStatus::Cancelled, RemoteFetchStatus::None, RemoteFetchFailure::None, nullptr},
    };
    for (const Case& c : cases) {
        // Each case gets a new run, an empty log and its own service, so a log line or call of an
        // earlier case cannot satisfy a check of this one.
        Bridge().Reset();
        Logs().Clear();
        service = std::make_shared<ScriptedService>();
        Bridge().SetService(service);
        service->fetchTask = c.task;
        // The third field is the end of the throttling: 3'600'000 ms after the default fetch time
        // of ScriptedService, which is the one hour seen in the expected text.
        service->fetchResult = {c.status, c.failure, 1'767'229'200'000, 0};
        service->remote = {{"ads_video", "remote"}};

        StartThroughFetch();
        // Had an activation been requested, this answer would have applied "remote". With none
        // queued it does nothing, so the lookup below shows the default.
        service->Answer();
        SCOPED_TRACE(ToText(c.task));
        EXPECT_TRUE(Logs().Contains(std::string("remote config: fetch ") + ToText(c.task)));
        if (c.expected) {
            EXPECT_TRUE(Logs().Contains(c.expected)) << Logs().Dump();
        }
        EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "Activate"), 0);
        // The defaults still answer.
        EXPECT_TRUE(Bridge().IsRemoteConfigReady());
        EXPECT_EQ(Bridge().GetString("ads_video"), BuiltinTextOf("ads_video"));
        EXPECT_FALSE(Logs().Contains("remote data loaded"));
    }
}

// In editor mode the dependency answer leads to the defaults alone. The second Answer() registers
// them, which is enough for both readiness flags.
TEST_F(RemoteConfigBridgeTest, EditorRegistersDefaultsWithoutFetch) {
    Bridge().SetEditorMode(true);
    Bridge().Start();
    service->Answer();
    service->Answer();
    EXPECT_EQ(service->calls, (std::vector<std::string>{"CheckDependencies", "SetDefaults"}));
    EXPECT_TRUE(Bridge().IsRemoteConfigReady());
    EXPECT_TRUE(Bridge().IsAnalyticsReady());
    EXPECT_EQ(Bridge().GetString("player_layer_policy"), BuiltinTextOf("player_layer_policy"));
}

// The service still runs the callbacks it was given, so it is the bridge that has to recognise an
// answer belonging to an earlier run or a replaced service and ignore it.
TEST_F(RemoteConfigBridgeTest, AnswersOfAnEarlierRunAreDropped) {
    Bridge().Start();
    Bridge().Reset(); // a new run before the service answered
    service->Answer();
    // Had the late answer been accepted, "SetDefaults" and "Fetch 0" would follow here.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"CheckDependencies"}));
    EXPECT_FALSE(Bridge().IsAnalyticsReady());

    // A replaced service's answers do not reach the bridge either.
    auto old = service;
    Bridge().Start();
    service = std::make_shared<ScriptedService>();
    Bridge().SetService(service);
    old->Answer();
    EXPECT_FALSE(Bridge().IsAnalyticsReady());
    // Installing a service does not start it: the new one has received no request.
    EXPECT_TRUE(service->calls.empty());
}

// Events are named "e_" plus a name or the token. Both 5bnrom and x7k2pq are in the loaded table,
// yet x7k2pq is sent under its token, just like the unknown zzzzzz.
TEST_F(RemoteConfigBridgeTest, AttributionEventNames) {
    ASSERT_TRUE(AttributionTable::LoadFromText(R"({"tokens": {"1_star_game_act": "5bnrom", "1_reach_level3_act":
        "x7k2pq"}})",
                                               "test"));
    StartThroughFetch();
    Bridge().LogAttributionEvent("5bnrom"); // the one named token
    Bridge().LogAttributionEvent("x7k2pq"); // any other: the token itself
    Bridge().LogAttributionEvent("zzzzzz"); // unknown
    ASSERT_EQ(service->events.size(), 3u);
    EXPECT_EQ(service->events[0].first, "e_1_star_game_act");
    EXPECT_EQ(service->events[1].first, "e_x7k2pq");
    EXPECT_EQ(service->events[2].first, "e_zzzzzz");
    // A null JSON value is empty too, so is_object() is needed to tell an empty parameter object
    // from no object at all.
    for (const auto& [name, params] : service->events)
        EXPECT_TRUE(params.is_object() && params.empty()) << name;
}

// Events wait in the bridge both before Start() and while the dependency check is open, and leave
// in the order they were raised.
TEST_F(RemoteConfigBridgeTest, AttributionEventsRaisedBeforeTheServiceIsReadyAreSentInOrderOnceItIs) {
    ASSERT_TRUE(AttributionTable::LoadFromText(R"({"tokens": {"1_star_game_act": "5bnrom"}})", "test"));
    Bridge().LogAttributionEvent("j7jmgs"); // before the start
    Bridge().Start();
    Bridge().LogAttributionEvent("5bnrom"); // started, the dependencies not answered yet
    EXPECT_TRUE(service->events.empty());
    EXPECT_EQ(Bridge().QueuedAttributionEvents(), 2u);

    // One answer is enough: the queue is sent when the dependencies are available, without waiting
    // for the defaults or the fetch.
    service->Answer();
    ASSERT_EQ(service->events.size(), 2u);
    EXPECT_EQ(service->events[0].first, "e_j7jmgs");
    EXPECT_EQ(service->events[1].first, "e_1_star_game_act");
    EXPECT_TRUE(Logs().Contains("remote config: sent the 2 attribution events raised before it was ready"));
    Bridge().LogAttributionEvent("x7k2pq"); // ready: at once
    ASSERT_EQ(service->events.size(), 3u);
    EXPECT_EQ(service->events[2].first, "e_x7k2pq");
    EXPECT_FALSE(Logs().Contains("dropped"));
    // Waiting is normal behaviour and must not log a warning.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warn), 0) << Logs().Dump();
}

// A full queue refuses the newest event and keeps the older ones.
TEST_F(RemoteConfigBridgeTest, AttributionEventsBeyondTheWaitingBoundAreDroppedWithAnError) {
    const std::size_t bound = RemoteConfigBridge::MaxQueuedAttributionEvents;
    // The loop includes `bound`, so it raises bound + 1 events, t0 to t<bound>; the last finds the
    // queue full.
    for (std::size_t i = 0; i <= bound; ++i)
        Bridge().LogAttributionEvent("t" + std::to_string(i));
    EXPECT_EQ(Bridge().QueuedAttributionEvents(), bound);
    EXPECT_TRUE(Logs().Contains(std::to_string(bound) + " attribution events wait for the service already: event t" +
                                    std::to_string(bound) + " dropped",
                                Engine::LogLevel::Error))
        << Logs().Dump();
    Logs().Clear();

    Bridge().Start();
    service->Answer();
    ASSERT_EQ(service->events.size(), bound);
    EXPECT_EQ(service->events.front().first, "e_t0");
    // The last event kept is number bound - 1, which shows that the refused one did not push out
    // an earlier event.
    EXPECT_EQ(service->events.back().first, "e_t" + std::to_string(bound - 1));
}

// Each impression is sent as two events with equal parameters, so two calls give four events:
// indexes 0 and 1 for the first, 2 and 3 for the second. An empty unit name is replaced by the
// format, here "REWARDED".
TEST_F(RemoteConfigBridgeTest, AdImpressionLoggedTwiceWithFormatForEmptyUnitName) {
    StartThroughFetch();
    Bridge().LogAdImpression("AppLovin", "Sandbox", "REWARDED", "", "USD", 0.0125);
    Bridge().LogAdImpression("AppLovin", "Sandbox", "INTER", "inter_main", "USD", 0.5);
    ASSERT_EQ(service->events.size(), 4u);
    EXPECT_EQ(service->events[0].first, "ad_impression");
    EXPECT_EQ(service->events[1].first, "custom_ad_impression");
    EXPECT_EQ(service->events[0].second, service->events[1].second);
    const nlohmann::ordered_json expected = {{"ad_platform", "AppLovin"}, {"ad_source", "Sandbox"},
                                             {"ad_format", "REWARDED"},   {"ad_unit_name", "REWARDED"},
                                             {"currency", "USD"},         {"value", 0.0125}};
    // Comparing the dumped text checks the order of the keys and the form of the numbers along
    // with the values.
    EXPECT_EQ(service->events[0].second.dump(), expected.dump());
    EXPECT_EQ(service->events[2].second["ad_unit_name"], "inter_main");
    EXPECT_TRUE(service->events[2].second["value"].is_number_float());
}

// Unlike attribution events, a property set before the service is ready is not queued: "early"
// does not appear even after the start.
TEST_F(RemoteConfigBridgeTest, UserPropertiesOnlyWhenReady) {
    Bridge().SetUserProperty("early", "1");
    StartThroughFetch();
    Bridge().SetUserProperty("total_pay_times", "3");
    EXPECT_EQ(service->properties, (std::vector<std::pair<std::string, std::string>>{{"total_pay_times", "3"}}));
}

} // namespace
} // namespace Game
