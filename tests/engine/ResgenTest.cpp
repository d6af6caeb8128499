// The resource-name generator: run on small manifests, and its header for the real manifest compiled in here.
#include "gen/ResName.h"

#include "tests/engine/IoTestDir.h"

#include "engine/base/Log.h"
#include "engine/io/Assets.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <sys/wait.h>

namespace Engine {
namespace {

using Testing::IoTestDir;

// The enumerations of the shipped manifest; game code names these members.
static_assert(static_cast<int>(SpriteName::None) == -1 && static_cast<int>(PrefabName::None) == -1);
static_assert(static_cast<int>(AudioName::None) == -1 && static_cast<int>(TextureName::None) == -1);
// Pins one known entry at compile time: a manifest change that moves SPRITE_COMMON_NULL away from
// index 20 stops this file from compiling, in the enumeration and in the name table alike.
static_assert(static_cast<int>(SpriteName::SPRITE_COMMON_NULL) == 20);
static_assert(SpriteNameNames[20] == "SPRITE_COMMON_NULL");

// What one run of the generator left behind. An exitCode of -1 means that it did not end by a
// normal exit.
struct RunResult {
    int exitCode = -1;
    std::string header;
    std::string errors;
};

// Writes the manifest into the test's own directory, runs the generator there through the shell
// and reads back what it wrote. Standard error goes to a file because std::system gives back
// nothing but a status.
RunResult RunResgen(const IoTestDir& dir, const std::string& manifest) {
    dir.Put("manifest.json", manifest);
    const std::string command = fmt::format("'{}' '{}' '{}' 2>'{}'", MERGE_RESGEN_EXE, dir / "manifest.json",
                                            dir / "ResName.h", dir / "stderr.txt");
    int status = std::system(command.c_str());
    RunResult r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked first. A run
    // that did not exit normally becomes -1 and so cannot pass for a success.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.header = dir.Get("ResName.h");
    r.errors = dir.Get("stderr.txt");
    return r;
}

// An entry may be a plain string or an object with a name. The enumeration gets a C++ identifier
// while the name table keeps the manifest's spelling: "ui-map.v2" becomes UI_MAP_V2 but is listed
// unchanged, and "3D_ICON" gains an underscore because an identifier cannot start with a digit.
TEST(ResgenTest, SmallManifestGivesIndexesCountsAndNames) {
    IoTestDir dir;
    RunResult r = RunResgen(dir, R"({
      "AllPrefabs": ["UI_SHOP", {"name": "ui-map.v2"}],
      "AllAudios": [],
      "AllSprites": [{"name": "SPRITE_A"}, "sprite b", {"name": "SPRITE_A"}, "3D_ICON", "SPRITE_COMMON_NULL"],
      "AllEntitySprites": ["NOT_ENUMERATED"]
    })");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string expected[] = {
        "enum class PrefabName : int {\n    None = -1,\n    UI_SHOP = 0,\n    UI_MAP_V2 = 1,\n};",
        "inline constexpr int PrefabNameCount = 2;", "PrefabNameNames = {\"UI_SHOP\", \"ui-map.v2\"};",
        "enum class AudioName : int {\n    None = -1,\n};\ninline constexpr int AudioNameCount = 0;",
        // The first entry of a name wins; indexes count every entry.
        "    SPRITE_A = 0,\n    SPRITE_B = 1,\n    _3D_ICON = 3,\n    SPRITE_COMMON_NULL = 4,\n};",
        "inline constexpr int SpriteNameCount = 5;",
        "enum class TextureName : int {\n    None = -1,\n};", // absent from the manifest
    };
    // The fragments are searched one by one, so the order of the enumerations in the header is
    // left open.
    for (const std::string& e : expected)
        EXPECT_NE(r.header.find(e), std::string::npos) << e << "\n" << r.header;
    EXPECT_EQ(r.header.find("NOT_ENUMERATED"), std::string::npos);
}

TEST(ResgenTest, BadManifestsFailTheBuildWithTheFileAndList) {
    struct Case {
        std::string manifest;
        std::string message;
    };
    const Case cases[] = {
        {R"({"AllSprites": ["A", {"name": ""}]})", "AllSprites[1] has an empty name"},
        {R"({"AllPrefabs": [{"file": "x.json"}]})", "AllPrefabs[0] has an empty name"},
        {R"({"AllAudios": [7]})", "AllAudios[0] has an empty name"},
        {R"({"AllTextures": "T"})", "AllTextures is not a list"},
        {R"({"AllSprites": [)", "is not valid JSON"},
        {R"([])", "is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        IoTestDir dir;
        RunResult r = RunResgen(dir, c.manifest);
        EXPECT_NE(r.exitCode, 0);
        // The message must carry the full path of the manifest, so that a failed build tells which
        // file to open.
        EXPECT_NE(r.errors.find(dir / "manifest.json"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_EQ(r.header, ""); // nothing half-made for the compiler to pick up
    }
}

// Enumeration values index the runtime lists: both sides must read the manifest the same way.
TEST(ResgenTest, GeneratedNamesMatchTheLoadedManifest) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    Log::SetConsoleEnabled(false);
    LogCapture logs;
    AssetLists assets;
    ASSERT_TRUE(assets.LoadManifestFile(std::string(source) + "/assets/manifest.json")) << logs.Dump();
    Log::SetConsoleEnabled(true);
    // The size is compared first because the loop indexes names up to count. An ASSERT inside a
    // lambda leaves just the lambda, so one list of the wrong size does not keep the others from
    // being compared.
    auto check = [&](const char* list, int count, const auto& names) {
        const NamedList& l = assets.List(list);
        ASSERT_EQ(l.Size(), count) << list;
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(l.NameAt(i), names[static_cast<std::size_t>(i)]) << list << i;
    };
    check("AllPrefabs", PrefabNameCount, PrefabNameNames);
    check("AllAudios", AudioNameCount, AudioNameNames);
    check("AllSprites", SpriteNameCount, SpriteNameNames);
    check("AllTextures", TextureNameCount, TextureNameNames);
    // Checks the opposite direction too: the runtime lookup by name must give the number that the
    // compiled enumeration holds.
    EXPECT_EQ(assets.List("AllSprites").Find("SPRITE_COMMON_NULL"), static_cast<int>(SpriteName::SPRITE_COMMON_NULL));
}

} // namespace
} // namespace Engine
