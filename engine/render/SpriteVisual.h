#pragma once
// A sprite in the world: sprite (or none: draws nothing), colour, mirrorX/Y (flipped about the
// pivot), drawn Simple (the sprite's own size: size px / pixels per unit) or Sliced (9-slice to
// `size` in world units; borders keep their size and shrink together when they do not fit).
// Materials: Flash and Grey set the command's effect, HorizontalFill clips the source rect from
// the left, RadialFill draws a clockwise fill from the top as geometry.
#include "engine/render/Visual.h"

namespace Engine {

struct SpriteAsset;

enum class SpriteDrawMode { Simple, Sliced };

class SpriteVisual : public Visual, public ISpriteTarget, public IAlphaTarget {
public:
    // ISpriteTarget: an AssetLists sprite id, -1 for none.
    void SetSpriteId(int spriteId) override;
    int SpriteId() const override { return spriteId; }
    // By name; an unknown name is logged and leaves no sprite. An empty name clears it.
    bool SetSprite(std::string_view name);

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    // IAlphaTarget
    void SetAlpha(float alpha) override { color.a = alpha; }
    float Alpha() const override { return color.a; }

    bool MirrorX() const { return mirrorX; }
    bool MirrorY() const { return mirrorY; }
    void SetMirrorX(bool m) { mirrorX = m; }
    void SetMirrorY(bool m) { mirrorY = m; }

    SpriteDrawMode DrawMode() const { return drawMode; }
    void SetDrawMode(SpriteDrawMode m) { drawMode = m; }
    // World units; used by Sliced.
    Vec2 Size() const { return size; }
    void SetSize(Vec2 s) { size = s; }
    // The size drawn: Size() when sliced, else the sprite's own size in world units.
    Vec2 DrawnSize() const;

    void Draw(DrawEmitter& out) override;

    template <class V> void Fields(V& v) {
        Visual::Fields(v);
        v("sprite", sprite);
        v("color", color);
        v("mirrorX", mirrorX);
        v("mirrorY", mirrorY);
        v("drawMode", drawMode);
        v("size", size);
    }
    void OnFieldsLoaded() override;

protected:
    bool HasContent() const override { return spriteId >= 0; }

private:
    SpriteRef sprite;
    int spriteId = -1;
    Color color = Color::White();
    bool mirrorX = false;
    bool mirrorY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};
};

} // namespace Engine
