// Placeholder pictures: deterministic, distinct per name, and each style recognisable; the renderer
// uses them for records without files or recipes. Names and captions appear only with labels on.
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// Leaves the file unset, so the picture has to be made from the name, style and size. The pixel
// positions in the tests below, such as column 98, count on the default 100 x 100.
SpriteAsset Record(std::string name, std::string style = "", Vec2 size = {100, 100}) {
    SpriteAsset s;
    s.name = std::move(name);
    s.style = std::move(style);
    s.size = size;
    return s;
}

// Rows are stored one after another from the top, so (50, 20) in a picture 100 wide is element
// 2050. There is no bounds check; x and y must lie inside.
Rgba8 PixelOf(const RasterImage& img, int x, int y) {
    return Unpack(img.rgba[static_cast<std::size_t>(y * img.width + x)]);
}

// Opaque pixels in a column (x) or a row (y).
int OpaqueInColumn(const RasterImage& img, int x) {
    // Only an alpha of exactly 255 counts; a softened edge pixel does not.
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        n += PixelOf(img, x, y).a == 255;
    return n;
}

int WhitePixels(const RasterImage& img) {
    // Stands in for finding text: labels are pure opaque white. It works only while the art itself
    // has no such pixel, which NoNamesWithoutLabels checks.
    int white = 0;
    for (std::uint32_t p : img.rgba)
        white += Unpack(p) == Rgba8{255, 255, 255, 255};
    return white;
}

TEST(PlaceholderArtTest, SpritesAreDeterministicAndDistinctPerName) {
    RasterImage a1 = PlaceholderArt::MakeSprite(Record("ui_btn_shop"), true);
    RasterImage a2 = PlaceholderArt::MakeSprite(Record("ui_btn_shop"), true);
    RasterImage b = PlaceholderArt::MakeSprite(Record("ui_btn_close"), true);
    ASSERT_EQ(a1.width, 100);
    ASSERT_EQ(a1.height, 100);
    EXPECT_EQ(a1.rgba, a2.rgba);
    EXPECT_NE(a1.rgba, b.rgba);
    // Different hue, a darker border than the fill, rounded (transparent) corners, and a label.
    Rgba8 fillA = PixelOf(a1, 50, 20), fillB = PixelOf(b, 50, 20), edge = PixelOf(a1, 50, 1);
    EXPECT_NE(fillA, fillB);
    // The channel sums serve as brightness: row 1 lies in the border, row 20 in the fill.
    EXPECT_LT(edge.r + edge.g + edge.b, fillA.r + fillA.g + fillA.b);
    EXPECT_EQ(PixelOf(a1, 0, 0).a, 0);
    EXPECT_GT(WhitePixels(a1), 20) << "the name is written on it";
}

TEST(PlaceholderArtTest, NoNamesWithoutLabels) {
    TextureAsset t;
    t.name = "LOADINGPHOTO";
    t.size = {720, 1280};
    // One picture for each of several styles, plus a texture, with the labels argument left at its
    // default. The failure text gives the size, which sets only the 720 x 1280 texture apart from
    // the others.
    for (const RasterImage& img :
         {PlaceholderArt::MakeSprite(Record("MAIN_BG_1")), PlaceholderArt::MakeSprite(Record("bake_3", "item")),
          PlaceholderArt::MakeSprite(Record("main_cover_2", "cell")),
          PlaceholderArt::MakeSprite(Record("exp_3", "frame")),
          PlaceholderArt::MakeSprite(Record("PORTRAIT_CHEF", "skeleton")),
          PlaceholderArt::MakeSprite(Record("map_3_7", "map")), PlaceholderArt::MakeTexture(t)}) {
        EXPECT_EQ(WhitePixels(img), 0) << img.width << "x" << img.height;
    }
    // The same texture with labels on, to show that the zeros above mean no text and not a count
    // that misses it.
    EXPECT_GT(WhitePixels(PlaceholderArt::MakeTexture(t, true)), 1000);
}

