// The gift pack screens in the whole game, through the real input path and the sandbox store: the beginner pack,
// the diamond gift and the limited booster pack are each sold once (a refusal or a cancel changes nothing and
// the screen stays; the contents survive a restart), a success that arrives after the screen closed is still
// delivered once, and a pack shown by two screens is delivered once. The limited booster pack pops from the
// board's last use of the limited booster or card. The day's gift is shown from a group of the test's own. The
// award tiles: amounts, icon scales and the information button. Pictures of the four screens in English and
// Chinese go to $MERGE_UI_SHOT_DIR, else ./ui-shots: gift-{newbie,daily,diamond,limited-booster}-{en,zh}.png.
#include "tests/app/SessionFixture.h"
#include "tests/ui/BoundTemplateCheck.h"
#include "tests/ui/UiShooter.h"
#include "tests/systems/SandboxPoints.h"

#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeTouchInput.h"
#include "board/shop/CommodityInfoMgr.h"
#include "board/shop/ShopGroupKinds.h"
#include "board/shop/ShopMgr.h"
#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/platform/NativeMessages.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/map/UIMainView.h"
#include "screens/shop/UIBuyView.h"
#include "screens/shop/UIDailyGiftView.h"
#include "screens/shop/UIDiamondGiftView.h"
#include "screens/shop/UILimitedBoosterGiftView.h"
#include "screens/shop/UINewbieGiftView.h"
#include "screens/shop/UIShopGiftWidgets.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/desktop/SandboxStore.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;
using Key = PlayerDataKey;
using Engine::Vec2;

// The two items of the limited booster pack. The last-use test also drags them on the board as
// tools, so a change to the pack's contents touches both uses.
constexpr int UpgradeCardId = 9708;
constexpr int WindUpClockId = 9710;

// A missing view or label gives "<missing>" and not an empty string, so a check for "", such as
// the one on the daily gift's price, cannot pass because of a wrong path.
std::string TextAt(UIGiftPackView* view, std::string_view path) {
    Engine::Label* label = view ? view->Text(path) : nullptr;
    return label ? std::string(label->Text()) : std::string("<missing>");
}

// False covers three cases: no view, no node at the path, and a node that is inactive itself or
// under an inactive parent.
bool ShownAt(UIGiftPackView* view, std::string_view path) {
    Engine::Node* node = view ? view->Find(path) : nullptr;
    return node && node->IsActiveInTree();
}

// A day's gift of the test's own: the products of `contents`, bought as one pack.
class TestDailyGiftGroup : public GiftShopGroup {
public:
    // The four values go to MakeProduct in this order. The tests fill them by position, as in
    // {Prop, diamond, 0, 40} for 40 diamonds at level 0.
    struct Line {
        ShopProductType type;
        int id;
        int level;
        int count;
    };
    // Static because the shop makes the group by its type, leaving no constructor argument to
    // carry the list. The value outlives a test, so AddDailyGift replaces it on each call.
    static inline std::vector<Line> contents;

    TestDailyGiftGroup() {
        purchaseId = PurchaseProductId::GiftMonday;
        refreshKind = ShopRefreshKind::Static;
        // Shown on the badge as "30%". The daily gift test later sets it to 0 on the live group to
        // see the badge hide.
        discountPercent = 30;
        buyLimit = 1;
    }
    std::string GetTitleKey() const override { return "GiftMondayName"; }
    // The product passed in is ignored: the pack is handed over whole, whichever line was asked
    // for. The purchase is counted in the group's record, and the limit is not checked here, so
    // each call gives the contents again.
    bool Buy(ShopProduct*, bool, ShopBuySource source, bool notify) override {
        GiveAll(source, notify);
        ++record->BuyCount;
        return true;
    }
    // Binds the group to the record it already has, so the purchase count and reset time stay
    // while the products are built again. A change to the static list reaches an existing group
    // only through this.
    void Rebuild() { Bind(*record); }

protected:
    // Reads the static list at the moment of building, one product per line and in the same order,
    // which is also the order the award tiles are checked in.
    void BuildCatalogue() override {
        for (const Line& line : contents)
            AddProduct(MakeProduct(line.type, line.id, line.level, line.count));
    }
};

