// The bag on the whole game, played through the pointer: an item dragged onto the bag button leaves the board
// and is still in the bag after a restart, and a tap on its slot puts it back on a free cell (it sparkles once
// the bag closes); a bought slot costs the table's diamonds and is still there after a restart, and every
// commit of the store holds the charge together with the new slot; too few diamonds buy nothing and close the bag.
#include "tests/app/SessionFixture.h"
#include "tests/app/InventoryItems.h"

#include "board/MergeEntity.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/PrefStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIInventoryView.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;


// The item information screen as far as the bag needs it: it opens with the arguments it is given.
class EntityInfoStandIn : public UIViewBase {
public:
    void Bind() override {}
    void Unbind() override {}
};
// The argument lists are kept in a static member, so a test can read them without getting hold of
// the controller. They outlive a session and a test, which is why the list must be cleared before
// a test counts its entries.
class EntityInfoStandInCtrl : public UIController<EntityInfoStandIn> {
public:
    static inline std::vector<EventArgs> opened;
    void OnOpen(const EventArgs& args) override { opened.push_back(args); }
};

// The shipped assets with a template for the stand-in: every entry a link to the shipped one, the templates a
// folder of links plus the stand-in's file.
fs::path AssetsWithEntityInfo(const fs::path& at) {
    // Without MERGE_SOURCE_DIR the working directory is taken as the source root, so the test then
    // has to run from there.
    const fs::path shipped = fs::path(std::getenv("MERGE_SOURCE_DIR") ? std::getenv("MERGE_SOURCE_DIR") : ".");
    // Makes the target folder and its templates folder in one go. Both must be there before the
    // loops below can put links into them.
    fs::create_directories(at / "templates");
    // The templates entry is left out because a real folder of that name already stands at the
    // target, and making a link over an existing path throws. For the same reason the target must
    // not hold links from an earlier call.
    for (const auto& entry : fs::directory_iterator(shipped / "assets"))
        if (entry.path().filename() != "templates") fs::create_directory_symlink(entry.path(), at / entry.path().filename());
    // The shipped screen's own template is not linked: the stand-in's file takes its place (writing through a
    // link would overwrite the shipped file).
    for (const auto& entry : fs::directory_iterator(shipped / "assets" / "templates"))
        if (entry.path().filename() != "UI_ENTITY_INFO.json")
            fs::create_symlink(entry.path(), at / "templates" / entry.path().filename());
    std::ofstream(at / "templates" / "UI_ENTITY_INFO.json")
        << R"({"name": "UIEntityInfoStandIn", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeOffset": [0, 0]},
              "components": [{"type": "Canvas"}, {"type": "EntityInfoStandIn"}]})";
    return at;
}

// The helpers are static and reach the running game through its singletons, so each needs a ready
// BoardScreenSession. A restart is played by ending one session's scope and making a second
// session from the same Options().
class InventoryGameTest : public SessionFixture<> {
protected:
    InventoryGameTest() : SessionFixture("merge-inventory-game") {}

    // OpenBag checks the result for null. The other callers use it directly, so they may run only
    // while the bag is open.
    static UIInventoryView* Bag() { return UIMgr::Instance().GetView<UIInventoryView>(UIId::Inventory); }

