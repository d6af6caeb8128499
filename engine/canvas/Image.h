#pragma once
#include <memory>
// A sprite drawn into its rect: simple (stretched), sliced (nine-slice with the sprite's border,
// in canvas units = sprite pixels) or filled (horizontal, vertical or radial 360, by fill 0..1;
// above 1 is full). Without a sprite it draws a plain colour.
#include "engine/canvas/Graphic.h"
#include "engine/scene/Fields.h"

#include <cstdint>
#include <string_view>

namespace Engine {

class Material;

struct SpriteAsset;

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic, public ISpriteTarget {
public:
    // By sprite name; an unknown name logs and clears the sprite.
    void SetSprite(std::string_view name);
    void SetSpriteId(int spriteId) override;
    int SpriteId() const override;
    const std::string& SpriteName() const { return sprite.name; }
    void SetType(ImageType t) { type = t; }
    ImageType Type() const { return type; }
    void SetFillMethod(FillMethod m) { fillMethod = m; }
    FillMethod GetFillMethod() const { return fillMethod; }
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    void SetFillOrigin(int o) { fillOrigin = o; }
    int FillOrigin() const { return fillOrigin; }
    void SetClockwise(bool on) { clockwise = on; }
    bool Clockwise() const { return clockwise; }
    void SetFill(float f) { fill = f; }
    float Fill() const { return fill; }
    // A shared material by name (the project's shader table: "UIDeColorMat" greys the image); its
    // effect (grey, flash) goes into every command. An unknown name is logged and draws plainly.
    void SetMaterial(std::string_view name);
    void SetSharedMaterial(std::shared_ptr<Material> m) { shared = std::move(m); }
    const MaterialRef& GetMaterial() const { return material; }
    const Material* MaterialInstance() const { return shared.get(); }
    // Sizes the rect to the sprite's pixel size (1 px = 1 canvas unit).
    void FitToSprite();

    void Emit(const CanvasPaint& paint, DrawList& out) override;

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        GraphicFields(v);
        v("imageType", type); // "type" names the component in template data
        v("fillMethod", fillMethod);
        v("fillOrigin", fillOrigin);
        v("clockwise", clockwise);
        v("fill", fill);
        v("material", material);
    }
    void OnFieldsLoaded() override;

private:
    const SpriteAsset* Asset() const;
    void EmitSliced(const CanvasPaint& paint, const SpriteAsset& sp, Engine::Rect r, Color c, DrawList& out);
    void EmitRadial(const CanvasPaint& paint, Engine::Rect r, Color c, float f, DrawList& out);
    DrawCmd& PushQuad(const CanvasPaint& paint, DrawList& out, float x0, float y0, float x1, float y1, Engine::Rect uv,
                      Color c);

    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool clockwise = true;
    float fill = 1;
    MaterialRef material;
    std::shared_ptr<Material> shared;
};

} // namespace Engine
