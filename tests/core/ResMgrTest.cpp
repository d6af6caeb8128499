// The resource manager: the generated enumerations, lookups by member and by name over a small manifest, the
// entity-sprite index, fonts per language, and the shipped manifest as the game reads it.
#include "core/ResMgr.h"

#include "engine/audio/Audio.h"
#include "engine/io/Assets.h"
#include "engine/render/Material.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/ContextFixture.h"
#include "testkit/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Game {
namespace {

// Values are list indexes, in the order of the lists (not alphabetical).
static_assert(PrefabNameCount == 257 && AudioNameCount == 68 && SpriteNameCount == 142 && TextureNameCount == 22);
// None is -1, which is no list index, so the lookups treat it like any other value out of range.
static_assert(static_cast<int>(PrefabName::None) == -1 && static_cast<int>(AudioName::None) == -1);
static_assert(static_cast<int>(SpriteName::None) == -1 && static_cast<int>(TextureName::None) == -1);
static_assert(static_cast<int>(PrefabName::EFFECT_TASK_COLLECT) == 0);
static_assert(static_cast<int>(PrefabName::UI_CANVAS) == 19);
static_assert(static_cast<int>(PrefabName::EFFECT_UNLOCK) == 255);
static_assert(static_cast<int>(PrefabName::UI_GAME_INFO_PANEL) == 256);
static_assert(static_cast<int>(AudioName::MAIN_THEME) == 0);
// The numbered sounds are in text order: 1, 10, 2. Adding to SFX_MERGE_SUCCEED_1 therefore does
// not count upwards: index 19 + 1 is number 10, not number 2.
static_assert(static_cast<int>(AudioName::SFX_MERGE_SUCCEED_1) == 19);
static_assert(static_cast<int>(AudioName::SFX_MERGE_SUCCEED_10) == 20);
static_assert(static_cast<int>(AudioName::SFX_MERGE_SUCCEED_2) == 21);
static_assert(static_cast<int>(AudioName::STORY1_OPENDOOR) == 67);
static_assert(static_cast<int>(SpriteName::MERGE_ENTITY_CD) == 0);
static_assert(static_cast<int>(SpriteName::SPRITE_COMMON_NULL) == 20);
static_assert(static_cast<int>(SpriteName::UI_SHOP_DIAMOND_6) == 38);
// The interface's panels come after the sprites of the first release, which keep their indexes.
static_assert(static_cast<int>(SpriteName::UI_PANEL) == 39);
static_assert(static_cast<int>(SpriteName::UI_TRAY_BOTTOM) == 50);
static_assert(static_cast<int>(TextureName::BOOSTERGIFTTREASURE) == 0);
static_assert(static_cast<int>(TextureName::MAIN_BG) == 7);
static_assert(static_cast<int>(TextureName::UI_REMOVE_ADS_BG) == 20);
static_assert(static_cast<int>(TextureName::MASSION_BG) == 21);

using Engine::NamedList;
using nlohmann::json;

// A small manifest: AllSprites holds SPRITE_COMMON_NULL at its index and little else, the other lists a few
// entries each, some of them twice under one name.
class ResMgrTest : public Engine::Testing::ContextFixture {
protected:
    // Builds the manifest in memory, loads it and puts a live ResMgr on a node. The asset indexes
    // differ from list to list, so the tests compare lookups with Sprite() and Texture() and not
    // with list positions.
    void SetUp() override {
        json sprites = json::array();
        // Fills indexes 0 to 19, so that SPRITE_COMMON_NULL lands at index 20, the value of its
        // enumeration member. AllSprites then has 21 entries.
        for (int i = 0; i < static_cast<int>(SpriteName::SPRITE_COMMON_NULL); ++i)
            sprites.push_back("SPRITE_" + std::to_string(i));
        sprites.push_back("SPRITE_COMMON_NULL");
        // nlohmann reads a braced list as an object when every element is a pair that starts with
        // a string, and as an array otherwise. The extra braces around a lone entry such as coin
        // keep AllFrames an array with one object in it. An audio entry may be a plain name or an
        // object that also gives the file.
        json manifest = {
            {"AllPrefabs", {"EFFECT_TASK_COLLECT", "MERGE_BUBBLE"}},
            {"AllAudios", {"MAIN_THEME", "SFX_A", {{"name", "SFX_B"}, {"file", "b.wav"}}}},
            {"MakeOverAudios", {"SFX_B"}},
            {"AllSprites", sprites},
            {"AllTextures", {"BOOSTERGIFTTREASURE", "bg", "castle_bg"}},
            {"AllEntitySprites", {"bake_1", "bake_2", "SPRITE_3"}},
            {"AllCellSprites", {"inner_0", "inner_1", "castle_inner_0"}},
            {"AllMapBlocks", {"tile_1_2"}},
            {"AllMapBuildings", {"bakery"}},
            {"AllMapDecorates", {"tree_1"}},
            {"AllSkeletons", {"Chef"}},
            {"AllFrames", {{{"name", "coin"}, {"count", 3}}}},
            {"LanguageFonts",
             {{{"name", "FONT_EN"}, {"chain", {"DejaVuSans-Bold.ttf"}}},
              {{"name", "FONT_ZH"}, {"chain", {"wqy-microhei.ttc#0"}}}}},
            {"DescFonts", {{{"name", "FONT_DESC_EN"}, {"chain", {"DejaVuSans.ttf"}}}}},
            {"NumFont", {"FONT_EN"}},
        };
        // An ASSERT here stops the set-up before mgr is created, and the log dump tells what the
        // loader complained about.
        ASSERT_TRUE(ctx.assets->LoadManifestText(manifest.dump(), "test manifest")) << logs.Dump();
        node = ctx.scenes->CreateEmpty("Main")->CreateNode("res_mgr");
        mgr = node->Add<ResMgr>();
        // Drops what loading logged, so tests that count errors or search for a message see only
        // what their own lookups caused.
        logs.Clear();
    }