class GiftPackScreensTest : public SessionFixture<> {
protected:
    GiftPackScreensTest() : SessionFixture("merge-gift-packs") {}
    // The store and the shop are reset before the base class tears the session down. The shop is a
    // singleton, so a test group left in it would still be there for the next test.
    void TearDown() override {
        SandboxStore::Reset();
        // The groups of the tests' own leave the shop with the session.
        ShopMgr::Instance().Reset();
        SessionFixture::TearDown();
    }
    // Hides the base function of the same name, hence the qualified call inside. Each folder is a
    // separate save under the fixture's data directory: a new name starts fresh, and using a name
    // twice in one test reopens what the first session saved.
    BoardScreenSession::Options Options(const std::string& lang = "en", bool pictures = false,
                                        const std::string& folder = "game") const {
        BoardScreenSession::Options o = SessionFixture::Options(lang, pictures);
        o.data = data / folder;
        return o;
    }
    // Null for a screen that is not open, so a caller's null check also proves that the screen is
    // up. The default type is the base shared by the pack screens; other screens name their own
    // view type.
    template <class V = UIGiftPackView> static V* View(UIId screen) {
        return UIMgr::Instance().IsOpen(screen) ? UIMgr::Instance().GetView<V>(screen) : nullptr;
    }
    static bool TapIn(BoardScreenSession& s, UIId screen, std::string_view path) {
        UIGiftPackView* view = View(screen);
        return view && s.TapNode(view->Find(path));
    }
    static int Prop(ResourceType type) { return PropMgr::Instance().GetProp(type); }
    // Counts the cached items with this id, skipping null entries; no cache counts as 0. A new
    // save may already hold some, so most checks compare with a count taken before the purchase.
    static int Cached(int id) {
        const std::vector<MergeEntity*>* cache = MergeGameMgr::Instance().GetCache();
        int n = 0;
        if (cache)
            for (const MergeEntity* item : *cache)
                if (item && item->Id() == id) ++n;
        return n;
    }
    // The beginner pack on offer: the shop makes its group once the free energy is used up.
    static void OfferNewbieGift(BoardScreenSession& s) {
        // Each round takes the free energy products that are not boxes and then refreshes the
        // shop, which is when the beginner group can appear. Ten rounds bound the loop, so a group
        // that never comes shows up as a failed check later and not as a hang. The energy group
        // must already exist, so the session has to be ready.
        ShopMgr& shop = ShopMgr::Instance();
        for (int i = 0; i < 10 && !shop.GetGroup(ShopGroupKind::NewbieShop); ++i) {
            for (ShopProduct* p : shop.GetGroup(ShopGroupKind::Energy)->GetProducts())
                if (!p->IsEnergyBox() && p->GetPrice() == 0)
                    shop.BuyWithCurrency(ShopGroupKind::Energy, p, ShopBuySource::Shop, false);
            shop.RefreshAll();
        }
        // Starts the offer's time limit, which the seven-day countdown check depends on; the two
        // frames let the screens take up the change.
        GameUtil::StartNewbieGiftWindow();
        s.Frames(2);
    }
    // The list is filled before the shop is asked for the group, so it is in place when the
    // catalogue is built.
    static TestDailyGiftGroup* AddDailyGift(std::vector<TestDailyGiftGroup::Line> contents) {
        TestDailyGiftGroup::contents = std::move(contents);
        return ShopMgr::Instance().EnsureGroup<TestDailyGiftGroup>(ShopGroupKind::DailyGift);
    }
    // A fresh item of the id on a free cell of the board.
    static MergeEntity* PutOnBoard(int id, int level, float lockTime = 0) {
        // Returns null when there is no grid or no free cell, so callers assert on the result. A
        // lock time is written only when positive; otherwise the field stays unset in the spawn
        // data.
        MergeGrid* grid = BoardScreenSession::Grid();
        MergeCell* free = grid ? grid->FindCell([](MergeCell* cell) { return cell->IsFree(); }) : nullptr;
        if (!free) return nullptr;
        MergeProto::MergeSpawnInfoConfig spawn;
        spawn.set_id(id);
        spawn.set_lv(level);
        if (lockTime > 0) spawn.set_locktime(lockTime);
        return grid->CreateEntity(spawn, free, EntityCreateReason::Debug);
    }
    // The store reports an order as if it came from the phone's store.
    static void StoreReports(BoardScreenSession& s, PurchaseProductId product, const std::string& order) {
        // The payload carries the store's product id and the order id. Posting it under the
        // sandbox store's listener name takes the same message route as a store answer, and the
        // frames that follow let it be handled.
        const nlohmann::json payload{{"SkuName", GameUtil::GetStoreProductId(product)}, {"OrderID", order}};
        s.Ctx().messages->Post(std::string(SandboxStore::ListenerName), "OnPayOver", payload.dump());
        s.Frames(3);
    }
};

