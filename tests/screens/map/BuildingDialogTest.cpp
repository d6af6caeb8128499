// The building dialogue: which stages speak and how each closes, the lines with their speakers from the dialogue
// table, line-by-line play with its tap latch (next, a tap on the chat, skip), the latch going back to its pool
// however the dialogue ends, the back key, the upgrade from the task node, and the chat's layout.
#include "tests/screens/map/ProgressFixture.h"

#include "core/RoutineTask.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/ClipRect.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "screens/map/UIBuildingDialogView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "ui/ZEventListener.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

class BuildingDialogTest : public ProgressFixture {
protected:
    UIBuildingDialogView* Open(const EventArgs& args) { return OpenView<UIBuildingDialogView>(UIId::BuildingDialog, args); }

    static bool Shown(Engine::Component* element) {
        return element && element->GetNode()->IsActiveSelf();
    }
    static bool Shown(Engine::Node* node) { return node && node->IsActiveSelf(); }

    static int Loading(const UIBuildingDialogView& view) {
        int n = 0;
        for (const auto& msg : view.MsgNodes())
            n += msg->IsLoading() ? 1 : 0;
        return n;
    }

    static int IdleLatches() { return ObjectPool::IdleCount<DialogueControl>(); }

    ValueBox<bool> chosen;
};

TEST_F(BuildingDialogTest, OpenedWithTheBuildingAloneTheWholeStoryIsThereAtOnce) {
    SetProgress(7, 1, 0);
    UIBuildingDialogView* view = Open(Args(7));
    ASSERT_NE(view, nullptr);

    // Stage (0, 0) is behind the player, stage (1, 0) is the one to build next.
    ASSERT_EQ(view->DialogueStages().size(), 2u);
    EXPECT_EQ(view->DialogueStages()[0], (BuildingDialogRef{7, 0, 0, 11}));
    EXPECT_EQ(view->DialogueStages()[1], (BuildingDialogRef{7, 1, 0, 12}));
    ASSERT_EQ(view->MsgNodes().size(), 6u);
    ASSERT_EQ(view->CompleteNodes().size(), 1u);
    ASSERT_EQ(view->TaskNodes().size(), 1u);
    EXPECT_EQ(Loading(*view), 0);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(view->Control(), nullptr);
    EXPECT_TRUE(Shown(view->CloseBtn()));
    EXPECT_FALSE(Shown(view->NextBtn()));
    EXPECT_FALSE(Shown(view->SkipBtn()));

    // In chat order: the lines of a stage, then its closing node.
    const auto& rects = view->NodeRects();
    ASSERT_EQ(rects.size(), 8u);
    EXPECT_EQ(rects[3].Get(), view->CompleteNodes()[0]->GetRoot());
    EXPECT_EQ(rects[7].Get(), view->TaskNodes()[0]->GetRoot());
    for (std::size_t i = 0; i + 1 < rects.size(); ++i)
        EXPECT_FLOAT_EQ(rects[i + 1]->AnchorPos().y, rects[i]->AnchorPos().y - rects[i]->Size().y) << i;

    // Speakers, sides and lines come from the dialogue table.
    struct Line {
        int role;
        const char* name;
        bool left;
        const char* text;
    };
    const Line lines[] = {
        {1, "Grandma Lin", false, "The walls stand again! Grandpa built this oven the year you were born."},
        {3, "Ivy", false, "Save me a loaf, Grandma Lin! The storm flattened my garden."},
        {1, "Grandma Lin", false, "The roof first, then your garden. One step at a time."},
        {2, "Tom", false, "My hut has a roof again. Now the old boats!"},
        {4, "Captain Bo", true, "They sailed with me forty years. Bring cement and they'll sail again."},
        {2, "Tom", false, "And the lighthouse will have ships to guide."},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        UIBuildingDialogMsg* msg = view->MsgNodes()[i].Get();
        EXPECT_EQ(msg->PortraitImg()->SpriteId(), GameUtil::GetPortraitSprite(lines[i].role));
        EXPECT_GE(msg->PortraitImg()->SpriteId(), 0);
        EXPECT_EQ(msg->NameTxt()->Text(), lines[i].name);
        EXPECT_EQ(msg->MsgTxt()->Text(), lines[i].text);
        EXPECT_EQ(msg->IsLeft(), lines[i].left);
        // The portrait stands at the speaker's edge, the bubble on the inner side of it.
        const float portraitX = msg->PortraitNode()->AnchorPos().x;
        EXPECT_EQ(portraitX > 0, lines[i].left);
        EXPECT_EQ(msg->PortraitNode()->AnchorMin().x, lines[i].left ? 0.f : 1.f);
    }
    EXPECT_EQ(view->TitleTxt()->Text(), "Test House");
    EXPECT_EQ(view->LevelTxt()->Text(), "Level 2/3");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BuildingDialogTest, TheNewestStagePlaysLineByLineAndItsLatchGoesBackToThePool) {
    SetProgress(7, 1, 0);
    const int idle = IdleLatches();
    UIBuildingDialogView* view = Open(Args(7, true, &chosen));
    ASSERT_NE(view, nullptr);

    // The older stage at once; the newest shows its first line and the dots of the second.
    ASSERT_EQ(view->MsgNodes().size(), 5u);
    EXPECT_EQ(view->CompleteNodes().size(), 1u);
    EXPECT_TRUE(view->TaskNodes().empty());
    EXPECT_FALSE(view->MsgNodes()[3]->IsLoading());
    EXPECT_TRUE(view->MsgNodes()[4]->IsLoading());
    EXPECT_TRUE(view->IsPlaying());
    ASSERT_NE(view->Control(), nullptr);
    EXPECT_EQ(IdleLatches(), idle == 0 ? 0 : idle - 1);
    EXPECT_FALSE(Shown(view->CloseBtn()));
    EXPECT_TRUE(Shown(view->NextBtn()));
    EXPECT_FALSE(Shown(view->SkipBtn())) << "skip is not unlocked";
    EXPECT_TRUE(view->ViewportMask()->IsEnabled());

    // The back key is taken while the dialogue plays.
    PressBack();
    EXPECT_TRUE(IsOpen(UIId::BuildingDialog));

    // Two taps before the dialogue looks again reveal one line.
    view->NextBtn()->onTap.Emit();
    view->NextBtn()->onTap.Emit();
    StepFrames(2);
    ASSERT_EQ(view->MsgNodes().size(), 6u);
    EXPECT_FALSE(view->MsgNodes()[4]->IsLoading());
    EXPECT_TRUE(view->MsgNodes()[5]->IsLoading());
    StepFrames(5);
    EXPECT_TRUE(view->MsgNodes()[5]->IsLoading()) << "no tap is left over";

    // A tap on the chat itself counts as next: the last line, then the task node, and the dialogue ends.
    TapOn(view->TouchArea()->Get<Engine::UiRect>());
    StepFrames(2);
    EXPECT_EQ(Loading(*view), 0);
    ASSERT_EQ(view->TaskNodes().size(), 1u);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(view->Control(), nullptr);
    EXPECT_EQ(IdleLatches(), std::max(idle, 1));
    EXPECT_TRUE(Shown(view->CloseBtn()));
    EXPECT_FALSE(Shown(view->NextBtn()));
    EXPECT_FALSE(view->ViewportMask()->IsEnabled());
    EXPECT_GE(clicks, 3);

    // Played, the back key closes the screen; the caller's box was left alone.
    PressBack();
    RunFor(0.3);
    EXPECT_FALSE(IsOpen(UIId::BuildingDialog));
    EXPECT_FALSE(chosen.Value());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BuildingDialogTest, SkipShowsTheRestAtOnceOnceItIsUnlocked) {
    SaveMgr::SetBool(PlayerDataKey::UnlockBuildingDialogSkip, true);
    SetProgress(7, 1, 0);
    UIBuildingDialogView* view = Open(Args(7, true));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown(view->SkipBtn()));
    view->SkipBtn()->onTap.Emit();
    StepFrames(3);
    EXPECT_EQ(view->MsgNodes().size(), 6u);
    EXPECT_EQ(Loading(*view), 0);
    EXPECT_EQ(view->TaskNodes().size(), 1u);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_FALSE(Shown(view->SkipBtn()));
}

