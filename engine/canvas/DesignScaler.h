#pragma once
// Scales a root canvas from the screen size: scale = exp(lerp(ln(w / refW), ln(h / refH), match)),
// root size = screen / scale. match 0 keeps the reference width, 1 the reference height.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class DesignScaler : public Component {
public:
    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    float ScaleFor(Vec2 screen) const { return ScaleFor(screen, referenceSize, match); }
    // The root canvas size for a screen size.
    Vec2 RootSize(Vec2 screen) const { return screen / ScaleFor(screen); }

    void SetReferenceSize(Vec2 size);
    Vec2 ReferenceSize() const { return referenceSize; }
    void SetMatch(float m);
    float Match() const { return match; }

    template <class V> void Fields(V& v) {
        v("referenceSize", referenceSize);
        v("match", match);
    }
    void OnFieldsLoaded() override { Replace(); }

protected:
    void OnEnabled() override { Replace(); }
    void OnDisabled() override { Replace(); }

private:
    void Replace();
    Vec2 referenceSize{720, 1280};
    float match = 0;
};

} // namespace Engine
