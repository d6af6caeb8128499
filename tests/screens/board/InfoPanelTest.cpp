// The item information panel over a real board: which actions it offers for an item's state, what they charge
// and record, and the results of the rewarded videos.
#include "board/components/MergeBoxComponent.h"
#include "board/components/MergeBubbleComponent.h"
#include "core/ParticleMgr.h"
#include "core/Variant.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "screens/board/UIGameInfoPanel.h"
#include "screens/board/UIGameScreenParts.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"
#include "systems/services/AttributionTable.h"
#include "systems/services/InterstitialPolicy.h"
#include "tests/screens/board/ConfirmFixture.h"
#include "ui/UIBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

using Paths = InfoPanelPaths;

// The panel on a canvas of its own, with the board screen's part that matters here: selections of the board
// reach the panel as they reach the board screen.
class InfoPanelTest : public ConfirmFixture {
protected:
    // The setup goes from the ground up: item prices first, then a canvas with a 270 high band at
    // its bottom, the panel's nodes inside that band, a 5 x 5 board, and last the panel over those
    // nodes. Selecting nothing at the end gives each test the same start, the empty text, which
    // NothingSelectedShowsTheEmptyText checks before it touches anything.
    void SetUp() override {
        ConfirmFixture::SetUp();
        // Priced bubbles (the first bubbles are free below level 7), and plain level 1 bubbles offer a video.
        SaveMgr::SetInt(PlayerDataKey::CurLevel, 10);
        SaveMgr::SetDateTime(PlayerDataKey::FirstOpenTime, GameClock::Now());
        // Entry 0 is the plain chain, so this is the item that Place(PlainChain, 1, ...) and
        // Restore(PlainChain, 1, ...) make. The tests depend on these numbers: a sale adds 3
        // coins, unlocking costs 4 diamonds and opening the bubble costs 7. Changing one here
        // changes the sums expected below.
        auto* plain1 = config->Items->mutable_list(0)->mutable_group(1);
        plain1->mutable_bubblecomp()->set_cost(7);
        plain1->mutable_bubblecomp()->set_ad(true);
        plain1->mutable_bubblecomp()->set_time(60);
        plain1->set_price(3);
        plain1->set_unlockcost(4);
        // Entry 9 is the box chain, which AFreeSpeedUpChargesNothingAndIsRecordedForItsGenerator
        // asserts before relying on it. The cost belongs to the locked box among the item states.
        config->Items->mutable_list(9)->mutable_group(0)->set_unlockcost(6);
        // Only level 2 gets the long text. The scrolling test compares it with level 0, whose
        // description has to stay short enough to fit the window.
        config->Items->mutable_list(0)->mutable_group(2)->set_desc(LongDesc);
        // Edits of the item lists are followed by this call before the next item is placed; the
        // tests that change the configuration themselves repeat it for the same reason.
        config->InvalidateItemIndex();

        nlohmann::json canvas = nlohmann::json::parse(R"({"name": "PanelCanvas",
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
            "components": [{"type": "Canvas"}],
            "children": [{"name": "bottom_rect",
                "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeOffset": [0, 270]}}]})");
        Engine::Node* holder = Ctx().templates->SpawnJson(canvas, scene->Root(), "info panel test");
        ASSERT_NE(holder, nullptr);
        info = Ctx().templates->Spawn("UI_GAME_INFO_PANEL", holder->Find("bottom_rect"));
        ASSERT_NE(info, nullptr);
        parts.owner = holder->Get<Engine::Canvas>();

        ASSERT_NE(LoadBoard(5, 5), nullptr);
        panel = std::make_unique<UIGameInfoPanel>(parts, info);
        panel->WireButtons();
        panel->RefreshTexts();
        panel->SelectEntity(nullptr);
        // The fixture itself is the key of this registration, and TearDown has to pass the same
        // key to take it back. The handler uses the panel without a check, so it may only be
        // registered while the panel exists.
        ZEventSystem::Regist(ZEventType::OnShowEntityInfo, this, ZeventHandler::For(this, [this](const EventArgs& a) {
                                 panel->SelectEntity(ArgAt<MergeEntity*>(a, 0));
                             }));

        InterstitialPolicy::Instance().Reset();
        InterstitialPolicy::Instance().Init();
        AnalyticsMgr::AdvertHooks adverts;
        // The hook reads the member at the time of the call, so a test can make a video ready or
        // unready halfway through and see the change at its next Frame.
        adverts.rewardedReady = [this] { return videoReady; };
        // Showing a video is only counted here and never leads to a result. Tests deliver the
        // outcome themselves with OnVideoSpeedUpDone or OnVideoBubbleDone.
        adverts.showRewarded = [this] { ++videoShows; };
        AnalyticsMgr::SetAdvertHooks(std::move(adverts));
        AnalyticsMgr::CurVideoType = VideoAdType::None;
        AnalyticsMgr::VideoTargetEntityId.clear();
        AttributionTable::Reset();
        // Tokens are turned back into event names before they are stored, so that Count can look
        // for readable names.
        AttributionLogger::Instance().SetSendHook(
            [this](const std::string& token) { attribution.push_back(AttributionTable::GetName(token)); });
    }

    // The order matters: the handler goes before the panel it calls, and the panel goes before the
    // base class takes down what lies beneath it. The hooks capture this fixture, so they are
    // replaced with empty ones before it is destroyed; otherwise the managers, which outlive a
    // test, would call into a dead object.
    void TearDown() override {
        ZEventSystem::Unregist(ZEventType::OnShowEntityInfo, this);
        panel.reset();
        AttributionLogger::Instance().SetSendHook({});
        AttributionTable::Reset();
        AnalyticsMgr::SetAdvertHooks({});
        AnalyticsMgr::VideoTargetEntityId.clear();
        InterstitialPolicy::Instance().Reset();
        ConfirmFixture::TearDown();
    }

    // What the board screen's tick does every frame.
    void Frame() {
        panel->RefreshCooldownText(true);
        panel->RefreshUseTimeText();
    }

    // The selection is made on the board manager and not on the panel, so it takes the whole way
    // through OnShowEntityInfo and the handler from SetUp. A null item ends only this helper with
    // a failure; the calling test goes on.
    void Select(MergeEntity* item) {
        ASSERT_NE(item, nullptr);
        MergeGameMgr::Instance().Select(item);
        Frame();
    }

    // A path that matches no node is a failure of its own and does not pass for hidden, so a
    // mistyped or renamed path cannot satisfy an EXPECT_FALSE. Activity is asked for the whole
    // tree: a button under a hidden parent counts as not shown.
    bool Shown(std::string_view path) {
        Engine::Node* node = info->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->IsActiveInTree();
    }

    // The actions offered now, by element name.
    std::vector<std::string> Offered() {
        // The order of this table is the order of the names in the result, and tests compare whole
        // vectors. A bubble with a video is therefore expected as bubble_btn_rect and then ad_btn,
        // and one extra visible part is enough to fail a comparison.
        static constexpr std::string_view parts[] = {Paths::UndoSellBtn,  Paths::UnlockRect,      Paths::SellBtn,
                                                     Paths::CdBtn,        Paths::CdAdBtn,         Paths::SkipBubbleBtn,
                                                     Paths::BubbleRect,   Paths::AdBtn,           Paths::BoxRect,
                                                     Paths::UseTimesRect, Paths::BoosterTimeRect, Paths::UseTimeRect};
        // Only the part after the last slash is kept: "a/b/sell_btn" gives "sell_btn". Without a
        // slash, rfind returns npos, adding 1 wraps it to 0, and the whole path is the name.
        std::vector<std::string> names;
        for (std::string_view path : parts)
            if (Shown(path)) names.emplace_back(path.substr(path.rfind('/') + 1));
        return names;
    }

    // The tap is emitted straight on the button, with no pointer and no test of visibility, so a
    // hidden button can be pressed too. AnItemThatLeavesTheBoardIsForgotten makes use of that. The
    // frame afterwards brings the panel up to date before the test looks at it.
    void Press(std::string_view path) {
        Engine::Node* node = info->Find(path);
        ASSERT_NE(node, nullptr) << path;
        auto* button = node->Get<Engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onTap.Emit();
        Frame();
    }

    // A missing node or label gives an empty string and no failure, so compare the result with a
    // text that is not empty.
    std::string Text(std::string_view path) {
        Engine::Node* node = info->Find(path);
        return node && node->Get<Engine::Label>() ? node->Get<Engine::Label>()->Text() : std::string();
    }

    int Count(std::string_view name) const {
        return static_cast<int>(std::count(attribution.begin(), attribution.end(), name));
    }

    // An item restored from a record on the cell (x, y).
    MergeEntity* Restore(int id, int level, int x, int y, bool disabled) {
        // The Disable flag of the record is what makes the item locked. The Guid is built from the
        // cell, for example "restored-1-0" for (1, 0), so items restored on different cells of one
        // board cannot clash.
        MergeEntityData data;
        data.EntityId = id;
        data.EntityLv = level;
        data.Disable = disabled;
        data.Guid = "restored-" + std::to_string(x) + "-" + std::to_string(y);
        MergeGrid* grid = MergeGameMgr::Instance().Grid();
        return grid->RestoreEntity(data, grid->GetCell(x, y));
    }

    // A box that has started opening (a 120 s countdown).
    MergeEntity* OpeningBox(int x, int y) {
        MergeEntity* box = Place(BoxChain, 0, x, y);
        if (box) box->TapBox();
        return box;
    }

    static constexpr const char* LongDesc =
        "A long description of this item that runs over many lines of the panel, far more than fit into the two "
        "lines the panel shows at once, so that the player scrolls through it to read the end of it.";

    UIGameScreenParts parts;
    Engine::Node* info = nullptr;
    std::unique_ptr<UIGameInfoPanel> panel;
    bool videoReady = false;
    int videoShows = 0;
    std::vector<std::string> attribution;
};

