// Pictures composed from the picture tables in the software renderer: drawn at the record's size whatever size
// they were composed at, 9-slice borders kept, made once, names only with labels on; and the colour icon font.
#include "engine/art/ArtTable.h"
#include "engine/art/Composer.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/IconGlyphs.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/base/Log.h"
#include "engine/io/Project.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Engine::Testing {
namespace {

constexpr Rgba8 Black{0, 0, 0, 255}, Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255},
    White{255, 255, 255, 255};

// An entry is either a bare list of layers or an object with a "scale" and its "layers". Positions
// and sizes are fractions of the picture and x is the centre of a layer: x 0.75 with w 0.5 covers
// 0.5 to 1. The panel's border of 0.26667 is 8 px of a 30 px record.
constexpr const char* Tables = R"({"pictures": {
    "tile":  [{"type": "rect", "fill": "#ff0000"}],
    "block": {"scale": 0.25, "layers": [{"type": "rect", "fill": "#0000ff"},
                                        {"type": "rect", "x": 0.75, "w": 0.5, "fill": "#00ff00"}]},
    "panel": {"scale": 0.5, "layers": [{"type": "rect", "fill": "#ffffff", "border": "#ff0000",
                                        "borderWidth": 0.26667}]},
    "atlas": {"scale": 0.5, "layers": [{"type": "rect", "x": 0.25, "w": 0.5, "fill": "#ff0000"},
                                       {"type": "rect", "x": 0.75, "w": 0.5, "fill": "#0000ff"}]},
    "flat":  [{"type": "rect", "fill": "#3366cc"}]
}})";

class ComposedArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        auto t = std::make_shared<ArtTable>();
        // A fatal failure in SetUp makes gtest skip the test body, so a broken table does not go
        // on to produce misleading pixel failures.
        ASSERT_TRUE(t->LoadTexts({{"test.json", Tables}}));
        table = t;
        list.screenSize = {200, 200};
        list.clearColor = Color::Black();
        list.clear = true;
    }
    // The sprite gets a name and a size but no texture, so its picture has to be found by its name
    // in the table. The returned index is what DrawCmd::sprite holds.
    int Sprite(std::string name, Vec2 size) {
        SpriteAsset s;
        s.name = std::move(name);
        s.size = size;
        return assets.AddSprite(s);
    }
    DrawCmd Draw(int sprite, float x, float y, float w, float h) {
        DrawCmd c = Quad(x, y, w, h);
        c.sprite = sprite;
        return c;
    }
    Rgba8 At(int x, int y) { return Unpack(renderer.PixelAt(x, y)); }
    // Counts exact white over the whole 200 x 200 target, so blended edge pixels of a glyph do not
    // count. The loop bounds must follow the size given to the renderer.
    int WhitePixels() {
        int n = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x)
                n += At(x, y) == White;
        }
        return n;
    }

    // Declared before the renderer, which is given its address: members are destroyed in reverse
    // order, so the assets outlive the renderer.
    TableAssets assets;
    std::shared_ptr<const ArtTable> table;
    SurfaceRenderer renderer{200, 200, &assets, nullptr};
    DrawList list;
};

