// Particle effects: pools per effect kind, release and the end of a lifetime, placing, the sorting normalisation
// and the sorting helpers, the failures, and the shipped effect templates. Runs on a copy of the shipped assets
// with a few effect templates of its own (EFFECT_STOCK_*), so that their visuals' orders are known.
#include "core/ParticleMgr.h"

#include "core/FrameTicker.h"
#include "core/ResMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Trail.h"
#include "engine/render/Visual.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game {
namespace {

namespace fs = std::filesystem;

// Root emitter at order 5, a sprite at 2, an emitter at 9: visuals 0, 1 and 2 in collection order.
constexpr const char* ThreeOrders = R"({"name": "Fx", "components": [
    {"type": "ParticleEmitter", "playOnEnable": true, "sortOrder": 5, "rate": 0, "bursts": "[[0, 4]]"}],
  "children": [
    {"name": "sprite", "components": [{"type": "SpriteVisual", "sprite": "MERGE_ENTITY_CD", "sortOrder": 2}]},
    {"name": "sparks", "components": [{"type": "ParticleEmitter", "playOnEnable": true, "sortOrder": 9}]}]})";
// An emitter with a trail below it.
constexpr const char* WithTrail = R"({"name": "Fx", "components": [{"type": "ParticleEmitter", "playOnEnable": true}],
  "children": [{"name": "trail", "components": [{"type": "Trail", "time": 5, "minVertexDistance": 0.01}]}]})";
constexpr const char* OneEmitter =
    R"({"name": "Fx", "components": [{"type": "ParticleEmitter", "playOnEnable": true}]})";

class ParticleTest : public Engine::Testing::EngineFixture {
protected:
    ParticleTest() {
        assets = Engine::Testing::MakeTempDir("merge-particles");
        fs::copy(Engine::Testing::SourceAssetsDir(), assets, fs::copy_options::recursive);
        fs::create_directories(assets / "templates");
        Write("EFFECT_STOCK_1", ThreeOrders);
        Write("EFFECT_STOCK_2", WithTrail);
        Write("EFFECT_STOCK_3", OneEmitter);
        config.assetsDir = assets.string();
        beforeFirstFrame = [](Engine::Context& ctx) { Engine::RegisterEngineComponents(*ctx.components); };
    }
    ~ParticleTest() override {
        std::error_code ec;
        fs::remove_all(assets, ec);
    }
    void Write(const std::string& name, const char* text) {
        std::ofstream(assets / "templates" / (name + ".json")) << text;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Scene* scene = Ctx().scenes->CreateEmpty("Game");
        scene->CreateNode("res_mgr")->Add<ResMgr>();
        root = scene->CreateNode("ParticleRoot");
        Engine::Ref<Engine::Node> rootRef = root;
        ParticleMgr::SetParticleRootHook([rootRef] { return rootRef.Get(); });
        ParticleObject::ResetSortingTables();
        Logs().Clear();
    }
    void TearDown() override {
        Mgr().ClearEffects();
        ParticleMgr::SetParticleRootHook({});
        ParticleMgr::SetCellPositionHook({});
        EngineFixture::TearDown();
    }

    static ParticleMgr& Mgr() { return ParticleMgr::Instance(); }
    static std::vector<int> Orders(const ParticleObject& fx) {
        std::vector<int> out;
        for (const Engine::Visual* v : fx.Renderers())
            out.push_back(v->SortOrder());
        return out;
    }
    int ParticleLayer() { return Ctx().render->FindSortLayer("Particle"); }

    fs::path assets;
    Engine::Node* root = nullptr;
};