TEST_F(BuildingDialogTest, EachStageClosesWithATickOrTheOpenTask) {
    struct Case {
        const char* what;
        int building, level, stage;
        std::size_t completes, tasks;
    };
    const Case cases[] = {
        {"the first stage is the next to build", 7, 0, 0, 0, 1},
        {"the first stage is built", 7, 0, 1, 1, 0},
        {"both dialogues reached, the second stage next", 7, 1, 0, 1, 1},
        {"the building is finished", 7, 2, 0, 2, 0},
        {"a building finished from the start", 9, 1, 0, 1, 0},
        {"a building without dialogues", 8, 0, 0, 0, 0},
        {"a building that is not configured", 42, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProgress(c.building, c.level, c.stage);
        UIBuildingDialogView* view = Open(Args(c.building));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->CompleteNodes().size(), c.completes);
        EXPECT_EQ(view->TaskNodes().size(), c.tasks);
        EXPECT_EQ(view->NodeRects().size(), view->MsgNodes().size() + c.completes + c.tasks);
        EXPECT_TRUE(Shown(view->CloseBtn()));
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(1);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BuildingDialogTest, TheTaskNodeOffersTheUpgradeOnlyWhenItCanBePaid) {
    SetProgress(7, 0, 0);
    PropMgr::Instance().SetProp(PropType::Money, 99);
    UIBuildingDialogView* view = Open(Args(7, false, &chosen));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->TaskNodes().size(), 1u);
    UIBuildingDialogTask* task = view->TaskNodes()[0].Get();
    EXPECT_EQ(task->Costs(), (std::vector<StageCost>{{ResourceType::Money, 100}}));
    EXPECT_EQ(task->ShownCostWidgets(), 1);
    EXPECT_FALSE(task->CanAfford());
    EXPECT_FALSE(Shown(task->UpgradeBtn()));
    EXPECT_TRUE(Shown(task->DisabledBtn()));
    EXPECT_EQ(task->HeadingTxt()->Text(), "New Task");
    // The card stands below the chat's last line, with room left under it above the bottom bar.
    EXPECT_GT(task->GetRoot()->Size().y, task->Card()->Size().y);

    task->OnUpgradeClick();
    StepFrames(2);
    EXPECT_TRUE(IsOpen(UIId::BuildingDialog));
    EXPECT_FALSE(chosen.Value());

    // Able to pay, the player upgrades from the chat: the caller learns it, the dialogue closes.
    PropMgr::Instance().SetProp(PropType::Money, 100);
    UIMgr::Instance().CloseAllExcept({});
    view = Open(Args(7, false, &chosen));
    task = view->TaskNodes()[0].Get();
    ASSERT_TRUE(Shown(task->UpgradeBtn()));
    TapOn(task->UpgradeBtn());
    RunFor(0.5);
    EXPECT_TRUE(chosen.Value());
    EXPECT_FALSE(IsOpen(UIId::BuildingDialog));
    // The building's bubble took over for that building (without a town map here it closes again, unpaid).
    const auto* info = UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBuildingId(), 7);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 100) << "the dialogue pays nothing itself";
    UIMgr::Instance().CloseAllExcept({});
    RunFor(0.5);
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);

    // A stage of three costs shows three widgets; one of a single cost, later, shows one of them.
    SetProgress(7, 1, 0);
    view = Open(Args(7));
    task = view->TaskNodes()[0].Get();
    EXPECT_EQ(task->Costs(), (std::vector<StageCost>{{ResourceType::Money, 300},
                                                     {ResourceType::BuildingMaterial1, 1},
                                                     {ResourceType::BuildingMaterial2, 3}}));
    EXPECT_EQ(task->ShownCostWidgets(), 3);
    EXPECT_FALSE(task->CanAfford());
    UIMgr::Instance().CloseAllExcept({});
    SetProgress(7, 0, 0);
    view = Open(Args(7));
    EXPECT_EQ(view->TaskNodes()[0].Get(), task) << "the node is reused";
    EXPECT_EQ(task->ShownCostWidgets(), 1);
}