TEST_F(ComposedArtTest, APictureComposedAtAnotherSizeIsDrawnAtTheRecordsSize) {
    renderer.SetArt({table, nullptr});
    int tile = Sprite("tile", {40, 40});
    // A map tile record of 1543 px composed at a quarter (386 px), drawn at its world size of 154 px.
    int block = Sprite("block", {1543, 1543});
    // The quads end at 0 + 30 and 40 + 154 = 194 across, and at 20 and 30 + 154 = 184 down. The
    // probes sit on the last pixel inside and the first outside, so a drawn size that is off by
    // one fails. The green half of the block starts at 40 + 77 = 117, between the probes at 110
    // and 125.
    list.cmds = {Draw(tile, 0, 0, 30, 20), Draw(block, 40, 30, 154, 154)};
    for (int frame = 0; frame < 3; ++frame) {
        // The second and later frames draw from copies at the drawn size.
        renderer.Submit(list);
        EXPECT_EQ(At(29, 19), Red) << frame;
        EXPECT_EQ(At(30, 10), Black) << frame;
        EXPECT_EQ(At(10, 20), Black) << frame;
        EXPECT_EQ(At(39, 100), Black) << frame;
        EXPECT_EQ(At(40, 100), Blue) << frame;
        EXPECT_EQ(At(110, 100), Blue) << frame;
        EXPECT_EQ(At(125, 100), Green) << frame;
        EXPECT_EQ(At(193, 100), Green) << frame;
        EXPECT_EQ(At(194, 100), Black) << frame;
        EXPECT_EQ(At(120, 183), Green) << frame;
        EXPECT_EQ(At(120, 184), Black) << frame;
    }
    // Two pictures over three frames: the count would be 6 if each frame composed them again.
    EXPECT_EQ(renderer.GetStats().composed, 2) << "each picture is made once";
    EXPECT_GE(renderer.GetStats().sizedHits, 1);
    renderer.ClearCaches();
    renderer.Submit(list);
    // The counter runs on across ClearCaches, so the two pictures made again bring it from 2 to 4.
    EXPECT_EQ(renderer.GetStats().composed, 4) << "made again after the caches are freed";
    EXPECT_EQ(At(110, 100), Blue);
}

