// The common dialogue widget on the shipped dialogue of the fisherman's hut (three lines: right, left, right): the
// typing speed, a tap that completes the line and the next that moves on, the speaker's side and portrait, skip,
// the finished callback, and a line without a speaker.
#include "tests/ui/UiFixture.h"

#include "core/config/ConfigMgr.h"
#include "engine/base/Utf8.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "proto/merge_config.pb.h"
#include "systems/language/LanguageMgr.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "ui/GameUtil.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class UICommonDialogWidgetTest : public UiFixture {
protected:
    UICommonDialogWidgetTest() : UiFixture(false) {}

    void SetUp() override {
        UiFixture::SetUp();
        Engine::Node* made = Ctx().templates->Spawn(UICommonDialogWidget::Template, Root().GetTopLayerRect()->GetNode());
        ASSERT_NE(made, nullptr);
        widget = made->Get<UICommonDialogWidget>();
        ASSERT_NE(widget, nullptr);
        widget->InitDialog(0, 0);
        StepFrames(1);
    }

    std::string Shown() { return widget->ContentTxt()->Text(); }
    static std::string Line(int id) {
        return ConfigMgr::Instance().GetGuideText("dlg_" + std::to_string(id), 0);
    }

    UICommonDialogWidget* widget = nullptr;
    int finished = 0;
};

TEST_F(UICommonDialogWidgetTest, LinesTypeOutAndTheSpeakerChangesSides) {
    for (const UIBoundTemplate& bound : UICommonDialogWidget::BoundTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
    const auto* lines = ConfigMgr::Instance().GetDialogs(12);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 3u);
    widget->ShowDialog(lines, [this] { ++finished; });
    UICommonDialogRole* right = widget->Role(false);
    UICommonDialogRole* left = widget->Role(true);
    ASSERT_TRUE(right && left && right != left);

    // 30 characters a second.
    const std::string first = Line(121);
    const int n = static_cast<int>(Engine::Utf8::Count(first));
    ASSERT_GT(n, 30);
    RunFor(0.5);
    EXPECT_TRUE(widget->IsTyping());
    EXPECT_NEAR(static_cast<int>(Engine::Utf8::Count(Shown())), 15, 2);
    EXPECT_EQ(first.rfind(Shown(), 0), 0u) << "the line's beginning";
    EXPECT_FALSE(widget->SpeakerOnLeft());
    EXPECT_EQ(right->Role(), 2);
    EXPECT_EQ(right->Skeleton()->DataName(), "Modle");
    EXPECT_EQ(right->Skeleton()->CurrentAnimation(), UICommonDialogRole::IdleAnimation);
    EXPECT_EQ(widget->RoleName(false)->NameTxt()->Text(), "Tom");

    // A tap while it types shows the whole line; the next moves on, to the other side.
    widget->NextLine();
    EXPECT_EQ(Shown(), first);
    EXPECT_FALSE(widget->IsTyping());
    widget->NextLine();
    EXPECT_EQ(widget->LineIndex(), 1);
    EXPECT_TRUE(widget->SpeakerOnLeft());
    EXPECT_EQ(left->Role(), 4);
    EXPECT_TRUE(left->Skeleton()->Mirror()) << "the left portrait faces the box";
    RunFor(static_cast<float>(Engine::Utf8::Count(Line(122))) / 30 + 0.2);
    EXPECT_EQ(Shown(), Line(122));
    widget->NextLine();
    EXPECT_FALSE(widget->SpeakerOnLeft());
    EXPECT_EQ(widget->Role(false), right) << "each side keeps its portrait";

    // Past the last line (typed out by the first tap) the callback runs, once per tap.
    widget->NextLine();
    EXPECT_EQ(finished, 0);
    widget->NextLine();
    widget->NextLine();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UICommonDialogWidgetTest, SkipEndsAtOnceAndALineWithoutSpeakerHasNoName) {
    std::vector<MergeProto::DialogConfig> lines(2);
    lines[0].set_role(0);
    lines[0].set_dir(true);
    lines[0].set_textid("dlg_111");
    lines[1].set_role(1);
    lines[1].set_textid("dlg_112");
    widget->ShowDialog(&lines, [this] { ++finished; });
    EXPECT_EQ(widget->RoleName(true)->NameTxt()->Text(), "");
    EXPECT_FALSE(widget->Role(true)->Skeleton()->IsEnabled());
    RunFor(0.2);
    ASSERT_TRUE(widget->IsTyping());
    widget->SkipDialog();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(widget->IsTyping());
    EXPECT_EQ(Shown(), Line(111));

    // A new conversation starts over; the skip button is a tap away.
    widget->ShowDialog(&lines, [this] { finished += 10; });
    EXPECT_EQ(widget->LineIndex(), 0);
    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(widget->SkipRect(), point));
    Tap(point - Engine::Vec2{40, 20});
    EXPECT_EQ(finished, 11);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
