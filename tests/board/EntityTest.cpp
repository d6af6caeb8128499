// A board item: its view and badges, what ticks advance, the taps, drops and speed-ups it answers, its prices and
// queries, and its animations and return to the pool.
#include "board/TemplatePool.h"
#include "board/components/MergeBoosterComponent.h"
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDivideComponent.h"
#include "core/ParticleMgr.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/VisualBehaviours.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteVisual.h"
#include "tests/board/EntityFixture.h"

#include <string>

namespace Game::Testing {
namespace {

// Tests of one item's behaviour, seen through its public calls and the nodes of its view. Two ways
// of passing time are used: Tick, called by hand, advances locks and refreshes badges, while
// RunFor lets started animations play. Tick(0) therefore refreshes the badges without using up any
// lock time. The helpers below look up parts of the view by name, so renaming a node in the item's
// template breaks them.
class EntityTest : public EntityFixture {
protected:
    int SortLayer(std::string_view name) { return Ctx().render->FindSortLayer(name); }
    int RenderLayer(std::string_view name) { return Ctx().render->FindRenderLayer(name); }
    // Null when the item has no view or the view has no picture node. Most callers use the result
    // unchecked, so they need an item whose view still exists.
    static Engine::SpriteVisual* Picture(MergeEntity* item) {
        Engine::Node* node = item->ShowNode() ? item->ShowNode()->Find("EntitySprite") : nullptr;
        return node ? node->Get<Engine::SpriteVisual>() : nullptr;
    }
    // Needs a living view: Root() is null once the item is back in its pool.
    static Engine::Node* Cover(MergeEntity* item) { return item->Root()->Find("PosTrans/EntityCover"); }
    // The -1 is the fallback for a material without the parameter, so a check for 0 at rest cannot
    // pass merely because the parameter is missing.
    static float Flash(MergeEntity* item) { return Picture(item)->SharedMaterial()->Scalar("_Additive", -1); }
    // Finds a direct child by name and by local position, so a badge made in the wrong place
    // counts as not found. Null therefore means that no such child stands at that spot, which the
    // tests also use to show that a badge was not made.
    static Engine::Node* ChildMadeFrom(MergeEntity* item, std::string_view name, Engine::Vec3 at) {
        for (int i = 0; i < item->Root()->ChildCount(); ++i) {
            Engine::Node* child = item->Root()->Child(i);
            const Engine::Vec3 p = child->LocalPosition();
            if (child->Name() == name && std::abs(p.x - at.x) < 1e-4f && std::abs(p.y - at.y) < 1e-4f &&
                std::abs(p.z - at.z) < 1e-4f)
                return child;
        }
        return nullptr;
    }
};

// --- prices ---

TEST_F(EntityTest, SpeedUpPricesFollowTheTableAndRoundToTheNearest) {
    // Rows in pairs probe both sides of a price step, such as 120 s for 5 and 121 s for 6. Nothing
    // is charged at or below zero, but 0.2 s already costs 1. The last rows fit 0.6 per second
    // past 10800 s: 10801 s gives 777.6, rounded to 778, and 20800 s gives 777 + 6000 = 6777.
    const std::pair<float, int> cases[] = {
        {-5, 0},    {0, 0},      {0.2f, 1},   {1, 1},      {29.5f, 2},   {30, 2},      {31, 3},
        {120, 5},   {121, 6},    {300, 11},   {301, 11},   {600, 21},    {601, 22},    {1800, 51},
        {1801, 52}, {3600, 129}, {3601, 129}, {7200, 273}, {10800, 777}, {10801, 778}, {20800, 6777},
    };
    for (const auto& [seconds, price] : cases)
        EXPECT_EQ(MergeEntity::SpeedUpPriceFor(seconds), price) << seconds << " s";
}

TEST_F(EntityTest, SpeedUpPriceAndRemainingSecondsOfALockedItem) {
    MergeEntity* locked = MakeItem(Plain, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.LockTime = 29.2f;
        d.LockMax = 60;
    });
    EXPECT_FLOAT_EQ(locked->GetRemainingSeconds(), 29.2f);
    // The price follows the 29.2 s that remain, not the full 60 s of the lock. An item without a
    // lock has nothing to speed up and costs 0.
    EXPECT_EQ(locked->GetSpeedUpPrice(), 2);
    EXPECT_EQ(MakeItem(Plain, 0)->GetSpeedUpPrice(), 0);
}

TEST_F(EntityTest, BubbleAndUnlockPrices) {
    MergeEntity* bubbled = MakeItem(Bubbled, 0, nullptr, InBubble);
    MergeEntity* bare = MakeItem(Plain, 2, nullptr, InBubble);
    // This counter stays at 2 for both checks of the bubbled item. The price goes from 0 at level
    // 6 to the configured 9 at level 7, so it is the player level that ends the free period here.
    SaveMgr::SetInt(PlayerDataKey::FreeBreakBubbleUseTimes, 2);
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 6);
    EXPECT_EQ(bubbled->GetBubblePrice(), 0) << "free while new";
    SaveMgr::SetInt(PlayerDataKey::CurLevel, 7);
    EXPECT_EQ(bubbled->GetBubblePrice(), 9);
    // Without configured rules the price is worked out from the item's level: twice the level plus
    // 2, so 6 at level 2.
    EXPECT_EQ(bare->GetBubblePrice(), 2 * 2 + 2) << "no bubble rules";
    EXPECT_EQ(MakeItem(Plain, 0)->GetBubblePrice(), 0) << "not in a bubble";

