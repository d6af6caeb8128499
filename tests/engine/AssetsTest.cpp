/*
 * Loads asset manifests written as JSON in the tests and checks the tables, named lists and log
 * lines that come out. Small builders make PNG, JPEG and WAV bytes in memory, which go either
 * straight to the header readers or into the fixture's temporary folder for a manifest to name.
 * Most checks then go from a list name and index to an asset id, and from the id to the record.
 * The captured log is shared by all steps of a test, so it is cleared before a case whose messages
 * must stand alone. The last test reads the project's real manifest.
 */
#include "engine/io/Assets.h"

#include "tests/engine/IoTestDir.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/BuiltinText.h"
#include "engine/io/MediaHeaders.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace Engine {
namespace {

using Testing::IoTestDir;

// Most significant byte first, the order PNG uses: 300 becomes 00 00 01 2C. The braces build a
// string of exactly four characters, so zero bytes are kept.
std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// Least significant byte first, the order RIFF files use: 16 becomes 10 00 00 00.
std::string Le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}
// Keeps the low 16 bits and drops anything above them.
std::string Le16(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// The start of a PNG: signature and IHDR (the rest is not read).
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    // The literals carry explicit lengths because a string built from a plain literal would stop
    // at its first zero byte. 13 is the size of the IHDR data: 4 for the width, 4 for the height
    // and 5 more. The closing zero stands where the checksum belongs and is not a real one, so a
    // reader that verified it would reject this header.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x06\x00\x00\x00", 5) + Be32(0);
}

// A JPEG start with an APP0 segment, fill bytes and a progressive start-of-frame.
std::string JpegHeader(std::uint32_t w, std::uint32_t h) {
    // The segment length 0x0010 counts its own two bytes but not the marker, so the 18 bytes are 2
    // of marker and 16 of segment. A reader has to skip by that length to reach the frame header.
    std::string app0 = std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // Height comes before width here, the other way round from PNG: for 640 x 480 the bytes are 01
    // E0 and then 02 80. The length 0x11 is 17: 2 for itself, 1 for the precision, 4 for the two
    // sizes and 10 of filler.
    std::string sof = std::string("\xFF\xFF\xC2\x00\x11\x08", 6) + static_cast<char>(h >> 8) + static_cast<char>(h) +
                      static_cast<char>(w >> 8) + static_cast<char>(w) + std::string(10, '\x01');
    return std::string("\xFF\xD8", 2) + app0 + sof + std::string("\xFF\xDA\x00\x02", 4);
}

// Builds a 16-bit PCM file of silence. Its duration is dataBytes / (sampleRate * channels * 2).
std::string Wav(std::uint32_t sampleRate, std::uint32_t channels, std::uint32_t dataBytes) {
    std::uint32_t blockAlign = channels * 2;
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(channels) + Le32(sampleRate) + Le32(sampleRate * blockAlign) +
                      Le16(blockAlign) + Le16(16);
    // RIFF chunks start at even offsets, and the pad byte is not part of the stated size. A reader
    // that moves on by 3 and not by 4 misses the data chunk behind this one.
    std::string list = "LIST" + Le32(3) + "abc" + std::string(1, '\0'); // odd size, padded
    std::string data = "data" + Le32(dataBytes) + std::string(dataBytes, '\0');
    // The RIFF size counts the "WAVE" tag, hence the 4, and the chunks, but not the eight bytes in
    // front of it.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + fmt.size() + list.size() + data.size())) + "WAVE" + fmt + list +
           data;
}

