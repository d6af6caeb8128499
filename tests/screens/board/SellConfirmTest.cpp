// The sell confirmation: only its confirm button raises OnSellConfirm, without arguments and while the
// screen is still open; every other way out sells nothing.
#include "engine/canvas/Label.h"
#include "screens/board/UISellConfirmView.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"

#include <functional>

namespace Game::Testing {
namespace {

// Records each OnSellConfirm event while a test opens the confirmation, leaves it one way and lets
// 0.6 s pass for it to close. The tests then compare the recorded sales, the click sounds and the
// count of blocks on board input. That count is 1 while the screen is open and must be back at 0
// afterwards.
class SellConfirmTest : public ConfirmFixture {
protected:
    void SetUp() override {
        ConfirmFixture::SetUp();
        // Whether the screen is open has to be sampled inside the handler: by the time the test
        // looks, the screen has closed. Each sale overwrites openAtSell, so it describes the
        // latest one.
        ZEventSystem::Regist(ZEventType::OnSellConfirm, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 sells.push_back(args);
                                 openAtSell = UIMgr::Instance().IsUIOpen(UIId::SellConfirm);
                             }));
    }
    UISellConfirmView* View() { return UIMgr::Instance().GetView<UISellConfirmView>(UIId::SellConfirm); }

    std::vector<EventArgs> sells;
    bool openAtSell = false;
};

TEST_F(SellConfirmTest, ConfirmRaisesTheEventOnceWithoutArgumentsBeforeClosing) {
    int clicks = 0;
    UISound::SetClickPlayer([&clicks] { ++clicks; });
    OpenScreen(UIId::SellConfirm);
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1);
    TapAt(View(), SellConfirmPaths::Confirm);
    RunFor(0.6);
    ASSERT_EQ(sells.size(), 1u);
    EXPECT_TRUE(sells[0].empty());
    EXPECT_TRUE(openAtSell);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::SellConfirm));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
}

TEST_F(SellConfirmTest, EveryOtherWayOutSellsNothing) {
    struct Way {
        const char* name;
        std::function<void()> leave;
        int clicks;
    };
    // The lambdas look the view up when they run, not here, as the screen is not open yet while
    // this table is built. The last column is the expected number of click sounds: one for a
    // button, none for the back key or a tap outside.
    const Way ways[] = {
        {"cancel button", [this] { TapAt(View(), SellConfirmPaths::Cancel); }, 1},
        {"close button", [this] { TapAt(View(), SellConfirmPaths::Close); }, 1},
        {"back key", [this] { PressBack(); }, 0},
        {"tap beside the panel", [this] { TapBeside(); }, 0},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        int clicks = 0;
        UISound::SetClickPlayer([&clicks] { ++clicks; });
        OpenScreen(UIId::SellConfirm);
        way.leave();
        RunFor(0.6);
        EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::SellConfirm));
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
        EXPECT_EQ(clicks, way.clicks);
        // The player refers to this pass's clicks, so it is dropped before that variable goes out
        // of scope.
        UISound::SetClickPlayer({});
    }
    // Sales add up over all four passes, so one check at the end covers every way out.
    EXPECT_TRUE(sells.empty());
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(SellConfirmTest, ShowsItsKeys) {
    // Echoes each key in angle brackets, so a label shows which key it asked for. It is set before
    // opening so that texts filled in during the opening already use it.
    UIText::SetSource([](std::string_view key) { return "<" + std::string(key) + ">"; });
    OpenScreen(UIId::SellConfirm);
    UISellConfirmView* view = View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleTxt()->Text(), "<SellConfirmTittle>");
    EXPECT_EQ(view->DescTxt()->Text(), "<SellConfirmDesc>");
    EXPECT_EQ(view->ConfirmTxt()->Text(), "<SellConfirmBtn>");
    EXPECT_EQ(view->CancelTxt()->Text(), "<SellCancelBtn>");
}

} // namespace
} // namespace Game::Testing
