// The out-of-energy offer and the buy energy window in the whole game, through the real input path: a generator
// tapped with no energy opens the offer; its free refills (with the guide arrow), its diamond refill (charged
// once, after the grant; too few diamonds start the diamond shortage flow and charge nothing) and its video
// refill each grant once and close it. The buy energy window sells 100 energy for exactly 10 diamonds and 50 for
// a video, and its background closes it only after a second. A video pays only the screen that started it,
// whichever other energy screens are open. Pictures in English and Chinese go to $MERGE_UI_SHOT_DIR, else
// ./ui-shots: energy-pop-{free,priced,video}-{en,zh}.png, energy-buy-{video,alone}-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/UiShooter.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/shop/ShopMgr.h"
#include "engine/base/Log.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/shop/UIBuyEnergyView.h"
#include "screens/shop/UIPopEnergyView.h"
#include "systems/services/AdMediationSdk.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/desktop/SandboxAdverts.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UITopWidget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Engine::Vec2;

// A sandbox advert runs five seconds of game time; a little more sees it end.
constexpr double VideoSeconds = 6;

class EnergyOffersInGameTest : public SessionFixture<> {
protected:
    EnergyOffersInGameTest() : SessionFixture("merge-energy-offers") {}
    void TearDown() override {
        AnalyticsMgr::SetAdvertHooks({});
        SandboxStore::Reset();
        SessionFixture::TearDown();
    }
    BoardScreenSession::Options Options(const std::string& lang = "en", bool pictures = false) const {
        BoardScreenSession::Options o = SessionFixture::Options(lang, pictures);
        // The shop keeps its groups across the sessions of one process.
        o.beforeStart = [](Engine::Context&) { ShopMgr::Instance().Reset(); };
        return o;
    }

    static bool IsOpen(UIId screen) { return UIMgr::Instance().IsOpen(screen); }
    static Engine::Node* NodeIn(UIId screen, std::string_view path) {
        UIViewBase* view = UIMgr::Instance().GetView<UIViewBase>(screen);
        return view && view->GetNode() ? view->GetNode()->Find(path) : nullptr;
    }
    static bool Shown(UIId screen, std::string_view path) {
        Engine::Node* node = NodeIn(screen, path);
        return node && node->IsActiveInTree();
    }
    static std::string TextOf(UIId screen, std::string_view path) {
        Engine::Node* node = NodeIn(screen, path);
        Engine::Label* label = node ? node->Get<Engine::Label>() : nullptr;
        return label ? label->Text() : std::string("<none>");
    }
    static bool TapIn(BoardScreenSession& s, UIId screen, std::string_view path) {
        return s.TapNode(NodeIn(screen, path));
    }
    static int Energy() { return PropMgr::Instance().GetProp(PropType::Energy); }
    static int Diamonds() { return PropMgr::Instance().GetProp(PropType::Diamond); }
    static void SetHoldings(int energy, int diamonds) {
        PropMgr::Instance().SetProp(PropType::Energy, energy);
        PropMgr::Instance().SetProp(PropType::Diamond, diamonds);
    }
    static ShopProduct* PayProduct() { return UIPopEnergyView::PayProduct(); }
    static ShopProduct* AdProduct() { return UIPopEnergyView::AdProduct(); }
    // The two free refills of a new player, used up outside the screen.
    static void UseFreeRefills() {
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(ShopMgr::Instance().BuyWithCurrency(ShopGroupKind::Energy, PayProduct(), ShopBuySource::Shop, false),
                      ShopPayResult::Bought);
        ASSERT_GT(PayProduct()->GetPrice(), 0);
    }
    // With no energy, taps a generator that costs energy (select, then produce): the board's own path.
    static void RunOutOnTheBoard(BoardScreenSession& s) {
        MergeGrid* grid = BoardScreenSession::Grid();
        ASSERT_NE(grid, nullptr);
        MergeCell* generator = grid->FindCell([](MergeCell* cell) {
            const MergeEntity* e = cell->GetEntity();
            return e && cell->IsOpen() && !e->IsLocked() && e->Config() && e->Config()->has_creatorcomp() &&
                   e->Config()->creatorcomp().cost() > 0;
        });
        ASSERT_NE(generator, nullptr);
        PropMgr::Instance().SetProp(PropType::Energy, 0);
        // The first tap selects it unless it is selected already, the next one produces.
        for (int tap = 0; tap < 2 && !IsOpen(UIId::PopEnergy); ++tap) {
            s.Tap(BoardScreenSession::CellPoint(generator));
            s.RunFor(0.8);
        }
    }
    // From now on, counts the diamond shortage flows started (each pops the "not enough gems" text).
    void CountShortages() {
        ZEventSystem::Regist(ZEventType::OnPopText, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 if (ArgAt<PopParam>(args, 0).text == GameUtil::NotEnoughGemsKey) ++shortages;
                             }));
    }
    static bool VideoShowing() {
        const auto* adverts = dynamic_cast<const SandboxAdverts*>(AdMediationSdk::Service());
        return adverts && adverts->IsShowing();
    }
    static void NoVideos() {
        AnalyticsMgr::AdvertHooks hooks;
        hooks.rewardedReady = [] { return false; };
        AnalyticsMgr::SetAdvertHooks(std::move(hooks));
    }

    int shortages = 0;
};

