// The payment screen: five icons whatever the amount, the counter shown reduced from the first frame, input
// blocked until the spend, a refused spend leaving the resource as it was and reported as unpaid.
#include "tests/ui/UiFixture.h"

#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIMgr.h"
#include "ui/UIShowFlyCoinView.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

namespace Game::Testing {
namespace {

// Follows a payment from opening the screen to its close, with the money seen in two ways. The
// list shown collects the Money amounts announced through OnAddProp, which is what a counter would
// display, while Money() reads the stored amount. The two differ while the icons fly and have to
// agree at the end, whether or not the spend succeeds. The block count tells whether input is held
// back, and LastFlightPaid tells whether the money was really taken.
class UIShowFlyCoinTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 // Argument 0 is the resource and argument 1 the amount to
                                 // display, not the change: paying 1 out of 6000 announces 5999.
                                 if (ArgAt<ResourceType>(args, 0) == ResourceType::Money)
                                     shown.push_back(ArgAt<int>(args, 1));
                             }));
    }
    void TearDown() override {
        ZEventSystem::Reset();
        // Player data is cached outside the fixture, so it is dropped here to keep one test's
        // amounts from the next.
        PlayerDataMgr::ResetCaches();
        UiFixture::TearDown();
    }
    bool Pay(int amount) {
        return UIMgr::Instance().Open(UIId::ShowFlyCoin,
                                      Args(ResourceType::Money, Engine::Vec3{600, 1200, 0}, Engine::Vec3{360, 400, 0},
                                           amount, PropChangeReason::None));
    }
    UIShowFlyCoinView* Fly() { return UIMgr::Instance().GetView<UIShowFlyCoinView>(UIId::ShowFlyCoin); }
    int Money() { return PropMgr::Instance().GetProp(ResourceType::Money); }

    std::vector<int> shown;
};

TEST_F(UIShowFlyCoinTest, AnyPositiveAmountFliesFiveIconsAndSpendsAtTheEnd) {
    for (const int amount : {1, 5000}) {
        SCOPED_TRACE(amount);
        PropMgr::Instance().SetProp(ResourceType::Money, 6000);
        // The second round would otherwise still hold the two entries of the first.
        shown.clear();
        ASSERT_TRUE(Pay(amount)) << Logs().Dump();
        ASSERT_NE(Fly(), nullptr);
        // The counter drops at once; the money itself is spent only when the icons have landed.
        EXPECT_EQ(shown, std::vector<int>{6000 - amount});
        EXPECT_EQ(Money(), 6000);
        EXPECT_EQ(Fly()->FlyingCount(), 5);
        EXPECT_FALSE(Fly()->LastFlightPaid());
        EXPECT_GT(Root().BlockCount(), 0);
        // Checks the flight in steps: by 0.6 s at least one icon has landed and input is still
        // blocked, by 1.2 s none is flying, and by 1.7 s the spend is made and the screen closed.
        RunFor(0.6);
        EXPECT_LT(Fly()->FlyingCount(), 5);
        EXPECT_GT(Root().BlockCount(), 0);
        RunFor(0.6);
        EXPECT_EQ(Fly()->FlyingCount(), 0);
        // Still 5 in the second round, so the pool does not grow with each payment.
        EXPECT_EQ(Fly()->PooledCount(), 5);
        RunFor(0.5);
        EXPECT_EQ(Money(), 6000 - amount);
        EXPECT_TRUE(Fly()->LastFlightPaid());
        // The second announcement comes with the spend and repeats the first amount, so the
        // counter does not jump when the money is taken.
        EXPECT_EQ(shown, (std::vector<int>{6000 - amount, 6000 - amount}));
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowFlyCoin));
        EXPECT_EQ(Root().BlockCount(), 0);
    }
}

TEST_F(UIShowFlyCoinTest, NothingToPayFliesNothingAndClosesAtOnce) {
    PropMgr::Instance().SetProp(ResourceType::Money, 40);
    ASSERT_TRUE(Pay(0));
    EXPECT_EQ(Fly()->FlyingCount(), 0);
    RunFor(0.5);
    EXPECT_EQ(Money(), 40);
    // A zero amount still announces twice: 40 - 0 at the opening and the stored 40 at the end.
    EXPECT_EQ(shown, (std::vector<int>{40, 40}));
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::ShowFlyCoin));
    EXPECT_EQ(Root().BlockCount(), 0);
}

TEST_F(UIShowFlyCoinTest, ARefusedSpendPutsTheCounterBackToTheRealAmount) {
    PropMgr::Instance().SetProp(ResourceType::Money, 10);
    ASSERT_TRUE(Pay(50));
    RunFor(2);
    EXPECT_EQ(Money(), 10);
    EXPECT_FALSE(Fly()->LastFlightPaid()) << "a payer must not grant what the flight did not take";
    // The first amount is not held at zero: 10 - 50 gives -40. After the refusal the stored 10 is
    // announced, which corrects the counter.
    EXPECT_EQ(shown, (std::vector<int>{-40, 10}));
    EXPECT_EQ(Root().BlockCount(), 0);
}

} // namespace
} // namespace Game::Testing
