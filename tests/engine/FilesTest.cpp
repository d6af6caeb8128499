/*
 * Runs the static file helpers and the configured root folders against a real temporary folder on
 * disk. Each test starts with a fresh fixture, sets files up with plain streams or the helpers
 * themselves, then checks the result together with the captured log. The log counts as much as the
 * return value: a missing file stays silent, while a real failure names its path. The rename hook,
 * the console switch and the environment are shared by the whole process, so a test that changes
 * them has to put them back.
 */
#include "engine/io/Files.h"

#include "tests/engine/IoTestDir.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace Engine {
namespace {

using Testing::IoTestDir;
using namespace std::string_literals;

class FilesTest : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's body, so the capture
    // is already in place when the console goes quiet.
    FilesTest() { Log::SetConsoleEnabled(false); }
    ~FilesTest() override {
        // Reset here because a failed ASSERT leaves the test body early. The hook captures the
        // test's locals by reference, so one left installed would refer to dead variables at the
        // next write.
        Files::SetBeforeRenameHook({});
        Log::SetConsoleEnabled(true);
    }
    IoTestDir dir;
    LogCapture logs;
};

TEST_F(FilesTest, WritesAndReadsBackExactBytes) {
    // The s suffix keeps the full length, so the zero byte does not end the string. The \r\n and
    // the bytes that are not UTF-8 would expose newline translation or text decoding.
    const std::string text = "line one\r\nline two\n\0binary\xff\xfe tail"s;
    ASSERT_TRUE(Files::WriteText(dir / "a.txt", text));
    EXPECT_EQ(Files::ReadText(dir / "a.txt"), text);

    const std::vector<std::uint8_t> bytes = {0, 1, 2, 13, 10, 255};
    ASSERT_TRUE(Files::WriteBytes(dir / "b.bin", bytes));
    EXPECT_EQ(Files::ReadBytes(dir / "b.bin"), bytes);

    // Replacing longer content with shorter content shows that no tail of the old bytes survives.
    ASSERT_TRUE(Files::WriteText(dir / "a.txt", "shorter"));
    EXPECT_EQ(dir.Get("a.txt"), "shorter");
    // An empty file reads back as an empty string, which is a different answer from the nullopt of
    // a missing one.
    ASSERT_TRUE(Files::WriteText(dir / "empty", ""));
    EXPECT_EQ(Files::ReadText(dir / "empty"), "");

    EXPECT_EQ(Files::ListFiles(dir.Path(), false), (std::vector<std::string>{"a.txt", "b.bin", "empty"}));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(FilesTest, MissingFilesAreNulloptAndOnlyRealFailuresLog) {
    EXPECT_EQ(Files::ReadText(dir / "absent.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadBytes(dir / "no/such/folder/file"), std::nullopt);
    dir.Put("plain", "x");
    EXPECT_EQ(Files::ReadText(dir / "plain/child"), std::nullopt); // a file where a folder should be
    EXPECT_FALSE(Files::Exists(dir / "absent.txt"));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();

    Files::CreateDir(dir / "folder");
    // The path exists but holds no text: the result is the same nullopt as for a missing file, and
    // only the logged error tells them apart.
    EXPECT_EQ(Files::ReadText(dir / "folder"), std::nullopt);
    EXPECT_TRUE(logs.Contains(dir / "folder", LogLevel::Error)) << logs.Dump();
}

TEST_F(FilesTest, WriteInterruptedBeforeTheRenameKeepsTheOldFile) {
    ASSERT_TRUE(Files::WriteText(dir / "save.json", "old"));
    std::string seen;
    // The hook receives the final target path, not the temporary name, and returning false
    // abandons the write before the rename.
    Files::SetBeforeRenameHook([&](const std::string& target) {
        seen = target;
        // The hook stays installed for the later write to fresh.json, where the checks below would
        // not apply.
        if (target != dir / "save.json") return false;
        // The new bytes are complete in the temporary file, but the target still holds the old ones.
        EXPECT_EQ(dir.Get("save.json.tmp-" + std::to_string(::getpid())), "new content");
        EXPECT_EQ(dir.Get("save.json"), "old");
        return false;
    });
    EXPECT_FALSE(Files::WriteText(dir / "save.json", "new content"));
    EXPECT_EQ(seen, dir / "save.json");
    EXPECT_EQ(dir.Get("save.json"), "old");
    EXPECT_EQ(Files::ListFiles(dir.Path(), false), std::vector<std::string>{"save.json"});
    // Listings leave temporaries out, so the list above cannot prove the cleanup; this looks for
    // the file directly.
    EXPECT_FALSE(dir.Has("save.json.tmp-" + std::to_string(::getpid())));
    EXPECT_TRUE(logs.Contains("could not write " + (dir / "save.json"), LogLevel::Error)) << logs.Dump();

    // A first write that fails leaves no file at all.
    EXPECT_FALSE(Files::WriteText(dir / "fresh.json", "x"));
    EXPECT_FALSE(dir.Has("fresh.json"));

    Files::SetBeforeRenameHook({});
    EXPECT_TRUE(Files::WriteText(dir / "save.json", "new content"));
    EXPECT_EQ(dir.Get("save.json"), "new content");
}

TEST_F(FilesTest, WriteFailuresReturnFalseAndLogThePathAndReason) {
    dir.Put("blocker", "a regular file");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir / "blocker/inside.json", "Not a directory"},
        {dir / "missing-folder/x.json", "No such file or directory"},
        {dir.Path(), "names a folder"},
        {"", "empty path"},
    };
    for (const Case& c : cases) {
        // Without this, an earlier message could satisfy a later case: the folder's own path is
        // the beginning of the first two paths.
        logs.Clear();
        EXPECT_FALSE(Files::WriteText(c.path, "data")) << c.path;
        EXPECT_TRUE(logs.Contains(c.path, LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.reason, LogLevel::Error)) << logs.Dump();
    }
    EXPECT_EQ(dir.Get("blocker"), "a regular file");
}

// A temporary is named after its target plus the writer's pid. Writing a target also clears
// leftovers of that same target whose process no longer runs.
TEST_F(FilesTest, StaleTemporaryFilesOfDeadWritersAreRemoved) {
    const std::string dead = "prefs.json.tmp-99999999"; // above any possible pid
    // The parent process is alive during the test and is not this process, so it stands for
    // another writer at work.
    const std::string alive = "prefs.json.tmp-" + std::to_string(::getppid());
    const std::string otherTarget = "other.json.tmp-99999999";
    dir.Put(dead, "half");
    dir.Put(alive, "being written");
    dir.Put(otherTarget, "half");
    EXPECT_EQ(Files::ListFiles(dir.Path(), false), std::vector<std::string>{}); // temporaries are never listed

    ASSERT_TRUE(Files::WriteText(dir / "prefs.json", "{}"));
    EXPECT_FALSE(dir.Has(dead));
    EXPECT_TRUE(dir.Has(alive));
    // The cleanup is limited to the target being written, so this leftover stays although its
    // writer is dead too.
    EXPECT_TRUE(dir.Has(otherTarget));
}

TEST_F(FilesTest, ListFilesIsSortedAndRelative) {
    for (const char* name : {"b.txt", "a.txt", "sub/z.bytes", "sub/deeper/c.bytes", "B.txt", "sub/a.bytes"}) {
        dir.Put(name, "x");
    }
    Files::CreateDir(dir / "empty-folder");
    // Order is by byte value, so "B" (66) comes before "a" (97). The empty folder appears in
    // neither listing.
    EXPECT_EQ(Files::ListFiles(dir.Path(), false), (std::vector<std::string>{"B.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(Files::ListFiles(dir.Path(), true), (std::vector<std::string>{"B.txt", "a.txt", "b.txt", "sub/a.bytes",
                                                                            "sub/deeper/c.bytes", "sub/z.bytes"}));
    // Names are relative to the folder asked for, so the "sub/" prefix is gone.
    EXPECT_EQ(Files::ListFiles(dir / "sub", false), (std::vector<std::string>{"a.bytes", "z.bytes"}));
    // A missing folder gives an empty list and, as the next check shows, no error.
    EXPECT_TRUE(Files::ListFiles(dir / "nowhere", true).empty());
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(FilesTest, FoldersAndDeletion) {
    ASSERT_TRUE(Files::CreateDir(dir / "a/b/c"));
    EXPECT_TRUE(Files::CreateDir(dir / "a/b/c")); // already there
    dir.Put("a/b/c/file", "x");

    EXPECT_FALSE(Files::DeleteDir(dir / "a", false)); // not empty
    EXPECT_TRUE(logs.Contains(dir / "a", LogLevel::Error));
    EXPECT_TRUE(dir.Has("a/b/c/file"));
    EXPECT_TRUE(Files::DeleteDir(dir / "a", true));
    EXPECT_FALSE(dir.Has("a"));
    EXPECT_TRUE(Files::DeleteDir(dir / "a", true)); // already gone

    dir.Put("f", "x");
    EXPECT_FALSE(Files::DeleteDir(dir / "f", true)); // a file is not a folder
    EXPECT_FALSE(Files::CreateDir(dir / "f/sub"));
    EXPECT_TRUE(dir.Has("f"));
    Files::CreateDir(dir / "d");
    EXPECT_FALSE(Files::DeleteFile(dir / "d")); // nor the other way round
    EXPECT_TRUE(Files::DeleteFile(dir / "f"));
    EXPECT_FALSE(dir.Has("f"));
    // Deleting a file that is already gone counts as success, as it does for folders.
    EXPECT_TRUE(Files::DeleteFile(dir / "f"));

    // Paths whose recursive removal cannot be what was meant.
    for (const std::string& p :
         {std::string(), std::string("/"), std::string("."), std::string("./"), dir / "d/..", std::string("..")}) {
        // These calls act on real folders: "." is the working folder of the test and "d/.." is the
        // temporary folder itself. The refusal therefore has to come before anything is removed.
        logs.Clear();
        EXPECT_FALSE(Files::DeleteDir(p, true)) << p;
        // False alone could also come from an ordinary deletion error; the message shows that the
        // path itself was turned down.
        EXPECT_TRUE(logs.Contains("refusing", LogLevel::Error)) << p;
    }
    EXPECT_TRUE(dir.Has("d"));
}

TEST_F(FilesTest, SafeFileNames) {
    struct Case {
        std::string name;
        bool safe;
    };
    // Accepted names use only ASCII letters, digits, underscore and hyphen, with 100 characters
    // passing and 101 failing. The last case needs its s suffix, or the name would end at "nul".
    const Case cases[] = {
        {"level_01", true},
        {"Board-2", true},
        {"A", true},
        {std::string(100, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"a.json", false},
        {"with space", false},
        {"tab\t", false},
        {"名前", false},
        {"a\\b", false},
        {"~home", false},
        {std::string(101, 'x'), false},
        {"nul\0x"s, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Files::IsSafeFileName(c.name), c.safe) << "\"" << c.name << "\"";
}

TEST_F(FilesTest, ConfigureResolvesAndCreatesTheRoots) {
    dir.Put("game/assets/manifest.json", "{}");
    AppConfig cfg;
    cfg.dataDir = dir / "data/nested";
    cfg.assetsDir = dir / "game/assets";
    Files files;
    ASSERT_TRUE(files.Configure(cfg)) << logs.Dump();
    // The configured values have no trailing slash, but the resolved roots do. The external root
    // is the parent of the assets folder: "game/assets" gives "game/".
    EXPECT_EQ(files.Persistent(), dir / "data/nested/");
    EXPECT_TRUE(dir.Has("data/nested"));
    EXPECT_EQ(files.Data(), dir / "game/assets/");
    EXPECT_EQ(files.ExternalRoot(), dir / "game/");
    EXPECT_EQ(files.Working(), "./Config/");

    cfg.assetsDir = dir / "no-assets-here";
    EXPECT_FALSE(files.Configure(cfg));
    EXPECT_TRUE(logs.Contains(dir / "no-assets-here/manifest.json", LogLevel::Error)) << logs.Dump();

    dir.Put("file", "x");
    // The valid assets folder is put back so that only the data folder, which would lie below a
    // regular file, can cause the failure.
    cfg.assetsDir = dir / "game/assets";
    cfg.dataDir = dir / "file/data";
    EXPECT_FALSE(files.Configure(cfg));
    EXPECT_TRUE(logs.Contains(dir / "file/data", LogLevel::Error)) << logs.Dump();
}

TEST_F(FilesTest, PersistentFolderFollowsTheEnvironment) {
    // Puts one environment variable back when the scope ends, even after an early return. An empty
    // optional means the variable was unset, which differs from set but empty.
    struct SavedEnv {
        const char* name;
        std::optional<std::string> value;
        explicit SavedEnv(const char* n) : name(n) {
            // The value is copied because a later setenv may invalidate the pointer that getenv
            // returned.
            if (const char* v = std::getenv(n)) value = v;
        }
        ~SavedEnv() {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    };
    SavedEnv xdg("XDG_DATA_HOME"), home("HOME");
    AppConfig cfg;
    cfg.gameName = "game";
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Files::ResolvePersistent(cfg), "/xdg/data/game/");
    ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // A relative XDG_DATA_HOME is treated as if it were unset, so the path falls back to
    // .local/share below HOME.
    EXPECT_EQ(Files::ResolvePersistent(cfg), "/home/player/.local/share/game/");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Files::ResolvePersistent(cfg), "/home/player/.local/share/game/");
    // An explicit data folder wins over the environment and is used without adding the game name.
    cfg.dataDir = "/given";
    EXPECT_EQ(Files::ResolvePersistent(cfg), "/given/");
}

TEST_F(FilesTest, AssetsAreFoundAboveTheExecutable) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    std::error_code ec;
    // On failure the path is empty, which cannot start with the root below, so the test is
    // skipped.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    // The trailing slash makes the prefix test respect folder names: "/src/merge/" does not match
    // "/src/merge-build/app".
    std::string root = std::filesystem::weakly_canonical(source).string() + "/";
    if (exe.rfind(root, 0) != 0) GTEST_SKIP() << "the build folder is outside the source tree";
    EXPECT_EQ(Files::ResolveData(AppConfig{}), root + "assets/");
}

} // namespace
} // namespace Engine
