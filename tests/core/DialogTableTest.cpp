// The shipped dialogue table against the tables that name it: every dialogue a building stage opens is there,
// each line has a speaker with a portrait and a text in English and Chinese, and the lines of a group are in
// order (ID = group x 10 + line).
#include "core/config/ConfigMgr.h"

#include "testkit/ContextFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace Game {
namespace {

class DialogTableTest : public Engine::Testing::ContextFixture {
protected:
    void SetUp() override {
        ConfigMgr::Options options;
        options.configFolder = "/nonexistent-config-folder"; // only the compiled tables
        options.mobile = false;
        options.desktopOrEditor = true;
        mgr = std::make_unique<ConfigMgr>(options);
    }
    std::unique_ptr<ConfigMgr> mgr;
};

TEST_F(DialogTableTest, EveryStageDialogueIsThereWithSpeakersAndTexts) {
    ASSERT_TRUE(mgr->Buildings);
    std::set<int> opened;
    for (const auto& building : mgr->Buildings->groups())
        for (const auto& level : building.list())
            for (const auto& stage : level.stages())
                if (stage.dialogid() > 0) opened.insert(stage.dialogid());
    EXPECT_EQ(opened, (std::set<int>{11, 12}));
    for (int group : opened) {
        SCOPED_TRACE(group);
        const auto* lines = mgr->GetDialogs(group);
        ASSERT_NE(lines, nullptr);
        ASSERT_FALSE(lines->empty());
        for (std::size_t i = 0; i < lines->size(); ++i) {
            const MergeProto::DialogConfig& line = (*lines)[i];
            SCOPED_TRACE(line.id());
            EXPECT_EQ(line.id(), group * 10 + static_cast<int>(i) + 1);
            EXPECT_GE(line.role(), 1);
            EXPECT_LE(line.role(), 7);
            // The side follows the speaker: the first three portraits on the right.
            EXPECT_EQ(line.dir(), line.role() > 3);
            const std::string english = mgr->GetGuideText(line.textid(), static_cast<int>(GameLanguage::English));
            const std::string chinese =
                mgr->GetGuideText(line.textid(), static_cast<int>(GameLanguage::SimplifiedChinese));
            EXPECT_FALSE(english.empty());
            EXPECT_FALSE(chinese.empty());
            EXPECT_NE(english, chinese);
        }
    }
}

} // namespace
} // namespace Game