// A view that does not copy: the string must outlive the span. Passing a temporary is fine within
// a single call, since it lives until the full expression ends.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Each test gets an empty folder, a log capture and its own tables. The console switch belongs to
// the whole process, so the destructor turns it back on for later tests.
class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() { Log::SetConsoleEnabled(false); }
    ~AssetsTest() override { Log::SetConsoleEnabled(true); }
    // Writes the manifest into the temporary assets folder and loads it.
    bool Load(const std::string& json) {
        // Repeated loads overwrite the same file, so a test can go through many manifests and
        // expect one path in the log lines.
        dir.Put("manifest.json", json);
        return assets.LoadManifestFile(dir / "manifest.json");
    }
    // Follows a list slot to its sprite. An index or id without a sprite yields a default record,
    // so a wrong entry fails a comparison and does not dereference null.
    const SpriteAsset& SpriteAt(const char* list, int index) {
        // Static, so the returned reference stays valid after the function ends.
        static const SpriteAsset None;
        const SpriteAsset* s = assets.Sprite(assets.List(list).At(index));
        return s ? *s : None;
    }
    IoTestDir dir;
    LogCapture logs;
    AssetLists assets;
};

TEST_F(AssetsTest, GoodEntriesOfEveryKind) {
    // The length is given because the content ends in a zero byte. These bytes are not text and
    // must come back unchanged at the end of the test.
    dir.Put("config/entity.bytes", std::string("\x08\x96\x01\x00", 4));
    ASSERT_TRUE(Load(R"({
      "AllPrefabs": ["UI_SHOP", {"name": "UI_MAP", "file": "templates/map/UI_MAP.json"}],
      "AllAudios": [{"name": "SFX_MERGE", "length": 0.25}, {"name": "BGM_TOWN", "music": true}],
      "MakeOverAudios": ["SFX_MERGE"],
      "AllTextures": [{"name": "TEX_ATLAS", "size": [512, 256]}],
      "AllSprites": [
        {"name": "SPRITE_PANEL", "size": [200, 120], "pivot": [0, 1], "ppu": 50, "border": [10, 12, 14, 16]},
        "SPRITE_PLAIN",
        {"name": "SPRITE_CUT", "texture": "TEX_ATLAS", "rect": [0, 128, 64, 32]}],
      "AllEntitySprites": ["SPRITE_PLAIN", {"name": "ITEM_WOOD_1", "size": [120, 120]}],
      "AllCellSprites": [{"name": "CELL_BORDER_LEFT", "style": "border-left"}],
      "AllMapBlocks": ["MAP_BLOCK_0_0"],
      "AllSkeletons": [{"name": "SK_CAT", "animations": {"idle1": 1.5, "jump": 0.5}, "size": [300, 200],
                        "picture": "SPRITE_PLAIN", "offset": [0, 12]}],
      "AllFrames": [{"name": "FX_SPARK", "frames": ["SPRITE_PLAIN", "FX_SPARK_NEW"]}],
      "LanguageFonts": [{"name": "FONT_EN", "chain": ["DejaVuSans.ttf", "wqy-microhei.ttc#0"]}],
      "DescFonts": [{"name": "FONT_DESC", "chain": ["DejaVuSans.ttf"]}],
      "NumFont": ["FONT_EN"],
      "materials": [{"name": "MAT_FLASH", "shader": "UIFlash", "scalars": {"_Amount": 0.5},
                     "colors": {"_Tint": [1, 0.5, 0], "_Glow": "#FF000080"}}],
      "texts": [{"name": "Config/entity", "file": "config/entity.bytes"}]
    })"))
        << logs.Dump();
    // Warnings would mean that a field or list used above is not recognised, even if the load
    // succeeded.
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();

    const TemplateAsset* shop = assets.Template(assets.List("AllPrefabs").At(0));
    ASSERT_TRUE(shop);
    // UI_SHOP is given as a bare name, so its file is made from it: the templates folder, the name
    // and ".json". UI_MAP states its own file, which is taken as written.
    EXPECT_EQ(shop->file, "templates/UI_SHOP.json");
    EXPECT_EQ(assets.Template(assets.List("AllPrefabs").At(1))->file, "templates/map/UI_MAP.json");

    EXPECT_EQ(assets.Clip(assets.FindClip("SFX_MERGE"))->length, 0.25f);
    EXPECT_EQ(assets.Clip(assets.FindClip("BGM_TOWN"))->length, 1.f); // no file, no length
    EXPECT_TRUE(assets.Clip(assets.FindClip("BGM_TOWN"))->music);
    // Equal ids show that a name already defined in another list refers to the same clip and does
    // not make a second one.
    EXPECT_EQ(assets.List("MakeOverAudios").At(0), assets.List("AllAudios").At(0));

    const SpriteAsset& panel = SpriteAt("AllSprites", 0);
    EXPECT_EQ(panel.size, Vec2(200, 120));
    EXPECT_EQ(panel.pivot, Vec2(0, 1));
    EXPECT_EQ(panel.ppu, 50.f);
    EXPECT_EQ(std::vector<float>(panel.border, panel.border + 4), (std::vector<float>{10, 12, 14, 16}));
    EXPECT_EQ(panel.style, "");
    // A sprite with neither a size, a file nor a rect falls back to 100 x 100.
    EXPECT_EQ(SpriteAt("AllSprites", 1).size, Vec2(100, 100));
    const SpriteAsset& cut = SpriteAt("AllSprites", 2);
    EXPECT_EQ(cut.texture, assets.FindTexture("TEX_ATLAS"));
    EXPECT_EQ(cut.rect, Rect(0, 128, 64, 32));
    // No size is given for this sprite, so it comes from the width and height of the rect, not
    // from the 512 x 256 texture.
    EXPECT_EQ(cut.size, Vec2(64, 32));

    // Lists that name an existing sprite share it; new ones get the list's placeholder style.
    EXPECT_EQ(assets.List("AllEntitySprites").At(0), assets.List("AllSprites").At(1));
    EXPECT_EQ(SpriteAt("AllEntitySprites", 1).style, "item");
    EXPECT_EQ(SpriteAt("AllCellSprites", 0).style, "border-left");
    EXPECT_EQ(SpriteAt("AllMapBlocks", 0).style, "map");

    const SkeletonAsset* cat = assets.Skeleton(assets.List("AllSkeletons").At(0));
    ASSERT_TRUE(cat);
    EXPECT_EQ(cat->animations, (std::map<std::string, float>{{"idle1", 1.5f}, {"jump", 0.5f}}));
    EXPECT_EQ(cat->size, Vec2(300, 200));
    EXPECT_EQ(cat->picture, "SPRITE_PLAIN");
    EXPECT_EQ(cat->offset, Vec2(0, 12));

    const FramesAsset* spark = assets.Frames(assets.List("AllFrames").At(0));
    ASSERT_TRUE(spark);
    ASSERT_EQ(spark->sprites.size(), 2u);
    EXPECT_EQ(spark->sprites[0], assets.FindSprite("SPRITE_PLAIN"));
    // The frames entry names a sprite that no list defines, so loading it creates one with the
    // "frame" placeholder style. The first name exists and is shared.
    EXPECT_EQ(assets.Sprite(spark->sprites[1])->name, "FX_SPARK_NEW");
    EXPECT_EQ(assets.Sprite(spark->sprites[1])->style, "frame");

    EXPECT_EQ(assets.Font(assets.List("LanguageFonts").At(0))->chain,
              (std::vector<std::string>{"DejaVuSans.ttf", "wqy-microhei.ttc#0"}));
    EXPECT_EQ(assets.List("NumFont").At(0), assets.List("LanguageFonts").At(0));

    const MaterialAsset* flash = assets.Material(assets.List("materials").At(0));
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->shader, "UIFlash");
    EXPECT_EQ(flash->scalars.at("_Amount"), 0.5f);
    // A colour of three numbers gets alpha 1.
    EXPECT_EQ(flash->colors.at("_Tint"), Color(1, 0.5f, 0, 1));
    // In the hex form the last pair is alpha: 80 is 128, and 128 / 255 is the stored value.
    EXPECT_EQ(flash->colors.at("_Glow").a, 128 / 255.f);

    EXPECT_EQ(BuiltinText::Load(assets, "Config/entity"), (std::vector<std::uint8_t>{0x08, 0x96, 0x01, 0x00}));
    // A list carries the kind of asset its ids refer to; an id means nothing without it, as each
    // kind has its own table.
    EXPECT_EQ(assets.List("AllSprites").Kind(), AssetKind::Sprite);
    EXPECT_EQ(assets.List("texts").Kind(), AssetKind::Text);
}