TEST_F(ParticleTest, EachKindHasItsOwnPoolAndAnInstanceIsBuiltOnce) {
    ParticleObject* a = Mgr().Play(PrefabName::EFFECT_MERGE_NORMAL, 0, 0, 0, true, nullptr);
    ParticleObject* b = Mgr().Play(PrefabName::EFFECT_MERGE_NORMAL, 1, 0, 0, true, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->Instance(), b->Instance());
    EXPECT_EQ(a->Effect(), PrefabName::EFFECT_MERGE_NORMAL);
    EXPECT_EQ(a->Instance()->Parent(), root);
    EXPECT_TRUE(a->IsTicking());
    EXPECT_TRUE(FrameTicker::Instance()->IsRegistered(a, 2));

    Engine::Node* instanceOfA = a->Instance();
    Mgr().ReleaseEffect(a);
    Mgr().ReleaseEffect(a); // pooled once
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 1);
    EXPECT_EQ(Mgr().LiveCount(), 1);
    EXPECT_FALSE(instanceOfA->IsActiveSelf());
    EXPECT_FALSE(a->IsTicking());
    ASSERT_NE(a->ParticleSystem(), nullptr) << Logs().Dump();
    EXPECT_EQ(a->ParticleSystem()->ParticleCount(), 0);

    // Another kind does not take it; the same kind gets the same object and the same instance back.
    ParticleObject* dust = Mgr().Play(PrefabName::EFFECT_SAND_DUST, 0, 0, 0, true, nullptr);
    ASSERT_NE(dust, nullptr);
    EXPECT_NE(dust, a);
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 1);
    ParticleObject* again = Mgr().Play(PrefabName::EFFECT_MERGE_NORMAL, 2, 3, 0, true, nullptr);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->Instance(), instanceOfA);
    EXPECT_TRUE(instanceOfA->IsActiveSelf());
    EXPECT_EQ(instanceOfA->LocalPosition(), (Engine::Vec3{2, 3, 0}));
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 0);
    EXPECT_EQ(root->ChildCount(), 3);

    // Activation starts the effect: its particles show on the next frame.
    StepFrames(1);
    EXPECT_GT(again->ParticleSystem()->ParticleCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ParticleTest, LifetimeEndsTheEffectAndZeroPlaysUntilReleased) {
    ParticleObject* timed = Mgr().PlayAtPos(1, 2, 3, PrefabName::EFFECT_ITEM_DISAPPEAR, 2);
    ParticleObject* endless = Mgr().PlayAtPos(0, 0, 0, PrefabName::EFFECT_MERGE_NORMAL_IDLE, 0);
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(endless, nullptr);
    EXPECT_EQ(timed->Instance()->LocalPosition(), (Engine::Vec3{1, 2, 3}));
    EXPECT_EQ(Mgr().PlacedCount(), 2);

    RunFor(1.9);
    EXPECT_TRUE(timed->Instance()->IsActiveSelf());
    RunFor(0.2);
    EXPECT_FALSE(timed->Instance()->IsActiveSelf());
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_ITEM_DISAPPEAR), 1);
    EXPECT_EQ(timed->Lifetime(), 0);
    // Back in its pool, it leaves the list of placed effects: a long session does not grow it.
    EXPECT_EQ(Mgr().PlacedCount(), 1);

    RunFor(30);
    EXPECT_TRUE(endless->Instance()->IsActiveSelf());
    EXPECT_TRUE(endless->IsTicking());
    EXPECT_EQ(Mgr().LiveCount(), 1);
    Mgr().ReleaseEffect(endless);
    EXPECT_EQ(Mgr().LiveCount(), 0);
    EXPECT_EQ(Mgr().PlacedCount(), 0);
}

