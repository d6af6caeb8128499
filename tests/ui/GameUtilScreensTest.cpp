// The game utilities over small test screens: the pointer and screen-point queries, the waits on screens,
// pop-up chains, the out-of-diamonds and out-of-energy offers, the got-prop and prop-change displays.
#include "tests/ui/UiFixture.h"

#include "core/GameClock.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Engine::Vec2;
using Key = PlayerDataKey;

struct OfferScreen {
    UIId id;
    const char* templateName;
};

// The offer and display screens, as test screens with the registry's layers and orders.
constexpr OfferScreen kOfferScreens[] = {
    {UIId::Buy, "UI_BUY"},
    {UIId::DiamondGift, "UI_DIAMOND_GIFT"},
    {UIId::NewbieGift, "UI_NEWBIE_GIFT"},
    {UIId::LimitedBoosterGift, "UI_LIMITED_BOOSTER_GIFT"},
    {UIId::PopEnergy, "UI_POP_ENERGY"},
    {UIId::ShowAwards, "UI_SHOW_AWARDS"},
    {UIId::ShowGetProp, "UI_SHOW_GET_PROP"},
    {UIId::ShowPropChange, "UI_SHOW_PROP_CHANGE"},
};

// An opaque top widget: the utilities only hand it back to the hooks.
UITopWidget* FakeWidget() {
    // The static gives a stable address that is not null. There is no widget behind it, so the
    // pointer may be passed on and compared but never followed.
    static int token = 0;
    return reinterpret_cast<UITopWidget*>(&token);
}

// Replaces the offer and display screens with bare test screens on a fixed clock, and records the
// pop-up texts and shop-scroll events the utilities send. Tests open LevelUp, BuyEnergy and others
// from their own templates.
class GameUtilScreensTest : public UiFixture {
protected:
    // The templates and the hook are prepared in the constructor so that they are in place before
    // SetUp starts the interface. The capture copies the base class's hook before the assignment
    // replaces it; without that copy the interface's own registrations would be lost.
    GameUtilScreensTest() {
        // The interface's own registrations run first; the test screens take the offer screens over after them.
        beforeFirstFrame = [base = beforeFirstFrame](Engine::Context& ctx) {
            // The base hook may be empty, and calling an empty std::function throws.
            if (base) base(ctx);
            for (const OfferScreen& s : kOfferScreens)
                UIControllers::Register<TestCtrl>(s.id);
        };
        for (const OfferScreen& s : kOfferScreens) {
            // The folder holds links to the shipped templates: drop the link, never write through it.
            std::filesystem::remove(TemplatePath(s.id));
            // Writes the smallest template the manager can open: a rect stretched over its parent,
            // a canvas and the test view. The file name and the name inside both come from
            // templateName, so UI_BUY goes to templates/UI_BUY.json. The temporary stream closes
            // at the end of the statement, so the file is complete before anything reads it.
            std::ofstream(TemplatePath(s.id)) << R"({"name": ")" << s.templateName << R"(",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "TestView"}]})";
        }
    }
    // The registrations are static and would outlast the fixture, so each is set back to null for
    // the tests that follow.
    ~GameUtilScreensTest() override {
        for (const OfferScreen& s : kOfferScreens)
            UIControllers::Register(s.id, nullptr);
    }
    void SetUp() override {
        // Registered here for the base SetUp, and once more from beforeFirstFrame, after the
        // interface has made its own registrations for the same ids.
        for (const OfferScreen& s : kOfferScreens)
            UIControllers::Register<TestCtrl>(s.id);
        UiFixture::SetUp();
        // A fake clock keeps the time under the test's control, so a hide time can be compared
        // exactly with now plus one day. The context takes ownership of it. The clock is swapped
        // before the anchor, the save and the caches are reset, so these resets already run on the
        // fake time.
        auto fake = std::make_unique<Engine::FakeWallClock>();
        fake->Set(GameClock::ToEpochMilliseconds(DateTime::Make(2024, 3, 5, 10, 0, 0)));
        Ctx().wallClock = std::move(fake);
        GameClock::ResetAnchor();
        SaveMgr::Init();
        PlayerDataMgr::ResetCaches();
        ZEventSystem::Regist(ZEventType::OnPopText, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 pops.push_back(ArgAt<PopParam>(args, 0));
                             }));
        // Records the position the shop is asked to scroll to. An event without an argument is
        // recorded as -1 and not mistaken for a real position.
        ZEventSystem::Regist(ZEventType::OnShopLocate, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                                 located.push_back(ArgAt<int>(args, 0, -1));
                             }));
    }
    void TearDown() override {
        // The hooks go first. Many tests let them capture their own locals by reference, and those
        // locals are already gone when TearDown runs, so a hook called during the rest of the
        // shutdown would read dead objects.
        GameUtil::SetHooks({});
        ZEventSystem::Reset();
        PlayerDataMgr::ResetCaches();
        GameClock::ResetAnchor();
        UiFixture::TearDown();
    }

    // Gives the path in the test's own asset folder, or an empty string for an id outside the
    // table. The constructor calls it, so testAssets has to be set by the time the base class is
    // constructed.
    std::string TemplatePath(UIId id) const {
        for (const OfferScreen& s : kOfferScreens)
            if (s.id == id) return (testAssets / "templates" / (std::string(s.templateName) + ".json")).string();
        return {};
    }
    UIMgr& Mgr() { return UIMgr::Instance(); }
    bool IsOpen(UIId id) { return Mgr().IsOpen(id); }
    // The two frames after the close let waiting routines notice it. A popup chain opens its next
    // screen within them, which is why tests check for that screen straight after this call.
    void CloseAndStep(UIId id) {
        ASSERT_TRUE(Mgr().Close(id)) << Logs().Dump();
        StepFrames(2);
    }
    // Moves the mouse to a screen point and runs the frame.
    void PointAt(Vec2 screen) {
        Ctx().input->Script().Move(screen);
        // Plays the scripted move to its end. The further frame lets the interface work with the
        // new position before a query is made.
        RunScript();
        StepFrames(1);
    }
    Vec2 ScreenCentre() { return Ctx().platform->ScreenSize() * 0.5f; }

    std::vector<PopParam> pops;
    std::vector<int> located;
};

