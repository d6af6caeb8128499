/*
 * Checks a store of typed int, float and string values that is saved as a JSON file. The tests
 * write through one store, call Flush, then read the result with a second store or straight from
 * the file's text. Others plant damaged content before Open, or make Flush fail, and check what
 * remains in memory, on disk and in the log. The fixture gives the tests a directory and a log
 * capture, and tests that provoke several errors clear the capture between steps so that counts
 * refer to one action.
 */
#include "engine/io/PrefStore.h"

#include "tests/engine/IoTestDir.h"

#include "engine/base/Log.h"
#include "engine/io/Files.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

using Testing::IoTestDir;

class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() { Log::SetConsoleEnabled(false); }
    ~PrefStoreTest() override {
        // The hook is set through a static call and outlives the test object, so it is cleared
        // here; otherwise a test that ends early could make flushes fail in the next one.
        Files::SetBeforeRenameHook({});
        Log::SetConsoleEnabled(true);
    }
    std::string File() const { return dir / "prefs.json"; }
    // A second store reading what the first one wrote, as the next start of the game would.
    PrefStore Reopen() const {
        PrefStore again;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // method has to return a store.
        EXPECT_TRUE(again.Open(File())) << logs.Dump();
        return again;
    }
    // Compares the bytes because == treats -0.0f and 0.0f as equal and would miss a lost sign.
    static bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    IoTestDir dir;
    LogCapture logs;
};

