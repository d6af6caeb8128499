// The composer: glyphs placed, scaled and recoloured as asked, shapes with clean edges, patterns that tile.
#include "engine/art/Composer.h"
#include "engine/art/ArtTable.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Engine::Testing {
namespace {

// Channels from 0 to 255 held as int, so the tests can subtract and add them without wrapping.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Red sits in the lowest byte and alpha in the highest, so 0x80FF0000 is half transparent blue.
// The caller must keep x and y inside the image.
Rgba At(const RasterImage& img, int x, int y) {
    std::uint32_t p = img.rgba[static_cast<std::size_t>(y) * img.width + x];
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
            static_cast<int>(p >> 24)};
}

// The reverse of At. Nothing is masked, so each channel must be 0 to 255, or it would spill into
// its neighbours. With alpha 0 the colour is still stored, which the resize test relies on.
std::uint32_t Pack(int r, int g, int b, int a = 255) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16 |
           static_cast<std::uint32_t>(a) << 24;
}

// The default fill of 0 is transparent black, so the pixels a test does not set stay invisible.
RasterImage Image(int w, int h, std::uint32_t fill = 0) {
    RasterImage img;
    img.width = w;
    img.height = h;
    img.rgba.assign(static_cast<std::size_t>(w) * h, fill);
    return img;
}

// Icons drawn by hand, 136 x 128 like the colour font's.
class FakeGlyphs : public IGlyphSource {
public:
    std::map<char32_t, RasterImage> icons;
    // Counts lookups that find nothing as well.
    int asked = 0;
    const RasterImage* Glyph(char32_t cp) override {
        ++asked;
        // find, not the index operator, which would add an empty image for an unknown icon and
        // return that instead of null.
        auto it = icons.find(cp);
        return it == icons.end() ? nullptr : &it->second;
    }
};

// 'A': opaque, red on the left half and blue on the right; 'G': light grey on top, dark grey below.
FakeGlyphs MakeGlyphs() {
    FakeGlyphs g;
    RasterImage halves = Image(136, 128);
    RasterImage greys = Image(136, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 136; ++x) {
            halves.rgba[static_cast<std::size_t>(y) * 136 + x] = x < 68 ? Pack(255, 0, 0) : Pack(0, 0, 255);
            greys.rgba[static_cast<std::size_t>(y) * 136 + x] = y < 64 ? Pack(210, 210, 210) : Pack(70, 70, 70);
        }
    }
    g.icons[U'A'] = halves;
    g.icons[U'G'] = greys;
    return g;
}

// Goes through the real ArtTable, so the composer gets layers with the same defaults as loaded
// ones. The text may be a list of layers or a whole picture object with a scale. The result is a
// copy because the table dies on return; if nothing was loaded it is an empty picture, and the
// test goes on.
ArtPicture Picture(std::string_view layersJson) {
    ArtTable table;
    LogCapture logs;
    table.LoadTexts({{"test.json", std::string(R"({"pictures": {"p": )") + std::string(layersJson) + "}}"}});
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    const ArtPicture* p = table.Find("p");
    return p ? *p : ArtPicture{};
}

// Counts pixels of alpha 128 and up, so an edge pixel counts once it is about half covered.
int OpaqueInColumn(const RasterImage& img, int x) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        n += At(img, x, y).a > 127;
    return n;
}
int OpaqueInRow(const RasterImage& img, int y) {
    int n = 0;
    for (int x = 0; x < img.width; ++x)
        n += At(img, x, y).a > 127;
    return n;
}