TEST_F(GiftPackScreensTest, TheTemplatesHoldWhatTheirViewsBind) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    for (const UIBoundTemplate& bound : GiftPackTemplates()) {
        SCOPED_TRACE(std::string(bound.templateName));
        // Two different checks: Validate lists problems within the template itself, and
        // ExpectBoundPaths compares the template with the paths its view binds. Each problem is
        // added as a failure of its own, so one run shows them all.
        for (const auto& problem : s.Ctx().templates->Validate(bound.templateName))
            ADD_FAILURE() << problem;
        ExpectBoundPaths(*s.Ctx().templates, bound);
    }
}

TEST_F(GiftPackScreensTest, AnAwardTileShowsItsAmountIconAndInformation) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    ResMgr* res = ResMgr::Instance();
    ASSERT_NE(res, nullptr);
    struct Case {
        const char* name;
        ShopProductType type;
        int id;
        int count;
        // The scale handed to SetProduct; iconScale below is what the icon must end up with.
        float scale;
        std::string amount;
        float iconScale;
        bool info;
    };
    // Resources are drawn at 0.6 of the given scale: 1 gives 0.6 and 1.5 gives 0.9. Items keep the
    // scale as given, so 1.5 stays 1.5. Infinite energy is counted in seconds and shown in
    // minutes: 1800 / 60 is "30m". Only an item with configuration gets the information button.
    const Case cases[] = {
        {"infinite energy in minutes", ShopProductType::Prop, static_cast<int>(ResourceType::InfinityEnergy), 1800, 1,
         "30m", 0.6f, false},
        {"a resource is drawn smaller", ShopProductType::Prop, static_cast<int>(ResourceType::Diamond), 120, 1.5f,
         "120", 0.9f, false},
        {"an item keeps its scale", ShopProductType::Entity, UpgradeCardId, 2, 1.5f, "2", 1.5f, true},
        {"an item without configuration", ShopProductType::Entity, 424242, 1, 1, "1", 1, false},
    };
    // The tiles hang under the front root so that they are drawn on top and the real tap can reach
    // the information button.
    Engine::Node* parent = UIViewRoot::Instance()->FrontRoot()->GetNode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Node* node = res->Spawn(PrefabName::UI_GIFT_AWARD_WIDGET, parent);
        auto* tile = node ? node->Get<UIgiftAwardNodeWidget>() : nullptr;
        ASSERT_NE(tile, nullptr);
        tile->InitAward();
        const auto product = ShopGroup::MakeProduct(c.type, c.id, 0, c.count);
        tile->SetProduct(*product, c.scale);
        s.Frames(2);
        EXPECT_EQ(std::string(tile->GetNode()->Find(GiftAwardPaths::Count)->Get<Engine::Label>()->Text()), c.amount);
        EXPECT_FLOAT_EQ(tile->Icon()->GetNode()->LocalScale().x, c.iconScale);
        EXPECT_EQ(tile->GetNode()->Find(GiftAwardPaths::Info)->IsActiveSelf(), c.info);
        // An item the configuration does not know falls back to the empty sprite and still shows
        // its amount.
        if (c.id == 424242) {
            EXPECT_EQ(tile->Icon()->SpriteId(), res->GetSprite(SpriteName::SPRITE_COMMON_NULL));
        }
        if (c.info) {
            // The information button opens the item's information through the real tap.
            ASSERT_TRUE(s.TapNode(tile->GetNode()->Find(GiftAwardPaths::Info)));
            s.RunFor(0.5);
            EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
            s.CloseScreen(UIId::EntityInfo);
        }
        // Removed before the next case, as every tile is spawned under the same parent and would
        // otherwise lie over the next one.
        node->Destroy();
    }
}

