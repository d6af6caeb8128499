// The desktop's remote-configuration service: the overrides file in the data folder present, missing and
// unreadable, the values' order of precedence, and answers that arrive in a later frame.
#include "systems/services/desktop/LocalRemoteConfig.h"

#include "engine/io/Files.h"
#include "engine/platform/Clock.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace Game {
namespace {

// Runs the desktop's remote configuration service against a real file in the test's data folder.
// Values take two steps: Fetch reads the file and Activate makes what was read current, while
// GetValue answers from the activated values first and the defaults after them. The answers come
// through callbacks in a later frame, so a test has to step a frame after each call before it
// looks at the result.
class LocalRemoteConfigTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        service = std::make_unique<LocalRemoteConfig>();
        service->SetDefaults({{"makeup_auto", 1}, {"ads_video", "built-in video"}, {"misc_config", "built-in misc"}},
                             {});
        StepFrames(1);
    }
    std::string FilePath() const { return (DataDir() / "remote_config.json").string(); }
    void WriteFile(const std::string& text) { ASSERT_TRUE(Engine::Files::WriteText(FilePath(), text)); }

    // Fetch and, when it succeeded, activate; answers the task's status.
    RemoteTaskStatus FetchAndActivate() {
        // An optional, so that "no answer yet" differs from every status.
        std::optional<RemoteTaskStatus> fetched;
        service->Fetch(0, [&](RemoteTaskStatus s) { fetched = s; });
        StepFrames(1);
        EXPECT_TRUE(fetched.has_value());
        // After a failed fetch there is nothing new to activate, so the values activated before
        // must stay.
        if (service->FetchInfo().status == RemoteFetchStatus::Success) {
            bool activated = false;
            // The callback writes to a local variable, so the frame that delivers it is stepped
            // before the block ends.
            service->Activate([&](bool) { activated = true; });
            StepFrames(1);
            EXPECT_TRUE(activated);
        }
        // Without an answer the check above has already failed; Cancelled is a status no test here
        // expects, so the caller's comparison fails as well.
        return fetched.value_or(RemoteTaskStatus::Cancelled);
    }

    std::unique_ptr<LocalRemoteConfig> service;
};

TEST_F(LocalRemoteConfigTest, FilePresentOverridesAfterActivation) {
    // The tests write the file themselves, so the service must look in the same place.
    EXPECT_EQ(service->FilePath(), FilePath());
    WriteFile(R"({"ads_video": "remote video", "misc_config": {"energy_max": 120, "list": [1, 2]},
                  "extra": [1, "a"], "number": 5})");

    std::optional<RemoteTaskStatus> fetched;
    const auto before = Ctx().wallClock->UtcMillis();
    service->Fetch(0, [&](RemoteTaskStatus s) { fetched = s; });
    EXPECT_FALSE(fetched.has_value()); // never from inside the call
    StepFrames(1);
    ASSERT_EQ(fetched, RemoteTaskStatus::Completed);
    EXPECT_EQ(service->FetchInfo().status, RemoteFetchStatus::Success);
    // The fetch time is the wall clock's when the answer came, a frame after the call.
    EXPECT_GE(service->FetchInfo().lastFetchMillis, before);
    EXPECT_LE(service->FetchInfo().lastFetchMillis, Ctx().wallClock->UtcMillis());
    // Fetched, not yet current.
    EXPECT_EQ(service->GetValue("ads_video"), "built-in video");

    std::optional<bool> changed;
    service->Activate([&](bool c) { changed = c; });
    EXPECT_FALSE(changed.has_value());
    StepFrames(1);
    EXPECT_EQ(changed, true);

    EXPECT_EQ(service->GetValue("ads_video"), "remote video");
    // Objects and arrays come back as compact JSON text and a number as its digits, while a plain
    // text loses its quotes.
    EXPECT_EQ(service->GetValue("misc_config"), R"({"energy_max":120,"list":[1,2]})");
    EXPECT_EQ(service->GetValue("extra"), R"([1,"a"])");
    EXPECT_EQ(service->GetValue("number"), "5");
    EXPECT_EQ(service->GetValue("makeup_auto"), "1"); // the default
    EXPECT_EQ(service->GetValue("unknown"), "");
}

