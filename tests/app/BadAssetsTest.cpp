// A damaged asset folder never stops the game: each broken file is named in a log line, the game
// goes on with placeholders and still draws its frames.
#include "app/Launcher.h"
#include "app/Registration.h"
#include "engine/app/App.h"
#include "engine/scene/ComponentRegistry.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, so a wrong path shows up later, in
// Replace, as text that was not found.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The unnamed stream closes at the end of the statement, so the text is in the file before the
// caller goes on. Parent folders are not created here.
void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::trunc) << text;
}

// Changes the first match only. The assertion leaves just this function, not the test, which is
// why the loop below asks HasFatalFailure after apply.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = ReadAll(p);
    auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    s.replace(at, from.size(), to);
    WriteAll(p, s);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& assets)> apply;
    const char* logged; // a fragment of the error line
    bool screenshot;    // draw through the software renderer (real fonts and pictures)
};

TEST(BadAssetsTest, TheGameGoesOnAndSaysWhichFile) {
    const Damage cases[] = {
        {"garbage manifest", [](const fs::path& a) { WriteAll(a / "manifest.json", "{ not json"); }, "manifest.json",
         false},
        {"truncated scene file",
         [](const fs::path& a) {
             // ReadAll finishes before WriteAll truncates the file, so the file can be its own
             // source.
             WriteAll(a / "scenes/Demo.scene.json", ReadAll(a / "scenes/Demo.scene.json").substr(0, 200));
         },
         "Demo.scene.json", false},
        {"unknown component type",
         [](const fs::path& a) {
             // "Buton" is not a part of "Button", so the expected log fragment cannot match a line
             // about the intact type.
             Replace(a / "scenes/Demo.scene.json", "\"type\": \"Button\"", "\"type\": \"Buton\"");
         },
         "Buton", false},
        {"unknown sprite",
         [](const fs::path& a) { Replace(a / "scenes/Demo.scene.json", "\"bake_4\"", "\"bake_44\""); }, "bake_44",
         false},
        {"missing font file",
         [](const fs::path& a) { Replace(a / "manifest.json", "\"DejaVuSans-Bold.ttf\"", "\"NoSuchFace.ttf\""); },
         "NoSuchFace.ttf", true},
        {"garbage picture",
         [](const fs::path& a) {
             // An output stream does not create folders, so art has to exist before bad.png is
             // written.
             fs::create_directories(a / "art");
             WriteAll(a / "art/bad.png", "not a png");
             // The file key goes in right after the name, and whatever followed the name in that
             // entry still follows it.
             Replace(a / "manifest.json", "\"name\": \"bake_1\"", "\"name\": \"bake_1\", \"file\": \"art/bad.png\"");
         },
         "bad.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = Engine::Testing::MakeTempDir("merge-bad");
        // A fresh copy for each case keeps the damage of one out of the next and leaves the source
        // assets unchanged.
        fs::copy(Engine::Testing::SourceAssetsDir(), dir / "assets", fs::copy_options::recursive);
        c.apply(dir / "assets");
        if (HasFatalFailure()) return;
        // Capture starts before the app exists, so lines logged during Init count too.
        Engine::LogCapture logs;
        Engine::Log::SetConsoleEnabled(false);
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.fast = true;
        cfg.frames = 20;
        cfg.assetsDir = (dir / "assets").string();
        cfg.dataDir = (dir / "data").string();
        if (c.screenshot) cfg.screenshot = (dir / "shot.png").string();
        int code = -1;
        {
            // The inner block destroys the app before the logs are checked and its folder is
            // removed.
            Engine::App app(cfg, MakeBackend(cfg));
            ASSERT_TRUE(app.Init());
            {
                Engine::ContextScope scope(app.Ctx());
                RegisterComponents(*app.Ctx().components);
                StartDemo(app.Ctx());
            }
            code = app.Run();
        }
        Engine::Log::SetConsoleEnabled(true);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(logs.Contains(c.logged, Engine::LogLevel::Warn)) << logs.Dump();
        if (c.screenshot) {
            EXPECT_TRUE(fs::exists(cfg.screenshot));
        }
        // With an error code remove_all reports a failed cleanup there instead of throwing, so
        // leftovers do not fail the case.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

} // namespace
} // namespace Game::Testing