using Offer = std::vector<std::string>;

TEST_F(InfoPanelTest, NothingSelectedShowsTheEmptyText) {
    EXPECT_FALSE(Shown(Paths::TotalContent));
    EXPECT_TRUE(Shown(Paths::EmptyDesc));
    Select(Place(PlainChain, 0, 0, 0));
    EXPECT_TRUE(Shown(Paths::TotalContent));
    EXPECT_FALSE(Shown(Paths::EmptyDesc));
    MergeGameMgr::Instance().Select(nullptr);
    EXPECT_FALSE(Shown(Paths::TotalContent));
}

// Each case has a cell of its own because the items of earlier cases stay on the board. The items
// are made by functions, so each one appears only when its turn comes, right before it is
// selected.
TEST_F(InfoPanelTest, TheActionsFollowTheItemsState) {
    struct Case {
        const char* what;
        std::function<MergeEntity*()> make;
        Offer offer;
    };
    const Case cases[] = {
        {"a plain item sells", [&] { return Place(PlainChain, 1, 0, 0); }, Offer{"sell_btn"}},
        {"a locked item only unlocks", [&] { return Restore(PlainChain, 1, 1, 0, true); }, Offer{"unlock_btn_rect"}},
        {"a locked box does not open", [&] { return Restore(BoxChain, 0, 2, 0, true); }, Offer{"unlock_btn_rect"}},
        {"a closed box opens", [&] { return Place(BoxChain, 0, 3, 0); }, Offer{"box_btn_rect"}},
        {"an opening box speeds up", [&] { return OpeningBox(4, 0); }, Offer{"cd_btn"}},
        {"a bubble opens for diamonds", [&] { return Place(PlainChain, 1, 0, 1, true); }, Offer{"bubble_btn_rect"}},
        {"scissors count their uses", [&] { return Place(ScissorsChain, 0, 1, 1); }, Offer{"use_times_rect"}},
        {"a booster counts its time", [&] { return Place(BoosterChain, 0, 2, 1); }, Offer{"booster_time_rect"}},
        {"a timed item counts down", [&] { return Place(TimerChain, 0, 3, 1); }, Offer{"use_time_rect"}},
    };
    for (const Case& c : cases) {
        Select(c.make());
        EXPECT_EQ(Offered(), c.offer) << c.what;
    }
}

