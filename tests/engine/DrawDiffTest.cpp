// Where two frames' draw lists differ: the rectangles a renderer that keeps its last frame draws again.
#include "engine/render/DrawDiff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

// Builds a command from a top-left corner and a size, with the corners listed in order around the
// box. The sprite number also goes into the asset name, so boxes with different numbers differ in
// more than their place.
DrawCmd Box(float x, float y, float w, float h, int sprite = 1) {
    DrawCmd c;
    c.sprite = sprite;
    c.asset = "sprite" + std::to_string(sprite);
    c.quad[0] = {x, y};
    c.quad[1] = {x + w, y};
    c.quad[2] = {x + w, y + h};
    c.quad[3] = {x, y + h};
    return c;
}

// A screen of 720 x 1280 with a background and a row of ten 40 px boxes along the bottom and the top.
DrawList Screen() {
    DrawList l;
    l.screenSize = {720, 1280};
    l.clearColor = Color::FromBytes(20, 30, 40);
    // The cases address commands by index, so this order matters: 0 is the background, 1 to 10 the
    // row at y 10, 11 to 20 the row at y 1200. Column i starts at x = 10 + 70 * i, so cmds[3] is
    // column 2, at 150, 10.
    l.cmds.push_back(Box(0, 0, 720, 1280, 100));
    for (int i = 0; i < 10; ++i)
        l.cmds.push_back(Box(10.f + 70.f * static_cast<float>(i), 10, 40, 40, i));
    for (int i = 0; i < 10; ++i)
        l.cmds.push_back(Box(10.f + 70.f * static_cast<float>(i), 1200, 40, 40, 10 + i));
    return l;
}

// Moves the top-left corner out by the margin and adds it twice to each size, so all four sides
// grow equally.
Rect Grown(Rect r) {
    float m = DrawDiff::Margin;
    return {r.x - m, r.y - m, r.w + 2 * m, r.h + 2 * m};
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
}

// A renderer draws each rectangle on its own: one pixel in two of them would be blended twice.
void ExpectApart(const std::vector<Rect>& rects) {
    // Starting j after i checks each pair once and never a rectangle against itself.
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_TRUE(rects[i].Intersect(rects[j]).Empty()) << "rectangles " << i << " and " << j << " overlap";
    }
}

// One edit to a fresh copy of the screen, with the answer expected when that copy is compared with
// the unedited one.
struct Case {
    const char* name;
    std::function<void(DrawList&)> change;
    DrawDiff::Result result;
    // Areas that must lie inside the answer's rectangles (before the margin is added).
    std::vector<Rect> covers;
    // When set, the answer has exactly this many rectangles.
    int rectCount = -1;
};

