// Every sprite and texture name the shipped content uses has a recipe in the picture tables, so that nothing the
// player sees is a fallback shape: the manifest's picture lists, the frames of its sequences, the pictures of its
// skeletons, and the sprite names of the configuration tables (items, collection categories).
#include "core/config/ConfigMgr.h"
#include "engine/art/ArtTable.h"
#include "engine/io/Assets.h"
#include "tests/app/AppFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace Game::Testing {
namespace {

class ArtCoverageTest : public AppFixture {};

TEST_F(ArtCoverageTest, EveryPictureTheShippedContentUsesHasARecipe) {
    const Engine::AssetLists& lists = *Ctx().assets;
    Engine::ArtTable table;
    table.LoadFolder(Engine::Testing::SourceAssetsDir() + "/art");
    EXPECT_EQ(table.ProblemCount(), 0) << "the picture tables load without a problem (see the log)";

    std::map<std::string, std::string> used; // name -> where it is first used
    auto use = [&](const std::string& name, const std::string& where) {
        if (!name.empty()) used.emplace(name, where);
    };
    // A record drawn from an image file or from a region of a texture needs no recipe of its own.
    auto useSprite = [&](int id, const std::string& where) {
        const Engine::SpriteAsset* s = lists.Sprite(id);
        if (s && s->file.empty() && s->texture < 0) use(s->name, where);
    };
    for (const char* listName :
         {"AllSprites", "AllEntitySprites", "AllCellSprites", "AllMapBlocks", "AllMapBuildings", "AllMapDecorates"}) {
        const Engine::NamedList& list = lists.List(listName);
        for (int i = 0; i < list.Size(); ++i)
            useSprite(list.At(i), listName);
    }
    const Engine::NamedList& textures = lists.List("AllTextures");
    for (int i = 0; i < textures.Size(); ++i) {
        const Engine::TextureAsset* t = lists.Texture(textures.At(i));
        if (t && t->file.empty()) use(t->name, "AllTextures");
    }
    const Engine::NamedList& frames = lists.List("AllFrames");
    for (int i = 0; i < frames.Size(); ++i) {
        if (const Engine::FramesAsset* f = lists.Frames(frames.At(i))) {
            for (int id : f->sprites)
                useSprite(id, "AllFrames " + f->name);
        }
    }
    const Engine::NamedList& skeletons = lists.List("AllSkeletons");
    for (int i = 0; i < skeletons.Size(); ++i) {
        if (const Engine::SkeletonAsset* s = lists.Skeleton(skeletons.At(i)))
            use(s->picture, "AllSkeletons " + s->name);
    }

    ConfigMgr::Options options;
    options.configFolder = "/nonexistent-config-folder"; // the shipped tables only
    options.mobile = false;
    options.desktopOrEditor = true;
    auto config = std::make_unique<ConfigMgr>(options);
    config->ForEachItemConfig([&](int groupId, int level, const MergeProto::MergeEntityConfig& item) {
        use(item.sprite(), "item " + std::to_string(groupId) + " level " + std::to_string(level));
    });
    for (const auto& category : config->GetCategories())
        use(category.icon(), "category " + category.key());
    EXPECT_GT(used.size(), 250u) << "the content was read";

    std::string missing;
    int count = 0;
    for (const auto& [name, where] : used) {
        if (table.Find(name)) continue;
        ++count;
        missing += "\n  " + name + " (" + where + ")";
    }
    EXPECT_EQ(count, 0) << count << " of " << used.size() << " picture names have no recipe in assets/art:" << missing;
}

} // namespace
} // namespace Game::Testing
