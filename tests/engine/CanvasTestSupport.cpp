// Link stand-ins for services other areas write (the asset lists, the camera's projection), so
// that the canvas and text tests link and run before those land. Every definition is weak: once
// the real ones are linked in, they win. The camera here is a plain orthographic one looking
// along +z from its node's position (no rotation), with the viewport in screen pixels from the
// canvas system's screen size.
#include "engine/app/Context.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

#define STAND_IN __attribute__((weak))

namespace Engine {

STAND_IN AssetLists::AssetLists() {}

STAND_IN int AssetLists::AddSprite(SpriteAsset a) {
    sprites.push_back(std::move(a));
    return static_cast<int>(sprites.size()) - 1;
}
STAND_IN int AssetLists::AddTexture(TextureAsset a) {
    textures.push_back(std::move(a));
    return static_cast<int>(textures.size()) - 1;
}
STAND_IN int AssetLists::AddFont(FontAsset a) {
    fonts.push_back(std::move(a));
    return static_cast<int>(fonts.size()) - 1;
}
STAND_IN int AssetLists::AddMaterial(MaterialAsset a) {
    materials.push_back(std::move(a));
    return static_cast<int>(materials.size()) - 1;
}

namespace {
template <class T> const T* At(const std::vector<T>& v, int id) {
    return id >= 0 && id < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(id)] : nullptr;
}
template <class T> int FindIn(const std::vector<T>& v, std::string_view name) {
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].name == name) return static_cast<int>(i);
    }
    return -1;
}
} // namespace

STAND_IN const SpriteAsset* AssetLists::Sprite(int id) const {
    return At(sprites, id);
}
STAND_IN const TextureAsset* AssetLists::Texture(int id) const {
    return At(textures, id);
}
STAND_IN const FontAsset* AssetLists::Font(int id) const {
    return At(fonts, id);
}
STAND_IN const MaterialAsset* AssetLists::Material(int id) const {
    return At(materials, id);
}
STAND_IN int AssetLists::FindSprite(std::string_view name) const {
    return FindIn(sprites, name);
}
STAND_IN int AssetLists::FindTexture(std::string_view name) const {
    return FindIn(textures, name);
}
STAND_IN int AssetLists::FindFont(std::string_view name) const {
    return FindIn(fonts, name);
}
STAND_IN int AssetLists::FindMaterial(std::string_view name) const {
    return FindIn(materials, name);
}

STAND_IN void Camera::OnEnabled() {}
STAND_IN void Camera::OnDisabled() {}

STAND_IN Rect Camera::PixelRect() const {
    Vec2 s = Ctx().canvases->ScreenSize();
    return {viewport.x * s.x, viewport.y * s.y, viewport.w * s.x, viewport.h * s.y};
}

STAND_IN float Camera::UnitsPerPixel() const {
    Rect r = PixelRect();
    return r.h > 0 ? 2.f * orthoSize / r.h : 1.f;
}

STAND_IN Vec3 Camera::WorldToScreen(Vec3 world) const {
    Rect r = PixelRect();
    Vec3 c = GetNode()->WorldPosition();
    float upp = UnitsPerPixel();
    return {r.x + r.w * 0.5f + (world.x - c.x) / upp, r.y + r.h * 0.5f + (world.y - c.y) / upp, world.z - c.z};
}

STAND_IN Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    Rect r = PixelRect();
    Vec3 c = GetNode()->WorldPosition();
    float upp = UnitsPerPixel();
    return {c.x + (screen.x - r.x - r.w * 0.5f) * upp, c.y + (screen.y - r.y - r.h * 0.5f) * upp, c.z + screen.z};
}

} // namespace Engine