TEST(DrawDiffTest, FindsWhatChangedAndOnlyThat) {
    const Rect Whole{0, 0, 720, 1280};
    const std::vector<Case> cases = {
        {"same frame", [](DrawList&) {}, DrawDiff::Result::Same, {}, 0},
        {"who drew it and the sort keys do not draw",
         [](DrawList& l) {
             static const int Owner = 0;
             // Only the pointer's value matters: it has to differ from what the other frame holds.
             // No Node exists at that address, so the comparison must not read through it.
             l.cmds[3].node = reinterpret_cast<const Node*>(&Owner);
             l.cmds[3].sortOrder = 7;
             l.cmds[4].sortLayer = 2;
         },
         DrawDiff::Result::Same,
         {},
         0},
        {"clip rectangle of an unclipped command",
         [](DrawList& l) {
             // The clipped flag is left alone, so the clip has no effect on what is drawn and a
             // difference in it must not count.
             l.cmds[3].clip = {1, 2, 3, 4};
         },
         DrawDiff::Result::Same,
         {},
         0},
        {"colour of one box",
         [](DrawList& l) { l.cmds[3].color.a = 0.5f; },
         DrawDiff::Result::Partial,
         {{150, 10, 40, 40}},
         1},
        {"a float off by its last bit",
         [](DrawList& l) { l.cmds[3].quad[2].x = std::nextafter(l.cmds[3].quad[2].x, 1e9f); },
         DrawDiff::Result::Partial,
         {{150, 10, 40, 40}},
         1},
        {"text of a run",
         [](DrawList& l) { l.cmds[5].text = "12:01"; },
         DrawDiff::Result::Partial,
         {{290, 10, 40, 40}},
         1},
        {"a box moved: old and new place",
         [](DrawList& l) {
             // The box covers y 10 to 50 before and 40 to 80 after. Both places need drawing, and
             // together they span 80, 10 with size 40 x 70.
             for (Vec2& p : l.cmds[2].quad)
                 p.y += 30;
         },
         DrawDiff::Result::Partial,
         {{80, 10, 40, 70}},
         1},
        {"neighbours merge into one",
         [](DrawList& l) {
             // The boxes start at x 80 and 150 and are 40 wide, leaving a gap of 30 between them.
             // One rectangle from 80 to 190 takes in both, hence the width of 110.
             l.cmds[2].color.r = 0.5f;
             l.cmds[3].color.r = 0.5f;
         },
         DrawDiff::Result::Partial,
         {{80, 10, 110, 40}},
         1},
        {"far apart stay apart",
         [](DrawList& l) {
             // The first box of one row and the last of the other: cmds[20] is column 9 at x 10 +
             // 630 = 640. One rectangle around both would take in nearly the whole screen.
             l.cmds[1].color.r = 0.5f;
             l.cmds[20].color.r = 0.5f;
         },
         DrawDiff::Result::Partial,
         {{10, 10, 40, 40}, {640, 1200, 40, 40}},
         2},
        {"inserted in the middle: the rest pairs up again",
         [](DrawList& l) { l.cmds.insert(l.cmds.begin() + 8, Box(300, 600, 50, 50, 55)); },
         DrawDiff::Result::Partial,
         {{300, 600, 50, 50}},
         1},
        {"removed from the middle",
         [](DrawList& l) { l.cmds.erase(l.cmds.begin() + 5, l.cmds.begin() + 7); },
         DrawDiff::Result::Partial,
         {{290, 10, 110, 40}},
         1},
        {"inserted and changed elsewhere",
         [](DrawList& l) {
             // Has to come before the colour change, whose index counts the inserted command.
             // Index 16 was 15 before, which is column 4 of the second row, at x 10 + 280 = 290.
             l.cmds.insert(l.cmds.begin() + 2, Box(300, 600, 50, 50, 55));
             l.cmds[16].color.g = 0.f; // the box at 290, 1200 (one further since the insertion)
         },
         DrawDiff::Result::Partial,
         {{300, 600, 50, 50}, {290, 1200, 40, 40}},
         2},
        {"appended at the end",
         [](DrawList& l) { l.cmds.push_back(Box(600, 600, 20, 20, 56)); },
         DrawDiff::Result::Partial,
         {{600, 600, 20, 20}},
         1},
        {"every box of both rows: at most a few rectangles",
         [](DrawList& l) {
             // Starts at 1 to leave out the background, whose change would mark the whole screen.
             // The 20 marks may be merged in different ways, so the case fixes no exact count;
             // each row spans x 10 to 680.
             for (std::size_t i = 1; i < l.cmds.size(); ++i)
                 l.cmds[i].mirrorX = true;
         },
         DrawDiff::Result::Partial,
         {{10, 10, 670, 40}, {10, 1200, 670, 40}},
         -1},
        {"scattered over the screen",
         [](DrawList& l) { l.cmds[0].color.b = 0.5f; },
         DrawDiff::Result::Whole,
         {Whole},
         1},
        {"clear colour", [](DrawList& l) { l.clearColor = Color::White(); }, DrawDiff::Result::Whole, {Whole}, 1},
        {"screen size",
         [](DrawList& l) {
             // The expected rectangle has the new width, because the answer describes the frame
             // about to be drawn.
             l.screenSize = {800, 1280};
         },
         DrawDiff::Result::Whole,
         {{0, 0, 800, 1280}},
         1},
        {"a clipped change stays inside its clip",
         [](DrawList& l) {
             l.cmds[4].clipped = true;
             l.cmds[4].clip = {220, 20, 20, 10};
         },
         DrawDiff::Result::Partial,
         {{220, 20, 20, 10}},
         1},
        {"off the screen",
         [](DrawList& l) { l.cmds.push_back(Box(-200, 300, 50, 50, 57)); },
         DrawDiff::Result::Same,
         {},
         0},
        {"a command that is not drawn (no number in its corners)",
         [](DrawList& l) { l.cmds.push_back(Box(std::numeric_limits<float>::quiet_NaN(), 300, 50, 50, 58)); },
         DrawDiff::Result::Same,
         {},
         0},
        {"geometry: the box of its vertices",
         [](DrawList& l) {
             DrawCmd g;
             g.kind = DrawKind::Geometry;
             // The vertices span x 400 to 460 and y 400 to 470, which gives the expected 60 x 70.
             // The command's quad is never filled in, so its bounds have to come from the
             // vertices.
             g.vertices = {
                 {{400, 400}, {}, Color::White()}, {{460, 400}, {}, Color::White()}, {{430, 470}, {}, Color::White()}};
             l.cmds.push_back(g);
         },
         DrawDiff::Result::Partial,
         {{400, 400, 60, 70}},
         1},
    };
    // One object serves all the cases, so rectangles left from an earlier comparison would show up
    // as a wrong count in a later case that expects none.
    DrawDiff diff;
    const DrawList before = Screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList after = Screen();
        c.change(after);
        // A wrong result ends the whole test here, since the checks below only make sense for the
        // expected kind of answer; later cases then do not run.
        ASSERT_EQ(diff.Compare(before, after), c.result);
        const std::vector<Rect>& rects = diff.Rects();
        EXPECT_LE(rects.size(), static_cast<std::size_t>(DrawDiff::MaxRects));
        if (c.rectCount >= 0) {
            EXPECT_EQ(rects.size(), static_cast<std::size_t>(c.rectCount));
        }
        Rect screen{0, 0, after.screenSize.x, after.screenSize.y};
        for (const Rect& want : c.covers) {
            // The margin is part of the promise, but it is cut at the screen's edge because the
            // answer's rectangles may not reach past it. The whole screen is taken as it is.
            Rect grown = want == screen ? want : Grown(want).Intersect(screen);
            bool covered = false;
            // A single rectangle has to hold the entire area; two that cover it only between them
            // do not count.
            for (const Rect& r : rects)
                covered = covered || Inside(grown, r);
            EXPECT_TRUE(covered) << "not covered: " << want.x << "," << want.y << " " << want.w << "x" << want.h;
        }
        for (const Rect& r : rects)
            EXPECT_TRUE(Inside(r, screen));
        ExpectApart(rects);
        // A partial answer leaves most of the screen alone: what did not change is not in it.
        if (c.result == DrawDiff::Result::Partial) {
            // The rectangles were just shown not to overlap, so their areas can simply be added.
            // The limit is 230400 of 921600 pixels; the two full rows come to 53600 before
            // margins.
            float area = 0;
            for (const Rect& r : rects)
                area += r.w * r.h;
            EXPECT_LT(area, 0.25f * 720 * 1280);
        }
    }
}

