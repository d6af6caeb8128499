// The language screen (its list in two columns, the mark, a tap that stores a language and re-texts the screens
// that exist, the three ways to close it that reopen the screen it was given), the offline notice that follows
// the network monitor with one blink at a time, and the get coins dialog's ways out.
#include "tests/screens/map/ProgressFixture.h"

#include "board/MergeTouchInput.h"
#include "board/timed/ReachabilityWatcher.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "screens/map/LanguageScreens.h"
#include "screens/map/UIGetCoinsView.h"
#include "screens/map/UILanguageView.h"
#include "screens/map/UIOfflineView.h"
#include "tests/ui/BoundTemplateCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

// Drives the language screen, the offline notice and the get coins dialog through taps, the back
// key and simulated network states, then reads the resulting texts, visibility and touch blocks.
// SetUp installs a hook that re-texts all views and counts its runs in refreshes; the click
// counter comes from the base fixture. Both counters keep growing during a test, so checks compare
// against a value noted beforehand where earlier steps may have added to it. Opening and closing
// take frames, so each action is followed by a run of frames before its result is checked.
// TearDown removes the global hooks before the base fixture is taken down.
class LanguageScreensTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        // Set before the hook goes in, so this change cannot count as a refresh.
        UseLanguage(GameLanguage::English);
        // As the game installs it: a change of language re-texts every view that exists.
        LanguageMgr::SetRefreshTextsHook([this] {
            ++refreshes;
            UIMgr::Instance().RefreshAll();
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is destroyed.
        LanguageMgr::SetRefreshTextsHook({});
        // A test's hook may refer to a local of its body, which has ended by now, so no frame may
        // run before this line.
        ReachabilityWatcher::SetReachabilityHook({});
        ReachabilityWatcher::Instance().Stop();
        ProgressFixture::TearDown();
    }

    UILanguageView* OpenLanguage(const EventArgs& args = {}) {
        UILanguageView* view = OpenView<UILanguageView>(UIId::Language, args);
        // Half a second lets the opening finish, so taps and measurements meet a settled window.
        // The view may be null; callers check it.
        RunFor(0.5);
        return view;
    }
    static Engine::UiRect* RectOf(Engine::Component* c) { return c ? c->GetNode()->Get<Engine::UiRect>() : nullptr; }
    // The rect in world space.
    static Engine::Rect Bounds(Engine::UiRect* rect) {
        Engine::Vec3 c[4];
        rect->WorldCorners(c);
        // Corners 0 and 2 are diagonally opposite and are taken as minimum and maximum, which
        // holds for rects that are not rotated.
        return Engine::Rect::FromMinMax({c[0].x, c[0].y}, {c[2].x, c[2].y});
    }
    static bool Inside(const Engine::Rect& outer, const Engine::Rect& inner) {
        // For axis-aligned rects two opposite corners are enough: if both lie in the outer rect,
        // so does everything between them.
        return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
    }
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        // The strict comparisons let neighbours touch: spans 0 to 100 and 100 to 200 do not
        // overlap, since 100 < 100 is false.
        return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
    }
    // A missing node counts as not shown.
    static bool Shown(Engine::Node* node) { return node && node->IsActiveInTree(); }
    static bool Shown(Engine::Component* c) { return c && Shown(c->GetNode()); }

    enum class Way { CloseButton, Outside, BackKey };
    // The button is used for Way::CloseButton only; the other two ways ignore it.
    void CloseBy(Way way, Engine::Component* closeButton) {
        switch (way) {
        case Way::CloseButton: TapOn(RectOf(closeButton)); break;
        // A point close to the screen's corner, which must stay outside the window of every screen
        // closed this way.
        case Way::Outside: Tap({20, 20}); break;
        case Way::BackKey: PressBack(); break;
        }
    }

    // Runs of the refresh hook: one per change of language that reached it.
    int refreshes = 0;
};