TEST_F(InfoPanelTest, PartsAreLaidOutFromTheRightEdge) {
    MergeEntity* box = OpeningBox(0, 0);
    Select(box);
    auto* cd = info->Find(Paths::CdBtn)->Get<Engine::UiRect>();
    EXPECT_FLOAT_EQ(cd->AnchorPos().x, -10.0f);
    // The name and the description keep out of the buttons' way.
    auto* content = info->Find(Paths::Content)->Get<Engine::UiRect>();
    // The description gets what remains of the content's width after its own left offset, the 10
    // margin at the right edge, the button and a gap of 5. With a content of 600, an offset of 100
    // and a button of 150 that is 600 - 100 - 165 = 335.
    auto* desc = info->Find(Paths::DescScroll)->Get<Engine::UiRect>();
    EXPECT_FLOAT_EQ(desc->Size().x, content->Size().x - desc->AnchorPos().x - (10 + cd->Size().x + 5));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. What follows the colon is not compared.
    EXPECT_EQ(Text(Paths::Desc).rfind("SpeedUpAndTime:", 0), 0u) << Text(Paths::Desc);
}

TEST_F(InfoPanelTest, TheNameCarriesTheLevelInItsOwnStyle) {
    // Keys without a text of their own come back unchanged, which is how the name "Leaf" reaches
    // the label as it is. The bubble suffix wraps the name first and the styled level follows it.
    // Levels count from 0 in the configuration and from 1 on the panel, so level 1 reads Lv.2.
    UIText::SetSource([](std::string_view key) {
        if (key == "EntityLevelDesc") return std::string("Lv.{0}");
        if (key == "BubbleNameSubfix") return std::string("{0} (Bubble)");
        return std::string(key);
    });
    auto* plain = config->Items->mutable_list(0);
    plain->mutable_group(1)->set_name("Leaf");
    config->InvalidateItemIndex();
    Select(Place(PlainChain, 1, 0, 0, true));
    EXPECT_EQ(Text(Paths::Name),
              R"(Leaf (Bubble) <font="font_en SDF" material="font_en SDF - normal-green">Lv.2</font>)");
}

