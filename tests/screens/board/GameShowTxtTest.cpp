// The floating texts over the board: OnGameShowText puts a text at the point in its colour style, kept inside
// the screen's width by shrinking or shifting, animates it up and out in 1.8 s and pools it.
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/EngineComponents.h"
#include "engine/backend/headless/NullPlatform.h"
#include "engine/canvas/DesignScaler.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "screens/board/UIGameShowTxtView.h"
#include "testkit/EngineFixture.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UIViewRoot.h"
#include "ui/UiComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace Game::Testing {
namespace {

// Opens the floating-text screen in a small scene and checks what OnGameShowText does to it.
// Requests come in as events or through ShowText; the results are read from the widgets under the
// texts' rect, where active children are in flight and finished ones stay inactive for reuse. The
// newest text is the last child, so most checks look at Flying().back(). Time moves only when a
// test runs it, and waits of 2 s outlast the 1.8 s flight, so the next case starts with nothing in
// flight.
class GameShowTxtTest : public Engine::Testing::EngineFixture {
protected:
    GameShowTxtTest() {
        // Assigned in the constructor so that it is in place before SetUp hands over to the base
        // fixture; the templates spawned later need these component types registered.
        beforeFirstFrame = [](Engine::Context& ctx) {
            Engine::RegisterEngineComponents(*ctx.components);
            RegisterUiComponents(*ctx.components);
            RegisterGameShowTxtComponents(*ctx.components);
        };
    }
    void SetUp() override {
        EngineFixture::SetUp();
        // A key that is not in the table gives an empty string. The transparent comparator lets
        // find take the string_view without building a string first.
        UIText::SetSource([](std::string_view key) {
            static const std::map<std::string, std::string, std::less<>> texts = {
                {"CreateorGridFull", "The board is full"},
                {"InventoryWrongItem", "This item cannot be stored"},
                {"Hello", "Hi"},
                {"LevelNeed", "Reach level {0} first"},
                {"Wide", "A message far too wide to fit across the whole width of the phone screen at all"},
            };
            auto it = texts.find(key);
            return it == texts.end() ? std::string() : it->second;
        });
        Engine::Node* main = Ctx().scenes->CreateEmpty("Main")->Root();
        main->CreateChild("ResMgr")->Add<ResMgr>();
        Ctx().templates->Spawn("UI_CANVAS", main);
        // The manager is a singleton that outlives a single test, so it is reset once the new
        // canvas exists and before any screen is opened.
        UIMgr::Instance().Reset();
        StepFrames(2);
        ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameShowTxt));
        StepFrames(2);
        view = UIMgr::Instance().GetView<UIGameShowTxtView>(UIId::GameShowTxt);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->ShowTxtRect(), nullptr);
    }
    void TearDown() override {
        // The text source is global too; cleared here, it does not carry over into the next test.
        UIText::SetSource(nullptr);
        EngineFixture::TearDown();
    }

    // Keeps the order of the children, so back() is the text on top. Inactive children are
    // finished texts waiting in the pool and are left out.
    std::vector<UIGameEntityShowTxtWidget*> Flying() {
        std::vector<UIGameEntityShowTxtWidget*> out;
        Engine::Node* parent = view->ShowTxtRect()->GetNode();
        for (int i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i)->IsActiveSelf())
                if (auto* w = parent->Child(i)->Get<UIGameEntityShowTxtWidget>()) out.push_back(w);
        return out;
    }
    // The screen point whose local point in the texts' rect is (x, y).
    Engine::Vec2 ScreenAt(float x, float y) { return view->ShowTxtRect()->LocalToScreen({x, y}); }
    // The text's width as the style formats it, without any fitting.
    Engine::Vec2 NaturalSize(std::string_view key) {
        // Passing a fit value selects shifting, which leaves the size alone; without one, a text
        // at this corner would be shrunk and the measurement would be wrong.
        view->ShowText({0, 0}, UIText::Localise(key), ShowTxtStyle::Normal, true);
        const Engine::Vec2 size = Flying().back()->Rect()->Size();
        RunFor(2);
        return size;
    }

    // Borrowed from the manager. Closing the screen does not end its life:
    // EventsWhileClosedAreLost still reads it after Close.
    UIGameShowTxtView* view = nullptr;
};

