// The platform facade over the null backend: language, safe area, lifecycle events, URLs, and
// native messages.
#include "engine/platform/Platform.h"
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/NativeMessages.h"
#include "engine/platform/NativeReceiver.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Gives each test a platform driven by a scriptable backend. Tests change cfg or the backend, then
// call Configure or Step to make the platform take it in.
class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        Log::SetConsoleEnabled(false);
        ctx.platform->SetBackend(&backend);
    }
    // Detaches the backend before any member is destroyed, so the platform no longer refers to it
    // during teardown.
    ~PlatformTest() override { ctx.platform->SetBackend(nullptr); }
    // Changes to cfg have no effect until this is called, so tests call it again after each edit.
    void Configure() { ctx.platform->Configure(cfg); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }

    // Declared before ctx so that it is destroyed after it.
    NullPlatform backend;
    AppConfig cfg;
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    // Must come after ctx, because the reference is taken from it.
    Platform& platform = *ctx.platform;
};

TEST(PlatformLanguage, NormalisesLocales) {
    struct Case {
        const char* locale;
        const char* expected;
    };
    // The language part must be two letters, in either case; region, encoding and modifier are
    // dropped, so "pt_BR.UTF-8" gives "pt". Chinese keeps a script: a named one wins, otherwise
    // TW, HK and MO give zh-Hant and the other rows give zh-Hans. Text that is no language code
    // gives an empty string, while the "C" and "POSIX" locales count as English.
    const Case cases[] = {
        {"en", "en"},
        {"en-US", "en"},
        {"EN_gb", "en"},
        {"pt_BR.UTF-8", "pt"},
        {"ru_RU@euro", "ru"},
        {"ja-JP", "ja"},
        {"ko", "ko"},
        {"zh", "zh-Hans"},
        {"zh-CN", "zh-Hans"},
        {"zh-SG", "zh-Hans"},
        {"zh-Hans", "zh-Hans"},
        {"zh-TW", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh-MO", "zh-Hant"},
        {"zh-Hant", "zh-Hant"},
        {"ZH-hant-CN", "zh-Hant"},
        {"zh-Hans-HK", "zh-Hans"}, // the script says more than the region
        {"zh_TW.Big5", "zh-Hant"},
        {"C", "en"},
        {"POSIX", "en"},
        {"", ""},
        {"e", ""},
        {"english", ""},
        {"12-US", ""},
        {"-US", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Platform::NormaliseLanguage(c.locale), c.expected) << c.locale;
}

TEST_F(PlatformTest, DeviceLanguageFromOverrideThenBackendThenDefault) {
    Configure();
    EXPECT_EQ(platform.DeviceLanguage(), "en");
    // The backend's locale is picked up without another Configure, unlike the override in cfg.
    backend.SetPreferredLocale("zh-TW");
    EXPECT_EQ(platform.DeviceLanguage(), "zh-Hant");
    cfg.lang = "ja";
    Configure();
    EXPECT_EQ(platform.DeviceLanguage(), "ja");
    // Not a language code, so the override is dropped with a warning and the backend's zh-TW
    // decides again.
    cfg.lang = "123";
    Configure();
    EXPECT_EQ(platform.DeviceLanguage(), "zh-Hant");
    EXPECT_TRUE(logs.Contains("--lang \"123\" is not a language code", LogLevel::Warn));
}

TEST_F(PlatformTest, SafeAreaIsTheScreenMinusInsets) {
    struct Case {
        Vec2 screen;
        float top, bottom;
        Rect expected;
    };
    // The rectangle's origin is at the bottom left, so the bottom inset becomes y and both insets
    // shorten the height: 1280 - 88 - 34 = 1158. In the last row the top inset leaves 20 of 100
    // px, the bottom inset is cut to those 20, and the height ends at 0 instead of going negative.
    const Case cases[] = {
        {{720, 1280}, 0, 0, {0, 0, 720, 1280}},
        {{720, 1280}, 88, 34, {0, 34, 720, 1158}},
        {{1080, 1920}, 100, 0, {0, 0, 1080, 1820}},
        {{720, 100}, 80, 80, {0, 20, 720, 0}}, // insets larger than the screen leave nothing
    };
    for (const Case& c : cases) {
        backend.SetScreenSize(c.screen);
        cfg.safeTop = c.top;
        cfg.safeBottom = c.bottom;
        Configure();
        EXPECT_EQ(platform.SafeArea(), c.expected);
    }
}

TEST_F(PlatformTest, ConfigureReadsDeviceFlags) {
    // The first pass checks the defaults, so the flags set afterwards are known to cause the
    // changes.
    Configure();
    EXPECT_FALSE(platform.IsPhone());
    EXPECT_TRUE(platform.IsDesktop());
    EXPECT_FALSE(platform.IsEditorBuild());
    EXPECT_EQ(platform.Reachability(), NetworkReachability::Local);
    cfg.pretendPhone = true;
    cfg.offline = true;
    cfg.vsync = false;
    Configure();
    EXPECT_TRUE(platform.IsPhone());
    EXPECT_EQ(platform.Reachability(), NetworkReachability::None);
    // Configure hands the vsync setting on to the backend.
    EXPECT_FALSE(backend.Vsync());

    // Without a backend the configured window size is the screen.
    ctx.platform->SetBackend(nullptr);
    cfg.windowWidth = 640;
    cfg.windowHeight = 960;
    Configure();
    EXPECT_EQ(platform.ScreenSize(), (Vec2{640, 960}));
}

TEST_F(PlatformTest, PumpSignalsPauseResizeAndQuit) {
    Configure();
    // One list for all three signals, so the final comparison checks their order and that none
    // fired twice.
    std::vector<std::string> seen;
    auto s1 =
        platform.onPause.Connect(LifetimeToken::Forever(), [&](bool p) { seen.push_back(p ? "pause" : "resume"); });
    auto s2 = platform.onResize.Connect(LifetimeToken::Forever(), [&](Vec2 s) {
        seen.push_back("resize " + std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)));
    });
    auto s3 = platform.onQuit.Connect(LifetimeToken::Forever(), [&] { seen.push_back("quit"); });

    Step(); // the first pump learns the size without a resize
    // Puts a finger down first, otherwise the PointerHeld check after the pause would pass for no
    // reason.
    ctx.input->Script().TouchDown(0, {10, 10});
    Step();
    backend.QueuePause(true);
    Step();
    EXPECT_TRUE(platform.IsPaused());
    EXPECT_FALSE(ctx.input->PointerHeld()); // pausing cancels the finger
    // The resume and the new size are handled in the same frame, and the expected list has the
    // resume first.
    backend.QueuePause(false);
    backend.SetScreenSize({1280, 720});
    Step();
    // The pump also passes the new size on to the input system.
    EXPECT_EQ(ctx.input->ScreenSize(), (Vec2{1280, 720}));
    backend.QueueQuit();
    Step();
    EXPECT_TRUE(platform.QuitRequested());
    platform.RequestQuit(); // a second quit does not signal again
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "resize 1280x720", "quit"}));
}