TEST_F(EnergyOffersInGameTest, TheTemplatesCarryEveryPathTheirViewsBind) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    for (const char* name : {"UI_POP_ENERGY", "UI_BUY_ENERGY"}) {
        SCOPED_TRACE(name);
        for (const auto& problem : s.Ctx().templates->Validate(name))
            ADD_FAILURE() << problem;
    }
    ASSERT_TRUE(s.OpenScreen(UIId::PopEnergy));
    for (std::string_view path :
         {PopEnergyPaths::Backdrop, PopEnergyPaths::Light, PopEnergyPaths::Energy, PopEnergyPaths::Count,
          PopEnergyPaths::Title, PopEnergyPaths::Desc, PopEnergyPaths::Recover, PopEnergyPaths::Free,
          PopEnergyPaths::Price, PopEnergyPaths::AdBtn, PopEnergyPaths::AdText, PopEnergyPaths::AdDesc,
          PopEnergyPaths::AdCount, PopEnergyPaths::Close})
        EXPECT_NE(NodeIn(UIId::PopEnergy, path), nullptr) << path;
    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    for (std::string_view path : {BuyEnergyPaths::Backdrop, BuyEnergyPaths::Title, BuyEnergyPaths::Close,
                                  BuyEnergyPaths::Desc, BuyEnergyPaths::BuyAmount, BuyEnergyPaths::Price,
                                  BuyEnergyPaths::AdAmount, BuyEnergyPaths::Ad, BuyEnergyPaths::AdText})
        EXPECT_NE(NodeIn(UIId::BuyEnergy, path), nullptr) << path;
}

