// The desktop's replacement pictures and sounds: every folder's handler over a temporary assets folder, the
// ending test, and the refusal of files and folders that lead outside the external folders.
#include "core/ExternalResLoader.h"

#include "core/ResMgr.h"
#include "engine/anim/RoutineHost.h"
#include "engine/app/AppConfig.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "testkit/ContextFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// PNG stores its numbers with the highest byte first: 13 becomes 00 00 00 0D.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// WAV stores its numbers with the lowest byte first: 16000, or 0x3E80, becomes 80 3E 00 00.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// Keeps only the low 16 bits.
std::string Le16(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
// The start of a PNG (only its header is read).
std::string Png(std::uint32_t w, std::uint32_t h) {
    // The header's data length of 13 is 4 bytes each for width and height plus the 5 that follow.
    // Those 5 need an explicit length because they contain zeros, which would otherwise end the
    // string early. The checksum is written as 0, so these pictures only suit a reader that does
    // not verify it.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}
// A mono 16-bit WAV of the given seconds at 8000 Hz.
std::string Wav(std::uint32_t seconds) {
    // One second is 8000 samples of 2 bytes, so Wav(2) carries 32000 bytes of silence.
    std::uint32_t bytes = seconds * 16000;
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) + Le16(16);
    std::string data = "data" + Le32(bytes) + std::string(bytes, '\0');
    // The RIFF size counts everything after itself: for two seconds 4 + 24 + 32008 = 32036.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + data.size())) + "WAVE" + fmt + data;
}

// A temporary game folder: <root>/assets holds the manifest, <root>/External... the replacements, <root>/outside
// a folder the loader must never read.
class ExternalResTest : public Engine::Testing::ContextFixture {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run side by side out of each other's
        // folders.
        root = fs::temp_directory_path() / ("extres_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same name may have left.
        fs::remove_all(root);
        fs::create_directories(root / "assets");
        // Order matters: the tests find bg and SFX_B at position 1 of their lists, and bake_1 and
        // inner_0 at position 0.
        json manifest = {
            {"AllAudios", {"MAIN_THEME", {{"name", "SFX_B"}, {"file", "b.wav"}, {"music", true}}}},
            {"AllSprites", {"SPRITE_0", "SPRITE_1"}},
            {"AllTextures", {"BOOSTERGIFTTREASURE", "bg"}},
            {"AllEntitySprites", {"bake_1", "bake_2"}},
            {"AllCellSprites", {"inner_0"}},
            {"AllMapBlocks", {"tile_1_2"}},
            {"AllMapBuildings", {"bakery"}},
            {"AllMapDecorates", {"tree_1"}},
        };
        Put("assets/manifest.json", manifest.dump());
        Engine::AppConfig cfg;
        // The replacement folders are siblings of this one, directly under root.
        cfg.assetsDir = (root / "assets").string();
        cfg.dataDir = (root / "save").string();
        ASSERT_TRUE(ctx.files->Configure(cfg)) << logs.Dump();
        ASSERT_TRUE(ctx.assets->LoadManifestFile(ctx.files->Data() + "manifest.json")) << logs.Dump();
        Engine::Node* node = ctx.scenes->CreateEmpty("Main")->CreateNode("res_mgr");
        mgr = node->Add<ResMgr>();
        host = node->Add<Engine::RoutineHost>();
        // From here on the log holds only what the test itself causes.
        logs.Clear();
    }
    // Removes symbolic links themselves without following them.
    void TearDown() override { fs::remove_all(root); }

    void Put(const std::string& rel, const std::string& bytes) {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the loader looks.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void Link(const std::string& rel, const fs::path& target) {
        fs::create_directories((root / rel).parent_path());
        // Throws if the name is already taken, so a folder can only be linked when nothing was put
        // into it before.
        fs::create_symlink(target, root / rel);
    }
    // Start runs the routine through to its end when nothing has to wait, so callers can check
    // results on the next line. A failed assertion leaves only this helper, not the test that
    // called it.
    void Run(Engine::Routine routine) {
        host->Start(Engine::LifetimeToken::Forever(), std::move(routine));
        ASSERT_EQ(host->RunningCount(), 0) << "local files load without waiting";
    }

    // The sprite record behind a list entry, null when none.
    const Engine::SpriteAsset* SpriteIn(std::string_view list, std::string_view name) const {
        // A name leads to a position in the list, and the entry there is the index of the asset,
        // not the asset itself.
        const Engine::NamedList& l = ctx.assets->List(list);
        return ctx.assets->Sprite(l.At(l.Find(name)));
    }
    Engine::Vec2 TextureSizeOf(const Engine::SpriteAsset* s) const {
        const Engine::TextureAsset* t = s ? ctx.assets->Texture(s->texture) : nullptr;
        // A missing sprite or texture gives -1 by -1, which no real picture size can equal.
        return t ? t->size : Engine::Vec2{-1, -1};
    }
    std::string SpriteFile(std::string_view list, std::string_view name) const {
        const Engine::SpriteAsset* s = SpriteIn(list, name);
        const Engine::TextureAsset* t = s ? ctx.assets->Texture(s->texture) : nullptr;
        return t ? t->file : std::string();
    }

    fs::path root;
    ResMgr* mgr = nullptr;
    Engine::RoutineHost* host = nullptr;
};

TEST_F(ExternalResTest, EveryFolderReplacesOrAddsIntoItsList) {
    // Each picture gets a size of its own where it matters, so the checks can tell from the size
    // which file was taken.
    Put("ExternalPic/bg.png", Png(64, 32));
    Put("ExternalPic/unknown.jpg", Png(8, 8)); // no entry of that name: dropped
    Put("ExternalAudio/SFX_B.wav", Wav(2));
    Put("ExternalAudio/SFX_B.mp3", "ignored");
    Put("ExternalSprite/SPRITE_1.PNG", Png(10, 20)); // upper-case ending
    Put("ExternalSprite/SPRITE_9.png", Png(10, 20)); // never added to a list indexed by position
    Put("ExternalEntitySprite/new_item.png", Png(40, 40));
    Put("ExternalEntitySprite/bake_2.png", Png(50, 50));
    // Also shows that sub-folders are read and that only the file's name, not its path, picks the
    // entry.
    Put("ExternalEntitySpriteTemp/sub/new_item.png", Png(41, 41)); // read later: replaces the new entry
    Put("ExternalCellSprites/inner_0.png", Png(30, 30));
    Put("ExternalCellSprites/broken.png", "not a picture");
    Put("ExternalBackGround/a.png", Png(100, 100));
    Put("ExternalBackGround/b.png", Png(200, 100)); // the last one read wins
    Put("ExternalMapRes/MapTile/tile_1_2.png", Png(16, 16));
    Put("ExternalMapRes/MapBuilding/mill.png", Png(12, 12));
    // Its ending is not a picture's, so the list of decorations must keep its single entry.
    Put("ExternalMapRes/MapDecorate/readme.txt", "notes");
    // Taken before loading, to show that these two lists do not grow.
    const int spritesBefore = ctx.assets->List(ResMgr::AllSprites).Size();
    const int cellsBefore = ctx.assets->List(ResMgr::AllCellSprites).Size();

    EXPECT_FALSE(ExternalResLoader::Loading());
    Run(ExternalResLoader::LoadAll());
    EXPECT_FALSE(ExternalResLoader::Loading());

    // The replaced entry keeps its position, so bg is still at 1, and the unknown picture leaves
    // the size at 2.
    const Engine::NamedList& textures = ctx.assets->List(ResMgr::AllTextures);
    const Engine::TextureAsset* bg = ctx.assets->Texture(textures.At(1));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->size, Engine::Vec2(64, 32));
    EXPECT_EQ(bg->file, (root / "ExternalPic/bg.png").string());
    EXPECT_EQ(textures.Size(), 2);
    EXPECT_EQ(ctx.assets->FindTexture("unknown"), -1);

    const Engine::ClipAsset* clip = ctx.assets->Clip(ctx.assets->List(ResMgr::AllAudios).At(1));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file, (root / "ExternalAudio/SFX_B.wav").string());
    // The length comes from the new file: 32000 bytes at 16000 bytes a second.
    EXPECT_FLOAT_EQ(clip->length, 2.f);
    EXPECT_TRUE(clip->music) << "a replaced clip keeps its music flag";

    const Engine::SpriteAsset* s1 = SpriteIn(ResMgr::AllSprites, "SPRITE_1");
    ASSERT_NE(s1, nullptr);
    EXPECT_EQ(TextureSizeOf(s1), Engine::Vec2(10, 20));
    EXPECT_EQ(s1->size, Engine::Vec2(10, 20));
    // The replaced sprite covers the whole new picture and has its pivot in the centre.
    EXPECT_EQ(s1->rect, Engine::Rect(0, 0, 10, 20));
    EXPECT_EQ(s1->pivot, Engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(ctx.assets->List(ResMgr::AllSprites).Size(), spritesBefore);
    EXPECT_EQ(ctx.assets->List(ResMgr::AllSprites).Find("SPRITE_9"), -1);

    const Engine::NamedList& entities = ctx.assets->List(ResMgr::AllEntitySprites);
    // Two entries from the manifest plus new_item. The second file of that name replaces the entry
    // just added at position 2 instead of making a fourth.
    EXPECT_EQ(entities.Size(), 3);
    EXPECT_EQ(entities.NameAt(2), "new_item");
    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllEntitySprites, "new_item")), Engine::Vec2(41, 41));
    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllEntitySprites, "bake_2")), Engine::Vec2(50, 50));

    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllCellSprites, "inner_0")), Engine::Vec2(30, 30));
    EXPECT_EQ(ctx.assets->List(ResMgr::AllCellSprites).Size(), cellsBefore) << "a broken picture adds nothing";
    EXPECT_NE(logs.Dump().find("broken.png is not a readable picture"), std::string::npos) << logs.Dump();

    // The background belongs to no list; the resource manager holds its texture index.
    const Engine::TextureAsset* back = ctx.assets->Texture(mgr->ExternalBackGround());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->size, Engine::Vec2(200, 100));

    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllMapBlocks, "tile_1_2")), Engine::Vec2(16, 16));
    // The manifest has no mill, so buildings, unlike the sprites indexed by position, accept new
    // names.
    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllMapBuildings, "mill")), Engine::Vec2(12, 12));
    EXPECT_EQ(ctx.assets->List(ResMgr::AllMapDecorates).Size(), 1);

    // The board sees the replacement through the resource manager.
    EXPECT_EQ(mgr->GetEntitySprite("new_item"), entities.At(2));
}