TEST_F(AssetsTest, FramesCountMakesNumberedFrameSprites) {
    ASSERT_TRUE(Load(R"({
      "AllSprites": [{"name": "FX_RING_3", "size": [10, 10]}],
      "AllFrames": [{"name": "FX_RING", "count": 4, "size": [64, 48]}]
    })"))
        << logs.Dump();
    // With a count, the sprites are named after the entry with numbers from 1, so index i holds
    // "FX_RING_" and i + 1.
    const FramesAsset* ring = assets.Frames(assets.FindFrames("FX_RING"));
    ASSERT_TRUE(ring);
    ASSERT_EQ(ring->sprites.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const SpriteAsset* s = assets.Sprite(ring->sprites[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, "FX_RING_" + std::to_string(i + 1));
        // Index 2 is FX_RING_3, which AllSprites has defined already. The entry's size of 64 x 48
        // goes to the sprites it creates and leaves that one at 10 x 10.
        if (i == 2) {
            EXPECT_EQ(ring->sprites[2], assets.FindSprite("FX_RING_3")); // an existing sprite is reused as is
            EXPECT_EQ(s->size, Vec2(10, 10));
        } else {
            EXPECT_EQ(s->style, "frame");
            EXPECT_EQ(s->size, Vec2(64, 48));
        }
    }
}

TEST_F(AssetsTest, SizesAndLengthsComeFromFileHeaders) {
    dir.Put("art/wide.png", PngHeader(300, 150));
    dir.Put("art/photo.jpg", JpegHeader(640, 480));
    dir.Put("art/broken.png", "not a picture");
    // 8000 bytes of 16-bit mono are 4000 samples, which at 8000 Hz last half a second.
    dir.Put("audio/half.wav", Wav(8000, 1, 8000));
    // The load must succeed although two of the named files are absent and one is no picture.
    ASSERT_TRUE(Load(R"({
      "AllTextures": [{"name": "TEX_PHOTO", "file": "art/photo.jpg"}],
      "AllSprites": [
        {"name": "FROM_PNG", "file": "art/wide.png"},
        {"name": "FROM_JPEG", "file": "art/photo.jpg"},
        {"name": "MANIFEST_WINS", "file": "art/wide.png", "size": [30, 15]},
        {"name": "MISSING_FILE", "file": "art/none.png"},
        {"name": "BROKEN_FILE", "file": "art/broken.png"}],
      "AllAudios": [
        {"name": "FROM_WAV", "file": "audio/half.wav"},
        {"name": "WAV_OVERRIDDEN", "file": "audio/half.wav", "length": 2},
        {"name": "NO_WAV", "file": "audio/none.wav"}]
    })"))
        << logs.Dump();
    EXPECT_EQ(assets.Texture(assets.FindTexture("TEX_PHOTO"))->size, Vec2(640, 480));
    EXPECT_EQ(SpriteAt("AllSprites", 0).size, Vec2(300, 150));
    EXPECT_EQ(SpriteAt("AllSprites", 1).size, Vec2(640, 480));
    // A size in the manifest takes precedence over the 300 x 150 in the file's header. The same
    // holds for the clip length of 2 below.
    EXPECT_EQ(SpriteAt("AllSprites", 2).size, Vec2(30, 15));
    // A file that is missing and one that cannot be read end the same way, with the default size.
    // A clip without its file gets the default length of 1 s.
    EXPECT_EQ(SpriteAt("AllSprites", 3).size, Vec2(100, 100));
    EXPECT_EQ(SpriteAt("AllSprites", 4).size, Vec2(100, 100));
    EXPECT_EQ(assets.Clip(assets.FindClip("FROM_WAV"))->length, 0.5f);
    EXPECT_EQ(assets.Clip(assets.FindClip("WAV_OVERRIDDEN"))->length, 2.f);
    EXPECT_EQ(assets.Clip(assets.FindClip("NO_WAV"))->length, 1.f);
    // Missing and unreadable files are only worth a warning: a placeholder stands in.
    EXPECT_TRUE(logs.Contains("art/none.png", LogLevel::Warn)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("art/broken.png", LogLevel::Warn)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("audio/none.wav", LogLevel::Warn)) << logs.Dump();
}

TEST_F(AssetsTest, HeaderReadersRejectDamagedFiles) {
    // One second of stereo: 44100 samples of 2 channels with 2 bytes each.
    const std::string png = PngHeader(300, 150), jpeg = JpegHeader(640, 480), wav = Wav(44100, 2, 44100 * 4);
    EXPECT_EQ(MediaHeaders::ImageSize(Bytes(png)), Vec2(300, 150));
    EXPECT_EQ(MediaHeaders::ImageSize(Bytes(jpeg)), Vec2(640, 480));
    EXPECT_EQ(MediaHeaders::WavSeconds(Bytes(wav)), 1.f);
    // Each of these must give no size at all. Cutting the PNG at 20 bytes leaves the signature
    // (8), the chunk's length and name (8) and the width (4), but no height.
    const std::string damaged[] = {
        "",
        png.substr(0, 20),                                                           // cut inside IHDR
        PngHeader(0, 150),                                                           // zero width
        std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IDAT" + Be32(1) + Be32(1), // no IHDR first
        jpeg.substr(0, 28),                                                          // cut before the frame header
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),                                  // scan data before any frame
        std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),                                  // impossible segment length
        "GIF89a....",
    };
    // The length printed on failure helps to tell which string it was, since the contents are
    // binary.
    for (const std::string& d : damaged)
        EXPECT_EQ(MediaHeaders::ImageSize(Bytes(d)), std::nullopt) << d.size();
    // 30 bytes end inside the fmt chunk: 12 of RIFF head, 8 of chunk head and 10 of its 16 bytes
    // of data.
    EXPECT_EQ(MediaHeaders::WavSeconds(Bytes(wav.substr(0, 30))), std::nullopt);
    EXPECT_EQ(MediaHeaders::WavSeconds(Bytes(png)), std::nullopt);
    // A data chunk cut short counts what is there.
    EXPECT_EQ(MediaHeaders::WavSeconds(Bytes(wav.substr(0, wav.size() - 44100 * 2))), 0.5f);
    // The overload that takes a path reports a missing file in the same way as damaged bytes.
    EXPECT_EQ(MediaHeaders::ImageSize(dir / "absent.png"), std::nullopt);
}

