// The software renderer, read back pixel by pixel: sprites from files, regions, mirroring, scaling,
// colour and alpha, blending, effects, clipping, geometry, screenshots and the drawn-size cache.
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace Engine::Testing {
namespace {

// Submits small draw lists to the software renderer and compares single pixels with expected
// colours. The sprites come from an 8 by 8 picture saved as PNG and loaded back through the asset
// table, so file loading is part of what the drawing tests cover. Each quadrant has its own
// colour, which makes a wrong flip, turn or crop show up as the wrong colour. Some lists are
// submitted several times, because the renderer first draws a scaled or mirrored sprite directly
// and later from a prepared copy. Screen positions have y up, while picture rows run from the top
// down.
constexpr Rgba8 Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255}, White{255, 255, 255, 255},
    Black{0, 0, 0, 255};

// An 8x8 picture in four quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
RasterImage Quadrants() {
    RasterImage img;
    img.width = img.height = 8;
    img.rgba.resize(64);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // y counts rows from the top, so y below 4 is the upper half of the picture.
            std::uint32_t c = y < 4 ? (x < 4 ? PlaceholderArt::Pack(255, 0, 0) : PlaceholderArt::Pack(0, 255, 0))
                                    : (x < 4 ? PlaceholderArt::Pack(0, 0, 255) : PlaceholderArt::Pack(255, 255, 255));
            img.rgba[static_cast<std::size_t>(y * 8 + x)] = c;
        }
    }
    return img;
}

class SurfaceRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // Must be written before the first Submit, which is when the renderer needs the file.
        ASSERT_TRUE(SavePngFile(Quadrants(), dir.File("quad.png")));
        assets.root = dir.Path().string();
        SpriteAsset s;
        s.name = "quad";
        s.file = "quad.png";
        s.size = {8, 8};
        quadSprite = assets.AddSprite(s);
        // Matches the size the renderer is built with; Submit follows the list's size when the two
        // differ.
        list.screenSize = {100, 100};
        list.clearColor = Color::Black();
    }

    // x and y are the lower left corner on screen, with y up.
    DrawCmd Sprite(int id, float x, float y, float w, float h) {
        DrawCmd c = Quad(x, y, w, h);
        c.sprite = id;
        return c;
    }
    DrawCmd Plain(float x, float y, float w, float h, Color color) {
        DrawCmd c = Quad(x, y, w, h);
        c.color = color;
        return c;
    }
    Rgba8 At(int x, int y) { return Unpack(renderer.PixelAt(x, y)); }

    TempDir dir;
    TableAssets assets;
    // Receives the address of assets, so it is declared after it: assets is built first and
    // destroyed last.
    SurfaceRenderer renderer{100, 100, &assets, nullptr};
    DrawList list;
    int quadSprite = -1;
    LogCapture logs;
};