// A new player's first two refills are free: the price hides, the arrow points at the button, no video is
// offered, and a tap grants 100 energy without touching the diamonds. The third costs diamonds and comes with
// the video offer until the day's videos are used up.
TEST_F(EnergyOffersInGameTest, RunningOutOnTheBoardOffersTheFreeRefillsThenThePricedOne) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    Engine::LogCapture logs;
    SetHoldings(0, 30);
    for (int refill = 0; refill < 2; ++refill) {
        SCOPED_TRACE(refill);
        RunOutOnTheBoard(s);
        ASSERT_TRUE(IsOpen(UIId::PopEnergy));
        EXPECT_TRUE(Shown(UIId::PopEnergy, PopEnergyPaths::Free));
        EXPECT_FALSE(Shown(UIId::PopEnergy, PopEnergyPaths::PayGroup));
        EXPECT_FALSE(Shown(UIId::PopEnergy, PopEnergyPaths::Ad)) << "no video while the refill is free";
        auto* view = UIMgr::Instance().GetView<UIPopEnergyView>(UIId::PopEnergy);
        ASSERT_TRUE(view && view->GuideArrow());
        EXPECT_TRUE(view->GuideArrow()->GetNode()->IsActiveInTree());
        EXPECT_EQ(TextOf(UIId::PopEnergy, PopEnergyPaths::Count), "x100");

        ASSERT_TRUE(TapIn(s, UIId::PopEnergy, PopEnergyPaths::Pay));
        TapIn(s, UIId::PopEnergy, PopEnergyPaths::Pay); // a second tap while it closes
        s.RunFor(1);
        EXPECT_FALSE(IsOpen(UIId::PopEnergy));
        EXPECT_EQ(Energy(), 100) << "granted once";
        EXPECT_EQ(Diamonds(), 30);
    }

    RunOutOnTheBoard(s);
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    EXPECT_FALSE(Shown(UIId::PopEnergy, PopEnergyPaths::Free));
    EXPECT_TRUE(Shown(UIId::PopEnergy, PopEnergyPaths::PayGroup));
    EXPECT_EQ(TextOf(UIId::PopEnergy, PopEnergyPaths::Price), std::to_string(PayProduct()->GetPrice()));
    auto* view = UIMgr::Instance().GetView<UIPopEnergyView>(UIId::PopEnergy);
    ASSERT_TRUE(view && view->GuideArrow());
    EXPECT_FALSE(view->GuideArrow()->GetNode()->IsActiveInTree()) << "the arrow is for the free refill only";
    EXPECT_TRUE(Shown(UIId::PopEnergy, PopEnergyPaths::Ad)) << "the sandbox has a video ready";
    EXPECT_EQ(TextOf(UIId::PopEnergy, PopEnergyPaths::AdCount), "x25");

    // The day's videos used up: no video offer, though one is ready.
    UIMgr::Instance().Close(UIId::PopEnergy);
    s.RunFor(1);
    while (ShopMgr::Instance().CanBuyNow(ShopGroupKind::Energy, AdProduct()))
        ASSERT_TRUE(ShopMgr::Instance().Buy(ShopGroupKind::Energy, AdProduct(), ShopBuySource::Shop, false));
    ASSERT_TRUE(AnalyticsMgr::IsVideoReady(AdPlacement::energy));
    RunOutOnTheBoard(s);
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    EXPECT_FALSE(Shown(UIId::PopEnergy, PopEnergyPaths::Ad));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// Ten diamonds buy the first priced refill and leave none; the next costs twenty, and nineteen diamonds close
// the offer for the diamond shortage flow with nothing charged and nothing granted.
TEST_F(EnergyOffersInGameTest, TheDiamondRefillChargesOnceAfterTheGrantAndTooFewDiamondsChargeNothing) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UseFreeRefills();
    ASSERT_EQ(PayProduct()->GetPrice(), 10);
    SetHoldings(0, 10);
    RunOutOnTheBoard(s);
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    ASSERT_TRUE(TapIn(s, UIId::PopEnergy, PopEnergyPaths::Pay));
    TapIn(s, UIId::PopEnergy, PopEnergyPaths::Pay);
    s.RunFor(1);
    EXPECT_FALSE(IsOpen(UIId::PopEnergy));
    EXPECT_EQ(Energy(), 100);
    EXPECT_EQ(Diamonds(), 0);
    EXPECT_EQ(PayProduct()->GetPrice(), 20);
    // The chain behind the offer may go on to a gift offer; close whatever it opened.
    s.RunFor(1);
    for (UIId other : {UIId::NewbieGift, UIId::ShowAwards})
        if (IsOpen(other)) UIMgr::Instance().Close(other);
    s.RunFor(1);

    SetHoldings(0, 19);
    CountShortages();
    RunOutOnTheBoard(s);
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    ASSERT_TRUE(TapIn(s, UIId::PopEnergy, PopEnergyPaths::Pay));
    s.RunFor(1);
    EXPECT_FALSE(IsOpen(UIId::PopEnergy));
    EXPECT_EQ(shortages, 1) << "the diamond shortage flow";
    EXPECT_EQ(Energy(), 0);
    EXPECT_EQ(Diamonds(), 19);
    EXPECT_EQ(PayProduct()->GetPrice(), 20);
}