// --- queries ---

TEST_F(GameUtilScreensTest, ScreenPointsGoThroughTheCanvasCamera) {
    // The picker returns null when the panel is missing, and the query then has to report failure.
    const GetUIRectDelegate panel = [](UIViewBase& view) {
        Engine::Node* child = view.GetNode()->Find("panel_img");
        return child ? child->Get<Engine::UiRect>() : nullptr;
    };
    // The point starts away from zero, so the check for {0, 0} below proves that a failed query
    // clears it and does not leave the old value.
    Vec2 point{1, 1};
    // No view yet: nothing to measure.
    EXPECT_EQ(GameUtil::GetScreenRect(UIId::LevelUp, panel), nullptr);
    EXPECT_FALSE(GameUtil::GetScreenPoint(UIId::LevelUp, panel, point));
    EXPECT_EQ(point, (Vec2{0, 0}));

    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    StepFrames(2);
    Engine::UiRect* rect = GameUtil::GetScreenRect(UIId::LevelUp, panel);
    ASSERT_NE(rect, nullptr);
    // The shipped canvas sits straight on the screen: interface world units are pixels.
    ASSERT_EQ(Root().UICamera(), nullptr);
    ASSERT_TRUE(GameUtil::GetScreenPoint(UIId::LevelUp, panel, point));
    // The panel is centred in the template, so its point must be the middle of the screen, within
    // half a pixel.
    EXPECT_NEAR(point.x, ScreenCentre().x, 0.5f);
    EXPECT_NEAR(point.y, ScreenCentre().y, 0.5f);

    // Seen through the interface camera, the point goes through that camera.
    Engine::Camera* camera = Root().GetNode()->Find("Camera")->Get<Engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // A camera of world units rather than the view root's fit to the pixels.
    camera->SetOrthoSize(6.4f);
    // From here the canvas is drawn through the camera, and world units and pixels no longer
    // match. The frames after it let the canvas take up the new layout.
    Root().GetNode()->Get<Engine::Canvas>()->SetCamera(camera);
    StepFrames(2);
    ASSERT_EQ(Root().UICamera(), camera);
    // Moves the panel off the centre, where a wrong projection could still give the right point.
    // Refresh applies the move at once, so the world position read below is already the new one.
    rect->SetAnchorPos({100, -50});
    rect->Refresh();
    ASSERT_TRUE(GameUtil::GetScreenPoint(UIId::LevelUp, panel, point));
    // The expected point is projected by hand with the same camera, independently of the utility.
    const Engine::Vec3 want = camera->WorldToScreen(rect->GetNode()->WorldPosition());
    EXPECT_NEAR(point.x, want.x, 1e-3f);
    EXPECT_NEAR(point.y, want.y, 1e-3f);
    EXPECT_GT(point.x, ScreenCentre().x + 10) << "right of the centre in interface units is right on the screen";
    EXPECT_NE(point, (Vec2{rect->GetNode()->WorldPosition().x, rect->GetNode()->WorldPosition().y}))
        << "world units are no longer pixels";

    // A picker that finds nothing, and none at all.
    EXPECT_FALSE(GameUtil::GetScreenPoint(
        UIId::LevelUp, [](UIViewBase&) { return nullptr; }, point));
    // The successful query above left a real point here, so the zero shows that it was cleared
    // again.
    EXPECT_EQ(point, (Vec2{0, 0}));
    // An empty delegate is accepted and simply fails; neither failure may log an error, as the
    // next line checks.
    EXPECT_FALSE(GameUtil::GetScreenPoint(UIId::LevelUp, {}, point));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameUtilScreensTest, PointerOverTheInterface) {
    // The pointer is placed before any screen opens, so the first two answers cannot come from a
    // screen left under it.
    PointAt(ScreenCentre());
    EXPECT_FALSE(GameUtil::IsPointerOverUI()) << "no screen is open";
    EXPECT_FALSE(GameUtil::IsPointerOverLayers());

    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    StepFrames(2);
    PointAt(ScreenCentre());
    EXPECT_TRUE(GameUtil::IsPointerOverUI());
    EXPECT_TRUE(GameUtil::IsPointerOverLayers()) << "the screen's view is on the UI render layer";

    // A corner of the screen, outside the 500 x 400 panel.
    PointAt({2, 2});
    // The screen is still open. Both queries look at what lies under the pointer, not at whether a
    // screen is shown.
    EXPECT_FALSE(GameUtil::IsPointerOverUI());
    EXPECT_FALSE(GameUtil::IsPointerOverLayers());
}