TEST_F(AssetsTest, BadEntriesAreLoggedWithFileEntryAndProblemAndTheRestLoads) {
    struct Case {
        std::string list;
        std::string entry;
        std::string logged; // after "<file>: "
        bool keepsId;       // the entry still makes an asset (a bad field takes its default)
    };
    // Each row has a single mistake, so exactly one error is expected. An entry without a usable
    // name yields no asset, while a named one with a bad field is kept with that field at its
    // default.
    const Case cases[] = {
        {"AllSprites", R"({"size": [10, 10]})", "AllSprites[0]: has no name", false},
        {"AllSprites", R"({"name": ""})", "AllSprites[0]: has no name", false},
        {"AllSprites", R"({"name": 5})", "AllSprites[0]: has no name", false},
        {"AllSprites", "42", "AllSprites[0]: must be an object or a name, not 42", false},
        {"AllSprites", R"({"name": "S", "size": "big"})", "AllSprites[0] \"S\": size must be", true},
        {"AllSprites", R"({"name": "S", "size": [10, -1]})", "AllSprites[0] \"S\": size must be", true},
        {"AllSprites", R"({"name": "S", "ppu": 0})", "AllSprites[0] \"S\": ppu must be a positive number", true},
        {"AllSprites", R"({"name": "S", "border": [1, 2, 3]})", "AllSprites[0] \"S\": border must be", true},
        {"AllSprites", R"({"name": "S", "pivot": ["a", 1]})", "AllSprites[0] \"S\": pivot must be", true},
        {"AllSprites", R"({"name": "S", "file": 7})", "AllSprites[0] \"S\": file must be text", true},
        {"AllSprites", R"({"name": "S", "texture": "NOPE"})", "texture \"NOPE\" is not in AllTextures", true},
        {"AllAudios", R"({"name": "A", "length": -2})", "AllAudios[0] \"A\": length must be a positive", true},
        {"AllAudios", R"({"name": "A", "music": "yes"})", "music must be true or false", true},
        {"AllFrames", R"({"name": "F", "count": 0})", "AllFrames[0] \"F\": count must be a whole number", true},
        {"AllFrames", R"({"name": "F", "count": 5000})", "count must be a whole number from 1 to 1000", true},
        {"AllFrames", R"({"name": "F", "count": 2.5})", "count must be a whole number", true},
        {"AllFrames", R"({"name": "F"})", "AllFrames[0] \"F\": needs frames", true},
        {"AllFrames", R"({"name": "F", "frames": "X"})", "frames must be a list of sprite names", true},
        {"AllFrames", R"({"name": "F", "frames": ["X", 3]})", "frames[1] must be a sprite name", true},
        {"AllFrames", R"({"name": "F", "frames": ["X"], "count": 2})", "has both frames and count", true},
        {"LanguageFonts", R"({"name": "L", "chain": []})", "LanguageFonts[0] \"L\": chain must be", true},
        {"LanguageFonts", R"({"name": "L"})", "chain must be a list of font files, not nothing", true},
        {"DescFonts", R"({"name": "D", "chain": ["a.ttf", ""]})", "DescFonts[0] \"D\": chain must be", true},
        {"AllSkeletons", R"({"name": "K", "animations": {"idle": -1}})", "animation \"idle\" must last", true},
        {"AllSkeletons", R"({"name": "K", "animations": [1]})", "animations must be an object", true},
        {"materials", R"({"name": "M"})", "materials[0] \"M\": has no shader", true},
        {"materials", R"({"name": "M", "shader": "S", "scalars": {"x": "1"}})", "scalar \"x\" must be", true},
        {"materials", R"({"name": "M", "shader": "S", "colors": {"c": [2, 0, 0]}})", "colour \"c\" must be", true},
        {"texts", R"({"name": "T"})", "texts[0] \"T\": has no file", true},
        {"texts", R"({"name": "T", "file": "none.bytes"})", "file none.bytes not found", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list + " " + c.entry);
        logs.Clear();
        // The bad entry comes first: the good one after it must still load, at index 1.
        const std::string good = c.list == "AllFrames"   ? R"({"name": "GOOD", "count": 1})"
                                 : c.list == "materials" ? R"({"name": "GOOD", "shader": "S"})"
                                 : c.list == "texts"     ? R"({"name": "GOOD", "file": "manifest.json"})"
                                 : c.list.find("Fonts") != std::string::npos ? R"({"name": "GOOD", "chain": ["a.ttf"]})"
                                                                             : R"("GOOD")";
        // Fails because of the one bad entry, though the good one is loaded. For texts the good
        // entry names manifest.json itself, a file that surely exists because Load has just
        // written it.
        EXPECT_FALSE(Load("{\"" + c.list + "\": [" + c.entry + ", " + good + "]}"));
        EXPECT_EQ(logs.Errors(), 1) << logs.Dump();
        // One error line names the file, the entry and the problem.
        const std::string entry = dir / "manifest.json: " + c.list + "[0]";
        // All parts have to be in the same error line. Separate searches would also pass if the
        // file and the problem stood in different lines.
        bool found = false;
        for (const LogLine& line : logs.Lines()) {
            found = found || (line.level == LogLevel::Error && line.text.find(entry) != std::string::npos &&
                              line.text.find(c.logged) != std::string::npos);
        }
        EXPECT_TRUE(found) << logs.Dump();
        const NamedList& list = assets.List(c.list);
        // A rejected entry still takes its slot, with the id -1, so the entries behind it keep the
        // index they have in the manifest.
        ASSERT_EQ(list.Size(), 2);
        EXPECT_EQ(list.At(0) >= 0, c.keepsId);
        EXPECT_GE(list.At(1), 0);
        EXPECT_EQ(list.NameAt(1), "GOOD");
        EXPECT_EQ(list.Find("GOOD"), 1);
    }
}