// Each paid pack through the store: refused, cancelled, then bought once; kept across a restart.
TEST_F(GiftPackScreensTest, EachPackIsSoldOnceThroughTheStoreAndKept) {
    struct Case {
        const char* name;
        UIId screen;
        std::string_view buy;
        // What the pack adds, not totals: the checks add these to the amounts read just before the
        // purchase.
        int diamonds;
        int energy;
        std::vector<int> items;
        Key bought;
        bool flag; // the key is a yes/no value
    };
    // The beginner pack's key holds a number that must be exactly 1, so a second delivery counted
    // as 2 fails here as well; the other two keys are plain yes/no values.
    const auto bought = [](const Case& c) {
        return c.flag ? SaveMgr::GetBool(c.bought) : SaveMgr::GetInt(c.bought) == 1;
    };
    const Case cases[] = {
        {"newbie", UIId::NewbieGift, NewbieGiftPaths::Buy, 50, 100, {ShopProduct::EnergyBoxId}, Key::HasBuyNewbieGift, false},
        {"diamond", UIId::DiamondGift, DiamondGiftPaths::Buy, 180, 0, {}, Key::DiamondGiftHasBuy, true},
        {"limited", UIId::LimitedBoosterGift, LimitedBoosterGiftPaths::Buy, 250, 0, {UpgradeCardId, WindUpClockId},
         Key::LimitedBoosterGiftHasBuy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside both sessions because it carries the expected total from the purchase
        // to the restart.
        int diamonds = 0;
        {
            // The inner braces end this session before the next one opens the same folder, and
            // that is the restart. The folder is the case's name, so no pack sees another's
            // purchases.
            BoardScreenSession s(Options("en", false, c.name));
            ASSERT_TRUE(s.Ready());
            if (c.screen == UIId::NewbieGift) OfferNewbieGift(s);
            ASSERT_TRUE(s.OpenScreen(c.screen, Args(OrderSource::Main)));
            // Above the maximum: no energy comes back by itself meanwhile.
            PropMgr::Instance().SetProp(ResourceType::Energy, 500);
            // Read after the screen is open and the energy is set, so only the purchase can
            // explain a difference. For the beginner pack the energy goes from 500 to 600; for the
            // other two it must stay at 500.
            diamonds = Prop(ResourceType::Diamond);
            const int energy = Prop(ResourceType::Energy);
            std::vector<int> cached;
            for (int id : c.items)
                cached.push_back(Cached(id));

            // The store says no; then the player cancels: nothing changes, the screen stays.
            SandboxStore::SetAutoAnswer(false);
            ASSERT_TRUE(TapIn(s, c.screen, c.buy));
            s.Frames(5);
            // With no automatic answer the store's own window stays up until it is tapped. That
            // gives the test time to look at the order while it is still waiting.
            SandboxStore::SetAutoAnswer(std::nullopt);
            ASSERT_TRUE(TapIn(s, c.screen, c.buy));
            ASSERT_TRUE(SandboxStore::IsShowing());
            EXPECT_EQ(AnalyticsMgr::PayOrderSource, OrderSource::Main) << "the purchase carries the opener's place";
            s.Tap(SandboxPoints::Cancel);
            s.Frames(5);
            EXPECT_EQ(Prop(ResourceType::Diamond), diamonds);
            EXPECT_FALSE(bought(c));
            EXPECT_TRUE(UIMgr::Instance().IsOpen(c.screen));
            // Both the refused and the cancelled order must be gone from the pending purchases,
            // not just leave the player's amounts alone.
            EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);

            // Yes: the contents once, the screen closes onto the awards.
            SandboxStore::SetAutoAnswer(true);
            ASSERT_TRUE(TapIn(s, c.screen, c.buy));
            s.RunFor(1);
            // The screen is bought from for the third time here, so this also shows that the
            // earlier refusal and cancel did not block the button or leave contents to be added
            // later.
            EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + c.diamonds);
            EXPECT_EQ(Prop(ResourceType::Energy), energy + c.energy);
            for (std::size_t i = 0; i < c.items.size(); ++i)
                EXPECT_EQ(Cached(c.items[i]), cached[i] + 1) << c.items[i];
            EXPECT_TRUE(bought(c));
            EXPECT_FALSE(UIMgr::Instance().IsOpen(c.screen));
            EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
            // The new total is what the second session must read back from the save.
            diamonds += c.diamonds;
        }
        {
            BoardScreenSession s(Options("en", false, c.name));
            ASSERT_TRUE(s.Ready());
            EXPECT_EQ(Prop(ResourceType::Diamond), diamonds);
            EXPECT_TRUE(bought(c));
            // The counts taken before the purchase belong to the first session and are gone here,
            // so it is enough that the saved cache holds at least one of each item.
            for (int id : c.items)
                EXPECT_GE(Cached(id), 1) << id;
        }
    }
}