TEST_F(GameUtilScreensTest, WaitsEndWhenTheirScreensHaveClosed) {
    // No controller: at once.
    RoutineTask* none = RoutineTask::Get()->Run(GameUtil::WaitWhileOpen(UIId::None));
    // No frame has been stepped since Run, so the wait must have ended inside that call.
    EXPECT_FALSE(none->IsRunning());
    // A closed screen: at once.
    RoutineTask* closed = RoutineTask::Get()->Run(GameUtil::WaitWhileOpen(UIId::LevelUp));
    EXPECT_FALSE(closed->IsRunning());

    ASSERT_TRUE(Mgr().Open(UIId::LevelUp));
    ASSERT_TRUE(Mgr().Open(UIId::BuyEnergy));
    StepFrames(1);
    RoutineTask* one = RoutineTask::Get()->Run(GameUtil::WaitWhileOpen(UIId::LevelUp));
    // Waits on the first id together with the whole list, so it ends only when both LevelUp and
    // BuyEnergy have closed.
    RoutineTask* any = RoutineTask::Get()->Run(GameUtil::WaitWhileAnyOpen(UIId::LevelUp, {UIId::BuyEnergy}));
    // A few idle frames show that the waits really hold while their screens are open.
    StepFrames(3);
    EXPECT_TRUE(one->IsRunning());
    EXPECT_TRUE(any->IsRunning());

    CloseAndStep(UIId::LevelUp);
    EXPECT_FALSE(one->IsRunning());
    // The two tasks part here: LevelUp alone releases the first, while the second is held by the
    // list.
    EXPECT_TRUE(any->IsRunning()) << "BuyEnergy is still open";
    CloseAndStep(UIId::BuyEnergy);
    EXPECT_FALSE(any->IsRunning());
}

// --- pop-up chains ---