TEST_F(AssetsTest, WarningsForWhatIsIgnored) {
    // Returns true: a misspelt field, a second definition and a misspelt list are ignored with a
    // warning and do not fail the load.
    EXPECT_TRUE(Load(R"({
      "AllSprites": [{"name": "S", "szie": [1, 2]}],
      "AllEntitySprites": [{"name": "S", "size": [5, 5]}],
      "AllSpirtes": []
    })"));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
    EXPECT_TRUE(logs.Contains("AllSprites[0] \"S\": unknown field \"szie\"", LogLevel::Warn)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("AllEntitySprites[0] \"S\": already defined", LogLevel::Warn)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("unknown list \"AllSpirtes\"", LogLevel::Warn)) << logs.Dump();
    // Neither size was used: "szie" is not a field, and the later entry cannot change a sprite
    // that exists, so the default remains.
    EXPECT_EQ(SpriteAt("AllEntitySprites", 0).size, Vec2(100, 100));
}

TEST_F(AssetsTest, BadManifestTextLoadsNothingAndSaysWhy) {
    struct Case {
        std::string text;
        std::string logged;
    };
    // The first three are not JSON at all, the third even after its byte order mark. The last two
    // parse but have the wrong shape: an array at the top, and a list that is plain text.
    const Case cases[] = {
        {R"({"AllSprites": ["A", "B")", "is not valid JSON"},
        {"", "is not valid JSON"},
        {"\xef\xbb\xbf\xff garbage", "is not valid JSON"},
        {R"(["AllSprites"])", "must hold an object of named lists"},
        {R"({"AllSprites": "A"})", "AllSprites must be a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Loads a good manifest first, so the checks below can show that a failed load clears the
        // old contents and does not leave them in place.
        ASSERT_TRUE(Load(R"({"AllSprites": ["OLD"]})"));
        logs.Clear();
        // The text is passed directly. The second argument is just the name for the log lines, and
        // no such file exists.
        EXPECT_FALSE(assets.LoadManifestText(c.text, "broken.json"));
        EXPECT_TRUE(logs.Contains("broken.json", LogLevel::Error)) << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.logged, LogLevel::Error)) << logs.Dump();
        EXPECT_EQ(assets.FindSprite("OLD"), -1);
        EXPECT_EQ(assets.List("AllSprites").Size(), 0);
    }
    logs.Clear();
    EXPECT_FALSE(assets.LoadManifestFile(dir / "nowhere/manifest.json"));
    EXPECT_TRUE(logs.Contains(dir / "nowhere/manifest.json", LogLevel::Error)) << logs.Dump();
}