    int Sprite(std::string_view name) const { return ctx.assets->FindSprite(name); }
    int Texture(std::string_view name) const { return ctx.assets->FindTexture(name); }
    // Adds the sprite to the asset store without entering it in any list. A test appends the
    // returned index to a list itself, at the moment it wants to examine.
    int AddSprite(std::string name) {
        Engine::SpriteAsset s;
        s.name = std::move(name);
        return ctx.assets->AddSprite(std::move(s));
    }
    // An entry that keeps its name but holds nothing (what a manifest entry the engine could not read leaves).
    void AppendAbsent(std::string_view list, std::string name) { ctx.assets->MutableList(list).Append(name, -1); }

    Engine::Node* node = nullptr;
    ResMgr* mgr = nullptr;
};

TEST_F(ResMgrTest, InstanceIsTheLiveManager) {
    EXPECT_EQ(ResMgr::Instance(), mgr);
    // The manager has to withdraw itself as soon as its node is destroyed; no frame is stepped
    // before the next check.
    node->Destroy();
    EXPECT_EQ(ResMgr::Instance(), nullptr);
}

TEST_F(ResMgrTest, MembersOutOfRangeGiveNoneButSpritesGiveTheNullSprite) {
    const int null = Sprite("SPRITE_COMMON_NULL");
    ASSERT_GE(null, 0);
    // -1 is None, 3 is the first index past the three audios and three textures, and 1000 is far
    // outside.
    for (int value : {-1, 3, 1000}) { // every list here holds at most 3 entries
        SCOPED_TRACE(value);
        EXPECT_EQ(mgr->GetPrefab(static_cast<PrefabName>(value)), nullptr);
        EXPECT_EQ(mgr->Spawn(static_cast<PrefabName>(value), nullptr), nullptr);
        EXPECT_EQ(mgr->GetAudio(static_cast<AudioName>(value)), std::nullopt);
        EXPECT_EQ(mgr->GetTexture(static_cast<TextureName>(value)), -1);
    }
    // 21 is the first index past the 21 sprites. A miss gives the null sprite here, where the
    // other kinds give a null pointer, nullopt or -1.
    for (int value : {-1, 21, 1000})
        EXPECT_EQ(mgr->GetSprite(static_cast<SpriteName>(value)), null) << value;
    // Out-of-range members are an ordinary case for the lookups, so they must not log errors.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(ResMgrTest, MembersInRangeGiveTheirEntry) {
    ASSERT_NE(mgr->GetPrefab(PrefabName::MERGE_BUBBLE), nullptr);
    EXPECT_EQ(mgr->GetPrefab(PrefabName::MERGE_BUBBLE)->name, "MERGE_BUBBLE");
    EXPECT_EQ(mgr->GetPrefab("MERGE_BUBBLE"), nullptr); // templates are found only by member
    ASSERT_TRUE(mgr->GetAudio(AudioName::MAIN_THEME));
    EXPECT_EQ(mgr->GetAudio(AudioName::MAIN_THEME)->name, "MAIN_THEME");
    // The member has the value 0 and the entry at index 0 is named SPRITE_0 in this manifest,
    // which shows that the lookup goes by index and ignores the member's own name.
    EXPECT_EQ(mgr->GetSprite(SpriteName::MERGE_ENTITY_CD), Sprite("SPRITE_0"));
    EXPECT_EQ(mgr->GetSprite(SpriteName::SPRITE_COMMON_NULL), Sprite("SPRITE_COMMON_NULL"));
    EXPECT_EQ(mgr->GetTexture(TextureName::BOOSTERGIFTTREASURE), Texture("BOOSTERGIFTTREASURE"));
}

// A template listed before its file is written spawns the engine's placeholder, named after it.
TEST_F(ResMgrTest, SpawnOfATemplateWithoutAFileGivesAPlaceholder) {
    Engine::Node* n = mgr->Spawn(PrefabName::MERGE_BUBBLE, node);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Name(), "MERGE_BUBBLE");
    EXPECT_EQ(n->Parent(), node);
    // The placeholder does not hide the problem: the missing template is also logged as an error
    // that carries its name.
    EXPECT_TRUE(logs.Contains("MERGE_BUBBLE", Engine::LogLevel::Error));
}