TEST_F(PrefStoreTest, TypedValuesSurviveAFlushAndReload) {
    const std::pair<std::string, std::int32_t> ints[] = {{"zero", 0},
                                                         {"negative", -17},
                                                         {"min", std::numeric_limits<std::int32_t>::min()},
                                                         {"max", std::numeric_limits<std::int32_t>::max()}};
    const std::pair<std::string, float>
        floats[] =
            {
                {"price", 4.99f},           {"tenth", 0.1f},      {"negative", -0.5f}, {"negativeZero", -0.0f},
                {"tiny", 1e-30f},           {"denormal", 1e-45f}, {"huge", FLT_MAX},   {"third", 1.f / 3.f},
                {"awkward", 7.038531e-26f}, // rounds to a different float when read through a double
            };
    // The last entry puts non-ASCII text in the key, so keys are covered as well as values.
    const std::pair<std::string, std::string> strings[] = {
        {"empty", ""},
        {"unicode", "Grüße, 你好, こんにちは, 🎉"},
        {"escapes", "quote \" backslash \\ newline \n tab \t nul \x01"},
        {"名前", "key in Chinese"},
    };
    PrefStore prefs;
    ASSERT_TRUE(prefs.Open(File()));
    // The prefixes keep the tables apart: "negative" is both an int and a float name, and without
    // "i." and "f." the later write would replace the earlier one.
    for (const auto& [k, v] : ints)
        prefs.WriteInt("i." + k, v);
    for (const auto& [k, v] : floats)
        prefs.WriteFloat("f." + k, v);
    for (const auto& [k, v] : strings)
        prefs.WriteString("s." + k, v);
    ASSERT_TRUE(prefs.Flush()) << logs.Dump();

    PrefStore again = Reopen();
    // 12345 is in none of the tables, so a key that was lost and falls back to the default fails
    // the comparison.
    for (const auto& [k, v] : ints)
        EXPECT_EQ(again.ReadInt("i." + k, 12345), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_TRUE(SameBits(again.ReadFloat("f." + k, 12345), v)) << k;
    for (const auto& [k, v] : strings)
        EXPECT_EQ(again.ReadString("s." + k, "default"), v) << k;
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(PrefStoreTest, FileHasTheDocumentedShapeAndShortFloats) {
    PrefStore prefs;
    prefs.Open(File());
    prefs.WriteInt("Coins", 3);
    prefs.WriteFloat("Price", 4.99f);
    prefs.WriteString("Name", "Ana");
    ASSERT_TRUE(prefs.Flush());
    std::string text = dir.Get("prefs.json");
    EXPECT_NE(text.find("4.99"), std::string::npos) << text;
    // 4.99f is really about 4.98999977, so text made by simply widening it to double would contain
    // "4.989". The store has to write the shortest digits that still give the same float.
    EXPECT_EQ(text.find("4.989"), std::string::npos) << text;
    auto doc = nlohmann::json::parse(text);
    // Comparing parsed documents ignores whitespace and key order, but an extra or missing key or
    // a different tag still fails.
    EXPECT_EQ(doc, nlohmann::json::parse(
                       R"({"version":1,"values":{"Coins":{"i":3},"Price":{"f":4.99},"Name":{"s":"Ana"}}})"));
}

TEST_F(PrefStoreTest, WrongTypeOrMissingKeyReadsTheDefault) {
    // No Open here: reads and writes work in memory without a file behind them.
    PrefStore prefs;
    prefs.WriteInt("int", 7);
    prefs.WriteFloat("float", 2.5f);
    prefs.WriteString("string", "text");
    // Nothing is converted between types: the stored 7 is not read as 7.0f, the caller's default
    // comes back instead.
    EXPECT_EQ(prefs.ReadFloat("int", -1.f), -1.f);
    EXPECT_EQ(prefs.ReadString("int", "def"), "def");
    EXPECT_EQ(prefs.ReadInt("float", -1), -1);
    EXPECT_EQ(prefs.ReadString("float", "def"), "def");
    EXPECT_EQ(prefs.ReadInt("string", -1), -1);
    EXPECT_EQ(prefs.ReadFloat("string", -1.f), -1.f);
    EXPECT_EQ(prefs.ReadInt("absent", 9), 9);
    EXPECT_EQ(prefs.ReadInt("absent"), 0);
    EXPECT_EQ(prefs.ReadString("absent"), "");

    // Writing another type replaces the value.
    prefs.WriteString("int", "now text");
    EXPECT_EQ(prefs.ReadInt("int", -1), -1);
    EXPECT_EQ(prefs.ReadString("int"), "now text");
}

TEST_F(PrefStoreTest, ContainsRemoveAndClearReachTheFile) {
    PrefStore prefs;
    prefs.Open(File());
    prefs.WriteInt("a", 1);
    prefs.WriteInt("b", 2);
    prefs.WriteInt("c", 3);
    prefs.Remove("b");
    // Removing a key that does not exist must be harmless.
    prefs.Remove("never there");
    EXPECT_TRUE(prefs.Contains("a"));
    EXPECT_FALSE(prefs.Contains("b"));
    ASSERT_TRUE(prefs.Flush());
    {
        PrefStore again = Reopen();
        EXPECT_TRUE(again.Contains("a"));
        EXPECT_FALSE(again.Contains("b"));
        EXPECT_EQ(again.ReadInt("c"), 3);
    }
    prefs.Clear();
    // Clearing counts as a change, so the next Flush has an empty set to write and the old entries
    // do not come back on reload.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    EXPECT_FALSE(Reopen().Contains("a"));
}

TEST_F(PrefStoreTest, MissingFileStartsEmptyWithoutComplaint) {
    AppConfig cfg;
    cfg.dataDir = dir / "new-data";
    PrefStore prefs;
    // A file that does not exist yet is a normal first start and returns true, unlike a file that
    // exists but cannot be used.
    EXPECT_TRUE(prefs.Configure(cfg));
    EXPECT_EQ(prefs.Path(), dir / "new-data/prefs.json");
    EXPECT_FALSE(prefs.Contains("anything"));
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    prefs.WriteInt("x", 1);
    ASSERT_TRUE(prefs.Flush()) << logs.Dump();
    // The data directory did not exist before, so Flush has to create it along with the file.
    EXPECT_TRUE(dir.Has("new-data/prefs.json"));
}

TEST_F(PrefStoreTest, UnreadableFilesAreKeptAsideAndNeverLost) {
    const std::string good = R"({"version":1,"values":{"Coins":{"i":30},"Name":{"s":"Ana"}}})";
    struct Case {
        const char* what;
        std::string content;
        std::string reason;
    };
    // The depth case removes the closing brace of the good text, adds a member holding 200 nested
    // arrays and closes the object again. It is well-formed JSON with a valid version and values,
    // so only the depth limit can reject it.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"garbage", "\x89PNG\r\n\x1a\n\xff\xfe binary", "not valid JSON"},
        {"a list", "[1, 2, 3]", "not a JSON object"},
        {"no version", R"({"values":{}})", "no \"version\""},
        {"future version", R"({"version":2,"values":{}})", "version 2"},
        {"values not an object", R"({"version":1,"values":[]})", "no \"values\" object"},
        {"nested too deep",
         good.substr(0, good.size() - 1) + R"(,"x":)" + std::string(200, '[') + std::string(200, ']') + "}",
         "nested deeper than 128 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory per case, so the kept copy gets the plain ".bad" name; in a shared one
        // the second case would find that name taken.
        IoTestDir d;
        const std::string file = d / "prefs.json";
        d.Put("prefs.json", c.content);
        logs.Clear();

        PrefStore prefs;
        EXPECT_FALSE(prefs.Open(file));
        EXPECT_FALSE(prefs.Contains("Coins"));
        EXPECT_EQ(prefs.ReadInt("Coins", -1), -1);
        // One error in total, so the path, the reason and the name of the kept copy checked below
        // must all be in the same message.
        EXPECT_EQ(logs.Errors(), 1) << logs.Dump();
        EXPECT_TRUE(logs.Contains(file, LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.reason, LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(file + ".bad", LogLevel::Error)) << logs.Dump();
        EXPECT_EQ(d.Get("prefs.json.bad"), c.content);

        // What is written after the failure is saved, and the kept copy survives the flush.
        prefs.WriteInt("Coins", 5);
        ASSERT_TRUE(prefs.Flush()) << logs.Dump();
        EXPECT_EQ(d.Get("prefs.json.bad"), c.content);
        PrefStore again;
        EXPECT_TRUE(again.Open(file));
        EXPECT_EQ(again.ReadInt("Coins"), 5);
    }
}

TEST_F(PrefStoreTest, ASecondBadFileDoesNotReplaceTheFirstCopy) {
    dir.Put("prefs.json", "first garbage");
    PrefStore prefs;
    EXPECT_FALSE(prefs.Open(File()));
    dir.Put("prefs.json", "second garbage");
    EXPECT_FALSE(prefs.Open(File()));
    EXPECT_EQ(dir.Get("prefs.json.bad"), "first garbage");
    EXPECT_EQ(dir.Get("prefs.json.bad.2"), "second garbage");
    // The log has to name the copy that was really made, not just the usual ".bad" name.
    EXPECT_TRUE(logs.Contains(File() + ".bad.2", LogLevel::Error)) << logs.Dump();
}

TEST_F(PrefStoreTest, ABadFileThatCannotBeKeptAsideIsNeverOverwritten) {
    dir.Put("prefs.json.bad", "old copy");
    // Together with "prefs.json.bad" this occupies 99 names, .bad and .bad.2 to .bad.99, which
    // leaves the store none to use.
    for (int n = 2; n <= 99; ++n)
        dir.Put("prefs.json.bad." + std::to_string(n), "old copy");
    dir.Put("prefs.json", "damaged but precious");
    PrefStore prefs;
    EXPECT_FALSE(prefs.Open(File()));
    EXPECT_TRUE(logs.Contains("will not be overwritten", LogLevel::Error)) << logs.Dump();
    prefs.WriteInt("Coins", 1);
    // Open has already logged this path, so the capture is emptied to prove that Flush reports the
    // refusal itself.
    logs.Clear();
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(logs.Contains(File(), LogLevel::Error)) << logs.Dump();
    EXPECT_EQ(dir.Get("prefs.json"), "damaged but precious");
    EXPECT_EQ(dir.Get("prefs.json.bad"), "old copy");
}

TEST_F(PrefStoreTest, BadEntriesAreDroppedButTheGoodOnesStay) {
    // 3000000000 is above the int32 maximum of 2147483647. The other bad entries have a value that
    // does not fit the tag, an unknown tag, two tags at once, or no tag object at all.
    const std::string content = R"({"version":1,"values":{
        "good":{"i":1}, "float":{"f":0.25}, "text":{"s":"ok"},
        "tooBig":{"i":3000000000}, "mistyped":{"i":"seven"}, "unknownTag":{"x":1}, "twoTags":{"i":1,"s":"a"},
        "bare":5}})";
    dir.Put("prefs.json", content);
    PrefStore prefs;
    // False here means that something in the file was lost, not that the store is empty: the good
    // entries are readable right after it.
    EXPECT_FALSE(prefs.Open(File()));
    EXPECT_EQ(prefs.ReadInt("good"), 1);
    EXPECT_EQ(prefs.ReadFloat("float"), 0.25f);
    EXPECT_EQ(prefs.ReadString("text"), "ok");
    for (const char* bad : {"tooBig", "mistyped", "unknownTag", "twoTags", "bare"}) {
        EXPECT_FALSE(prefs.Contains(bad)) << bad;
        EXPECT_TRUE(logs.Contains(std::string("\"") + bad + "\"", LogLevel::Error)) << bad << logs.Dump();
    }
    // The copy holds the whole original text, so the dropped entries can still be recovered from
    // it.
    EXPECT_EQ(dir.Get("prefs.json.bad"), content);
    // The good values are written back even if nothing else changes.
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Reopen().ReadInt("good"), 1);
}