TEST_F(GameUtilScreensTest, APopupChainShowsOneScreenAfterTheOther) {
    // The stop condition reads this flag by reference, so the second half of the test can change
    // the outcome without writing a new condition.
    bool stopAfterBuyEnergy = true;
    std::vector<UIId> opened;
    // Builds a step's action: note the id, then open the screen. The id is captured by value
    // because each step needs its own; the list is shared, so it shows the order in which the
    // steps ran.
    const auto open = [&opened, this](UIId id) {
        return [&opened, this, id] {
            opened.push_back(id);
            Mgr().Open(id);
        };
    };
    // A step holds its screen, the action that opens it, an optional list of further screens to
    // wait for, and a stop condition asked when the step is over. An empty condition means the
    // chain goes on.
    std::vector<PopupStep> steps = {
        {UIId::None, [&opened] { opened.push_back(UIId::None); }, std::nullopt, {}},
        {UIId::LevelUp, open(UIId::LevelUp), std::nullopt, [] { return false; }},
        {UIId::BuyEnergy, open(UIId::BuyEnergy), std::vector<UIId>{UIId::ShowAwards},
         [&stopAfterBuyEnergy] { return stopAfterBuyEnergy; }},
        {UIId::EntityInfo, open(UIId::EntityInfo), std::nullopt, {}},
    };
    RoutineTask* chain = RoutineTask::Get()->Run(GameUtil::RunPopupChain(std::move(steps)));
    StepFrames(2);
    // The step with UIId::None is skipped whole: its action is not run either, or None would stand
    // first in the list.
    EXPECT_EQ(opened, (std::vector<UIId>{UIId::LevelUp})) << "a step without screen is skipped";

    CloseAndStep(UIId::LevelUp);
    // LevelUp's condition returned false, so the chain went on to the next step within the two
    // frames after the close.
    EXPECT_EQ(opened, (std::vector<UIId>{UIId::LevelUp, UIId::BuyEnergy}));
    // The awards screen opened over it keeps the chain waiting after BuyEnergy has closed.
    ASSERT_TRUE(Mgr().Open(UIId::ShowAwards));
    // BuyEnergy's step lists ShowAwards, so closing BuyEnergy alone does not finish it.
    CloseAndStep(UIId::BuyEnergy);
    EXPECT_TRUE(chain->IsRunning());
    CloseAndStep(UIId::ShowAwards);
    EXPECT_FALSE(chain->IsRunning()) << "BuyEnergy's stop condition ends the chain";
    EXPECT_FALSE(IsOpen(UIId::EntityInfo));

    // Without the stop, the chain goes on to its last step and ends after it.
    stopAfterBuyEnergy = false;
    opened.clear();
    std::vector<PopupStep> again = {
        {UIId::BuyEnergy, open(UIId::BuyEnergy), std::nullopt, [&stopAfterBuyEnergy] { return stopAfterBuyEnergy; }},
        {UIId::EntityInfo, open(UIId::EntityInfo), std::nullopt, {}},
    };
    // No frame is stepped before the close below, so the first screen has to open inside Run
    // itself.
    chain = RoutineTask::Get()->Run(GameUtil::RunPopupChain(std::move(again)));
    CloseAndStep(UIId::BuyEnergy);
    EXPECT_TRUE(IsOpen(UIId::EntityInfo));
    CloseAndStep(UIId::EntityInfo);
    EXPECT_FALSE(chain->IsRunning());
}

// --- out of diamonds ---