// The limits are x positions in the rect's own space with 0 in the middle, so a width of 720 would
// give -360 and 360.
TEST_F(GameShowTxtTest, LimitsAreHalfTheScreenWidthEachSide) {
    const float width = view->GetNode()->Get<Engine::UiRect>()->Size().x;
    EXPECT_GT(width, 0);
    EXPECT_FLOAT_EQ(view->LeftLimit(), -width / 2);
    EXPECT_FLOAT_EQ(view->RightLimit(), width / 2);
}

// Covers both ways of fitting. A shifted text keeps its width and moves until its edge meets the
// limit; a shrunk one keeps its centre and gets narrower.
TEST_F(GameShowTxtTest, FittingAgainstTheScreenEdges) {
    const float w = NaturalSize("InventoryWrongItem").x;
    ASSERT_GT(w, 0);
    // A fitted text keeps its margin inside the limits.
    const float ll = view->LeftLimit() + UIGameShowTxtView::EdgeMargin;
    const float rl = view->RightLimit() - UIGameShowTxtView::EdgeMargin;
    struct Case {
        const char* name;
        float x;
        // Only whether a value is present counts, not which: true and false both shift, nullopt
        // shrinks.
        std::optional<bool> fit;
        float expectX;
        float expectWidth;
    };
    // A shrunk text may be twice as wide as the distance from its centre to the nearer limit: 10
    // inside gives 20, 30 inside gives 60. A centre beyond the limit would give a negative width,
    // which has to end at 0. A shifted text at the left has its edge on ll, so its centre is ll +
    // w / 2.
    const Case cases[] = {
        {"left edge, shift", ll + 10, true, ll + w / 2, w},
        {"left edge, shift (false counts as present)", ll + 10, false, ll + w / 2, w},
        {"right edge, shift", rl - 10, true, rl - w / 2, w},
        {"left edge, shrink", ll + 10, std::nullopt, ll + 10, 20},
        {"right edge, shrink", rl - 30, std::nullopt, rl - 30, 60},
        {"middle, shift", 0, true, 0, w},
        {"middle, shrink", 0, std::nullopt, 0, w},
        {"far outside, shrink", ll - 2 * w, std::nullopt, ll - 2 * w, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(ScreenAt(c.x, 100), std::string("InventoryWrongItem"),
                                                                ShowTxtStyle::Normal, c.fit));
        UIGameEntityShowTxtWidget* text = Flying().back();
        EXPECT_NEAR(text->Rect()->AnchorPos().x, c.expectX, 0.05);
        EXPECT_NEAR(text->Rect()->AnchorPos().y, 100, 0.05);
        EXPECT_NEAR(text->Rect()->Size().x, c.expectWidth, 0.05);
        EXPECT_GE(text->Rect()->Size().y, 0);
        // Only shifting promises to keep the text inside; the shrunk text far outside stays at its
        // point with no width.
        if (c.fit) {
            EXPECT_GE(text->Rect()->AnchorPos().x - text->Rect()->Size().x / 2, ll - 0.05);
        }
        // The cases share one text and style, and a repeat while the first is in flight would
        // start that one over, so each flight has to end first.
        RunFor(2);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// The limits follow the screen: after a resize (a window made narrower or wider) a text at the right edge still
// ends inside the screen. The interface keeps the design height here, so its width in units changes.
TEST_F(GameShowTxtTest, AfterAResizeTextsStayInsideTheNewWidth) {
    auto* scaler = UIViewRoot::Instance()->GetNode()->Get<Engine::DesignScaler>();
    ASSERT_NE(scaler, nullptr);
    scaler->SetMatch(1);
    // Wide, narrow and wide again, so that limits kept from an earlier size would show up in
    // either direction.
    for (Engine::Vec2 screen : {Engine::Vec2{1280, 720}, Engine::Vec2{720, 1000}, Engine::Vec2{1280, 720}}) {
        SCOPED_TRACE(screen.x);
        Backend().Platform().SetScreenSize(screen);
        // Lets the layout take up the new screen size before the width is read and a text is
        // placed.
        StepFrames(3);
        const float width = view->GetNode()->Get<Engine::UiRect>()->Size().x;
        // The point is given in screen pixels, 5 from the right edge, while the width above is in
        // interface units; at this distance the text has to be shifted.
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(Engine::Vec2{screen.x - 5, 300}, std::string("Hello"),
                                                                ShowTxtStyle::Normal, std::optional<bool>(true)));
        Engine::UiRect* rect = Flying().back()->Rect();
        EXPECT_LE(rect->AnchorPos().x + rect->Size().x / 2, width / 2 - UIGameShowTxtView::EdgeMargin + 0.05f);
        // A text that just touches the margin has its centre half its width inside it. The bound
        // allows up to a whole width: with a width of 100 and the margin's edge at 340, the centre
        // belongs at 290 and must be above 240.
        EXPECT_GT(rect->AnchorPos().x, width / 2 - rect->Size().x - UIGameShowTxtView::EdgeMargin)
            << "shifted only as far as needed";
        RunFor(2);
    }
}

TEST_F(GameShowTxtTest, ShrunkTextKeepsItsProportions) {
    const Engine::Vec2 natural = NaturalSize("Wide");
    ASSERT_GT(natural.x, view->RightLimit() - view->LeftLimit()) << "the sample must be wider than the screen";
    // With the style and fit left out, the text is Normal and shrinks. At the centre both sides
    // offer the same room, so it ends up as wide as the space between the two margins.
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(ScreenAt(0, 0), std::string("Wide")));
    UIGameEntityShowTxtWidget* text = Flying().back();
    const Engine::Vec2 size = text->Rect()->Size();
    EXPECT_NEAR(size.x, view->RightLimit() - view->LeftLimit() - 2 * UIGameShowTxtView::EdgeMargin, 0.05);
    EXPECT_NEAR(size.y / size.x, natural.y / natural.x, 1e-4);
    // The glyphs shrink with the rect so that the text still fits in it.
    EXPECT_LT(text->Text()->UsedSize(), text->Text()->FontSize());
    EXPECT_LE(text->Text()->MeasuredWidth(), size.x + 0.5f);
}