    // Shows the bag button as the guide's unlock does.
    static void UnlockBag(BoardScreenSession& s) {
        // The saved flag is set before the event goes out, and the frames after it let the board
        // screen react before a test asks for the button's position.
        SaveMgr::SetInt(PlayerDataKey::UnlockInventoryEntry, 1);
        ZEventSystem::Dispatch(ZEventType::OnExcuteGuideAction, Args(std::string("OpenInventory")));
        s.Frames(2);
    }
    static Engine::Vec2 PointOf(Engine::Component* element) {
        Engine::Vec2 point;
        auto* rect = element ? element->GetNode()->Get<Engine::UiRect>() : nullptr;
        // ScreenPointOf serves as a check here: when there is a rect, the point returned below is
        // worked out from the rect's own centre. It is an EXPECT because a fatal assertion needs a
        // function that returns void, so after a failure the caller goes on with the point it
        // gets.
        EXPECT_TRUE(rect && GameUtil::ScreenPointOf(rect, point));
        return rect ? rect->LocalToScreen(rect->LocalRect().Center()) : point;
    }
    static Engine::Vec2 BagPoint() { return PointOf(BoardScreenSession::View()->BagBtn()); }
    // Opens the bag with a tap on the board screen's bag button and waits for its opening.
    static void OpenBag(BoardScreenSession& s) {
        s.Tap(BagPoint());
        s.RunFor(0.5);
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a failure here.
        ASSERT_TRUE(UIMgr::Instance().IsOpen(UIId::Inventory));
        ASSERT_NE(Bag(), nullptr);
    }
    static void CloseBag(BoardScreenSession& s) {
        // This is the button on the bag's own view, not the board's bag button that opened it, so
        // the bag has to be open when this is called.
        s.Tap(PointOf(Bag()->InventoryBtn()));
        s.RunFor(0.6);
        ASSERT_FALSE(UIMgr::Instance().IsOpen(UIId::Inventory));
    }
    static int CountOnBoard(int id, int level) {
        int n = 0;
        BoardScreenSession::Grid()->ForEachCell([&](MergeCell* cell) {
            // Free cells give a null entity and count as nothing. An item in the bag sits in no
            // cell, so storing one lowers this count by one.
            const MergeEntity* item = cell->GetEntity();
            n += item && item->Id() == id && item->Level() == level ? 1 : 0;
        });
        return n;
    }

    // The shown notices with that text.
    static int NoticesShowing(std::string_view text) {
        std::vector<Engine::Label*> labels;
        // With no view root or no ui_notice node the label list stays empty and the result is 0,
        // so a 0 alone does not prove that the notice layer exists.
        if (UIViewRoot* root = UIViewRoot::Instance())
            if (Engine::Node* notices = root->GetNode()->Find("ui_notice")) notices->GetInChildren(labels, false);
        int n = 0;
        for (Engine::Label* label : labels)
            n += label->Text() == text ? 1 : 0;
        return n;
    }
    static int ShownSlots() {
        int n = 0;
        // The bag can hold more slot nodes than it shows, so the node's own active flag decides
        // and not the length of the list. Empty handles are skipped.
        for (const auto& slot : Bag()->SlotNodes())
            n += slot.Get() && slot->GetNode()->IsActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(InventoryGameTest, AnItemDraggedIntoTheBagIsKeptAcrossARestartAndTakenOutOntoAFreeCell) {
    // Plain numbers carry the item over the restart, since an entity pointer from the first
    // session is of no use in the second.
    int id = 0, level = 0, onBoard = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        UnlockBag(s);
        MergeEntity* item = StorableItem();
        ASSERT_NE(item, nullptr);
        id = item->Id();
        level = item->Level();
        // Counted before the drag, because the board may hold several items alike: with three of
        // them the test expects two after the drop and three again after the item is taken out.
        onBoard = CountOnBoard(id, level);
        s.Drag(BoardScreenSession::CellPoint(item->Cell()), BagPoint());
        s.Frames(5);
        const MergeGrid* grid = BoardScreenSession::Grid();
        ASSERT_EQ(grid->Inventory().size(), 1u) << "the drop on the bag button stores the item";
        EXPECT_EQ(grid->Inventory()[0]->Id(), id);
        EXPECT_EQ(CountOnBoard(id, level), onBoard - 1) << "it left the board";
    }

    // The first session has ended with its block, so this one knows the item only from what was
    // saved.
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    MergeGrid* grid = BoardScreenSession::Grid();
    ASSERT_EQ(grid->Inventory().size(), 1u) << "the board's save holds the bag";
    EXPECT_EQ(grid->Inventory()[0]->Id(), id);
    EXPECT_EQ(grid->Inventory()[0]->Level(), level);

    OpenBag(s);
    UIInventoryView* bag = Bag();
    ASSERT_GE(bag->SlotNodes().size(), 5u);
    UIInventoryEntityNodeWidget* slot = bag->SlotNodes()[0].Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->Entity(), grid->Inventory()[0]);
    // Read before the tap, so that the check below sees exactly one cell being filled.
    const int freeCells = grid->CountFreeCells();
    s.Tap(PointOf(slot));
    s.Frames(5);
    EXPECT_TRUE(grid->Inventory().empty());
    EXPECT_EQ(CountOnBoard(id, level), onBoard) << "back on the board";
    EXPECT_EQ(grid->CountFreeCells(), freeCells - 1);
    EXPECT_EQ(slot->Entity(), nullptr) << "the slot is empty at once";
    // The test cannot tell which free cell the item will land on, so it looks for the mark. This
    // has to happen before the bag closes, because closing clears the mark.
    MergeEntity* back = nullptr;
    grid->ForEachCell([&back](MergeCell* cell) {
        if (cell->GetEntity() && cell->GetEntity()->PlacedFromInventory()) back = cell->GetEntity();
    });
    ASSERT_NE(back, nullptr) << "marked until the bag closes";
    CloseBag(s);
    EXPECT_FALSE(back->PlacedFromInventory()) << "the bag's close plays its sparkle and clears the mark";
}

