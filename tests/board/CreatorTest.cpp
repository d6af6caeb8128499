// Generators: starting state and its record, the status, recharges (also over a long absence), the long rest,
// the promise, speeding up, outputs added by boosters; on a board: producing, a full board, wearing out and
// automatic outputs. Transforming items: status and the transform.
#include "board/components/MergeCreatorComponent.h"
#include "board/components/MergeDeformComponent.h"
#include "core/ParticleMgr.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/board/ComponentFixture.h"

#include <cmath>

namespace Game::Testing {
namespace {

class CreatorTest : public ComponentFixture {
protected:
    // Builds a component without an item or a board. Init receives a raw pointer to the
    // configuration, so the copy is kept on the heap: growing the vectors moves the owning
    // pointers but not the objects, and references returned earlier stay valid.
    MergeCreatorComponent& Make(const MergeProto::MergeCreatorComponentConfig& cfg,
                                const MergeCreatorComponentData* record = nullptr) {
        configs.push_back(std::make_unique<MergeProto::MergeCreatorComponentConfig>(cfg));
        creators.push_back(std::make_unique<MergeCreatorComponent>());
        creators.back()->Init(configs.back().get(), record);
        return *creators.back();
    }
    // Counts outputs without throwing anything or spending energy, which brings a component to a
    // chosen state quickly. The result of CountOutput, which tells whether the generator has worn
    // out, is ignored here.
    static void Use(MergeCreatorComponent& creator, int outputs) {
        for (int i = 0; i < outputs; ++i)
            creator.CountOutput();
    }
    // Declared before the creators so that it is destroyed after them, as members are destroyed in
    // reverse order; the components never outlive their configurations.
    std::vector<std::unique_ptr<MergeProto::MergeCreatorComponentConfig>> configs;
    std::vector<std::unique_ptr<MergeCreatorComponent>> creators;
};

TEST_F(CreatorTest, WithoutARecordStartsFullWithARecordTakesEverythingAndSavesItBack) {
    auto cfg = MakeCreator(5, 60);
    cfg.add_formula()->set_id(PlainChain);
    MergeCreatorComponent& fresh = Make(cfg);
    EXPECT_EQ(fresh.Count(), 5);
    // The recharge countdown begins at its full length even though no charge is missing yet.
    EXPECT_EQ(fresh.SubCycleCd(), 60);
    EXPECT_EQ(fresh.SubCycleCdMax(), 60);
    EXPECT_EQ(fresh.CycleCd(), 0);
    EXPECT_EQ(fresh.SpawnInLifetime(), 0);

    MergeCreatorComponentData record;
    // The recorded values differ from those of a fresh component (2 charges instead of 5, a
    // recharge length of 10 instead of 60), so a field that Init skipped would show up after
    // saving. 11.5 and 7.25 are exact in binary, which allows comparing them without a tolerance.
    record.Count = 2;
    record.CycleCd = 11.5f;
    record.SubCycleCd = 7.25f;
    record.SubCycleCdMax = 10;
    record.PromiseCount = 3;
    record.SpawnInCycle = 4;
    record.SpawnInLifetime = 9;
    record.BoosterCount = 1;
    MergeProto::MergeFormulaConfig fed;
    fed.set_id(PlainChain);
    fed.set_lv(1);
    fed.set_count(2);
    record.Formulas.push_back(fed);
    MergeCreatorComponent& restored = Make(cfg, &record);

    MergeEntityData out;
    restored.Save(out);
    // Save creates the creator part of the record itself; the check stops the test before the
    // reference below would bind to null.
    ASSERT_NE(out.MergeCreator, nullptr);
    const MergeCreatorComponentData& saved = *out.MergeCreator;
    EXPECT_EQ(saved.Count, 2);
    EXPECT_EQ(saved.CycleCd, 11.5f);
    EXPECT_EQ(saved.SubCycleCd, 7.25f);
    EXPECT_EQ(saved.SubCycleCdMax, 10);
    EXPECT_EQ(saved.PromiseCount, 3);
    EXPECT_EQ(saved.SpawnInCycle, 4);
    EXPECT_EQ(saved.SpawnInLifetime, 9);
    EXPECT_EQ(saved.BoosterCount, 1);
    ASSERT_EQ(saved.Formulas.size(), 1u);
    EXPECT_EQ(saved.Formulas[0].lv(), 1);
    EXPECT_EQ(saved.Formulas[0].count(), 2);

    // Dispose drops the progress and the configuration pointer together, so a disposed component
    // needs Init before it is used again.
    restored.Dispose();
    EXPECT_EQ(restored.Count(), 0);
    EXPECT_TRUE(restored.Formulas().empty());
    EXPECT_EQ(restored.Config(), nullptr);
}

TEST_F(CreatorTest, StatusFollowsLockChargesRestFormulaAndEnergy) {
    struct Row {
        const char* name;
        int count, subCycle, outputs, cycleLimit, cost, energy;
        bool needsFormula;
        float lock;
        MergeTipReason expected;
    };
    // A count of 0 means unlimited charges. With 2 charges and 2 outputs the outcome depends on
    // the recharge time: 60 gives Charging, 0 gives NotEnough. In the long rest row 3 of 5 charges
    // remain, yet the limit of 2 outputs per cycle still blocks the generator.
    const Row rows[] = {
        {"ready", 5, 60, 0, 0, 1, 100, false, 0, MergeTipReason::Success},
        {"locked", 5, 60, 0, 0, 1, 100, false, 3, MergeTipReason::Charging},
        {"recharging", 2, 60, 2, 0, 1, 100, false, 0, MergeTipReason::Charging},
        {"charges never return", 2, 0, 2, 0, 1, 100, false, 0, MergeTipReason::NotEnough},
        {"long rest", 5, 60, 2, 2, 1, 100, false, 0, MergeTipReason::Charging},
        {"missing ingredient", 5, 60, 0, 0, 1, 100, true, 0, MergeTipReason::NoFormula},
        {"no energy", 5, 60, 0, 0, 3, 2, false, 0, MergeTipReason::NoEnergy},
        {"free with no energy", 5, 60, 0, 0, 0, 0, false, 0, MergeTipReason::Success},
        {"unlimited after many outputs", 0, 60, 50, 0, 1, 100, false, 0, MergeTipReason::Success},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto cfg = MakeCreator(row.count, row.subCycle, 0, row.cost);
        cfg.set_cyclelimit(row.cycleLimit);
        // Set for each row, but it matters just where the cycle limit is not 0.
        cfg.set_cycle(600);
        if (row.needsFormula) {
            auto* need = cfg.add_formula();
            need->set_id(PlainChain);
            need->set_count(1);
        }
        MergeCreatorComponent& creator = Make(cfg);
        Use(creator, row.outputs);
        // Energy is kept outside the component and would carry over from the previous row, so each
        // row sets its own.
        PropMgr::Instance().SetProp(PropType::Energy, row.energy);
        // The item supplies nothing but the lock time here. It has a creator component of its own
        // from the test table, but the status is asked of the one built for this row.
        EXPECT_EQ(creator.GetStatus(LooseItem(GeneratorChain, 0, row.lock)), row.expected);
    }
}

TEST_F(CreatorTest, RechargesRefillAllOrSomeChargesAndALongAbsenceRefillsAsManyAsFit) {
    struct Row {
        const char* name;
        int count, subCycle, refill, outputs;
        float seconds;
        int expectedCount;
    };
    // A refill of 0 restores all charges at once; any other value is added per recharge. 120 s
    // hold two recharges of 60 s, so 2 x 2 = 4 charges. 180 s would give 6, which is held at 5. In
    // the partly used row 5 - 2 = 3 charges remain and one recharge makes 4, so the recharge also
    // runs while charges are left.
    const Row rows[] = {
        {"not yet", 5, 60, 0, 5, 59.5f, 0},
        {"all at once", 5, 60, 0, 5, 60, 5},
        {"two per recharge", 5, 60, 2, 5, 60, 2},
        {"two recharges of two", 5, 60, 2, 5, 120, 4},
        {"capped at the configured count", 5, 60, 2, 5, 180, 5},
        {"long absence, one per recharge", 5, 60, 1, 5, 100000, 5},
        {"partly used", 5, 60, 1, 2, 60, 4},
        {"unlimited never counts", 0, 60, 0, 3, 600, 0},
        {"SubCycle 0 never refills", 3, 0, 0, 3, 100000, 0},
        {"SubCycle below 0 never refills", 3, -5, 0, 3, 100000, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeCreatorComponent& creator = Make(MakeCreator(row.count, row.subCycle, row.refill));
        Use(creator, row.outputs);
        // One call covers the whole time, as after an absence: a single Tick must work through
        // several recharges and not stop at the first.
        creator.Tick(nullptr, row.seconds);
        EXPECT_EQ(creator.Count(), row.expectedCount);
    }
}

TEST_F(CreatorTest, ChargesUsedUpWithoutARechargeStayNotEnoughAndOfferNoSpeedUp) {
    MergeCreatorComponent& creator = Make(MakeCreator(2, 0));
    Use(creator, 2);
    creator.Tick(nullptr, 3600);
    EXPECT_EQ(creator.GetStatus(nullptr), MergeTipReason::NotEnough);
    // A remaining time of 0 with a total of 1 is the pair for "nothing to wait for"; the total is
    // not 0 even then.
    EXPECT_EQ(creator.GetCountdown(), std::make_pair(0.0f, 1.0f));
    // Starting at -1 shows that CanSpeedUp writes 0 to the out parameter even when it refuses.
    int used = -1;
    EXPECT_FALSE(creator.CanSpeedUp(3600, used));
    EXPECT_EQ(used, 0);
}

TEST_F(CreatorTest, TheCountdownShowsTheRechargeOnlyWhenChargesWillReturn) {
    struct Row {
        const char* name;
        int count, subCycle, outputs;
        std::pair<float, float> expected;
    };
    // The pair is the remaining time and the total. In the first row 3 charges are left, so no
    // countdown is shown although the recharge is running.
    const Row rows[] = {
        {"charges left", 5, 60, 2, {0.0f, 1.0f}},
        {"recharging", 2, 60, 2, {60.0f, 60.0f}},
        {"unlimited", 0, 60, 4, {0.0f, 1.0f}},
        {"never returns", 2, 0, 2, {0.0f, 1.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MergeCreatorComponent& creator = Make(MakeCreator(row.count, row.subCycle));
        Use(creator, row.outputs);
        EXPECT_EQ(creator.GetCountdown(), row.expected);
    }
}

TEST_F(CreatorTest, TheThirdOutputOfACycleStartsTheLongRestShownAsTheCountdown) {
    // With unlimited charges and no recharge, the long rest is the one thing that can make this
    // generator report Charging.
    auto cfg = MakeCreator(0, 0);
    cfg.set_cyclelimit(3);
    cfg.set_cycle(600);
    MergeCreatorComponent& creator = Make(cfg);
    Use(creator, 2);
    EXPECT_EQ(creator.CycleCd(), 0);
    Use(creator, 1);
    EXPECT_EQ(creator.CycleCd(), 600);
    // The output that reaches the limit starts the rest and sets the cycle's counter back to 0 at
    // once, so counting for the next cycle begins afresh.
    EXPECT_EQ(creator.SpawnInCycle(), 0);
    EXPECT_EQ(creator.GetCountdown(), std::make_pair(600.0f, 600.0f));
    EXPECT_EQ(creator.GetStatus(nullptr), MergeTipReason::Charging);
    creator.Tick(nullptr, 599);
    EXPECT_EQ(creator.GetStatus(nullptr), MergeTipReason::Charging);
    // 599 + 1 is exactly the 600 s of the rest, so the rest ends when the time reaches 0, without
    // needing a further tick.
    creator.Tick(nullptr, 1);
    EXPECT_EQ(creator.GetStatus(nullptr), MergeTipReason::Success);
}

TEST_F(CreatorTest, ThePromiseShortensTheRunningRechargeButNeverBelowZero) {
    struct Row {
        const char* name;
        float elapsedBeforeFourth; // recharge seconds already run when the promised output is made
        float expectedCd;
    };
    // The promise lowers the recharge length from 60 to 10 and takes the same 50 s off the time
    // left: 60 - 50 = 10, while 30 - 50 and 20 - 50 would be negative and are held at 0.
    const Row rows[] = {
        {"fresh recharge: 60 becomes 10", 0, 10},
        {"half run: 30 left becomes 0", 30, 0},
        {"nearly over: 20 left would be -30, held at 0", 40, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Eight charges leave some over after four outputs, and the longest wait of 40 s is
        // shorter than a recharge, so no refill disturbs the numbers.
        auto cfg = MakeCreator(8, 60);
        cfg.set_subcyclepromise(4);
        cfg.set_subcyclepromisecd(10);
        MergeCreatorComponent& creator = Make(cfg);
        Use(creator, 3);
        creator.Tick(nullptr, row.elapsedBeforeFourth);
        Use(creator, 1);
        EXPECT_FLOAT_EQ(creator.SubCycleCd(), row.expectedCd);
        EXPECT_GE(creator.SubCycleCd(), 0);
        EXPECT_EQ(creator.SubCycleCdMax(), 10);
        // The counter starts again once the promise is kept, so the next shortening needs a new
        // series of outputs.
        EXPECT_EQ(creator.PromiseCount(), 0);
    }
}

TEST_F(CreatorTest, SpeedUpIsOfferedOnlyWhenItShortensSomething) {
    struct Row {
        const char* name;
        int count, subCycle, outputs, cycleLimit, max;
        float elapsed;
        bool offered;
        int used;
    };
    // The seconds used are whole and rounded up: after 10.5 s of a 60 s recharge 49.5 s are left,
    // which costs 50. An offer smaller than the wait is used completely (20 of 60), and a larger
    // one just as far as needed (600 of 1000 for the long rest).
    const Row rows[] = {
        {"charges left", 5, 60, 2, 0, 300, 0, false, 0},
        {"recharging, all of it", 2, 60, 2, 0, 300, 10.5f, true, 50},
        {"recharging, part of it", 2, 60, 2, 0, 20, 0, true, 20},
        {"long rest", 0, 0, 3, 3, 1000, 0, true, 600},
        {"unlimited charges", 0, 60, 7, 0, 300, 0, false, 0},
        {"charges never return", 2, 0, 2, 0, 300, 0, false, 0},
        {"no seconds offered", 2, 60, 2, 0, 0, 0, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto cfg = MakeCreator(row.count, row.subCycle);
        cfg.set_cyclelimit(row.cycleLimit);
        cfg.set_cycle(600);
        MergeCreatorComponent& creator = Make(cfg);
        Use(creator, row.outputs);
        creator.Tick(nullptr, row.elapsed);
        // The -1 would remain if a refusal left the out parameter unwritten; the rows expect 0
        // there.
        int used = -1;
        EXPECT_EQ(creator.CanSpeedUp(row.max, used), row.offered);
        EXPECT_EQ(used, row.used);
    }
}

TEST_F(CreatorTest, SpeedingUpTicksTheRechargeSoItRefills) {
    MergeCreatorComponent& creator = Make(MakeCreator(5, 60));
    Use(creator, 5);
    creator.Tick(nullptr, 40);
    int used = 0;
    // 60 - 40 = 20 s are left, so 20 of the 30 offered are used. The refill of 0 then brings back
    // all five charges in one go.
    ASSERT_TRUE(creator.SpeedUp(nullptr, 30, used));
    EXPECT_EQ(used, 20);
    EXPECT_EQ(creator.Count(), 5);
    EXPECT_EQ(creator.GetStatus(nullptr), MergeTipReason::Success);
    // With the charges back there is nothing left to shorten, so a second attempt is refused.
    EXPECT_FALSE(creator.SpeedUp(nullptr, 30, used));
}

TEST_F(CreatorTest, AddedOutputsPostponeWearingOutAndAreCountedForTheStockBadge) {
    auto cfg = MakeCreator(0, 0);
    // Wearing out is counted over the lifetime: AddSpawns lowers that count from 4 to 1, and five
    // more outputs then reach the limit of 6.
    cfg.set_spawnmax(6);
    MergeCreatorComponent& creator = Make(cfg);
    Use(creator, 4);
    EXPECT_FALSE(creator.AddSpawns(0));
    ASSERT_TRUE(creator.AddSpawns(3));
    EXPECT_EQ(creator.SpawnInLifetime(), 1);
    EXPECT_EQ(creator.BoosterCount(), 3);
    EXPECT_EQ(creator.Count(), 0); // unlimited: no charges to add
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(creator.CountOutput()) << i;
    // Three of the four outputs used up the boosted ones, and the fourth left the counter at 0
    // instead of taking it below.
    EXPECT_EQ(creator.BoosterCount(), 0);
    EXPECT_TRUE(creator.CountOutput()); // the 5th output after the boost wears it out

    MergeCreatorComponent& limited = Make(MakeCreator(5, 60));
    Use(limited, 5);
    // With limited charges the added outputs become charges, so an empty generator is ready again
    // without waiting for its recharge.
    ASSERT_TRUE(limited.AddSpawns(2));
    EXPECT_EQ(limited.Count(), 2);
    EXPECT_EQ(limited.GetStatus(nullptr), MergeTipReason::Success);
}

TEST_F(CreatorTest, ProducingOffTheBoardDoesNothing) {
    // The cost of 1 is there so that energy spent too early would be noticed in the last check.
    MergeCreatorComponent& creator = Make(MakeCreator(5, 60, 0, 1));
    EXPECT_EQ(creator.Produce(LooseItem(GeneratorChain, 0), false, nullptr), MergeTipReason::None);
    EXPECT_EQ(creator.Produce(nullptr, false, nullptr), MergeTipReason::None);
    EXPECT_EQ(creator.Count(), 5);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), 100);
}

TEST_F(CreatorTest, TheWornOutEffectsTableNamesTheFiveChestsAndTheirEffectsSpawnFromTemplates) {
    const auto& table = MergeCreatorComponent::DestroyEffects();
    Engine::Node* parent = scene->CreateNode("effects");
    for (const auto& effect : table) {
        SCOPED_TRACE(effect.itemId);
        // The parent is passed explicitly, because this fixture has no board and installs no
        // particle root.
        ParticleObject* fx = ParticleMgr::Instance().Play(effect.particle, 0, 0, 0, false, parent);
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->Instance(), nullptr);
        EXPECT_NE(fx->Instance()->Get<Engine::ParticleEmitter>(), nullptr);
        // Gives the effect back right after the check, so that effects do not pile up while the
        // table is walked.
        ParticleMgr::Instance().ReleaseEffect(fx);
    }
    EXPECT_EQ(table[3].itemId, 9804);
    EXPECT_EQ(table[3].particle, PrefabName::EFFECT_PIGGY_BROKEN);
    EXPECT_EQ(table[3].sound, AudioName::SFX_MERGE_PIGGY_BROKEN);
    EXPECT_EQ(table[4].sound, AudioName::SFX_MERGE_WOODENBOX_BROKEN);
}

TEST_F(CreatorTest, TransformingStatusFollowsLockFormulaAndEnergy) {
    MergeProto::MergeDeformComponentConfig cfg;
    cfg.set_cost(4);
    auto* need = cfg.add_formula();
    // The table asks for one item of PlainChain level 0. Without a record nothing has been fed, so
    // the status is NoFormula even though the energy of 100 from the fixture covers the cost of 4.
    need->set_id(PlainChain);
    need->set_lv(0);
    need->set_count(1);
    AddWeight(cfg.mutable_deformweights(), PlainChain, 2, 100);
    MergeDeformComponent deform;
    deform.Init(&cfg, nullptr);
    EXPECT_EQ(deform.GetStatus(nullptr), MergeTipReason::NoFormula);

    MergeDeformComponentData record;
    MergeProto::MergeFormulaConfig fed;
    fed.set_id(PlainChain);
    fed.set_count(1);
    record.Formulas.push_back(fed);
    MergeDeformComponent fedDeform;
    fedDeform.Init(&cfg, &record);
    // A null item is accepted and skips the lock check; the line after it passes an item with a
    // lock time of 2 and gets Charging from the same component.
    EXPECT_EQ(fedDeform.GetStatus(nullptr), MergeTipReason::Success);
    EXPECT_EQ(fedDeform.GetStatus(LooseItem(PlainChain, 0, 2)), MergeTipReason::Charging);
    PropMgr::Instance().SetProp(PropType::Energy, 3);
    EXPECT_EQ(fedDeform.GetStatus(nullptr), MergeTipReason::NoEnergy);
    EXPECT_EQ(fedDeform.GetCost(), 4);

    MergeEntityData out;
    fedDeform.Save(out);
    ASSERT_NE(out.MergeDeform, nullptr);
    EXPECT_EQ(out.MergeDeform->Formulas.size(), 1u);
    // The ingredients are complete, but without an item there is nothing to replace, so Transform
    // reports None.
    EXPECT_EQ(fedDeform.Transform(nullptr), MergeTipReason::None);
}

// --- on a board ---

class CreatorBoardTest : public BoardComponentFixture {};

// Needs packages A, B, C: SpawnFrom, the item's components and the manager's board.
TEST_F(CreatorBoardTest, ATapSpendsEnergyAndOneChargeAndThrowsTheOutputNextToIt) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    // Groups are reached by their position in MakeTestItems, not by id: 0 is PlainChain, 1
    // GeneratorChain and 2 LifetimeChain. Adding a group in front of them would shift these
    // indices.
    config->Items->mutable_list(1)->mutable_group(0)->mutable_creatorcomp()->set_cost(2); // GeneratorChain 0
    MergeEntity* generator = Place(GeneratorChain, 0, 1, 1);
    ASSERT_NE(generator, nullptr);
    ASSERT_NE(generator->CreatorComp(), nullptr);
    PropMgr::Instance().SetProp(PropType::Energy, 10);
    // A tap runs the whole path: 10 - 2 = 8 energy, 5 - 1 = 4 charges, one new item on the board,
    // and that item marked as known.
    EXPECT_TRUE(generator->CreatorComp()->OnTap(generator));
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), 8);
    EXPECT_EQ(generator->CreatorComp()->Count(), 4);
    EXPECT_EQ(grid->CountEntities(PlainChain, 0), 1);
    EXPECT_EQ(PlayerDataMgr::GetKnowState(PlainChain, 0), KnowState::Known);
}

// Needs packages A, B, C.
TEST_F(CreatorBoardTest, ATapOnAFullBoardIsGridFullAndCostsNothing) {
    // Two cells are enough: the generator takes one and FillBoard the other, with an item that
    // cannot merge.
    MergeGrid* grid = LoadBoard(2, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* generator = Place(GeneratorChain, 0, 0, 0);
    ASSERT_NE(generator, nullptr);
    FillBoard();
    // The free cell is looked for before anything is paid, which is why both the charges and the
    // energy are unchanged afterwards.
    EXPECT_EQ(generator->CreatorComp()->Produce(generator, false, nullptr), MergeTipReason::GridFull);
    EXPECT_EQ(generator->CreatorComp()->Count(), 5);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), 100);
}

