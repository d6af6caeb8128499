// The guide screen on the shipped templates: each kind's veil, hole, hand, arrow and text from a GuideParam; the
// taps that end a step (the highlighted element, the text box's OK, a building, any press of a soft guide, the
// dialogue's end); the element lifted above the veil and put back, also when the screen is closed by someone else
// or the element's screen goes meanwhile; the board and map locks the screen holds and gives back.
#include "tests/ui/UiFixture.h"

#include "core/ParticleObject.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/map/UIBuildingInfoView.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "ui/GameUtil.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UICommonTransparentMask.h"
#include "ui/UIGuideView.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/ZEventListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Game::Testing {
namespace {

using Engine::Vec2;
using Engine::Vec3;

class UIGuideViewTest : public UiFixture {
protected:
    UIGuideViewTest() : UiFixture(false) {}

    void SetUp() override {
        UiFixture::SetUp();
        UIGuideView::Hooks hooks;
        hooks.lockBoardTouch = [this](bool lock) { boardLocks += lock ? 1 : -1; };
        hooks.lockMapInput = [this](bool locked) { mapLocked = locked; };
        UIGuideView::SetHooks(std::move(hooks));
    }
    void TearDown() override {
        UIGuideView::SetHooks({});
        UiFixture::TearDown();
    }

    UIGuideView* Open(const GuideParam& param, double settle = 0.5) {
        EXPECT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
        RunFor(settle);
        return UIMgr::Instance().GetView<UIGuideView>(UIId::Guide);
    }
    bool GuideOpen() { return UIMgr::Instance().IsOpen(UIId::Guide); }

    // An element of a screen below the guide (in the middle canvas, as the board screen's buttons are), with a
    // listener that counts its clicks, in a parent with a sibling before it.
    Engine::UiRect* MakeElement(Vec2 pos, Vec2 size, bool withListener = true) {
        Engine::Node* parent = Root().MiddleCanvas()->GetNode()->CreateChild("screen");
        auto* parentRect = parent->Add<Engine::UiRect>();
        parentRect->SetAnchors({0, 0}, {1, 1});
        parentRect->SetSizeOffset({0, 0});
        parent->CreateChild("before")->Add<Engine::UiRect>();
        Engine::Node* node = parent->CreateChild("button");
        auto* rect = node->Add<Engine::UiRect>();
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        rect->SetPivot({0.5f, 0});
        rect->SetAnchorPos(pos);
        rect->SetSizeOffset(size);
        node->Add<Engine::Image>()->SetHitTarget(true);
        parent->CreateChild("after")->Add<Engine::UiRect>();
        if (withListener) ZEventListener::Get(node)->OnClick = [this] { ++clicks; };
        return rect;
    }
    static Vec2 ScreenOf(const Engine::UiRect* rect, Vec2 local) { return rect->LocalToScreen(local); }
    static Vec2 CenterOnScreen(const Engine::UiRect* rect) { return rect->LocalToScreen(rect->LocalRect().Center()); }