TEST_F(PrefStoreTest, UnwritableFolderFailsTheFlushAndKeepsTheValues) {
    dir.Put("not-a-folder", "x"); // tests run as root: a file in the path blocks writes where permissions would not
    PrefStore prefs;
    // Nothing can exist below a regular file, so Open sees a missing file and succeeds; the
    // problem first shows when Flush tries to write.
    EXPECT_TRUE(prefs.Open(dir / "not-a-folder/prefs.json"));
    prefs.WriteInt("Coins", 10);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(logs.Contains(dir / "not-a-folder", LogLevel::Error)) << logs.Dump();
    // A failed flush must leave the changes marked as unsaved, or a later flush could skip them.
    EXPECT_TRUE(prefs.HasUnsavedChanges());
    EXPECT_EQ(prefs.ReadInt("Coins"), 10);
    EXPECT_EQ(dir.Get("not-a-folder"), "x");

    // A store that was never opened has no path to write to, so Flush must fail with one error.
    PrefStore unconfigured;
    unconfigured.WriteInt("x", 1);
    logs.Clear();
    EXPECT_FALSE(unconfigured.Flush());
    EXPECT_EQ(logs.Errors(), 1);
}

TEST_F(PrefStoreTest, FailureBeforeTheRenameKeepsTheOldFileAndRetries) {
    PrefStore prefs;
    prefs.Open(File());
    prefs.WriteInt("Level", 1);
    ASSERT_TRUE(prefs.Flush());
    const std::string before = dir.Get("prefs.json");

    prefs.WriteInt("Level", 2);
    // Returning false from the hook makes the write fail at the last step, before the new content
    // takes the place of the old file.
    Files::SetBeforeRenameHook([](const std::string&) { return false; });
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(dir.Get("prefs.json"), before);
    EXPECT_EQ(Reopen().ReadInt("Level"), 1);
    // Only the real file may be left, so the failed attempt has to remove its temporary file.
    EXPECT_EQ(Files::ListFiles(dir.Path(), false), std::vector<std::string>{"prefs.json"});

    Files::SetBeforeRenameHook({});
    // No value is written between the two flushes: the retry works because the failed one kept
    // Level 2 pending.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(Reopen().ReadInt("Level"), 2);
}