// The video refill pays 25 energy once and closes; the buy energy window, open under the offer, pays nothing
// for a video it did not start.
TEST_F(EnergyOffersInGameTest, TheVideoRefillPaysOnlyTheOfferThatStartedIt) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UseFreeRefills();
    SetHoldings(0, 0);
    RunOutOnTheBoard(s);
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    ASSERT_TRUE(Shown(UIId::PopEnergy, PopEnergyPaths::Ad));
    const int watched = AdProduct()->BuyCount();
    ASSERT_TRUE(TapIn(s, UIId::PopEnergy, PopEnergyPaths::AdBtn));
    EXPECT_TRUE(VideoShowing());
    s.RunFor(VideoSeconds);
    EXPECT_FALSE(IsOpen(UIId::PopEnergy));
    EXPECT_TRUE(IsOpen(UIId::BuyEnergy));
    EXPECT_EQ(Energy(), 25);
    EXPECT_EQ(AdProduct()->BuyCount(), watched + 1);

    // Now from the buy energy window, with the offer and the buy screen open too: 50 from the window only.
    ASSERT_TRUE(s.OpenScreen(UIId::PopEnergy));
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::Buy, Args(UITopWidget::BuySourceEnergy, UITopWidget::ShopGroupEnergy)));
    s.RunFor(0.8);
    ASSERT_TRUE(IsOpen(UIId::Buy));
    auto* window = UIMgr::Instance().GetView<UIBuyEnergyView>(UIId::BuyEnergy);
    ASSERT_NE(window, nullptr);
    window->OnAdClick(); // the buy screen covers the window's button
    EXPECT_TRUE(VideoShowing());
    s.RunFor(VideoSeconds);
    EXPECT_EQ(Energy(), 75);
    EXPECT_FALSE(IsOpen(UIId::BuyEnergy));
    EXPECT_TRUE(IsOpen(UIId::PopEnergy)) << "the offer did not start that video";
    EXPECT_EQ(AdProduct()->BuyCount(), watched + 1);

    // A skipped video pays nobody, and a later one started elsewhere does not pay the offer either.
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::Buy));
    s.RunFor(0.8);
    ASSERT_TRUE(TapIn(s, UIId::PopEnergy, PopEnergyPaths::AdBtn));
    ASSERT_TRUE(VideoShowing());
    s.RunFor(1);
    ZEventSystem::Dispatch(ZEventType::OnVideoAdCancel, Args(AdPlacement::energy));
    s.RunFor(VideoSeconds);
    const int afterSkip = Energy();
    AnalyticsMgr::ShowVideo(AdPlacement::energy, VideoAdSource::Game);
    EXPECT_TRUE(VideoShowing());
    s.RunFor(VideoSeconds);
    EXPECT_EQ(Energy(), afterSkip);
    EXPECT_TRUE(IsOpen(UIId::PopEnergy));
}

struct WindowPurchase {
    const char* name;
    int diamonds;
    int energyAfter;
    int diamondsAfter;
    bool closes;
    int shortages;
};