TEST_F(GameUtilScreensTest, NotEnoughDiamondsWithNoGiftLeftOpensTheBuyScreen) {
    SaveMgr::SetBool(Key::DiamondGiftHasBuy, true);
    // The beginner gift is unlocked on purpose: what rules it out is the hook saying that nothing
    // is left, not a missing unlock. The diamond gift is ruled out as already bought, which leaves
    // only the buy screen.
    SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
    GameUtil::Hooks hooks;
    hooks.hasNewbieGiftLeft = [] { return false; }; // the beginner group is sold out
    GameUtil::SetHooks(hooks);
    // Sets the last touch point, where the text about missing diamonds must appear.
    PointAt({120, 340});

    GameUtil::OnNotEnoughDiamonds();
    ASSERT_TRUE(IsOpen(UIId::Buy));
    const EventArgs& args = Ctrl(UIId::Buy)->lastArgs;
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(ArgAt<int>(args, 0), 5) << "BuyFailed";
    EXPECT_EQ(ArgAt<int>(args, 1), 1) << "the diamond group";
    EXPECT_FALSE(IsOpen(UIId::DiamondGift));
    EXPECT_FALSE(IsOpen(UIId::NewbieGift));
    ASSERT_EQ(pops.size(), 1u);
    // The event carries a text key with its localise flag set, not a finished sentence.
    EXPECT_EQ(pops[0].text, "NotEnoughGems");
    EXPECT_TRUE(pops[0].localise);
    EXPECT_EQ(pops[0].screenPos, (Vec2{120, 340})) << "at the last touch point";
    EXPECT_TRUE(located.empty());

    // Short of diamonds again while the buy screen is open: it scrolls to the gift packs.
    StepFrames(2);
    GameUtil::OnNotEnoughDiamonds();
    // The open buy screen is sent a scroll event and is not opened a second time. The text pops up
    // again all the same, so two are recorded.
    EXPECT_EQ(located, (std::vector<int>{12}));
    EXPECT_EQ(pops.size(), 2u);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameUtilScreensTest, NotEnoughDiamondsPopsTheDiamondGiftThenTheBeginnerGift) {
    SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
    GameUtil::Hooks hooks;
    hooks.hasNewbieGiftLeft = [] { return true; };
    GameUtil::SetHooks(hooks);

    GameUtil::OnNotEnoughDiamonds();
    ASSERT_TRUE(IsOpen(UIId::DiamondGift));
    EXPECT_EQ(ArgAt<int>(Ctrl(UIId::DiamondGift)->lastArgs, 0), static_cast<int>(OfferSource::Pop));
    // The gift's pop is saved as a flag and a counter. The flag is what keeps the gift out of the
    // second call further down.
    EXPECT_TRUE(SaveMgr::GetBool(Key::DiamondGiftHasPoped));
    EXPECT_EQ(SaveMgr::GetInt(Key::DiamondGiftPopTimes), 1);
    // One offer at a time: the beginner gift waits until the diamond gift has closed, and the buy
    // screen stays shut while a gift can be offered.
    EXPECT_FALSE(IsOpen(UIId::NewbieGift));
    EXPECT_FALSE(IsOpen(UIId::Buy));
    EXPECT_EQ(pops.size(), 1u);
    StepFrames(2);

    CloseAndStep(UIId::DiamondGift);
    ASSERT_TRUE(IsOpen(UIId::NewbieGift));
    EXPECT_EQ(ArgAt<int>(Ctrl(UIId::NewbieGift)->lastArgs, 0), static_cast<int>(OfferSource::Pop));
    // Popping the beginner gift also sets its hide time, so the offer has an end that lies after
    // the current time.
    EXPECT_GT(SaveMgr::GetDateTime(Key::NewbieGiftHideTime), GameClock::DeviceUtcNow()) << "its window started";
    CloseAndStep(UIId::NewbieGift);

    // The diamond gift has popped today: only the beginner gift is offered.
    GameUtil::OnNotEnoughDiamonds();
    // The diamond gift drops out of the chain, so the beginner gift becomes its first step and is
    // open as soon as the call returns.
    EXPECT_FALSE(IsOpen(UIId::DiamondGift));
    EXPECT_TRUE(IsOpen(UIId::NewbieGift));
}

TEST_F(GameUtilScreensTest, BuyingTheDiamondGiftEndsTheChain) {
    SaveMgr::SetInt(Key::UnlockNewbieGift, 1);
    GameUtil::Hooks hooks;
    hooks.hasNewbieGiftLeft = [] { return true; };
    GameUtil::SetHooks(hooks);

    GameUtil::OnNotEnoughDiamonds();
    ASSERT_TRUE(IsOpen(UIId::DiamondGift));
    StepFrames(2);
    // The purchase: the gift screen closes and the awards screen shows what was bought.
    GameUtil::SetDiamondGiftBought();
    // The awards screen opens before the gift closes. In the other order the chain would find
    // nothing left to wait for and finish the step early.
    ASSERT_TRUE(Mgr().Open(UIId::ShowAwards));
    CloseAndStep(UIId::DiamondGift);
    EXPECT_FALSE(IsOpen(UIId::NewbieGift)) << "the chain waits for the awards screen";
    CloseAndStep(UIId::ShowAwards);
    // With the awards closed too, the step's stop condition is asked. The purchase marked above
    // makes it true, so the beginner gift is not offered.
    EXPECT_FALSE(IsOpen(UIId::NewbieGift)) << "the diamond gift was bought";
}

TEST_F(GameUtilScreensTest, AGiftScreenThatCannotOpenDoesNotUseUpAPop) {
    // Without its template the screen cannot open, although its controller is registered.
    fs::remove(TemplatePath(UIId::DiamondGift));
    GameUtil::OnNotEnoughDiamonds();
    StepFrames(2);
    EXPECT_EQ(WarningsWith("uiid DiamondGift is not in this build yet"), 1);
    // The flag and the counter are written only after a successful opening, so the player can
    // still get this offer later.
    EXPECT_FALSE(SaveMgr::GetBool(Key::DiamondGiftHasPoped));
    EXPECT_EQ(SaveMgr::GetInt(Key::DiamondGiftPopTimes), 0);
    // The text about missing diamonds does not depend on the offer and is shown anyway.
    EXPECT_EQ(pops.size(), 1u);
}