TEST_F(InventoryGameTest, ABoughtSlotCostsTheTablePriceIsCommittedWithTheChargeAndSurvivesARestart) {
    int diamondsAfter = 0;
    {
        BoardScreenSession s(Options());
        ASSERT_TRUE(s.Ready());
        UnlockBag(s);
        // Enough for both purchases, which cost 10 and 15. The balance is read after this, so
        // whatever a new game starts with is part of the baseline.
        PropMgr::Instance().AddProp(PropType::Diamond, 100, PropChangeReason::None, false, false);
        const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
        MergeGrid* grid = BoardScreenSession::Grid();
        ASSERT_EQ(grid->InventorySlots(), 5);

        // What every commit of the store holds: the diamonds and the board file's slot count, as staged when the
        // commit starts (the board stages its file first; this is connected after it).
        struct Staged {
            int diamonds, slots;
        };
        std::vector<Staged> commits;
        Engine::PrefStore& store = *s.Ctx().prefs;
        const std::string boardFile = SaveMgr::GetFilePath("main");
        Engine::Lifetime watch;
        Engine::Subscription sub = store.OnBeforeFlush().Connect(watch.Token(), [&] {
            // Stays -1 when no board file is staged or it has no slot count, and the check further
            // down skips such commits.
            int slots = -1;
            if (auto bytes = store.ReadFile(boardFile)) {
                // The last argument turns exceptions off: text that cannot be parsed gives a
                // discarded value, which is not an object, so the count stays -1 and nothing is
                // thrown inside the store's commit.
                const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
                if (json.is_object() && json.contains("InventorySlots")) slots = json["InventorySlots"].get<int>();
            }
            commits.push_back({store.ReadInt(SaveMgr::KeyName(PlayerDataKey::CurDiamond)), slots});
        });

        OpenBag(s);
        UIInventoryView* bag = Bag();
        ASSERT_NE(bag->BuyWidget(), nullptr);
        EXPECT_EQ(bag->BuyWidget()->Price(), 10);
        s.Tap(PointOf(bag->BuyWidget()->BuyBtn()));
        s.Frames(3);
        EXPECT_EQ(grid->InventorySlots(), 6);
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds - 10);
        EXPECT_EQ(bag->BuyWidget()->Price(), 15) << "the next slot's price";
        s.Tap(PointOf(bag->BuyWidget()->BuyBtn()));
        s.Frames(3);
        EXPECT_EQ(grid->InventorySlots(), 7);
        // Both prices come off the starting balance: 100 diamonds would leave 100 - 10 - 15 = 75.
        diamondsAfter = diamonds - 10 - 15;
        EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamondsAfter);
        // The handler refers to local variables of this block. Once it is disconnected, a later
        // commit neither touches them nor adds to the list checked below.
        sub.Disconnect();

        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(commits.empty());
        bool sawSecond = false;
        for (const Staged& c : commits) {
            if (c.slots < 0) continue; // the board file was not touched since the last commit
            const int spent = diamonds - c.diamonds;
            // Five slots must go with nothing spent, six with 10 and seven with 10 + 15 = 25. A
            // commit with six slots and the full balance would have spent 0 where 10 is expected,
            // and so shows a slot saved without its charge.
            const int expected = c.slots == 5 ? 0 : c.slots == 6 ? 10 : 25;
            EXPECT_EQ(spent, expected) << "a commit with " << c.slots << " slots and " << c.diamonds << " diamonds";
            sawSecond = sawSecond || c.slots == 7;
        }
        // Shows that the second purchase reached a commit together with the board file. Without it
        // the loop could pass on commits from before the purchases alone.
        EXPECT_TRUE(sawSecond);
    }

    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    EXPECT_EQ(BoardScreenSession::Grid()->InventorySlots(), 7);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamondsAfter);
    UnlockBag(s);
    OpenBag(s);
    ASSERT_NE(Bag()->BuyWidget(), nullptr);
    // The price after 10 and 15, so the buy cell follows the restored count of seven and does not
    // start again from the first price.
    EXPECT_EQ(Bag()->BuyWidget()->Price(), 22);
}