TEST_F(GiftPackScreensTest, ASuccessAfterTheScreenClosedIsDeliveredOnce) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // The board's pop-up opens the pack with Pop.
    GameUtil::PopLimitedBoosterGift();
    s.RunFor(0.8);
    // The source is Pop because the board opened the screen and not the player; the order must
    // carry the same source once the store's window is up.
    auto* view = View(UIId::LimitedBoosterGift);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->OpenFrom(), OrderSource::Pop);
    const int diamonds = Prop(ResourceType::Diamond);
    const int cards = Cached(UpgradeCardId);

    // The store's window has to wait, so that the pack's screen can be closed between the order
    // and its success.
    SandboxStore::SetAutoAnswer(std::nullopt);
    ASSERT_TRUE(TapIn(s, UIId::LimitedBoosterGift, LimitedBoosterGiftPaths::Buy));
    ASSERT_TRUE(SandboxStore::IsShowing());
    EXPECT_EQ(AnalyticsMgr::PayOrderSource, OrderSource::Pop);
    // From here on no pack screen is open, so the delivery cannot depend on its view. The tap
    // below lands on the store's window.
    s.CloseScreen(UIId::LimitedBoosterGift);
    ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::LimitedBoosterGift));
    s.Tap(SandboxPoints::Buy);
    s.RunFor(1);
    EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 250);
    EXPECT_EQ(Cached(UpgradeCardId), cards + 1);
    EXPECT_TRUE(SaveMgr::GetBool(Key::LimitedBoosterGiftHasBuy));
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);

    // The store repeats its success: nothing more.
    StoreReports(s, PurchaseProductId::LimitedBoosterGift, "sandbox-1");
    // Still one pack's worth: a second delivery would make it 500 diamonds and two cards.
    EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 250);
    EXPECT_EQ(Cached(UpgradeCardId), cards + 1);
}

TEST_F(GiftPackScreensTest, APackShownByTwoScreensIsDeliveredOnce) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // Raises the level past the beginner levels but never lowers a higher one. Together with the
    // unlocked shop entry this lets the buy screen list the pack.
    SaveMgr::SetInt(Key::CurLevel, std::max(SaveMgr::GetInt(Key::CurLevel), GameUtil::LevelsOfBeginner + 2));
    SaveMgr::SetInt(Key::UnlockShopEntry, 1);
    OfferNewbieGift(s);
    // The beginner pack's own screen, and the buy screen over it listing the same pack.
    ASSERT_TRUE(s.OpenScreen(UIId::NewbieGift, Args(OrderSource::Merge)));
    ASSERT_TRUE(s.OpenScreen(UIId::Buy, Args(PayEnterway::ShopEntry)));
    auto* buy = UIMgr::Instance().GetView<UIBuyView>(UIId::Buy);
    ASSERT_NE(buy, nullptr);
    // The cast gives null if the group is drawn by another kind of widget, and the assertion below
    // covers that along with a hidden one.
    auto* packInList = dynamic_cast<UIShopPackWidget*>(buy->FindGroupWidget(ShopGroupKind::NewbieShop));
    ASSERT_TRUE(packInList && packInList->IsShown());
    // Brings the pack into view first, because the purchase below is a real tap at the button's
    // place on the screen.
    buy->OnShopLocate(ShopGroupKind::NewbieShop);
    s.RunFor(0.5);
    const int diamonds = Prop(ResourceType::Diamond);
    const int energy = Prop(ResourceType::Energy);
    const int boxes = Cached(ShopProduct::EnergyBoxId);

    SandboxStore::SetAutoAnswer(true);
    ASSERT_TRUE(s.TapNode(packInList->Find(ShopGiftGroupPaths::Buy)));
    s.RunFor(1);
    EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 50);
    EXPECT_EQ(Prop(ResourceType::Energy), energy + 100);
    EXPECT_EQ(Cached(ShopProduct::EnergyBoxId), boxes + 1);
    // Counted once although two open screens show the pack; this is the record from which the
    // purchases left are worked out.
    EXPECT_EQ(ShopMgr::Instance().GetGroup(ShopGroupKind::NewbieShop)->Record()->BuyCount, 1);
    // The pack's own screen did not deliver it again; it shows that none is left.
    auto* view = View(UIId::NewbieGift);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::Desc), "0 left");

    // Sold out: the pack's screen starts nothing more.
    s.CloseScreen(UIId::Buy);
    // The awards may still lie over the pack's screen and would take the tap, so they are closed
    // first if they are open.
    if (UIMgr::Instance().IsOpen(UIId::ShowAwards)) s.CloseScreen(UIId::ShowAwards);
    // The store still answers yes by itself from the step above, so an order started by this tap
    // would be paid and change the amounts below.
    ASSERT_TRUE(TapIn(s, UIId::NewbieGift, NewbieGiftPaths::Buy));
    s.RunFor(1);
    EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 50);
    EXPECT_EQ(Cached(ShopProduct::EnergyBoxId), boxes + 1);
}