// --- out of energy ---

TEST_F(GameUtilScreensTest, OutOfEnergyOffersEnergyThenTheBeginnerGift) {
    // This one record is both the product on offer and the one booked as bought later. They have
    // to match, because the chain recognises the purchase by this product's lifetime count.
    ShopProductData energy;
    energy.Type = static_cast<int>(ShopProductType::Prop);
    energy.ID = static_cast<int>(ResourceType::Energy);
    energy.Lv = 0;
    bool newbieLeft = true;
    GameUtil::Hooks hooks;
    // Answers only to the name the utilities are expected to ask for. Any other name gives no
    // offer, and the chain below would then stop after the energy screen.
    hooks.energyProduct = [&energy](std::string_view name) -> std::optional<ShopOffer> {
        if (name != "EnergyProduct") return std::nullopt;
        return ShopOffer{energy, 10};
    };
    // Both hooks read the same flag, so they cannot contradict each other about the beginner
    // group.
    hooks.hasNewbieGiftLeft = [&newbieLeft] { return newbieLeft; };
    hooks.newbieGiftSoldOut = [&newbieLeft] { return !newbieLeft; };
    GameUtil::SetHooks(hooks);

    GameUtil::OnNotEnoughEnergy();
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    EXPECT_TRUE(Ctrl(UIId::PopEnergy)->lastArgs.empty());
    StepFrames(2);
    CloseAndStep(UIId::PopEnergy);
    ASSERT_TRUE(IsOpen(UIId::NewbieGift)) << "no energy was bought: the beginner gift follows";
    CloseAndStep(UIId::NewbieGift);

    // Energy bought while its offer is open: the chain ends with it.
    GameUtil::OnNotEnoughEnergy();
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    StepFrames(2);
    // The purchase is booked while the offer is still open, because the chain compares the count
    // when the screen has closed. Booked after the close, it would come too late to stop the
    // beginner gift.
    PlayerDataMgr::AddLifetimeBuy(energy);
    CloseAndStep(UIId::PopEnergy);
    EXPECT_FALSE(IsOpen(UIId::NewbieGift));

    // A free (or missing) energy product: the energy offer alone, even with beginner gifts left.
    hooks.energyProduct = [&energy](std::string_view) -> std::optional<ShopOffer> { return ShopOffer{energy, 0}; };
    // Only the energy hook has changed. A price of 0 leaves the beginner gift out, though the
    // other hooks still say that some are left.
    GameUtil::SetHooks(hooks);
    GameUtil::OnNotEnoughEnergy();
    ASSERT_TRUE(IsOpen(UIId::PopEnergy));
    StepFrames(2);
    CloseAndStep(UIId::PopEnergy);
    EXPECT_FALSE(IsOpen(UIId::NewbieGift));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameUtilScreensTest, TheLimitedBoosterGiftPopsUntilBought) {
    GameUtil::PopLimitedBoosterGift();
    ASSERT_TRUE(IsOpen(UIId::LimitedBoosterGift));
    EXPECT_EQ(ArgAt<int>(Ctrl(UIId::LimitedBoosterGift)->lastArgs, 0), static_cast<int>(OfferSource::Pop));
    const DateTime hide = SaveMgr::GetDateTime(Key::LimitedBoosterGiftHideTime);
    // The window lasts one day from the pop. The exact comparison works because the fake clock
    // stands at a set time.
    EXPECT_EQ(hide, GameClock::DeviceUtcNow().AddDays(1));
    EXPECT_TRUE(GameUtil::IsLimitedBoosterGiftVisible());
    StepFrames(2);
    CloseAndStep(UIId::LimitedBoosterGift);

    // Within its window a second pop does not extend it; once bought it no longer pops.
    GameUtil::PopLimitedBoosterGift();
    // The hide time is the one saved by the first pop, so repeated pops cannot keep the offer
    // alive.
    EXPECT_EQ(SaveMgr::GetDateTime(Key::LimitedBoosterGiftHideTime), hide);
    StepFrames(2);
    CloseAndStep(UIId::LimitedBoosterGift);
    GameUtil::SetLimitedBoosterGiftBought();
    GameUtil::PopLimitedBoosterGift();
    // The window is still running here; the purchase alone stops the pop.
    EXPECT_FALSE(IsOpen(UIId::LimitedBoosterGift));
}

