// The play introduction: its template and texts, the pop-in that leaves the second arrow mirrored, a tap anywhere
// that closes it, the hand-over to the next screen (the level-up screen's info button and back), the self-close
// of the idle prompt's introduction, the board's touch lock while it is shown and the idle counting it resumes.
#include "tests/screens/map/ProgressFixture.h"

#include "board/IdlePromptMgr.h"
#include "board/MergeTouchInput.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/map/UILevelUpView.h"
#include "screens/map/UIPlayIntroView.h"
#include "tests/ui/BoundTemplateCheck.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class PlayIntroTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        IdlePromptMgr::Reset();
    }
    void TearDown() override {
        IdlePromptMgr::Reset();
        ProgressFixture::TearDown();
    }

    // Opened, its pop-in played to the end.
    UIPlayIntroView* OpenIntro(const EventArgs& args) {
        UIPlayIntroView* view = OpenView<UIPlayIntroView>(UIId::PlayIntro, args);
        RunFor(1.8);
        return view;
    }
    static Engine::Vec3 ScaleOf(Engine::UiRect* rect) {
        return rect ? rect->GetNode()->LocalScale() : Engine::Vec3{};
    }
};

TEST_F(PlayIntroTest, ItsTemplateHasEveryBoundElement) {
    for (const UIBoundTemplate& bound : UIPlayIntroView::BoundTemplates()) {
        for (const auto& problem : Ctx().templates->Validate(bound.templateName))
            ADD_FAILURE() << problem;
        ExpectBoundPaths(*Ctx().templates, bound);
    }
    EXPECT_TRUE(UIMgr::IsAvailable(UIId::PlayIntro));
}

TEST_F(PlayIntroTest, ShowsTheFourStepsAndATapAnywhereClosesIt) {
    UseLanguage(GameLanguage::English);
    IdlePromptMgr::SetCountingPaused(true);
    UIPlayIntroView* view = OpenIntro(Args(true));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "How to Play");
    EXPECT_EQ(view->StepTxt(0)->Text(), "Tap generators to make items.");
    EXPECT_EQ(view->StepTxt(3)->Text(), "Spend coins to rebuild Gull Cove.");
    EXPECT_EQ(view->CloseTxt()->Text(), "Tap to continue");
    // Every block popped in; the second arrow leads back from the right-hand column, mirrored.
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(ScaleOf(view->StepRect(i)).x, 1.0f) << i;
    EXPECT_FLOAT_EQ(ScaleOf(view->ArrowRect(0)).x, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(view->ArrowRect(1)).x, -1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(view->ArrowRect(1)).y, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(view->ArrowRect(2)).x, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(view->TitleRect()).x, 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(view->CloseRect()).x, 1.0f);
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1) << "the board takes no touches under it";
    EXPECT_FALSE(IdlePromptMgr::IsCounting());

    // A tap on one of the pictures, not only on the free space around the panel.
    TapOn(view->StepRect(1));
    StepFrames(2);
    EXPECT_FALSE(IsOpen(UIId::PlayIntro));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
    EXPECT_TRUE(IdlePromptMgr::IsCounting()) << "idle time counts again";
    EXPECT_FLOAT_EQ(IdlePromptMgr::IdleTime(), 0.0f);
    EXPECT_EQ(clicks, 0) << "the tap plays no click";
    EXPECT_FALSE(IsOpen(UIId::LevelUp)) << "opened without a next screen, nothing follows";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(PlayIntroTest, TheChineseTexts) {
    UseLanguage(GameLanguage::SimplifiedChinese);
    UIPlayIntroView* view = OpenIntro({});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "玩法介绍");
    EXPECT_EQ(view->StepTxt(1)->Text(), "合成两个相同物品，得到更好的物品。");
    EXPECT_EQ(view->CloseTxt()->Text(), "点击继续");
}

// The idle prompt's introduction closes itself 10 s after it was shown, once, and opens nothing; the level-up
// screen's stays until it is tapped and then hands back to the level-up screen.
TEST_F(PlayIntroTest, SelfClosingOrHandingOver) {
    struct Case {
        const char* name;
        EventArgs args;
        bool closesItself;
        bool levelUpAfter;
    };
    const Case cases[] = {
        {"idle prompt", Args(true), true, false},
        {"level-up info", Args(false, UIId::LevelUp), false, true},
        {"no arguments", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        UIPlayIntroView* view = OpenIntro(c.args);
        ASSERT_NE(view, nullptr);
        RunFor(10.0 - 1.8 - 0.3);
        EXPECT_TRUE(IsOpen(UIId::PlayIntro)) << "not before 10 s";
        RunFor(0.6);
        EXPECT_EQ(IsOpen(UIId::PlayIntro), !c.closesItself);
        if (IsOpen(UIId::PlayIntro)) {
            RunFor(20);
            EXPECT_TRUE(IsOpen(UIId::PlayIntro)) << "stays until tapped";
            Tap({60, 60});
            StepFrames(2);
        }
        EXPECT_FALSE(IsOpen(UIId::PlayIntro));
        EXPECT_EQ(IsOpen(UIId::LevelUp), c.levelUpAfter);
        if (c.levelUpAfter) {
            auto* levelUp = UIMgr::Instance().GetView<UILevelUpView>(UIId::LevelUp);
            ASSERT_NE(levelUp, nullptr);
            EXPECT_FALSE(levelUp->IsLevelUp()) << "reopened in info mode";
            RunFor(0.6);
            UIMgr::Instance().Close(UIId::LevelUp);
            RunFor(0.5);
        }
        // Closed once: no second close of a closed screen, no second open of the next one.
        EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
    }
}

TEST_F(PlayIntroTest, TheBackKeyActsAsATap) {
    OpenIntro(Args(false, UIId::LevelUp));
    PressBack();
    StepFrames(1);
    EXPECT_FALSE(IsOpen(UIId::PlayIntro));
    EXPECT_TRUE(IsOpen(UIId::LevelUp)) << "the next screen still follows";
}

// The level-up screen's info button leads to the introduction (no notice of a screen still to come), which leads
// back to the level-up screen in info mode.
TEST_F(PlayIntroTest, FromTheLevelUpScreensInfoButtonAndBack) {
    UILevelUpView* levelUp = OpenView<UILevelUpView>(UIId::LevelUp);
    ASSERT_NE(levelUp, nullptr);
    RunFor(0.6);
    levelUp->AwardInfoBtn()->onTap.Emit();
    RunFor(1.8);
    EXPECT_TRUE(IsOpen(UIId::PlayIntro));
    EXPECT_FALSE(IsOpen(UIId::LevelUp));
    EXPECT_FALSE(Logs().Contains("notice ComingSoonNotice"));

    auto* view = UIMgr::Instance().GetView<UIPlayIntroView>(UIId::PlayIntro);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->AutoClose());
    EXPECT_EQ(view->NextScreen(), UIId::LevelUp);
    Tap({360, 200});
    RunFor(0.6);
    EXPECT_FALSE(IsOpen(UIId::PlayIntro));
    ASSERT_TRUE(IsOpen(UIId::LevelUp));
    EXPECT_FALSE(levelUp->IsLevelUp());
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1) << "only the level-up screen's lock is left";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