TEST_F(ResMgrTest, AudioByNameTakesTheFirstEntryThatHoldsAClip) {
    // The first SFX_C entry holds nothing and the second holds the clip of SFX_B, so looking up
    // SFX_C must pass over the first and return a clip whose own name is SFX_B.
    AppendAbsent(ResMgr::AllAudios, "SFX_C");
    ctx.assets->MutableList(ResMgr::AllAudios).Append("SFX_C", ctx.assets->FindClip("SFX_B"));
    // A second SFX_A entry that points to another clip. The first one already holds a clip and
    // must win.
    ctx.assets->MutableList(ResMgr::AllAudios).Append("SFX_A", ctx.assets->FindClip("MAIN_THEME"));
    ASSERT_TRUE(mgr->GetAudio("SFX_C"));
    EXPECT_EQ(mgr->GetAudio("SFX_C")->name, "SFX_B");
    EXPECT_EQ(mgr->GetAudio("SFX_A")->name, "SFX_A");
    EXPECT_EQ(mgr->GetAudio("SFX_B")->file, "b.wav");
    EXPECT_EQ(mgr->GetAudio("SFX_NONE"), std::nullopt);
    EXPECT_EQ(mgr->GetAudio(""), std::nullopt);
}

TEST_F(ResMgrTest, CellSpritesTryThePrefixedNameThenThePlainOne) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* expected;
    };
    // The prefixed name is the prefix, an underscore and the name. With castle, inner_0 finds
    // castle_inner_0, inner_1 falls back to the plain entry, and inner_2 has neither and gives the
    // null sprite. An empty prefix adds no underscore, so the name is looked up as it stands.
    const Case cases[] = {
        {"inner_0", "castle", "castle_inner_0"},     {"inner_1", "castle", "inner_1"},
        {"inner_2", "castle", "SPRITE_COMMON_NULL"}, {"inner_0", "", "inner_0"},
        {"castle_inner_0", "", "castle_inner_0"},    {"", "", "SPRITE_COMMON_NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + " / " + c.name);
        EXPECT_EQ(mgr->GetCellSprite(c.name, c.prefix), Sprite(c.expected));
    }
}