// --- displays ---

TEST_F(GameUtilScreensTest, PropChangesShowOverTheTopWidgetOfTheScreenInFront) {
    ASSERT_TRUE(Mgr().Open(UIId::Game));
    StepFrames(2);
    // A real bar under the board screen's view: the change shows over its coin anchor.
    Engine::Node* bar = Ctx().templates->Spawn("UI_TOP_WIDGET", View(UIId::Game)->GetNode());
    ASSERT_NE(bar, nullptr);
    UITopWidget* widget = bar->Get<UITopWidget>();
    ASSERT_NE(widget, nullptr);
    // The anchor for coins inside the bar; the change has to appear at this block, not at the
    // bar's own position.
    Engine::UiRect* block = widget->GetChangeAnchor(ResourceType::Money);
    ASSERT_NE(block, nullptr);
    // Moves the bar to an uneven place, so that a point taken from the screen's centre or the
    // bar's default spot would not match.
    bar->Get<Engine::UiRect>()->SetAnchorPos({-200, 300});
    StepFrames(1);

    std::vector<UIId> askedFor;
    struct Change {
        Vec2 at;
        ResourceType resource;
        int amount;
    };
    std::vector<Change> shown;
    GameUtil::Hooks hooks;
    // Records which screen's widget is asked for and gives the same bar for each, so the choice of
    // screen is visible only in askedFor.
    hooks.topWidgetOf = [&askedFor, widget](UIId screen) {
        askedFor.push_back(screen);
        return widget;
    };
    hooks.presentPropChange = [&shown](Vec2 at, ResourceType resource, int amount) {
        shown.push_back({at, resource, amount});
    };
    GameUtil::SetHooks(hooks);

    GameUtil::ShowPropChange(ResourceType::Money, 25);
    ASSERT_EQ(shown.size(), 1u);
    Vec2 want;
    // The expected point is taken from the anchor block itself, through the same conversion the
    // tests use for taps.
    ASSERT_TRUE(GameUtil::ScreenPointOf(block, want));
    EXPECT_EQ(shown[0].at, want);
    EXPECT_EQ(shown[0].resource, ResourceType::Money);
    EXPECT_EQ(shown[0].amount, 25);
    EXPECT_TRUE(IsOpen(UIId::ShowPropChange));
    // The board screen is the one in front, and it is asked exactly once for the change.
    EXPECT_EQ(askedFor, (std::vector<UIId>{UIId::Game}));

    // A resource the widget has no anchor for shows nothing.
    GameUtil::ShowPropChange(ResourceType::Exp, 3);
    // Exp has no anchor on the bar, so the call ends before the presentation hook and the count
    // stays at one.
    EXPECT_EQ(shown.size(), 1u);

    // The top widget: of the map screen first, else of the board screen.
    askedFor.clear();
    EXPECT_EQ(GameUtil::GetTopWidget(), widget);
    ASSERT_TRUE(Mgr().Open(UIId::Main));
    EXPECT_EQ(GameUtil::GetTopWidget(), widget);
    // One question per call: the board while the map was closed, then the map once it was open,
    // though the board is open as well. The other screen is not asked in between.
    EXPECT_EQ(askedFor, (std::vector<UIId>{UIId::Game, UIId::Main}));
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameUtilScreensTest, TheGotPropPresentationShowsTheChangeAtItsPoint) {
    std::vector<ShowGetPropParam> presented;
    std::vector<Vec2> changes;
    GameUtil::Hooks hooks;
    // Records the gift and returns no flight. The change must then still be shown, at the point
    // given in the parameter.
    hooks.presentGetProp = [&presented](const ShowGetPropParam& p) -> PropFlight* {
        presented.push_back(p);
        return nullptr;
    };
    hooks.presentPropChange = [&changes](Vec2 at, ResourceType, int) { changes.push_back(at); };
    GameUtil::SetHooks(hooks);

    ShowGetPropParam param;
    param.resource = ResourceType::Diamond;
    param.amount = 5;
    param.screenPos = {300, 400};
    GameUtil::ShowGetProp(param);
    EXPECT_TRUE(IsOpen(UIId::ShowGetProp));
    EXPECT_TRUE(IsOpen(UIId::ShowPropChange));
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(presented[0].amount, 5);
    // The change appears at the gift's own screen point; no top widget hook is set in this test.
    EXPECT_EQ(changes, (std::vector<Vec2>{{300, 400}}));

    // Both screens stay open: the next gift goes to them without opening again.
    StepFrames(2);
    // The same parameter may be shown again. Each call presents the gift and the change once more.
    GameUtil::ShowGetProp(param);
    EXPECT_EQ(presented.size(), 2u);
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameUtilScreensTest, WithoutTheirTemplatesTheDisplaysChangeNothing) {
    fs::remove(TemplatePath(UIId::ShowGetProp));
    fs::remove(TemplatePath(UIId::ShowPropChange));
    ASSERT_TRUE(Mgr().Open(UIId::Game));
    int asked = 0;
    GameUtil::Hooks hooks;
    // Counts the questions for a widget. The fake pointer is returned only if someone asks, and
    // the test expects nobody to, since the missing display screen has to be noticed first.
    hooks.topWidgetOf = [&asked](UIId) {
        ++asked;
        return FakeWidget();
    };
    GameUtil::SetHooks(hooks);
    // Connects the property changes to the display, so the AddProp below runs through it as it
    // would in play.
    GameUtil::Install();

    // The props' display hook stays silent: it runs on every change of a resource.
    PropMgr::Instance().SetProp(PropType::Money, 100);
    // Takes 10 from 100 and leaves 90, the base for the amounts checked further down.
    ASSERT_TRUE(PropMgr::Instance().AddProp(PropType::Money, -10, PropChangeReason::None, false, false));
    GameUtil::ShowPropChange(ResourceType::Diamond, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(WarningsWith("not in this build yet"), 0);

    // Asked for directly, they log the manager's line and show nothing; a reward not yet paid is paid at once,
    // one already paid (shown) is not paid again.
    ShowGetPropParam param;
    param.resource = ResourceType::Money;
    param.amount = 3;
    EXPECT_EQ(GameUtil::ShowGetProp(param), nullptr);
    EXPECT_FALSE(IsOpen(UIId::ShowGetProp));
    EXPECT_FALSE(IsOpen(UIId::ShowPropChange));
    // The count was 0 a moment ago, so both warnings come from the single direct call above.
    EXPECT_EQ(WarningsWith("not in this build yet"), 2);
    // 90 plus the 3 of this reward gives 93. With no presentation to pay it out later, the amount
    // has to be added during the call.
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 93);
    // Marks the reward as paid already; a second payment would give 96.
    param.shown = true;
    EXPECT_EQ(GameUtil::ShowGetProp(param), nullptr);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), 93);
    // Install put this hook into PropMgr. The fixture's TearDown clears only the hooks of
    // GameUtil, so it is removed here.
    PropMgr::SetShowPropChangeHook({});
}