TEST_F(ParticleTest, PlacingUnderAParentAndClearingTrails) {
    Engine::Node* button = Ctx().scenes->Current()->CreateNode("button");
    button->SetLocalPosition({5, 5, 0});
    ParticleObject* glow = Mgr().Play(PrefabName::EFFECT_BTN_IDLE, 0.5f, -0.5f, 0, false, button);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Instance()->Parent(), button);
    EXPECT_EQ(glow->Instance()->LocalPosition(), (Engine::Vec3{0.5f, -0.5f, 0}));
    Mgr().ReleaseEffect(glow);
    EXPECT_EQ(glow->Instance()->Parent(), root); // idle instances wait under the particle root

    // A trail left from the last place is gone when the effect starts elsewhere.
    ParticleObject* fx = Mgr().Play(PrefabName::EFFECT_STOCK_2, 0, 0, 0, true, nullptr);
    ASSERT_NE(fx, nullptr);
    auto* trail = fx->Instance()->Find("trail")->Get<Engine::Trail>();
    ASSERT_NE(trail, nullptr);
    for (int i = 0; i < 5; ++i) {
        fx->Instance()->SetLocalPosition({static_cast<float>(i), 0, 0});
        StepFrames(1);
    }
    EXPECT_GT(trail->PointCount(), 2);
    Mgr().ReleaseEffect(fx);
    ASSERT_EQ(Mgr().Play(PrefabName::EFFECT_STOCK_2, -3, 0, 0, true, nullptr), fx);
    EXPECT_EQ(trail->PointCount(), 0);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(ParticleTest, SortingIsNormalisedPerKindInBandsOfTwenty) {
    struct Case {
        const char* what;
        std::vector<PrefabName> buildOrder;
        std::vector<int> bases;
    };
    const Case cases[] = {
        {"A then B", {PrefabName::EFFECT_STOCK_1, PrefabName::EFFECT_STOCK_3}, {0, -20}},
        {"B then A", {PrefabName::EFFECT_STOCK_3, PrefabName::EFFECT_STOCK_1}, {0, -20}},
        {"three kinds",
         {PrefabName::EFFECT_STOCK_3, PrefabName::EFFECT_STOCK_2, PrefabName::EFFECT_STOCK_1},
         {0, -20, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mgr().ClearEffects();
        ParticleObject::ResetSortingTables();
        for (std::size_t i = 0; i < c.buildOrder.size(); ++i) {
            ParticleObject* fx = Mgr().Play(c.buildOrder[i], 0, 0, 0, true, nullptr);
            ASSERT_NE(fx, nullptr);
            EXPECT_EQ(ParticleObject::OrderBase(c.buildOrder[i]), c.bases[i]);
            for (const Engine::Visual* v : fx->Renderers())
                EXPECT_EQ(v->SortLayer(), ParticleLayer());
        }
    }

    // Designer orders 5, 2, 9 become 1, 0, 2 above the kind's base, in every instance of the kind.
    Mgr().ClearEffects();
    ParticleObject::ResetSortingTables();
    ParticleObject* first = Mgr().Play(PrefabName::EFFECT_STOCK_1, 0, 0, 0, true, nullptr);
    ParticleObject* second = Mgr().Play(PrefabName::EFFECT_STOCK_1, 0, 0, 0, true, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Orders(*first), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(Orders(*second), (std::vector<int>{1, 0, 2}));
    // Entry k names the visual that is k-th: visual 1, then 0, then 2.
    EXPECT_EQ(ParticleObject::OrderMap(PrefabName::EFFECT_STOCK_1), 0x201u);

    // The second kind's band lies below: its visuals start at -20.
    ParticleObject* other = Mgr().Play(PrefabName::EFFECT_STOCK_2, 0, 0, 0, true, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Orders(*other), (std::vector<int>{-20, -19}));
    // A reused instance starts with the sorting it was built with, whatever its last user set (one user's layer
    // would otherwise carry over to the next: a board burst drawn behind the items), and keeps its kind's ranking.
    other->SetSortingOrder(100);
    other->SetSortingLayer(Ctx().render->FindSortLayer("ParticleBack"));
    Mgr().ReleaseEffect(other);
    ParticleObject* reused = Mgr().Play(PrefabName::EFFECT_STOCK_2, 0, 0, 0, true, nullptr);
    ASSERT_EQ(reused, other);
    EXPECT_EQ(Orders(*reused), (std::vector<int>{-20, -19}));
    for (const Engine::Visual* v : reused->Renderers())
        EXPECT_EQ(v->SortLayer(), ParticleLayer());
    EXPECT_EQ(ParticleObject::OrderBase(PrefabName::EFFECT_STOCK_2), -20);
}

TEST_F(ParticleTest, SortingHelpers) {
    Mgr().Play(PrefabName::EFFECT_STOCK_3, 0, 0, 0, true, nullptr);                      // base 0
    ParticleObject* fx = Mgr().Play(PrefabName::EFFECT_STOCK_2, 0, 0, 0, true, nullptr); // base -20
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(Orders(*fx), (std::vector<int>{-20, -19}));
    int highest = 0;
    fx->ShiftSortingOrders(10, highest);
    EXPECT_EQ(Orders(*fx), (std::vector<int>{10, 11}));
    EXPECT_EQ(highest, 11);
    fx->SetSortingOrder(7);
    EXPECT_EQ(Orders(*fx), (std::vector<int>{7, 7}));
    const int ui3 = Ctx().render->FindSortLayer("UI3");
    fx->SetSortingLayer(ui3);
    for (const Engine::Visual* v : fx->Renderers())
        EXPECT_EQ(v->SortLayer(), ui3);

    // Without visuals the highest order is the base.
    ParticleObject empty;
    empty.ShiftSortingOrders(4, highest);
    EXPECT_EQ(highest, 4);

    // Stopping keeps the live particles, clearing removes them.
    Engine::ParticleEmitter* emitter = fx->ParticleSystem();
    emitter->Emit(5);
    ASSERT_GT(emitter->ParticleCount(), 0);
    fx->StopEmitting();
    EXPECT_FALSE(emitter->IsEmitting());
    EXPECT_GT(emitter->ParticleCount(), 0);
    fx->ClearParticles();
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

TEST_F(ParticleTest, FailuresLogAndStartNothing) {
    ParticleMgr::SetParticleRootHook({});
    Mgr().PlayAtPos(0, 0, 0, PrefabName::EFFECT_MERGE_NORMAL, 2);
    EXPECT_TRUE(Logs().Contains("ParticleObject.Init failed resName EFFECT_MERGE_NORMAL, particle_root is null"));
    EXPECT_TRUE(Logs().Contains("ParticleMgr.PlayAtPos, invalid resName EFFECT_MERGE_NORMAL"));
    EXPECT_EQ(Mgr().Play(PrefabName::EFFECT_MERGE_NORMAL, 0, 0, 0, true, nullptr), nullptr);

    Logs().Clear();
    EXPECT_EQ(Mgr().Play(PrefabName::None, 0, 0, 0, false, nullptr), nullptr);
    EXPECT_TRUE(Logs().Contains("ParticleObject.Init failed , resName None"));

    Logs().Clear();
    EXPECT_EQ(Mgr().PlayAtCell(nullptr, PrefabName::EFFECT_SAND_DUST, 2), nullptr);
    EXPECT_TRUE(Logs().Contains("ParticleMgr.PlayAtCell, cell is null"));
    EXPECT_EQ(Logs().Errors(), 1);

    EXPECT_EQ(Mgr().LiveCount(), 0);
    EXPECT_EQ(Mgr().PlacedCount(), 0);
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 0);
}

TEST_F(ParticleTest, PlayAtCellUsesTheBoardsCellPosition) {
    const int token = 0; // stands for a board cell: only the hook looks at it
    const auto* cell = reinterpret_cast<const MergeCell*>(&token);
    ParticleMgr::SetCellPositionHook([cell](const MergeCell& c) {
        return &c == cell ? Engine::Vec2{1.5f, -2} : Engine::Vec2{};
    });
    ParticleObject* fx = Mgr().PlayAtCell(cell, PrefabName::EFFECT_SAND_DUST, 2);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Instance()->LocalPosition(), (Engine::Vec3{1.5f, -2, 0}));
    EXPECT_EQ(fx->Lifetime(), 2);
}

TEST_F(ParticleTest, PreloadAndClearEffects) {
    Mgr().Preload(PrefabName::EFFECT_MERGE_NORMAL, 3);
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 3);
    EXPECT_EQ(Mgr().LiveCount(), 0);
    EXPECT_EQ(root->ChildCount(), 3);

    ParticleObject* placedTimed = Mgr().PlayAtPos(0, 0, 0, PrefabName::EFFECT_MERGE_NORMAL, 2);
    ParticleObject* placedHeld = Mgr().PlayAtPos(0, 0, 0, PrefabName::EFFECT_MERGE_NORMAL_IDLE, 0);
    ParticleObject* held = Mgr().Play(PrefabName::EFFECT_BTN_IDLE, 0, 0, 0, true, nullptr);
    ASSERT_NE(placedTimed, nullptr);
    ASSERT_NE(placedHeld, nullptr);
    ASSERT_NE(held, nullptr);
    Mgr().ClearEffects();
    EXPECT_EQ(Mgr().PlacedCount(), 0);
    EXPECT_FALSE(Mgr().HasPool(PrefabName::EFFECT_MERGE_NORMAL));
    EXPECT_FALSE(placedHeld->Instance()->IsActiveSelf());
    EXPECT_FALSE(placedHeld->IsTicking());
    EXPECT_TRUE(held->Instance()->IsActiveSelf()); // not placed: its user's to release
    EXPECT_EQ(Mgr().LiveCount(), 2);

    // Released after its pool was dropped, an effect is not pooled again.
    Mgr().ReleaseEffect(held);
    Mgr().ReleaseEffect(placedHeld);
    EXPECT_EQ(Mgr().LiveCount(), 0);
    EXPECT_FALSE(Mgr().HasPool(PrefabName::EFFECT_BTN_IDLE));
    EXPECT_FALSE(held->Instance()->IsActiveSelf());

    // A new pool is made on the next play; the idle instances of the old ones are gone.
    StepFrames(1);
    EXPECT_EQ(root->ChildCount(), 3); // placedHeld, held and placedTimed, kept until the next clear
    ParticleObject* fresh = Mgr().Play(PrefabName::EFFECT_MERGE_NORMAL, 0, 0, 0, true, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(Mgr().PooledCount(PrefabName::EFFECT_MERGE_NORMAL), 0);
    Mgr().ReleaseEffect(fresh);
    Mgr().ClearEffects();
    StepFrames(1);
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(ParticleTest, ShippedEffectTemplatesAreValid) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(Engine::Testing::SourceAssetsDir()) / "templates")) {
        const std::string name = entry.path().stem().string();
        if (!name.starts_with("EFFECT_")) continue;
        ++checked;
        EXPECT_EQ(Ctx().templates->Validate(name), std::vector<std::string>{}) << name;
    }
    EXPECT_GE(checked, 6);
}

} // namespace
} // namespace Game