TEST(ComposerTest, AGlyphIsDrawnAtItsSizeInItsColours) {
    FakeGlyphs glyphs = MakeGlyphs();
    // size 0.8 of the shorter side: 80 px high, 85 px wide (136 x 128), centred on whole pixels.
    RasterImage img = Art::Compose(Picture(R"([{"type": "glyph", "text": "A"}])"), 100, 120, &glyphs);
    ASSERT_EQ(img.width, 100);
    ASSERT_EQ(img.height, 120);
    EXPECT_EQ(OpaqueInColumn(img, 50), 80);
    EXPECT_EQ(OpaqueInRow(img, 60), 85);
    // 80 rows centred in 120 leave 20 above and below, so the glyph fills rows 20 to 99. The four
    // checks pin both ends to the exact pixel.
    EXPECT_EQ(At(img, 50, 19).a, 0);
    EXPECT_EQ(At(img, 50, 20).a, 255);
    EXPECT_EQ(At(img, 50, 99).a, 255);
    EXPECT_EQ(At(img, 50, 100).a, 0);
    // Both samples lie well away from the seam in the middle, where resizing mixes red and blue.
    Rgba left = At(img, 20, 60), right = At(img, 80, 60);
    EXPECT_GT(left.r, 250);
    EXPECT_LT(left.b, 5);
    EXPECT_GT(right.b, 250);
    EXPECT_LT(right.r, 5);

    // Mirrored, the halves swap; a quarter turn clockwise puts the left (red) half on top.
    RasterImage flipped = Art::Compose(Picture(R"([{"type": "glyph", "text": "A", "flip": true}])"), 100, 100, &glyphs);
    EXPECT_GT(At(flipped, 20, 50).b, 250);
    EXPECT_GT(At(flipped, 80, 50).r, 250);
    RasterImage turned = Art::Compose(Picture(R"([{"type": "glyph", "text": "A", "rot": 90}])"), 100, 100, &glyphs);
    EXPECT_GT(At(turned, 50, 25).r, 250);
    EXPECT_GT(At(turned, 50, 75).b, 250);
    // One pixel of leeway, as the edges of a turned glyph need not land on whole pixels.
    EXPECT_NEAR(OpaqueInColumn(turned, 50), 85, 1) << "turned, the width runs down";
}

TEST(ComposerTest, ShrinkingAveragesAndGrowingBlends) {
    // One-pixel black and white stripes shrunk to a quarter are an even grey, not stripes of one colour.
    RasterImage stripes = Image(136, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 136; ++x)
            stripes.rgba[static_cast<std::size_t>(y) * 136 + x] = x % 2 ? Pack(255, 255, 255) : Pack(0, 0, 0);
    }
    RasterImage small = Art::ResizeImage(stripes, 34, 32);
    // Each result pixel covers four source columns, two black and two white: 510 / 4 = 127.5.
    // Picking single source pixels would give 0 or 255.
    for (int x = 0; x < 34; ++x)
        EXPECT_NEAR(At(small, x, 10).r, 128, 2) << x;

    // A red pixel beside a transparent green one: the edge fades in alpha and never turns green or dark.
    RasterImage edge = Image(4, 1);
    edge.rgba = {Pack(255, 0, 0), Pack(255, 0, 0), Pack(0, 255, 0, 0), Pack(0, 255, 0, 0)};
    RasterImage half = Art::ResizeImage(edge, 1, 1);
    // Two of the four pixels are opaque, so the alpha is 510 / 4 = 127.5. The colour must be
    // weighted by alpha: the two red pixels count fully and the green ones not at all, which gives
    // pure red. A plain average would mix red and green half and half.
    EXPECT_NEAR(At(half, 0, 0).a, 128, 1);
    EXPECT_EQ(At(half, 0, 0).r, 255);
    EXPECT_EQ(At(half, 0, 0).g, 0);

    // Two pixels grown to eight: a ramp from one to the other, flat at the ends.
    RasterImage two = Image(2, 1);
    two.rgba = {Pack(0, 0, 0), Pack(255, 255, 255)};
    RasterImage wide = Art::ResizeImage(two, 8, 1);
    // The centres of pixels 0 and 7 fall at 0.125 and 1.875 in the source, outside the two source
    // centres at 0.5 and 1.5. There is no second pixel to blend with there, so the end values stay
    // exact.
    EXPECT_EQ(At(wide, 0, 0).r, 0);
    EXPECT_EQ(At(wide, 7, 0).r, 255);
    for (int x = 1; x < 8; ++x)
        EXPECT_GE(At(wide, x, 0).r, At(wide, x - 1, 0).r);
    EXPECT_GT(At(wide, 4, 0).r, 0);
    EXPECT_LT(At(wide, 3, 0).r, 255);
}