TEST_F(GiftPackScreensTest, TheNewbieGiftShowsItsPackDiscountBuysLeftAndTimeLeft) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    OfferNewbieGift(s);
    ASSERT_TRUE(s.OpenScreen(UIId::NewbieGift, Args(OrderSource::Merge)));
    auto* view = View(UIId::NewbieGift);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->OpenFrom(), OrderSource::Merge);
    // One tile for each part of the pack: the diamonds, the energy and the energy box.
    ASSERT_EQ(view->AwardNodes().size(), 3u);
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::Title), UIText::Localise("NewbieShopTittle"));
    // Worth five times its price: no "500% off".
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::OffText), "500%\n" + UIText::Localise("GiftMoreValue"));
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::Desc), "1 left");
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::Price), CommodityInfoMgr::Instance().GetDisplayPrice(
                                                          PurchaseProductId::GiftBeginner));
    // Seven days from the offer's start.
    EXPECT_GT(view->SecondsLeft(), 6 * 86400.0);
    EXPECT_EQ(TextAt(view, NewbieGiftPaths::Time), GameUtil::FormatDuration(view->SecondsLeft()));
    // The board takes no touches while the offer is open.
    EXPECT_GT(MergeTouchInput::Instance().BlockCount(), 0);
    // The closing check is relative because something else may be blocking touches too: the screen
    // must give back exactly the one block it took.
    const int blocks = MergeTouchInput::Instance().BlockCount();
    ASSERT_TRUE(TapIn(s, UIId::NewbieGift, NewbieGiftPaths::Close));
    s.RunFor(0.8);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::NewbieGift));
    EXPECT_EQ(MergeTouchInput::Instance().BlockCount(), blocks - 1);
}

TEST_F(GiftPackScreensTest, TheDailyGiftFollowsItsGroupAndDoesNothingWithoutOne) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    // No group: the template's texts, and the buy button starts nothing.
    ASSERT_TRUE(s.OpenScreen(UIId::DailyGift));
    // This pointer is used again after the screen is closed and reopened below, so the test relies
    // on the view being kept and shown again, not made anew.
    auto* view = View(UIId::DailyGift);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->AwardNodes().empty());
    // An empty text from a label that exists; a wrong path would give "<missing>" and fail.
    EXPECT_EQ(TextAt(view, DailyGiftPaths::Price), "");
    ASSERT_TRUE(TapIn(s, UIId::DailyGift, DailyGiftPaths::Buy));
    s.Frames(3);
    EXPECT_FALSE(SandboxStore::IsShowing());
    EXPECT_EQ(AnalyticsMgr::PendingPurchaseCount(), 0u);
    s.CloseScreen(UIId::DailyGift);

    using T = ShopProductType;
    const int diamond = static_cast<int>(ResourceType::Diamond);
    const int energy = static_cast<int>(ResourceType::Energy);
    TestDailyGiftGroup* group = AddDailyGift({{T::Prop, diamond, 0, 40}, {T::Entity, ShopProduct::EnergyBoxId, 0, 1},
                                              {T::Prop, energy, 0, 60}});
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(s.OpenScreen(UIId::DailyGift));
    ASSERT_EQ(view->AwardNodes().size(), 3u);
    EXPECT_EQ(TextAt(view, DailyGiftPaths::Title), UIText::Localise("GiftMondayName"));
    EXPECT_TRUE(ShownAt(view, DailyGiftPaths::Off));
    EXPECT_EQ(TextAt(view, DailyGiftPaths::OffText), "30%\n" + UIText::Localise("Discount"));
    EXPECT_GE(view->SecondsLeft(), 0.0);
    s.CloseScreen(UIId::DailyGift);

    // Two products and no discount: the third tile and the badge hide.
    TestDailyGiftGroup::contents.pop_back();
    // The shortened list alone changes nothing in the group; the rebuild makes the products from
    // it, leaving the diamonds and the energy box.
    group->Rebuild();
    group->discountPercent = 0;
    // The refresh time has passed: the countdown stays at zero.
    group->Record()->ResetTime = 0;
    // Opened again so that the view reads the changed group.
    ASSERT_TRUE(s.OpenScreen(UIId::DailyGift));
    // The number of tiles does not shrink with the contents. The spare one is switched off, so the
    // tile at index 2 exists but is inactive.
    ASSERT_EQ(view->AwardNodes().size(), 3u);
    EXPECT_TRUE(view->AwardNodes()[1]->GetNode()->IsActiveSelf());
    EXPECT_FALSE(view->AwardNodes()[2]->GetNode()->IsActiveSelf());
    EXPECT_FALSE(ShownAt(view, DailyGiftPaths::Off));
    // Longer than a second, so a countdown that ran on past zero would have had time to show a
    // minus sign.
    s.RunFor(1.5);
    EXPECT_GE(view->SecondsLeft(), 0.0);
    EXPECT_EQ(TextAt(view, DailyGiftPaths::Time).find('-'), std::string::npos);

    // The store's answer for the day's gift: the screen closes onto the awards of its own source only.
    ZEventSystem::Dispatch(ZEventType::OnGetShopAwards,
                           Args(group->GetProducts(), ShopBuySource::NewbieGift, 0));
    s.Frames(2);
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::DailyGift)) << "awards of another source";
    ASSERT_TRUE(TapIn(s, UIId::DailyGift, DailyGiftPaths::Buy));
    const int diamonds = Prop(ResourceType::Diamond);
    // Delivers the paid product straight through the shop without waiting for the store's window.
    // It ends in the test group's Buy, which hands over the whole list, 40 diamonds among it.
    ASSERT_TRUE(ShopMgr::Instance().DeliverPaid(PurchaseProductId::GiftMonday));
    s.RunFor(1);
    EXPECT_EQ(Prop(ResourceType::Diamond), diamonds + 40);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::DailyGift));
    EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::ShowAwards));
}