    const auto disable = [](MergeEntityData& d) { d.Disable = true; };
    // Plain at level 1 has an UnlockCost of 7, which is asked only while the item is disabled; the
    // same item uncovered costs 0. The unconfigured id 4242 falls back to twice the level plus 2,
    // so 8 at level 3.
    EXPECT_EQ(MakeItem(Plain, 1, nullptr, disable)->GetUnlockPrice(), 7);
    EXPECT_EQ(MakeItem(Plain, 1)->GetUnlockPrice(), 0);
    EXPECT_EQ(MakeItem(4242, 3, nullptr, disable)->GetUnlockPrice(), 2 * 3 + 2);
}

// --- ticks ---

TEST_F(EntityTest, ALockRunsDownAndNothingElseAdvancesMeanwhile) {
    MergeEntity* item = MakeItem(Timed, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.LockTime = 65;
        d.LockMax = 65;
    });
    float remaining = 0, full = 0;
    EXPECT_EQ(item->GetCountdown(remaining, full), CountdownKind::Locked);
    EXPECT_FLOAT_EQ(full, 65);
    for (int i = 0; i < 3; ++i)
        item->Tick(1);
    EXPECT_FLOAT_EQ(item->LockTime(), 62);
    // Far more time than the 62 s left: the lock must stop at 0 and not go on to -38.
    item->Tick(100);
    EXPECT_FLOAT_EQ(item->LockTime(), 0);
    EXPECT_FALSE(item->IsLocked());
    // Once the lock is gone the answer is None, although this item also has a timer component: its
    // remaining life is not reported as a countdown.
    EXPECT_EQ(item->GetCountdown(remaining, full), CountdownKind::None);
}

TEST_F(EntityTest, ADisabledItemTicksNothingEvenInABubble) {
    MergeEntity* item = MakeItem(Plain, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.Disable = true;
        d.LockTime = 10;
        // InBubble is a static helper that works on the record, so it can be called inside another
        // edit to combine states, here disabled, locked and bubbled.
        InBubble(d);
    });
    item->Tick(5);
    EXPECT_FLOAT_EQ(item->LockTime(), 10);
}

// Needs package A (GetSpeedFactorAround): 2 s of lock per second next to a tower of speed 2.
TEST_F(EntityTest, ATowerOfSpeedTwoHalvesALock) {
    // The board must come from LayOut and not from MakeCell, because the neighbour search sees the
    // grid's own cells alone. The tower has to stand on its cell before the tick; one second then
    // takes 2 s off the lock, from 65 to 63.
    LayOut(2, 1);
    MergeCell* left = grid->GetCell(0, 0);
    MergeCell* right = grid->GetCell(1, 0);
    ASSERT_TRUE(left && right);
    MakeItem(Tower, 0, right);
    MergeEntity* item = MakeItem(Plain, 0, left, [](MergeEntityData& d) { d.LockTime = 65; });
    item->Tick(1);
    EXPECT_TRUE(item->NearTower());
    EXPECT_FLOAT_EQ(item->LockTime(), 63);
}

// --- view ---

TEST_F(EntityTest, TheViewShowsThePictureTheCoverAndTheBubble) {
    MergeEntity* item = MakeItem(Plain, 1, MakeCell(0, 0), [](MergeEntityData& d) { d.Disable = true; });
    ASSERT_NE(item->Root(), nullptr);
    ASSERT_NE(Picture(item), nullptr);
    // Level 1 is the second group of the chain, hence "bake_2": levels count from 0.
    EXPECT_EQ(Picture(item)->SpriteId(), ResMgr::Instance()->GetEntitySprite("bake_2"));
    EXPECT_TRUE(Cover(item)->IsActiveSelf());
    Engine::Node* parent = item->Root()->Parent();
    EXPECT_TRUE(parent == gridRoot || parent == gridRoot->Find("entities_root"));

    // No tick follows, so the cover has to disappear within Unlock itself.
    item->Unlock();
    EXPECT_FALSE(item->IsDisabled());
    EXPECT_FALSE(Cover(item)->IsActiveSelf());

    MergeEntity* bubbled = MakeItem(Bubbled, 0, nullptr, InBubble);
    // Inside a bubble the picture is shrunk to 0.7, while the item outside a bubble at the end of
    // this test stays at 1.
    EXPECT_FLOAT_EQ(Picture(bubbled)->GetNode()->LocalScale().x, 0.7f);
    Engine::Node* bubble = bubbled->ShowNode()->Find("MERGE_BUBBLE");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FLOAT_EQ(bubble->LocalPosition().z, -1);
    EXPECT_NE(bubble->Find("caihong1"), nullptr);
    EXPECT_FLOAT_EQ(Picture(MakeItem(Plain, 0))->GetNode()->LocalScale().x, 1);
}

