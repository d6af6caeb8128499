// The software renderer's frame cache: frames drawn through it (hidden commands skipped, the unchanged commands
// restored from a snapshot, the changed ones drawn after them) give the same pixels as the same frames drawn whole, and what it keeps is let go when
// it no longer holds. Also the hidden-rectangle search itself, and the translucent fills it blends as textures.
#include "engine/backend/sdl/FrameCache.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/backend/sdl/SurfaceRenderer.h"
#include "engine/base/Log.h"
#include "tests/display/DisplayTestKit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

constexpr int Side = 64;

// An 8 x 8 picture of one colour; hole: one transparent pixel in it.
RasterImage Filled(int r, int g, int b, int a, bool hole = false) {
    RasterImage img;
    img.width = img.height = 8;
    img.rgba.assign(64, PlaceholderArt::Pack(r, g, b, a));
    if (hole) img.rgba[3 * 8 + 3] = 0;
    return img;
}

class FrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        assets.root = dir.Path().string();
        solid = Add("solid", Filled(200, 40, 40, 255));
        holed = Add("holed", Filled(40, 200, 40, 255, true));
        soft = Add("soft", Filled(40, 40, 200, 128));
        reference.SetFrameCache(false);
    }
    int Add(const std::string& name, const RasterImage& img) {
        EXPECT_TRUE(SavePngFile(img, dir.File(name + ".png")));
        SpriteAsset s;
        s.name = name;
        s.file = name + ".png";
        s.size = {8, 8};
        return assets.AddSprite(s);
    }
    static DrawList List() {
        DrawList list;
        list.screenSize = {Side, Side};
        list.clearColor = Color::FromBytes(10, 20, 30);
        return list;
    }
    // The pixels of both renderers after the same list; the first differing pixel's description, or empty.
    std::string Compare(const DrawList& list) {
        cached.Submit(list);
        reference.Submit(list);
        RasterImage a, b;
        if (!cached.CopyPixels(a) || !reference.CopyPixels(b)) return "no pixels";
        for (std::size_t i = 0; i < a.rgba.size(); ++i) {
            if (a.rgba[i] != b.rgba[i]) {
                return "pixel (" + std::to_string(i % Side) + ", " + std::to_string(i / Side) + ") from the top: " +
                       ToString(Unpack(a.rgba[i])) + " cached, " + ToString(Unpack(b.rgba[i])) + " drawn whole";
            }
        }
        return {};
    }

    TempDir dir;
    TableAssets assets;
    SurfaceRenderer cached{Side, Side, &assets, nullptr};
    SurfaceRenderer reference{Side, Side, &assets, nullptr};
    int solid = -1, holed = -1, soft = -1;
    LogCapture logs;
};