TEST_F(ExternalResTest, MissingFoldersAreCreatedAndReadAsEmpty) {
    const int before = ctx.assets->List(ResMgr::AllEntitySprites).At(0);
    Run(ExternalResLoader::LoadAll());
    // The folder names start with a slash, which substr drops. Joined with it, the path would
    // count as absolute and replace root.
    for (const auto& f : ExternalResLoader::Folders())
        EXPECT_TRUE(fs::is_directory(root / std::string(f.folder).substr(1))) << f.folder;
    EXPECT_EQ(ctx.assets->List(ResMgr::AllEntitySprites).At(0), before);
    // -1 means that no external background was loaded.
    EXPECT_EQ(mgr->ExternalBackGround(), -1);
}

TEST_F(ExternalResTest, FilesAndFoldersLeadingOutsideAreRefused) {
    // These are readable pictures named after real entries, so following any of the links would
    // change a list and fail the test.
    Put("outside/bg.png", Png(99, 99));
    Put("outside/bake_1.png", Png(99, 99));
    Put("outside/deep/inner_0.png", Png(99, 99));
    Link("ExternalPic/bg.png", root / "outside/bg.png");   // a file linked out
    Link("ExternalEntitySprite/linked", root / "outside"); // a sub-folder linked out
    Link("ExternalCellSprites", root / "outside/deep");    // the folder itself linked out
    Put("ExternalSprite/SPRITE_0.png", Png(7, 7));         // still read
    const int bgBefore = ctx.assets->List(ResMgr::AllTextures).At(1);
    const int bakeBefore = ctx.assets->List(ResMgr::AllEntitySprites).At(0);
    const int cellBefore = ctx.assets->List(ResMgr::AllCellSprites).At(0);

    Run(ExternalResLoader::LoadAll());

    EXPECT_EQ(ctx.assets->List(ResMgr::AllTextures).At(1), bgBefore);
    EXPECT_EQ(ctx.assets->List(ResMgr::AllEntitySprites).At(0), bakeBefore);
    EXPECT_EQ(ctx.assets->List(ResMgr::AllCellSprites).At(0), cellBefore);
    // A refusal does not stop the run: the other folders are still loaded.
    EXPECT_EQ(TextureSizeOf(SpriteIn(ResMgr::AllSprites, "SPRITE_0")), Engine::Vec2(7, 7));
    const std::string log = logs.Dump();
    // The messages name the link inside the external folder, not the place it points to.
    EXPECT_NE(log.find("refused " + (root / "ExternalPic/bg.png").string()), std::string::npos) << log;
    EXPECT_NE(log.find("refused the folder " + (root / "ExternalCellSprites").string()), std::string::npos) << log;

    // A path handed straight to LoadFile must lie inside an external folder too.
    int calls = 0;
    auto count = [&calls](const std::string&, const std::string&) { ++calls; };
    const std::string inside = (root / "ExternalSprite/SPRITE_0.png").string();
    // The first path begins with an external folder and leaves it through "..", so comparing the
    // start of the text is not enough. The last one is relative.
    const std::string paths[] = {
        (root / "ExternalSprite/../outside/bg.png").string(),
        (root / "outside/bg.png").string(),
        "/etc/passwd",
        "outside/bg.png",
    };
    for (const std::string& p : paths) {
        // Each path has to produce its own refusal, not pass on the message of the one before.
        logs.Clear();
        Run(ExternalResLoader::LoadFile(p, count));
        EXPECT_NE(logs.Dump().find("not inside an external folder"), std::string::npos) << p;
    }
    EXPECT_EQ(calls, 0);
    Run(ExternalResLoader::LoadFile(inside, count));
    // Leaves the count at 1, and a missing handler must not crash.
    Run(ExternalResLoader::LoadFile(inside, nullptr)); // no handler: nothing
    EXPECT_EQ(calls, 1);
    // A folder name that climbs out is not read either.
    logs.Clear();
    // An empty list of endings accepts every file, so only the check on the folder keeps the
    // handler from the pictures in outside.
    Run(ExternalResLoader::LoadFolder("/../outside/", count, {}));
    EXPECT_EQ(calls, 1);
    EXPECT_NE(logs.Dump().find("cannot use the folder"), std::string::npos) << logs.Dump();
}

TEST(ExternalResEndingTest, EndingsCompareOnTheLowerCasePath) {
    struct Case {
        const char* path;
        std::vector<std::string> endings;
        bool accepted;
    };
    // The dot is part of the ending, so "a/bpng" fails, and only the end of the path counts, so
    // "a/b.png.txt" fails too. "png" is shorter than ".png" and must be rejected without reading
    // before its start. With no endings given, everything is accepted.
    const Case cases[] = {
        {"a/b.png", {".png"}, true},      {"a/B.PNG", {".png"}, true},          {"a/b.Jpg", {".png", ".jpg"}, true},
        {"a/b.png.txt", {".png"}, false}, {"a/bpng", {".png"}, false},          {"png", {".png"}, false},
        {"a/anything", {}, true},         {"a/b.wav", {".png", ".jpg"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExternalResLoader::HasEnding(c.path, c.endings), c.accepted) << c.path;
}

} // namespace
} // namespace Game
