// The idle prompts in the whole game, through the hooks that the game installs: the board scene starts them, a
// minute without a touch on the board at level 2 brings the real play introduction (which closes itself 10 s
// later and lets idle time count again), and on the town map with nothing to upgrade a soft guide points at the
// map screen's Play button. The guide screen is a stand-in here that keeps what it was opened with.
#include "tests/app/AppFixture.h"

#include "board/IdlePromptMgr.h"
#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIGameView.h"
#include "screens/map/UIMainView.h"
#include "screens/map/UIPlayIntroView.h"
#include "ui/GameUtil.h"
#include "ui/UIGuideParam.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Game::Testing {
namespace {

class GuideStandInView : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
};

class GuideStandInCtrl : public UIController<UIViewBase> {
public:
    void OnOpen(const EventArgs& args) override { param = ArgAt<GuideParam>(args, 0); }
    GuideParam param;
};

class IdlePromptInGameTest : public GameFixture {
protected:
    IdlePromptInGameTest() {
        assets = Engine::Testing::MakeLinkedAssets("merge-idle-game-assets");
        Engine::Testing::OwnFile(assets / "templates" / "UI_GUIDE.json")
            << R"({"name": "UI_GUIDE", "components": [{"type": "Canvas"}, {"type": "GuideStandInView"}]})";
        config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) {
            RegisterComponents(*ctx.components);
            ctx.components->Register<GuideStandInView>("GuideStandInView");
            UIControllers::Register<GuideStandInCtrl>(UIId::Guide);
        };
    }
    ~IdlePromptInGameTest() override {
        UIControllers::Register(UIId::Guide, nullptr);
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    static bool IsOpen(UIId id) { return UIMgr::Instance().IsOpen(id); }

    std::filesystem::path assets;
};

TEST_F(IdlePromptInGameTest, TheIntroOnTheBoardAndTheSoftGuideOnTheMap) {
    ASSERT_TRUE(StartToBoard());
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 2);
    ASSERT_TRUE(IdlePromptMgr::IsWatching()) << "the board scene starts the prompts";

    RunFor(IdlePromptMgr::IntroIdleSeconds + IdlePromptMgr::CheckInterval + 0.5);
    ASSERT_TRUE(IsOpen(UIId::PlayIntro));
    auto* intro = UIMgr::Instance().GetView<UIPlayIntroView>(UIId::PlayIntro);
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->AutoClose());
    RunFor(UIPlayIntroView::AutoCloseSeconds + 0.5);
    EXPECT_FALSE(IsOpen(UIId::PlayIntro));
    EXPECT_TRUE(IdlePromptMgr::IsCounting());

    // To the town map by the board's map button, with no coins: no building can be upgraded.
    PropMgr::Instance().SetProp(PropType::Money, 0);
    SaveMgr::SetInt(PlayerDataKey::UnlockDressEntry, 1);
    ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenMap")));
    auto* board = UIMgr::Instance().GetView<UIGameView>(UIId::Game);
    ASSERT_NE(board, nullptr);
    Engine::Vec2 point;
    ASSERT_TRUE(GameUtil::ScreenPointOf(board->MapBtn()->GetNode()->Get<Engine::UiRect>(), point));
    Tap(point);
    RunFor(3.6);
    ASSERT_TRUE(IsOpen(UIId::Main));
    ASSERT_EQ(GameUtil::FirstUpgradableBuilding(), 0);
    RunFor(2 * IdlePromptMgr::CheckInterval);
    ASSERT_TRUE(IsOpen(UIId::Guide));
    auto* guide = dynamic_cast<GuideStandInCtrl*>(UIMgr::Instance().GetCtrl(UIId::Guide));
    ASSERT_NE(guide, nullptr);
    auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(guide->param.kind, GuideKind::UI);
    EXPECT_TRUE(guide->param.soft);
    EXPECT_EQ(guide->param.arrowDir, GuideArrowDir::LT);
    EXPECT_EQ(guide->param.target.Get(), map->PlayBtn()->GetNode()->Get<Engine::UiRect>());
    EXPECT_EQ(IdlePromptMgr::ShownKind(), IdlePromptKind::Merge);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
