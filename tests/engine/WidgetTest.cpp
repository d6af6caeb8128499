// Widgets: buttons, toggles, sliders, scroll views, text inputs, and how images draw.
#include "CanvasTestSupport.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/TextInput.h"
#include "engine/canvas/TextureImage.h"
#include "engine/canvas/Toggle.h"
#include "engine/io/Assets.h"

#include <cmath>

namespace Engine::Testing {
namespace {

// Gives the widget tests a canvas and boxes centred at (360, 640), so the positions in the tests
// are screen positions around that point. Buttons, toggles, sliders and scroll drags are driven by
// calling their handlers directly, which leaves out hit testing; typing and the presses that stop
// a scroll or end an edit go through whole input frames; images are checked in the draw list.
class WidgetTest : public CanvasFixture {
protected:
    WidgetTest() { canvas = ScreenCanvas(); }
    // A rect centred on the screen (360, 640).
    Node* Box(const std::string& name, Vec2 size) { return AddBox(canvas->GetNode(), name, {0, 0}, size)->GetNode(); }
    // pressPos equals pos even in drag events, so a widget cannot learn from these two how far the
    // pointer has come.
    static PointerEvent At(Vec2 pos) {
        PointerEvent e;
        e.pos = pos;
        e.pressPos = pos;
        return e;
    }
    Canvas* canvas = nullptr;
};

TEST_F(WidgetTest, ButtonTapsWhileInteractableAndTints) {
    Node* n = Box("button", {100, 100});
    Image* img = n->Add<Image>();
    Button* b = n->Add<Button>();
    int taps = 0;
    Lifetime owner;
    auto sub = b->onTap.Connect(owner, [&] { ++taps; });

    b->OnPress(At({360, 640}));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(img->Tint(), (Color{0.78f, 0.78f, 0.78f, 1}));
    b->OnRelease(At({360, 640}));
    b->OnTap(At({360, 640}));
    EXPECT_EQ(img->Tint(), Color::White());
    EXPECT_EQ(taps, 1);

    b->SetInteractive(false);
    b->OnPress(At({360, 640}));
    b->OnTap(At({360, 640}));
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(img->Tint().a, 0.5f);
    EXPECT_EQ(taps, 1);

    // A fade group above can switch interaction off; one that ignores its parents switches it back.
    b->SetInteractive(true);
    // This group sits on the canvas node, above the button. The button's own flag is on again, yet
    // the tap is lost.
    canvas->GetNode()->Add<FadeGroup>()->SetInteractive(false);
    b->OnTap(At({360, 640}));
    EXPECT_EQ(taps, 1);
    n->Add<FadeGroup>()->SetIgnoreParent(true);
    b->OnTap(At({360, 640}));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(b->Handles() & PointerDrag, 0u) << "drags go on to a scroll view above";
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckmark) {
    Node* n = Box("toggle", {50, 50});
    Node* check = AddBox(n, "check", {0, 0}, {20, 20})->GetNode();
    Toggle* t = n->Add<Toggle>();
    // The mark takes on the toggle's state at once: off, so the node is hidden before any tap.
    t->SetCheckmark(check);
    EXPECT_FALSE(check->IsActiveSelf());
    std::vector<bool> changes;
    Lifetime owner;
    auto sub = t->onChanged.Connect(owner, [&](bool on) { changes.push_back(on); });
    t->OnTap(At({360, 640}));
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->IsActiveSelf());
    // The second argument keeps the change silent: the checkmark follows, but no event is sent.
    t->SetOn(false, false);
    EXPECT_FALSE(check->IsActiveSelf());
    t->SetInteractive(false);
    t->OnTap(At({360, 640}));
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(WidgetTest, SliderFollowsThePointer) {
    // 200 wide: x 260..460.
    Node* n = Box("slider", {200, 20});
    UiRect* fill = AddRect(n, "fill", {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    UiRect* handle = AddRect(n, "handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {10, 0});
    Slider* s = n->Add<Slider>();
    s->SetRange(0, 10);
    s->SetWholeNumbers(true);
    s->SetFill(fill);
    s->SetHandle(handle);
    std::vector<float> values;
    Lifetime owner;
    auto sub = s->onChanged.Connect(owner, [&](float v) { values.push_back(v); });

    s->OnPress(At({260 + 150, 640})); // 7.5 rounds to 8
    EXPECT_EQ(s->Value(), 8);
    // Fill and handle stand at the rounded value, 8 of 10, not at the pointer's 0.75. For the
    // handle that is 0.8 * 200 = 160 from the left end.
    EXPECT_EQ(fill->AnchorMax(), (Vec2{0.8f, 1}));
    ExpectNear(handle->GetNode()->WorldPosition().XY(), {260 + 160, 640});
    // 152 / 200 * 10 = 7.6 rounds to 8 as well. The pointer is 50 units above the slider by now,
    // but only its x counts.
    s->OnDragMove(At({260 + 152, 700})); // still 8: no event
    s->OnDragMove(At({1000, 640}));      // past the end: the maximum
    EXPECT_EQ(s->Value(), 10);
    EXPECT_EQ(values, (std::vector<float>{8, 10}));

    s->SetDirection(SliderDirection::RightToLeft);
    // Measured from the right, x 310 is 150 of 200 along: 7.5, rounded to 8 again. The fill now
    // grows from the right edge, so its lower anchor moves, to 1 - 0.8 = 0.2.
    s->OnPress(At({260 + 50, 640}));
    EXPECT_EQ(s->Value(), 8);
    ExpectNear(fill->AnchorMin(), {0.2f, 0}, 1e-6f);
}

// A scroll view whose content is three times as high as its viewport, which leaves 600 - 200 = 400
// units to scroll. The reported fractions are collected in changes.
class ScrollTest : public WidgetTest {
protected:
    ScrollTest() {
        // A 200 x 200 viewport (y 540..740) over 600 units of content, top-aligned.
        Node* n = Box("scroll", {200, 200});
        view = n->Add<ScrollView>();
        content = AddRect(n, "content", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 600});
        view->SetContent(content);
        subscription = view->onChanged.Connect(owner, [this](Vec2 f) { changes.push_back(f); });
    }
    // A whole drag with no frame between its calls, so neither inertia nor the elastic pull gets
    // time to act. A positive dy moves the pointer up and the content with it, which shows what
    // lies further down.
    void DragBy(float dy) {
        view->BeginDrag(At({360, 640}));
        view->Drag(At({360, 640 + dy}));
        view->EndDrag(At({360, 640 + dy}));
    }
    // How far the content has moved up: 0 at the top, 400 at the bottom, negative when it is
    // pulled down past the top.
    float Top() const { return content->AnchorPos().y; }

    ScrollView* view = nullptr;
    UiRect* content = nullptr;
    Lifetime owner;
    Subscription subscription;
    std::vector<Vec2> changes;
};

TEST_F(ScrollTest, DraggingScrollsWithinTheContent) {
    EXPECT_NEAR(view->ScrollFraction().y, 1, 1e-5f);
    DragBy(100);
    EXPECT_NEAR(Top(), 100, 1e-3f);
    // Fractions count from the bottom: 100 of 400 units down leaves 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(view->ScrollFraction().y, 0.75f, 1e-5f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 0.75f, 1e-5f);
    // Horizontal scrolling is off: sideways drags do nothing.
    view->BeginDrag(At({360, 640}));
    view->Drag(At({300, 640}));
    view->EndDrag(At({300, 640}));
    EXPECT_NEAR(content->AnchorPos().x, 0, 1e-5f);

    view->SetScrollFraction({0, 0});
    EXPECT_NEAR(Top(), 400, 1e-3f);
    // Clamped: no overshoot past the bottom.
    view->SetMovement(ScrollMovement::Clamped);
    DragBy(300);
    EXPECT_NEAR(Top(), 400, 1e-3f);
    // The wheel away from the user shows what is above.
    PointerEvent wheel = At({360, 640});
    wheel.wheel = 1;
    view->OnWheel(wheel);
    EXPECT_NEAR(Top(), 360, 1e-3f);
}

TEST_F(ScrollTest, ElasticOvershootSpringsBack) {
    view->SetMovement(ScrollMovement::Elastic);
    DragBy(-100); // pull down past the top
    float overshoot = -Top();
    // Past the edge the content follows the pull only in part: more than 10 units, but less than
    // the pointer's 100.
    EXPECT_GT(overshoot, 10);
    EXPECT_LT(overshoot, 100);
    for (int i = 0; i < 90; ++i)
        InputFrame(nullptr);
    EXPECT_NEAR(Top(), 0, 0.5f);
    EXPECT_NEAR(view->Velocity().y, 0, 1e-3f);
}

TEST_F(ScrollTest, InertiaSlowsDownAndAPressStopsIt) {
    view->SetScrollFraction({0, 0.5f});
    const float start = Top();
    view->SetVelocity({0, 600});
    InputFrame(nullptr);
    InputFrame(nullptr);
    float moved = Top() - start;
    // At a steady 600 the two frames would give 10 + 10 = 20 units; the slowing takes off some of
    // that, but less than 5.
    EXPECT_GT(moved, 15);
    EXPECT_LT(moved, 20) << "slower than the first 20 units of two frames at 600";
    EXPECT_LT(view->Velocity().y, 600);
    // A press inside the viewport stops it where it is.
    InputFrame([](Engine::InputFrame& f) { f.pointers.push_back({RawPointer::Kind::Down, 0, {360, 700}}); });
    float stopped = Top();
    EXPECT_EQ(view->Velocity().y, 0);
    InputFrame(nullptr);
    EXPECT_EQ(Top(), stopped);
    // A press outside does not.
    view->SetVelocity({0, 600});
    InputFrame([](Engine::InputFrame& f) { f.pointers.push_back({RawPointer::Kind::Down, 0, {10, 10}}); });
    EXPECT_GT(view->Velocity().y, 0);
}

// A text field and its label on one node, with the text of each finished edit collected in ended.
class TextInputTest : public WidgetTest {
protected:
    TextInputTest() {
        Node* n = Box("field", {300, 60});
        label = n->Add<Label>();
        field = n->Add<TextInput>();
        field->SetPlaceholder("Name");
        subscription = field->onEditEnd.Connect(owner, [this](const std::string& t) { ended.push_back(t); });
    }
    void Type(const std::string& text, std::vector<Key> keys = {}, std::vector<Key> released = {}) {
        InputFrame([&](Engine::InputFrame& f) {
            f.text = text;
            f.keysDown = keys;
            f.keysUp = released;
        });
    }
    Label* label = nullptr;
    TextInput* field = nullptr;
    Lifetime owner;
    Subscription subscription;
    std::vector<std::string> ended;
};

TEST_F(TextInputTest, TypingFiltersAndLimits) {
    EXPECT_EQ(label->Text(), "Name");
    EXPECT_EQ(label->Tint().a, 0.5f);
    field->SetContentType(InputContent::Integer);
    field->SetLimit(4);
    field->Focus();
    EXPECT_TRUE(ctx.canvases->KeyboardCaptured());
    // The letter and the dot are dropped, which leaves -12. Of the next 34 only the 3 still fits,
    // as the limit of four counts the minus sign.
    Type("-1a2.");
    Type("34");
    EXPECT_EQ(field->Text(), "-123");
    EXPECT_EQ(label->Text(), "-123|");
    Type("", {Key::Backspace});
    EXPECT_EQ(field->Text(), "-12");
    // In a single-line field Enter ends the edit: the text is reported, the caret goes and the
    // keyboard is free at once.
    Type("", {Key::Enter});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));
    EXPECT_EQ(label->Text(), "-12");
    EXPECT_FALSE(ctx.canvases->KeyboardCaptured());

    field->SetContentType(InputContent::Decimal);
    // 0 lifts the limit: the text below grows past the four characters allowed before.
    field->SetLimit(0);
    field->SetText("");
    field->Focus();
    Type("1.5.2x");
    EXPECT_EQ(field->Text(), "1.52");
    // Changed in the middle of an edit: the text so far stays, and only new input goes by the new
    // rule.
    field->SetContentType(InputContent::Standard);
    Type("中文<b>");
    EXPECT_EQ(field->Text(), "1.52中文<b>");
    EXPECT_FALSE(label->Settings().rich) << "typed tags show as typed";
}

TEST_F(TextInputTest, EscapeEndsTheEditAndIsNoBackKey) {
    field->Focus();
    Type("abc");
    // Escape ends the edit with an event, as Enter does, but the keyboard stays captured until the
    // key comes up, so the same press does not count as Back as well.
    Type("", {Key::Escape});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(field->Text(), "abc") << "the typed text is kept";
    EXPECT_TRUE(ctx.canvases->KeyboardCaptured()) << "until Escape is released";
    Type("", {}, {Key::Escape});
    EXPECT_FALSE(ctx.canvases->KeyboardCaptured());
}

TEST_F(TextInputTest, APressElsewhereOrAnotherFieldEndsTheEdit) {
    field->SetSingleLine(false);
    field->Focus();
    // With several lines allowed, Enter adds a line break after the text of its frame and the edit
    // goes on.
    Type("a", {Key::Enter});
    Type("b");
    EXPECT_EQ(field->Text(), "a\nb");
    EXPECT_TRUE(field->IsFocused());
    // A press on the field itself keeps editing; one elsewhere ends it.
    InputFrame([](Engine::InputFrame& f) { f.pointers.push_back({RawPointer::Kind::Down, 0, {360, 640}}); });
    EXPECT_TRUE(field->IsFocused());
    InputFrame([](Engine::InputFrame& f) { f.pointers.push_back({RawPointer::Kind::Down, 0, {10, 10}}); });
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.size(), 1u);