TEST_F(PlatformTest, OpenUrlOnlyOpensWebAndMailAddresses) {
    EXPECT_TRUE(platform.OpenUrl("https://example.org/help"));
    EXPECT_TRUE(platform.OpenUrl("mailto:help@example.org"));
    // Refused for its scheme; the next one has no scheme at all.
    EXPECT_FALSE(platform.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(platform.OpenUrl("/usr/bin/sh"));
    // The scheme is allowed here, but the line break in the address gets it refused.
    EXPECT_FALSE(platform.OpenUrl("https://example.org/\nrm"));
    // The backend sees just the two accepted addresses, so a refusal happens before anything is
    // opened.
    EXPECT_EQ(backend.OpenedUrls(), (std::vector<std::string>{"https://example.org/help", "mailto:help@example.org"}));
    // One error for each of the three refused addresses.
    EXPECT_EQ(logs.Errors(), 3);
}

TEST(NullPlatformTime, ManualTimeAndSleeping) {
    NullPlatform p;
    // From here the clock is a counter that moves only when told to, so the sum 0.25 + 0.5 can be
    // checked exactly.
    p.SetManualTime(true);
    EXPECT_EQ(p.Seconds(), 0);
    p.AdvanceSeconds(0.25);
    p.SleepSeconds(0.5); // moves the counter instead of sleeping
    EXPECT_DOUBLE_EQ(p.Seconds(), 0.75);

    AppConfig cfg;
    // Fast mode turns sleeping off, so frames are not paced in real time.
    cfg.fast = true;
    cfg.windowWidth = 800;
    cfg.windowHeight = 600;
    NullPlatform fast(cfg);
    EXPECT_FALSE(fast.SleepEnabled());
    EXPECT_EQ(fast.ScreenSize(), (Vec2{800, 600}));
    // Without a config the backend falls back to a portrait screen of 720x1280.
    EXPECT_EQ(NullPlatform().ScreenSize(), (Vec2{720, 1280}));
}

// --- native messages ---

class NativeMessagesTest : public ::testing::Test {
protected:
    NativeMessagesTest() {
        Log::SetConsoleEnabled(false);
        scene = ctx.scenes->CreateEmpty("test");
    }
    // Creates a node with a receiver that records each delivery as "name payload @frame". Messages
    // are addressed by this node name, and the frame number lets tests check when a delivery
    // happened. The name is captured by value because the handler outlives this call.
    NativeReceiver* Receiver(const std::string& name) {
        NativeReceiver* r = scene->CreateNode(name)->Add<NativeReceiver>();
        r->On("OnPurchase", LifetimeToken::Forever(), [this, name](const std::string& payload) {
            calls.push_back(name + " " + payload + " @" + std::to_string(ctx.clock->Frame()));
        });
        return r;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }

    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
    Scene* scene = nullptr;
    NativeMessages& messages = *ctx.messages;
    std::vector<std::string> calls;
};

TEST_F(NativeMessagesTest, DeliveredInALaterFrameNeverSynchronously) {
    Receiver("Store");
    Step(); // frame 1
    messages.Post("Store", "OnPurchase", "gems");
    // Post only queues: the handler must not have run by the time it returns.
    EXPECT_TRUE(calls.empty());
    Step(); // frame 2
    EXPECT_EQ(calls, (std::vector<std::string>{"Store gems @2"}));

    // A handler posting from inside a delivery reaches the next frame.
    calls.clear();
    // Its handler posts while messages are being delivered. If that new message joined the same
    // pass, it would be stamped @3 instead of @4.
    NativeReceiver* echo = scene->CreateNode("Echo")->Add<NativeReceiver>();
    echo->On("Ping", LifetimeToken::Forever(),
             [&](const std::string&) { messages.Post("Store", "OnPurchase", "again"); });
    messages.Post("Echo", "Ping", "");
    Step(); // frame 3: Ping
    EXPECT_TRUE(calls.empty());
    Step(); // frame 4
    EXPECT_EQ(calls, (std::vector<std::string>{"Store again @4"}));
}

TEST_F(NativeMessagesTest, DestroyedOrUnknownReceiversDropTheMessage) {
    NativeReceiver* r = Receiver("Ads");
    // The receiver exists when this is posted but not at delivery. The name is looked up at
    // delivery, so the message ends like the one to a name that never existed.
    messages.Post("Ads", "OnPurchase", "late");
    r->GetNode()->Destroy(); // destroyed before delivery
    messages.Post("Nobody", "OnPurchase", "x");
    // Two frames would reveal a retry. They are also why the later delivery is stamped @3.
    Step(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(logs.Contains("NativeMessages: no receiver named \"Ads\" for OnPurchase, message dropped"));
    EXPECT_TRUE(logs.Contains("NativeMessages: no receiver named \"Nobody\" for OnPurchase, message dropped"));
    // Dropped messages leave the queue and do not wait for a receiver to turn up.
    EXPECT_EQ(messages.PendingCount(), 0);

    // A receiver of the same name created later gets later messages only.
    Receiver("Ads");
    // The new receiver gets "fresh" but not "late", which was dropped before it was created.
    messages.Post("Ads", "OnPurchase", "fresh");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Ads fresh @3"}));
}

TEST_F(NativeMessagesTest, UnhandledMethodsAndThrowingHandlersAreLogged) {
    NativeReceiver* r = Receiver("Store");
    r->On("Fail", LifetimeToken::Forever(), [](const std::string&) { throw std::runtime_error("bad payload"); });
    {
        // The handler is tied to this lifetime, so it is already unregistered when the block
        // closes, before anything is posted.
        Lifetime owner;
        r->On("Gone", owner, [&](const std::string&) { calls.push_back("gone"); });
    }
    messages.Post("Store", "Fail", "");
    messages.Post("Store", "Unknown", "");
    messages.Post("Store", "Gone", ""); // its owner ended
    // Posted last, so its arrival in the same frame shows that the exception and the two misses
    // did not stop the rest of the queue.
    messages.Post("Store", "OnPurchase", "after");
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"Store after @1"}));
    EXPECT_TRUE(logs.Contains("NativeReceiver handler: callback threw: bad payload"));
    EXPECT_TRUE(logs.Contains("NativeReceiver on Store: no handler for Unknown"));
    // A handler whose owner has ended is reported exactly like one that was never registered.
    EXPECT_TRUE(logs.Contains("NativeReceiver on Store: no handler for Gone"));
}

} // namespace
} // namespace Engine