TEST_F(LocalRemoteConfigTest, MissingFileIsASuccessfulFetchWithoutValues) {
    EXPECT_EQ(FetchAndActivate(), RemoteTaskStatus::Completed);
    EXPECT_EQ(service->FetchInfo().status, RemoteFetchStatus::Success);
    EXPECT_EQ(service->GetValue("ads_video"), "built-in video");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();

    // A file removed since the last fetch takes its values away again.
    WriteFile(R"({"ads_video": "remote"})");
    FetchAndActivate();
    EXPECT_EQ(service->GetValue("ads_video"), "remote");
    std::filesystem::remove(FilePath());
    // Activation replaces the whole set instead of merging into it: with the file gone, no remote
    // value is left and the default shows again.
    FetchAndActivate();
    EXPECT_EQ(service->GetValue("ads_video"), "built-in video");
}

TEST_F(LocalRemoteConfigTest, UnreadableFileIsAFailedFetchThatKeepsTheCurrentValues) {
    // Each value is printed back as text: a value nested this deep would overflow the stack.
    const std::string deep = R"({"ads_video": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    struct Case {
        const char* what;
        const char* text; // nullptr: a folder in the file's place
        const char* log;
    };
    // The root must be an object: an array or a text is valid JSON and still refused, and so is an
    // object nested a million levels deep. A path that cannot be read at all gives its own
    // message.
    const Case cases[] = {
        {"broken JSON", R"({"ads_video": )", "is not a JSON object, fetch failed"},
        {"an array", R"(["ads_video"])", "is not a JSON object, fetch failed"},
        {"a text", R"("ads_video")", "is not a JSON object, fetch failed"},
        {"nested too deep", deep.c_str(), "is not a JSON object, fetch failed"},
        {"a folder", nullptr, "cannot be read, fetch failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(FilePath());
        // Each case first activates a good value that differs from the default, so the last check
        // can tell "kept" from "fell back to the default".
        WriteFile(R"({"ads_video": "good remote"})");
        ASSERT_EQ(FetchAndActivate(), RemoteTaskStatus::Completed);
        const std::int64_t goodFetch = service->FetchInfo().lastFetchMillis;

        // The path must be free, since the last case creates a folder there.
        std::filesystem::remove(FilePath());
        if (c.text)
            WriteFile(c.text);
        else
            std::filesystem::create_directory(FilePath());
        Logs().Clear();
        EXPECT_EQ(FetchAndActivate(), RemoteTaskStatus::Faulted);
        EXPECT_TRUE(Logs().Contains(c.log)) << Logs().Dump();
        const RemoteFetchInfo info = service->FetchInfo();
        EXPECT_EQ(info.status, RemoteFetchStatus::Failure);
        EXPECT_EQ(info.failure, RemoteFetchFailure::Error);
        // A failed fetch does not count as the last one: the time stays that of the good fetch.
        EXPECT_EQ(info.lastFetchMillis, goodFetch);
        EXPECT_EQ(service->GetValue("ads_video"), "good remote");
    }
    std::filesystem::remove_all(FilePath());
}

TEST_F(LocalRemoteConfigTest, AnswersOfADestroyedServiceAreDropped) {
    bool answered = false;
    service->CheckDependencies([&](RemoteDependencyStatus s) {
        answered = true;
        EXPECT_EQ(s, RemoteDependencyStatus::Available);
    });
    // This first half shows that an answer arrives after one frame, so the silence in the second
    // half means something.
    StepFrames(1);
    EXPECT_TRUE(answered);

    answered = false;
    service->Fetch(0, [&](RemoteTaskStatus) { answered = true; });
    // The service goes while its answer is still due. The callback refers to the caller's
    // variables, which in the game may be gone by then, so it must not run.
    service.reset();
    StepFrames(2);
    EXPECT_FALSE(answered);
}

} // namespace
} // namespace Game