TEST_F(ResMgrTest, TexturesByNameTakeOnlyThePrefixedNameWhenThereIsAPrefix) {
    // Unlike cell sprites, a texture with a prefix has one name to match, and a miss is -1 because
    // there is no null texture to stand in.
    EXPECT_EQ(mgr->GetTexture("bg", "castle"), Texture("castle_bg"));
    EXPECT_EQ(mgr->GetTexture("bg", "main"), -1); // no fallback to "bg"
    EXPECT_EQ(mgr->GetTexture("bg", ""), Texture("bg"));
    EXPECT_EQ(mgr->GetTexture("none", ""), -1);
}

TEST_F(ResMgrTest, MapSpritesSkeletonsAndFramesByName) {
    EXPECT_EQ(mgr->GetMapTileSprite("tile_1_2"), Sprite("tile_1_2"));
    EXPECT_EQ(mgr->GetMapBuildingSprite("bakery"), Sprite("bakery"));
    EXPECT_EQ(mgr->GetMapDecorateSprite("tree_1"), Sprite("tree_1"));
    EXPECT_TRUE(logs.Contains("Load Decorate tree_1", Engine::LogLevel::Info));
    // Each list answers only for its own entries.
    EXPECT_EQ(mgr->GetMapTileSprite("bakery"), -1);
    // A miss in the map lists is -1, not the null sprite that cell and entity lookups return, so a
    // caller must test for it.
    EXPECT_EQ(mgr->GetMapBuildingSprite("tree_1"), -1);
    EXPECT_EQ(mgr->GetMapDecorateSprite("tile_1_2"), -1);

    ASSERT_NE(mgr->GetSkeletonData("Chef"), nullptr);
    EXPECT_EQ(mgr->GetSkeletonData("Chef")->name, "Chef");
    EXPECT_EQ(mgr->GetSkeletonData("Modle"), nullptr);
    // GetFrames gives an index into the asset store, not the frames themselves. The manifest entry
    // has the count 3, which becomes three sprites.
    int coin = mgr->GetFrames("coin");
    ASSERT_NE(ctx.assets->Frames(coin), nullptr);
    EXPECT_EQ(ctx.assets->Frames(coin)->sprites.size(), 3u);
    EXPECT_EQ(mgr->GetFrames("exp"), -1);
}

TEST_F(ResMgrTest, EntitySpriteIndexKeepsTheFirstPresentEntryOfAName) {
    // An entry that holds nothing is skipped, a later one of the same name loses to the first that holds one.
    ctx.assets->MutableList(ResMgr::AllEntitySprites).Append("bake_1", Sprite("bake_2"));
    // bake_3 gets an empty entry first and then one that holds SPRITE_3, so its lookup must give
    // SPRITE_3. The appends come before the first lookup by name, since the index does not follow
    // later changes to the list.
    AppendAbsent(ResMgr::AllEntitySprites, "bake_3");
    ctx.assets->MutableList(ResMgr::AllEntitySprites).Append("bake_3", Sprite("SPRITE_3"));
    const int null = Sprite("SPRITE_COMMON_NULL");
    EXPECT_EQ(mgr->GetEntitySprite("bake_1"), Sprite("bake_1"));
    EXPECT_EQ(mgr->GetEntitySprite("bake_2", true), Sprite("bake_2"));
    EXPECT_EQ(mgr->GetEntitySprite("bake_3"), Sprite("SPRITE_3"));
    EXPECT_EQ(mgr->GetEntitySprite("SPRITE_3"), Sprite("SPRITE_3"));
    EXPECT_EQ(mgr->GetEntitySprite("bake_9"), null);
    EXPECT_EQ(mgr->GetEntitySprite(""), null);
}