TEST(ComposerTest, TintRecoloursAndKeepsTheShading) {
    FakeGlyphs glyphs = MakeGlyphs();
    RasterImage img =
        Art::Compose(Picture(R"([{"type": "glyph", "text": "G", "size": 1, "tint": "#30c040"}])"), 100, 100, &glyphs);
    // At size 1 the glyph is as high as the image, so its light half ends near row 50 and the
    // samples sit in the middle of each half.
    Rgba light = At(img, 50, 25), dark = At(img, 50, 75);
    for (const Rgba& c : {light, dark}) {
        EXPECT_GT(c.g, c.r) << "green now";
        EXPECT_GT(c.g, c.b);
    }
    // A flat fill with the tint would pass the two colour checks above but give both halves the
    // same value; the gap proves that the greys 210 and 70 still show through.
    EXPECT_GT(light.g, dark.g + 60) << "the light half stays lighter than the dark one";
    EXPECT_GT(light.r + light.g + light.b, dark.r + dark.g + dark.b + 150);

    RasterImage some =
        Art::Compose(Picture(R"([{"type": "glyph", "text": "G", "size": 1, "tint": "#30c040", "tintAmount": 0.5}])"),
                     100, 100, &glyphs);
    Rgba mid = At(some, 50, 75);
    // The dark half starts with green at 70. Half the tint must end between that and the fully
    // tinted value.
    EXPECT_GT(mid.g, 70);
    EXPECT_LT(mid.g, dark.g);
}

TEST(ComposerTest, OutlineAndShadowGrowAroundTheGlyph) {
    FakeGlyphs glyphs = MakeGlyphs();
    RasterImage plain = Art::Compose(Picture(R"([{"type": "glyph", "text": "A", "size": 0.5}])"), 100, 100, &glyphs);
    RasterImage ringed = Art::Compose(Picture(R"([{"type": "glyph", "text": "A", "size": 0.5, "outline": "#ffffff"}])"),
                                      100, 100, &glyphs);
    RasterImage shaded =
        Art::Compose(Picture(R"([{"type": "glyph", "text": "A", "size": 0.5, "shadow": true}])"), 100, 100, &glyphs);
    // The glyph spans rows 25..74; the outline adds white just outside it, the shadow dark below it.
    EXPECT_EQ(At(plain, 50, 24).a, 0);
    Rgba above = At(ringed, 50, 24);
    EXPECT_GT(above.a, 200);
    // White adds up to 765, so this allows only a trace of the red glyph.
    EXPECT_GT(above.r + above.g + above.b, 740);
    EXPECT_GT(At(ringed, 30, 50).r, 250) << "the glyph itself is kept";
    // Two rows below the last row of the glyph, so what is seen here is shadow alone. Its alpha
    // limit is low because a shadow may be faint, while its colour must be near black.
    Rgba below = At(shaded, 50, 76);
    EXPECT_GT(below.a, 20);
    EXPECT_LT(below.r + below.g + below.b, 60);
    EXPECT_EQ(At(shaded, 50, 23).a, 0) << "the shadow falls down, not up";
}

TEST(ComposerTest, AGlyphThatCannotBeDrawnIsLeftOutAndTheShapesStay) {
    FakeGlyphs glyphs;
    ArtPicture pic = Picture(R"([{"type": "rect", "fill": "#336699"}, {"type": "glyph", "text": "Z"}])");
    // The first source is there but knows no icon, the second is null. The casts give both the
    // same type, which the loop's list needs.
    for (IGlyphSource* source : {static_cast<IGlyphSource*>(&glyphs), static_cast<IGlyphSource*>(nullptr)}) {
        RasterImage img = Art::Compose(pic, 40, 40, source);
        Rgba c = At(img, 20, 20);
        EXPECT_EQ(c.r, 0x33);
        EXPECT_EQ(c.b, 0x99);
        EXPECT_EQ(c.a, 255);
    }
    // One lookup, from the first round; the null round has no source to ask.
    EXPECT_EQ(glyphs.asked, 1);
}

TEST(ComposerTest, RectsAndCirclesHaveBordersRoundCornersAndSoftEdges) {
    ArtPicture rect = Picture(R"([{"type": "rect", "w": 0.8, "h": 0.8, "radius": 0.25, "fill": "#ffffff",
                                   "fill2": "#000000", "border": "#ff0000", "borderWidth": 0.05}])");
    RasterImage img = Art::Compose(rect, 100, 100, nullptr);
    EXPECT_EQ(At(img, 50, 5).a, 0) << "outside";
    // The box starts at 10, so this pixel is inside the square corner and is empty only because of
    // the rounding.
    EXPECT_EQ(At(img, 12, 12).a, 0) << "a round corner";
    // Two rows in from the top edge at row 10, within a border a few pixels wide.
    Rgba edge = At(img, 50, 12);
    EXPECT_EQ(edge.a, 255);
    EXPECT_GT(edge.r, 240);
    EXPECT_LT(edge.g, 15) << "the border";
    EXPECT_GT(At(img, 50, 20).g, At(img, 50, 80).g + 100) << "a gradient from fill at the top to fill2";
    // The edge at x = 10 falls on a pixel boundary; a rect from 10.5 covers half of its first pixel.
    RasterImage half = Art::Compose(Picture(R"([{"type": "rect", "w": 0.79, "fill": "#000000"}])"), 100, 100, nullptr);
    EXPECT_NEAR(At(half, 10, 50).a, 128, 2);
    EXPECT_EQ(At(half, 11, 50).a, 255);
    EXPECT_EQ(At(half, 9, 50).a, 0);

    // The radius is 40 pixels, so the top of the circle is at row 10. The border runs inward from
    // there: row 15 is in it, row 5 is outside, and with no fill the centre stays empty.
    RasterImage ring = Art::Compose(
        Picture(R"([{"type": "circle", "r": 0.4, "border": "#00ff00", "borderWidth": 0.1}])"), 100, 100, nullptr);
    EXPECT_EQ(At(ring, 50, 50).a, 0) << "a ring has no middle";
    EXPECT_EQ(At(ring, 50, 15).a, 255);
    EXPECT_EQ(At(ring, 50, 15).g, 255);
    EXPECT_EQ(At(ring, 50, 5).a, 0);
    RasterImage shaded =
        Art::Compose(Picture(R"([{"type": "rect", "fill": "#808080", "shade": true}])"), 100, 100, nullptr);
    EXPECT_LT(At(shaded, 50, 95).r, At(shaded, 50, 50).r - 10) << "darker at the bottom";
    // 0x80 is 128: the shading must leave the middle exactly as it was.
    EXPECT_EQ(At(shaded, 50, 50).r, 128);
}

TEST(ComposerTest, GlowsRaysSparklesAndCheckers) {
    RasterImage glow = Art::Compose(Picture(R"([{"type": "glow", "r": 0.5, "color": "#ffff00"}])"), 100, 100, nullptr);
    EXPECT_GT(At(glow, 50, 50).a, 240);
    EXPECT_GT(At(glow, 50, 30).a, At(glow, 50, 15).a);
    EXPECT_GT(At(glow, 50, 15).a, 0);
    // Still inside the radius, 48.5 of 50 pixels from the centre. The glow has to fade to nothing
    // before its rim, or a visible edge would remain.
    EXPECT_EQ(At(glow, 50, 1).a, 0);

    RasterImage rays = Art::Compose(Picture(R"([{"type": "rays", "count": 4}])"), 100, 100, nullptr);
    EXPECT_GT(At(rays, 50, 25).a, 60) << "a ray points up";
    // Up and to the right at about 45 degrees, halfway between two of the four rays. It is about
    // as far from the centre as the sample above, so the angle alone makes the difference.
    EXPECT_EQ(At(rays, 68, 32).a, 0) << "between rays";

    RasterImage sparkle = Art::Compose(Picture(R"([{"type": "sparkle", "size": 0.8}])"), 100, 100, nullptr);
    EXPECT_GT(At(sparkle, 50, 50).a, 240);
    EXPECT_GT(At(sparkle, 80, 50).a, 100) << "a point";
    // On the diagonal, about as far out as the point checked above, so a round blob would fail
    // here.
    EXPECT_EQ(At(sparkle, 72, 72).a, 0) << "between the points";

    // The cells are counted along the shorter side: 40 / 4 gives squares of 10 pixels, and so
    // eight of them across the 80.
    RasterImage checker = Art::Compose(
        Picture(R"([{"type": "checker", "cells": 4, "fill": "#ffffff", "fill2": "#000000"}])"), 80, 40, nullptr);
    EXPECT_EQ(At(checker, 5, 5).r, 255);
    EXPECT_EQ(At(checker, 15, 5).r, 0);
    EXPECT_EQ(At(checker, 15, 15).r, 255);
    EXPECT_EQ(At(checker, 75, 35).r, 255) << "eight squares across, four down";
    RasterImage uneven = Art::Compose(
        Picture(R"([{"type": "checker", "cells": 3, "fill": "#ffffff", "fill2": "#000000"}])"), 10, 10, nullptr);
    // Squares are 10 / 3 = 3.33 pixels wide. Pixel 3 is white for its first third and black for
    // the rest: 255 / 3 = 85.
    EXPECT_NEAR(At(uneven, 3, 0).r, 85, 2) << "a square edge inside a pixel blends by the share covered";
}

// Mean difference of two columns (or rows) of a picture, over the colour channels.
double LineDiff(const RasterImage& img, bool columns, int a, int b) {
    // The length of the lines compared: a column has as many pixels as the image is high.
    int n = columns ? img.height : img.width;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        Rgba p = columns ? At(img, a, i) : At(img, i, a);
        Rgba q = columns ? At(img, b, i) : At(img, i, b);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    // Divided by the pixels but not by the three channels, so the result runs from 0 to 765.
    return sum / n;
}

TEST(ComposerTest, GroundPatternsTileSeamlessly) {
    // Over many seeds, the step across the wrap (the last column to the first, the last row to the first) is like
    // a step between neighbours inside; a seam would make it several times larger.
    for (const char* pattern : {"sand", "grass", "water", "path"}) {
        // One size is wider than high, the other higher than wide, so the wrap is tried at
        // different lengths in both directions.
        for (auto [w, h] : {std::pair{96, 64}, std::pair{90, 130}}) {
            // Index 0 is across (columns), index 1 is down (rows). Both are sums over the twelve
            // seeds.
            double wrap[2] = {0, 0}, inside[2] = {0, 0};
            for (int seed = 1; seed <= 12; ++seed) {
                std::string json = std::string(R"([{"type": "pattern", "pattern": ")") + pattern + R"(", "seed": )" +
                                   std::to_string(seed) + "}]";
                RasterImage img = Art::Compose(Picture(json), w, h, nullptr);
                for (int k = 0; k < 2; ++k) {
                    bool columns = k == 0;
                    int n = columns ? w : h;
                    double sum = 0;
                    for (int i = 1; i < n; ++i)
                        sum += LineDiff(img, columns, i - 1, i);
                    // The mean over the n - 1 steps inside, so that it compares with the single
                    // step across the wrap.
                    inside[k] += sum / (n - 1);
                    wrap[k] += LineDiff(img, columns, n - 1, 0);
                }
            }
            for (int k = 0; k < 2; ++k) {
                // The sum of twelve seeds, so on average at least 0.5 per step. It keeps an almost
                // flat picture from passing as seamless.
                EXPECT_GT(inside[k], 12 * 0.5) << pattern << ": it has some texture";
                // The wrap is one step per seed and so noisier than a mean of many, hence the 35
                // percent of room: with 24 inside, the wrap must stay below 32.4.
                EXPECT_LT(wrap[k], inside[k] * 1.35) << pattern << " " << w << "x" << h << (k ? " down" : " across");
            }
        }
    }
}

TEST(ComposerTest, PatternsDependOnlyOnTheirSeedAndStayInTheirBox) {
    for (const char* pattern : {"planks", "net", "fog", "sand", "grass", "water", "path", "stripes", "bricks"}) {
        // Left without its closing brace, so that each use below can add its own fields.
        std::string base = std::string(R"([{"type": "pattern", "pattern": ")") + pattern + R"(", "fill": "#a06030")";
        RasterImage a = Art::Compose(Picture(base + R"(, "seed": 1}])"), 64, 64, nullptr);
        RasterImage again = Art::Compose(Picture(base + R"(, "seed": 1}])"), 64, 64, nullptr);
        // Compared pixel by pixel: a generator shared between calls, or any other state kept from
        // the first drawing, would show here.
        EXPECT_EQ(a.rgba, again.rgba) << pattern;
        int opaque = 0;
        std::uint32_t first = a.rgba[0];
        bool varied = false;
        for (std::uint32_t p : a.rgba) {
            opaque += (p >> 24) > 0;
            varied = varied || p != first;
        }
        // More than 1024 of the 4096 pixels must show something. The limit is low because a
        // pattern may leave gaps.
        EXPECT_GT(opaque, 64 * 64 / 4) << pattern;
        EXPECT_TRUE(varied) << pattern;
        // Half the size around the middle, so the box spans pixels 16 to 48, and a radius of 0.5
        // rounds it to a circle. Pixel (18, 18) is inside the box but about 19 from its centre,
        // beyond the radius of 16.
        RasterImage boxed = Art::Compose(Picture(base + R"(, "x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5, "radius": 0.5}])"),
                                         64, 64, nullptr);
        EXPECT_EQ(At(boxed, 4, 4).a, 0) << pattern;
        EXPECT_EQ(At(boxed, 18, 18).a, 0) << pattern << ": the box's round corner";
        EXPECT_GT(At(boxed, 32, 32).a, 200) << pattern;
    }
    RasterImage one = Art::Compose(Picture(R"([{"type": "pattern", "pattern": "path", "seed": 1}])"), 64, 64, nullptr);
    RasterImage two = Art::Compose(Picture(R"([{"type": "pattern", "pattern": "path", "seed": 2}])"), 64, 64, nullptr);
    EXPECT_NE(one.rgba, two.rgba);
}

TEST(ComposerTest, SizesFollowTheRecordAndTheScale) {
    ArtPicture pic = Picture(R"({"scale": 0.25, "layers": [{"type": "glow"}]})");
    int w = 0, h = 0;
    Art::ComposedSize(pic, 1543, 1543, w, h);
    // 1543 * 0.25 is 385.75 and is rounded; cutting off the fraction would give 385.
    EXPECT_EQ(w, 386);
    EXPECT_EQ(h, 386);
    Art::ComposedSize(pic, 1543, 1543, w, h, true);
    EXPECT_EQ(w, 1543) << "9-sliced sprites keep their record size";
    Art::ComposedSize(pic, 2, 100000, w, h);
    // 2 * 0.25 is 0.5, yet a side must have at least one pixel. The other side, 25000 after
    // scaling, is cut to MaxSide.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, Art::MaxSide);
    // Compose limits its sizes itself as well, so a caller that did not go through ComposedSize
    // still gets an image of valid size: 0 becomes 1 and 5000 becomes MaxSide.
    RasterImage img = Art::Compose(pic, 0, 5000, nullptr);
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, Art::MaxSide);
}

} // namespace
} // namespace Engine::Testing