TEST_F(EntityTest, SortingFollowsRestingDraggingAndFlying) {
    // The third number is the cell's running index, which becomes the sort order of a resting
    // item. The runtime id set below replaces it during a flight, so the two are chosen far apart.
    MergeCell* cell = MakeCell(2, 3, 17);
    MergeEntity* item = MakeItem(Plain, 0, cell);
    item->SetRuntimeId(-32000);
    item->ApplySorting();
    Engine::SpriteVisual* picture = Picture(item);
    EXPECT_EQ(picture->SortLayer(), SortLayer("Entity"));
    EXPECT_EQ(picture->SortOrder(), 17);
    EXPECT_EQ(picture->GetNode()->Layer(), RenderLayer("Default"));
    EXPECT_FLOAT_EQ(Flash(item), 0);

    item->BeginDrag();
    EXPECT_EQ(picture->GetNode()->Layer(), RenderLayer("GameDrag"));
    EXPECT_NEAR(Flash(item), 60.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(item->IsBusy());
    // Ending twice must not lower the busy state twice, or a later drag or flight could leave the
    // item looking idle while it still moves.
    item->EndDrag();
    item->EndDrag(); // a second end changes nothing
    EXPECT_FALSE(item->IsBusy());
    EXPECT_EQ(picture->GetNode()->Layer(), RenderLayer("Default"));

    // The item changes to the flying sort layer at once, before any frame runs, and goes back to
    // the resting layer when the move has ended. Half a second is enough for the whole return.
    item->ReturnToCell();
    EXPECT_TRUE(item->IsMoving());
    EXPECT_EQ(picture->SortLayer(), SortLayer("EntityFly"));
    EXPECT_EQ(picture->SortOrder(), -32000);
    RunFor(0.5);
    EXPECT_FALSE(item->IsMoving());
    EXPECT_FALSE(item->IsBusy());
    EXPECT_EQ(picture->SortLayer(), SortLayer("Entity"));
}

TEST_F(EntityTest, HiddenItemsAreDrawnAtHalfAlphaAndGreyWhileDisabled) {
    // The material carries per-item state such as the grey of a disabled item, so sharing one
    // material would tint other items as well. The last check of this test guards that.
    MergeEntity* item = MakeItem(Plain, 0, nullptr, [](MergeEntityData& d) { d.Disable = true; });
    EXPECT_FLOAT_EQ(Picture(item)->SharedMaterial()->Scalar("_Decolor", -1), 1);
    item->SetDisplayState(DisplayState::Hide);
    EXPECT_FLOAT_EQ(Picture(item)->GetColor().a, 0.5f);
    item->SetDisplayState(DisplayState::Normal);
    EXPECT_FLOAT_EQ(Picture(item)->GetColor().a, 1);
    // Each item has its own material.
    EXPECT_NE(Picture(item)->SharedMaterial(), Picture(MakeItem(Plain, 0))->SharedMaterial());
}

TEST_F(EntityTest, BadgesShowWhileTheirStateLastsAndOnlyWhileNormal) {
    MergeEntity* item = MakeItem(Plain, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.LockTime = 150;
        d.LockMax = 300;
    });
    // Badges are made and updated by Tick, so each change of state in this test is followed by one
    // before the badge is read. With 150 s left of 300, the fill must be one half.
    item->Tick(0);
    Engine::Node* countdown = ChildMadeFrom(item, "MERGE_ENTITY_CD", {0.3f, 0.3f, -0.1f});
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->IsActiveSelf());
    ASSERT_NE(countdown->Get<SpriteProgress>(), nullptr);
    EXPECT_FLOAT_EQ(countdown->Get<SpriteProgress>()->FillMaterial()->Scalar("_FillAmount", -1), 0.5f);

    item->SetDisplayState(DisplayState::Hide);
    item->Tick(0);
    EXPECT_FALSE(countdown->IsActiveSelf());
    item->SetDisplayState(DisplayState::Normal);

    item->SetOrderMark(OrderState::Finish);
    item->Tick(0);
    // The order mark lies at z 0.1 and is drawn in the "Cell" sort layer, unlike the countdown
    // badge at z -0.1.
    Engine::Node* tick = ChildMadeFrom(item, "MERGE_ENTITY_COMPLETE", {0, 0, 0.1f});
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->IsActiveSelf());
    EXPECT_EQ(tick->Get<Engine::SpriteVisual>()->SpriteId(),
              ResMgr::Instance()->GetSprite(SpriteName::MERGE_ENTITY_ORDER_COMPLETE));
    EXPECT_EQ(tick->Get<Engine::SpriteVisual>()->SortLayer(), SortLayer("Cell"));
    item->SetOrderMark(OrderState::PartFinish);
    // Does two jobs: it switches the mark to the part-finished sprite and uses up the 150 s lock,
    // which the last check of this test relies on.
    item->Tick(200);
    EXPECT_EQ(tick->Get<Engine::SpriteVisual>()->SpriteId(),
              ResMgr::Instance()->GetSprite(SpriteName::MERGE_ENTITY_ORDER_PART_COMPLETE));
    item->BeginDrag(); // busy: no tick
    item->Tick(0);
    EXPECT_FALSE(tick->IsActiveSelf());
    item->EndDrag();
    item->SetOrderMark(OrderState::UnFinish);
    item->Tick(0);
    EXPECT_FALSE(tick->IsActiveSelf());
    EXPECT_FALSE(countdown->IsActiveSelf()) << "the lock ran out";
}

