/*
 * Follows the parameter documents from text to typed value. JsonDocument parses and merges texts,
 * ParamDocumentStore keeps one document per kind, and GlboalConfigData walks paths through them
 * and converts what it finds. A kind has to be loaded before anything can be merged into it, and
 * the first load decides. Bad texts and missing paths end in log lines and empty values that read
 * as 0, false or "", so readers need no checks of their own. The last test covers GlobalConfig,
 * whose switches stay off whatever its file says.
 */
#include "core/GlboalConfigData.h"
#include "core/GlobalConfig.h"
#include "core/JsonDocument.h"
#include "core/ParamDocumentStore.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"
#include "testkit/ContextFixture.h"
#include "tests/engine/IoTestDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace Game {
namespace {

using Engine::LogLevel;
using nlohmann::json;

class ParamDocumentsTest : public Engine::Testing::ContextFixture {
protected:
    // The console switch is static and would outlast the test, so the destructor turns it on
    // again. Many tests provoke errors on purpose; `logs` still records them for the checks.
    ParamDocumentsTest() { Engine::Log::SetConsoleEnabled(false); }
    ~ParamDocumentsTest() override { Engine::Log::SetConsoleEnabled(true); }

    // Copies the root, or gives a JSON null when there is none. The merge tests expect objects, so
    // a lost root shows up as a mismatch instead of a null dereference.
    static json RootOf(const JsonDocument& doc) { return doc.Root().Token() ? *doc.Root().Token() : json(nullptr); }
};

// Guards the shipped files against drifting from the code. A key missing from "default" raises no
// error when it is read, it just turns into 0 or false, so its presence has to be checked here.
TEST_F(ParamDocumentsTest, ShippedDocumentsLoadWithTheKeysTheirReadersNeed) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    ASSERT_TRUE(ctx.assets->LoadManifestFile(std::string(source) + "/assets/manifest.json"));