// Needs packages A, B, C.
TEST_F(CreatorBoardTest, AWornOutGeneratorLeavesItsLastItemOnItsCell) {
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    auto* level = config->Items->mutable_list(2)->mutable_group(0); // LifetimeChain level 0
    level->mutable_creatorcomp()->set_spawnmax(2);
    // The last item is level 3 while normal outputs are level 0, so the item found at the end
    // cannot be mistaken for an ordinary output.
    AddWeight(level->mutable_creatorcomp()->mutable_spawnondestroy(), PlainChain, 3, 100);
    MergeEntity* generator = Place(LifetimeChain, 0, 1, 0);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->CreatorComp()->Produce(generator, false, nullptr), MergeTipReason::Success);
    // The second output reaches the limit of 2 and wears the generator out. Its pointer is not
    // used after this; the test reads the cell again through At.
    EXPECT_EQ(generator->CreatorComp()->Produce(generator, false, nullptr), MergeTipReason::Success);
    RunFor(1);
    MergeEntity* left = At(1, 0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Id(), PlainChain);
    EXPECT_EQ(left->Level(), 3);
}

// Needs packages A, B, C.
TEST_F(CreatorBoardTest, AnAutomaticGeneratorFillsItsFreeNeighbours) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    // Set before the item is placed, so that the generator works automatically from the start.
    config->Items->mutable_list(1)->mutable_group(0)->mutable_creatorcomp()->set_autospawn(true);
    MergeEntity* generator = Place(GeneratorChain, 0, 1, 1);
    ASSERT_NE(generator, nullptr);
    RunFor(1);
    // The centre of a 3 x 3 board has eight free neighbours, so the five charges are the limit and
    // not the space. One second is far shorter than the 60 s recharge, so none come back in the
    // meantime.
    EXPECT_EQ(grid->CountEntities(PlainChain, 0), 5);
    EXPECT_EQ(generator->CreatorComp()->Count(), 0);
}