// Random lists over many frames, each a small change of the one before (a command moved, recoloured, added,
// removed, clipped, or a picture scaled), so that the unchanged start, the snapshot and the hidden commands all
// come and go.
TEST_F(FrameCacheTest, RandomFramesMatchTheFramesDrawnWhole) {
    std::mt19937 rng(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto makeCmd = [&]() {
        DrawCmd c = Quad(static_cast<float>(pick(-8, Side - 4)), static_cast<float>(pick(-8, Side - 4)),
                         static_cast<float>(pick(2, 40)), static_cast<float>(pick(2, 40)));
        switch (pick(0, 5)) {
        case 0: // an opaque fill, often large enough to hide things
            c.color = Color::FromBytes(pick(0, 255), pick(0, 255), pick(0, 255));
            break;
        case 1: // a translucent fill
            c.color = Color::FromBytes(pick(0, 255), pick(0, 255), pick(0, 255), pick(1, 254));
            break;
        case 2:
            c.sprite = solid;
            break;
        case 3:
            c.sprite = holed;
            break;
        case 4:
            c.sprite = soft;
            break;
        default: { // triangles
            c.kind = DrawKind::Geometry;
            Vec2 o{static_cast<float>(pick(0, Side)), static_cast<float>(pick(0, Side))};
            for (int k = 0; k < 3; ++k) {
                DrawVertex v;
                v.pos = o + Vec2{static_cast<float>(pick(-20, 20)), static_cast<float>(pick(-20, 20))};
                v.color = Color::FromBytes(pick(0, 255), pick(0, 255), pick(0, 255), pick(128, 255));
                c.vertices.push_back(v);
            }
        }
        }
        if (c.sprite >= 0 && pick(0, 3) == 0) c.color.a = 0.5f;
        if (pick(0, 5) == 0) {
            c.clipped = true;
            c.clip = {static_cast<float>(pick(0, Side / 2)), static_cast<float>(pick(0, Side / 2)),
                      static_cast<float>(pick(4, Side)), static_cast<float>(pick(4, Side))};
        }
        return c;
    };
    DrawList list = List();
    for (int i = 0; i < 16; ++i)
        list.cmds.push_back(makeCmd());
    for (int frame = 0; frame < 400; ++frame) {
        const int change = pick(0, 9);
        if (change == 0 && list.cmds.size() < 40) {
            list.cmds.push_back(makeCmd());
        } else if (change == 1 && list.cmds.size() > 2) {
            list.cmds.erase(list.cmds.begin() + pick(0, static_cast<int>(list.cmds.size()) - 1));
        } else if (change == 2 || change == 3) {
            list.cmds[static_cast<std::size_t>(pick(0, static_cast<int>(list.cmds.size()) - 1))] = makeCmd();
        } else if (change == 4) {
            DrawCmd& c = list.cmds[static_cast<std::size_t>(pick(0, static_cast<int>(list.cmds.size()) - 1))];
            for (Vec2& p : c.quad)
                p += Vec2{static_cast<float>(pick(-3, 3)), static_cast<float>(pick(-3, 3))};
        } else if (change == 5) {
            list.clearColor = Color::FromBytes(pick(0, 255), pick(0, 255), pick(0, 255));
        } else if (change == 6 && frame % 50 == 6) {
            // Both, so that both draw the next frame's scaled pictures the same way (the copies at their drawn
            // size are made again a frame later).
            cached.ClearCaches();
            reference.ClearCaches();
        }
        // Other changes: none, so the frame repeats the last one.
        const std::string diff = Compare(list);
        ASSERT_TRUE(diff.empty()) << "frame " << frame << ": " << diff;
    }
    const SdlRenderer::Stats& stats = cached.GetStats();
    EXPECT_GT(stats.restoredFrames, 50);
    EXPECT_GT(stats.snapshots, 10);
    EXPECT_GT(stats.hiddenCommands, 50);
    EXPECT_EQ(reference.GetStats().restoredFrames, 0);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// A board of still tiles among which a few pulse every frame, with strips and a veil drawn over them now and then:
// the still tiles after the first pulsing one, and the strips over them, stay in the snapshot while the pulsing
// ones are drawn after it, and the pixels are still those of the frames drawn whole.
TEST_F(FrameCacheTest, StillCommandsAfterChangingOnesStayInTheSnapshot) {
    std::mt19937 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    constexpr int Tiles = 8, Tile = Side / Tiles;
    const int sprites[] = {solid, holed, soft, -1};
    DrawList list = List();
    for (int y = 0; y < Tiles; ++y)
        for (int x = 0; x < Tiles; ++x) {
            DrawCmd c = Quad(static_cast<float>(x * Tile + 1), static_cast<float>(y * Tile + 1), Tile - 2, Tile - 2);
            c.sprite = sprites[(x * 3 + y) % 4];
            c.color = Color::FromBytes(40 + x * 20, 200 - y * 20, 90);
            list.cmds.push_back(c);
        }
    const std::size_t tiles = list.cmds.size();
    DrawCmd strip = Quad(0, 0, Side, 12); // a translucent strip over the first rows, drawn after every tile
    strip.color = Color::FromBytes(250, 250, 250, 100);
    list.cmds.push_back(strip);
    DrawCmd badge = Quad(50, 2, 8, 8); // a picture on the strip
    badge.sprite = holed;
    list.cmds.push_back(badge);
    std::vector<std::size_t> pulsing = {9, 27, 45};
    long long keptPastFirstDrawn = 0;
    for (int frame = 0; frame < 300; ++frame) {
        const int phase = frame % 6 < 3 ? 1 : -1;
        for (std::size_t t : pulsing) {
            DrawCmd& c = list.cmds[t];
            c.quad[0] += Vec2{static_cast<float>(-phase), static_cast<float>(-phase)} * 0.5f;
            c.quad[2] += Vec2{static_cast<float>(phase), static_cast<float>(phase)} * 0.5f;
            c.quad[1] = {c.quad[2].x, c.quad[0].y};
            c.quad[3] = {c.quad[0].x, c.quad[2].y};
        }
        const int change = pick(0, 29);
        if (change == 0) {
            // Another tile starts pulsing, or one stops.
            if (pulsing.size() < 6) {
                pulsing.push_back(static_cast<std::size_t>(pick(0, static_cast<int>(tiles) - 1)));
            } else {
                pulsing.erase(pulsing.begin());
            }
        } else if (change == 1) {
            list.cmds[static_cast<std::size_t>(pick(0, static_cast<int>(tiles) - 1))].sprite = sprites[pick(0, 3)];
        } else if (change == 2) {
            // The strip moves down onto other tiles.
            DrawCmd& c = list.cmds[tiles];
            const float dy = static_cast<float>(pick(-6, 6));
            for (Vec2& p : c.quad)
                p.y += dy;
        } else if (change == 3 && list.cmds.size() == tiles + 2) {
            DrawCmd veil = Quad(0, 0, Side, Side);
            veil.color = Color::FromBytes(0, 0, 0, 150);
            list.cmds.push_back(veil);
        } else if (change == 4 && list.cmds.size() > tiles + 2) {
            list.cmds.pop_back();
        } else if (change == 5) {
            // An opaque cover over a corner, hiding some tiles for a while.
            DrawCmd cover = Quad(static_cast<float>(pick(0, 40)), static_cast<float>(pick(0, 40)), 24, 24);
            cover.color = Color::FromBytes(30, 30, 30);
            list.cmds.insert(list.cmds.begin() + static_cast<std::ptrdiff_t>(tiles), cover);
        }
        const std::string diff = Compare(list);
        ASSERT_TRUE(diff.empty()) << "frame " << frame << ": " << diff;
        const SdlRenderer::Stats& stats = cached.GetStats();
        if (stats.keptCommands > stats.firstDrawn) ++keptPastFirstDrawn;
    }
    EXPECT_GT(keptPastFirstDrawn, 150);
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

// Scripted frames for the cases that matter most, each compared with the frame drawn whole; the table says what
// the cache must have done.
TEST_F(FrameCacheTest, TheSnapshotHoldsOnlyWhileTheStartIsTheSame) {
    DrawList list = List();
    list.cmds.push_back(Quad(0, 0, Side, Side)); // 0: an opaque ground over everything
    list.cmds.back().color = Color::FromBytes(90, 90, 90);
    DrawCmd hiddenSprite = Quad(4, 4, 8, 8); // 1: under the cover that follows
    hiddenSprite.sprite = solid;
    list.cmds.push_back(hiddenSprite);
    DrawCmd cover = Quad(0, 0, 20, 20); // 2: an opaque picture drawn larger than itself
    cover.sprite = solid;
    list.cmds.push_back(cover);
    DrawCmd veil = Quad(0, 0, Side, Side); // 3: a translucent veil
    veil.color = Color::FromBytes(0, 0, 0, 100);
    list.cmds.push_back(veil);
    DrawCmd dot = Quad(40, 40, 8, 8); // 4: what changes every frame
    dot.sprite = soft;
    list.cmds.push_back(dot);

    struct Step {
        const char* what;
        void (*change)(DrawList&, SurfaceRenderer&);
        bool restored; // this frame started from the snapshot
    };
    const Step steps[] = {
        {"first frame", [](DrawList&, SurfaceRenderer&) {}, false},
        {"the same again: the start has held once", [](DrawList&, SurfaceRenderer&) {}, false},
        {"held twice: the snapshot is taken", [](DrawList&, SurfaceRenderer&) {}, false},
        {"restored", [](DrawList&, SurfaceRenderer&) {}, true},
        // A snapshot of the whole frame does not hold once its last command changes; the start before it is
        // then kept instead.
        {"the last command moves", [](DrawList& l, SurfaceRenderer&) { l.cmds[4].quad[0].x += 1; }, false},
        {"the hidden command changes while hidden", [](DrawList& l, SurfaceRenderer&) { l.cmds[1].sprite = -1; },
         true},
        {"the cover moves off it: it shows again",
         [](DrawList& l, SurfaceRenderer&) {
             for (Vec2& p : l.cmds[2].quad)
                 p.x += 30;
         },
         false},
        {"steady: the ground alone is restored", [](DrawList&, SurfaceRenderer&) {}, true},
        {"steady: the whole frame is taken", [](DrawList&, SurfaceRenderer&) {}, true},
        {"restored whole", [](DrawList&, SurfaceRenderer&) {}, true},
        {"the first command's colour changes",
         [](DrawList& l, SurfaceRenderer&) { l.cmds[0].color = Color::FromBytes(91, 90, 90); }, false},
        {"steady", [](DrawList&, SurfaceRenderer&) {}, false},
        {"steady, snapshot taken", [](DrawList&, SurfaceRenderer&) {}, false},
        {"invalidated from outside", [](DrawList&, SurfaceRenderer& r) { r.InvalidateCaches(); }, false},
        {"steady", [](DrawList&, SurfaceRenderer&) {}, false},
        {"steady, snapshot taken", [](DrawList&, SurfaceRenderer&) {}, false},
        {"restored after the invalidation", [](DrawList&, SurfaceRenderer&) {}, true},
        {"textures freed", [](DrawList&, SurfaceRenderer& r) { r.ClearCaches(); }, false},
        {"a new screen size", [](DrawList& l, SurfaceRenderer&) { l.screenSize = {Side, Side - 8}; }, false},
    };
    for (const Step& step : steps) {
        step.change(list, cached);
        const long long restoredBefore = cached.GetStats().restoredFrames;
        const std::string diff = Compare(list);
        EXPECT_TRUE(diff.empty()) << step.what << ": " << diff;
        EXPECT_EQ(cached.GetStats().restoredFrames > restoredBefore, step.restored) << step.what;
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(FrameCacheTest, OnlyFullyOpaquePicturesAtFullAlphaHideWhatIsUnder) {
    struct Case {
        const char* what;
        int sprite;
        float alpha;
        BlendMode blend;
        bool hides;
    };
    const Case cases[] = {
        {"an opaque picture", solid, 1, BlendMode::Alpha, true},
        {"an opaque picture at 0.99 alpha", solid, 0.99f, BlendMode::Alpha, false},
        {"an opaque picture added", solid, 1, BlendMode::Additive, false},
        {"a picture with one transparent pixel", holed, 1, BlendMode::Alpha, false},
        {"a translucent picture", soft, 1, BlendMode::Alpha, false},
    };
    for (const Case& c : cases) {
        DrawList list = List();
        list.cmds.push_back(Quad(0, 0, 16, 16));
        list.cmds.back().color = Color::FromBytes(255, 255, 0);
        DrawCmd top = Quad(0, 0, 16, 16); // the picture at twice its size: the hole is 2 x 2 pixels
        top.sprite = c.sprite;
        top.color.a = c.alpha;
        top.blend = c.blend;
        list.cmds.push_back(top);
        const long long hiddenBefore = cached.GetStats().hiddenCommands;
        const std::string diff = Compare(list);
        EXPECT_TRUE(diff.empty()) << c.what << ": " << diff;
        EXPECT_EQ(cached.GetStats().hiddenCommands > hiddenBefore, c.hides) << c.what;
    }
}

// Translucent fills are blended into the surface by the renderer itself: the pixels are SDL's, to the bit, over
// any ground, at any alpha, clipped or running off the screen.
TEST_F(FrameCacheTest, TranslucentFillsGiveSdlsPixels) {
    SurfaceRenderer sdlFills{Side, Side, &assets, nullptr};
    sdlFills.SetDirectFills(false);
    const int grounds[][3] = {{0, 0, 0}, {255, 255, 255}, {200, 100, 30}, {17, 240, 128}};
    const int fills[][4] = {{0, 0, 0, 209}, {255, 255, 255, 1}, {28, 46, 61, 204}, {250, 10, 90, 128}, {90, 90, 90, 254}};
    for (const auto& g : grounds) {
        for (const auto& f : fills) {
            DrawList list = List();
            list.cmds.push_back(Quad(0, 0, Side, Side));
            list.cmds.back().color = Color::FromBytes(g[0], g[1], g[2]);
            DrawCmd soft = Quad(10, 40, 8, 8); // a translucent picture, so the ground's alpha is not all 255
            soft.sprite = this->soft;
            list.cmds.push_back(soft);
            list.cmds.push_back(Quad(8, 8, 40, 40));
            list.cmds.back().color = Color::FromBytes(f[0], f[1], f[2], f[3]);
            list.cmds.push_back(Quad(-10, 50, 30, 30)); // off the screen's corner
            list.cmds.back().color = Color::FromBytes(f[0], f[1], f[2], f[3]);
            list.cmds.push_back(Quad(30, 0, 30, 30)); // clipped
            list.cmds.back().color = Color::FromBytes(f[0], f[1], f[2], f[3]);
            list.cmds.back().clipped = true;
            list.cmds.back().clip = {35, 5, 10, 12};
            cached.Submit(list);
            sdlFills.Submit(list);
            RasterImage a, b;
            ASSERT_TRUE(cached.CopyPixels(a) && sdlFills.CopyPixels(b));
            int differing = 0;
            for (std::size_t i = 0; i < a.rgba.size(); ++i)
                differing += a.rgba[i] != b.rgba[i] ? 1 : 0;
            EXPECT_EQ(differing, 0) << "fill " << f[0] << "," << f[1] << "," << f[2] << "," << f[3] << " over "
                                    << g[0] << "," << g[1] << "," << g[2];
        }
    }
}

TEST(FrameCacheRects, HiddenOnlyUnderTheUnionOfLaterCovers) {
    using R = PixelRect;
    struct Case {
        const char* what;
        std::vector<R> bounds;
        std::vector<R> covers;
        std::vector<std::uint8_t> hidden;
    };
    const Case cases[] = {
        {"under one later cover", {{2, 2, 8, 8}, {}}, {{}, {0, 0, 10, 10}}, {1, 1}},
        {"a cover before it does not count", {{}, {2, 2, 8, 8}}, {{0, 0, 10, 10}, {}}, {1, 0}},
        {"its own cover does not count", {{2, 2, 8, 8}}, {{0, 0, 10, 10}}, {0}},
        {"two later covers side by side", {{2, 2, 8, 8}, {}, {}}, {{}, {0, 0, 5, 10}, {5, 0, 10, 10}}, {1, 1, 1}},
        {"a one-pixel gap between them", {{2, 2, 8, 8}, {}, {}}, {{}, {0, 0, 5, 10}, {6, 0, 10, 10}}, {0, 1, 1}},
        {"a cover one pixel short", {{0, 0, 10, 10}, {}}, {{}, {0, 0, 10, 9}}, {0, 1}},
        {"four quarters", {{1, 1, 9, 9}, {}, {}, {}, {}},
         {{}, {0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}}, {1, 1, 1, 1, 1}},
        {"nothing drawn is hidden", {{3, 3, 3, 9}}, {{}}, {1}},
    };
    std::vector<std::uint8_t> hidden;
    std::vector<PixelRect> scratch;
    for (const Case& c : cases) {
        FindHidden(c.bounds, c.covers, hidden, scratch);
        EXPECT_EQ(hidden, c.hidden) << c.what;
    }
}

} // namespace
} // namespace Engine::Testing
