// The building information bubble and the finish celebration as screens: what the bubble lists for each state
// of the bakery (the costs, the Build button or its disabled look, the award and the panel's height, the stage
// progress, the finished panel), its closing under a covering screen, and the celebration's effects, panels
// and back key. Without the town map: the screens work on their own.
#include "core/ParticleObject.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "screens/map/MapScreens.h"
#include "screens/map/UIBuildingCostWidget.h"
#include "screens/map/UIBuildingFinishView.h"
#include "screens/map/UIBuildingInfoView.h"
#include "systems/props/PropMgr.h"
#include "tests/map/MapUiFixture.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

// Drives the bubble and the celebration through the UI manager and reads the state of their
// widgets. Bubble tests set the player's props and the building's saved progress first, then open
// the screen, since what it lists is worked out from them. A minimal view stands in for the entity
// screen, so covering can be tested without the real one. Props, progress and building
// configuration are reached through shared managers, so each step has to set the values it relies
// on.
constexpr int Bakery = 99;

// A screen that covers the bubble: a canvas and a bare view.
class CoverView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
    template <class V> void Fields(V&) {}
};

class BuildingScreensTest : public MapUiFixture {
protected:
    // The base fixture takes a registration callback, a prefab name and the prefab's JSON. The
    // component type in the JSON must match the name CoverView is registered under, or the
    // covering screen could not be built.
    BuildingScreensTest()
        : MapUiFixture({[](Engine::ComponentRegistry& registry) {
                            RegisterMapScreens(registry);
                            registry.Register<CoverView>("CoverView");
                        },
                        "UI_ENTITY_INFO",
                        R"({"name": "UI_ENTITY_INFO", "components": [{"type": "Canvas"}, {"type": "CoverView"}]})"}) {}
    void SetUp() override {
        // Before the UI manager makes its controllers.
        UIControllers::Register<UIController<CoverView>>(UIId::EntityInfo);
        MapUiFixture::SetUp();
    }
    void TearDown() override {
        // The registration is static and would outlast this fixture, so the entry is set back to
        // null before the next test.
        UIControllers::Register(UIId::EntityInfo, nullptr);
        MapUiFixture::TearDown();
    }

    static UIBuildingInfoView* Info() { return UIMgr::Instance().GetView<UIBuildingInfoView>(UIId::BuildingInfo); }
    // Progress is written before the bubble opens, and a bubble left from an earlier call is
    // closed first so that it is filled afresh. The IsOpen check accepts one that is still open
    // after the wait. A failed assertion leaves only this helper, not the calling test, which is
    // why the first test checks Info() again.
    void OpenInfo(int level, int stage) {
        PlayerDataMgr::SetBuildingLevel(Bakery, level);
        PlayerDataMgr::SetBuildingStage(Bakery, stage);
        UIMgr::Instance().Close(UIId::BuildingInfo);
        RunFor(0.2);
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::BuildingInfo) ||
                    UIMgr::Instance().Open(UIId::BuildingInfo, Args(Bakery)));
        RunFor(0.5);
    }
    // Counts active widgets only: the list also keeps hidden ones from an earlier, costlier stage.
    static int ShownCostWidgets() {
        int n = 0;
        for (const auto& widget : Info()->CostWidgets())
            n += widget && widget->GetNode()->IsActiveSelf() ? 1 : 0;
        return n;
    }
    static bool Shown(const Engine::Component* element) { return element && element->GetNode()->IsActiveSelf(); }
    static bool Shown(const Engine::Node* node) { return node && node->IsActiveSelf(); }
    // Returns the live configuration entry, so an edit is seen by the next OpenInfo. Level is a
    // zero-based index that must exist, and group 0 is taken to be the bakery.
    static MergeProto::MapBuildingConfig* BakeryLevel(int level) {
        return ConfigMgr::Instance().Buildings->mutable_groups(0)->mutable_list(level);
    }
};