TEST_F(BuildingDialogTest, ADialogueCutShortStillGivesItsLatchBack) {
    SetProgress(7, 1, 0);
    const int idle = IdleLatches();
    UIBuildingDialogView* view = Open(Args(7, true));
    ASSERT_TRUE(view && view->IsPlaying());
    const int made = view->MadeNodes();

    // Closed at once by a move to another part of the game.
    UIMgr::Instance().CloseAllExcept({});
    StepFrames(1);
    EXPECT_FALSE(view->IsPlaying());
    EXPECT_EQ(view->Control(), nullptr);
    EXPECT_EQ(IdleLatches(), std::max(idle, 1));

    // Opened again it plays from the start on the nodes it has made.
    view = Open(Args(7, true));
    ASSERT_TRUE(view && view->IsPlaying());
    EXPECT_EQ(view->MsgNodes().size(), 5u);
    EXPECT_EQ(view->MadeNodes(), made);

    // The view itself destroyed while it plays: the dialogue stops without touching it.
    view->GetNode()->Destroy();
    StepFrames(3);
    EXPECT_EQ(IdleLatches(), std::max(idle, 1));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BuildingDialogTest, TheLinesAndNamesAreInThePlayersLanguage) {
    UseLanguage(GameLanguage::SimplifiedChinese);
    SetProgress(7, 0, 1);
    UIBuildingDialogView* view = Open(Args(7));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->MsgNodes().size(), 3u);
    EXPECT_EQ(view->MsgNodes()[0]->NameTxt()->Text(), "林奶奶");
    EXPECT_EQ(view->MsgNodes()[1]->NameTxt()->Text(), "园丁艾薇");
    EXPECT_EQ(view->MsgNodes()[1]->MsgTxt()->Text(), "给我留条面包吧，林奶奶！风暴毁了我的菜园。");
    EXPECT_EQ(view->TitleTxt()->Text(), "测试小屋");
    EXPECT_EQ(view->CloseTxt()->Text(), "关闭");
    EXPECT_EQ(view->CompleteNodes()[0]->TextLabel()->Text(), "任务完成！");
    // A longer line makes a taller bubble and a taller node.
    UseLanguage(GameLanguage::English);
    UIMgr::Instance().CloseAllExcept({});
    view = Open(Args(7));
    const float shortLine = view->MsgNodes()[2]->GetRoot()->Size().y;
    EXPECT_GE(view->MsgNodes()[0]->GetRoot()->Size().y, shortLine);
}

} // namespace
} // namespace Game::Testing
