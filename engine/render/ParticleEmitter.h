#pragma once
// A CPU particle system drawn as one geometry command per camera.
//
// Emission: `rate` particles per second plus bursts while emitting; `duration` seconds per cycle;
// a looping emitter starts the next cycle (bursts again), a non-looping one stops emitting at its
// end. Never more than maxParticles alive. Shapes (in the node's local xy plane):
//   Point  at the origin, random directions
//   Circle within `radius` of the origin, outward
//   Cone   on a base of `radius` across x, within `angle` degrees of local +y (spread with x)
//   Box    inside `boxSize` around the origin, along local +y
// Each particle gets a lifetime, speed, size, rotation, spin and colour from its ranges (colour
// between colorMin and colorMax); over its life its colour is multiplied by a blend from
// colorOverLifeStart to colorOverLifeEnd and its size by sizeOverLife (a curve over 0..1; no keys
// = 1). gravity accelerates in the emitter's units, pointing the same way in the world however
// the node turns.
// Space: Local particles live in the node's space and follow it (scale included); World particles
// stay where they were emitted, with the node's world scale applied to their speed, size and
// gravity at emission (hierarchy scaling either way: an effect under a UI rect at scale 100 looks
// the same, 100 times larger).
// Sprite: textured quads; none: a soft round dot (a fan whose rim fades out). Blend alpha or
// additive. Game time. Its own random stream, seeded from Ctx().random when created (one draw),
// or SetSeed(); it never touches the game's stream afterwards.
#include "engine/base/Random.h"
#include "engine/render/Visual.h"

#include <string_view>
#include <vector>

namespace Engine {

enum class EmitterShape { Point, Circle, Cone, Box };
enum class SimulationSpace { Local, World };
enum class StopMode { KeepParticles, ClearParticles };

struct ParticleBurst {
    float time = 0;
    int count = 1;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle {
    Vec3 pos;
    Vec3 vel;
    float age = 0;
    float life = 1;
    float size = 1;
    float rotation = 0; // degrees
    float spin = 0;     // degrees per second
    Color color;
};

class ParticleEmitter : public Visual {
public:
    ParticleEmitter();

    // From the start of a cycle. Does nothing while already emitting.
    void Play();
    void Stop(StopMode mode = StopMode::KeepParticles);
    void Clear() { particles.clear(); }
    bool HasParticles() const { return !particles.empty(); }
    bool IsEmitting() const { return emitting; }
    // Emitting or with particles left.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Emits now (bounded by maxParticles).
    void Emit(int count);
    // Restarts the random stream.
    void SetSeed(std::uint64_t seed) { rng.Seed(seed); }
    // Runs the simulation by dt seconds (OnAnimate calls it with the game delta).
    void Simulate(float dt);

    // Bursts: replaced by a JSON text [[time, count], [time, count, cycles, interval], ...].
    bool SetBursts(std::string_view json);
    void AddBurst(ParticleBurst b) { bursts.push_back(b); }
    void ClearBursts() { bursts.clear(); }

    bool SetSprite(std::string_view name);
    int SpriteId() const { return spriteId; }

    // Designer values (public: effects are tuned by code too).
    float duration = 5;
    bool looping = true;
    bool playOnEnable = true;
    float lifetimeMin = 1, lifetimeMax = 1;
    float speedMin = 1, speedMax = 1;
    float sizeMin = 0.1f, sizeMax = 0.1f;
    float rotationMin = 0, rotationMax = 0;
    float spinMin = 0, spinMax = 0;
    Color colorMin = Color::White(), colorMax = Color::White();
    Color colorOverLifeStart = Color::White(), colorOverLifeEnd = Color::White();
    Curve sizeOverLife;
    Vec3 gravity{0, 0, 0};
    float rate = 10;
    EmitterShape shape = EmitterShape::Cone;
    float radius = 0.5f;
    float angle = 25;
    Vec3 boxSize{1, 1, 0};
    int maxParticles = 1000;
    SimulationSpace space = SimulationSpace::Local;
    BlendMode blend = BlendMode::Alpha;

    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        Visual::Fields(v);
        v("duration", duration);
        v("looping", looping);
        v("playOnEnable", playOnEnable);
        v("lifetimeMin", lifetimeMin);
        v("lifetimeMax", lifetimeMax);
        v("speedMin", speedMin);
        v("speedMax", speedMax);
        v("sizeMin", sizeMin);
        v("sizeMax", sizeMax);
        v("rotationMin", rotationMin);
        v("rotationMax", rotationMax);
        v("spinMin", spinMin);
        v("spinMax", spinMax);
        v("colorMin", colorMin);
        v("colorMax", colorMax);
        v("colorOverLifeStart", colorOverLifeStart);
        v("colorOverLifeEnd", colorOverLifeEnd);
        v("sizeOverLife", sizeOverLife);
        v("gravity", gravity);
        v("rate", rate);
        v("bursts", burstsJson);
        v("shape", shape);
        v("radius", radius);
        v("angle", angle);
        v("boxSize", boxSize);
        v("maxParticles", maxParticles);
        v("space", space);
        v("sprite", sprite);
        v("blend", blend);
    }
    void OnFieldsLoaded() override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAnimate() override;
    bool HasContent() const override { return !particles.empty(); }

private:
    void EmitOne(const Mat4& world, float scale);
    void RunCycle(float from, float to);
    std::vector<Particle> particles;
    std::vector<ParticleBurst> bursts;
    std::string burstsJson;
    SpriteRef sprite;
    int spriteId = -1;
    Random rng;
    float time = 0;
    float emitDebt = 0;
    bool emitting = false;
};

} // namespace Engine
