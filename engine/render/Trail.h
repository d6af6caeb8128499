#pragma once
// A trail behind a moving node: a world-space strip through the positions it passed, drawn as
// geometry. A point is kept whenever the node has moved minVertexDistance from the last one and
// lives `time` seconds (game time); the strip also reaches the node's current position. Along the
// strip, from the node (head) to the oldest point (tail), the width goes from widthStart to
// widthEnd (world units) and the colour from colorStart to colorEnd.
// Clear() forgets every point, so a pooled effect moved elsewhere draws no streak from its old
// place; enabling the component clears it too.
#include "engine/render/Visual.h"

#include <vector>

namespace Engine {

class Trail : public Visual {
public:
    Trail();

    void Clear();
    int PointCount() const { return static_cast<int>(points.size()); }
    bool Emitting() const { return emitting; }
    void SetEmitting(bool on) { emitting = on; }
    // Samples the node's position and drops old points (OnAnimate does this every frame).
    void Sample();

    float time = 0.5f;
    float widthStart = 0.1f, widthEnd = 0;
    Color colorStart = Color::White(), colorEnd = Color::White().WithAlpha(0);
    float minVertexDistance = 0.1f;
    BlendMode blend = BlendMode::Alpha;

    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        Visual::Fields(v);
        v("time", time);
        v("widthStart", widthStart);
        v("widthEnd", widthEnd);
        v("colorStart", colorStart);
        v("colorEnd", colorEnd);
        v("minVertexDistance", minVertexDistance);
        v("emitting", emitting);
        v("blend", blend);
    }

protected:
    void OnEnabled() override { Clear(); }
    void OnAnimate() override { Sample(); }
    bool HasContent() const override { return !points.empty(); }

private:
    struct Point {
        Vec3 pos;
        double time;
    };
    std::vector<Point> points; // oldest first
    std::vector<Vec2> screen;  // scratch for Draw
    bool emitting = true;
};

} // namespace Engine