// --- awards ---

struct FakeProduct {
    // The conversion is a template that reads record and count from whatever product type it is
    // given, so these two fields are enough and no real shop product is needed.
    ShopProductData record;
    int count = 0;
};

TEST(GameUtilAwards, ProductsToAwardInfos) {
    // The count beside the record is the amount awarded: 500 coins, not the 3 stored as the
    // record's last value.
    FakeProduct coins{{static_cast<int>(ShopProductType::Prop), static_cast<int>(ResourceType::Money), 0, {}, 3}, 500};
    FakeProduct item{{static_cast<int>(ShopProductType::Entity), 1203, 4, std::string("Box"), 0}, 2};
    // The list holds pointers, and a null stands for a product that is absent. The remaining
    // products keep their order, so the item moves from place 2 to place 1.
    const std::vector<FakeProduct*> products = {&coins, nullptr, &item};
    const std::vector<ShowAwardInfo> awards = GameUtil::ProductsToAwardInfos(products);
    ASSERT_EQ(awards.size(), 2u) << "absent products are skipped";
    EXPECT_EQ(awards[0].kind, ShopProductType::Prop);
    EXPECT_EQ(awards[0].id, static_cast<int>(ResourceType::Money));
    EXPECT_EQ(awards[0].count, 500);
    EXPECT_EQ(awards[1].kind, ShopProductType::Entity);
    EXPECT_EQ(awards[1].id, 1203);
    // The level comes from the record's third value, while the count of 2 comes from beside the
    // record.
    EXPECT_EQ(awards[1].level, 4);
    EXPECT_EQ(awards[1].count, 2);
    EXPECT_EQ(awards[1].privilege, nullptr);
}

} // namespace
} // namespace Game::Testing