TEST_F(BuildingScreensTest, TheBubbleListsTheNextStageForEachStateOfTheBakery) {
    // BakeryLevel relies on this position.
    ASSERT_EQ(ConfigMgr::Instance().Buildings->groups(0).id(), Bakery);
    struct Case {
        const char* what;
        int level, stage, coins, wood, nails;
        int costs;
        bool build;
        const char* progress;
    };
    // The order matters: the last row follows a three-cost stage, so two widgets must be hidden
    // again. Holding exactly the cost is enough (100 of 100), one less is not, and a surplus of
    // one material does not make up for another: 900 coins and 9 wood still fail with 0 nails.
    const Case cases[] = {
        {"the first stage costs coins only", 0, 0, 100, 0, 0, 1, true, "0/3"},
        {"a coin short", 0, 0, 99, 5, 5, 1, false, "0/3"},
        {"the last stage: coins, wood and nails", 0, 2, 200, 1, 1, 3, true, "2/3"},
        {"a nail short", 0, 2, 900, 9, 0, 3, false, "2/3"},
        {"back to one cost: the other widgets are hidden, not dropped", 0, 0, 100, 0, 0, 1, true, "0/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropMgr& props = PropMgr::Instance();
        props.SetProp(PropType::Money, c.coins);
        props.SetProp(PropType::BuildingMaterial1, c.wood);
        props.SetProp(PropType::BuildingMaterial2, c.nails);
        OpenInfo(c.level, c.stage);
        ASSERT_NE(Info(), nullptr);
        EXPECT_TRUE(Info()->ShowsUpgrade());
        EXPECT_EQ(ShownCostWidgets(), c.costs);
        EXPECT_EQ(static_cast<int>(Info()->Costs().size()), c.costs);
        EXPECT_EQ(Shown(Info()->UpgradeBtn()), c.build);
        EXPECT_EQ(Shown(Info()->UpgradeDisableBtn()), !c.build);
        EXPECT_EQ(Info()->StageProTxt()->Text(), c.progress);
        // A placeholder left in the text would mean the level was never filled in.
        EXPECT_EQ(Info()->LevelTxt()->Text().find("{0}"), std::string::npos);
        EXPECT_TRUE(Shown(Info()->AwardsRect()));
        EXPECT_FLOAT_EQ(Info()->InfoRect()->Size().y, UIBuildingInfoView::HeightWithAward);
        ASSERT_NE(Info()->AwardWidget(), nullptr);
        EXPECT_EQ(Info()->AwardWidget()->Reward().entityid(), 1024);
    }
    // The last case shows one widget, yet all three made for the nails stage remain.
    EXPECT_EQ(Info()->CostWidgets().size(), 3u);
    // The first cost widget shows the coins asked and how much of them is held.
    UIBuildingCostWidget* coins = Info()->CostWidgets()[0].Get();
    EXPECT_EQ(coins->CountText()->Text(), "100");
    EXPECT_FLOAT_EQ(coins->CostPro()->Fill(), 1.0f);
    // The text is the price and the bar is held over asked: 25 of 100 coins gives 0.25. The test
    // refreshes the widget itself after changing the prop.
    PropMgr::Instance().SetProp(PropType::Money, 25);
    coins->RefreshOwnedFill();
    EXPECT_FLOAT_EQ(coins->CostPro()->Fill(), 0.25f);

    // The dialogue buttons look enabled once a stage with a dialogue is reached (the bakery's second).
    OpenInfo(0, 0);
    EXPECT_FALSE(Shown(Info()->MsgNormal()));
    EXPECT_TRUE(Shown(Info()->MsgDisable()));
    OpenInfo(0, 1);
    EXPECT_TRUE(Shown(Info()->MsgNormal()));

    // Restored: the finished panel only.
    OpenInfo(1, 0);
    EXPECT_FALSE(Info()->ShowsUpgrade());
    EXPECT_TRUE(Shown(Info()->FinishRect()));
    EXPECT_FALSE(Shown(Info()->InfoRect()));
}

TEST_F(BuildingScreensTest, ALevelWithoutAwardIsShorterAndOneWithoutStagesShowsItsBarFull) {
    BakeryLevel(0)->clear_award();
    PropMgr::Instance().SetProp(PropType::Money, 500);
    OpenInfo(0, 0);
    EXPECT_FALSE(Shown(Info()->AwardsRect()));
    EXPECT_FLOAT_EQ(Info()->InfoRect()->Size().y, UIBuildingInfoView::HeightWithoutAward);
    EXPECT_FLOAT_EQ(Info()->InfoRect()->Size().x, 560.0f) << "the width is kept";

    // With no stages there is nothing to divide by, and the bar is expected full rather than
    // empty.
    BakeryLevel(0)->clear_stages();
    OpenInfo(0, 0);
    EXPECT_EQ(Info()->StageProTxt()->Text(), "0/0");
    EXPECT_FLOAT_EQ(Info()->StagePro()->Fill(), 1.0f);
}

// The building dialogue opens the bubble with its upgrade to start at once: the bubble closes and the stage is
// paid and granted.
TEST_F(BuildingScreensTest, ABubbleOpenedToUpgradeAtOnceClosesAndBuildsTheStage) {
    PropMgr::Instance().SetProp(PropType::Money, 130);
    PropMgr::Instance().SetProp(PropType::Exp, 0);
    // The second argument asks for the upgrade at once, with no tap on the Build button.
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::BuildingInfo, Args(Bakery, true)));
    RunFor(3.0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
    EXPECT_EQ(PlayerDataMgr::GetBuildingStage(Bakery), 1);
    // 130 held less 100 paid leaves 30, and the level-up adds 30, making 60. The experience was
    // set to 0 so that this one stage accounts for the level reached.
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 30 + 30) << "the stage's 100, then level 1's 30";
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurLevel), 2);
    // A count of zero shows that input blocks taken along the way were all given back.
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(BuildingScreensTest, ACoveringScreenClosesTheBubbleWithinAFrame) {
    const auto covering = UIBuildingInfoView::CoveringScreens();
    // Membership is checked for each of these screens, while the closing itself is exercised only
    // with EntityInfo, which CoverView plays here.
    for (UIId screen : {UIId::Setting, UIId::Buy, UIId::Shop, UIId::Book, UIId::Series, UIId::EntityInfo, UIId::LevelUp})
        EXPECT_NE(std::find(covering.begin(), covering.end(), screen), covering.end()) << EnumName(screen);
    OpenInfo(0, 0);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::EntityInfo));
    StepFrames(2);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::BuildingInfo));
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0);
}

