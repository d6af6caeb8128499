#pragma once
// A whole texture (or a part of it, uvRect in 0..1 with y up from the bottom) drawn into its rect.
#include "engine/canvas/Graphic.h"
#include "engine/scene/Fields.h"

#include <string_view>

namespace Engine {

class TextureImage : public Graphic {
public:
    // By texture name; an unknown name logs and clears the texture.
    void SetTexture(std::string_view name);
    void SetTextureId(int textureId);
    int TextureId() const { return texture.id; }
    void SetUvRect(Engine::Rect uv) { uvRect = uv; }
    Engine::Rect UvRect() const { return uvRect; }

    void Emit(const CanvasPaint& paint, DrawList& out) override;

    template <class V> void Fields(V& v) {
        v("texture", texture);
        GraphicFields(v);
        v("uvRect", uvRect);
    }
    void OnFieldsLoaded() override;

private:
    TextureRef texture;
    Engine::Rect uvRect{0, 0, 1, 1};
};

} // namespace Engine