// The answer is the same whichever list is the old one, since both frames' bounds are marked.
TEST(DrawDiffTest, MarksTheOldPlaceAsWellAsTheNew) {
    DrawList a = Screen(), b = Screen();
    for (Vec2& p : b.cmds[7].quad)
        p.y += 500; // the box at 430, 10 to 430, 510: far enough to stay two rectangles
    DrawDiff diff;
    ASSERT_EQ(diff.Compare(a, b), DrawDiff::Result::Partial);
    // Copied, because the next Compare on the same object produces a new set of rectangles.
    std::vector<Rect> forward = diff.Rects();
    ASSERT_EQ(diff.Compare(b, a), DrawDiff::Result::Partial);
    std::vector<Rect> backward = diff.Rects();
    ASSERT_EQ(forward.size(), 2u);
    ASSERT_EQ(backward.size(), 2u);
    // The grown area is not cut to the screen here. With the box at y 10 and rectangles kept on
    // the screen, this holds only while the margin is at most 10.
    auto has = [](const std::vector<Rect>& rs, Rect want) {
        for (const Rect& r : rs) {
            if (Inside(Grown(want), r)) return true;
        }
        return false;
    };
    // Both directions must contain both places, in whichever order the rectangles come.
    for (const auto* rs : {&forward, &backward}) {
        EXPECT_TRUE(has(*rs, {430, 10, 40, 40}));
        EXPECT_TRUE(has(*rs, {430, 510, 40, 40}));
    }
}