TEST(PlaceholderArtTest, StylesLookTheirPart) {
    // Items of one series share a hue and differ by their level number.
    RasterImage lv1 = PlaceholderArt::MakeSprite(Record("Item_Flower_1", "item"), true);
    RasterImage lv2 = PlaceholderArt::MakeSprite(Record("Item_Flower_2", "item"), true);
    RasterImage other = PlaceholderArt::MakeSprite(Record("Item_Stone_1", "item"));
    // Row 12 is near the top, where the level number does not reach. The two levels match there
    // although the whole pictures differ.
    EXPECT_EQ(PixelOf(lv1, 50, 12), PixelOf(lv2, 50, 12));
    EXPECT_NE(PixelOf(lv1, 50, 12), PixelOf(other, 50, 12));
    EXPECT_NE(lv1.rgba, lv2.rgba);

    // A pair of -1 means that axis is not tested. For border-left, column 1 must be opaque in all
    // 100 rows and column 98 in none.
    struct Side {
        const char* style;
        int inkX, emptyX; // columns, for left/right
        int inkY, emptyY; // rows, for top/bottom
    };
    for (const Side& s : {Side{"border-left", 1, 98, -1, -1}, Side{"border-right", 98, 1, -1, -1},
                          Side{"border-top", -1, -1, 1, 98}, Side{"border-bottom", -1, -1, 98, 1}}) {
        RasterImage img = PlaceholderArt::MakeSprite(Record("cell_border", s.style));
        if (s.inkX >= 0) {
            EXPECT_EQ(OpaqueInColumn(img, s.inkX), 100) << s.style;
            EXPECT_EQ(OpaqueInColumn(img, s.emptyX), 0) << s.style;
        } else {
            // For the top and bottom borders one pixel in the middle of the row is enough: opaque
            // on the border's side, transparent on the other.
            EXPECT_EQ(PixelOf(img, 50, s.inkY).a, 255) << s.style;
            EXPECT_EQ(PixelOf(img, 50, s.emptyY).a, 0) << s.style;
        }
    }

    // No style is passed, so the name alone has to bring out the soft dot: nearly opaque in the
    // centre, fully transparent in the corner.
    RasterImage dot = PlaceholderArt::MakeSprite(Record("FX_Particle_Glow", "", {32, 32}));
    EXPECT_GT(PixelOf(dot, 16, 16).a, 200);
    EXPECT_EQ(PixelOf(dot, 0, 0).a, 0);
    EXPECT_EQ(PixelOf(dot, 16, 16).r, 255) << "white, for tinting";

    RasterImage map = PlaceholderArt::MakeSprite(Record("map_block_3_7", "map"), true);
    // The two points are 13 pixels apart in one row and must fall on squares of different colour.
    EXPECT_NE(PixelOf(map, 2, 2), PixelOf(map, 15, 2)) << "a checker";
    EXPECT_NE(map.rgba, PlaceholderArt::MakeSprite(Record("map_block_3_8", "map"), true).rgba) << "coordinates differ";

    // Frames of a sequence: the circle grows through the first frames, so playing them pulses.
    auto discWidth = [](const RasterImage& img) {
        // Measures the circle along a row 10 pixels below the centre, counting pixels more than
        // half opaque. The chord widens with the radius: about 35 pixels for a radius of 20, 57
        // for 30.
        int n = 0;
        for (int x = 0; x < img.width; ++x)
            n += PixelOf(img, x, 10 + img.height / 2).a > 128;
        return n;
    };
    int w0 = discWidth(PlaceholderArt::MakeSprite(Record("fly_coin_0", "frame")));
    int w2 = discWidth(PlaceholderArt::MakeSprite(Record("fly_coin_2", "frame")));
    int w4 = discWidth(PlaceholderArt::MakeSprite(Record("fly_coin_4", "frame")));
    EXPECT_LT(w0, w2);
    EXPECT_LT(w2, w4);

    TextureAsset t;
    t.name = "bg_main";
    t.size = {64, 128};
    RasterImage tex = PlaceholderArt::MakeTexture(t);
    ASSERT_EQ(tex.width, 64);
    ASSERT_EQ(tex.height, 128);
    // Same column, near the top and near the bottom, so the change has to run downwards.
    EXPECT_NE(PixelOf(tex, 2, 2), PixelOf(tex, 2, 125)) << "a gradient";
    EXPECT_EQ(tex.rgba, PlaceholderArt::MakeTexture(t).rgba);

    // Both limits at once: a side of 100000 is cut to MaxSide and a side of 0 raised to 1, so the
    // picture is neither enormous nor empty.
    SpriteAsset huge = Record("huge", "", {100000, 0});
    RasterImage clamped = PlaceholderArt::MakeSprite(huge);
    EXPECT_EQ(clamped.width, PlaceholderArt::MaxSide);
    EXPECT_EQ(clamped.height, 1);
}