TEST_F(AssetsTest, RuntimeChangesToListsAndTables) {
    ASSERT_TRUE(Load(R"({"AllSprites": ["A", "B"]})"));
    // This reference is used until the end of the test, while sprites and over a hundred lists are
    // added, so it depends on lists staying at their address.
    NamedList& sprites = assets.MutableList("AllSprites");
    // Desktop folders replace a picture or add one; runtime loads add textures.
    auto sprite = [](std::string name, std::string file) {
        SpriteAsset s;
        s.name = std::move(name);
        s.file = std::move(file);
        return s;
    };
    // Adding a second sprite named A makes a new record with its own id and leaves the first
    // alone. The list shows the new one only after Replace has put that id into slot 0.
    int replacement = assets.AddSprite(sprite("A", "/home/x/A.png"));
    sprites.Replace(0, replacement);
    int added = sprites.Append("C", assets.AddSprite(sprite("C", "")));
    // Append returns the index in the list, not the sprite's id: A and B hold 0 and 1, so C gets
    // 2.
    EXPECT_EQ(added, 2);
    EXPECT_EQ(assets.List("AllSprites").At(0), replacement);
    EXPECT_EQ(assets.FindSprite("A"), 0); // the table keeps the first of a name
    EXPECT_EQ(assets.List("AllSprites").Find("C"), 2);
    TextureAsset shot;
    shot.name = "shot";
    shot.runtime = true;
    int tex = assets.AddTexture(shot);
    EXPECT_TRUE(assets.Texture(tex)->runtime);

    // Out of range reads are harmless; a bad replace logs.
    EXPECT_EQ(sprites.At(-1), -1);
    EXPECT_EQ(sprites.At(3), -1);
    EXPECT_EQ(sprites.NameAt(3), "");
    EXPECT_EQ(assets.Sprite(-1), nullptr);
    EXPECT_EQ(assets.Sprite(1000), nullptr);
    sprites.Replace(5, 0);
    EXPECT_TRUE(logs.Contains("cannot replace entry 5", LogLevel::Error));

    // A new list does not move the others.
    NamedList& custom = assets.MutableList("Custom", AssetKind::Clip);
    // Enough new lists to make a container that moves its elements when it grows do so. The
    // address check below would then fail.
    for (int i = 0; i < 100; ++i)
        assets.MutableList("Extra" + std::to_string(i));
    EXPECT_EQ(&sprites, &assets.MutableList("AllSprites"));
    EXPECT_EQ(custom.Kind(), AssetKind::Clip);
    // Reading a list that does not exist gives an empty one, so callers can loop over it without
    // asking first.
    EXPECT_EQ(assets.List("Unknown").Size(), 0);
}