    Node* other = Box("other", {100, 40});
    other->Add<Label>();
    TextInput* second = other->Add<TextInput>();
    field->Focus();
    // Only one field holds the focus, so taking it ends the first field's edit. ended listens to
    // that field alone and gets its second entry.
    second->Focus();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ctx.canvases->FocusedInput(), second);
    EXPECT_EQ(ended.size(), 2u);
}

// An image of 100 x 50 with a 30 x 30 sprite. The borders are 10 on every side, so each slice is a
// third of the picture.
class ImageTest : public WidgetTest {
protected:
    ImageTest() {
        SpriteAsset sp;
        sp.name = "panel";
        sp.size = {30, 30};
        sp.border[0] = sp.border[1] = sp.border[2] = sp.border[3] = 10;
        sprite = ctx.assets->AddSprite(sp);
        // 100 x 50 in the middle of the screen: x 310..410, y 615..665.
        image = Box("image", {100, 50})->Add<Image>();
        image->SetSpriteId(sprite);
    }
    DrawList Drawn() { return Draw(*canvas, AnyCamera()); }
    // Adds up the triangles, three vertices each. The absolute value makes the winding irrelevant,
    // and triangles that overlap count twice, so an overlap would show as too large an area.
    static float Area(const DrawCmd& c) {
        float a = 0;
        for (std::size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
            Vec2 p = c.vertices[i].pos, q = c.vertices[i + 1].pos, r = c.vertices[i + 2].pos;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    int sprite = -1;
    Image* image = nullptr;
};

TEST_F(ImageTest, LinearFillsCutQuadAndUv) {
    image->SetType(ImageType::Filled);
    image->SetFill(0.25f);
    image->SetFillOrigin(1); // from the right
    DrawList list = Drawn();
    ASSERT_EQ(list.cmds.size(), 1u);
    // A quarter of 100 units, cut from the right, is x 385 to 410, and the picture is cut to its
    // last quarter to match.
    ExpectNear(list.cmds[0].quad[0], {385, 615});
    ExpectNear(list.cmds[0].quad[2], {410, 665});
    EXPECT_EQ(list.cmds[0].uv, (Rect{0.75f, 0, 0.25f, 1}));
    EXPECT_EQ(list.cmds[0].sprite, sprite);

    image->SetFillMethod(FillMethod::Vertical);
    image->SetFill(0.4f);
    image->SetFillOrigin(0); // from the bottom; uv v runs down from the top
    list = Drawn();
    // 0.4 of 50 is 20 units, y 615 to 635. The lowest 0.4 of the picture starts at v = 1 - 0.4 =
    // 0.6.
    ExpectNear(list.cmds[0].quad[0], {310, 615});
    ExpectNear(list.cmds[0].quad[2], {410, 635});
    EXPECT_NEAR(list.cmds[0].uv.y, 0.6f, 1e-6f);
    EXPECT_NEAR(list.cmds[0].uv.h, 0.4f, 1e-6f);

    image->SetFill(0);
    EXPECT_TRUE(Drawn().cmds.empty());
    image->SetFill(1.5f);
    EXPECT_EQ(Drawn().cmds[0].uv, (Rect{0, 0, 1, 1}));
}

TEST_F(ImageTest, AGreyMaterialGreysEveryPiece) {
    image->SetType(ImageType::Sliced);
    image->SetMaterial("UIDeColorMat");
    DrawList list = Drawn();
    ASSERT_EQ(list.cmds.size(), 9u);
    for (const auto& c : list.cmds)
        EXPECT_EQ(c.effect, DrawEffect::Grey);
    image->SetMaterial("");
    EXPECT_EQ(Drawn().cmds[0].effect, DrawEffect::None);
    logs.Clear();
    image->SetMaterial("NoSuchMaterial");
    EXPECT_TRUE(logs.Contains("NoSuchMaterial", LogLevel::Error));
    EXPECT_EQ(Drawn().cmds[0].effect, DrawEffect::None);
}

TEST_F(ImageTest, RadialFillSweepsFromItsOrigin) {
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    struct Case {
        float fill;
        int origin;
        bool clockwise;
        Vec2 firstEdge; // where the sweep starts
    };
    // Origins 0 to 3 are the middles of the bottom, right, top and left edges. The direction does
    // not change where the sweep starts.
    const Case cases[] = {
        {0.125f, 0, true, {360, 615}},  {0.25f, 0, false, {360, 615}}, {0.5f, 1, true, {410, 640}},
        {0.875f, 2, false, {360, 665}}, {0.5f, 3, true, {310, 640}},
    };
    // In the first case an eighth is the triangle from the centre to the bottom middle to a bottom
    // corner: 50 * 25 / 2 = 625 = 0.125 * 5000, although that corner of a 100 x 50 rect does not
    // lie at 45 degrees.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fill << " from " << c.origin << (c.clockwise ? " clockwise" : ""));
        image->SetFill(c.fill);
        image->SetFillOrigin(c.origin);
        image->SetClockwise(c.clockwise);
        DrawList list = Drawn();
        ASSERT_EQ(list.cmds.size(), 1u);
        const DrawCmd& cmd = list.cmds[0];
        EXPECT_EQ(cmd.kind, DrawKind::Geometry);
        // At fills that end on a corner the swept share of the rect is exactly the fill.
        EXPECT_NEAR(Area(cmd), c.fill * 5000, 0.5f);
        ExpectNear(cmd.vertices[0].pos, {360, 640});
        ExpectNear(cmd.vertices[1].pos, c.firstEdge);
    }
    // A quarter clockwise from the bottom runs through the bottom-left corner.
    image->SetFill(0.25f);
    image->SetFillOrigin(0);
    image->SetClockwise(true);
    DrawList list = Drawn();
    // Two triangles, because the corner needs a vertex of its own: a straight edge from (360, 615)
    // to (310, 640) would cut it off.
    ASSERT_EQ(list.cmds[0].vertices.size(), 6u);
    ExpectNear(list.cmds[0].vertices[2].pos, {310, 615});
    ExpectNear(list.cmds[0].vertices[5].pos, {310, 640});
}

TEST_F(ImageTest, SlicedKeepsBordersAndFitToSpriteSizes) {
    image->SetType(ImageType::Sliced);
    DrawList list = Drawn();
    ASSERT_EQ(list.cmds.size(), 9u);
    // Bottom-left corner piece: 10 x 10, the picture's bottom-left third (v runs down).
    ExpectNear(list.cmds[0].quad[0], {310, 615});
    ExpectNear(list.cmds[0].quad[2], {320, 625});
    EXPECT_NEAR(list.cmds[0].uv.x, 0, 1e-6f);
    EXPECT_NEAR(list.cmds[0].uv.y, 2.f / 3, 1e-6f);
    EXPECT_NEAR(list.cmds[0].uv.w, 1.f / 3, 1e-6f);
    // The middle stretches.
    ExpectNear(list.cmds[4].quad[0], {320, 625});
    ExpectNear(list.cmds[4].quad[2], {400, 655});
    // Narrower than both borders: they shrink together.
    image->GetRect()->SetSize({10, 50});
    list = Drawn();
    // The side borders need 20 units but have 10, so each is halved: from the left edge at 355 to
    // 360. The height of 50 has room for both, so there the border stays 10, up to 625.
    ExpectNear(list.cmds[0].quad[2], {360, 625});

    image->FitToSprite();
    ExpectNear(image->GetRect()->Size(), {30, 30});
    image->SetSprite("no-such-sprite");
    EXPECT_EQ(image->SpriteId(), -1);
    EXPECT_TRUE(logs.Contains("no sprite named \"no-such-sprite\""));
    // Without a sprite a plain colour quad is drawn.
    list = Drawn();
    // Without a sprite there are no borders to keep, so the sliced type gives one quad, not nine.
    ASSERT_EQ(list.cmds.size(), 1u);
    EXPECT_EQ(list.cmds[0].sprite, -1);
}

TEST_F(ImageTest, TextureImageUvCountsFromTheBottom) {
    TextureImage* t = Box("texture", {100, 100})->Add<TextureImage>();
    t->SetUvRect({0.25f, 0, 0.5f, 0.25f});
    // Otherwise the fixture's image would add a command of its own to the list.
    image->SetEnabled(false);
    DrawList list = Drawn();
    ASSERT_EQ(list.cmds.size(), 1u);
    // The rect is given from the bottom, but the drawn v runs from the top: 1 - 0 - 0.25 = 0.75.
    EXPECT_EQ(list.cmds[0].uv, (Rect{0.25f, 0.75f, 0.5f, 0.25f}));
}

} // namespace
} // namespace Engine::Testing
