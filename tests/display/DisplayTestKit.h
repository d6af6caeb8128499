#pragma once
// Helpers for the SDL display tests: asset records filled by hand, a temporary folder, pixel checks.
#include "engine/backend/sdl/AssetSource.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Testing {

class TableAssets : public IAssetSource {
public:
    std::string root;
    std::vector<SpriteAsset> sprites;
    std::vector<TextureAsset> textures;
    std::vector<ClipAsset> clips;

    std::string Root() const override { return root; }
    const SpriteAsset* Sprite(int id) const override {
        return id >= 0 && id < static_cast<int>(sprites.size()) ? &sprites[static_cast<std::size_t>(id)] : nullptr;
    }
    const TextureAsset* Texture(int id) const override {
        return id >= 0 && id < static_cast<int>(textures.size()) ? &textures[static_cast<std::size_t>(id)] : nullptr;
    }
    const ClipAsset* FindClip(std::string_view name) const override {
        for (const ClipAsset& c : clips) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }
    int AddSprite(SpriteAsset s) {
        sprites.push_back(std::move(s));
        return static_cast<int>(sprites.size()) - 1;
    }
};

// A fresh folder under the system temp folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

struct Rgba8 {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 Unpack(std::uint32_t packed);
std::string ToString(const Rgba8& c);
// Every channel within tolerance.
::testing::AssertionResult Near(const Rgba8& actual, const Rgba8& expected, int tolerance);

// An axis-aligned quad from its bottom-left corner and size (screen px, y up).
DrawCmd Quad(float x, float y, float w, float h);

inline const char* DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* WenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc#0";

} // namespace Engine::Testing