    ParamDocumentStore store;
    store.LoadBuiltInDocuments();
    for (ParamDocument kind : AllParamDocuments) {
        std::string_view name = ParamDocumentName(kind);
        // The name of a kind and its parsing must be inverses, for every kind.
        EXPECT_EQ(ParseParamDocument(name), kind);
        ASSERT_NE(store.Document(kind), nullptr) << name;
        ASSERT_TRUE(store.Document(kind)->HasRoot()) << name;
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();

    EXPECT_TRUE(store.GetValue(ParamDocument::ads_interstitial, {"enable"}).AsBool());

    // Every value the online parameters read has a default; every layer has a policy object.
    GlboalConfigData def = store.GetValue(ParamDocument::player_layer_policy, {"default"});
    // IsEmpty tests presence, not value: a default of 0 or false passes, an absent path does not.
    for (const char* place : {"shop", "main", "merge", "order", "building"})
        EXPECT_FALSE(def.Path({"interstitial", place, "max"}).IsEmpty()) << place;
    for (const char* key : {"enable", "level", "interstitial_cd", "protect_after_video", "protect_after_pay"})
        EXPECT_FALSE(def.Path({"interstitial", key}).IsEmpty()) << key;
    // The names are listed by hand, so a placement added to the game needs adding here as well;
    // otherwise a missing default for it would go unnoticed. None is included because its maximum
    // is read like the others.
    for (const char* placement : {"None", "energy", "blast", "lesscd", "openbox", "getwebbox", "getdiamond",
                                  "getentitybox", "replace", "flashshop1", "flashshop2", "parachute", "energygift"})
        EXPECT_FALSE(def.Path({"video", placement, "max"}).IsEmpty()) << placement;
    for (const char* key :
         {"bubble_cal_max", "bubble_rate", "parachute_request_order_time", "parachute_after_first_enter",
          "parachute_cd", "parachute_max_times", "shop_hint", "pop_energy_gift"})
        EXPECT_TRUE(def.Has(key)) << key;
    for (const char* layer : {"free", "pre_pay", "less_pay", "mid_pay", "more_pay"}) {
        GlboalConfigData policy = store.GetValue(ParamDocument::player_layer_policy, {"policy", layer});
        // Checked with ASSERT because the next line dereferences the pointer. An empty object is
        // enough for a layer, which then takes all its values from "default".
        ASSERT_NE(policy.Token(), nullptr) << layer;
        EXPECT_TRUE(policy.Token()->is_object()) << layer;
    }
}

// The second load is ignored, so v stays 1 and does not become 2. New content for a loaded kind
// can only come in through a merge.
TEST_F(ParamDocumentsTest, AKindIsLoadedOnceAndOnlyMergedIntoAfterwards) {
    ParamDocumentStore store;
    store.LoadDocument(ParamDocument::misc_config, R"({"v": 1})");
    store.LoadDocument(ParamDocument::misc_config, R"({"v": 2})");
    EXPECT_EQ(store.GetValue(ParamDocument::misc_config, {"v"}).AsInt(), 1);

    // A text that does not parse still takes the kind: the document has no root, reads are empty, and neither a
    // second load nor a merge brings it back.
    store.LoadDocument(ParamDocument::ads_video, "{not json");
    EXPECT_TRUE(logs.Contains("Json 解析失败，msg:", LogLevel::Error));
    ASSERT_TRUE(store.HasDocument(ParamDocument::ads_video));
    EXPECT_FALSE(store.Document(ParamDocument::ads_video)->HasRoot());
    store.LoadDocument(ParamDocument::ads_video, R"({"v": 3})");
    store.MergeDocument(ParamDocument::ads_video, R"({"v": 4})");
    EXPECT_TRUE(store.GetValue(ParamDocument::ads_video, {"v"}).IsEmpty());

    // Merging into a kind that was never loaded does nothing.
    store.MergeDocument(ParamDocument::ads_interstitial, R"({"enable": true})");
    EXPECT_FALSE(store.HasDocument(ParamDocument::ads_interstitial));
    EXPECT_TRUE(store.GetValue(ParamDocument::ads_interstitial, {"enable"}).IsEmpty());
    EXPECT_FALSE(store.GetValue(ParamDocument::ads_interstitial, {"enable"}).AsBool());
}

// Objects merge member by member at any depth; everything else replaces the old value whole,
// arrays included. In "three levels deep" c goes from 1 to 9, f is added, and d and e survive. A
// null cannot erase an existing value, but is stored under a new name. A text that fails leaves
// the base as it was, even if part of it was readable.
TEST_F(ParamDocumentsTest, MergeCases) {
    struct Case {
        const char* what;
        const char* base;
        const char* text;
        const char* expected;
        bool logsError;
    };
    const Case cases[] = {
        {"new member added", R"({"a": 1})", R"({"b": 2})", R"({"a": 1, "b": 2})", false},
        {"value overwritten", R"({"a": 1})", R"({"a": "x"})", R"({"a": "x"})", false},
        {"nested objects merged member by member", R"({"x": {"y": 1, "z": 3}, "w": [1, 2]})", R"({"x": {"y": 2}})",
         R"({"x": {"y": 2, "z": 3}, "w": [1, 2]})", false},
        {"three levels deep", R"({"a": {"b": {"c": 1, "d": 2}, "e": 3}})", R"({"a": {"b": {"c": 9, "f": 4}}})",
         R"({"a": {"b": {"c": 9, "d": 2, "f": 4}, "e": 3}})", false},
        {"array replaced whole", R"({"w": [1, 2]})", R"({"w": [9]})", R"({"w": [9]})", false},
        {"array elements not merged", R"({"w": [{"a": 1, "b": 2}]})", R"({"w": [{"a": 3}]})", R"({"w": [{"a": 3}]})",
         false},
        {"empty array replaces", R"({"w": [1]})", R"({"w": []})", R"({"w": []})", false},
        {"null keeps the old value", R"({"a": 1, "o": {"k": 1}})", R"({"a": null, "o": null})",
         R"({"a": 1, "o": {"k": 1}})", false},
        {"null for a new member is added", R"({})", R"({"n": null})", R"({"n": null})", false},
        {"object replaces a scalar", R"({"a": 1})", R"({"a": {"b": 1}})", R"({"a": {"b": 1}})", false},
        {"scalar replaces an object", R"({"a": {"b": 1}})", R"({"a": 2})", R"({"a": 2})", false},
        {"array replaces an object", R"({"a": {"b": 1}})", R"({"a": [1]})", R"({"a": [1]})", false},
        {"empty object changes nothing", R"({"a": 1})", R"({})", R"({"a": 1})", false},
        {"empty text changes nothing", R"({"a": 1})", "", R"({"a": 1})", false},
        {"bad text changes nothing", R"({"a": 1})", R"({"a": 2,)", R"({"a": 1})", true},
        {"array text changes nothing", R"({"a": 1})", R"([{"a": 2}])", R"({"a": 1})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the error of one row would still be counted in the rows after it.
        logs.Clear();
        JsonDocument doc;
        doc.SetText(c.base);
        doc.MergeText(c.text);
        // Compares parsed values, so the order of members and the spacing of the text do not
        // matter.
        EXPECT_EQ(RootOf(doc), json::parse(c.expected));
        // Empty text is silent here, whereas SetText logs an error for it. A valid text whose root
        // is an array is refused with an error, as only objects can be merged.
        EXPECT_EQ(logs.Errors() > 0, c.logsError) << logs.Dump();
    }
}

// A document that cannot be found gives a single warning and leaves the kind free. A text that was
// found but does not parse behaves differently: it logs an error and occupies the kind.
TEST_F(ParamDocumentsTest, MissingBuiltInDocumentIsLoggedAndLeavesTheKindUnset) {
    ParamDocumentStore store;
    EXPECT_FALSE(store.LoadParamDocument(ParamDocument::misc_config, "no_such_document"));
    EXPECT_FALSE(store.HasDocument(ParamDocument::misc_config));
    EXPECT_TRUE(store.GetValue(ParamDocument::misc_config, {"shop_hint"}).IsEmpty());
    EXPECT_EQ(logs.Count(LogLevel::Warn), 1) << logs.Dump();
}

// Each merge works on the result of the one before. The second text names only w, so y keeps the 2
// from the first, and z the 3 from the load.
TEST_F(ParamDocumentsTest, MergesApplyInTurn) {
    ParamDocumentStore store;
    store.LoadDocument(ParamDocument::misc_config, R"({"x": {"y": 1, "z": 3}, "w": [1, 2]})");
    store.MergeDocument(ParamDocument::misc_config, R"({"x": {"y": 2}})");
    store.MergeDocument(ParamDocument::misc_config, R"({"w": [9]})");
    EXPECT_EQ(RootOf(*store.Document(ParamDocument::misc_config)), json::parse(R"({"x": {"y": 2, "z": 3}, "w": [9]})"));
}

// A value handed out earlier keeps showing what it was read from: the element with n = 2 is still
// readable after the merge has emptied its array. The other side of this rule is that callers
// holding a value do not see the change and have to call GetValue again.
TEST_F(ParamDocumentsTest, ValuesReadBeforeAMergeStayValid) {
    ParamDocumentStore store;
    store.LoadDocument(ParamDocument::misc_config, R"({"w": [{"n": 1}, {"n": 2}], "s": "old"})");
    // Path steps are always text; on an array "1" is the zero-based index, here the element with n
    // = 2.
    GlboalConfigData element = store.GetValue(ParamDocument::misc_config, {"w", "1"});
    GlboalConfigData text = store.GetValue(ParamDocument::misc_config, {"s"});
    store.MergeDocument(ParamDocument::misc_config, R"({"w": [], "s": "new"})");
    EXPECT_EQ(element["n"].AsInt(), 2);
    EXPECT_EQ(text.AsText(), "old");
    EXPECT_EQ(store.GetValue(ParamDocument::misc_config, {"s"}).AsText(), "new");
    EXPECT_TRUE(store.GetValue(ParamDocument::misc_config, {"w", "0"}).IsEmpty());
}

// A step into an array must be plain digits within range, so "-1", "+0" and " 0" find nothing,
// while "0" on an object is an ordinary member name. AsInt rounds halves to even (2.5 to 2, 3.5 to
// 4, -3.5 to -4) and clamps to the range of int, so 1e12 gives INT_MAX. Texts are never parsed:
// "1" reads as 0 and "true" as false.
TEST_F(ParamDocumentsTest, ReadsByPath) {
    JsonDocument doc;
    doc.SetText(R"({"a": [{"b": 5}], "o": {"k": 1, "0": "zero"}, "i": 7, "f": 2.5, "g": 3.5, "h": -3.5,
                    "big": 1e12, "huge": 18446744073709551615, "neg": -9000000000, "s": "text", "st": "true",
                    "one": "1", "t": true, "n": null})");
    ASSERT_TRUE(doc.HasRoot());
    struct Case {
        std::vector<std::string_view> path;
        // Tells a missing value from one that merely reads as zero: "n" holds null and is found,
        // "missing" is not, yet all four conversions agree.
        bool found;
        int asInt;
        float asFloat;
        const char* asText;
        bool asBool;
    };
    const Case cases[] = {
        {{"a", "0", "b"}, true, 5, 5.0f, "5", false},
        {{"a", "x", "b"}, false, 0, 0, "", false},
        {{"a", "1", "b"}, false, 0, 0, "", false},
        {{"a", "-1"}, false, 0, 0, "", false},
        {{"a", "+0"}, false, 0, 0, "", false},
        {{"a", " 0"}, false, 0, 0, "", false},
        {{"missing"}, false, 0, 0, "", false},
        {{"missing", "deeper"}, false, 0, 0, "", false},
        {{"i", "k"}, false, 0, 0, "", false},
        {{"s", "0"}, false, 0, 0, "", false},
        {{"o", "k"}, true, 1, 1.0f, "1", false},
        {{"o", "0"}, true, 0, 0, "zero", false},
        {{"o"}, true, 0, 0, "", false},
        {{"a"}, true, 0, 0, "", false},
        {{"i"}, true, 7, 7.0f, "7", false},
        {{"f"}, true, 2, 2.5f, "2.5", false},
        {{"g"}, true, 4, 3.5f, "3.5", false},
        {{"h"}, true, -4, -3.5f, "-3.5", false},
        {{"big"}, true, INT_MAX, 1e12f, "1000000000000", false},
        {{"huge"}, true, INT_MAX, 1.8446744e19f, "18446744073709551615", false},
        {{"neg"}, true, INT_MIN, -9e9f, "-9000000000", false},
        {{"s"}, true, 0, 0, "text", false},
        {{"st"}, true, 0, 0, "true", false},
        {{"one"}, true, 0, 0, "1", false},
        {{"t"}, true, 0, 0, "", true},
        {{"n"}, true, 0, 0, "", false},
        {{}, false, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (auto k : c.path)
            name += std::string(k) + "/";
        SCOPED_TRACE(name);
        GlboalConfigData v = doc.GetPath(JsonPath(c.path));
        EXPECT_EQ(!v.IsEmpty(), c.found);
        EXPECT_EQ(v.AsInt(), c.asInt);
        // Compared with a tolerance, as large numbers lose digits in a float: 18446744073709551615
        // becomes 2 to the power of 64.
        EXPECT_FLOAT_EQ(v.AsFloat(), c.asFloat);
        EXPECT_EQ(v.AsText(), c.asText);
        EXPECT_EQ(v.AsBool(), c.asBool);
    }

    GlboalConfigData o = doc.GetMember("o");
    EXPECT_TRUE(o.Has("k"));
    EXPECT_FALSE(o.Has("z"));
    // Looking into an empty value is allowed and gives another empty one, so lookups can be
    // chained without testing each step. A document that never had a text behaves the same.
    EXPECT_FALSE(GlboalConfigData::Empty.Has("k"));
    EXPECT_TRUE(GlboalConfigData::Empty["k"].IsEmpty());
    EXPECT_TRUE(JsonDocument().GetMember("a").IsEmpty());
}

// The default is the object called, the layer's policy the first argument, and the policy is asked
// first. less_pay has its own "enable" but no "level", so it gets false from itself and 5 from the
// default. An empty policy, as for the unlisted more_pay, leaves everything to the default, and a
// path in neither is empty.
TEST_F(ParamDocumentsTest, PathWithFallbackDecidesPerPath) {
    JsonDocument doc;
    doc.SetText(R"({"default": {"interstitial": {"enable": true, "level": 5}, "rate": 3},
                    "policy": {"free": {}, "less_pay": {"interstitial": {"enable": false}, "rate": 9}}})");
    GlboalConfigData def = doc.GetMember("default");
    GlboalConfigData free = doc.GetPath({"policy", "free"});
    GlboalConfigData lessPay = doc.GetPath({"policy", "less_pay"});
    GlboalConfigData unknown = doc.GetPath({"policy", "more_pay"});

    EXPECT_TRUE(def.PathWithFallback(free, {"interstitial", "enable"}).AsBool());
    EXPECT_EQ(def.PathWithFallback(free, {"interstitial", "level"}).AsInt(), 5);
    EXPECT_FALSE(def.PathWithFallback(lessPay, {"interstitial", "enable"}).AsBool());
    // AsBool gives false for an empty value too; this shows that the false above was really found
    // in the layer.
    EXPECT_FALSE(def.PathWithFallback(lessPay, {"interstitial", "enable"}).IsEmpty());
    EXPECT_EQ(def.PathWithFallback(lessPay, {"interstitial", "level"}).AsInt(), 5);
    EXPECT_EQ(def.PathWithFallback(lessPay, {"rate"}).AsInt(), 9);
    EXPECT_EQ(def.PathWithFallback(unknown, {"rate"}).AsInt(), 3);
    EXPECT_TRUE(def.PathWithFallback(lessPay, {"video", "energy", "max"}).IsEmpty());
    EXPECT_TRUE(GlboalConfigData::Empty.PathWithFallback(unknown, {"rate"}).IsEmpty());
}

// Being valid JSON is not enough: the root must be an object, so "[1, 2]", "5" and "null" fail as
// well. Trailing commas, text after the root, bytes that are not UTF-8 and too deep nesting are
// also refused. Each failure logs exactly one error.
TEST_F(ParamDocumentsTest, BadTextsLogAndGiveNoRoot) {
    // With the object around them these arrays nest MaxDepth + 2 levels.
    std::string deep = std::string(JsonDocument::MaxDepth + 1, '[') + std::string(JsonDocument::MaxDepth + 1, ']');
    const std::string cases[] = {
        "",
        "   ",
        "{",
        R"({"a": })",
        R"({"a": 1} trailing)",
        R"({'a': 1})",
        R"({"a": 1,})",
        "[1, 2]",
        "5",
        R"("text")",
        "null",
        "{\"a\": \"\xff\"}",
        R"({"a": )" + deep + "}",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        logs.Clear();
        JsonDocument doc;
        doc.SetText(text);
        EXPECT_FALSE(doc.HasRoot());
        EXPECT_TRUE(doc.GetPath({"a"}).IsEmpty());
        EXPECT_EQ(logs.Errors(), 1) << logs.Dump();
        ASSERT_FALSE(logs.Lines().empty());
        const std::string& line = logs.Lines().back().text;
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(line.rfind("Json 解析失败，msg:", 0), 0u) << line;
        // The message repeats the rejected text in full, so the log alone is enough to find the
        // mistake.
        EXPECT_NE(line.find(" raw:\n" + text + "\n"), std::string::npos) << line;
    }

    // Within the depth limit a nested document is fine.
    std::string nested = std::string(JsonDocument::MaxDepth - 1, '[') + std::string(JsonDocument::MaxDepth - 1, ']');
    JsonDocument doc;
    doc.SetText(R"({"a": )" + nested + "}");
    EXPECT_TRUE(doc.HasRoot());
}

// The file sets all three switches to true and they still read false. Get ignores the content in
// the same way and returns the empty value of the requested type: 0 for n, although the file holds
// 3, and "" as text.
TEST_F(ParamDocumentsTest, GlobalSwitchesAreAlwaysOff) {
    Engine::Testing::IoTestDir dir;
    dir.Put("global_config.json", R"({"运营版本": true, "跳过引导": true, "默认英语": true, "n": 3})");
    GlobalConfig::LoadGlobalConfig(dir / "global_config.json");
    ASSERT_TRUE(GlobalConfig::Document());
    // Shows that the file was loaded and holds true, so the false results below do not come from a
    // failed load.
    EXPECT_EQ((*GlobalConfig::Document())["跳过引导"], true);

    EXPECT_FALSE(GlobalConfig::IsOperationsBuild());
    EXPECT_FALSE(GlobalConfig::IsSkipGuide());
    EXPECT_FALSE(GlobalConfig::IsDefaultEnglish());
    EXPECT_FALSE(GlobalConfig::Get<bool>("跳过引导"));
    EXPECT_EQ(GlobalConfig::Get<int>("n"), 0);
    EXPECT_EQ(GlobalConfig::Get<std::string>("n"), "");

    // A broken file is logged and changes nothing.
    dir.Put("global_config.json", "{");
    GlobalConfig::LoadGlobalConfig(dir / "global_config.json");
    EXPECT_TRUE(logs.Contains("Json 解析失败", LogLevel::Error));
    EXPECT_FALSE(GlobalConfig::IsSkipGuide());
}

} // namespace
} // namespace Game