// The external loader appends pictures before the first board: the index must not be built before.
TEST_F(ResMgrTest, EntitySpriteIndexIsBuiltAtTheFirstNamedLookupAndNeverAgain) {
    const int null = Sprite("SPRITE_COMMON_NULL");
    // Both sprites exist in the store from the start, so what decides whether they are found is
    // when their list entry is added.
    const int added = AddSprite("bake_5");
    const int late = AddSprite("bake_6");
    EXPECT_EQ(mgr->GetEntitySprite(""), null); // does not build the index
    ctx.assets->MutableList(ResMgr::AllEntitySprites).Append("bake_5", added);
    // The first lookup with a real name builds the index, and bake_5 was appended just before it.
    EXPECT_EQ(mgr->GetEntitySprite("bake_5"), added);
    ctx.assets->MutableList(ResMgr::AllEntitySprites).Append("bake_6", late);
    // bake_6 joined the list after the index was built, so it stays unknown and reads as the null
    // sprite. Code that adds entity sprites has to finish before the first named lookup.
    EXPECT_EQ(mgr->GetEntitySprite("bake_6"), null);
}

TEST_F(ResMgrTest, FontsPerLanguageNumber) {
    // The language number is an index into LanguageFonts, or into DescFonts when the second
    // argument is true.
    ASSERT_NE(mgr->GetLanguageFont(0), nullptr);
    EXPECT_EQ(mgr->GetLanguageFont(0)->name, "FONT_EN");
    EXPECT_EQ(mgr->GetLanguageFont(1)->name, "FONT_ZH");
    EXPECT_EQ(mgr->GetLanguageFont(0, true)->name, "FONT_DESC_EN");
    // DescFonts has one entry, so number 1 is past its end. There is no fallback to the
    // LanguageFonts entry with the same number.
    EXPECT_EQ(mgr->GetLanguageFont(1, true), nullptr);
    EXPECT_EQ(mgr->GetLanguageFont(2), nullptr);
    EXPECT_EQ(mgr->GetLanguageFont(-1), nullptr);
    // NumFont holds a name, which is resolved to the font defined under LanguageFonts.
    ASSERT_NE(mgr->GetNumFont(), nullptr);
    EXPECT_EQ(mgr->GetNumFont()->name, "FONT_EN");
}