TEST_F(GameShowTxtTest, StylesFormatsAndDefaults) {
    struct Case {
        EventArgs args;
        std::string text;
    };
    const std::string normal = R"(<font="font_en SDF" material="font_en SDF - merge-pop-default">)";
    const std::string blue = R"(<font="font_en SDF" material="font_en SDF - merge-pop-blue">)";
    const std::string yellow = R"(<font="font_en SDF" material="font_en SDF - merge-pop-yellow">)";
    // The style may be given as the enum or as a plain number, and 7 and -1, outside the known
    // styles, fall back to Normal. Format arguments that are present but empty leave {0} as it is.
    // Without a key, or with no arguments at all, an empty text is shown inside the style's tags.
    const Case cases[] = {
        {Args(Engine::Vec2{360, 640}, std::string("Hello")), normal + "Hi</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("Hello"), ShowTxtStyle::Blue), blue + "Hi</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("Hello"), 3), yellow + "Hi</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("Hello"), 7), normal + "Hi</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("Hello"), -1), normal + "Hi</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("LevelNeed"), 0, std::optional<bool>(), Args(5)),
         normal + "Reach level 5 first</font>"},
        {Args(Engine::Vec2{360, 640}, std::string("LevelNeed"), 0, true, EventArgs{}),
         normal + "Reach level {0} first</font>"},
        {Args(Engine::Vec2{360, 640}), normal + "</font>"},
        {EventArgs{}, normal + "</font>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, c.args);
        // There is no wait between cases, so the first "Hi" is still in flight when 7 and -1 ask
        // for the same words in the same style; whether started over or new, the requested text
        // has to be the last child.
        EXPECT_EQ(Flying().back()->Text()->Text(), c.text);
    }
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

