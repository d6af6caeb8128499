// Effects the board plays at a cell go through the particle manager: a timed one goes back to its pool after its
// time, one without a time once its particles have played out (no one holds it to release it), a looping one
// stays; leaving the board clears them all.
#include "core/ParticleMgr.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Ref.h"
#include "tests/board/ComponentFixture.h"

namespace Game::Testing {
namespace {

class BoardEffectsTest : public BoardComponentFixture {
protected:
    static ParticleMgr& Mgr() { return ParticleMgr::Instance(); }
};

TEST_F(BoardEffectsTest, ACellEffectWithoutATimeGoesOnceItHasPlayedOutUnlessItLoops) {
    struct Case {
        const char* name;
        PrefabName effect;
        float lifetime;
        bool goneAfterTwoSeconds;
    };
    const Case cases[] = {
        {"burst without a time (a tap on a covered cell)", PrefabName::EFFECT_SAND_DUST, 0, true},
        {"two bursts without a time", PrefabName::EFFECT_MERGE_NORMAL, 0, true},
        {"burst with a time", PrefabName::EFFECT_ITEM_DISAPPEAR, 1.5f, true},
        {"looping without a time", PrefabName::EFFECT_BOX_READY_IDLE, 0, false},
    };
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    const int held = Mgr().LiveCount(); // the board's own: its merge indicators
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleObject* fx = Mgr().PlayOnceAtCell(grid->GetCell(1, 1), c.effect, c.lifetime);
        ASSERT_NE(fx, nullptr);
        Engine::Node* node = fx->Instance();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Parent(), grid->ParticleRoot());
        EXPECT_EQ(node->LocalPosition(),
                  (Engine::Vec3{grid->GetCell(1, 1)->Position().x, grid->GetCell(1, 1)->Position().y, 0}));
        ASSERT_NE(node->Get<Engine::ParticleEmitter>(), nullptr);
        RunFor(0.1);
        EXPECT_TRUE(node->IsActiveSelf()) << "played for a moment";
        EXPECT_TRUE(node->Get<Engine::ParticleEmitter>()->HasParticles());
        RunFor(1.9);
        EXPECT_EQ(!node->IsActiveSelf(), c.goneAfterTwoSeconds);
        EXPECT_EQ(Mgr().PooledCount(c.effect) == 1, c.goneAfterTwoSeconds) << "back in its pool";
    }
    // Leaving the board ends the looping one too, and drops the pools with their idle instances.
    EXPECT_EQ(Mgr().LiveCount(), held + 1);
    MergeGameMgr::Instance().LeaveBoardScene();
    EXPECT_EQ(Mgr().LiveCount(), 0);
    EXPECT_EQ(Mgr().PlacedCount(), 0);
    EXPECT_FALSE(Mgr().HasPool(PrefabName::EFFECT_SAND_DUST));
}

// A player tapping covered cells over and over leaves nothing behind under the board's particle root: the bursts
// are reused from their pool.
TEST_F(BoardEffectsTest, TapsOnACoveredCellLeaveNoEffectsBehind) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    Engine::Node* root = grid->ParticleRoot();
    ASSERT_NE(root, nullptr);
    const int before = root->ChildCount();
    const int held = Mgr().LiveCount();
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(Mgr().PlayOnceAtCell(grid->GetCell(i % 3, 0), PrefabName::EFFECT_SAND_DUST, 0), nullptr);
        RunFor(0.25);
    }
    RunFor(2);
    EXPECT_EQ(Mgr().LiveCount(), held);
    EXPECT_LE(root->ChildCount() - before, 8) << "a handful of pooled bursts, not one per tap";
}

} // namespace
} // namespace Game::Testing