TEST_F(EnergyOffersInGameTest, TheBuyEnergyWindowSellsForExactlyTenDiamonds) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    const WindowPurchase cases[] = {
        {"exactly ten", 10, 100, 0, true, 0},
        {"nine", 9, 0, 9, false, 1},
    };
    CountShortages();
    for (const WindowPurchase& c : cases) {
        SCOPED_TRACE(c.name);
        shortages = 0;
        SetHoldings(0, c.diamonds);
        ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
        EXPECT_EQ(TextOf(UIId::BuyEnergy, BuyEnergyPaths::Price), "10");
        ASSERT_TRUE(TapIn(s, UIId::BuyEnergy, BuyEnergyPaths::Buy));
        if (c.closes) TapIn(s, UIId::BuyEnergy, BuyEnergyPaths::Buy); // a second tap while it closes
        s.RunFor(1);
        EXPECT_EQ(Energy(), c.energyAfter);
        EXPECT_EQ(Diamonds(), c.diamondsAfter);
        EXPECT_EQ(IsOpen(UIId::BuyEnergy), !c.closes);
        EXPECT_EQ(shortages, c.shortages);
        for (UIId screen : {UIId::BuyEnergy, UIId::Buy})
            if (IsOpen(screen)) UIMgr::Instance().Close(screen);
        s.RunFor(1);
    }
}

TEST_F(EnergyOffersInGameTest, TheBuyEnergyWindowClosesFromItsBackgroundOnlyAfterASecond) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::BuyEnergy));
    s.Frames(2);
    // The background's corner, outside the panel.
    s.Tap(Vec2{30, 30});
    s.Frames(2);
    EXPECT_TRUE(IsOpen(UIId::BuyEnergy));
    s.RunFor(1);
    s.Tap(Vec2{30, 30});
    s.RunFor(0.8);
    EXPECT_FALSE(IsOpen(UIId::BuyEnergy));
}

TEST_F(EnergyOffersInGameTest, WithoutAVideoTheWindowShowsTheDiamondOfferAloneInTheMiddle) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    auto* window = UIMgr::Instance().GetView<UIBuyEnergyView>(UIId::BuyEnergy);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->AdRect()->IsActiveInTree());
    EXPECT_FLOAT_EQ(window->BuyRect()->AnchorPos().x, UIBuyEnergyView::BuyBesideAd.x);
    UIMgr::Instance().Close(UIId::BuyEnergy);
    s.RunFor(0.8);

    NoVideos();
    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    EXPECT_FALSE(window->AdRect()->IsActiveInTree());
    EXPECT_FLOAT_EQ(window->BuyRect()->AnchorPos().x, UIBuyEnergyView::BuyAlone.x);
    EXPECT_FLOAT_EQ(window->BuyRect()->AnchorPos().y, UIBuyEnergyView::BuyAlone.y);
}

class EnergyOffersShotTest : public EnergyOffersInGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnergyOffersShotTest, TheOfferAndTheWindow) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    // Out of energy, as the offer is seen; spent so that the resource bar shows it.
    PropMgr::Instance().AddProp(PropType::Energy, -Energy(), PropChangeReason::None, true, false);
    const auto shot = [&](const char* name) { EXPECT_TRUE(s.Shot(shots / (std::string(name) + "-" + lang + ".png"))); };

    ASSERT_TRUE(s.OpenScreen(UIId::PopEnergy));
    s.RunFor(0.5);
    shot("energy-pop-free");
    UIMgr::Instance().Close(UIId::PopEnergy);
    s.RunFor(0.8);

    UseFreeRefills();
    ASSERT_TRUE(s.OpenScreen(UIId::PopEnergy));
    s.RunFor(0.5);
    shot("energy-pop-video");
    UIMgr::Instance().Close(UIId::PopEnergy);
    s.RunFor(0.8);

    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    s.RunFor(0.5);
    shot("energy-buy-video");
    UIMgr::Instance().Close(UIId::BuyEnergy);
    s.RunFor(0.8);

    NoVideos();
    ASSERT_TRUE(s.OpenScreen(UIId::PopEnergy));
    s.RunFor(0.5);
    shot("energy-pop-priced");
    UIMgr::Instance().Close(UIId::PopEnergy);
    s.RunFor(0.8);
    ASSERT_TRUE(s.OpenScreen(UIId::BuyEnergy));
    s.RunFor(0.5);
    shot("energy-buy-alone");
}

INSTANTIATE_TEST_SUITE_P(Languages, EnergyOffersShotTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Game::Testing