TEST_F(AssetsTest, BuiltinTextByName) {
    // The Load overload without an asset argument has to find its tables through the current
    // context, so this test fills ctx.assets and not the fixture's own assets.
    Context ctx;
    ContextScope scope(ctx);
    // The line ending has two characters and must come back as both: the bytes are handed over
    // without translation.
    dir.Put("text/params.txt", "a\r\nb");
    dir.Put("manifest.json", R"({"texts": [{"name": "Doc/params", "file": "text/params.txt"}]})");
    ASSERT_TRUE(ctx.assets->LoadManifestFile(dir / "manifest.json"));
    auto bytes = BuiltinText::Load("Doc/params");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "a\r\nb");
    // A name that is not in the tables gives nullopt and an error, so callers have to test the
    // result before using it.
    EXPECT_EQ(BuiltinText::Load("Doc/missing"), std::nullopt);
    EXPECT_TRUE(logs.Contains("\"Doc/missing\"", LogLevel::Error));
}

TEST_F(AssetsTest, TheShippedManifestLoadsCleanly) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    // Without the variable there is no way to locate the assets folder, so the test is skipped and
    // does not fail.
    if (!source) GTEST_SKIP() << "MERGE_SOURCE_DIR is set by ctest";
    AppConfig cfg;
    cfg.assetsDir = std::string(source) + "/assets";
    EXPECT_TRUE(assets.Configure(cfg));
    // The project's own manifest is held to a stricter rule than a plain load: warnings about
    // unknown fields or missing files fail here as well.
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    // An id of -1 marks an entry that was rejected. The message names the list and the index, so
    // the entry can be found in the manifest.
    for (const std::string& name : assets.ListNames()) {
        const NamedList& list = assets.List(name);
        for (int i = 0; i < list.Size(); ++i)
            EXPECT_GE(list.At(i), 0) << name << "[" << i << "]";
    }
}

} // namespace
} // namespace Engine
