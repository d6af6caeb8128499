/*
 * Resolves a sprite reference to an asset id and draws it through SpriteQuads. Both setters and
 * field loading store either an id the asset table knows or -1, and -1 makes HasContent false and
 * Draw return early. Draw hands over the colour, mirroring, material look and size.
 */
#include "engine/render/SpriteVisual.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteQuads.h"
#include "engine/scene/Node.h"

namespace Engine {

void SpriteVisual::SetSpriteId(int id) {
    spriteId = Ctx().assets->Sprite(id) ? id : -1;
    const SpriteAsset* a = Ctx().assets->Sprite(spriteId);
    // The serialized reference follows the runtime id, so the "sprite" field visited by Fields
    // shows the current sprite.
    sprite.name = a ? a->name : std::string();
    sprite.id = spriteId;
}

bool SpriteVisual::SetSprite(std::string_view name) {
    if (name.empty()) {
        SetSpriteId(-1);
        return true;
    }
    int id = Ctx().assets->FindSprite(name);
    if (id < 0) {
        Log::Error("SpriteVisual {}: unknown sprite \"{}\"", Describe(), name);
        SetSpriteId(-1);
        return false;
    }
    SetSpriteId(id);
    return true;
}

void SpriteVisual::OnFieldsLoaded() {
    Visual::OnFieldsLoaded();
    // An id already in the reference wins; the name is looked up only without one. An empty name
    // simply means no sprite and logs nothing.
    int id = sprite.id >= 0 ? sprite.id : (sprite.name.empty() ? -1 : Ctx().assets->FindSprite(sprite.name));
    if (id < 0 && !sprite.name.empty()) Log::Error("SpriteVisual {}: unknown sprite \"{}\"", Describe(), sprite.name);
    spriteId = Ctx().assets->Sprite(id) ? id : -1;
}

Vec2 SpriteVisual::DrawnSize() const {
    if (drawMode == SpriteDrawMode::Sliced) return size;
    const SpriteAsset* a = Ctx().assets->Sprite(spriteId);
    return a ? SpriteQuads::NaturalSize(*a) : Vec2{};
}

void SpriteVisual::Draw(DrawEmitter& out) {
    const SpriteAsset* a = Ctx().assets->Sprite(spriteId);
    if (!a) return;
    SpriteQuads q;
    q.sprite = spriteId;
    q.asset = a;
    q.world = &GetNode()->WorldMatrix();
    q.color = color;
    q.mirrorX = mirrorX;
    q.mirrorY = mirrorY;
    if (const Material* m = GetMaterial()) q.look = m->Look();
    q.Emit(out, drawMode == SpriteDrawMode::Sliced, DrawnSize());
}

} // namespace Engine
