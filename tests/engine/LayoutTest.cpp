// UI rects (anchors, pivot, derived values, screen round trips) and layout groups.
#include "CanvasTestSupport.h"

#include "engine/canvas/ColumnLayout.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/GridLayout.h"
#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/RowLayout.h"

#include <map>

namespace Engine::Testing {
namespace {

class LayoutTest : public CanvasFixture {
protected:
    // A 400 x 300 parent rect, pivot in the middle, at the origin of a plain node.
    UiRect* Parent() {
        Node* n = scene->CreateNode("parent");
        UiRect* r = n->Add<UiRect>();
        r->SetSizeOffset({400, 300});
        return r;
    }
};

TEST_F(LayoutTest, AnchorsPivotAndPositionGiveSizeAndPlace) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, sizeOffset;
        Vec2 size, localPos;
    };
    // Parent: 400 x 300, its rect from (-200, -150) to (200, 150).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {100, 50}, {0, 0}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {-190, -130}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {80, 40}, {80, 40}, {195, 145}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {380, 290}, {0, 0}},
        {"horizontal band", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {10, 0}, {-20, 40}, {380, 40}, {-190, 0}},
        {"bottom quarter", {0, 0}, {1, 0.25f}, {0.5f, 0}, {0, 0}, {0, 0}, {400, 75}, {0, -150}},
        {"pivot at the span's right edge", {0.25f, 0}, {0.75f, 1}, {1, 0}, {0, 5}, {0, -10}, {200, 290}, {100, -145}},
    };
    UiRect* parent = Parent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRect* r = AddRect(parent->GetNode(), c.name, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.sizeOffset);
        ExpectNear(r->Size(), c.size);
        ExpectNear(r->GetNode()->LocalPosition().XY(), c.localPos);
        Rect lr = r->LocalRect();
        ExpectNear(lr.Min(), -(c.pivot * c.size));
        // World corners: the rect's bottom-left corner is the pivot minus pivot x size.
        Vec3 corners[4];
        r->WorldCorners(corners);
        ExpectNear(corners[0].XY(), c.localPos - c.pivot * c.size);
        ExpectNear(corners[2].XY(), c.localPos + (Vec2{1, 1} - c.pivot) * c.size);
    }
}