TEST_F(InfoPanelTest, AnEmptyNameKeepsAUsableScale) {
    // With every text empty the name has no width. A scale found by dividing by that width would
    // be infinite or not a number, and would spoil the layout of the node, so the result has to be
    // finite and between 0 and 1.
    UIText::SetSource([](std::string_view) { return std::string(); });
    Select(Place(PlainChain, 0, 0, 0));
    const Engine::Vec3 scale = info->Find(Paths::Name)->LocalScale();
    EXPECT_TRUE(std::isfinite(scale.x)) << scale.x;
    EXPECT_GE(scale.x, 0.0f);
    EXPECT_LE(scale.x, 1.0f);
}

TEST_F(InfoPanelTest, OnlyADescriptionTallerThanItsWindowScrolls) {
    auto* scroll = info->Find(Paths::DescScroll)->Get<Engine::ScrollView>();
    // The long text makes the label taller than 48 while the window around it keeps that height;
    // the difference is what there is to scroll.
    Select(Place(PlainChain, 2, 0, 0));
    EXPECT_TRUE(scroll->Vertical());
    EXPECT_GT(info->Find(Paths::Desc)->Get<Engine::UiRect>()->Size().y, 48.0f);
    EXPECT_FLOAT_EQ(info->Find(Paths::DescScroll)->Get<Engine::UiRect>()->Size().y, 48.0f);

    // Going from the long item to a short one checks that scrolling is switched off again and that
    // the label returns to exactly the height of the window.
    Select(Place(PlainChain, 0, 1, 0));
    EXPECT_FALSE(scroll->Vertical());
    EXPECT_FLOAT_EQ(info->Find(Paths::Desc)->Get<Engine::UiRect>()->Size().y, 48.0f);
}

TEST_F(InfoPanelTest, AfterASaleOnlyTheUndoIsOffered) {
    const int coins = PropMgr::Instance().GetProp(PropType::Money);
    MergeEntity* item = Place(PlainChain, 1, 0, 0);
    Select(item);
    Press(Paths::SellBtn);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), coins + 3);
    EXPECT_TRUE(panel->AfterSell());
    EXPECT_EQ(Offered(), Offer{"undo_sell_btn"});
    // The sold item is no longer the selection, and the panel drops items that have left the
    // board. A further frame shows that this does not take the undo away.
    Frame();
    EXPECT_EQ(Offered(), Offer{"undo_sell_btn"});

    Press(Paths::UndoSellBtn);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Money), coins);
    // The undo brings back the very same object, not a new item of the same kind, so pointers to
    // it stay valid across sale and undo.
    EXPECT_EQ(At(0, 0), item);
    EXPECT_FALSE(panel->AfterSell());
    EXPECT_EQ(Offered(), Offer{"sell_btn"});
}