// Needs packages A, B, C.
TEST_F(CreatorBoardTest, FeedingTheLastIngredientProducesAndEmptiesTheFormula) {
    auto* creator = config->Items->mutable_list(1)->mutable_group(0)->mutable_creatorcomp(); // GeneratorChain 0
    auto* need = creator->add_formula();
    need->set_id(PlainChain);
    need->set_lv(0);
    need->set_count(1);
    // The three items fill the 3 x 1 board completely. An output fits just because feeding removes
    // the ingredient and frees its cell.
    MergeGrid* grid = LoadBoard(3, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* generator = Place(GeneratorChain, 0, 0, 0);
    MergeEntity* ingredient = Place(PlainChain, 0, 2, 0);
    MergeEntity* wrong = Place(PlainChain, 1, 1, 0);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->CreatorComp()->GetStatus(generator), MergeTipReason::NoFormula);
    // The wrong item is of the right chain but of level 1, while the formula asks for level 0; it
    // is refused and stays where it is.
    EXPECT_FALSE(generator->CreatorComp()->Feed(generator, wrong));
    ASSERT_TRUE(generator->CreatorComp()->Feed(generator, ingredient));
    RunFor(1);
    // The fed ingredients are spent by the production, so the next output needs feeding again.
    EXPECT_TRUE(generator->CreatorComp()->Formulas().empty());
    EXPECT_EQ(generator->CreatorComp()->Count(), 4);
    ASSERT_NE(At(2, 0), nullptr); // the output took the ingredient's cell
    EXPECT_EQ(At(2, 0)->Id(), PlainChain);
}