// Each mark of many small changes lies in one of the few rectangles, however they were merged.
TEST(DrawDiffTest, ManyMarksFitInAFewRectangles) {
    struct Layout {
        const char* name;
        int count;
        // Maps an index below count to the top-left corner of a 30 x 30 box.
        std::function<Vec2(int)> place;
        bool partial; // the merged rectangles still leave most of the screen alone
    };
    const Layout layouts[] = {
        {"a row with gaps", 9,
         [](int i) {
             // Boxes start 75 apart and are 30 wide, so 45 px stay free between neighbours and the
             // row ends at x 640.
             return Vec2{10.f + 75.f * static_cast<float>(i), 10.f};
         },
         true},
        {"a ragged column", 9,
         [](int i) {
             // Indices 0, 3 and 6 go to x 600 and the others to x 20, so merging purely by
             // closeness in y would produce wide rectangles.
             return Vec2{i % 3 == 0 ? 600.f : 20.f, 100.f * static_cast<float>(i)};
         },
         true},
        {"a cross: merged bars would cross each other", 6,
         [](int i) {
             // The first two boxes merge into a bar over x 20 to 350 at y 400 to 430, the next two
             // into one over y 250 to 580 at x 170 to 200. These bars would overlap around 170,
             // 400, which the answer must avoid. The layout's count may not exceed the six
             // entries.
             const Vec2 at[] = {{20, 400}, {320, 400}, {170, 250}, {170, 550}, {650, 20}, {20, 1200}};
             return at[i];
         },
         true},
        {"scattered", 9,
         [](int i) {
             // The remainders spread the boxes the same way on each run: index 1 lands at 263, 401
             // and index 4 at 372, 364. Staying below 680 and 1240 keeps a 30 px box fully on the
             // screen.
             return Vec2{static_cast<float>((i * 263) % 680), static_cast<float>((i * 401) % 1240)};
         },
         false},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        DrawList a;
        a.screenSize = {720, 1280};
        for (int i = 0; i < layout.count; ++i) {
            Vec2 at = layout.place(i);
            a.cmds.push_back(Box(at.x, at.y, 30, 30, i));
        }
        DrawList b = a;
        // Changing the colour of every command marks them all without moving anything, so the
        // bounds taken from the old list below hold for the new one too.
        for (DrawCmd& c : b.cmds)
            c.color.g = 0.25f;
        DrawDiff diff;
        DrawDiff::Result r = diff.Compare(a, b);
        if (layout.partial) {
            EXPECT_EQ(r, DrawDiff::Result::Partial);
        } else {
            // Scattered marks may be answered with a few rectangles or with the whole screen; only
            // missing the change would be wrong.
            EXPECT_NE(r, DrawDiff::Result::Same);
        }
        EXPECT_LE(diff.Rects().size(), static_cast<std::size_t>(DrawDiff::MaxRects));
        ExpectApart(diff.Rects());
        for (const DrawCmd& c : a.cmds) {
            bool covered = false;
            // Bounds gives the command's area without the margin, so the margin is added here and
            // the result cut to the screen, as in the table test.
            for (const Rect& rect : diff.Rects())
                covered = covered || Inside(Grown(DrawDiff::Bounds(c)).Intersect({0, 0, 720, 1280}), rect);
            EXPECT_TRUE(covered);
        }
    }
}

// Without a screen size there is nothing to place rectangles in: a change is a change of everything, and no change
// is still none.
TEST(DrawDiffTest, AScreenOfNoSizeChangesWhole) {
    DrawList a = Screen();
    a.screenSize = {0, 0};
    DrawList b = a;
    DrawDiff diff;
    // Equal lists have to be recognised before the missing size decides anything, or a screen
    // without size would be drawn again on each comparison.
    EXPECT_EQ(diff.Compare(a, b), DrawDiff::Result::Same);
    b.cmds[3].color.a = 0.5f;
    EXPECT_EQ(diff.Compare(a, b), DrawDiff::Result::Whole);
}

// A kept frame compares like the list it was kept from, and keeps its storage when a frame is shorter.
TEST(DrawDiffTest, KeptFrameStandsForTheList) {
    DrawDiff diff;
    KeptFrame kept;
    DrawList now = Screen();
    EXPECT_EQ(diff.Compare(kept, now), DrawDiff::Result::Whole) << "nothing kept yet";
    kept.Keep(now);
    EXPECT_EQ(diff.Compare(kept, now), DrawDiff::Result::Same);

    DrawList shorter = Screen();
    // Keeps the background and the first four boxes. The 16 missing boxes leave places to draw
    // again, but the unchanged background keeps the answer partial.
    shorter.cmds.resize(5);
    EXPECT_EQ(diff.Compare(kept, shorter), DrawDiff::Result::Partial);
    kept.Keep(shorter);
    // Commands left in storage from the longer frame must not show: the count has to be 5, and the
    // comparison that follows must find no leftover boxes.
    EXPECT_EQ(kept.Cmds().size(), 5u);
    EXPECT_EQ(diff.Compare(kept, shorter), DrawDiff::Result::Same);
    // The reverse of the shortening: the 16 boxes now count as added, which shows that the kept
    // frame really is the shorter one.
    EXPECT_EQ(diff.Compare(kept, now), DrawDiff::Result::Partial);

    // Back to the state before the first Keep: even the list that compared as the same a moment
    // ago now needs the whole screen.
    kept.Forget();
    EXPECT_EQ(diff.Compare(kept, shorter), DrawDiff::Result::Whole);
}

} // namespace
} // namespace Engine