// The item an undo puts back is the selection again, on its own cell or on one near it; one that goes into the
// cache for want of a free cell is not, and the panel forgets it.
TEST_F(InfoPanelTest, UndoingASaleSelectsTheItemItPutsBack) {
    struct Case {
        const char* what;
        int fill; // cells taken after the sale, row by row from (0, 0)
        bool onBoard;
    };
    const Case cases[] = {
        {"its own cell", 0, true},
        {"its cell taken: a cell near it", 1, true},
        {"the board full: into the cache", 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeGameMgr& mgr = MergeGameMgr::Instance();
        MergeEntity* item = Place(PlainChain, 1, 0, 0);
        ASSERT_NE(item, nullptr);
        Select(item);
        Press(Paths::SellBtn);
        ASSERT_TRUE(panel->AfterSell());
        EXPECT_EQ(mgr.SelectedEntity(), nullptr);
        // The index runs along the rows of the 5 x 5 board: 0 is (0, 0), 7 is (2, 1). One item
        // therefore takes just the sold item's cell, and 25 leave no cell free.
        for (int i = 0; i < c.fill; ++i)
            ASSERT_NE(Place(PlainChain, 0, i % 5, i / 5), nullptr);
        Press(Paths::UndoSellBtn);
        EXPECT_EQ(mgr.SoldEntity(), nullptr);
        EXPECT_FALSE(panel->AfterSell());
        if (c.onBoard) {
            ASSERT_NE(item->Cell(), nullptr);
            EXPECT_EQ(mgr.SelectedEntity(), item);
            EXPECT_EQ(panel->SelectedEntity(), item);
            EXPECT_EQ(Offered(), Offer{"sell_btn"});
        } else {
            // The item still exists in the cache, so it may be asked for its cell, and having none
            // is what tells this case from the others.
            EXPECT_EQ(item->Cell(), nullptr);
            EXPECT_EQ(mgr.SelectedEntity(), nullptr);
            EXPECT_EQ(panel->SelectedEntity(), nullptr);
            EXPECT_TRUE(Shown(Paths::EmptyDesc));
        }
        // A clean board for the next case.
        mgr.Select(nullptr);
        MergeGrid* grid = mgr.Grid();
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if (MergeEntity* left = At(x, y)) left->Destroy(false);
        RunFor(0.5);
        // The next case depends on this: its item goes on (0, 0) and its fill may need all of the
        // other cells.
        ASSERT_EQ(grid->CountFreeCells(), 25);
    }
}

TEST_F(InfoPanelTest, AnUndoThatCannotBePaidKeepsTheUndo) {
    Select(Place(PlainChain, 1, 0, 0));
    Press(Paths::SellBtn);
    // The sale has just paid 3 coins. Taking all money away leaves nothing to give them back with,
    // so the undo must be refused, the cell stays empty and the offer remains.
    PropMgr::Instance().SetProp(PropType::Money, 0);
    Press(Paths::UndoSellBtn);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(Offered(), Offer{"undo_sell_btn"});
}

TEST_F(InfoPanelTest, AGeneratorIsSoldOnlyAfterTheQuestion) {
    // A generator can be sold once a higher one of its chain stands on the board.
    Place(GeneratorChain, 1, 1, 0);
    auto* generator = config->Items->mutable_list(1)->mutable_group(0);
    generator->set_price(5);
    config->InvalidateItemIndex();
    MergeEntity* item = Place(GeneratorChain, 0, 0, 0);
    Select(item);
    ASSERT_EQ(Offered(), Offer{"sell_btn"});
    Press(Paths::SellBtn);
    RunFor(0.5);
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::SellConfirm));
    EXPECT_EQ(At(0, 0), item);
    // The button has only opened the question, and the item is still in its place. Calling
    // SellSelected directly takes the place of a confirming answer.
    panel->SellSelected();
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(Offered(), Offer{"undo_sell_btn"});
}