TEST_F(ResMgrTest, ExternalBackGroundAndDeColourMaterial) {
    // -1 stands for no external background until one is set.
    EXPECT_EQ(mgr->ExternalBackGround(), -1);
    mgr->SetExternalBackGround(Texture("bg"));
    EXPECT_EQ(mgr->ExternalBackGround(), Texture("bg"));
    auto mat = mgr->UIDeColorMat();
    ASSERT_NE(mat, nullptr);
    // Repeated calls must return the same material, so users of it share one object.
    EXPECT_EQ(mgr->UIDeColorMat(), mat);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// The shipped manifest, as the game's lookups read it.
class ShippedResourcesTest : public Engine::Testing::EngineFixture {
protected:
    // The base set-up comes first because Ctx() is needed to create the scene and the node.
    void SetUp() override {
        EngineFixture::SetUp();
        node = Ctx().scenes->CreateEmpty("Main")->CreateNode("res_mgr");
        mgr = node->Add<ResMgr>();
    }
    Engine::Node* node = nullptr;
    ResMgr* mgr = nullptr;
};

TEST_F(ShippedResourcesTest, TheManagerOutlivesSceneLoads) {
    StepFrames(1);
    // The node was created in the scene Main. After one frame it must belong to the persistent
    // scene, which is what lets the manager survive a scene change.
    EXPECT_EQ(node->GetScene(), Ctx().scenes->Persistent());
    EXPECT_EQ(ResMgr::Instance(), mgr);
}

TEST_F(ShippedResourcesTest, EveryMemberHasItsEntry) {
    // Prefabs are compared by name, so an entry inserted or moved in the manifest shows up as a
    // shift. For audios and textures the loops check that an entry is present, not which one it
    // is.
    for (int i = 0; i < PrefabNameCount; ++i)
        EXPECT_EQ(mgr->GetPrefab(static_cast<PrefabName>(i))->name, PrefabNameNames[static_cast<std::size_t>(i)]);
    for (int i = 0; i < AudioNameCount; ++i)
        EXPECT_TRUE(mgr->GetAudio(static_cast<AudioName>(i))) << AudioNameNames[static_cast<std::size_t>(i)];
    // Checked by name because its index follows text order and is easily mixed up with that of
    // number 2.
    EXPECT_EQ(mgr->GetAudio(AudioName::SFX_MERGE_SUCCEED_10)->name, "SFX_MERGE_SUCCEED_10");
    for (int i = 0; i < TextureNameCount; ++i)
        EXPECT_GE(mgr->GetTexture(static_cast<TextureName>(i)), 0) << TextureNameNames[static_cast<std::size_t>(i)];
    const int null = Ctx().assets->FindSprite("SPRITE_COMMON_NULL");
    EXPECT_EQ(mgr->GetSprite(SpriteName::SPRITE_COMMON_NULL), null);
    EXPECT_EQ(mgr->GetSprite(SpriteName::None), null);
}

// The names the game asks for: the board's cells and background, the portraits' skeletons, the fly frames.
TEST_F(ShippedResourcesTest, NamedResourcesTheGameAsksFor) {
    // Failed sprite lookups return this index, so the sprite checks below compare with it. Frames
    // are checked against -1 instead.
    const int null = Ctx().assets->FindSprite("SPRITE_COMMON_NULL");
    // Finding the background by prefix and name must lead to the same texture as the enumeration
    // member.
    EXPECT_EQ(mgr->GetTexture("bg", "main"), mgr->GetTexture(TextureName::MAIN_BG));
    for (const char* cell : {"inner_0", "inner_1", "inner_2", "inner_3", "line_0", "line_1", "outer_0", "outer_1",
                             "outer_2", "outer_3", "entity_cover"})
        EXPECT_NE(mgr->GetCellSprite(cell, "main"), null) << cell;
    for (const char* role : {"Chef", "Modle", "Carlo", "Chloe", "Leon", "Anne", "Ella"})
        EXPECT_NE(mgr->GetSkeletonData(role), nullptr) << role;
    for (const char* frames : {"exp", "energy", "coin", "diamond"})
        EXPECT_GE(mgr->GetFrames(frames), 0) << frames;
    EXPECT_NE(mgr->GetEntitySprite("bake_1"), null);
}

// One font per language number; Chinese, Japanese and Korean put WenQuanYi first, the others DejaVu Sans.
TEST_F(ShippedResourcesTest, OneFontPerLanguage) {
    // The numbers run from 0 to 9, so LanguageCount itself is the first one without a font,
    // checked after the inner loop.
    constexpr int LanguageCount = 10;
    for (bool desc : {false, true}) {
        for (int language = 0; language < LanguageCount; ++language) {
            SCOPED_TRACE(std::to_string(language) + (desc ? " desc" : ""));
            const Engine::FontAsset* font = mgr->GetLanguageFont(language, desc);
            ASSERT_NE(font, nullptr);
            // front() on an empty chain would be undefined, so this has to stop the test before
            // the chain is read.
            ASSERT_FALSE(font->chain.empty());
            // rfind with position 0 can match at the start alone, so the comparison below is a
            // prefix test: it holds for wqy-microhei.ttc#0 and fails for DejaVuSans.ttf. Both
            // sides are bools, so a CJK face in front for another language fails as well.
            bool cjk = language == 3 || language == 7 || language == 8 || language == 9;
            // Chinese, Japanese and Korean start with their CJK face; the others with a Latin face of their own.
            EXPECT_EQ(font->chain.front().rfind("wqy-microhei", 0) == 0, cjk) << font->chain.front();
        }
        EXPECT_EQ(mgr->GetLanguageFont(LanguageCount, desc), nullptr);
    }
    EXPECT_NE(mgr->GetNumFont(), nullptr);
}

} // namespace
} // namespace Game