TEST_F(InventoryGameTest, TooFewDiamondsBuyNothingAndCloseTheBag) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockBag(s);
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    // Brings a larger balance down to 5: with 40 diamonds the change is -(40 - 5) = -35. A balance
    // already below the first slot's price of 10 is left as it is.
    if (diamonds >= 10) {
        ASSERT_TRUE(PropMgr::Instance().AddProp(PropType::Diamond, -(diamonds - 5), PropChangeReason::None, false, false));
    }
    const int before = PropMgr::Instance().GetProp(PropType::Diamond);
    ASSERT_LT(before, 10);
    OpenBag(s);
    s.Tap(PointOf(Bag()->BuyWidget()->BuyBtn()));
    // Gives the bag time to close, so that the block count below is read after the change of
    // screens and not in the middle of it.
    s.RunFor(1.0);
    EXPECT_EQ(BoardScreenSession::Grid()->InventorySlots(), 5);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), before);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Inventory)) << "the bag makes way for the diamond offers";
    ASSERT_NE(UIViewRoot::Instance(), nullptr);
    EXPECT_EQ(UIViewRoot::Instance()->BlockCount(), 0) << "input is given back";
}

TEST_F(InventoryGameTest, ANewBoardShowsFiveEmptySlotsAndTheBuyCellAndTwentyFiveSlotsNone) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockBag(s);
    OpenBag(s);
    UIInventoryView* bag = Bag();
    EXPECT_EQ(ShownSlots(), 5);
    // Goes through all slot nodes, the hidden ones too, so none of them may hold an item.
    for (const auto& slot : bag->SlotNodes())
        EXPECT_EQ(slot->Entity(), nullptr);
    ASSERT_NE(bag->BuyWidget(), nullptr);
    EXPECT_TRUE(bag->BuyWidget()->GetNode()->IsActiveSelf());
    EXPECT_EQ(bag->BuyWidget()->Price(), 10);
    EXPECT_EQ(bag->Columns(), 5);
    // Cell positions count from 0. With five columns, index 5 is column 5 % 5 = 0 of row 5 / 5 =
    // 1, so it has the x of cell 0 and a lower y, as y grows upwards.
    EXPECT_EQ(bag->BuyWidget()->Rect()->AnchorPos(), bag->CellPosition(5)) << "the sixth cell: first of row two";
    EXPECT_EQ(bag->CellPosition(5).x, bag->CellPosition(0).x);
    EXPECT_LT(bag->CellPosition(5).y, bag->CellPosition(0).y);
    CloseBag(s);

    // With 24 slots the last one costs 209; after it there is no buy cell and the list shows its end.
    PropMgr::Instance().AddProp(PropType::Diamond, 300, PropChangeReason::None, false, false);
    // Read after the 300 are added and before the purchase, so the 209 can be checked as an exact
    // difference.
    const int diamonds = PropMgr::Instance().GetProp(PropType::Diamond);
    // The count is set on the grid while the bag is closed, and the next opening has to pick it
    // up. This reaches the last purchase without paying for the nineteen slots in between.
    BoardScreenSession::Grid()->SetInventorySlots(24);
    OpenBag(s);
    EXPECT_EQ(ShownSlots(), 24);
    EXPECT_EQ(Bag()->BuyWidget()->Price(), 209);
    // Called directly and not by a tap, so the step does not depend on where the buy cell lies in
    // the scrolled list.
    Bag()->BuySlot(Bag()->BuyWidget()->Price());
    s.Frames(2);
    EXPECT_EQ(BoardScreenSession::Grid()->InventorySlots(), 25);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds - 209);
    EXPECT_EQ(ShownSlots(), 25);
    EXPECT_FALSE(Bag()->BuyWidget()->GetNode()->IsActiveSelf());
    // A vertical fraction of 0 is the bottom end of the list.
    EXPECT_NEAR(Bag()->EntitySr()->ScrollFraction().y, 0.0f, 1e-3) << "scrolled to the new slot at the end";
    Bag()->BuySlot(209);
    s.Frames(2);
    EXPECT_EQ(BoardScreenSession::Grid()->InventorySlots(), 25) << "a tap that still reaches the buy does nothing";
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Diamond), diamonds - 209);
}