TEST_F(InfoPanelTest, ADiamondSpeedUpChargesAndFinishesTheCooldown) {
    PropMgr::Instance().SetProp(PropType::Diamond, 100);
    MergeEntity* box = OpeningBox(0, 0);
    Select(box);
    const int price = box->GetSpeedUpPrice();
    ASSERT_GT(price, 0);
    EXPECT_EQ(Text(Paths::CdPrice), std::to_string(price));
    EXPECT_TRUE(Shown(Paths::CdPrice));
    EXPECT_FALSE(Shown(Paths::CdFree));
    Press(Paths::CdBtn);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 100 - price);
    float remaining = 0, full = 0;
    box->GetCountdown(remaining, full);
    EXPECT_EQ(remaining, 0.0f);
    EXPECT_EQ(Count("2_diamond_bug_CD_act"), 1);
    // A paid speed-up must not use up the free one that a generator may have.
    EXPECT_FALSE(PlayerDataMgr::HasUsedFreeClearCd(BoxChain, 0));
}

TEST_F(InfoPanelTest, AFreeSpeedUpChargesNothingAndIsRecordedForItsGenerator) {
    config->Items->mutable_list(9)->mutable_group(0)->mutable_creatorcomp()->set_firstfreeclearcd(true);
    ASSERT_EQ(config->Items->list(9).id(), BoxChain);
    config->InvalidateItemIndex();
    // With no diamonds at all, an attempt to charge could not succeed. The finished cooldown
    // together with the closed Buy screen shows that the free way was taken.
    PropMgr::Instance().SetProp(PropType::Diamond, 0);
    MergeEntity* box = OpeningBox(0, 0);
    Select(box);
    EXPECT_TRUE(Shown(Paths::CdFree));
    EXPECT_FALSE(Shown(Paths::CdPrice));
    EXPECT_FALSE(Shown(Paths::CdCurrency));
    Press(Paths::CdBtn);
    float remaining = 0, full = 0;
    box->GetCountdown(remaining, full);
    EXPECT_EQ(remaining, 0.0f);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 0);
    EXPECT_TRUE(PlayerDataMgr::HasUsedFreeClearCd(BoxChain, 0));
    EXPECT_EQ(Count("2_diamond_bug_CD_act"), 0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Buy));
}

TEST_F(InfoPanelTest, ARefusedDiamondChargeChangesNothing) {
    PropMgr::Instance().SetProp(PropType::Diamond, 1);
    MergeEntity* box = OpeningBox(0, 0);
    MergeEntity* locked = Restore(PlainChain, 1, 1, 0, true);
    MergeEntity* bubble = Place(PlainChain, 1, 2, 0, true);
    // The Guid is kept because opening a bubble can put another object in its place. Looking it up
    // on the grid first proves that the old object is still there before the pointer is used
    // again.
    const std::string bubbleGuid = bubble->Guid();

    Select(box);
    float before = 0, after = 0, full = 0;
    box->GetCountdown(before, full);
    Press(Paths::CdBtn);
    box->GetCountdown(after, full);
    EXPECT_GT(after, 0.0f);

    Select(locked);
    Press(Paths::UnlockBtn);
    EXPECT_TRUE(locked->IsDisabled());

    Select(bubble);
    Press(Paths::BubbleBtn);
    EXPECT_EQ(MergeGameMgr::Instance().Grid()->FindEntityByGuid(bubbleGuid), bubble);
    EXPECT_TRUE(bubble->InBubble());

    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 1);
    // Neither count can be negative, so a sum of 0 means that neither purchase was recorded.
    EXPECT_EQ(Count("2_diamond_bug_CD_act") + Count("2_diamond_buy_bubble_act"), 0);
}

TEST_F(InfoPanelTest, PaidUnlockAndBubbleActOnTheItem) {
    PropMgr::Instance().SetProp(PropType::Diamond, 100);
    MergeEntity* locked = Restore(PlainChain, 1, 1, 0, true);
    Select(locked);
    Press(Paths::UnlockBtn);
    EXPECT_FALSE(locked->IsDisabled());
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), 100 - locked->Config()->unlockcost());

    // The balance is read again after the unlock: 100 - 4 leaves 96, and the bubble then takes it
    // to 89.
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    Select(Place(PlainChain, 1, 2, 0, true));
    Press(Paths::BubbleBtn);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds - 7);
    // The cell is asked anew for what came out of the bubble, and no pointer to the bubble is
    // kept.
    ASSERT_NE(At(2, 0), nullptr);
    EXPECT_FALSE(At(2, 0)->InBubble());
    EXPECT_EQ(Count("2_diamond_buy_bubble_act"), 1);
}