TEST_F(LanguageScreensTest, TheTemplatesHaveEveryBoundElement) {
    const auto bound = LanguageScreenTemplates();
    // A fixed count, so a template added to or dropped from the list has to be acknowledged here.
    ASSERT_EQ(bound.size(), 4u);
    for (const UIBoundTemplate& t : bound) {
        // Each problem is its own failure, so one run reports them all.
        for (const auto& problem : Ctx().templates->Validate(t.templateName))
            ADD_FAILURE() << t.templateName << ": " << problem;
        ExpectBoundPaths(*Ctx().templates, t);
    }
    for (UIId id : {UIId::Language, UIId::Offline, UIId::GetCoins, UIId::Exit})
        EXPECT_TRUE(UIMgr::IsAvailable(id)) << static_cast<int>(id);
}

TEST_F(LanguageScreensTest, TenLanguagesInTwoColumnsEachUnderItsOwnNameTheCurrentOneMarked) {
    UseLanguage(GameLanguage::German);
    UILanguageView* view = OpenLanguage();
    ASSERT_NE(view, nullptr);
    const auto& nodes = view->LanguageNodes();
    ASSERT_EQ(nodes.size(), 10u);
    // In the order of the GameLanguage values, because the index serves as node position, language
    // value and expected name alike.
    const char* names[] = {"English", "français", "русский", "中文简体", "Deutsch",
                           "Italiano", "Español", "中文繁體", "日本語", "한국어"};
    const Engine::Rect window = Bounds(view->MainRect());
    std::vector<Engine::Rect> placed;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(names[i]);
        UILanguageNodeWidget* node = nodes[static_cast<std::size_t>(i)].Get();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(static_cast<int>(node->LanguageValue()), i);
        EXPECT_EQ(node->NameTxt()->Text(), names[i]);
        EXPECT_EQ(node->SelectNameTxt()->Text(), names[i]);
        // A language is marked by swapping labels: the selected name, background and flag show,
        // and the plain name hides.
        const bool current = i == static_cast<int>(GameLanguage::German);
        EXPECT_EQ(node->IsSelected(), current);
        EXPECT_EQ(Shown(node->SelectBg()), current);
        EXPECT_EQ(Shown(node->SelectFlag()), current);
        EXPECT_EQ(Shown(node->SelectNameTxt()), current);
        EXPECT_EQ(Shown(node->NameTxt()), !current);

        // Even numbers on the left, odd ones on the right, two per row from the top; all inside the window and
        // none over another.
        const Engine::Rect r = Bounds(node->Root());
        // For example, i = 4 is the left cell of the third row and i = 5 the right one beside it.
        EXPECT_EQ(r.Center().x < window.Center().x, i % 2 == 0);
        EXPECT_TRUE(Inside(window, r)) << "outside the window";
        for (const Engine::Rect& other : placed)
            EXPECT_FALSE(Overlap(other, r)) << "over another language";
        // The rect is stored only at the end of the pass, so back() is still the left neighbour
        // here.
        if (i % 2 == 1) {
            EXPECT_FLOAT_EQ(r.y, placed.back().y) << "a row shares its height";
        }
        // Two places back is the cell above in the same column. World y grows upwards, so a lower
        // row has the smaller y.
        if (i >= 2) {
            EXPECT_LT(r.y, placed[static_cast<std::size_t>(i - 2)].y) << "rows go downwards";
        }
        placed.push_back(r);
    }
    EXPECT_EQ(view->TitleTxt()->Text(), "Sprache");
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LanguageScreensTest, ATapStoresTheLanguageAndReTextsTheScreensThatExist) {
    // A dialog that was opened and closed before: its view exists, hidden, and must follow the change too.
    UIGetCoinsView* coins = OpenView<UIGetCoinsView>(UIId::GetCoins);
    ASSERT_NE(coins, nullptr);
    RunFor(0.5);
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::GetCoins));
    RunFor(0.5);
    ASSERT_EQ(coins->TitleTxt()->Text(), "Need Coins?");

    UILanguageView* view = OpenLanguage();
    ASSERT_NE(view, nullptr);
    // Opening and closing the screens above may already have counted, so only the difference is
    // checked.
    const int clicksBefore = clicks;
    // The language value doubles as the index into the nodes, an order the two-column test checks.
    TapOn(view->LanguageNodes()[static_cast<std::size_t>(GameLanguage::Japanese)]->Root());
    StepFrames(1);
    EXPECT_EQ(clicks, clicksBefore + 1);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::CurrentLanguage), static_cast<int>(GameLanguage::Japanese));
    // One run of the hook has to serve both screens, the open one and the hidden dialog.
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(IsOpen(UIId::Language)) << "the screen stays open";
    EXPECT_EQ(view->TitleTxt()->Text(), "言語");
    EXPECT_EQ(coins->TitleTxt()->Text(), "コインが必要？");
    EXPECT_EQ(coins->PlayTxt()->Text(), Localise("Play"));
    // The mark must have left English as well as reached Japanese.
    for (const auto& node : view->LanguageNodes())
        EXPECT_EQ(node->IsSelected(), node->LanguageValue() == GameLanguage::Japanese);
    EXPECT_EQ(view->LanguageNodes()[0]->NameTxt()->Text(), "English") << "the names are never re-texted";

    // The current language again: only the click.
    TapOn(view->LanguageNodes()[static_cast<std::size_t>(GameLanguage::Japanese)]->Root());
    StepFrames(1);
    EXPECT_EQ(clicks, clicksBefore + 2);
    // The tap still clicks, but an unchanged language must not run the hook again.
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(IsOpen(UIId::Language));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// The close button (with its click), a tap outside the window and the back key each close the screen and reopen
// the screen it was given, the dimming kept up all the way; opened without one, closing reopens nothing. The board
// takes no touches while it is shown.
TEST_F(LanguageScreensTest, EveryWayToCloseReopensTheReturnScreen) {
    struct Case {
        const char* name;
        bool withReturn;
        // Only the close button makes a click; a tap outside and the back key close silently.
        int clicks;
        Way way;
    };
    const Case cases[] = {
        {"close button", true, 1, Way::CloseButton},
        {"outside the window", true, 0, Way::Outside},
        {"back key", true, 0, Way::BackKey},
        {"close button, nothing to return to", false, 1, Way::CloseButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument names the screen to reopen; empty arguments mean there is none.
        UILanguageView* view = OpenLanguage(c.withReturn ? Args(UIId::GetCoins) : EventArgs{});
        ASSERT_NE(view, nullptr);
        UIViewRoot* root = UIViewRoot::Instance();
        ASSERT_NE(root, nullptr);
        // Read once the screen has settled, so this is the full dimming that later frames are
        // compared with.
        const float dimmed = root->MaskColor().a;
        ASSERT_GT(dimmed, 0.0f);
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1) << "the board takes no touches under it";
        const int clicksBefore = clicks;
        CloseBy(c.way, view->CloseBtn());
        float lowest = root->MaskColor().a;
        for (int i = 0; i < 40; ++i) {
            // Stepped one frame at a time to catch a dip: checking only the end would miss a mask
            // that faded out and came back.
            StepFrames(1);
            lowest = std::min(lowest, root->MaskColor().a);
        }
        EXPECT_FALSE(IsOpen(UIId::Language));
        EXPECT_EQ(IsOpen(UIId::GetCoins), c.withReturn);
        // The reopened dialog holds a block of its own, so the count is 1 again; without it the
        // language screen's block must be released.
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), c.withReturn ? 1 : 0);
        EXPECT_EQ(clicks - clicksBefore, c.clicks);
        if (c.withReturn) {
            EXPECT_FLOAT_EQ(lowest, dimmed) << "the dimming stays up between the two screens";
            // Exactly one entry: the language screen has left the stack and the dialog was added
            // once.
            EXPECT_EQ(UIMgr::Instance().MaskStack(), std::vector<UIId>{UIId::GetCoins});
        }
        // Closes the reopened dialog, so the next case starts with no screen open, no block and no
        // mask.
        UIMgr::Instance().CloseAllExcept({});
        StepFrames(2);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LanguageScreensTest, TheOfflineNoticeFollowsTheNetworkWithOneBlinkAtATime) {
    // Local and, further down, Carrier both count as online; only None brings up the notice. The
    // hook reads this variable by reference, so assigning to it switches the network.
    Engine::NetworkReachability reach = Engine::NetworkReachability::Local;
    ReachabilityWatcher::SetReachabilityHook([&reach] { return reach; });
    ReachabilityWatcher::Instance().Start();
    UIOfflineView* view = OpenView<UIOfflineView>(UIId::Offline);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Shown(view->NoticeRect())) << "online: no notice";
    EXPECT_FALSE(view->IsBlinking());

    // Filled in on the first loss; the later losses must reach the same number.
    int tweensAfterFirstLoss = -1;
    for (int loss = 0; loss < 3; ++loss) {
        SCOPED_TRACE(loss);
        reach = Engine::NetworkReachability::None;
        StepFrames(2);
        ASSERT_TRUE(Shown(view->NoticeRect())) << "shown within a frame or two of the loss";
        EXPECT_EQ(view->NoticeTxt()->Text(), "No connection. Please check your network.");
        EXPECT_TRUE(view->IsBlinking());
        RunFor(0.5);
        // About the middle of a fade lasting a second. The wide bounds leave room for easing and
        // for the frames already stepped.
        const float half = view->BlinkGroup()->Alpha();
        EXPECT_GT(half, 0.2f);
        EXPECT_LT(half, 0.8f);
        // Now about 1.4 s into the blink. If the fade is linear, alpha went from 0.5 up to 1 and
        // back to about 0.6, below the limit of 0.7; a notice that stayed at full alpha would
        // fail.
        RunFor(0.9);
        EXPECT_LT(view->BlinkGroup()->Alpha(), half + 0.2f) << "fades back after a second";
        // A blink that was not stopped would keep running beside the new one.
        if (loss == 0) tweensAfterFirstLoss = Ctx().tweens->ActiveCount();
        // The first pass compares the number with itself; the check bites from the second loss on,
        // where a leftover blink would raise the count.
        EXPECT_EQ(Ctx().tweens->ActiveCount(), tweensAfterFirstLoss) << "one blink, never two";

        reach = Engine::NetworkReachability::Carrier;
        StepFrames(2);
        EXPECT_FALSE(Shown(view->NoticeRect())) << "back online";
    }
    // A dispatch while online (the monitor's start) changes nothing.
    ZEventSystem::Dispatch(ZEventType::UpdateOfflineState);
    // The event alone must not show the notice; the view has to look at the current state.
    EXPECT_FALSE(Shown(view->NoticeRect()));

    UIMgr::Instance().CloseAllExcept({});
    StepFrames(1);
    // The watcher is still running, so this loss is noticed, but the closed view must not react to
    // it.
    reach = Engine::NetworkReachability::None;
    StepFrames(2);
    EXPECT_FALSE(Shown(view->NoticeRect())) << "a closed notice no longer listens";
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(LanguageScreensTest, GetCoinsClosesByItsButtonOrOutsideAndItsTexts) {
    // Set before the dialog is first opened, so the texts come from the language in force at
    // opening and not from a later refresh.
    UseLanguage(GameLanguage::SimplifiedChinese);
    struct Case {
        const char* name;
        int clicks;
        Way way;
    };
    const Case cases[] = {
        {"close button", 1, Way::CloseButton},
        {"outside the window", 0, Way::Outside},
        {"back key", 0, Way::BackKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIGetCoinsView* view = OpenView<UIGetCoinsView>(UIId::GetCoins);
        ASSERT_NE(view, nullptr);
        RunFor(0.5);
        EXPECT_EQ(view->TitleTxt()->Text(), "需要金币？");
        EXPECT_EQ(view->DescTxt()->Text(), "在棋盘上交付订单可以获得更多金币。");
        EXPECT_EQ(view->PlayTxt()->Text(), "开始");
        // A tap on the window itself is no tap outside it.
        TapOn(view->MainRect());
        StepFrames(2);
        // A tap that lands on the window must neither close the dialog nor fall through as a tap
        // outside.
        EXPECT_TRUE(IsOpen(UIId::GetCoins));
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 1) << "the board takes no touches under it";
        const int clicksBefore = clicks;
        CloseBy(c.way, view->CloseBtn());
        StepFrames(3);
        EXPECT_FALSE(IsOpen(UIId::GetCoins));
        // Every way of closing must release the block, or the board would stay deaf to touches in
        // the next case too.
        EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), 0);
        EXPECT_EQ(clicks - clicksBefore, c.clicks);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

} // namespace
} // namespace Game::Testing
