// Particle emitters and trails.
#include "engine/app/Context.h"
#include "engine/app/Frame.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Trail.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Runs emitters and trails through whole frames and reads back either their state or the draws
// that reached the recording renderer. With the camera set up here, a position in units becomes
// 360 + 100 * x and 640 + 100 * y in pixels.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() {
        Log::SetConsoleEnabled(false);
        ctx.renderer = &rec;
        scene = ctx.scenes->CreateEmpty("Test");
        Node* cam = scene->CreateNode("cam");
        cam->SetLocalPosition({0, 0, -10});
        cam->Add<Camera>()->SetClear(CameraClear::None); // 100 px per unit, origin at (360, 640)
    }
    // An emitter created inactive, so a test can set it up before it plays on enable.
    ParticleEmitter* MakeEmitter(const char* name, Node* parent = nullptr) {
        Node* n = parent ? parent->CreateChild(name) : scene->CreateNode(name);
        n->SetActive(false);
        auto* e = n->Add<ParticleEmitter>();
        // With no steady rate, a test gets just the particles of its bursts unless it sets a rate
        // itself.
        e->rate = 0;
        return e;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            StepFrame(ctx, 1.0 / 60, true);
    }

    Context ctx;
    // Declared after ctx because it is initialised from it.
    ContextScope scope{ctx};
    LogCapture logs;
    RecordingRenderer rec;
    Scene* scene = nullptr;
};

// Compares by index and with exact equality, so two emitters match only if they made the same
// particles in the same order with the same arithmetic.
bool SameParticles(const std::vector<Particle>& a, const std::vector<Particle>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i].pos == b[i].pos && a[i].vel == b[i].vel && a[i].size == b[i].size && a[i].life == b[i].life &&
              a[i].color == b[i].color && a[i].rotation == b[i].rotation))
            return false;
    }
    return true;
}

TEST_F(ParticleTest, SameSeedSameParticlesAndTheGameStreamIsLeftAlone) {
    ParticleEmitter* e[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = MakeEmitter(i == 0 ? "a" : i == 1 ? "b" : "c");
        e[i]->rate = 30;
        e[i]->shape = EmitterShape::Circle;
        e[i]->lifetimeMin = 0.5f;
        e[i]->lifetimeMax = 2;
        e[i]->speedMin = 0;
        e[i]->speedMax = 3;
        e[i]->sizeMin = 0.1f;
        e[i]->sizeMax = 0.4f;
        e[i]->colorMin = Color{1, 0, 0, 1};
        e[i]->colorMax = Color{0, 0, 1, 1};
        e[i]->gravity = {0, -2, 0};
        // Emitters a and b share seed 42, while c gets 43 as the control that shows the seed
        // matters.
        e[i]->SetSeed(i < 2 ? 42 : 43);
    }
    // Only the creation of each emitter drew from the game's stream.
    Random expected(1);
    // One draw per emitter created: a stream seeded with 1 and advanced three times must stand
    // where the context's stream stands.
    for (int i = 0; i < 3; ++i)
        expected.Unit();
    // Unit() advances the stream it is called on, so the comparison draws from copies. That keeps
    // ctx.random untouched and leaves expected at the creation point for the second check below.
    Random probe = *ctx.random;
    Random copy = expected;
    EXPECT_EQ(probe.Unit(), copy.Unit());

    for (auto* x : e)
        x->GetNode()->SetActive(true);
    Steps(90);
    // Guards the comparison after it, since two empty lists would also count as the same.
    ASSERT_GT(e[0]->ParticleCount(), 20);
    EXPECT_TRUE(SameParticles(e[0]->Particles(), e[1]->Particles()));
    EXPECT_FALSE(SameParticles(e[0]->Particles(), e[2]->Particles()));
    // Emitting for 90 frames did not touch it either.
    Random after = *ctx.random;
    Random atCreation = expected;
    EXPECT_EQ(after.Unit(), atCreation.Unit());
}

