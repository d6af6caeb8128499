/*
 * Reads each helper's result back from outside: log calls through a LogCapture, generated ids
 * character by character, and shader ids by comparing them with one another. The three tests share
 * no state.
 */
#include "core/Log.h"
#include "core/SharedRecords.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace Game {
namespace {

TEST(CoreLogTest, PlainAndFormattedLinesReachTheEngineLog) {
    Engine::LogCapture logs;
    // With no arguments the text is not treated as a pattern, so its braces survive.
    Log::Info("plain {0} stays as it is");
    Log::Error("增加资源数量失败，type:{0}", 1009);
    Log::Info("{0}-{1}", "a", 2, "extra arguments are ignored");
    ASSERT_EQ(logs.Lines().size(), 3u);
    EXPECT_EQ(logs.Lines()[0].text, "plain {0} stays as it is");
    EXPECT_EQ(logs.Lines()[1].text, "增加资源数量失败，type:1009");
    EXPECT_EQ(logs.Lines()[1].level, Engine::LogLevel::Error);
    EXPECT_EQ(logs.Lines()[2].text, "a-2");
}

TEST(CoreLogTest, UniqueTextsAreVersion4Guids) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = NewUniqueText();
        // Fatal on purpose: the fixed indexes below would run past a shorter text.
        ASSERT_EQ(text.size(), 36u);
        EXPECT_EQ(text[8], '-');
        // In the 8-4-4-4-12 layout, index 14 opens the third group and holds the version, and
        // index 19 opens the fourth and holds the variant.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);
        for (char c : text)
            EXPECT_TRUE(c == '-' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(CoreLogTest, ShaderIdsAreLookedUpOnceAndDistinct) {
    const int color = ShaderIds::Color();
    EXPECT_NE(color, ShaderIds::kNotLookedUp);
    EXPECT_EQ(ShaderIds::Color(), color);
    EXPECT_NE(ShaderIds::FillAmount(), color);
    EXPECT_NE(ShaderIds::ShowColor(), ShaderIds::FillAmount());
}

} // namespace
} // namespace Game
