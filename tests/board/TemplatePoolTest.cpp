// The template pool hands back what it was given, oldest first, and makes new instances otherwise.
#include "board/TemplatePool.h"
#include "board/ItemMaterial.h"
#include "core/ResMgr.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

namespace Game {
namespace {

// Runs on a scene built anew for each test, with a ResMgr and two plain nodes to serve as parents.
// Nodes go out through Get and back through Release, while PooledCount shows how many wait under a
// name. Reuse is proved by comparing Node pointers, so a recycled object must be the very same
// instance. The last test needs no fixture and checks the shared entity material against a copy.
class TemplatePoolTest : public Engine::Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Scene* scene = Ctx().scenes->CreateEmpty("Main");
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        parentA = scene->CreateNode("a");
        parentB = scene->CreateNode("b");
        pool = TemplatePool::Instance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use pool without a
        // null check.
        ASSERT_NE(pool, nullptr);
    }
    Engine::Node* parentA = nullptr;
    Engine::Node* parentB = nullptr;
    TemplatePool* pool = nullptr;
};

TEST_F(TemplatePoolTest, AReleasedObjectComesBackActiveUnderTheNewParent) {
    Engine::Node* cell = pool->Get(PrefabName::MERGE_CELL, parentA);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Parent(), parentA);

    pool->Release(PrefabName::MERGE_CELL, cell);
    EXPECT_FALSE(cell->IsActiveSelf());
    // A pooled node must leave its old parent as well as go inactive, otherwise it would still
    // hang under parentA while it waits.
    EXPECT_NE(cell->Parent(), parentA);
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_CELL), 1);

    EXPECT_EQ(pool->Get(PrefabName::MERGE_CELL, parentB), cell);
    EXPECT_TRUE(cell->IsActiveSelf());
    EXPECT_EQ(cell->Parent(), parentB);
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_CELL), 0);
}

TEST_F(TemplatePoolTest, QueuesAreFirstInFirstOutAndKeptApartByName) {
    Engine::Node* first = pool->Get(PrefabName::MERGE_ENTITY, parentA);
    Engine::Node* second = pool->Get(PrefabName::MERGE_ENTITY, parentA);
    ASSERT_NE(first, second);
    pool->Release(PrefabName::MERGE_ENTITY, first);
    pool->Release(PrefabName::MERGE_ENTITY, second);
    pool->Release(PrefabName::MERGE_ENTITY, second); // given twice: queued once
    pool->Release(PrefabName::MERGE_ENTITY, nullptr);
    // Four Release calls leave a count of 2, since the repeat and the null add nothing.
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_ENTITY), 2);

    Engine::Node* bubble = pool->Get(PrefabName::MERGE_BUBBLE, parentA); // another name: a new instance
    EXPECT_NE(bubble, first);
    EXPECT_NE(bubble, second);
    EXPECT_EQ(pool->Get(PrefabName::MERGE_ENTITY, parentB), first);
    EXPECT_EQ(pool->Get(PrefabName::MERGE_ENTITY, parentB), second);
    // The queue exists but is empty: a new instance.
    Engine::Node* third = pool->Get(PrefabName::MERGE_ENTITY, parentB);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, first);
    // Had the repeated Release queued second again, this Get would return it while it is already
    // in use.
    EXPECT_NE(third, second);
}

TEST_F(TemplatePoolTest, ClearDestroysThePooledObjectsAndLaterGetsMakeNewOnes) {
    Engine::Node* cell = pool->Get(PrefabName::MERGE_CELL, parentA);
    Engine::Node* entity = pool->Get(PrefabName::MERGE_ENTITY, parentA);
    pool->Release(PrefabName::MERGE_CELL, cell);
    pool->Release(PrefabName::MERGE_ENTITY, entity);
    pool->Clear();
    // The old pointers are read before the frame step and not after it.
    EXPECT_TRUE(cell->IsDestroyed());
    EXPECT_TRUE(entity->IsDestroyed());
    EXPECT_EQ(pool->PooledCount(PrefabName::MERGE_CELL), 0);
    StepFrames(1);

    Engine::Node* newCell = pool->Get(PrefabName::MERGE_CELL, parentB);
    ASSERT_NE(newCell, nullptr);
    EXPECT_FALSE(newCell->IsDestroyed());
    EXPECT_EQ(newCell->Parent(), parentB);
}

TEST(SharedEntityMaterial, OneSharedMaterialAndIndependentCopies) {
    const auto& shared = SharedEntityMaterial::Get();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->ShaderName(), SharedEntityMaterial::ShaderName);
    EXPECT_EQ(SharedEntityMaterial::Get().get(), shared.get());

    auto copy = SharedEntityMaterial::MakeCopy();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), shared.get());
    copy->SetScalar("_Additive", 0.5f);
    EXPECT_EQ(copy->Scalar("_Additive"), 0.5f);
    // A copy that shared its values with the original would make this read 0.5 instead of 0.
    EXPECT_EQ(shared->Scalar("_Additive"), 0.0f);
}

} // namespace
} // namespace Game