TEST_F(SurfaceRendererTest, DrawsSpritesColoursAndEffectsAtExactPixels) {
    ASSERT_TRUE(renderer.IsValid());
    list.cmds.push_back(Plain(10, 10, 20, 20, Color::FromBytes(255, 0, 0)));
    list.cmds.push_back(Sprite(quadSprite, 40, 40, 8, 8)); // native size
    DrawCmd mirrored = Sprite(quadSprite, 60, 40, 8, 8);
    mirrored.mirrorX = true;
    list.cmds.push_back(mirrored);
    DrawCmd region = Sprite(quadSprite, 70, 40, 4, 4); // the top-right quadrant only
    // The region is given as fractions of the picture: left, top, width, height, with the origin
    // at the top left. Half of 8 pixels is 4, so it still draws at native size.
    region.uv = {0.5f, 0, 0.5f, 0.5f};
    list.cmds.push_back(region);
    DrawCmd grey = region;
    // Moves the copy from x 70..74 to 80..84. Corners 0 and 3 are the left side, 1 and 2 the right
    // side.
    grey.quad[0].x = grey.quad[3].x = 80;
    grey.quad[1].x = grey.quad[2].x = 84;
    grey.effect = DrawEffect::Grey;
    list.cmds.push_back(grey);
    DrawCmd tinted = Sprite(quadSprite, 40, 20, 8, 8); // white quadrant tinted, half alpha over black
    // The tint multiplies before blending: white becomes red and at half alpha over black gives
    // about 128, while green times red leaves 0.
    tinted.color = {1, 0, 0, 0.5f};
    list.cmds.push_back(tinted);
    list.cmds.push_back(Plain(10, 60, 20, 20, Color::FromBytes(100, 0, 0)));
    // Covers only the left half of the quad beneath it. There the sum is (100, 51, 0), and x 25
    // still shows the untouched (100, 0, 0).
    DrawCmd added = Plain(10, 60, 10, 20, Color::FromBytes(0, 51, 0));
    added.blend = BlendMode::Additive;
    list.cmds.push_back(added);
    DrawCmd flash = Plain(60, 10, 10, 10, Color::FromBytes(200, 0, 0));
    flash.effect = DrawEffect::Flash;
    // Adds half of white to each channel: 200 + 128 is capped at 255, and 0 + 128 gives 128.
    flash.effectValue = 0.5f;
    list.cmds.push_back(flash);
    DrawCmd clipped = Plain(80, 80, 20, 20, Color::FromBytes(0, 0, 255));
    clipped.clipped = true;
    // The clip covers 85 up to but not including 95 on both axes, so 94 is the last pixel drawn
    // and 95 stays black.
    clipped.clip = {85, 85, 10, 10};
    list.cmds.push_back(clipped);

    struct Case {
        const char* what;
        int x, y;
        Rgba8 expected;
        int tolerance;
    };
    // Plain fills and copies must match exactly; grey, tint, additive and flash may be off by 1
    // from rounding. The grey value 149 is near 0.587 * 255 = 149.7, the usual weight of green in
    // luma.
    const Case cases[] = {
        {"plain quad", 20, 20, Red, 0},
        {"outside everything", 5, 5, Black, 0},
        {"plain quad's last column", 29, 20, Red, 0},
        {"just right of the plain quad", 30, 20, Black, 0},
        {"sprite top-left", 41, 46, Red, 0},
        {"sprite top-right", 46, 46, Green, 0},
        {"sprite bottom-left", 41, 41, Blue, 0},
        {"sprite bottom-right", 46, 41, White, 0},
        {"mirrored top-left shows green", 61, 46, Green, 0},
        {"mirrored bottom-right shows blue", 66, 41, Blue, 0},
        {"uv region", 71, 41, Green, 0},
        {"uv region top corner", 73, 43, Green, 0},
        {"beyond the uv region", 75, 41, Black, 0},
        {"grey copy of green", 81, 41, {149, 149, 149, 255}, 1},
        {"tinted white at half alpha", 46, 21, {128, 0, 0, 255}, 1},
        {"tinted red at half alpha", 41, 26, {128, 0, 0, 255}, 1},
        {"tinted green goes dark", 46, 26, {0, 0, 0, 255}, 1},
        {"additive over red", 15, 70, {100, 51, 0, 255}, 1},
        {"red beside the additive quad", 25, 70, {100, 0, 0, 255}, 0},
        {"flash adds half white", 65, 15, {255, 128, 128, 255}, 1},
        {"clipped away", 82, 82, Black, 0},
        {"inside the clip", 90, 90, Blue, 0},
        {"clip's last pixel", 94, 94, Blue, 0},
        {"clip's edge", 95, 95, Black, 0},
    };
    // The first frame lets SDL mirror, tint and fade; later ones draw copies with that baked in.
    for (int frame = 1; frame <= 3; ++frame) {
        renderer.Submit(list);
        for (const Case& c : cases)
            EXPECT_TRUE(Near(At(c.x, c.y), c.expected, c.tolerance)) << c.what << ", frame " << frame;
    }
    // Shows that the repeated frames really did draw from prepared copies, so both ways of drawing
    // were compared with the same table.
    EXPECT_GT(renderer.GetStats().sizedHits, 0);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(SurfaceRendererTest, RotatedQuadsAndTriangleListsGoThroughGeometry) {
    // A 20x20 square turned 45 degrees about (50, 50): its centre is covered, its bounding box corner is not.
    DrawCmd diamond = Plain(0, 0, 0, 0, Color::FromBytes(0, 255, 0));
    // Half the diagonal of a 20 by 20 square is about 14.1, so the corners lie 14 from the centre.
    // (37, 37) is inside the bounding box of 36 to 64 but outside the diamond.
    diamond.quad[0] = {50, 36};
    diamond.quad[1] = {64, 50};
    diamond.quad[2] = {50, 64};
    diamond.quad[3] = {36, 50};
    list.cmds.push_back(diamond);
    // The sprite turned 180 degrees as a rotation (corners swapped): an axis-aligned quad drawn flipped both ways.
    DrawCmd turned = Sprite(quadSprite, 0, 0, 0, 0);
    // Corners run bottom left, bottom right, top right, top left. Here the first lands at the top
    // right of the area, so every corner has moved to the opposite one.
    turned.quad[0] = {88, 18};
    turned.quad[1] = {80, 18};
    turned.quad[2] = {80, 10};
    turned.quad[3] = {88, 10};
    list.cmds.push_back(turned);
    DrawCmd tri;
    tri.kind = DrawKind::Geometry;
    // A right triangle with its square corner at (10, 80). (12, 82) is close to that corner, while
    // (28, 93) lies beyond the slanted side though still inside the bounding box.
    tri.vertices = {{{10, 80}, {0, 0}, Color::FromBytes(0, 0, 255)},
                    {{30, 80}, {0, 0}, Color::FromBytes(0, 0, 255)},
                    {{10, 95}, {0, 0}, Color::FromBytes(0, 0, 255)}};
    list.cmds.push_back(tri);
    renderer.Submit(list);

    EXPECT_TRUE(Near(At(50, 50), Green, 0));
    EXPECT_TRUE(Near(At(37, 37), Black, 0));
    EXPECT_TRUE(Near(At(81, 11), Green, 0)) << "a sprite turned half a circle shows its top-right at the bottom-left";
    EXPECT_TRUE(Near(At(86, 16), Blue, 0));
    EXPECT_TRUE(Near(At(12, 82), Blue, 0));
    EXPECT_TRUE(Near(At(28, 93), Black, 0));
}

TEST_F(SurfaceRendererTest, ScaledSpritesUseACopyAtTheDrawnSizeOnceTheSizeSettles) {
    list.cmds.push_back(Sprite(quadSprite, 10, 10, 16, 16));
    // The counters keep growing from frame to frame, so the checks below compare running totals,
    // not the work of one frame.
    auto frame = [&] {
        renderer.Submit(list);
        return renderer.GetStats();
    };
    SdlRenderer::Stats s1 = frame();
    EXPECT_EQ(s1.sizedBuilds, 0) << "a size seen once is drawn scaled, no copy yet";
    EXPECT_EQ(s1.sizedDirect, 1);
    // Kept from the directly scaled frame, to compare with the same pixel once the copy is in use.
    // A difference would be seen as a flicker when the renderer switches.
    Rgba8 direct = At(12, 24);
    SdlRenderer::Stats s2 = frame();
    EXPECT_EQ(s2.sizedBuilds, 1);
    SdlRenderer::Stats s3 = frame();
    EXPECT_EQ(s3.sizedBuilds, 1) << "the copy is reused";
    EXPECT_EQ(s3.sizedHits, 1);
    EXPECT_EQ(s3.sizedEntries, 1);
    EXPECT_TRUE(Near(At(12, 24), direct, 0));
    EXPECT_TRUE(Near(At(12, 24), Red, 0));
    EXPECT_TRUE(Near(At(24, 12), White, 0));

    // A new drawn size: drawn scaled once, then a copy at the new size.
    list.cmds[0] = Sprite(quadSprite, 10, 10, 24, 24);
    SdlRenderer::Stats s4 = frame();
    EXPECT_EQ(s4.sizedBuilds, 1);
    // One direct draw for each size so far: 16 in the first frame, 24 in this one.
    EXPECT_EQ(s4.sizedDirect, 2);
    SdlRenderer::Stats s5 = frame();
    EXPECT_EQ(s5.sizedBuilds, 2);
    EXPECT_TRUE(Near(At(12, 32), Red, 0));
    EXPECT_TRUE(Near(At(32, 12), White, 0));

    // A size that changes every frame (a tween) never builds a copy.
    for (int i = 0; i < 5; ++i) {
        // Sizes 30 to 34 each appear in one frame only, and a copy is built only when a size is
        // seen again.
        list.cmds[0] = Sprite(quadSprite, 10, 10, 30.f + static_cast<float>(i), 30.f + static_cast<float>(i));
        frame();
    }
    EXPECT_EQ(renderer.GetStats().sizedBuilds, 2);

    // Mirroring at native size also goes through a copy, so the blit stays plain.
    DrawCmd mirrored = Sprite(quadSprite, 60, 60, 8, 8);
    mirrored.mirrorY = true;
    // Replaces the whole list, so the counters now move for this sprite alone. The first frame
    // draws it directly and the second builds the copy, taking the total from 2 to 3.
    list.cmds = {mirrored};
    frame();
    frame();
    EXPECT_EQ(renderer.GetStats().sizedBuilds, 3);
    // Flipped top to bottom, the blue bottom-left quadrant appears at the top left.
    EXPECT_TRUE(Near(At(61, 66), Blue, 0));
}

TEST_F(SurfaceRendererTest, ScreenshotRoundTripsThroughPng) {
    list.cmds.push_back(Plain(0, 0, 50, 100, Color::FromBytes(10, 20, 30)));
    list.cmds.push_back(Sprite(quadSprite, 60, 80, 8, 8));
    renderer.Submit(list);
    std::string path = dir.File("shot.png");
    ASSERT_TRUE(renderer.SaveScreenshot(path));
    RasterImage back;
    ASSERT_TRUE(LoadImageFile(path, back));
    ASSERT_EQ(back.width, 100);
    ASSERT_EQ(back.height, 100);
    RasterImage live;
    ASSERT_TRUE(renderer.CopyPixels(live));
    // Compares every pixel, so a wrong row order or channel order on either the saving or the
    // loading side shows up.
    EXPECT_EQ(back.rgba, live.rgba);
    // Top row first in the file: screen y 99 is file row 0.
    EXPECT_TRUE(Near(Unpack(back.rgba[0]), {10, 20, 30, 255}, 0));
    // Screen y 86 is file row 99 - 86 = 13, so the index is 13 * 100 + 61 = 1361, in the sprite's
    // red top-left quadrant.
    EXPECT_TRUE(Near(Unpack(back.rgba[static_cast<std::size_t>(100 * (99 - 86) + 61)]), Red, 0));

    // Saving does not create the folder; it returns false and logs the path.
    EXPECT_FALSE(renderer.SaveScreenshot(dir.File("no-such-folder/shot.png")));
    EXPECT_TRUE(logs.Contains("no-such-folder/shot.png", LogLevel::Error)) << logs.Dump();
}

TEST_F(SurfaceRendererTest, MissingAndBrokenFilesFallBackToPlaceholders) {
    SpriteAsset missing;
    missing.name = "hero_missing";
    missing.file = "art/hero_missing.png";
    missing.size = {40, 40};
    int missingId = assets.AddSprite(missing);
    { std::ofstream(dir.File("broken.png")) << "not a picture"; }
    // Copies the size from missing; only the name and the file differ.
    SpriteAsset broken = missing;
    broken.name = "hero_broken";
    broken.file = "broken.png";
    int brokenId = assets.AddSprite(broken);
    list.cmds.push_back(Sprite(missingId, 0, 0, 40, 40));
    list.cmds.push_back(Sprite(brokenId, 50, 0, 40, 40));
    list.cmds.push_back(Sprite(77, 0, 50, 40, 40)); // an id with no record
    renderer.Submit(list);
    // The second frame tests that a failed load is remembered, because a new attempt would log the
    // missing file again.
    renderer.Submit(list);

    EXPECT_TRUE(logs.Contains("art/hero_missing.png", LogLevel::Warn)) << logs.Dump();
    EXPECT_TRUE(logs.Contains("broken.png", LogLevel::Error)) << logs.Dump();
    int missingLines = 0;
    // Counts by file name over all levels, so a repeat at another level would be counted too.
    for (const LogLine& l : logs.Lines())
        missingLines += l.text.find("hero_missing.png") != std::string::npos;
    EXPECT_EQ(missingLines, 1) << "a missing file is reported once";
    // Each point is the middle of one of the three 40 by 40 quads, and the background is black, so
    // any other colour means something was drawn.
    for (auto [x, y] : {std::pair{20, 20}, {70, 20}, {20, 70}}) {
        EXPECT_FALSE(Near(At(x, y), Black, 0)) << "placeholder ink at " << x << "," << y;
    }
}

TEST_F(SurfaceRendererTest, SpritesCutFromATextureRegion) {
    TextureAsset atlas;
    atlas.name = "atlas";
    atlas.file = "quad.png";
    atlas.size = {8, 8};
    // The first texture in the table, so its index is 0, the value both the sprite and the direct
    // texture draw use below.
    assets.textures.push_back(atlas);
    SpriteAsset cut;
    cut.name = "cut";
    cut.texture = 0;
    cut.rect = {4, 4, 4, 4}; // bottom-right quadrant in texture pixels, y down
    cut.size = {4, 4};
    int cutId = assets.AddSprite(cut);
    list.cmds.push_back(Sprite(cutId, 10, 10, 4, 4));
    DrawCmd tex = Quad(30, 10, 8, 8);
    // Drawn by texture index without a sprite record, so the whole picture appears.
    tex.texture = 0;
    list.cmds.push_back(tex);
    renderer.Submit(list);
    EXPECT_TRUE(Near(At(11, 11), White, 0));
    EXPECT_TRUE(Near(At(13, 13), White, 0));
    EXPECT_TRUE(Near(At(31, 17), Red, 0));
    EXPECT_TRUE(Near(At(37, 11), White, 0));
}

TEST_F(SurfaceRendererTest, FollowsTheListScreenSizeAndSkipsBrokenCommands) {
    // Smaller than the 100 by 100 the renderer was built with, so Submit has to change its size.
    list.screenSize = {64, 32};
    list.cmds.push_back(Plain(0, 0, 64, 16, Color::FromBytes(0, 255, 0)));
    DrawCmd bad = Plain(0, 0, 10, 10, Color::FromBytes(255, 0, 0));
    // One corner that is not a number must be enough to drop the whole command. It comes after the
    // green quad and overlaps it, so drawing it could turn (5, 5) red.
    bad.quad[2].x = std::numeric_limits<float>::quiet_NaN();
    list.cmds.push_back(bad);
    renderer.Submit(list);
    EXPECT_EQ(renderer.Width(), 64);
    EXPECT_EQ(renderer.Height(), 32);
    EXPECT_TRUE(Near(At(5, 5), Green, 0));
    // The green quad is 16 high, so y 20 is above it but still within the new height of 32.
    EXPECT_TRUE(Near(At(5, 20), Black, 0));
}

} // namespace
} // namespace Engine::Testing
