/*
 * Checks how project settings are read from JSON, both from a file and from text. Loading fills
 * typed values such as the design size, scene list and font paths, keeps the whole document
 * available through Raw, and hands the scene list to the scene manager of the current context. The
 * tests compare good input, unusable files and single malformed keys, and finally load the project
 * file from the source tree.
 */
#include "engine/io/Project.h"

#include "tests/engine/IoTestDir.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <filesystem>

namespace Engine {
namespace {

using Testing::IoTestDir;

class ProjectTest : public ::testing::Test {
protected:
    ProjectTest() { Log::SetConsoleEnabled(false); }
    ~ProjectTest() override { Log::SetConsoleEnabled(true); }
    Context ctx;
    // Must stay below ctx: members are built in order and destroyed in reverse, so the scope ends
    // while the context it refers to still exists. The settings are never passed a context, yet
    // they update ctx.scenes.
    ContextScope scope{ctx};
    IoTestDir dir;
    LogCapture logs;
};

TEST_F(ProjectTest, ReadsTheTypedKeysAndKeepsTheRest) {
    dir.Put("assets/project.json", R"({
        "designSize": [1080, 1920],
        "scenes": ["Splash", "Main", "Game"],
        "fontPaths": ["fonts", "/opt/fonts/"],
        "renderLayers": ["Default", "GameDrag", "UI"],
        "shaders": {"UIFlash": {"kind": "Flash"}}
    })");
    AppConfig cfg;
    cfg.assetsDir = dir / "assets";
    ProjectSettings project;
    ASSERT_TRUE(project.Configure(cfg)) << logs.Dump();
    // Differs from the 720 by 1280 default, so this value can only come from the file.
    EXPECT_EQ(project.DesignSize(), Vec2(1080, 1920));
    EXPECT_EQ(project.SceneList(), (std::vector<std::string>{"Splash", "Main", "Game"}));
    EXPECT_EQ(ctx.scenes->BuildList(), project.SceneList());
    // A relative entry is joined to the assets directory and gets a trailing slash, so "fonts"
    // becomes "<assets>/fonts/"; an absolute entry stays as it is.
    EXPECT_EQ(project.FontPaths(), (std::vector<std::string>{dir / "assets/fonts/", "/opt/fonts/"}));
    EXPECT_EQ(project.Raw()["renderLayers"][1], "GameDrag");
    EXPECT_EQ(project.Raw()["shaders"]["UIFlash"]["kind"], "Flash");
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
}

TEST_F(ProjectTest, MissingOrBrokenFilesGiveAnEmptyObjectAndDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> content; // nullopt: no file
        std::string logged;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "cannot read"},
        {"truncated", R"({"designSize": [1080, 19)", "not a JSON object"},
        {"a list", "[720, 1280]", "not a JSON object"},
        {"garbage", "\xff\xfe\x00", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IoTestDir d;
        if (c.content) d.Put("project.json", *c.content);
        // Starts with a non-empty list to show that a failed load replaces the old build list with
        // an empty one instead of leaving it.
        ctx.scenes->SetBuildList({"stale"});
        logs.Clear();
        ProjectSettings project;
        EXPECT_FALSE(project.LoadFile(d / "project.json", d.Path()));
        EXPECT_TRUE(logs.Contains(d / "project.json", LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.logged, LogLevel::Error)) << logs.Dump();
        // Raw stays an object even when the file holds a list or garbage, so callers can look up
        // keys without checking whether the load worked.
        EXPECT_TRUE(project.Raw().is_object());
        EXPECT_TRUE(project.Raw().empty());
        EXPECT_EQ(project.DesignSize(), Vec2(720, 1280));
        EXPECT_TRUE(project.SceneList().empty());
        EXPECT_TRUE(ctx.scenes->BuildList().empty());
        EXPECT_EQ(project.FontPaths().front(), d / "fonts/");
    }
}

TEST_F(ProjectTest, MalformedKeysAreLoggedAndFallBack) {
    struct Case {
        std::string json;
        std::string logged;
        Vec2 designSize;
        std::vector<std::string> scenes;
    };
    // Both sides of the size must be above zero, and one bad side rejects the pair: [720, -5]
    // gives 720 by 1280, not a mix of both.
    const Case cases[] = {
        {R"({"designSize": "big"})", "designSize", {720, 1280}, {}},
        {R"({"designSize": [720]})", "designSize", {720, 1280}, {}},
        {R"({"designSize": [0, 1280]})", "designSize", {720, 1280}, {}},
        {R"({"designSize": [720, -5]})", "designSize", {720, 1280}, {}},
        // A bad scene keeps its build index as an empty name so the later scenes keep theirs.
        {R"({"scenes": ["Splash", 3, "Game", ""]})", "scenes[1]", {720, 1280}, {"Splash", "", "Game", ""}},
        {R"({"scenes": "Splash"})", "\"scenes\"", {720, 1280}, {}},
        {R"({"fontPaths": {"a": 1}})", "fontPaths", {720, 1280}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        logs.Clear();
        ProjectSettings project;
        // A malformed key does not fail the load as unparsable text does: the result is true, the
        // error names the source and the key, and only that key falls back.
        EXPECT_TRUE(project.LoadText(c.json, "test.json", "/assets/"));
        EXPECT_TRUE(logs.Contains("test.json", LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.logged, LogLevel::Error)) << logs.Dump();
        EXPECT_EQ(project.DesignSize(), c.designSize);
        EXPECT_EQ(project.SceneList(), c.scenes);
        // None of the cases has a usable fontPaths, so they all end with the three default
        // entries.
        EXPECT_EQ(project.FontPaths().size(), 3u);
    }
}

TEST_F(ProjectTest, TheShippedProjectFileLoadsCleanly) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    // Skipping also ends the test here, before the null pointer would be turned into a string.
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    AppConfig cfg;
    cfg.assetsDir = std::string(source) + "/assets";
    ProjectSettings project;
    EXPECT_TRUE(project.Configure(cfg));
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    EXPECT_EQ(project.DesignSize(), Vec2(720, 1280));
    // Every scene of the build list has its file.
    ASSERT_FALSE(project.SceneList().empty());
    // The list was checked for being non-empty first, since a loop over no scenes would pass
    // without testing anything. A scene named "Main" must exist as scenes/Main.scene.json below
    // the assets directory.
    for (const auto& name : project.SceneList()) {
        EXPECT_TRUE(std::filesystem::exists(cfg.assetsDir + "/scenes/" + name + ".scene.json")) << name;
    }
}

} // namespace
} // namespace Engine