// An empty text has no width to scale from, so a ratio taken from its size could become infinite
// or not a number. Both ways of fitting are tried at the left limit itself, outside the margin,
// where the room left is negative.
TEST_F(GameShowTxtTest, EmptyTextHasNoSizeAndStillAnimates) {
    for (std::optional<bool> fit : {std::optional<bool>(), std::optional<bool>(true)}) {
        view->ShowText(ScreenAt(view->LeftLimit(), 0), "", ShowTxtStyle::Normal, fit);
        UIGameEntityShowTxtWidget* text = Flying().back();
        const Engine::Vec2 size = text->Rect()->Size();
        const Engine::Vec2 pos = text->Rect()->AnchorPos();
        EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y) && std::isfinite(pos.x));
        EXPECT_GE(size.x, 0);
        RunFor(0.5);
        EXPECT_NEAR(text->Rect()->AnchorPos().y, 55, 0.05);
        RunFor(1.4);
        EXPECT_FALSE(text->GetNode()->IsActiveSelf());
    }
    // Still one after two passes: the second took the first one's widget from the pool and gave it
    // back.
    EXPECT_EQ(view->PoolCount(), 1);
}

// Follows one flight by its running time: scale 0 and full alpha at the start, 55 up at 0.45 s,
// full size by 0.85 s, fading but still active at 1.6 s, and inactive at 1.85 s after rising 70 in
// all.
TEST_F(GameShowTxtTest, RisesDriftsFadesAndIsPooledAfter1Point8Seconds) {
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(ScreenAt(0, -200), std::string("Hello")));
    UIGameEntityShowTxtWidget* text = Flying().back();
    EXPECT_FLOAT_EQ(text->GetNode()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(text->Cg()->Alpha(), 1);
    RunFor(0.45);
    EXPECT_NEAR(text->Rect()->AnchorPos().y, -200 + 55, 0.05);
    RunFor(0.4);
    EXPECT_NEAR(text->GetNode()->LocalScale().x, 1, 1e-3);
    RunFor(0.75);
    EXPECT_LT(text->Cg()->Alpha(), 1);
    EXPECT_TRUE(text->GetNode()->IsActiveSelf());
    RunFor(0.25);
    EXPECT_FALSE(text->GetNode()->IsActiveSelf());
    // The widget is pooled, not destroyed, so the pointer stays good and still shows where the
    // flight ended.
    EXPECT_NEAR(text->Rect()->AnchorPos().y, -200 + 70, 0.05);
    EXPECT_EQ(view->PoolCount(), 1);
}

TEST_F(GameShowTxtTest, TenInFlightNewestOnTopThenReused) {
    // Ten different texts (the same text again would start the one in flight over).
    const auto show = [this](int i, float y) {
        // i goes in as the format argument, which makes the words differ on every call ("Reach
        // level 0 first", "Reach level 1 first"), while i % 4 goes round the styles.
        ZEventSystem::Dispatch(ZEventType::OnGameShowText,
                               Args(ScreenAt(0, y), std::string("LevelNeed"), i % 4, std::optional<bool>(), Args(i)));
    };
    for (int i = 0; i < 10; ++i)
        show(i, 20.0f * i);
    Engine::Node* parent = view->ShowTxtRect()->GetNode();
    ASSERT_EQ(Flying().size(), 10u);
    // The last request had y = 20 x 9 = 180; finding it at the last child shows that newer texts
    // are placed above older ones.
    EXPECT_NEAR(parent->Child(9)->Get<UIGameEntityShowTxtWidget>()->Rect()->AnchorPos().y, 180, 0.05);
    RunFor(1.85);
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(view->PoolCount(), 10);

    for (int i = 0; i < 10; ++i)
        show(i, 0);
    EXPECT_EQ(Flying().size(), 10u);
    EXPECT_EQ(parent->ChildCount(), 10) << "pooled texts are reused, none created";
    // All ten widgets are in flight again, so the pool has to be empty; a widget that stayed
    // counted while in use could be handed out twice.
    EXPECT_EQ(view->PoolCount(), 0);
}