TEST_F(PrefStoreTest, ValuesTheFileCannotHoldAreRefused) {
    PrefStore prefs;
    prefs.Open(File());
    prefs.WriteFloat("f", 1.5f);
    prefs.WriteString("s", "kept");
    prefs.WriteFloat("f", std::numeric_limits<float>::quiet_NaN());
    prefs.WriteFloat("f", std::numeric_limits<float>::infinity());
    // The three strings are invalid UTF-8 in different ways: \xc3 needs a continuation byte and
    // \x28 is not one, \xc0\xaf is a two-byte form of '/', and \xed\xa0\x80 encodes the surrogate
    // U+D800.
    prefs.WriteString("s", "bad \xc3\x28 byte");
    prefs.WriteString("s", "overlong \xc0\xaf slash");
    prefs.WriteString("s", "surrogate \xed\xa0\x80");
    prefs.WriteInt("bad key \xff", 1);
    // One error per refused write: two floats, three strings and one key. The earlier values stay
    // because a refused write changes nothing.
    EXPECT_EQ(logs.Errors(), 6) << logs.Dump();
    EXPECT_EQ(prefs.ReadFloat("f"), 1.5f);
    EXPECT_EQ(prefs.ReadString("s"), "kept");
    EXPECT_FALSE(prefs.Contains("bad key \xff"));
    EXPECT_TRUE(prefs.Flush()) << logs.Dump();
}

} // namespace
} // namespace Engine