TEST_F(ParticleTest, RateBurstsAndMaxCount) {
    ParticleEmitter* e = MakeEmitter("fx");
    e->duration = 1;
    e->looping = false;
    // Ten seconds is far more than the 97 frames played by the table, so no particle dies and the
    // counts can only grow.
    e->lifetimeMin = e->lifetimeMax = 10;
    // The second burst emits 3 particles at 0.5 s and repeats once 0.1 s later. Its two rounds
    // therefore show up as 5 to 8 to 11.
    ASSERT_TRUE(e->SetBursts("[[0, 5], [0.5, 3, 2, 0.1]]"));
    e->GetNode()->SetActive(true);
    // Steps are relative to the row before. The rows end at frames 1, 29, 31, 37 and 97, so the
    // third and fourth fall just after 0.5 s and 0.6 s, and the last is well past the 1 s
    // duration.
    const struct {
        int steps;
        int count;
    } rows[] = {{1, 5}, {28, 5}, {2, 8}, {6, 11}, {60, 11}};
    for (auto& r : rows) {
        Steps(r.steps);
        EXPECT_EQ(e->ParticleCount(), r.count) << "at frame " << ctx.clock->Frame();
    }
    // Emission ended with the duration, but living particles still keep the emitter alive.
    EXPECT_FALSE(e->IsEmitting());
    EXPECT_TRUE(e->IsAlive());

    // A looping emitter bursts again every cycle, and never holds more than maxParticles.
    e->looping = true;
    // The 11 living particles survive Play, so the cap leaves room for just one of the 5 in the
    // burst at time 0.
    e->maxParticles = 12;
    e->Play();
    Steps(1);
    EXPECT_EQ(e->ParticleCount(), 12);
    e->maxParticles = 40;
    // About 167 particles a frame, so the cap is tested on every step and not just approached.
    e->rate = 10000;
    for (int i = 0; i < 20; ++i) {
        Steps(1);
        EXPECT_LE(e->ParticleCount(), 40);
    }
    EXPECT_EQ(e->ParticleCount(), 40);
    ASSERT_EQ(rec.Draws().ByPath("fx").size(), 1u);
    // 40 particles of 8 triangles with 3 vertices each make 960 vertices, all in one draw command.
    EXPECT_EQ(rec.Draws().ByPath("fx")[0]->vertices.size(), 40u * 8 * 3); // soft dots: 8 triangles each

    // An entry with a time but no count is refused, with an error in the log.
    EXPECT_FALSE(e->SetBursts("[[0]]"));
    EXPECT_TRUE(logs.Contains("bad bursts", LogLevel::Error));
}

TEST_F(ParticleTest, StopModesLifetimeAndDisable) {
    ParticleEmitter* e = MakeEmitter("fx");
    e->rate = 60;
    e->lifetimeMin = e->lifetimeMax = 0.5f;
    e->GetNode()->SetActive(true);
    // 20 frames are a third of a second, so nothing has reached its 0.5 s lifetime yet.
    Steps(20);
    int before = e->ParticleCount();
    ASSERT_GT(before, 10);
    e->Stop(StopMode::KeepParticles);
    Steps(1);
    // No new particles may appear after the stop, though old ones may expire in the same frame.
    EXPECT_LE(e->ParticleCount(), before);
    EXPECT_TRUE(e->HasParticles());
    Steps(30); // every particle outlives its 0.5 s
    EXPECT_FALSE(e->HasParticles());
    EXPECT_FALSE(e->IsAlive());
    EXPECT_TRUE(rec.Draws().ByPath("fx").empty());

    e->Play();
    Steps(10);
    ASSERT_TRUE(e->HasParticles());
    e->Stop(StopMode::ClearParticles);
    EXPECT_FALSE(e->HasParticles());

    // Deactivated and reactivated (a pooled effect): the old particles are gone and it plays again.
    e->Play();
    Steps(10);
    // The particles must be gone as soon as the node is deactivated, without waiting for a frame.
    e->GetNode()->SetActive(false);
    EXPECT_FALSE(e->HasParticles());
    e->GetNode()->SetActive(true);
    EXPECT_TRUE(e->IsEmitting());
}

