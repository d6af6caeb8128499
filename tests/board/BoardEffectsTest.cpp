// Effects played at a board cell: a timed one goes after its time, one without a time once its particles have
// played out (no one holds it to release it), a looping one stays.
#include "board/BoardEffects.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Ref.h"
#include "tests/board/ComponentFixture.h"

namespace Game::Testing {
namespace {

class BoardEffectsTest : public BoardComponentFixture {};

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Node* node = BoardEffects::PlayAtCell(grid->GetCell(1, 1), c.effect, c.lifetime);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->Get<Engine::ParticleEmitter>(), nullptr);
        Engine::Ref<Engine::Node> effect(node);
        RunFor(0.1);
        EXPECT_TRUE(effect) << "played for a moment";
        EXPECT_TRUE(effect->Get<Engine::ParticleEmitter>()->HasParticles());
        RunFor(1.9);
        EXPECT_EQ(!effect, c.goneAfterTwoSeconds);
        BoardEffects::Release(effect.Get());
    }
}

// A player tapping covered cells over and over leaves nothing behind under the board's particle root.
TEST_F(BoardEffectsTest, TapsOnACoveredCellLeaveNoEffectsBehind) {
    MergeGrid* grid = LoadBoard(3, 3);
    ASSERT_NE(grid, nullptr);
    Engine::Node* root = grid->ParticleRoot();
    ASSERT_NE(root, nullptr);
    const int before = root->ChildCount();
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(BoardEffects::PlayAtCell(grid->GetCell(i % 3, 0), PrefabName::EFFECT_SAND_DUST, 0), nullptr);
        RunFor(0.25);
    }
    RunFor(2);
    EXPECT_EQ(root->ChildCount(), before);
}

} // namespace
} // namespace Game::Testing