TEST_F(InventoryGameTest, TakingOutClosesTheGapAndAFullBoardKeepsTheItemWithANotice) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockBag(s);
    // Four items in the five slots of a new board leave index 4 as the empty slot that is tapped
    // first.
    const std::vector<MergeEntity*> stored = StoreItems(4);
    ASSERT_EQ(stored.size(), 4u);
    OpenBag(s);
    UIInventoryView* bag = Bag();
    MergeGrid* grid = BoardScreenSession::Grid();

    // An empty slot: nothing happens but a refresh.
    s.Tap(PointOf(bag->SlotNodes()[4].Get()));
    s.Frames(2);
    EXPECT_EQ(grid->Inventory(), stored);

    // The item of slot 2 goes; those of slots 3 and 4 move up.
    s.Tap(PointOf(bag->SlotNodes()[1].Get()));
    s.Frames(2);
    // The expected order once index 1 is gone: the others keep their order, and index 3, which
    // held the last item, has to become empty.
    const std::vector<MergeEntity*> rest{stored[0], stored[2], stored[3]};
    EXPECT_EQ(grid->Inventory(), rest);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(bag->SlotNodes()[i]->Entity(), i < rest.size() ? rest[i] : nullptr) << "slot " << i + 1;
    EXPECT_NE(stored[1]->Cell(), nullptr) << "on the board behind the panel";

    // A board without a free cell: the item stays and the notice says why.
    MergeProto::MergeSpawnInfoConfig filler;
    filler.set_id(stored[0]->Id());
    filler.set_lv(stored[0]->Level());
    // Ends when the grid has no free cell left to give. Every pass has to fill the cell it was
    // given or the loop would not end, so a spawn that fails stops the test.
    for (MergeCell* free = grid->GetRandomFreeCell(); free; free = grid->GetRandomFreeCell())
        ASSERT_NE(grid->SpawnAt(filler, free->X(), free->Y(), EntityCreateReason::UnKnown, 0), nullptr);
    s.Frames(2);
    const std::string notice = UIText::Localise(UIInventoryView::GridFullKey);
    // An empty text would make the count below match blank labels and say nothing about the
    // notice.
    ASSERT_FALSE(notice.empty());
    // The baseline: the 1 after the tap can then only come from that tap, and not from a notice
    // that was already showing.
    EXPECT_EQ(NoticesShowing(notice), 0);
    s.Tap(PointOf(bag->SlotNodes()[0].Get()));
    s.Frames(2);
    EXPECT_EQ(grid->Inventory(), rest) << "nothing left the bag";
    EXPECT_EQ(NoticesShowing(notice), 1);
}