TEST_F(ParticleTest, LocalParticlesFollowTheNodeAndScaleWithTheHierarchy) {
    Node* rect = scene->CreateNode("rect");
    rect->SetLocalScale(100);
    ParticleEmitter* local = MakeEmitter("local", rect);
    ParticleEmitter* world = MakeEmitter("world", rect);
    SpriteAsset spark;
    spark.name = "spark";
    // The sprite has to be registered before the loop, because SetSprite finds it by name.
    int sparkId = ctx.assets->AddSprite(spark);
    for (auto* e : {local, world}) {
        e->shape = EmitterShape::Point;
        e->speedMin = e->speedMax = 0;
        e->sizeMin = e->sizeMax = 0.02f; // 2 world units under the x100 rect = 200 px
        e->lifetimeMin = e->lifetimeMax = 10;
        ASSERT_TRUE(e->SetBursts("[[0, 1]]"));
        ASSERT_TRUE(e->SetSprite("spark"));
        e->blend = BlendMode::Additive;
    }
    // The one setting that differs between the two emitters, so any difference after the move
    // comes from the simulation space.
    world->space = SimulationSpace::World;
    local->GetNode()->SetActive(true);
    world->GetNode()->SetActive(true);
    Steps(1);
    for (const char* path : {"rect/local", "rect/world"}) {
        SCOPED_TRACE(path);
        auto draws = rec.Draws().ByPath(path);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0]->sprite, sparkId);
        EXPECT_EQ(draws[0]->blend, BlendMode::Additive);
        // One particle with a sprite is a quad of two triangles, unlike the soft dots used without
        // a sprite.
        ASSERT_EQ(draws[0]->vertices.size(), 6u);
        Rect b = draws[0]->Bounds();
        EXPECT_NEAR(b.w, 200, 1e-2);
        EXPECT_NEAR(b.Center().x, 360, 1e-2);
    }
    // One unit is 100 px. The local particle moves with its parent from 360 to 460, while the
    // world particle stays where it was emitted.
    rect->SetLocalPosition({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rec.Draws().ByPath("rect/local")[0]->Bounds().Center().x, 460, 1e-2);
    EXPECT_NEAR(rec.Draws().ByPath("rect/world")[0]->Bounds().Center().x, 360, 1e-2);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ParticleTest, GravityPullsDownInTheWorldWhateverTheNodeTurn) {
    ParticleEmitter* e = MakeEmitter("fx");
    e->shape = EmitterShape::Point;
    e->speedMin = e->speedMax = 0;
    e->lifetimeMin = e->lifetimeMax = 10;
    e->gravity = {0, -6, 0};
    ASSERT_TRUE(e->SetBursts("[[0, 1]]"));
    // If gravity were applied in the node's own axes, this quarter turn would push the particle
    // sideways and the x check would fail.
    e->GetNode()->SetLocalRotationZ(90);
    e->GetNode()->SetActive(true);
    Steps(61);
    // About half of g t^2 after 1 s, straight down on screen.
    Rect b = rec.Draws().ByPath("fx")[0]->Bounds();
    EXPECT_NEAR(b.Center().x, 360, 1e-2);
    // Half of 6 * 1 * 1 is 3 units, or 300 px below the centre at 640. The tolerance of 6 px
    // allows for the error of stepping frame by frame.
    EXPECT_NEAR(b.Center().y, 640 - 300, 6);
}

TEST_F(ParticleTest, TrailFollowsTheNodeAndClearLeavesNoStreak) {
    Node* n = scene->CreateNode("comet");
    n->SetActive(false);
    auto* trail = n->Add<Trail>();
    trail->time = 1;
    trail->widthStart = trail->widthEnd = 0.2f;
    trail->minVertexDistance = 0.1f;
    n->SetActive(true);
    // Each move of 0.2 is more than minVertexDistance, so each of the 11 frames adds a point. They
    // span less than 0.2 s, so none expires.
    for (int i = 0; i <= 10; ++i) {
        n->SetLocalPosition({i * 0.2f, 0, 0});
        Steps(1);
    }
    ASSERT_EQ(trail->PointCount(), 11);
    Rect b = rec.Draws().ByPath("comet")[0]->Bounds();
    EXPECT_NEAR(b.x, 360, 1e-2);
    // The node ends at x = 2, which is 360 + 200 px. The width of 0.2 gives the height of 20 px.
    EXPECT_NEAR(b.XMax(), 560, 1e-2);
    EXPECT_NEAR(b.h, 20, 1e-2);

    // Reused somewhere else: nothing from the old path.
    trail->Clear();
    n->SetLocalPosition({-3, 2, 0});
    Steps(1);
    EXPECT_TRUE(rec.Draws().ByPath("comet").empty()); // one point draws nothing
    n->SetLocalPosition({-2.5f, 2, 0});
    Steps(1);
    auto draws = rec.Draws().ByPath("comet");
    ASSERT_EQ(draws.size(), 1u);
    b = draws[0]->Bounds();
    // From x = -3 to -2.5, so 60 to 110 px. A streak from the old path would stretch the right
    // edge to 560.
    EXPECT_NEAR(b.x, 60, 1e-2);
    EXPECT_NEAR(b.XMax(), 110, 1e-2);

    // Points older than `time` go.
    Steps(61);
    // A node at rest still keeps one point, which is not enough to draw.
    EXPECT_EQ(trail->PointCount(), 1);
    EXPECT_TRUE(rec.Draws().ByPath("comet").empty());
}

} // namespace
} // namespace Engine