TEST_F(EntityTest, AHighestResourceItemShowsItsBadgeAndATowerItsParticle) {
    // Coin has two levels, so level 1 is its highest and level 0 is not. The badge is made on
    // demand: the lower item gets no node at all, not a hidden one.
    MergeEntity* top = MakeItem(Coin, 1, MakeCell(0, 0));
    MergeEntity* low = MakeItem(Coin, 0, MakeCell(1, 0));
    EXPECT_TRUE(top->IsMaxLevel());
    EXPECT_FALSE(low->IsMaxLevel());
    top->Tick(0);
    low->Tick(0);
    Engine::Node* badge = ChildMadeFrom(top, "MERGE_ENTITY_RESOURCE_HIGHEST", {-0.35f, -0.35f, -0.1f});
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->Get<MergeEntityResourceHighest>(), nullptr);
    EXPECT_EQ(ChildMadeFrom(low, "MERGE_ENTITY_RESOURCE_HIGHEST", {-0.35f, -0.35f, -0.1f}), nullptr);

    MergeEntity* tower = MakeItem(Tower, 0, MakeCell(2, 0));
    tower->Tick(0);
    EXPECT_NE(tower->Root()->Find("EFFECT_JIASU"), nullptr);
    // The editor shows no state effects.
    MergeGameMgr::Hooks hooks;
    // Only this hook is set; the fixture puts the former hooks back in TearDown. The particle node
    // made by the earlier tick stays under the tower and is switched off, so the check reads its
    // active flag instead of expecting null.
    hooks.editorActive = [] { return true; };
    MergeGameMgr::SetHooks(hooks);
    tower->Tick(0);
    EXPECT_FALSE(tower->Root()->Find("EFFECT_JIASU")->IsActiveSelf());
}