TEST_F(BuildingScreensTest, TheCelebrationKeepsItsEffectsMovesThePanelsAndClosesOnTheBackKey) {
    std::vector<std::pair<bool, bool>> panels;
    // Records both flags of each panel event. The first is false when the celebration opens and
    // true once it has closed; the second is true both times.
    ZEventSystem::Regist(ZEventType::OnMainUIShow, this, ZeventHandler::For(this, [&panels](const EventArgs& args) {
                             panels.emplace_back(ArgAt<bool>(args, 0), ArgAt<bool>(args, 1));
                         }));
    UIMgr& ui = UIMgr::Instance();
    ParticleObject* top = nullptr;
    ParticleObject* bottom = nullptr;
    // The second round opens the same screen again, to show that the effects of the first are
    // reused and that closing left it able to open.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(ui.Open(UIId::BuildingFinish, Args(Engine::Vec3{100, 500, 0}, Engine::Vec3{400, 800, 0})));
        auto* view = ui.GetView<UIBuildingFinishView>(UIId::BuildingFinish);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->TopEffect(), nullptr);
        ASSERT_NE(view->BottomEffect(), nullptr);
        if (round == 0) {
            top = view->TopEffect();
            bottom = view->BottomEffect();
        }
        EXPECT_EQ(view->TopEffect(), top) << "no second pair of effects";
        EXPECT_EQ(view->BottomEffect(), bottom);
        EXPECT_EQ(panels.back(), (std::pair{false, true}));
        // The masks leave a band of 62 units at the centre of the screen.
        const float h = view->GetNode()->Get<Engine::UiRect>()->Size().y;
        EXPECT_FLOAT_EQ(view->TopMask()->Size().y, h / 2 - UIBuildingFinishView::MaskGap);
        // Runs past the 1.6 s opening, so the title has settled at full scale and the controller
        // is no longer busy when the back key is pressed.
        RunFor(1.8);
        EXPECT_FLOAT_EQ(view->TitleRect()->GetNode()->LocalScale().x, 1.0f);
        EXPECT_FALSE(ui.GetCtrl(UIId::BuildingFinish)->isBusy) << "the opening lasts 1.6 s";
        Ctx().input->Script().KeyTap(Engine::Key::Escape);
        RunFor(0.5);
        EXPECT_FALSE(ui.IsOpen(UIId::BuildingFinish));
        EXPECT_EQ(panels.back(), (std::pair{true, true}));
    }
}

} // namespace
} // namespace Game::Testing