TEST_F(InfoPanelTest, AReadySpeedUpVideoReplacesTheDiamondButton) {
    videoReady = true;
    MergeEntity* box = OpeningBox(0, 0);
    Select(box);
    EXPECT_EQ(Offered(), Offer{"cd_ad_btn"});
    // Nothing is selected again between these changes. The frame refresh alone has to swap the two
    // buttons, since a video can become ready or lapse while the item stays selected.
    videoReady = false;
    Frame();
    EXPECT_EQ(Offered(), Offer{"cd_btn"});
    videoReady = true;
    Frame();
    EXPECT_EQ(Offered(), Offer{"cd_ad_btn"});

    Press(Paths::CdAdBtn);
    EXPECT_EQ(videoShows, 1);
    EXPECT_EQ(AnalyticsMgr::CurVideoType, VideoAdType::openbox);
    EXPECT_EQ(AnalyticsMgr::VideoTargetEntityId, box->Guid());
    float remaining = 0, full = 0;
    box->GetCountdown(remaining, full);
    ASSERT_GT(remaining, 0.0f);
    // Starting the video leaves the countdown running; only this result ends it. The box is found
    // through the Guid stored when the button was pressed.
    panel->OnVideoSpeedUpDone();
    box->GetCountdown(remaining, full);
    EXPECT_EQ(remaining, 0.0f);
}

TEST_F(InfoPanelTest, TheBubbleVideoIsAnnouncedOnlyWhenTheItemIsSelected) {
    videoReady = true;
    MergeEntity* bubble = Place(PlainChain, 1, 0, 0, true);
    Select(bubble);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Offered(), (Offer{"bubble_btn_rect", "ad_btn"}));
    for (int i = 0; i < 5; ++i)
        Frame();
    // Select has already run one frame and five more follow, yet the count stays at 1: showing the
    // button again on a refresh is not a new impression.
    EXPECT_EQ(Count("2_blast_bubble_video_button_imp"), 1);

    Press(Paths::AdBtn);
    EXPECT_EQ(Count("2_blast_bubble_video_button_click"), 1);
    EXPECT_EQ(AnalyticsMgr::CurVideoType, VideoAdType::blast);
    // The bubble is held from the press until the video's result arrives. A cancelled video has to
    // release it, which the next test checks.
    EXPECT_TRUE(bubble->BubbleComp()->IsHeld());
}

TEST_F(InfoPanelTest, BubbleVideoResultsAreCountedEvenWhenCancelled) {
    struct Case {
        const char* what;
        bool broken;
        bool inBubbleAfter;
    };
    const Case cases[] = {{"a cancelled video leaves the bubble", false, true},
                          {"a finished video breaks it", true, false}};
    // The cancelled bubble stays on its cell, so the next case moves one column on.
    int x = 0;
    for (const Case& c : cases) {
        videoReady = true;
        MergeEntity* bubble = Place(PlainChain, 1, x, 0, true);
        Select(bubble);
        Press(Paths::AdBtn);
        const int before = SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes);
        panel->OnVideoBubbleDone(c.broken);
        EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes), before + 1) << c.what;
        ASSERT_NE(At(x, 0), nullptr) << c.what;
        EXPECT_EQ(At(x, 0)->InBubble(), c.inBubbleAfter) << c.what;
        if (c.inBubbleAfter) {
            EXPECT_FALSE(At(x, 0)->BubbleComp()->IsHeld()) << c.what;
        }
        ++x;
    }
    // An item that is gone changes nothing but the count.
    AnalyticsMgr::VideoTargetEntityId = "gone";
    // The stored Guid matches no item now. Both results must cope with that, and just the bubble's
    // result adds to the count, hence + 1 for the two calls.
    const int before = SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes);
    panel->OnVideoBubbleDone(false);
    panel->OnVideoSpeedUpDone();
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::VideoBreakBubbleTimes), before + 1);
}