// The last use of the limited booster or card on the board pops the limited booster pack, which starts its day.
TEST_F(GiftPackScreensTest, TheLastUseOfTheLimitedBoosterOrCardPopsTheOffer) {
    struct Case {
        const char* name;
        int tool;
    };
    for (const Case c : {Case{"wind-up clock", WindUpClockId}, Case{"upgrade card", UpgradeCardId}}) {
        SCOPED_TRACE(c.name);
        // A save for each tool, since the first pop starts the offer and would leave the second
        // case with an offer already running.
        BoardScreenSession s(Options("en", false, c.name));
        ASSERT_TRUE(s.Ready());
        MergeGrid* grid = BoardScreenSession::Grid();
        MergeEntity* target = nullptr;
        if (c.tool == WindUpClockId) {
            // Locked far longer than the clock's store of seconds: the one use spends it all.
            MergeCell* taken = grid->FindCell([](MergeCell* cell) { return cell->GetEntity() != nullptr; });
            ASSERT_NE(taken, nullptr);
            // A copy of an item the board already holds, so its id and level are known to be
            // valid. The lock of 360000 seconds is 100 hours.
            target = PutOnBoard(taken->GetEntity()->Id(), taken->GetEntity()->Level(), 360000);
        } else {
            // The card needs a target it can act on: an open cell with an item that is not
            // disabled and accepts the card. Without one the target stays null and the assertion
            // below stops the test.
            MergeCell* cell = grid->FindCell([](MergeCell* cell) {
                MergeEntity* item = cell->GetEntity();
                return cell->IsOpen() && item && !item->IsDisabled() && item->CanTakeUpgradeCard();
            });
            target = cell ? cell->GetEntity() : nullptr;
        }
        ASSERT_NE(target, nullptr);
        // Placed only after the target is chosen, because the search for any occupied cell could
        // otherwise find the tool itself.
        MergeEntity* tool = PutOnBoard(c.tool, 0);
        ASSERT_NE(tool, nullptr);
        // Both cells are read before the drag. The tool is used up by it, so its pointer must not
        // be followed afterwards; the cell stays and can be checked for being empty.
        MergeCell* toolCell = tool->Cell();
        MergeCell* targetCell = target->Cell();
        s.Frames(3);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::LimitedBoosterGift));
        s.Drag(BoardScreenSession::CellPoint(toolCell), BoardScreenSession::CellPoint(targetCell));
        s.RunFor(1);
        EXPECT_EQ(toolCell->GetEntity(), nullptr) << "the tool was used up";
        auto* view = View(UIId::LimitedBoosterGift);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->OpenFrom(), OrderSource::Pop);
        // A day is 86400 seconds; the bound leaves 400 of them for the time the test itself takes.
        EXPECT_GT(view->SecondsLeft(), 86000.0);
        EXPECT_FALSE(TextAt(view, LimitedBoosterGiftPaths::Time).empty());
    }
}

