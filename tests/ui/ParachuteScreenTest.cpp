// The parachute and its offer on the shipped templates: the fall and its end line, the pause while the offer is
// open, the offer's close paths, and the rewarded video that gives the item once and closes both screens.
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiFixture.h"

#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIParachuteView.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Game::Testing {
namespace {

class ParachuteScreenTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        UIParachuteAwardView::Hooks hooks;
        hooks.giveItem = [this](int id, int level) { given.emplace_back(id, level); };
        hooks.lockBoardTouch = [this](bool lock) { locks.push_back(lock); };
        UIParachuteAwardView::SetHooks(std::move(hooks));
        ZEventSystem::Regist(ZEventType::OnRefreshCacheList, this,
                             ZeventHandler::For(this, [this](const EventArgs&) { ++cacheRefreshes; }));
    }
    void TearDown() override {
        UIParachuteAwardView::SetHooks({});
        ZEventSystem::Reset();
        UiFixture::TearDown();
    }
    UIParachuteView* Parachute() { return UIMgr::Instance().GetView<UIParachuteView>(UIId::Parachute); }
    float Y() { return Parachute()->ParachuteRect()->AnchorPos().y; }
    bool IsOpen(UIId id) { return UIMgr::Instance().IsOpen(id); }
    // A tap on the middle of the rect (ScreenPointOf answers its pivot).
    void TapAt(Engine::UiRect* rect) {
        Engine::Vec2 at;
        ASSERT_TRUE(GameUtil::ScreenPointOf(rect, at));
        at += (Engine::Vec2{0.5f, 0.5f} - rect->Pivot()) * rect->Size();
        Ctx().input->Script().Tap(at);
        for (int i = 0; i < 60 && !Ctx().input->Script().Empty(); ++i)
            StepFrames(1);
    }
    // Opens the parachute and taps it: the offer is open.
    void OpenOffer() {
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::Parachute, Args(1001, 2)));
        // Far enough down to be on screen.
        RunFor(3);
        TapAt(Parachute()->ParachuteRect());
        RunFor(0.6);
        ASSERT_TRUE(IsOpen(UIId::ParachuteAward)) << Logs().Dump();
    }
    Engine::UiRect* AwardElement(std::string_view path) {
        auto* view = UIMgr::Instance().GetView<UIParachuteAwardView>(UIId::ParachuteAward);
        Engine::Node* node = view ? view->GetNode()->Find(path) : nullptr;
        return node ? node->Get<Engine::UiRect>() : nullptr;
    }

    std::vector<std::pair<int, int>> given;
    std::vector<bool> locks;
    int cacheRefreshes = 0;
};

TEST_F(ParachuteScreenTest, TemplatesHaveEveryBoundElement) {
    for (const UIBoundTemplate& bound : ParachuteTemplates())
        ExpectBoundPaths(*Ctx().templates, bound);
}

TEST_F(ParachuteScreenTest, FallsAHundredUnitsASecondFromJustAboveTheTopAndClosesAtTheBottom) {
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Parachute, Args(1001, 2))) << Logs().Dump();
    StepFrames(1);
    ASSERT_NE(Parachute(), nullptr);
    const float h = Parachute()->ParachuteRect()->Size().y;
    const float screen = Parachute()->GetNode()->Get<Engine::UiRect>()->Size().y;
    EXPECT_FLOAT_EQ(Parachute()->EndLine(), -screen);
    EXPECT_EQ(Parachute()->ItemId(), 1001);
    EXPECT_EQ(Parachute()->ItemLevel(), 2);
    EXPECT_NEAR(Y(), h, 2);
    RunFor(2);
    EXPECT_NEAR(Y(), h - 200, 3);
    // (h + screen) / 100 seconds in all.
    RunFor((h + screen) / 100 - 2 - 0.2);
    EXPECT_TRUE(IsOpen(UIId::Parachute));
    RunFor(0.4);
    EXPECT_FALSE(IsOpen(UIId::Parachute));
    EXPECT_TRUE(given.empty());
}

TEST_F(ParachuteScreenTest, TheOfferStopsTheFallAndHoldsTheBoardUntilItCloses) {
    OpenOffer();
    const float stopped = Y();
    RunFor(1);
    EXPECT_FLOAT_EQ(Y(), stopped);
    EXPECT_EQ(locks, std::vector<bool>{true});
    // Closed without a video, by the close button and again by the backdrop: the parachute falls on from there.
    for (std::string_view path : {ParachuteAwardPaths::Close, ParachuteAwardPaths::Backdrop}) {
        SCOPED_TRACE(std::string(path));
        if (!IsOpen(UIId::ParachuteAward)) {
            TapAt(Parachute()->ParachuteRect());
            RunFor(0.6);
        }
        ASSERT_TRUE(IsOpen(UIId::ParachuteAward));
        const float at = Y();
        Engine::UiRect* target = AwardElement(path);
        ASSERT_NE(target, nullptr);
        if (path == ParachuteAwardPaths::Backdrop) {
            // A point of the backdrop outside the panel.
            Ctx().input->Script().Tap({30, 30});
            for (int i = 0; i < 60 && !Ctx().input->Script().Empty(); ++i)
                StepFrames(1);
        } else {
            TapAt(target);
        }
        RunFor(0.6);
        EXPECT_FALSE(IsOpen(UIId::ParachuteAward));
        EXPECT_TRUE(IsOpen(UIId::Parachute));
        EXPECT_LT(Y(), at);
        EXPECT_GT(Y(), at - 100);
    }
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, false}));
    EXPECT_TRUE(given.empty());
}

TEST_F(ParachuteScreenTest, TheVideoOfTheParachuteGivesTheItemOnceAndClosesBoth) {
    OpenOffer();
    // Another placement's video gives nothing and closes nothing.
    ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::energy, 0));
    RunFor(0.5);
    EXPECT_TRUE(given.empty());
    EXPECT_TRUE(IsOpen(UIId::ParachuteAward));
    ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::parachute, 6));
    ZEventSystem::Dispatch(ZEventType::OnVideoAdOver, Args(AdPlacement::parachute, 6));
    RunFor(0.8);
    EXPECT_EQ(given, (std::vector<std::pair<int, int>>{{1001, 2}}));
    EXPECT_EQ(cacheRefreshes, 1);
    EXPECT_FALSE(IsOpen(UIId::ParachuteAward));
    EXPECT_FALSE(IsOpen(UIId::Parachute));
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace Game::Testing