TEST_F(ComposedArtTest, NineSliceBordersStayCrispAtScaleOne) {
    renderer.SetArt({table, nullptr});
    SpriteAsset s;
    s.name = "panel";
    s.size = {30, 30};
    // 8 px on all four sides of a 30 px sprite, which matches the red border painted by the
    // "panel" picture.
    for (float& b : s.border)
        b = 8;
    int panel = assets.AddSprite(s);
    // The nine pieces of a 120 x 60 panel at (40, 70), as the sprite quads cut them (uv v-down).
    const float xs[4] = {40, 48, 152, 160}, ys[4] = {70, 78, 122, 130};
    const float us[4] = {0, 8 / 30.f, 22 / 30.f, 1}, vs[4] = {0, 8 / 30.f, 22 / 30.f, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            DrawCmd c = Draw(panel, xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            // vs counts down from the top edge while the y of the uv rect counts up from the
            // bottom, hence the flip. The top row gets y = 1 - 8/30 = 22/30 and height 8/30.
            c.uv = Rect{us[i], 1 - vs[j + 1], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            list.cmds.push_back(c);
        }
    }
    renderer.Submit(list);
    EXPECT_EQ(At(41, 100), Red);
    // The picture is composed at half size, 15 px with a border of about 4 px, and still has to
    // fill exactly the columns 40 to 47 when drawn; a smeared border would tint column 47 or 48.
    EXPECT_EQ(At(47, 100), Red) << "the border is 8 px wide";
    EXPECT_EQ(At(48, 100), White);
    EXPECT_EQ(At(100, 71), Red);
    EXPECT_EQ(At(100, 77), Red);
    EXPECT_EQ(At(100, 78), White);
    EXPECT_EQ(At(100, 121), White);
    EXPECT_EQ(At(100, 122), Red);
    EXPECT_EQ(At(152, 100), Red);
    EXPECT_EQ(At(151, 100), White);
}

TEST_F(ComposedArtTest, ARegionOfAComposedTextureFollowsItsScale) {
    renderer.SetArt({table, nullptr});
    TextureAsset atlas;
    atlas.name = "atlas";
    atlas.size = {200, 100}; // composed at 100 x 50
    assets.textures.push_back(atlas);
    SpriteAsset left, right;
    left.name = "left";
    right.name = "right";
    // Index 0 is the atlas just added. Both sprites cut their region out of this one texture, so
    // the picture is looked up by the texture's name and not by "left" or "right".
    left.texture = right.texture = 0;
    left.size = right.size = {100, 100};
    left.rect = {0, 0, 100, 100};
    // The rect is in the pixels of the 200 px record, so 100 to 200 has to become 50 to 100 in the
    // composed picture. Used unscaled, it would start at the picture's right edge.
    right.rect = {100, 0, 100, 100};
    int l = assets.AddSprite(left), r = assets.AddSprite(right);
    list.cmds = {Draw(l, 10, 10, 50, 50), Draw(r, 100, 10, 50, 50)};
    renderer.Submit(list);
    // Probed close to both ends of each quad, so a region that is shifted or too wide would show
    // the other colour.
    EXPECT_EQ(At(12, 30), Red);
    EXPECT_EQ(At(57, 30), Red);
    EXPECT_EQ(At(102, 30), Blue);
    EXPECT_EQ(At(147, 30), Blue);
    EXPECT_EQ(renderer.GetStats().composed, 1);
}

TEST_F(ComposedArtTest, NamesAndCaptionsOnlyWithArtLabels) {
    int flat = Sprite("flat", {90, 90});
    // This name has no entry in the table, which leads to the placeholder shape; the photo texture
    // below has none either.
    int nameless = Sprite("MAIN_COVER_2", {90, 90});
    TextureAsset photo;
    photo.name = "LOADINGPHOTO";
    photo.size = {720, 1280};
    assets.textures.push_back(photo);
    for (bool labels : {false, true}) {
        renderer.SetArt({table, nullptr});
        renderer.SetArtLabels(labels);
        DrawCmd background = Quad(0, 100, 200, 100);
        background.texture = 0;
        DrawCmd withCaption = Draw(flat, 5, 5, 90, 90);
        withCaption.text = "IDLE1";
        list.cmds = {background, withCaption, Draw(nameless, 105, 5, 90, 90)};
        renderer.Submit(list);
        if (labels) {
            EXPECT_GT(WhitePixels(), 300) << "the names of all three and the caption";
        } else {
            // Zero can be demanded because neither the composed picture nor the placeholders
            // contain pure white, so a single white pixel must come from text.
            EXPECT_EQ(WhitePixels(), 0) << "no name, no caption, no glyph fragment";
            EXPECT_EQ(At(50, 50), (Rgba8{0x33, 0x66, 0xcc, 255})) << "the composed picture";
            EXPECT_NE(At(150, 50), Black) << "a placeholder shape for the name without a recipe";
            EXPECT_NE(At(100, 150), Black);
        }
    }
}

TEST_F(ComposedArtTest, TheArtIsLoadedWhenTheFirstPictureIsNeeded) {
    int loads = 0;
    renderer.SetArtLoader([&] {
        ++loads;
        return PictureArt{table, nullptr};
    });
    DrawCmd plain = Quad(0, 0, 10, 10);
    list.cmds = {plain};
    renderer.Submit(list);
    // A quad without a sprite needs no picture, so the loader must not have run yet. After that,
    // two submits with the tile still give one load, as the result is kept.
    EXPECT_EQ(loads, 0);
    list.cmds = {Draw(Sprite("tile", {40, 40}), 10, 10, 40, 40)};
    renderer.Submit(list);
    renderer.Submit(list);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(At(20, 20), Red);
}

// The folders are made first because ofstream does not create them. The stream is a temporary,
// closed at the end of its statement, so the text is on disk before the caller reads it; an
// existing file is replaced, as happens with project.json on the second pass.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(IconFontTest, AMissingFontIsOneLogLineAndTheShapesAreStillDrawn) {
    Log::SetConsoleEnabled(false);
    TempDir dir;
    Write(dir.Path() / "art" / "a.json",
          R"({"pictures": {"p": [{"type": "rect", "fill": "#ff0000"}, {"type": "glyph", "text": "🍞"}]}})");
    // Two ways to have no font: a file name that is not found in the font folders, and settings
    // that name no font at all. Both must give a table without glyphs.
    for (const char* settings : {R"({"iconFont": "Nope.ttf", "fontPaths": ["fonts/"]})", R"({})"}) {
        Write(dir.Path() / "project.json", settings);
        ProjectSettings project;
        std::string root = dir.Path().string() + "/";
        project.LoadFile(root + "project.json", root);
        // Capturing starts after the settings are read, so the single warning counted below comes
        // from LoadPictureArt.
        LogCapture logs;
        PictureArt art = LoadPictureArt(root, project);
        EXPECT_EQ(art.glyphs, nullptr);
        ASSERT_NE(art.table, nullptr);
        ASSERT_NE(art.table->Find("p"), nullptr);
        EXPECT_EQ(logs.Count(LogLevel::Warn), 1) << logs.Dump();
        // The length tells the two settings apart: "{}" has two characters and expects the message
        // about the absent setting, the longer one expects the name of the font file.
        EXPECT_TRUE(logs.Contains(std::string(settings).size() > 5 ? "Nope.ttf" : "names no \"iconFont\""))
            << logs.Dump();
        RasterImage img = Art::Compose(*art.table->Find("p"), 20, 20, art.glyphs.get());
        // Index 210 is 10 x 20 + 10, the centre of the 20 x 20 picture. The glyph layer would lie
        // there; without glyphs it is left out and the red rect below it shows.
        EXPECT_EQ(Unpack(img.rgba[210]), Red);
    }
}

TEST(IconFontTest, TheColourFontGivesColourIconsOncePerCodepoint) {
    const std::string path = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The font belongs to the system and not to the project, so a machine without it skips the
    // test instead of failing it.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " (fonts-noto-color-emoji)";
    Log::SetConsoleEnabled(false);
    IconGlyphs glyphs(path);
    ASSERT_TRUE(glyphs.IsOpen());
    const RasterImage* bread = glyphs.Glyph(U'\U0001F35E');
    ASSERT_NE(bread, nullptr);
    EXPECT_EQ(bread->width, 136);
    EXPECT_EQ(bread->height, 128);
    // The same pointer means that the second call did not make the image again.
    EXPECT_EQ(glyphs.Glyph(U'\U0001F35E'), bread) << "kept";
    int coloured = 0;
    for (std::uint32_t p : bread->rgba) {
        Rgba8 c = Unpack(p);
        // Counts nearly opaque pixels whose red exceeds blue by more than 60. White or grey has
        // equal red and blue, so a glyph drawn in one neutral colour would count zero of the 136 x
        // 128 = 17408 pixels.
        coloured += c.a > 200 && c.r > c.b + 60;
    }
    EXPECT_GT(coloured, 2000) << "a brown-orange loaf, not white glyphs";

    LogCapture logs;
    // U+E000 lies in Unicode's private use area, which has no standard character. The miss has to
    // be remembered as well, or the second call would log again.
    EXPECT_EQ(glyphs.Glyph(U'\uE000'), nullptr);
    EXPECT_EQ(glyphs.Glyph(U'\uE000'), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warn), 1) << "a missing icon is logged once";

    ArtTable table;
    ASSERT_TRUE(table.LoadTexts({{"t.json", R"({"pictures": {"p": [{"type": "glyph", "text": "🍞", "size": 1}]}})"}}));
    RasterImage img = Art::Compose(*table.Find("p"), 64, 64, &glyphs);
    // 32 x 64 + 32 is the centre of the 64 x 64 picture, which shows that the icon reaches the
    // composed result in colour and not just the glyph cache.
    Rgba8 mid = Unpack(img.rgba[32 * 64 + 32]);
    EXPECT_EQ(mid.a, 255);
    EXPECT_GT(mid.r, mid.b + 40) << ToString(mid);
}

} // namespace
} // namespace Engine::Testing
