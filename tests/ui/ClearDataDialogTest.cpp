// The clear data question in its two uses: asked by the start-up (one button; confirm erases and closes, the
// start-up goes on) and asked from the settings (a cancel beside the confirm; confirm erases and quits, and
// nothing the game writes on its way out reaches the device).
#include "tests/ui/UiFixture.h"

#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "ui/UIClearDataView.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

using Key = PlayerDataKey;

class ClearDataDialogTest : public UiFixture {
protected:
    ClearDataDialogTest() : UiFixture(false) {}
    void SetUp() override {
        UiFixture::SetUp();
        UIText::SetSource([](std::string_view key) { return "<" + std::string(key) + ">"; });
        SaveMgr::Init();
        SaveMgr::SetInt(Key::CurLevel, 5);
        ASSERT_TRUE(SaveMgr::WriteText("probe.save", "old game"));
        ASSERT_TRUE(SaveMgr::Flush());
    }
    void TearDown() override {
        UIText::SetSource(nullptr);
        UiFixture::TearDown();
    }
    UIClearDataView* Open(const EventArgs& args) {
        EXPECT_TRUE(UIMgr::Instance().Open(UIId::ClearData, args));
        RunFor(0.5);
        return UIMgr::Instance().GetView<UIClearDataView>(UIId::ClearData);
    }
    static float X(Engine::Component* element) { return element->GetNode()->Get<Engine::UiRect>()->AnchorPos().x; }
    static bool OnDevice(const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(SaveMgr::SaveFolder()) / name);
    }
};

TEST_F(ClearDataDialogTest, TheTwoUsesDifferInTextButtonsAndWhatConfirmDoes) {
    struct Case {
        const char* name;
        EventArgs args;
        bool asked;
        const char* desc;
    };
    const Case cases[] = {
        {"start-up", {}, false, "<ClearDataDesc>"},
        {"settings", Args(UIId::Setting), true, "<ClearDataAskDesc>"},
        // Reopened by the start-up after a settings' use: the one-button question again.
        {"start-up again", {}, false, "<ClearDataDesc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIClearDataView* view = Open(c.args);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Asked(), c.asked);
        EXPECT_EQ(view->DescTxt()->Text(), c.desc);
        EXPECT_EQ(view->CancelBtn()->GetNode()->IsActiveInTree(), c.asked);
        if (c.asked) {
            EXPECT_GT(X(view->ConfirmBtn()), 0);
            EXPECT_FLOAT_EQ(X(view->CancelBtn()), -X(view->ConfirmBtn()));
        } else {
            EXPECT_FLOAT_EQ(X(view->ConfirmBtn()), 0) << "alone, in the middle";
        }
        // The back key never answers the question.
        PressBack();
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ClearData));
        UIMgr::Instance().Close(UIId::ClearData);
        RunFor(0.5);
    }
    EXPECT_EQ(SaveMgr::GetInt(Key::CurLevel), 5) << "nothing erased without a confirm";
    EXPECT_EQ(Root().MaskCount(), 0);
}

TEST_F(ClearDataDialogTest, ConfirmFromTheStartUpErasesAndCloses) {
    UIClearDataView* view = Open({});
    ASSERT_NE(view, nullptr);
    view->ConfirmBtn()->onTap.Emit();
    RunFor(0.5);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ClearData));
    EXPECT_FALSE(Ctx().platform->QuitRequested());
    EXPECT_FALSE(SaveMgr::HasKey(Key::CurLevel));
    EXPECT_FALSE(OnDevice("probe.save"));
    // The start-up goes on with the empty store: what it writes now is kept.
    SaveMgr::SetInt(Key::CurLevel, 1);
    ASSERT_TRUE(SaveMgr::Flush());
    EXPECT_TRUE(SaveMgr::HasKey(Key::CurLevel));
}

TEST_F(ClearDataDialogTest, ConfirmFromTheSettingsErasesQuitsAndKeepsTheWayOutFromWritingTheOldGame) {
    UIClearDataView* view = Open(Args(UIId::Setting));
    ASSERT_NE(view, nullptr);
    view->ConfirmBtn()->onTap.Emit();
    EXPECT_TRUE(Ctx().platform->QuitRequested());
    EXPECT_FALSE(SaveMgr::HasKey(Key::CurLevel));
    EXPECT_FALSE(OnDevice("probe.save"));
    // The rest of the frame and the way out still hold the old game and write some of it (a board leaving its
    // scene): none of it is committed.
    SaveMgr::SetInt(Key::CurLevel, 5);
    ASSERT_TRUE(SaveMgr::WriteText("probe.save", "old game"));
    StepFrames(1);
    SaveMgr::Flush();
    EXPECT_FALSE(OnDevice("probe.save"));
    const auto prefs = Engine::Files::ReadText(Ctx().prefs->Path());
    if (prefs) {
        EXPECT_EQ(prefs->find("CurLevel"), std::string::npos) << *prefs;
    }
}

} // namespace
} // namespace Game::Testing
