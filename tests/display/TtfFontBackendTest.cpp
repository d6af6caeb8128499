// Text through SDL_ttf: Latin and Chinese faces produce ink, coverage and metrics behave, bad font
// files are reported and never crash, and text runs reach the software renderer tinted.
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Engine::Testing {
namespace {

// Counts the pixels whose alpha, the top byte of the packed value, is above 128. Faint antialiased
// edges add nothing, so the result stands for solid glyph area.
int InkPixels(const RasterImage& img) {
    int n = 0;
    for (std::uint32_t p : img.rgba)
        n += (p >> 24) > 128;
    return n;
}

// logs is declared before fonts, so it is built first and destroyed last and is in place for the
// backend's whole life, construction and destruction included.
class TtfFontBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsoleEnabled(false); }
    LogCapture logs;
    TtfFontBackend fonts;
};

TEST_F(TtfFontBackendTest, LatinAndChineseFacesProduceWhiteInk) {
    int latin = fonts.OpenFace(DejaVuSans);
    int chinese = fonts.OpenFace(WenQuanYi);
    ASSERT_GE(latin, 0) << logs.Dump();
    ASSERT_GE(chinese, 0) << logs.Dump();
    EXPECT_NE(latin, chinese);
    EXPECT_EQ(fonts.OpenFace(DejaVuSans), latin) << "the same path gives the same face";

    struct Case {
        int face;
        const char* text;
    };
    // The Cyrillic text goes through the Chinese face, so that one face has to cover more than one
    // script.
    for (const Case& c : {Case{latin, "Merge 42"}, Case{chinese, "合成物品"}, Case{chinese, "Привет"}}) {
        RasterImage img;
        ASSERT_TRUE(fonts.Rasterize(c.face, 24, false, false, 0, c.text, img)) << c.text;
        EXPECT_GT(img.width, 24) << c.text;
        EXPECT_GE(img.height, 24) << c.text;
        EXPECT_GT(InkPixels(img), 40) << c.text;
        // Stops at the first fully opaque pixel, so a wrong colour is reported once and not for
        // each pixel. The mask drops alpha and compares the three colour bytes.
        for (std::uint32_t p : img.rgba) {
            if ((p >> 24) == 255) {
                EXPECT_EQ(p & 0xFFFFFFu, 0xFFFFFFu) << "glyphs are white for tinting";
                break;
            }
        }
    }
    EXPECT_TRUE(fonts.HasGlyph(chinese, U'合'));
    EXPECT_FALSE(fonts.HasGlyph(latin, U'合'));
    EXPECT_TRUE(fonts.HasGlyph(latin, U'M'));
    // Asking the Latin face for a glyph it lacks must not count as an error.
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(TtfFontBackendTest, MetricsFollowSizeStyleAndOutline) {
    int face = fonts.OpenFace(DejaVuSans);
    ASSERT_GE(face, 0);
    float shortRun = fonts.MeasureRun(face, 20, false, "Shop");
    float longRun = fonts.MeasureRun(face, 20, false, "Shop items");
    EXPECT_GT(shortRun, 20.f);
    EXPECT_GT(longRun, shortRun);
    // Twice the pixel size gives about twice the width; the 3 px tolerance leaves room for
    // rounding of the glyph advances.
    EXPECT_NEAR(fonts.MeasureRun(face, 40, false, "Shop"), 2 * shortRun, 3.f);
    EXPECT_GE(fonts.MeasureRun(face, 20, true, "Shop"), shortRun);
    EXPECT_EQ(fonts.MeasureRun(face, 20, false, ""), 0.f);
    EXPECT_GT(fonts.LineHeight(face, 20), fonts.Ascent(face, 20));
    EXPECT_GT(fonts.Ascent(face, 20), 10.f);

    RasterImage plain, outline;
    ASSERT_TRUE(fonts.Rasterize(face, 20, false, false, 0, "Shop", plain));
    // The two calls differ only in the outline argument, 0 against 2, so growth in width and
    // height must come from the outline.
    ASSERT_TRUE(fonts.Rasterize(face, 20, false, false, 2, "Shop", outline));
    EXPECT_GT(outline.width, plain.width);
    EXPECT_GT(outline.height, plain.height);
    EXPECT_NEAR(static_cast<float>(plain.width), shortRun, 2.f) << "the raster is as wide as the measured run";
    // Measuring with and without bold keeps both variants open rather than restyling one font.
    int open = fonts.OpenFonts();
    // Both variants at size 20 were already opened by the measurements above, so neither call has
    // a font left to open and the count must not move.
    fonts.MeasureRun(face, 20, true, "Shop");
    fonts.MeasureRun(face, 20, false, "Shop");
    EXPECT_EQ(fonts.OpenFonts(), open);
}

TEST_F(TtfFontBackendTest, BadFontFilesAreLoggedAndGiveMinusOne) {
    TempDir dir;
    { std::ofstream(dir.File("garbage.ttf")) << "this is not a font"; }
    struct Case {
        std::string path;
        // The part of the path that the error line must hold. For the collection entry it is the
        // file name without the "#9" suffix.
        std::string named;
    };
    const Case cases[] = {
        {dir.File("missing.ttf"), "missing.ttf"},
        {dir.File("garbage.ttf"), "garbage.ttf"},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc#9", "wqy-microhei.ttc"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the error of an earlier path cannot satisfy the check for this
        // one.
        logs.Clear();
        EXPECT_EQ(fonts.OpenFace(c.path), -1) << c.path;
        EXPECT_TRUE(logs.Contains(c.named, LogLevel::Error)) << c.path << "\n" << logs.Dump();
    }
    // A face id that was never opened: safe defaults, one log line.
    logs.Clear();
    RasterImage img;
    EXPECT_FALSE(fonts.Rasterize(5, 20, false, false, 0, "x", img));
    EXPECT_EQ(fonts.MeasureRun(5, 20, false, "x"), 0.f);
    EXPECT_FALSE(fonts.HasGlyph(-1, U'x'));
    // Three calls on ids without a face leave two error lines in all, so errors are not simply one
    // per call.
    EXPECT_EQ(logs.Errors(), 2) << logs.Dump();
}

TEST_F(TtfFontBackendTest, TextRunsAreDrawnTintedAndCached) {
    int face = fonts.OpenFace(DejaVuSans);
    ASSERT_GE(face, 0);
    RasterImage raster;
    ASSERT_TRUE(fonts.Rasterize(face, 32, true, false, 0, "HI", raster));
    SurfaceRenderer renderer(200, 100, nullptr, &fonts);
    DrawList list;
    list.screenSize = {200, 100};
    // The quad has exactly the raster's size, so glyph pixels land on screen pixels without
    // scaling. Scaling would blend colours and spoil the exact match below.
    DrawCmd text = Quad(10, 10, static_cast<float>(raster.width), static_cast<float>(raster.height));
    text.kind = DrawKind::Text;
    text.text = "HI";
    text.face = face;
    text.pixelSize = 32;
    text.bold = true;
    text.color = Color::FromBytes(255, 200, 0);
    list.cmds.push_back(text);
    for (int frame = 0; frame < 3; ++frame)
        renderer.Submit(list);
    // Three submits of the same list must share one build. The Rasterize call above went straight
    // to the font backend and is not part of this count.
    EXPECT_EQ(renderer.GetStats().textBuilds, 1) << "rasterised once";

    RasterImage frame;
    ASSERT_TRUE(renderer.CopyPixels(frame));
    int tinted = 0, other = 0;
    for (std::uint32_t p : frame.rgba) {
        Rgba8 c = Unpack(p);
        // A white, fully opaque glyph pixel times the text colour is exactly (255, 200, 0). A half
        // covered one over black is about (128, 100, 0) and counts as other.
        if (c == Rgba8{255, 200, 0, 255}) {
            ++tinted;
        } else if (c.r || c.g || c.b) {
            ++other;
        }
    }
    EXPECT_GT(tinted, 50) << "solid glyph pixels carry the text colour";
    EXPECT_GT(other, 0) << "antialiased edges";
    // Everything stays inside the run's box.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The box is half open: column 10 belongs to it, column 10 + width does not.
            bool inside = x >= 10 && x < 10 + raster.width && y >= 10 && y < 10 + raster.height;
            if (!inside) {
                ASSERT_EQ(Unpack(renderer.PixelAt(x, y)), (Rgba8{0, 0, 0, 255})) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace Engine::Testing