// The board's gift entries open their screens with Merge, the map's gift buttons with Main.
TEST_F(GiftPackScreensTest, TheGiftButtonsOpenTheirScreensWithTheirPlace) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    OfferNewbieGift(s);
    GameUtil::MarkDiamondGiftPopped();
    // Puts the end of the limited offer a day ahead, so the map shows its button without a tool
    // having been used up first.
    SaveMgr::SetDateTime(Key::LimitedBoosterGiftHideTime, GameClock::DeviceUtcNow().AddDays(1));
    ShopMgr::Instance().RefreshAll();
    // Sent by hand so that the entries already on the board look at their groups again and show
    // themselves.
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(ShopGroupKind::NewbieShop));
    ZEventSystem::Dispatch(ZEventType::OnShopRefresh, Args(ShopGroupKind::DiamondGiftShop));
    s.RunFor(1);
    // A failed assertion inside the lambda leaves only the lambda, so the buttons after it are
    // still tried; the trace names the screen concerned. The screen is closed at the end so that
    // it does not cover the next button.
    const auto tapOpens = [&s](Engine::Button* button, UIId screen, OrderSource from) {
        SCOPED_TRACE(std::string(EnumName(screen)));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->GetNode()->IsActiveInTree());
        ASSERT_TRUE(s.TapNode(button->GetNode()));
        s.RunFor(0.8);
        auto* view = View(screen);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->OpenFrom(), from);
        s.CloseScreen(screen);
    };
    UIGameView* board = BoardScreenSession::View();
    ASSERT_NE(board, nullptr);
    // A missing entry is passed on as null and fails the assertion in the lambda instead of
    // crashing here.
    tapOpens(board->NewbieGiftEntry() ? board->NewbieGiftEntry()->Btn() : nullptr, UIId::NewbieGift,
             OrderSource::Merge);
    tapOpens(board->DiamondGiftEntry() ? board->DiamondGiftEntry()->Btn() : nullptr, UIId::DiamondGift,
             OrderSource::Merge);

    ASSERT_TRUE(s.TapMapButton());
    s.RunFor(3);
    auto* map = UIMgr::Instance().GetView<UIMainView>(UIId::Main);
    ASSERT_TRUE(map && UIMgr::Instance().IsOpen(UIId::Main));
    tapOpens(map->NewbieGiftBtn(), UIId::NewbieGift, OrderSource::Main);
    tapOpens(map->DiamondGiftBtn(), UIId::DiamondGift, OrderSource::Main);
    tapOpens(map->LimitBoosterGiftBtn(), UIId::LimitedBoosterGift, OrderSource::Main);
}

// Inherits the helpers and adds the language as a parameter. The tests of the base fixture are not
// run again, since each of them is a class of its own.
class GiftPackShotTest : public GiftPackScreensTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GiftPackShotTest, EachScreenAt720x1280) {
    const std::string lang = GetParam();
    MakeShotDir();
    BoardScreenSession s(Options(lang, true));
    ASSERT_TRUE(s.Ready());
    OfferNewbieGift(s);
    using T = ShopProductType;
    TestDailyGiftGroup* daily = AddDailyGift({{T::Prop, static_cast<int>(ResourceType::Diamond), 0, 40},
                                              {T::Entity, ShopProduct::EnergyBoxId, 0, 1},
                                              {T::Prop, static_cast<int>(ResourceType::Energy), 0, 100}});
    ASSERT_NE(daily, nullptr);
    // The day's gifts have no store price yet: the picture borrows the beginner pack's.
    daily->purchaseId = PurchaseProductId::GiftBeginner;
    // Popping the pack starts its day, so its picture has a running countdown. It is closed again
    // so that the loop below can open all four screens in the same way.
    GameUtil::PopLimitedBoosterGift();
    s.RunFor(0.8);
    s.CloseScreen(UIId::LimitedBoosterGift);
    // The second value becomes part of the file name: "newbie" in English is saved as
    // gift-newbie-en.png.
    const std::pair<UIId, const char*> screens[] = {
        {UIId::NewbieGift, "newbie"},
        {UIId::DailyGift, "daily"},
        {UIId::DiamondGift, "diamond"},
        {UIId::LimitedBoosterGift, "limited-booster"},
    };
    for (const auto& [screen, name] : screens) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.OpenScreen(screen, Args(OrderSource::Main)));
        // Gives the opening time to finish, so the picture shows the screen at rest.
        s.RunFor(1.2);
        // A picture that cannot be saved is reported but does not stop the others; a screen that
        // does not open ends the test.
        EXPECT_TRUE(s.Shot(shots / ("gift-" + std::string(name) + "-" + lang + ".png")));
        s.CloseScreen(screen);
    }
}

// The language becomes the end of each test's name, so one language can be run alone with a
// filter. Such names may hold only letters, digits and underscores, which a new language code has
// to respect.
INSTANTIATE_TEST_SUITE_P(Languages, GiftPackShotTest, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace Game::Testing