// Needs packages A, B, C.
TEST_F(CreatorBoardTest, ATransformReplacesTheItemWithItsPickForEnergyAndSelectsIt) {
    auto* level = config->Items->mutable_list(0)->mutable_group(3); // PlainChain 3 transforms into level 0 of 300
    // The component must be in the table before the item is placed, because Place builds the
    // item's components from its configuration. No formula is set, so energy is the sole price:
    // 100 - 7 = 93.
    level->mutable_deformcomp()->set_cost(7);
    AddWeight(level->mutable_deformcomp()->mutable_deformweights(), ResourceChain, 0, 100);
    MergeGrid* grid = LoadBoard(2, 1);
    ASSERT_NE(grid, nullptr);
    MergeEntity* item = Place(PlainChain, 3, 1, 0);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->DeformComp(), nullptr);
    EXPECT_EQ(item->DeformComp()->Transform(item), MergeTipReason::Success);
    EXPECT_EQ(PropMgr::Instance().GetProp(PropType::Energy), 93);
    ASSERT_NE(At(1, 0), nullptr);
    EXPECT_EQ(At(1, 0)->Id(), ResourceChain);
    // The transform replaces the item with a new one, so the selection is compared with what the
    // cell holds now and not with the old pointer.
    EXPECT_EQ(MergeGameMgr::Instance().SelectedEntity(), At(1, 0));
}

} // namespace
} // namespace Game::Testing