    int boardLocks = 0;
    bool mapLocked = false;
    int clicks = 0;
};

void ExpectNear(Vec2 a, Vec2 b, float eps = 0.6f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(UIGuideViewTest, TheTemplatesHaveTheirElements) {
    using List = std::span<const UIBoundTemplate> (*)();
    for (List list : {List{&UIGuideViewBinding::BoundTemplates}, List{&GuideWidgetTemplates},
                      List{&UICommonTransparentMask::BoundTemplates}})
        for (const UIBoundTemplate& bound : list())
            ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(UIGuideViewTest, BoardStepsCutTheHoleAndMoveTheHand) {
    // The area and the hand's points as the guide gives them: screen pixels, y up.
    const Vec2 size = Root().RootSize();
    const Vec3 topLeft{size.x * 0.3f, size.y * 0.6f, 0}, bottomRight{size.x * 0.7f, size.y * 0.45f, 0};
    struct Case {
        GuideKind kind;
        Vec3 from, to;
        float seconds, tilt;
    };
    const float unit = size.x / UIViewRoot::DesignWidth; // screen pixels per interface unit
    const Case cases[] = {
        {GuideKind::EntityTouch, {size.x * 0.5f, size.y * 0.5f, 0}, {}, 0, 0},
        {GuideKind::EntityMerge, {size.x * 0.4f, size.y * 0.5f, 0}, {size.x * 0.4f + 50 * unit, size.y * 0.5f, 0}, 1, 20},
        {GuideKind::EntityMerge, {size.x * 0.6f, size.y * 0.5f, 0}, {size.x * 0.6f - 150 * unit, size.y * 0.5f, 0}, 1.5f, -20},
        {GuideKind::EntityMerge, {size.x * 0.2f, size.y * 0.5f, 0}, {size.x * 0.2f + 400 * unit, size.y * 0.5f, 0}, 2, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SCOPED_TRACE(c.seconds);
        GuideParam param;
        param.kind = c.kind;
        param.areaTopLeft = topLeft;
        param.areaBottomRight = bottomRight;
        param.handFrom = c.from;
        param.handTo = c.to;
        param.text = "dlg_11";
        param.textPosY = 420;
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
        UIGuideView* view = UIMgr::Instance().GetView<UIGuideView>(UIId::Guide);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(boardLocks, 1) << "the board holds still while the screen opens";
        RunFor(0.4);
        EXPECT_EQ(boardLocks, 0) << "the board step itself leaves the board to the player";

        // The hole over the area, the veil all around it, nothing blocks the board.
        const Vec2 a = view->ScreenToLocal(topLeft), b = view->ScreenToLocal(bottomRight);
        Engine::UiRect* hole = view->HoleRect();
        EXPECT_TRUE(hole->GetNode()->IsActiveInTree());
        ExpectNear(hole->AnchorPos(), (a + b) * 0.5f);
        ExpectNear(hole->Size(), {b.x - a.x, a.y - b.y});
        UICommonTransparentMask* veil = view->Veil();
        ExpectNear(veil->Hole()->Size(), hole->Size());
        ExpectNear(veil->Left()->Size(), {a.x + veil->Size().x / 2, veil->Size().y});
        EXPECT_NEAR(veil->Alpha(), UIGuideView::VeilAlpha, 1e-4);
        // Drawn dark over everything below.
        const auto bands = Draws().ByPath("bg_img/left_rect");
        ASSERT_FALSE(bands.empty());
        EXPECT_NEAR(bands.front()->color.a, UIGuideView::VeilAlpha, 1e-3);
        EXPECT_LT(bands.front()->color.r + bands.front()->color.g + bands.front()->color.b, 0.4f);
        EXPECT_TRUE(view->BlockNode()->IsActiveSelf());
        EXPECT_FALSE(view->TargetRect()->GetNode()->IsActiveSelf());
        EXPECT_FALSE(view->Arrow()->GetNode()->IsActiveSelf());

        // The hand where the guide points; a drag runs its length's time and tilts toward its end.
        UIGuideHand* hand = view->Hand();
        ASSERT_TRUE(hand->GetNode()->IsActiveSelf());
        ASSERT_TRUE(hand->IsAnimating());
        if (c.kind == GuideKind::EntityTouch) {
            ExpectNear(hand->Root()->AnchorPos(), view->ScreenToLocal(c.from));
            EXPECT_TRUE(hand->RoundEffect()->Instance()->IsActiveSelf());
            EXPECT_FALSE(hand->TriangleEffect()->Instance()->IsActiveSelf());
            RunFor(0.2);
            EXPECT_LT(hand->HandRect()->GetNode()->LocalScale().x, 0.95f) << "pressing";
        } else {
            const Vec2 from = view->ScreenToLocal(c.from), to = view->ScreenToLocal(c.to);
            EXPECT_NEAR(UIGuideHand::DragSeconds(from, to), c.seconds, 1e-3);
            EXPECT_NEAR(hand->GetNode()->LocalEuler().z, c.tilt, 1e-3);
            RunFor(c.seconds - 0.4 + 0.05);
            ExpectNear(hand->Root()->AnchorPos(), to, 1.0f);
            EXPECT_TRUE(hand->TriangleEffect()->Instance()->IsActiveSelf());
            // A pass lasts the drag and 0.6 s more; the next starts over at the first point.
            RunFor(0.5);
            ExpectNear(hand->Root()->AnchorPos(), to, 1.0f);
            RunFor(0.12);
            EXPECT_LT(Vec2::Distance(hand->Root()->AnchorPos(), from), 0.2f * Vec2::Distance(from, to));
        }

        // The text box at its height, grown to full size, in the player's language.
        UIGuideTextWidget* text = view->TextBox();
        ASSERT_TRUE(text->GetNode()->IsActiveSelf());
        EXPECT_EQ(text->Text()->Text(), ConfigMgr::Instance().GetGuideText("dlg_11", 0));
        EXPECT_EQ(text->Root()->AnchorPos().y, 420);
        EXPECT_NEAR(text->GetNode()->LocalScale().x, 1, 1e-4);
        EXPECT_FALSE(text->OkBtn()->IsActiveSelf());

        ASSERT_TRUE(UIMgr::Instance().Close(UIId::Guide));
        RunFor(0.1);
        EXPECT_FALSE(GuideOpen());
        EXPECT_FALSE(hand->GetNode()->IsActiveSelf());
        EXPECT_FALSE(hand->IsAnimating());
    }
    EXPECT_EQ(boardLocks, 0);
    EXPECT_EQ(Root().BlockCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, ATapOnTheLiftedElementClosesTheStepAndReachesTheElement) {
    Engine::UiRect* button = MakeElement({-150, 200}, {160, 90});
    Engine::Node* parent = button->GetNode()->Parent();
    StepFrames(1);
    const Vec2 screenBefore = CenterOnScreen(button);

    GuideParam param;
    param.kind = GuideKind::UI;
    param.target = button;
    param.arrowDir = GuideArrowDir::RT;
    param.text = "no_such_guide_text";
    param.textPosY = -360; // over the element: the box moves clear of it and its arrow
    UIGuideView* view = Open(param);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(boardLocks, 1);

    // Above the veil, where it was on the screen; the veil has no hole; the tap area and the arrow over it.
    EXPECT_EQ(view->Lifted(), button);
    EXPECT_EQ(button->GetNode()->Parent(), view->ShowRect()->GetNode());
    ExpectNear(CenterOnScreen(button), screenBefore);
    EXPECT_FALSE(view->HoleRect()->GetNode()->IsActiveSelf());
    EXPECT_EQ(view->Veil()->Hole()->Size(), Vec2(0, 0));
    Engine::UiRect* tap = view->TargetRect();
    ASSERT_TRUE(tap->GetNode()->IsActiveInTree());
    ExpectNear(tap->LocalToScreen(tap->LocalRect().Center()), screenBefore);
    ExpectNear(tap->Size(), button->Size());
    // RT: on the area's top-right corner, turned by 135 degrees.
    UIGuideArrow* arrow = view->Arrow();
    EXPECT_TRUE(arrow->GetNode()->IsActiveSelf());
    EXPECT_TRUE(arrow->IsBobbing());
    ExpectNear(arrow->Anchor()->LocalToScreen({0, 0}), ScreenOf(button, button->LocalRect().Max()));
    EXPECT_NEAR(arrow->Anchor()->GetNode()->LocalEuler().z, 135, 1e-3);
    // A key the guide texts lack shows itself.
    EXPECT_EQ(view->TextBox()->Text()->Text(), "no_such_guide_text");
    const Engine::Rect box = view->TextBox()->Root()->LocalRect();
    const float boxBottom = view->TextBox()->Root()->AnchorPos().y + box.y;
    const Vec2 buttonTop = view->ScreenToLocal({ScreenOf(button, button->LocalRect().Max()).x,
                                                ScreenOf(button, button->LocalRect().Max()).y, 0});
    EXPECT_GE(boxBottom, buttonTop.y + UIGuideView::PointerReach - 0.5f);

    Tap(screenBefore);
    StepFrames(2);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(boardLocks, 0);
    // Back under its parent, in its place among its siblings, where it was.
    EXPECT_EQ(button->GetNode()->Parent(), parent);
    EXPECT_EQ(button->GetNode()->ChildIndex(), 1);
    EXPECT_EQ(button->AnchorMin(), Vec2(0.5f, 0));
    EXPECT_EQ(button->AnchorPos(), Vec2(-150, 200));
    ExpectNear(CenterOnScreen(button), screenBefore);
    EXPECT_EQ(button->GetNode()->Layer(), parent->Layer());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, WithAnOkButtonOnlyOkEndsTheStepAndPressesTheButton) {
    // The element is a plain button (no listener): OK presses it all the same.
    Engine::UiRect* element = MakeElement({120, 300}, {140, 140}, false);
    auto* button = element->GetNode()->Add<Engine::Button>();
    int taps = 0;
    auto sub = button->onTap.Connect(Engine::LifetimeToken::Forever(), [&taps] { ++taps; });
    Engine::UiRect* highlight = MakeElement({120, 500}, {300, 80});
    // A part of it that sorts on its own, as the order strip's claim button does.
    auto* ownCanvas = highlight->GetNode()->Add<Engine::Canvas>();
    ownCanvas->SetOwnSorting(true);
    ownCanvas->SetSortLayer(3);
    ownCanvas->SetSortOrder(7);
    StepFrames(1);

    GuideParam param;
    param.kind = GuideKind::UI;
    param.target = element;
    param.liftTarget = highlight;
    param.okButton = true;
    param.text = "dlg_12";
    param.textPosY = -360;
    UIGuideView* view = Open(param);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Lifted(), highlight) << "the named element is lifted, not the target";
    EXPECT_EQ(ownCanvas->SortLayer(), view->GetCanvas()->SortLayer()) << "drawn above the veil";
    EXPECT_GT(ownCanvas->SortOrder(), view->GetCanvas()->SortOrder());
    EXPECT_NE(element->GetNode()->Parent(), view->ShowRect()->GetNode());

    Tap(CenterOnScreen(element));
    StepFrames(2);
    EXPECT_TRUE(GuideOpen()) << "a tap on the element does nothing";
    EXPECT_EQ(taps, 0);

    Engine::Node* ok = view->TextBox()->OkBtn();
    ASSERT_TRUE(ok->IsActiveInTree());
    EXPECT_EQ(view->TextBox()->OkTxt()->Text(), "OK");
    // Inside the box, under the text (the box keeps clear of the pointed element as a whole).
    auto* okRect = ok->Get<Engine::UiRect>();
    Engine::UiRect* boxRect = view->TextBox()->Root();
    auto* textRect = view->TextBox()->Text()->GetNode()->Get<Engine::UiRect>();
    const Vec2 okMin = ScreenOf(okRect, okRect->LocalRect().Min()), okMax = ScreenOf(okRect, okRect->LocalRect().Max());
    EXPECT_GE(okMin.y, ScreenOf(boxRect, boxRect->LocalRect().Min()).y);
    EXPECT_LE(okMax.y, ScreenOf(textRect, textRect->LocalRect().Min()).y + 0.5f);
    Tap(CenterOnScreen(ok->Get<Engine::UiRect>()));
    StepFrames(2);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(boardLocks, 0);
    EXPECT_NE(highlight->GetNode()->Parent(), view->ShowRect()->GetNode());
    EXPECT_EQ(ownCanvas->SortLayer(), 3);
    EXPECT_EQ(ownCanvas->SortOrder(), 7);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, ClosedFromOutsideTheLiftedElementGoesBackAndTheLocksEnd) {
    Engine::UiRect* button = MakeElement({0, 600}, {200, 100});
    Engine::Node* parent = button->GetNode()->Parent();
    StepFrames(1);
    const Vec2 screenBefore = CenterOnScreen(button);
    GuideParam param;
    param.kind = GuideKind::UI;
    param.target = button;
    ASSERT_NE(Open(param), nullptr);
    ASSERT_EQ(boardLocks, 1);

    // The guide ends the step itself (another screen took over).
    UIMgr::Instance().CloseAllExcept({});
    StepFrames(1);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(button->GetNode()->Parent(), parent);
    ExpectNear(CenterOnScreen(button), screenBefore);
    EXPECT_EQ(boardLocks, 0);
    EXPECT_EQ(clicks, 0);

    // The element's screen goes while the element is lifted: the element goes with it at the close.
    ASSERT_NE(Open(param), nullptr);
    parent->Destroy();
    StepFrames(1);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Guide));
    RunFor(0.2);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(UIMgr::Instance().GetView<UIGuideView>(UIId::Guide)->Lifted(), nullptr);
    EXPECT_EQ(boardLocks, 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, ABuildingStepOpensTheBuildingsInformationAndFreesBoardAndMap) {
    const Vec2 size = Root().RootSize();
    GuideParam param;
    param.kind = GuideKind::Building;
    param.buildingId = 99;
    param.areaTopLeft = {size.x * 0.4f, size.y * 0.6f, 0};
    param.areaBottomRight = {size.x * 0.6f, size.y * 0.5f, 0};
    param.text = "dlg_21";
    UIGuideView* view = Open(param);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(boardLocks, 1);
    EXPECT_TRUE(mapLocked);
    EXPECT_TRUE(view->HoleRect()->GetNode()->IsActiveSelf()) << "the veil leaves the building free";
    EXPECT_TRUE(view->Arrow()->GetNode()->IsActiveSelf());
    ExpectNear(view->Arrow()->Area()->Size(), view->HoleRect()->Size());

    Tap({size.x * 0.5f, size.y * 0.55f});
    StepFrames(2);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(boardLocks, 0);
    EXPECT_FALSE(mapLocked);
    UIControllerBase* info = UIMgr::Instance().GetCtrl(UIId::BuildingInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isOpen);
    auto* infoView = UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo);
    ASSERT_NE(infoView, nullptr);
    EXPECT_EQ(infoView->GetBuildingId(), 99);
}

TEST_F(UIGuideViewTest, ADialogueStepPlaysItsLinesAndItsEndClosesTheScreen) {
    std::string skip = "Skip it";
    UIText::SetSource([&skip](std::string_view key) {
        return key == "DialogSkip" ? skip : key == "DialogSkipSymbol" ? std::string(" >>") : std::string();
    });
    GuideParam param;
    param.kind = GuideKind::Dialog;
    param.dialogId = 1;
    UIGuideView* view = Open(param);
    ASSERT_NE(view, nullptr);
    UICommonDialogWidget* dialog = view->Dialog();
    ASSERT_TRUE(dialog->GetNode()->IsActiveInTree());
    // The skip button speaks the player's language, also after a change of language.
    Engine::Label* skipLabel = dialog->SkipRect()->GetNode()->Find("skip_tmpu")->Get<Engine::Label>();
    EXPECT_EQ(skipLabel->Text(), "Skip it >>");
    skip = "跳过";
    UIMgr::Instance().RefreshAll();
    EXPECT_EQ(skipLabel->Text(), "跳过 >>");
    UIText::SetSource(nullptr);
    EXPECT_EQ(view->Hand()->GetNode()->IsActiveSelf(), false);
    EXPECT_FALSE(view->TextBox()->GetNode()->IsActiveSelf());
    EXPECT_EQ(boardLocks, 1) << "a tap on the dialogue never reaches the board below";
    // Tapping through both lines (each tap finishes the typing, the next goes on).
    for (int i = 0; i < 4 && GuideOpen(); ++i) {
        dialog->NextLine();
        StepFrames(2);
    }
    EXPECT_FALSE(GuideOpen());
    EXPECT_FALSE(dialog->GetNode()->IsActiveSelf());
    EXPECT_EQ(boardLocks, 0);

    // Another kind with a dialogue stays open after it.
    param.kind = GuideKind::None;
    view = Open(param);
    view->Dialog()->SkipDialog();
    StepFrames(3);
    EXPECT_TRUE(GuideOpen());
    EXPECT_FALSE(view->Dialog()->GetNode()->IsActiveSelf());
    UIMgr::Instance().Close(UIId::Guide);
    RunFor(0.2);

    // A dialogue that does not exist ends its step at once.
    param.kind = GuideKind::Dialog;
    param.dialogId = 987654;
    Open(param, 0.2);
    EXPECT_FALSE(GuideOpen());
    EXPECT_EQ(Root().BlockCount(), 0);

    // Ended while the screen still opens (its text box grows), the step's screen closes once it has opened; so
    // does one the guide closes meanwhile.
    param.text = "guide_100002";
    for (const bool byGuide : {false, true}) {
        param.kind = byGuide ? GuideKind::None : GuideKind::Dialog;
        param.dialogId = byGuide ? 0 : 987654;
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide, Args(param)));
        StepFrames(2);
        ASSERT_TRUE(UIMgr::Instance().GetCtrl(UIId::Guide)->isBusy) << byGuide;
        if (byGuide) UIMgr::Instance().GetView<UIGuideView>(UIId::Guide)->CloseWhenReady();
        StepFrames(2);
        EXPECT_TRUE(GuideOpen()) << byGuide;
        RunFor(0.8);
        EXPECT_FALSE(GuideOpen()) << byGuide;
        EXPECT_EQ(boardLocks, 0);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, ASoftGuideBlocksNothingAndAnyPressClosesIt) {
    Engine::UiRect* button = MakeElement({-200, 300}, {120, 80});
    Engine::Node* parent = button->GetNode()->Parent();
    StepFrames(1);
    for (GuideKind kind : {GuideKind::UI, GuideKind::EntityTouch, GuideKind::Building}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GuideParam param;
        param.kind = kind;
        param.soft = true;
        param.target = button;
        param.text = "dlg_11";
        UIGuideView* view = Open(param);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Veil()->Alpha(), 0);
        EXPECT_FALSE(view->HoleRect()->GetNode()->IsActiveSelf());
        EXPECT_FALSE(view->BlockNode()->IsActiveSelf());
        EXPECT_FALSE(view->TargetRect()->GetNode()->IsActiveSelf());
        EXPECT_EQ(button->GetNode()->Parent(), parent) << "left in place";
        EXPECT_EQ(boardLocks, 0);
        EXPECT_FALSE(mapLocked);
        // The press reaches what lies below, and closes the hint.
        Tap(CenterOnScreen(button));
        StepFrames(2);
        EXPECT_FALSE(GuideOpen());
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(UIGuideViewTest, AnOpenWithoutARecordShowsTheVeilAndWaits) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Guide));
    RunFor(0.3);
    auto* view = UIMgr::Instance().GetView<UIGuideView>(UIId::Guide);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Param().kind, GuideKind::None);
    EXPECT_TRUE(view->BlockNode()->IsActiveSelf());
    EXPECT_EQ(view->HoleRect()->Size(), Vec2(0, 0));
    EXPECT_FALSE(view->TextBox()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(view->Dialog()->GetNode()->IsActiveSelf());
    // The veil covers the screen: the four bands span it.
    UICommonTransparentMask* veil = view->Veil();
    EXPECT_EQ(veil->Left()->Size().x + veil->Right()->Size().x, veil->Size().x);
    const Vec2 size = Root().RootSize();
    Tap({size.x / 2, size.y / 2});
    StepFrames(2);
    EXPECT_TRUE(GuideOpen());
    // A UI step without its element: veil, blocker and text, no way to end it from here.
    GuideParam param;
    param.kind = GuideKind::UI;
    param.text = "dlg_11";
    UIMgr::Instance().Close(UIId::Guide);
    RunFor(0.2);
    view = Open(param);
    EXPECT_FALSE(view->Arrow()->GetNode()->IsActiveSelf());
    EXPECT_FALSE(view->TargetRect()->GetNode()->IsActiveSelf());
    EXPECT_EQ(boardLocks, 1) << "the veil has no hole: the board waits";
    UIMgr::Instance().Close(UIId::Guide);
    RunFor(0.2);
    EXPECT_EQ(boardLocks, 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