TEST_F(EntityTest, TheDragMarkIsMadeOnceAndGivenBack) {
    MergeEntity* item = MakeItem(Plain, 0, MakeCell(0, 0));
    item->ShowMarkEffect(true, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
    Engine::Node* mark = item->Root()->Find("EFFECT_MERGE_SPECIAL_IDLE");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsActiveSelf());
    // Asking for a mark that is already showing must not add a second one. The count below skips
    // destroyed children, so a replaced node would not be taken for a duplicate.
    item->ShowMarkEffect(true, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
    int marks = 0;
    for (int i = 0; i < item->Root()->ChildCount(); ++i)
        marks +=
            item->Root()->Child(i)->Name() == "EFFECT_MERGE_SPECIAL_IDLE" && !item->Root()->Child(i)->IsDestroyed();
    EXPECT_EQ(marks, 1);
    item->ShowMarkEffect(false, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
    EXPECT_FALSE(mark->IsActiveSelf());
    EXPECT_EQ(ParticleMgr::Instance().PooledCount(PrefabName::EFFECT_MERGE_SPECIAL_IDLE), 1) << "back in its pool";
    item->ShowMarkEffect(true, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
    // Compares node pointers: the effect returned a few lines above has to be handed out again,
    // not a newly made one.
    EXPECT_EQ(item->Root()->Find("EFFECT_MERGE_SPECIAL_IDLE"), mark) << "the pooled one, reused";
    EXPECT_TRUE(mark->IsActiveSelf());
    item->ShowMarkEffect(false, PrefabName::EFFECT_MERGE_SPECIAL_IDLE);
}

// Needs package D (the generator's status, cost and recharge): a generator that can produce shows the energy
// badge and breathes; a recharging one shows its countdown instead.
TEST_F(EntityTest, AReadyGeneratorShowsItsEnergyBadgeAndBreathes) {
    MergeEntity* generator = MakeItem(Generator, 0, MakeCell(0, 0));
    // Breathing changes the scale over time, and a single sample could fall on a moment at rest.
    // The loop therefore watches 40 frames and needs just one of them to exceed 1.001.
    bool grew = false;
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        generator->Tick(0);
        grew = grew || generator->ShowNode()->LocalScale().x > 1.001f;
    }
    EXPECT_TRUE(grew);
    Engine::Node* energy = ChildMadeFrom(generator, "MERGE_ENTITY_ENERGY", {0.3f, -0.3f, -0.1f});
    ASSERT_NE(energy, nullptr);
    EXPECT_TRUE(energy->IsActiveSelf());
    EXPECT_NE(energy->Get<MergeEntityEnergy>(), nullptr);

    // No charges and 30 of 60 s still to wait: this generator cannot produce, so the countdown
    // takes the place of the energy badge.
    MergeEntity* empty = MakeItem(Generator, 0, MakeCell(1, 0, 1), [](MergeEntityData& d) {
        d.MergeCreator = TakeRecord<MergeCreatorComponentData>();
        d.MergeCreator->Count = 0;
        d.MergeCreator->SubCycleCd = 30;
        d.MergeCreator->SubCycleCdMax = 60;
    });
    empty->Tick(0);
    EXPECT_EQ(ChildMadeFrom(empty, "MERGE_ENTITY_ENERGY", {0.3f, -0.3f, -0.1f}), nullptr);
    Engine::Node* countdown = ChildMadeFrom(empty, "MERGE_ENTITY_CD", {0.3f, 0.3f, -0.1f});
    ASSERT_NE(countdown, nullptr);
    EXPECT_TRUE(countdown->IsActiveSelf());
}

// --- taps ---

TEST_F(EntityTest, TapsOnBubblesCoveredAndLockedItemsDoNothing) {
    EXPECT_FALSE(MakeItem(Bubbled, 0, MakeCell(0, 0), InBubble)->OnTapped());
    MergeEntity* covered = MakeItem(Plain, 0, MakeCell(1, 0), [](MergeEntityData& d) { d.Disable = true; });
    EXPECT_FALSE(covered->OnTapped());
    RunFor(0.1);
    // A fresh generator has charges to give, so it is the 5 s lock that refuses this tap. The
    // plain item after it has neither lock nor cover; it simply has nothing to do when tapped.
    EXPECT_FALSE(MakeItem(Generator, 0, MakeCell(2, 0), [](MergeEntityData& d) { d.LockTime = 5; })->OnTapped());
    EXPECT_FALSE(MakeItem(Plain, 0, MakeCell(3, 0))->OnTapped());
}

TEST_F(EntityTest, AFinishedOrderItemIsHandedInWhileTheBoardScreenIsOpen) {
    MergeEntity* item = MakeItem(Plain, 0, MakeCell(0, 0));
    MergeEntity* handed = nullptr;
    bool screenOpen = false;
    MergeGameMgr::Hooks hooks;
    hooks.boardScreenOpen = [&] { return screenOpen; };
    hooks.tryHandInForOrder = [&](MergeEntity* e) {
        handed = e;
        return true;
    };
    MergeGameMgr::SetHooks(hooks);
    item->SetOrderMark(OrderState::Finish);
    // With the screen closed the hook must not even be called, which is why the captured pointer
    // is checked as well as the answer.
    EXPECT_FALSE(item->OnTapped());
    EXPECT_EQ(handed, nullptr);
    screenOpen = true;
    EXPECT_TRUE(item->OnTapped());
    EXPECT_EQ(handed, item);
    // A hook that throws is contained and answers no.
    hooks.tryHandInForOrder = [](MergeEntity*) -> bool { throw std::runtime_error("screen gone"); };
    MergeGameMgr::SetHooks(hooks);
    EXPECT_FALSE(item->OnTapped());
}

// --- drops ---

TEST_F(EntityTest, WhichDropsAnItemAccepts) {
    MergeEntity* plain1 = MakeItem(Plain, 1, MakeCell(0, 0));
    MergeEntity* plain0 = MakeItem(Plain, 0, MakeCell(1, 0));
    MergeEntity* generator = MakeItem(Generator, 0, MakeCell(2, 0));
    MergeEntity* locked = MakeItem(Plain, 0, MakeCell(3, 0), [](MergeEntityData& d) { d.LockTime = 30; });
    MergeEntity* covered = MakeItem(Plain, 1, MakeCell(4, 0), [](MergeEntityData& d) { d.Disable = true; });
    MergeEntity* bubbled = MakeItem(Plain, 1, MakeCell(5, 0), InBubble);
    // Tools that are only dragged need no cell. The second scissors and the second booster get one
    // because they serve as drop targets.
    MergeEntity* scissors = MakeItem(Scissors, 0);
    MergeEntity* scissors2 = MakeItem(Scissors, 0, MakeCell(6, 0));
    MergeEntity* card = MakeItem(Card, 0);
    MergeEntity* booster = MakeItem(Booster, 0);
    MergeEntity* booster2 = MakeItem(Booster, 0, MakeCell(7, 0));
    MergeEntity* adder = MakeItem(AddBooster, 0);
    struct Case {
        const char* what;
        MergeEntity* dragged;
        MergeEntity* target;
        bool accepted;
        bool combine;
    };
    // The flag tells a merge of two equal items from the use of a tool: scissors on scissors
    // combine, scissors on plain1 do not. Splitting needs a lower level, so plain0 refuses it. The
    // tag numbers in the item table index its Tags list from 0: Plain has tag 1, "Card", and
    // Generator has tag 0, "AddTimes".
    const Case cases[] = {
        {"onto itself", plain1, plain1, false, false},
        {"nothing dragged", nullptr, plain1, false, false},
        {"into a bubble", scissors, bubbled, false, false},
        {"scissors onto scissors", scissors, scissors2, true, true},
        {"scissors onto a splittable item", scissors, plain1, true, false},
        {"scissors onto the lowest level", scissors, plain0, false, false},
        {"scissors onto a generator", scissors, generator, false, false},
        {"scissors onto a covered item", scissors, covered, false, false},
        {"card onto a Card chain", card, plain0, true, false},
        {"card onto a chain without the tag", card, generator, false, false},
        {"booster onto its twin", booster, booster2, true, true},
        {"booster onto a locked item", booster, locked, true, false},
        {"booster onto a plain item", booster, plain0, false, false},
        {"adder onto an AddTimes generator", adder, generator, true, false},
        {"adder onto a plain item", adder, plain0, false, false},
        {"plain item onto an unrelated one", plain0, generator, false, false},
    };
    for (const Case& c : cases) {
        // Starts as true so that a refusal has to write false; a value left untouched would fail
        // the second check.
        bool combine = true;
        EXPECT_EQ(c.target->CanAccept(c.dragged, combine), c.accepted) << c.what;
        EXPECT_EQ(combine, c.combine) << c.what;
    }
}

TEST_F(EntityTest, DropsThatCannotBeTakenChangeNothing) {
    MergeEntity* target = MakeItem(Plain, 1, MakeCell(0, 0));
    MergeEntity* bubbled = MakeItem(Plain, 1, nullptr, InBubble);
    EXPECT_FALSE(target->AcceptDrop(nullptr));
    EXPECT_FALSE(target->AcceptDrop(target));
    EXPECT_FALSE(target->AcceptDrop(bubbled));
    EXPECT_FALSE(bubbled->AcceptDrop(target));
    // The target was the first to get a cell, so cells[0] is where it must still be after four
    // refused drops, two of them with a bubbled partner.
    EXPECT_EQ(target->Cell(), cells[0]);
}

// Needs package D (MergeDefaultComponent::FindOutput and Merge): two equal items merge into the next level, the
// merge plays the sound of the new level and a covered partner is freed with the sand dust.
TEST_F(EntityTest, TwoEqualItemsMerge) {
    LayOut(2, 1);
    MergeCell* a = grid->GetCell(0, 0);
    MergeCell* b = grid->GetCell(1, 0);
    ASSERT_TRUE(a && b);
    MergeEntity* dragged = MakeItem(Plain, 0, a);
    // A covered item refuses scissors but does accept its equal as a merge partner.
    MergeEntity* target = MakeItem(Plain, 0, b, [](MergeEntityData& d) { d.Disable = true; });
    bool combine = false;
    EXPECT_TRUE(target->CanAccept(dragged, combine));
    EXPECT_TRUE(combine);
    EXPECT_TRUE(target->AcceptDrop(dragged));
    // The new item stands on the target's cell and the dragged item's cell is left empty. The
    // ASSERT protects the level check from a null entity.
    ASSERT_NE(b->GetEntity(), nullptr);
    EXPECT_EQ(b->GetEntity()->Level(), 1);
    EXPECT_EQ(a->GetEntity(), nullptr);
}

// --- speed-ups ---

TEST_F(EntityTest, ALockIsSpedUpByWholeSecondsUpToTheAskedMost) {
    // The fraction shows the rounding: asked for up to 100 s, the item offers 66, the 65.3 s
    // rounded up to whole seconds. CanSpeedUp only asks, so the second query still sees the full
    // lock.
    MergeEntity* item = MakeItem(Plain, 0, MakeCell(0, 0), [](MergeEntityData& d) { d.LockTime = 65.3f; });
    int used = -1;
    EXPECT_TRUE(item->CanSpeedUp(10, used));
    EXPECT_EQ(used, 10);
    EXPECT_TRUE(item->CanSpeedUp(100, used));
    EXPECT_EQ(used, 66);
    EXPECT_FALSE(item->CanSpeedUp(0, used)) << "nothing to remove, nothing offered";
    EXPECT_EQ(used, 0);
    EXPECT_TRUE(item->SpeedUp(10, used));
    EXPECT_NEAR(item->LockTime(), 55.3f, 1e-4f);
    // 55.3 s are left here, so removing whole seconds overshoots; the lock must end at 0 and not
    // below it.
    EXPECT_TRUE(item->SpeedUp(100, used));
    EXPECT_FLOAT_EQ(item->LockTime(), 0);
    EXPECT_FALSE(item->SpeedUp(100, used));
    EXPECT_FALSE(MakeItem(Plain, 0)->CanSpeedUp(100, used));
}

TEST_F(EntityTest, AGeneratorWithUnlimitedChargesOffersNoPaidSpeedUp) {
    // The table gives this generator a Count of 0, which stands for unlimited charges. The saved
    // 40 s recharge must then be ignored throughout: no time left, no price, no speed-up and no
    // booster accepted.
    MergeEntity* unlimited = MakeItem(Unlimited, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.MergeCreator = TakeRecord<MergeCreatorComponentData>();
        d.MergeCreator->Count = 0;
        d.MergeCreator->SubCycleCd = 40;
        d.MergeCreator->SubCycleCdMax = 60;
    });
    int used = -1;
    EXPECT_FALSE(unlimited->CanSpeedUp(3600, used));
    EXPECT_EQ(used, 0);
    EXPECT_FALSE(unlimited->SpeedUp(3600, used));
    EXPECT_FLOAT_EQ(unlimited->GetRemainingSeconds(), 0);
    EXPECT_EQ(unlimited->GetSpeedUpPrice(), 0);
    MergeEntity* booster = MakeItem(Booster, 0);
    EXPECT_FALSE(unlimited->CanTakeBooster(booster));
}

// Needs package D (the generator's countdown and speed-up): a recharging generator is sped up and charged for.
TEST_F(EntityTest, ARechargingGeneratorIsSpedUp) {
    MergeEntity* generator = MakeItem(Generator, 0, MakeCell(0, 0), [](MergeEntityData& d) {
        d.MergeCreator = TakeRecord<MergeCreatorComponentData>();
        d.MergeCreator->Count = 0;
        d.MergeCreator->SubCycleCd = 40;
        d.MergeCreator->SubCycleCdMax = 60;
    });
    float remaining = 0, full = 0;
    EXPECT_EQ(generator->GetCountdown(remaining, full), CountdownKind::Creator);
    // The expected price is taken from SpeedUpPriceFor, so this line checks that the 40 s left are
    // what is charged for and does not fix the price table a second time.
    EXPECT_EQ(generator->GetSpeedUpPrice(), MergeEntity::SpeedUpPriceFor(40));
    int used = 0;
    EXPECT_TRUE(generator->SpeedUp(3600, used));
    EXPECT_GT(used, 0);
}

// --- queries ---

TEST_F(EntityTest, QueriesOfTheItemKinds) {
    MergeEntity* plain0 = MakeItem(Plain, 0);
    MergeEntity* plain1 = MakeItem(Plain, 1);
    MergeEntity* plain2 = MakeItem(Plain, 2);
    // Made at level 1 so that the refused split below cannot be put down to the lowest level.
    MergeEntity* generator = MakeItem(Generator, 1);
    MergeEntity* covered = MakeItem(Plain, 1, nullptr, [](MergeEntityData& d) { d.Disable = true; });
    MergeEntity* bubbled = MakeItem(Bubbled, 0, nullptr, InBubble);
    MergeEntity* tower = MakeItem(Tower, 0);
    MergeEntity* unsellable = MakeItem(Unsellable, 0);
    MergeEntity* scissors = MakeItem(Scissors, 0);
    MergeEntity* card = MakeItem(Card, 0);
    MergeEntity* booster = MakeItem(Booster, 0);
    MergeEntity* global = MakeItem(GlobalBooster, 0);

    EXPECT_TRUE(plain0->CanSell());
    EXPECT_FALSE(covered->CanSell());
    EXPECT_FALSE(bubbled->CanSell());
    // Its table entry has no Price, in contrast to Plain.
    EXPECT_FALSE(unsellable->CanSell());
    EXPECT_FALSE(generator->CanSell()) << "the only generator of its chain";

    EXPECT_FALSE(plain0->CanBeSplit());
    EXPECT_TRUE(plain1->CanBeSplit());
    EXPECT_FALSE(generator->CanBeSplit());
    EXPECT_FALSE(bubbled->CanBeSplit());

    EXPECT_TRUE(plain0->CanTakeUpgradeCard());
    EXPECT_FALSE(plain2->CanTakeUpgradeCard()) << "no next level";
    EXPECT_FALSE(generator->CanTakeUpgradeCard()) << "no Card tag";

    EXPECT_TRUE(scissors->AppliesToOthers());
    EXPECT_TRUE(card->AppliesToOthers());
    EXPECT_TRUE(booster->AppliesToOthers());
    // Differs from Booster in the table by GlobalUse alone, so that setting decides the answer.
    EXPECT_FALSE(global->AppliesToOthers());
    EXPECT_FALSE(plain0->AppliesToOthers());

    // The flags each rule out one more group: covered items, then generators, then items marked
    // for an order. Bubbled items and scissors are refused even with the three flags off.
    EXPECT_TRUE(plain0->IsPlainItem(true, true, true));
    EXPECT_FALSE(covered->IsPlainItem(true, false, false));
    EXPECT_TRUE(covered->IsPlainItem(false, false, false));
    EXPECT_FALSE(generator->IsPlainItem(false, true, false));
    EXPECT_TRUE(generator->IsPlainItem(false, false, false));
    EXPECT_FALSE(bubbled->IsPlainItem(false, false, false));
    plain1->SetOrderMark(OrderState::PartFinish);
    EXPECT_FALSE(plain1->IsPlainItem(false, false, true));
    EXPECT_FALSE(scissors->IsPlainItem(false, false, false));

    EXPECT_TRUE(plain0->CanStore());
    EXPECT_FALSE(tower->CanStore());
    EXPECT_FALSE(bubbled->CanStore());

    EXPECT_TRUE(generator->CanAddSpawns());
    EXPECT_FALSE(plain0->CanAddSpawns());
    EXPECT_TRUE(plain0->HasNoGenerator());
    EXPECT_FALSE(generator->HasNoGenerator());

    // The extra parentheses are required: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the angle brackets and braces.
    EXPECT_EQ(plain0->GetTimerProgress(), (std::pair<float, float>{0, 1}));
    // Starts at a value other than None, so the check below proves that the call wrote its answer.
    MergeTipReason reason = MergeTipReason::Success;
    EXPECT_TRUE(plain0->GetProduceStatus(reason));
    EXPECT_EQ(reason, MergeTipReason::None);
    EXPECT_EQ(plain0->GetEnergyCost(), 0);
    EXPECT_FLOAT_EQ(plain0->GetFormulaProgress(), 0);
}

// Needs package A (ForEachUsableEntity): the highest generator of a chain cannot be sold, one with a higher
// generator of its chain elsewhere can.
TEST_F(EntityTest, AGeneratorSellsOnlyWhileAHigherOneExists) {
    LayOut(2, 1);
    ASSERT_TRUE(grid->GetCell(0, 0) && grid->GetCell(1, 0));
    MergeEntity* low = MakeItem(Generator, 0, grid->GetCell(0, 0));
    // Asked twice of the same item: alone on the board it is the highest of its chain and is kept,
    // and after a level 1 generator joins it on the grid it may be sold.
    EXPECT_FALSE(low->CanSell());
    MakeItem(Generator, 1, grid->GetCell(1, 0));
    EXPECT_TRUE(low->CanSell());
}

// --- animations and the pool ---

TEST_F(EntityTest, PopInFlightAndReturnEndAtTheCell) {
    MergeCell* cell = MakeCell(1, 1, 3);
    MergeEntity* item = MakeItem(Plain, 0, cell);
    item->Show(true, 0.1f);
    // The scale must be 0 straight after the call, before the first frame, or the item would flash
    // at full size before popping in.
    EXPECT_FLOAT_EQ(item->Root()->LocalScale().x, 0);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(item->Root()->LocalScale().x, 1);

    // Moves the item away from its cell first; starting on the cell, the flight could pass the
    // position checks without moving anything.
    item->SetLocalPosition(cell->Position().x - 2, cell->Position().y - 1);
    item->FlyFromSource();
    EXPECT_TRUE(item->IsBusy());
    EXPECT_TRUE(item->IsMoving());
    RunFor(0.9);
    EXPECT_FALSE(item->IsBusy());
    EXPECT_FALSE(item->IsMoving());
    EXPECT_NEAR(item->GetLocalPosition().x, cell->Position().x, 1e-4f);
    EXPECT_NEAR(item->GetLocalPosition().y, cell->Position().y, 1e-4f);
    EXPECT_FLOAT_EQ(item->Root()->LocalScale().y, 1);

    item->MoveTo(5, 5);
    item->ReturnToCell();
    item->ReturnToCell(); // restarted: still one busy count
    RunFor(0.5);
    EXPECT_FALSE(item->IsBusy());
    EXPECT_NEAR(item->GetLocalPosition().x, cell->Position().x, 1e-4f);
}

TEST_F(EntityTest, HintPulseShakeAndBounceLeaveThePictureAtRest) {
    MergeEntity* a = MakeItem(Plain, 0, MakeCell(0, 0, 0));
    MergeEntity* b = MakeItem(Plain, 0, MakeCell(1, 0, 1));
    // Puts the partner to the right of the first item, so a hint leaning towards it shows as a
    // positive x after a tenth of a second.
    b->SetLocalPosition(1, 0);
    a->PlayHint(b);
    RunFor(0.1);
    EXPECT_GT(a->ShowNode()->LocalPosition().x, 0);
    EXPECT_GT(Flash(a), 0);
    a->PlaySelectPulse(); // skipped while the hint runs
    // Stopping must put back position, scale and flash at once: no frames run between this call
    // and the checks.
    a->StopHintAnim();
    EXPECT_FLOAT_EQ(a->ShowNode()->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(a->ShowNode()->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(Flash(a), 0);

    a->PlayShake();
    RunFor(0.1);
    // Starting the bounce finishes the running shake instead of leaving it halfway, so the
    // picture's angle is already back at 0 here.
    a->PlayBounce(0);
    EXPECT_TRUE(a->IsBouncing());
    EXPECT_FLOAT_EQ(a->ShowNode()->LocalEuler().z, 0) << "the shake completed";
    a->PlayHint(b); // skipped while bouncing
    RunFor(0.6);
    EXPECT_FALSE(a->IsBouncing());
    EXPECT_NEAR(a->ShowNode()->LocalPosition().y, 0, 1e-5f);
    a->PlaySelectPulse();
    RunFor(1.2);
    EXPECT_NEAR(a->ShowNode()->LocalScale().x, 1, 1e-5f);
}

TEST_F(EntityTest, DestroyingGivesTheItemAndItsViewBack) {
    MergeCell* cell = MakeCell(0, 0);
    MergeEntity* now = MakeItem(Plain, 0, cell);
    TemplatePool* pool = TemplatePool::Instance();
    // Both counts are taken while the item is alive, so the direct Destroy has to raise each by
    // exactly one: the item goes to its pool and its view to the template pool.
    const int pooledViews = pool->PooledCount(PrefabName::MERGE_ENTITY);
    const int idle = ObjectPool::IdleCount<MergeEntity>();
    now->Destroy(false);
    EXPECT_EQ(cell->GetEntity(), nullptr);
    EXPECT_EQ(ObjectPool::IdleCount<MergeEntity>(), idle + 1);
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_ENTITY), pooledViews + 1);
    EXPECT_EQ(now->Root(), nullptr);

    // Draws the item just returned out of the pool again, so the idle count later comes back to
    // idle + 1 and not to idle + 2.
    MergeEntity* later = MakeItem(Plain, 1, cell, [](MergeEntityData& d) {
        d.LockTime = 100;
        d.LockMax = 100;
    });
    later->Tick(0); // makes its countdown badge
    later->PlayPlacedGlow();
    later->Destroy(true);
    later->Destroy(true); // already on its way: once
    // The cell is free immediately, while the item itself stays busy until its animation ends and
    // it goes back to the pool. Another item could take the cell in the meantime.
    EXPECT_EQ(cell->GetEntity(), nullptr);
    EXPECT_TRUE(later->IsBusy());
    RunFor(0.3);
    EXPECT_EQ(ObjectPool::IdleCount<MergeEntity>(), idle + 1) << "the reused item went back once more";
    EXPECT_EQ(later->Root(), nullptr);
    EXPECT_FALSE(later->IsBusy());
    // The countdown badge goes back to a pool of its own and does not stay attached to the pooled
    // view, where the next item would inherit it.
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_ENTITY_CD), 1);
    RunFor(2.5); // the glow timer of the old use does not reach the pooled item
    EXPECT_EQ(later->Id(), 0);
}

} // namespace
} // namespace Game::Testing