TEST_F(InventoryGameTest, SlotsShowUsesAndBoosterTimeAndTheMaterialsTheirCountsOrLocks) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockBag(s);
    MergeGrid* grid = BoardScreenSession::Grid();
    // Creates an item without a cell and puts it straight into the bag's list, so the test can
    // choose kinds that the board need not hold. It returns null when the item cannot be created,
    // which the assertions after the calls catch.
    const auto make = [grid](int id) {
        MergeProto::MergeSpawnInfoConfig info;
        info.set_id(id);
        info.set_lv(0);
        MergeEntity* item = grid->CreateEntity(info, nullptr, EntityCreateReason::UnKnown);
        if (item) {
            item->Show(false, 0);
            grid->MutableInventory().push_back(item);
        }
        return item;
    };
    // The order of storing fixes the slots: the shears take index 0, the clock index 1 and the
    // plain item from StoreItems index 2. The table of expected values below relies on it.
    MergeEntity* shears = make(9709);
    MergeEntity* clock = make(9710);
    ASSERT_TRUE(shears && shears->DivideComp());
    ASSERT_TRUE(clock && clock->BoosterComp());
    shears->DivideComp()->SetUseTimes(3);
    // 3661 seconds are 3600 + 60 + 1, which the slot must show as 1h 1m 1s.
    clock->BoosterComp()->SetUseTime(3661);
    ASSERT_EQ(StoreItems(1).size(), 1u);
    PropMgr::Instance().AddProp(PropType::BuildingMaterial1, 12, PropChangeReason::None, false, false);
    OpenBag(s);
    const auto& slots = Bag()->SlotNodes();
    ASSERT_GE(slots.size(), 3u);
    // A text is compared only when its flag is true, so the empty strings stand for a part that is
    // hidden and are never checked.
    struct Shown {
        const char* what;
        bool times;
        std::string timesText;
        bool time;
        std::string timeText;
    };
    const Shown expected[] = {{"shears with 3 uses", true, "x3", false, ""},
                              {"a booster with 1h 1m 1s", false, "", true, "1h 1m 1s"},
                              {"a plain item", false, "", false, ""}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].what);
        UIInventoryEntityNodeWidget* slot = slots[i].Get();
        EXPECT_EQ(slot->TimesDataGo()->IsActiveSelf(), expected[i].times);
        EXPECT_EQ(slot->TimeDataGo()->IsActiveSelf(), expected[i].time);
        if (expected[i].times) {
            EXPECT_EQ(slot->TimesDataTmpu()->Text(), expected[i].timesText);
        }
        if (expected[i].time) {
            EXPECT_EQ(slot->TimeDataTmpu()->Text(), expected[i].timeText);
        }
        EXPECT_TRUE(slot->InfoBtn()->GetNode()->IsActiveSelf());
        EXPECT_FALSE(slot->LockGo()->IsActiveSelf());
    }
    EXPECT_FALSE(slots[3]->InfoBtn()->GetNode()->IsActiveSelf()) << "an empty slot has no information button";

    const auto& materials = Bag()->PropNodes();
    ASSERT_EQ(materials.size(), 4u);
    for (const auto& node : materials) {
        UIInventoryPropNodeWidget* material = node.Get();
        SCOPED_TRACE(static_cast<int>(material->GetPropType()));
        // The lock state is asked from the game and not written down here, so the check holds at
        // any progress: the icon or the lock is shown, never both. The count is checked in either
        // case.
        const bool unlocked = PropMgr::Instance().IsPropUnlocked(material->GetPropType());
        EXPECT_EQ(material->IconImg()->GetNode()->IsActiveSelf(), unlocked);
        EXPECT_EQ(material->LockGo()->IsActiveSelf(), !unlocked);
        EXPECT_EQ(material->CountTmpu()->Text(),
                  UIInventoryPropNodeWidget::CountText(PropMgr::Instance().GetProp(material->GetPropType())));
    }
    // A literal, because the expected text in the loop comes from the widget class's own
    // CountText. It relies on the new game having none of this material before the 12 are added.
    EXPECT_EQ(materials[0]->CountTmpu()->Text(), "x12");

    // The privilege's refresh event rebuilds the slots of an open bag.
    ASSERT_EQ(grid->TakeFromInventory(shears), InventoryTakeResult::Success);
    // The item was taken through the grid and not through the bag's view, so the open slot still
    // shows the old one. That makes the next check depend on the event alone.
    ASSERT_EQ(slots[0]->Entity(), shears) << "the bag has not looked again yet";
    ZEventSystem::Dispatch(ZEventType::OnRefreshInventory);
    // With the shears gone, the clock has moved up from index 1 to index 0.
    EXPECT_EQ(slots[0]->Entity(), clock);
}

