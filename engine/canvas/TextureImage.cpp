/*
 * Keeps a texture's name and id together and emits one sprite command covering the node's rect,
 * unless the rect is empty or the colour fully transparent.
 */
#include "engine/canvas/TextureImage.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"

namespace Engine {

void TextureImage::SetTexture(std::string_view name) {
    if (name.empty()) {
        texture = {};
        return;
    }
    int id = Ctx().assets->FindTexture(name);
    if (id < 0) {
        Log::Error("TextureImage.SetTexture failed on {}, no texture named \"{}\"", Describe(), name);
        texture = {};
        return;
    }
    texture = TextureRef{std::string(name), id};
}

// Takes the name from the asset, so the draw command's id and name agree. An unknown id clears the
// texture without logging.
void TextureImage::SetTextureId(int textureId) {
    const TextureAsset* a = Ctx().assets->Texture(textureId);
    texture = a ? TextureRef{a->name, textureId} : TextureRef{};
}

// Loaded data may carry only a name; an id already present is kept.
void TextureImage::OnFieldsLoaded() {
    if (texture.id < 0 && !texture.name.empty()) texture.id = Ctx().assets->FindTexture(texture.name);
}

void TextureImage::Emit(const CanvasPaint& paint, DrawList& out) {
    UiRect* rect = GetRect();
    if (!rect) return;
    Engine::Rect r = rect->LocalRect();
    if (r.w <= 0 || r.h <= 0) return;
    Color c = DrawColor(paint);
    if (c.a <= 0) return;
    DrawCmd& cmd = paint.Push(out, GetNode(), GetNode()->WorldMatrix(), r.x, r.y, r.XMax(), r.YMax());
    cmd.kind = DrawKind::Sprite;
    cmd.texture = texture.id;
    cmd.asset = texture.name;
    // Draw commands count v down from the top of the picture.
    cmd.uv = {uvRect.x, 1.f - uvRect.y - uvRect.h, uvRect.w, uvRect.h};
    cmd.color = c;
}

} // namespace Engine