TEST_F(InfoPanelTest, AFreeBubbleIsCountedAndOpened) {
    // SetUp's level 10 makes bubbles cost diamonds. Level 1 is below 7, so this one is free
    // although its configuration still says 7.
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 1);
    Select(Place(PlainChain, 1, 0, 0, true));
    EXPECT_TRUE(Shown(Paths::BubbleFree));
    EXPECT_FALSE(Shown(Paths::BubblePrice));
    Press(Paths::BubbleBtn);
    EXPECT_EQ(SaveMgr::GetInt(PlayerDataKey::FreeBreakBubbleUseTimes), 1);
    ASSERT_NE(At(0, 0), nullptr);
    EXPECT_FALSE(At(0, 0)->InBubble());
    // The released item is the new selection.
    EXPECT_EQ(panel->SelectedEntity(), At(0, 0));
}

// Not only the panel's buttons open bubbles (an advert's reward, a guide step): whoever buys it open, the item
// that comes out is the selection, the panel shows it, and the burst plays on its cell.
TEST_F(InfoPanelTest, ABubbleBoughtOpenElsewhereSelectsWhatCameOutAndBursts) {
    // Finds the bursts that are playing now. Destroyed or inactive children are passed over, so an
    // effect that has finished is not counted, and a missing particle root gives an empty list.
    const auto bursts = [] {
        std::vector<Engine::Node*> found;
        Engine::Node* root = MergeGameMgr::Instance().Grid()->ParticleRoot();
        for (int i = 0; root && i < root->ChildCount(); ++i)
            if (Engine::Node* child = root->Child(i);
                child->Name() == "EFFECT_BUBBLE_BROKEN" && !child->IsDestroyed() && child->IsActiveSelf())
                found.push_back(child);
        return found;
    };
    // Another item is selected first, so the selection found at the end can only come from the
    // opening of the bubble.
    Select(Place(PlainChain, 0, 0, 0));
    MergeEntity* bubble = Place(PlainChain, 1, 3, 2, true);
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(bubble->BubbleComp()->BuyOpen(bubble));
    Frame();
    MergeEntity* released = At(3, 2);
    ASSERT_NE(released, nullptr);
    EXPECT_FALSE(released->InBubble());
    EXPECT_EQ(MergeGameMgr::Instance().SelectedEntity(), released);
    EXPECT_EQ(panel->SelectedEntity(), released);
    EXPECT_EQ(Offered(), Offer{"sell_btn"});
    const std::vector<Engine::Node*> played = bursts();
    ASSERT_EQ(played.size(), 1u);
    const Engine::Vec2 cell = released->Cell()->Position();
    EXPECT_FLOAT_EQ(played[0]->LocalPosition().x, cell.x);
    EXPECT_FLOAT_EQ(played[0]->LocalPosition().y, cell.y);
    RunFor(4.5);
    EXPECT_TRUE(bursts().empty()) << "the burst is gone after its lifetime";
    EXPECT_EQ(ParticleMgr::Instance().PooledCount(PrefabName::EFFECT_BUBBLE_BROKEN), 1) << "back in its pool";
}

TEST_F(InfoPanelTest, AnItemThatLeavesTheBoardIsForgotten) {
    MergeEntity* item = Place(PlainChain, 0, 0, 0);
    // The item is given to the panel directly, so the board manager never has it as its selection
    // and has no change to report when it goes.
    panel->SelectEntity(item);
    Frame();
    ASSERT_TRUE(Shown(Paths::TotalContent));
    // Gone without the board telling the panel (the panel is told of selections only).
    item->Destroy(false);
    // The frame refresh has to find out by itself that the item is gone.
    Frame();
    EXPECT_EQ(panel->SelectedEntity(), nullptr);
    EXPECT_FALSE(Shown(Paths::TotalContent));
    // Buttons of a panel without a selection do nothing.
    Press(Paths::SellBtn);
    // No expectation follows: the test passes when both taps, which reach the buttons although
    // they are hidden, return without using the forgotten item.
    Press(Paths::CdBtn);
}

} // namespace
} // namespace Game::Testing