TEST_F(InventoryGameTest, TheInformationButtonSwapsTheBagForTheItemInformationUnderTheSameBackdrop) {
    // The linked assets and the game's own data get separate folders under the fixture's data
    // folder.
    const fs::path assets = AssetsWithEntityInfo(data / "assets");
    EntityInfoStandInCtrl::opened.clear();
    BoardScreenSession::Options options = Options();
    options.data = data / "game";
    options.assets = assets;
    options.beforeStart = [](Engine::Context& ctx) {
        ctx.components->Register<EntityInfoStandIn>("EntityInfoStandIn");
        UIControllers::Register<EntityInfoStandInCtrl>(UIId::EntityInfo);
    };
    {
        BoardScreenSession s(options);
        ASSERT_TRUE(s.Ready());
        UnlockBag(s);
        const std::vector<MergeEntity*> stored = StoreItems(1);
        ASSERT_EQ(stored.size(), 1u);
        OpenBag(s);
        UIViewRoot* root = UIViewRoot::Instance();
        ASSERT_GE(root->MaskCount(), 1);
        s.Tap(PointOf(Bag()->SlotNodes()[0]->InfoBtn()));
        // The lowest mask count is followed over every one of the 60 frames. A backdrop that
        // vanished for a single frame and came back would not show in a check at the end.
        int leastMask = root->MaskCount();
        for (int i = 0; i < 60; ++i) {
            s.Frames(1);
            leastMask = std::min(leastMask, root->MaskCount());
        }
        EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Inventory));
        EXPECT_TRUE(UIMgr::Instance().IsOpen(UIId::EntityInfo));
        ASSERT_EQ(EntityInfoStandInCtrl::opened.size(), 1u);
        const EventArgs& args = EntityInfoStandInCtrl::opened[0];
        EXPECT_EQ(ArgAt<int>(args, 0), stored[0]->Id());
        EXPECT_EQ(ArgAt<int>(args, 1), stored[0]->Level());
        // The default is None, so a missing third argument fails here and cannot pass for the bag.
        EXPECT_EQ(ArgAt<UIId>(args, 2, UIId::None), UIId::Inventory) << "the screen to go back to";
        EXPECT_GE(leastMask, 1) << "the backdrop never faded between the two screens";
        EXPECT_FALSE(UIMgr::Instance().KeepBackdrop());
        EXPECT_EQ(stored[0]->Cell(), nullptr) << "the item stays in the bag";
    }
    UIControllers::Register(UIId::EntityInfo, {});
}

TEST_F(InventoryGameTest, WithoutTheItemInformationScreenTheBackdropGoesWithTheBag) {
    BoardScreenSession s(Options());
    ASSERT_TRUE(s.Ready());
    UnlockBag(s);
    ASSERT_EQ(StoreItems(1).size(), 1u);
    // This case only makes sense when nothing can take the bag's place. With the screen available
    // the backdrop would rightly stay, and the mask count of 0 expected below would not hold.
    if (UIMgr::IsAvailable(UIId::EntityInfo)) GTEST_SKIP() << "the item information screen is in this build";
    OpenBag(s);
    s.Tap(PointOf(Bag()->SlotNodes()[0]->InfoBtn()));
    s.RunFor(1.0);
    EXPECT_FALSE(UIMgr::Instance().IsOpen(UIId::Inventory));
    EXPECT_EQ(UIViewRoot::Instance()->MaskCount(), 0);
    EXPECT_FALSE(UIMgr::Instance().KeepBackdrop());
}

} // namespace
} // namespace Game::Testing