TEST(PlaceholderArtTest, NameParts) {
    // The digits must run to the very end of the name: Item_1a has none that count. -1 means no
    // number, which leaves 0 free for names such as fly_coin_0.
    EXPECT_EQ(PlaceholderArt::TrailingNumber("Item_Flower_12"), 12);
    EXPECT_EQ(PlaceholderArt::TrailingNumber("Item_Flower"), -1);
    EXPECT_EQ(PlaceholderArt::TrailingNumber("Item_"), -1);
    EXPECT_EQ(PlaceholderArt::TrailingNumber("Item_1a"), -1);
    // The underscore before the number goes with it; a name without a number comes back whole.
    EXPECT_EQ(PlaceholderArt::SeriesName("Item_Flower_12"), "Item_Flower");
    EXPECT_EQ(PlaceholderArt::SeriesName("Item"), "Item");
    // A fixed value, because comparing two calls would not notice a change to the hash itself.
    EXPECT_EQ(PlaceholderArt::NameHash("a"), 0xE40C292Cu);
}

TEST(PlaceholderArtTest, RendererDrawsCaptionsOnlyWithLabels) {
    // Assets and renderer are built anew for each setting, so no picture made with one is reused
    // for the other.
    for (bool labels : {false, true}) {
        Log::SetConsoleEnabled(false);
        TableAssets assets;
        assets.AddSprite(Record("hero", "skeleton", {60, 60}));
        SurfaceRenderer renderer(100, 100, &assets, nullptr);
        renderer.SetArtLabels(labels);
        DrawList list;
        list.screenSize = {100, 100};
        DrawCmd plain = Quad(20, 20, 60, 60);
        plain.sprite = 0;
        list.cmds.push_back(plain);
        renderer.Submit(list);
        RasterImage without;
        ASSERT_TRUE(renderer.CopyPixels(without));

        // Only the text differs from the first list, so any pixel that changes is due to the
        // caption.
        list.cmds[0].text = "IDLE1";
        renderer.Submit(list);
        RasterImage with;
        ASSERT_TRUE(renderer.CopyPixels(with));
        int changedLow = 0, changedHigh = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                std::size_t i = static_cast<std::size_t>(y * 100 + x);
                // Rows count from the top. The sprite covers rows 20 to 79, so a caption along its
                // bottom edge falls below row 60, and everything from row 60 up must stay as it
                // was with labels on or off.
                if (with.rgba[i] != without.rgba[i]) (y > 60 ? changedLow : changedHigh)++;
            }
        }
        if (labels) {
            EXPECT_GT(changedLow, 20) << "the caption sits along the bottom edge (rows near the bottom)";
        } else {
            EXPECT_EQ(changedLow, 0) << "no caption without labels";
        }
        EXPECT_EQ(changedHigh, 0);
    }
}

} // namespace
} // namespace Engine::Testing
