/*
 * Simulates particles on the CPU and draws them as one geometry command. Each animation phase
 * passes the clock delta to Simulate, which first moves and expires live particles, then walks the
 * emission timeline; RunCycle turns each time slice into rate and burst counts, and Emit spawns
 * them until maxParticles is reached. Stopping without clearing lets live particles finish, as
 * they are simulated whether or not the emitter is emitting. Spawning, gravity and drawing all
 * depend on the simulation space and must agree on what a stored position means.
 */
#include "engine/render/ParticleEmitter.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {

namespace {
constexpr int DotSegments = 8;
constexpr float MinDuration = 0.01f;

// Mean of the absolute x and y scales, so mirroring does not give a negative size: (2, -4) gives
// 3.
float HierarchyScale(const Node* n) {
    Vec3 s = n->WorldScale();
    return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

struct UnitCircle {
    // One entry more than there are segments: the last repeats angle 0 and closes the fan in Draw.
    float c[DotSegments + 1], s[DotSegments + 1];
    UnitCircle() {
        for (int i = 0; i <= DotSegments; ++i) {
            float a = 2.f * Pi * static_cast<float>(i) / DotSegments;
            c[i] = std::cos(a);
            s[i] = std::sin(a);
        }
    }
};
const UnitCircle& Circle() {
    static const UnitCircle circle;
    return circle;
}
} // namespace

ParticleEmitter::ParticleEmitter() {
    SetAnimates(true);
    // One draw from the game's stream, then never again.
    if (HasContext() && Ctx().random) rng.Seed(static_cast<std::uint64_t>(Ctx().random->Unit() * 9007199254740992.0));
}

bool ParticleEmitter::SetSprite(std::string_view name) {
    sprite.name = std::string(name);
    spriteId = name.empty() ? -1 : Ctx().assets->FindSprite(name);
    sprite.id = spriteId;
    if (spriteId < 0 && !name.empty()) {
        Log::Error("ParticleEmitter {}: unknown sprite \"{}\", drawing dots", Describe(), name);
        return false;
    }
    return true;
}

bool ParticleEmitter::SetBursts(std::string_view text) {
    // Cleared up front, so text that is rejected leaves no bursts instead of the former ones.
    bursts.clear();
    if (text.empty()) return true;
    // With exceptions off, malformed text yields a discarded value, which fails the array test.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    bool ok = doc.is_array();
    std::vector<ParticleBurst> parsed;
    if (ok) {
        for (auto& e : doc) {
            ParticleBurst b;
            if (e.is_array() && e.size() >= 2 && e.size() <= 4) {
                for (auto& x : e)
                    ok = ok && x.is_number();
                if (!ok) break;
                b.time = e[0].get<float>();
                b.count = e[1].get<int>();
                if (e.size() > 2) b.cycles = e[2].get<int>();
                if (e.size() > 3) b.interval = e[3].get<float>();
            } else if (e.is_object()) {
                b.time = e.value("time", 0.f);
                b.count = e.value("count", 1);
                b.cycles = e.value("cycles", 1);
                b.interval = e.value("interval", 0.01f);
            } else {
                ok = false;
                break;
            }
            // Clamps rather than rejects: [0.5, -3, 0] becomes one cycle of 0 particles.
            b.count = std::max(b.count, 0);
            b.cycles = std::max(b.cycles, 1);
            b.interval = std::max(b.interval, 0.f);
            parsed.push_back(b);
        }
    }
    ENG_FAIL_IF_V(!ok, false, "ParticleEmitter {}: bad bursts {} (expected [[time, count, cycles?, interval?], ...])",
                  Describe(), text);
    bursts = std::move(parsed);
    return true;
}

void ParticleEmitter::OnFieldsLoaded() {
    Visual::OnFieldsLoaded();
    SetBursts(burstsJson);
    // A stored id that the assets know wins; otherwise the name is looked up again, passed as a
    // copy because SetSprite overwrites it.
    if (sprite.id >= 0 && Ctx().assets->Sprite(sprite.id)) {
        spriteId = sprite.id;
    } else {
        SetSprite(std::string(sprite.name));
    }
}

void ParticleEmitter::OnEnabled() {
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisabled() {
    Stop(StopMode::ClearParticles);
}

void ParticleEmitter::Play() {
    // Play during emission does not restart the timeline; call Stop first for that.
    if (emitting) return;
    emitting = true;
    time = 0;
    emitDebt = 0;
}

void ParticleEmitter::Stop(StopMode mode) {
    emitting = false;
    if (mode == StopMode::ClearParticles) particles.clear();
}

void ParticleEmitter::OnAnimate() {
    Simulate(Ctx().clock->Delta());
}

void ParticleEmitter::Emit(int count) {
    Node* n = GetNode();
    if (!n) return;
    const Mat4& world = n->WorldMatrix();
    float scale = HierarchyScale(n);
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i)
        EmitOne(world, scale);
}

void ParticleEmitter::EmitOne(const Mat4& world, float scale) {
    // The order of draws matters: adding or moving one changes what a given seed produces.
    auto u = [this] { return static_cast<float>(rng.Unit()); };
    Vec3 pos, dir;
    switch (shape) {
    case EmitterShape::Point: {
        float a = u() * 2.f * Pi;
        dir = {std::cos(a), std::sin(a), 0};
        break;
    }
    case EmitterShape::Circle: {
        // The square root spreads particles evenly over the area; a draw of 0.25 lands at half the
        // radius.
        float a = u() * 2.f * Pi, r = radius * std::sqrt(u());
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * r;
        break;
    }
    case EmitterShape::Cone: {
        // One k sets both place and tilt, so the spray fans outwards: k = 0.5 with angle 30 starts
        // half a radius to the right, tilted 15 degrees from up.
        float k = u() * 2.f - 1.f, a = k * angle * DegToRad;
        pos = {k * radius, 0, 0};
        dir = {std::sin(a), std::cos(a), 0};
        break;
    }
    case EmitterShape::Box: {
        float x = u() - 0.5f, y = u() - 0.5f, z = u() - 0.5f;
        pos = {x * boxSize.x, y * boxSize.y, z * boxSize.z};
        dir = {0, 1, 0};
        break;
    }
    }
    Particle p;
    float speed = Lerp(speedMin, speedMax, u());
    // The floor keeps age / life in Draw from dividing by zero.
    p.life = std::max(Lerp(lifetimeMin, lifetimeMax, u()), 0.001f);
    p.size = Lerp(sizeMin, sizeMax, u());
    p.rotation = Lerp(rotationMin, rotationMax, u());
    p.spin = Lerp(spinMin, spinMax, u());
    p.color = Lerp(colorMin, colorMax, u());
    // World particles take the node's transform and scale once, at birth, so later node movement
    // leaves them behind. Local ones stay in node space and follow the node when drawn.
    if (space == SimulationSpace::World) {
        p.pos = world.TransformPoint(pos);
        p.vel = world.TransformVector(dir * speed);
        p.size *= scale;
    } else {
        p.pos = pos;
        p.vel = dir * speed;
    }
    particles.push_back(p);
}

void ParticleEmitter::RunCycle(float from, float to) {
    // Fractions carry over between frames: rate 10 over 0.25 s makes 2.5, emits 2 and keeps 0.5.
    emitDebt += rate * (to - from);
    if (emitDebt >= 1) {
        int n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        Emit(n);
    }
    for (auto& b : bursts) {
        for (int c = 0; c < b.cycles; ++c) {
            float t = b.time + static_cast<float>(c) * b.interval;
            // The half-open range fires a burst on a slice boundary once, in the later slice. A
            // burst time at or past the duration never fires.
            if (t >= from && t < to) Emit(b.count);
        }
    }
}

void ParticleEmitter::Simulate(float dt) {
    Node* n = GetNode();
    if (!n || dt <= 0) return;
    float scale = HierarchyScale(n);
    // Gravity points the same way in the world and scales with the hierarchy.
    Vec3 g = gravity * scale;
    // Local velocities live in node space, so gravity is brought there; Draw applies the node
    // matrix again.
    if (space == SimulationSpace::Local) g = n->WorldToLocalMatrix().TransformVector(g);
    for (auto& p : particles) {
        p.age += dt;
        p.vel += g * dt;
        p.pos += p.vel * dt;
        p.rotation += p.spin * dt;
    }
    // Expiring before emission frees room under maxParticles for this step's new particles.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });

    if (!emitting) return;
    // A cycle of zero length would never use up the remaining time below.
    float d = std::max(duration, MinDuration);
    float left = dt;
    // Splits a step at cycle ends. With duration 1, time 0.75 and dt 0.5, it runs 0.75 to 1, then
    // 0 to 0.25 if looping.
    for (int guard = 0; guard < 100000 && left > 0; ++guard) {
        float end = time + left;
        if (end < d) {
            RunCycle(time, end);
            time = end;
            return;
        }
        RunCycle(time, d);
        left = end - d;
        if (!looping) {
            time = d;
            emitting = false;
            return;
        }
        time = 0;
    }
}

void ParticleEmitter::Draw(DrawEmitter& out) {
    Node* n = GetNode();
    if (particles.empty() || !n) return;
    // World particles already hold world positions, so they need the view matrix alone.
    Mat4 m = space == SimulationSpace::Local ? out.View() * n->WorldMatrix() : out.View();
    Vec3 ax = m.TransformVector({1, 0, 0}), ay = m.TransformVector({0, 1, 0});
    const SpriteAsset* sp = Ctx().assets->Sprite(spriteId);

    DrawCmd& cmd = out.PushGeometry();
    cmd.sprite = sp ? spriteId : -1;
    if (sp) cmd.asset = sp->name;
    cmd.blend = blend;
    ApplyMaterial(cmd);
    auto& v = cmd.vertices;
    // The command's buffer is last frame's: grown with room to spare, a count that rises a little does not
    // reallocate it every frame.
    const std::size_t needed = particles.size() * (sp ? 6 : DotSegments * 3);
    if (v.capacity() < needed) v.reserve(needed + needed / 2);
    const UnitCircle& circle = Circle();
    bool sized = !sizeOverLife.keys.empty();
    for (const Particle& p : particles) {
        float f = Clamp01(p.age / p.life);
        float half = p.size * 0.5f * (sized ? sizeOverLife.Evaluate(f) : 1.f);
        Color col = p.color * Lerp(colorOverLifeStart, colorOverLifeEnd, f);
        float r = p.rotation * DegToRad, c = std::cos(r) * half, s = std::sin(r) * half;
        // Half-extent vectors along the particle's rotated right and up axes; at rotation 0 they
        // are ax and ay times half.
        Vec3 a1 = ax * c + ay * s, a2 = ay * c - ax * s;
        Vec3 centre = m.TransformPoint(p.pos);
        if (sp) {
            DrawVertex bl{out.ViewToScreen(centre - a1 - a2), {0, 1}, col};
            DrawVertex br{out.ViewToScreen(centre + a1 - a2), {1, 1}, col};
            DrawVertex tr{out.ViewToScreen(centre + a1 + a2), {1, 0}, col};
            DrawVertex tl{out.ViewToScreen(centre - a1 + a2), {0, 0}, col};
            // Two triangles sharing the bl-tr diagonal.
            v.insert(v.end(), {bl, br, tr, bl, tr, tl});
            continue;
        }
        DrawVertex mid{out.ViewToScreen(centre), {0.5f, 0.5f}, col};
        // A dot is a fan from an opaque-as-coloured centre to a transparent rim, giving a soft
        // edge without a texture.
        Color rim = col.WithAlpha(0);
        Vec2 prev = out.ViewToScreen(centre + a1);
        for (int k = 1; k <= DotSegments; ++k) {
            Vec2 next = out.ViewToScreen(centre + a1 * circle.c[k] + a2 * circle.s[k]);
            v.push_back(mid);
            v.push_back(DrawVertex{prev, {0.5f, 0.5f}, rim});
            v.push_back(DrawVertex{next, {0.5f, 0.5f}, rim});
            prev = next;
        }
    }
}

} // namespace Engine