TEST_F(LayoutTest, SizeAndEdgeSettersKeepAnchors) {
    UiRect* parent = Parent();
    UiRect* band = AddRect(parent->GetNode(), "band", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 60});
    band->SetSize({300, 80});
    EXPECT_EQ(band->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(band->AnchorMax(), (Vec2{1, 0}));
    ExpectNear(band->SizeOffset(), {-100, 80});
    ExpectNear(band->Size(), {300, 80});
    ExpectNear(band->AnchorPos(), {0, 10});

    // Edge offsets: 10 px from the left, 20 from the bottom, 30 in from the right, 40 from the top.
    UiRect* inset = AddRect(parent->GetNode(), "inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inset->SetEdgeOffsets({10, 20}, {-30, -40});
    ExpectNear(inset->Size(), {360, 240});
    ExpectNear(inset->EdgeOffsetMin(), {10, 20});
    ExpectNear(inset->EdgeOffsetMax(), {-30, -40});
    Vec3 corners[4];
    inset->WorldCorners(corners);
    ExpectNear(corners[0].XY(), {-190, -130});
    ExpectNear(corners[2].XY(), {170, 110});
}

TEST_F(LayoutTest, ChangesBelowFollowAParentAtOnce) {
    UiRect* parent = Parent();
    UiRect* panel = AddRect(parent->GetNode(), "panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    UiRect* badge = AddRect(panel->GetNode(), "badge", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    ExpectNear(badge->GetNode()->WorldPosition().XY(), {180, 130});

    // No layout phase in between: the grandchild's world position follows the new size at once.
    parent->SetSize({600, 500});
    ExpectNear(panel->Size(), {560, 460});
    ExpectNear(badge->GetNode()->WorldPosition().XY(), {280, 230});
    parent->SetPivot({0, 0});
    ExpectNear(badge->GetNode()->WorldPosition().XY(), {580, 480});

    // Moving under another parent takes that parent's size.
    Node* other = scene->CreateNode("other");
    other->Add<UiRect>()->SetSizeOffset({100, 100});
    other->SetLocalPosition({1000, 0, 0});
    panel->GetNode()->SetParent(other, false);
    ExpectNear(panel->Size(), {60, 60});
    ExpectNear(badge->GetNode()->WorldPosition().XY(), {1030, 30});
}

// Writes designer values the way the template loader does, by field name.
struct FieldWriter {
    std::map<std::string, Vec2> vec2;
    std::map<std::string, Vec3> vec3;
    std::map<std::string, float> floats;
    std::vector<std::string> seen;
    void operator()(const char* name, Vec2& v) {
        seen.push_back(name);
        if (auto it = vec2.find(name); it != vec2.end()) v = it->second;
    }
    void operator()(const char* name, Vec3& v) {
        seen.push_back(name);
        if (auto it = vec3.find(name); it != vec3.end()) v = it->second;
    }
    void operator()(const char* name, float& v) {
        seen.push_back(name);
        if (auto it = floats.find(name); it != floats.end()) v = it->second;
    }
};

TEST_F(LayoutTest, TemplateKeysLoadIntoTheRectAndItsNode) {
    UiRect* parent = Parent();
    UiRect* r = parent->GetNode()->CreateChild("loaded")->Add<UiRect>();
    FieldWriter w;
    w.vec2 = {
        {"anchorMin", {1, 0}}, {"anchorMax", {1, 0}}, {"pivot", {1, 0}}, {"pos", {-10, 10}}, {"sizeOffset", {50, 20}}};
    w.vec3 = {{"rot", {0, 0, 90}}, {"scale", {2, 2, 1}}};
    w.floats = {{"z", -5}};
    r->Fields(w);
    r->OnFieldsLoaded();
    EXPECT_EQ(w.seen,
              (std::vector<std::string>{"anchorMin", "anchorMax", "pivot", "pos", "sizeOffset", "z", "rot", "scale"}));
    Node* n = r->GetNode();
    EXPECT_EQ(n->LocalPosition(), (Vec3{190, -140, -5}));
    EXPECT_EQ(n->LocalEuler(), (Vec3{0, 0, 90}));
    EXPECT_EQ(n->LocalScale(), (Vec3{2, 2, 1}));
    ExpectNear(r->Size(), {50, 20});

    // Saving reads the node's current transform back.
    n->SetLocalScale({3, 3, 1});
    FieldWriter reader;
    r->Fields(reader);
    Vec3 saved;
    struct Grab {
        Vec3& out;
        void operator()(const char* name, Vec3& v) {
            if (std::string(name) == "scale") out = v;
        }
        void operator()(const char*, Vec2&) {}
        void operator()(const char*, float&) {}
    } grab{saved};
    r->Fields(grab);
    EXPECT_EQ(saved, (Vec3{3, 3, 1}));
}

TEST_F(LayoutTest, ScreenAndLocalRoundTrip) {
    // A screen canvas (world = screen px) with a turned and stretched rect, and a camera canvas
    // scaled 1.5 x by its scaler (a 480 wide design on the 720 px wide screen).
    Canvas* screenCanvas = ScreenCanvas("screen");
    UiRect* a = AddBox(screenCanvas->GetNode(), "a", {100, -200}, {300, 120});
    a->GetNode()->SetLocalEuler({0, 0, 30});
    a->GetNode()->SetLocalScale({1.5f, 0.5f, 1});

    Camera* cam = MakeCamera("ui-camera", {50, -20, -100}, 6.4f, 10);
    Node* cn = scene->CreateNode("camera-canvas");
    Canvas* camCanvas = cn->Add<Canvas>();
    cn->Add<DesignScaler>()->SetReferenceSize({480, 1280});
    camCanvas->SetCamera(cam);
    UiRect* b = AddRect(cn, "b", {0, 1}, {0, 1}, {0, 1}, {40, -60}, {200, 100});
    ExpectNear(cn->Get<UiRect>()->Size(), {480, 1280 / 1.5f}, 0.01f);

    for (UiRect* r : {a, b}) {
        for (Vec2 local : {Vec2{0, 0}, Vec2{-50, 30}, Vec2{120, -45}}) {
            Vec2 screen = r->LocalToScreen(local);
            Vec2 back;
            ASSERT_TRUE(r->ScreenToLocal(screen, back));
            ExpectNear(back, local, 0.01f);
        }
    }
    // The camera canvas covers the whole screen: b's top-left corner sits 40 x 1.5 px in from the
    // left and 60 x 1.5 px down from the top.
    ExpectNear(b->LocalToScreen(b->LocalRect().Min() + Vec2{0, 100}), {60, 1280 - 90}, 0.05f);

    // A collapsed rect cannot be hit from the screen.
    a->GetNode()->SetLocalScale({0, 1, 1});
    Vec2 out;
    EXPECT_FALSE(a->ScreenToLocal({360, 640}, out));
}

class GroupTest : public LayoutTest {
protected:
    UiRect* Group(Vec2 size) {
        Node* n = ScreenCanvas()->GetNode()->CreateChild("group");
        UiRect* r = n->Add<UiRect>();
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivot({0, 1});
        r->SetSizeOffset(size);
        return r;
    }
    // Top-left corner of a child, relative to the group's top-left, y down.
    static Vec2 TopLeft(const UiRect* group, const UiRect* child) {
        Vec3 corners[4];
        child->WorldCorners(corners);
        Vec3 gc[4];
        group->WorldCorners(gc);
        return {corners[3].x - gc[3].x, gc[3].y - corners[3].y};
    }
};

TEST_F(GroupTest, RowPlacesChildrenWithPaddingSpacingAndAlignment) {
    UiRect* g = Group({500, 100});
    auto* row = g->GetNode()->Add<RowLayout>();
    row->SetPadding(10, 20, 5, 15);
    row->SetSpacing(8);
    row->SetAlignment(Align::MiddleRight);
    UiRect* a = AddBox(g->GetNode(), "a", {0, 0}, {100, 40});
    UiRect* hidden = AddBox(g->GetNode(), "hidden", {0, 0}, {999, 40});
    hidden->GetNode()->SetActive(false);
    UiRect* b = AddBox(g->GetNode(), "b", {0, 0}, {50, 60});
    UiRect* ignored = AddBox(g->GetNode(), "ignored", {7, 7}, {999, 40});
    ignored->GetNode()->Add<LayoutHint>()->ignore = true;
    row->Arrange();
    // Room: 470 x 80 starting at (10, 5). Children total 158, aligned right: start at 10 + 312.
    ExpectNear(TopLeft(g, a), {322, 5 + 20});
    ExpectNear(TopLeft(g, b), {430, 5 + 10});
    ExpectNear(ignored->AnchorPos(), {7, 7});
    EXPECT_FALSE(row->Arrange()) << "a second pass changes nothing";

    // Control size and expand: the room is shared out and filled across.
    row->SetControlSize(true, true);
    row->SetExpand(true, true);
    row->Arrange();
    ExpectNear(a->Size(), {231, 80});
    ExpectNear(b->Size(), {231, 80});
    ExpectNear(TopLeft(g, b), {10 + 231 + 8, 5});
}

TEST_F(GroupTest, ColumnWithPreferredSizesAndFitContent) {
    UiRect* g = Group({200, 50});
    auto* col = g->GetNode()->Add<ColumnLayout>();
    col->SetPadding(4, 4, 6, 6);
    col->SetSpacing(10);
    col->SetControlSize(true, true);
    col->SetExpand(true, false);
    col->SetFitContent(true);
    UiRect* a = AddBox(g->GetNode(), "a", {0, 0}, {10, 30});
    UiRect* b = AddBox(g->GetNode(), "b", {0, 0}, {10, 10});
    b->GetNode()->Add<LayoutHint>()->preferredHeight = 70;
    col->Arrange();
    ExpectNear(a->Size(), {192, 30});
    ExpectNear(b->Size(), {192, 70});
    ExpectNear(TopLeft(g, a), {4, 6});
    ExpectNear(TopLeft(g, b), {4, 46});
    ExpectNear(g->Size(), {200, 6 + 30 + 10 + 70 + 6});

    // A disabled group leaves its children alone; the layout phase runs enabled ones.
    col->SetEnabled(false);
    b->SetSize({10, 10});
    ctx.canvases->Layout();
    ExpectNear(b->Size(), {10, 10});
    col->SetEnabled(true);
    ctx.canvases->Layout();
    ExpectNear(b->Size(), {192, 70});
    // ForceLayout runs the groups at once, outside the layout phase.
    b->SetSize({10, 10});
    g->GetNode()->Parent()->Get<Canvas>()->ForceLayout();
    ExpectNear(b->Size(), {192, 70});
}

TEST_F(GroupTest, GridFillsFromItsStartCorner) {
    struct Case {
        const char* name;
        GridCorner corner;
        GridAxis axis;
        GridConstraint constraint;
        int count;
        std::vector<Vec2> cells; // (column, row) of children 0..4
    };
    const Case cases[] = {
        {"flexible, row by row",
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         GridConstraint::Flexible,
         0,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {"two columns from the top right",
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         GridConstraint::FixedColumns,
         2,
         {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}}},
        {"two rows, column by column, from the bottom left",
         GridCorner::LowerLeft,
         GridAxis::Vertical,
         GridConstraint::FixedRows,
         2,
         {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiRect* g = Group({340, 400});
        auto* grid = g->GetNode()->Add<GridLayout>();
        grid->SetCellSize({100, 50});
        grid->SetSpacing({10, 5});
        grid->SetPadding(5, 5, 5, 5);
        grid->SetStart(c.corner, c.axis);
        grid->SetConstraint(c.constraint, c.count);
        std::vector<UiRect*> kids;
        for (int i = 0; i < 5; ++i)
            kids.push_back(AddBox(g->GetNode(), "c" + std::to_string(i), {0, 0}, {1, 1}));
        grid->Arrange();
        for (int i = 0; i < 5; ++i) {
            ExpectNear(kids[static_cast<std::size_t>(i)]->Size(), {100, 50});
            Vec2 cell = c.cells[static_cast<std::size_t>(i)];
            ExpectNear(TopLeft(g, kids[static_cast<std::size_t>(i)]), {5 + cell.x * 110, 5 + cell.y * 55});
        }
        g->GetNode()->Destroy();
        ctx.runner->Flush();
    }
}

// A centred grid of three columns with fewer children than that: the short row is as wide as its cells, in the
// middle (a lone award on the awards screen), and so is a short column of a grid of fixed rows.
TEST_F(GroupTest, AShortRowOfACentredGridSitsInTheMiddle) {
    for (GridConstraint constraint : {GridConstraint::FixedColumns, GridConstraint::FixedRows}) {
        SCOPED_TRACE(static_cast<int>(constraint));
        UiRect* g = Group({340, 340});
        auto* grid = g->GetNode()->Add<GridLayout>();
        grid->SetCellSize({100, 100});
        grid->SetSpacing({10, 10});
        grid->SetAlignment(Align::MiddleCenter);
        grid->SetConstraint(constraint, 3);
        UiRect* lone = AddBox(g->GetNode(), "lone", {0, 0}, {1, 1});
        grid->Arrange();
        ExpectNear(TopLeft(g, lone), {120, 120});
        g->GetNode()->Destroy();
        ctx.runner->Flush();
    }
}

} // namespace
} // namespace Engine::Testing