// A generator tapped over and over while it recharges: its message is shown once, starting over at each tap
// (at the newest point); another text, or the same words in another style, fly on their own.
TEST_F(GameShowTxtTest, TheSameTextAgainStartsOverInsteadOfStacking) {
    const auto show = [](Engine::Vec2 at, const char* key, ShowTxtStyle style) {
        ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(at, std::string(key), style));
    };
    show(ScreenAt(0, 0), "Hello", ShowTxtStyle::Normal);
    RunFor(1.2);
    ASSERT_EQ(Flying().size(), 1u);
    UIGameEntityShowTxtWidget* text = Flying().back();
    // Confirms that the first flight is well under way, past 55 on its way to 70, so that the jump
    // back to the start can be seen.
    ASSERT_GT(text->Rect()->AnchorPos().y, 55);
    for (int i = 0; i < 4; ++i)
        show(ScreenAt(0, -100), "Hello", ShowTxtStyle::Normal);
    ASSERT_EQ(Flying().size(), 1u);
    // The same widget has to be used again, now at the point of the latest request.
    EXPECT_EQ(Flying().back(), text);
    EXPECT_NEAR(text->Rect()->AnchorPos().y, -100, 0.05);
    EXPECT_FLOAT_EQ(text->GetNode()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(text->Cg()->Alpha(), 1);
    // Its whole course again from the last request; the first one's end does not cut it short.
    RunFor(1.6);
    EXPECT_TRUE(text->GetNode()->IsActiveSelf());
    RunFor(0.25);
    EXPECT_FALSE(text->GetNode()->IsActiveSelf());
    EXPECT_EQ(view->PoolCount(), 1);

    // A repeat needs both the same words and the same style: the second differs in style and the
    // third in words, so three texts fly together.
    show(ScreenAt(0, 0), "Hello", ShowTxtStyle::Normal);
    show(ScreenAt(0, 0), "Hello", ShowTxtStyle::Blue);
    show(ScreenAt(0, 0), "CreateorGridFull", ShowTxtStyle::Normal);
    EXPECT_EQ(Flying().size(), 3u);
    RunFor(1.85);
    EXPECT_TRUE(Flying().empty());
    // Once gone, the text comes back as a fresh one.
    show(ScreenAt(0, 0), "Hello", ShowTxtStyle::Normal);
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(GameShowTxtTest, EventsWhileClosedAreLost) {
    ASSERT_TRUE(UIMgr::Instance().Close(UIId::GameShowTxt));
    RunFor(0.5);
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(ScreenAt(0, 0), std::string("Hello")));
    // This counts pooled children as well as active ones, so 0 means that no widget was even
    // created for the event.
    EXPECT_EQ(view->ShowTxtRect()->GetNode()->ChildCount(), 0);
    ASSERT_TRUE(UIMgr::Instance().Open(UIId::GameShowTxt));
    StepFrames(1);
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(ScreenAt(0, 0), std::string("Hello")));
    EXPECT_EQ(Flying().size(), 1u);
}

// Resetting the manager takes the open screen down without Close being called, so its subscription
// has to go with it; a handler left behind would be called for a screen that no longer exists. The
// view pointer is not used after the reset for the same reason.
TEST_F(GameShowTxtTest, AManagerRebuiltWhileOpenLeavesNoHandlerBehind) {
    // Exactly one handler at the start makes the 0 below meaningful, and shows that opening the
    // screen subscribes it once.
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnGameShowText), 1);
    UIMgr::Instance().Reset();
    EXPECT_EQ(ZEventSystem::HandlerCount(ZEventType::OnGameShowText), 0);
    ZEventSystem::Dispatch(ZEventType::OnGameShowText, Args(Engine::Vec2{360, 640}, std::string("Hello")));
    StepFrames(1);
    EXPECT_EQ(Logs().Errors(), 0) << Logs().Dump();
}

TEST_F(GameShowTxtTest, TemplatesAreValidAndBound) {
    for (const char* name : {"UI_GAME_SHOW_TXT", "UI_GAME_ENTITY_SHOW_TMPU"}) {
        SCOPED_TRACE(name);
        // Reports each problem as a failure of its own and goes on, so one run lists them all for
        // both templates.
        for (const auto& problem : Ctx().templates->Validate(name))
            ADD_FAILURE() << problem;
    }
    for (const UIBoundTemplate& bound : UIBindings::All()) {
        if (bound.templateName != "UI_GAME_SHOW_TXT") continue;
        // Each bound path is looked up in the template itself, so renaming or moving a node
        // without changing its binding fails here.
        Engine::Node* root = Ctx().templates->Prototype(bound.templateName);
        for (const UIBinding& b : bound.bindings)
            EXPECT_NE(root->Find(b.path), nullptr) << b.path;
    }
}

} // namespace
} // namespace Game::Testing
