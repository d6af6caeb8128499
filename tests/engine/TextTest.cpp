// Text: measurement with fixed metrics, wrapping and breaks, best fit, rich tags, visible
// characters, fallback between faces, the font service's files and chains, and text draws.
#include "CanvasTestSupport.h"

#include "engine/base/Utf8.h"
#include "engine/canvas/Label.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"
#include "engine/text/Fonts.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/text/WorldLabel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace Engine::Testing {
namespace {

// Two faces by name: "latin" has code points below U+0250 (advance 0.5 x size), "cjk" has wide
// ones (advance 1 x size, taller lines). Faces named "missing..." fail to open.
class TwoFaceBackend : public IFontBackend {
public:
    // The index in this list is the face handle given to the font service, so entries may be added
    // but not removed or moved. Tests also read it to see which paths were opened, and in what
    // order.
    std::vector<std::string> opened;
    // When true, the font service looks for a file in its search paths and passes the full path to
    // OpenFace. When false, the bare names from the chain arrive there, which is what the
    // comparisons with "latin" and "cjk" rely on.
    bool needsFiles = false;

    // A failed open returns -1 and is not recorded, so handles stay without gaps: "latin",
    // "missing-face", "cjk" opened in turn give 0, -1, 1.
    int OpenFace(const std::string& path) override {
        if (path.find("missing") != std::string::npos) return -1;
        opened.push_back(path);
        return static_cast<int>(opened.size()) - 1;
    }
    // A face with any other name opens but covers nothing. A default fallback face therefore
    // cannot pick up a glyph that a test expects to stay uncovered.
    bool HasGlyph(int face, char32_t cp) override {
        const std::string& name = opened[static_cast<std::size_t>(face)];
        if (name == "latin") return cp < 0x250;
        if (name == "cjk") return Utf8::IsWide(cp);
        return false;
    }
    // Counts code points, not bytes, which matters for CJK text at three bytes a character in
    // UTF-8. At size 20 "ab" is 0.5 x 20 x 2 = 20 wide and "中文" is 1 x 20 x 2 = 40. Bold does not
    // change the width.
    float MeasureRun(int face, int pixelSize, bool, std::string_view text) override {
        float per = opened[static_cast<std::size_t>(face)] == "cjk" ? 1.f : 0.5f;
        return per * static_cast<float>(pixelSize) * static_cast<float>(Utf8::Count(text));
    }
    // At size 20 this gives 24 for latin and 30 for cjk, so a mixed line shows whether the taller
    // face sets its height.
    float LineHeight(int face, int pixelSize) override {
        return (opened[static_cast<std::size_t>(face)] == "cjk" ? 1.5f : 1.2f) * static_cast<float>(pixelSize);
    }
    float Ascent(int, int pixelSize) override { return 0.9f * static_cast<float>(pixelSize); }
    bool Rasterize(int, int, bool, bool, float, std::string_view, RasterImage&) override { return false; }
    bool NeedsFiles() const override { return needsFiles; }
};

class TextTest : public CanvasFixture {
protected:
    static TextLayout Lay(TextSettings s, Vec2 box) {
        TextLayout l;
        l.Build(s, box);
        return l;
    }
    // Sets only text and size; the other settings keep their defaults, and a test changes single
    // fields on the result.
    static TextSettings Text(std::string text, int size = 20) {
        TextSettings s;
        s.text = std::move(text);
        s.fontSize = size;
        return s;
    }
    // Joins the runs of a line without a mark and separates lines with "|", so it shows line
    // breaks but not run borders. The bar is added only once there is some text, so empty lines at
    // the very start leave no trace.
    static std::string Shown(const TextLayout& l) {
        std::string out;
        for (const TextLine& line : l.Lines()) {
            if (!out.empty()) out += "|";
            // A line does not own its runs; it names a range in the list that all lines of the
            // layout share.
            for (int i = 0; i < line.runCount; ++i)
                out += l.Runs()[static_cast<std::size_t>(line.firstRun + i)].text;
        }
        return out;
    }
    // The label's node is a child of the canvas node, which lets tests get back to the canvas with
    // GetNode()->Parent().
    Label* AddLabel(Vec2 size, const std::string& text, Canvas* canvas = nullptr) {
        if (!canvas) canvas = ScreenCanvas();
        Label* l = AddBox(canvas->GetNode(), "label", {0, 0}, size)->GetNode()->Add<Label>();
        l->SetText(text);
        return l;
    }
    // The pointers lead into list.cmds, so they hold only while that list exists and does not
    // change.
    static std::vector<const DrawCmd*> Texts(const DrawList& list) {
        std::vector<const DrawCmd*> out;
        for (const DrawCmd& c : list.cmds) {
            if (c.kind == DrawKind::Text) out.push_back(&c);
        }
        return out;
    }
    // Without this overload a temporary would bind to the const reference above. Callers are made
    // to keep the result of Draw() in a local variable first.
    static std::vector<const DrawCmd*> Texts(DrawList&&) = delete; // would point into a temporary
};

TEST_F(TextTest, MeasuredSizesWithFixedMetrics) {
    // Size 20: narrow characters 12 wide, wide ones 20, lines 24.
    struct Case {
        const char* text;
        float width; // 0: no wrapping
        // The width is that of the text before wrapping, the height that of the wrapped lines.
        // "Hello world" in a box 100 wide measures 11 x 12 = 132, although its widest line is 60,
        // and 2 x 24 = 48 tall.
        float measuredWidth, measuredHeight;
        const char* lines;
        float spacing = 1;
    };
    // A word wider than the box is cut: 50 holds four glyphs of 12, so 13 letters take four lines.
    // A backslash followed by n breaks the line like a real newline. With a size tag each glyph
    // keeps its own size: 24 + 12 = 36 wide, and the line is 1.2 x 40 = 48 tall. Line spacing
    // applies to each line but the last, so 1.5 gives 36 + 24.
    const Case cases[] = {
        {"", 100, 0, 0, ""},
        {"Hello", 0, 60, 24, "Hello"},
        {"Hello world", 100, 132, 48, "Hello|world"},
        {"Hello   world", 100, 156, 48, "Hello|world"},
        {"中文字符", 50, 80, 48, "中文|字符"},
        // A closing mark stays with the character before it, an opening bracket with the one after it.
        {"中文，字符", 50, 100, 72, "中|文，|字符"},
        {"中「文字」", 50, 100, 72, "中|「文|字」"},
        {"日本語とEnglish", 100, 164, 48, "日本語と|English"},
        {"한국어 텍스트", 70, 132, 48, "한국어|텍스트"},
        {"Superlongword", 50, 156, 96, "Supe|rlon|gwor|d"},
        {"a\nbb\n", 0, 24, 72, "a|bb|"},
        {"a\\nb", 0, 12, 48, "a|b"},
        {"<size=40>A</size>b", 0, 36, 48, "Ab"},
        {"one two", 60, 84, 24 * 1.5f + 24, "one|two", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s = Text(c.text);
        s.lineSpacing = c.spacing;
        TextLayout l = Lay(s, {c.width, 0});
        EXPECT_NEAR(l.MeasuredWidth(), c.measuredWidth, 1e-3f);
        EXPECT_NEAR(l.MeasuredHeight(), c.measuredHeight, 1e-3f);
        EXPECT_EQ(Shown(l), c.lines);
    }
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFits) {
    struct Case {
        Vec2 box;
        bool wrap;
        int expected;
    };
    // "Hello world" is 6.6 x size wide, its lines 1.2 x size tall.
    const Case cases[] = {
        {{100, 30}, true, 15},   // one line up to 15; two lines would need 2.4 x 16 > 30
        {{100, 100}, true, 33},  // two lines of 3 x size each: 99 wide, 79.2 tall; at 34 words break apart
        {{100, 100}, false, 15}, // unwrapped, width decides
        {{10, 5}, true, 10},     // nothing fits: the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.x << "x" << c.box.y << (c.wrap ? " wrapped" : ""));
        TextSettings s = Text("Hello world");
        s.wrap = c.wrap;
        // With best fit on, the font size of 20 set by Text() no longer decides: the result goes
        // above it (33) or below it (15, 10), within the limits set here.
        s.bestFit = true;
        s.bestFitMin = 10;
        s.bestFitMax = 40;
        EXPECT_EQ(Lay(s, c.box).UsedSize(), c.expected);
    }
}

TEST_F(TextTest, AlignmentAndTruncation) {
    TextSettings s = Text("ab");
    s.alignment = Align::MiddleCenter;
    TextLayout l = Lay(s, {100, 50});
    ASSERT_EQ(l.Runs().size(), 1u);
    EXPECT_NEAR(l.Runs()[0].x, 38, 1e-3f);   // (100 - 24) / 2
    EXPECT_NEAR(l.Runs()[0].top, 37, 1e-3f); // 50 - (50 - 24) / 2
    s.alignment = Align::LowerRight;
    l = Lay(s, {100, 50});
    EXPECT_NEAR(l.Runs()[0].x, 76, 1e-3f);
    EXPECT_NEAR(l.Runs()[0].top, 24, 1e-3f);

    TextSettings three = Text("a\nb\nc");
    // Three lines need 72. Two fit into 50 with 48, and the third is dropped whole. The measured
    // height still reports the 72 that the text needs, so a caller can tell that something was
    // cut.
    three.overflow = TextOverflow::Truncate;
    l = Lay(three, {100, 50});
    EXPECT_EQ(Shown(l), "a|b");
    EXPECT_NEAR(l.MeasuredHeight(), 72, 1e-3f);
    three.overflow = TextOverflow::Overflow;
    EXPECT_EQ(Shown(Lay(three, {100, 50})), "a|b|c");
}

TEST_F(TextTest, TagsStyleRunsAndBadTagsStayLiteral) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A tag that is recognised disappears from the text; one that is refused stays in full,
    // brackets included. An unknown font name still counts as a valid tag, but an extra attribute
    // makes it literal. In "<<b>x" the first bracket is plain text and the second opens the tag.
    const Case cases[] = {
        {"<b>bold</b> plain", "bold plain"},
        {"<color=#FF000080>red</color>", "red"},
        {"<color=#00FF00>open to the end", "open to the end"},
        {"<unknown>x", "<unknown>x"},
        {"<color=red>x", "<color=red>x"},
        {"<size=abc>x", "<size=abc>x"},
        {"</b>x", "</b>x"},
        {"a < b > c", "a < b > c"},
        {"<size=30", "<size=30"},
        {"<<b>x", "<x"},
        {"<font=\"NoSuchFont\">x</font>", "x"},
        {"<font=\"NoSuchFont\" colour=\"y\">x", "<font=\"NoSuchFont\" colour=\"y\">x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Shown(Lay(Text(c.text), {0, 0})), c.shown);
    }
    // With rich text off every tag is literal.
    TextSettings plain = Text("<b>x</b>");
    plain.rich = false;
    EXPECT_EQ(Shown(Lay(plain, {0, 0})), "<b>x</b>");

    TextLayout l = Lay(Text("<b>bo</b><color=#FF0000><i>it</i></color>"), {0, 0});
    // Neighbouring glyphs with the same style share a run, so four letters give two runs, and the
    // nested colour and italic tags end up in a single style.
    ASSERT_EQ(l.Runs().size(), 2u);
    EXPECT_TRUE(l.Runs()[0].bold);
    EXPECT_FALSE(l.Runs()[0].italic);
    EXPECT_TRUE(l.Runs()[1].italic);
    // A run stores an index into Styles(), not the style itself. A colour written with six digits
    // gets full alpha.
    const TextSpanStyle& red = l.Styles()[static_cast<std::size_t>(l.Runs()[1].style)];
    EXPECT_TRUE(red.hasColor);
    EXPECT_EQ(red.color, (Color{1, 0, 0, 1}));
}

TEST_F(TextTest, BadTagsAreLoggedOnce) {
    // The log level belongs to the whole process, so it is put back after the two layouts;
    // otherwise the tests that follow would run at Debug.
    LogLevel before = Log::Level();
    Log::SetLevel(LogLevel::Debug);
    Lay(Text("<wobble>a"), {0, 0});
    // A different text with the same tag: the message is limited per tag, not per text or per
    // layout.
    Lay(Text("b<wobble>"), {0, 0});
    Log::SetLevel(before);
    int count = 0;
    for (const LogLine& line : logs.Lines())
        count += line.text.find("<wobble>") != std::string::npos ? 1 : 0;
    EXPECT_EQ(count, 1) << logs.Dump();
}

TEST_F(TextTest, VisibleCharsCountGlyphsNotTags) {
    Label* label = AddLabel({400, 100}, "<color=#FF0000>ab</color>cd\nef");
    label->SetFontSize(20);
    // Neither the tags nor the line break count, only the letters of "ab", "cd" and "ef".
    EXPECT_EQ(label->GlyphCount(), 6);
    Canvas* canvas = label->GetNode()->Parent()->Get<Canvas>();
    // Sets the limit, draws, and joins the text of the commands with "+", so the result shows both
    // what is visible and how it is split into commands. -1 means no limit.
    auto shown = [&](int n) {
        label->SetVisibleChars(n);
        std::string out;
        DrawList list = Draw(*canvas, AnyCamera());
        for (const DrawCmd* c : Texts(list))
            out += (out.empty() ? "" : "+") + c->text;
        return out;
    };
    EXPECT_EQ(shown(-1), "ab+cd+ef");
    EXPECT_EQ(shown(3), "ab+c");
    EXPECT_EQ(shown(1), "a");
    // The line break takes nothing from the limit: two for "ab", two for "cd", and one left for
    // the next line.
    EXPECT_EQ(shown(5), "ab+cd+e");
    EXPECT_EQ(shown(0), "");
    // A partly shown run keeps its place and measures only what shows.
    label->SetVisibleChars(3);
    DrawList list = Draw(*canvas, AnyCamera());
    auto cmds = Texts(list);
    ASSERT_EQ(cmds.size(), 2u);
    // Corners 0 and 1 of the quad are its left and right ends. "c" alone is 12 wide, and it starts
    // exactly where "ab" ends.
    EXPECT_NEAR(cmds[1]->quad[1].x - cmds[1]->quad[0].x, 12, 1e-3f);
    EXPECT_NEAR(cmds[1]->quad[0].x - cmds[0]->quad[1].x, 0, 1e-3f);
    EXPECT_EQ(cmds[0]->color, (Color{1, 0, 0, 1}));
}

TEST_F(TextTest, RunsSplitPerFaceAlongTheChain) {
    TwoFaceBackend backend;
    ctx.fonts->SetBackend(&backend);
    // The face that will not open stands in the middle, so the search for a glyph has to pass over
    // it to reach "cjk".
    ctx.fonts->AddFont("mixed", {"latin", "missing-face", "cjk"});
    TextSettings s = Text("ab中文c\U0001F600!\U0001F600");
    s.font.name = "mixed";
    TextLayout l = Lay(s, {0, 0});
    const auto& runs = l.Runs();
    ASSERT_EQ(runs.size(), 6u);
    const std::string expected[] = {"ab", "中文", "c", "\U0001F600", "!", "\U0001F600"};
    const char* faces[] = {"latin", "cjk", "latin", nullptr, "latin", nullptr};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].text, expected[i]);
        if (faces[i]) {
            EXPECT_EQ(ctx.fonts->FaceName(runs[i].face), faces[i]);
        } else {
            // -1 marks a run that no face of the chain covers. It stays in the layout as a run of
            // its own, so its place in the text is kept.
            EXPECT_EQ(runs[i].face, -1);
        }
    }
    // Measured per face: latin 10 per glyph at size 20, cjk 20.
    EXPECT_NEAR(runs[0].width, 20, 1e-3f);
    EXPECT_NEAR(runs[1].width, 40, 1e-3f);
    // Runs are laid end to end, so the second starts at the width of the first.
    EXPECT_NEAR(runs[1].x, 20, 1e-3f);
    // The line is as tall as its tallest face.
    EXPECT_NEAR(l.Lines()[0].height, 30, 1e-3f);
    // One warning for the face that would not open, one for the uncovered code point.
    EXPECT_EQ(logs.Count(LogLevel::Warn), 2) << logs.Dump();
    EXPECT_TRUE(logs.Contains("missing-face"));
    EXPECT_TRUE(logs.Contains("U+1F600"));

    // Drawn: one text command per run with its face, the uncovered code point as a box.
    Label* label = AddLabel({400, 100}, "a中\U0001F600");
    label->SetFont("mixed");
    DrawList list = Draw(*label->GetNode()->Parent()->Get<Canvas>(), AnyCamera());
    ASSERT_EQ(list.cmds.size(), 3u);
    EXPECT_EQ(list.cmds[0].kind, DrawKind::Text);
    EXPECT_EQ(list.cmds[0].asset, "latin");
    EXPECT_EQ(list.cmds[1].asset, "cjk");
    EXPECT_EQ(list.cmds[2].kind, DrawKind::Sprite);
    EXPECT_EQ(list.cmds[2].asset, "text-box");
    EXPECT_EQ(logs.Count(LogLevel::Warn), 2) << "each problem is logged once";
    // The backend is a local variable that the font service points to, so it is detached before it
    // goes out of scope.
    ctx.fonts->SetBackend(nullptr);
}

TEST_F(TextTest, FontFilesAreSearchedAndMissingOnesSkipped) {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing, or deleting, each other's files.
    std::string dir = testing::TempDir() + "fonts-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(dir);
    // The content does not matter: this backend never reads the files, they only have to exist.
    std::ofstream(dir + "latin") << "x";
    std::ofstream(dir + "set.ttc") << "x";

    TwoFaceBackend backend;
    backend.needsFiles = true;
    ctx.fonts->SetBackend(&backend);
    // The first folder does not exist, so the search has to go on to the next one instead of
    // giving up.
    ctx.fonts->SetSearchPaths({"/nonexistent/", dir});
    // The part after "#" picks a face inside a font collection. Only "set.ttc" exists on disk, so
    // the lookup has to leave that part off, while the backend still gets the path with "#1".
    int font = ctx.fonts->AddFont("f", {"latin", "absent.ttf", "set.ttc#1"});
    const auto& chain = ctx.fonts->Chain(font);
    EXPECT_EQ(backend.opened, (std::vector<std::string>{dir + "latin", dir + "set.ttc#1"}));
    EXPECT_EQ(chain.size(), 2u);
    EXPECT_TRUE(logs.Contains("face \"absent.ttf\" not found"));
    // The language's own faces are missing from this folder too; each is reported once.
    int warnings = logs.Count(LogLevel::Warn);
    ctx.fonts->SetLanguage("ja");
    ctx.fonts->Chain(font);
    EXPECT_EQ(logs.Count(LogLevel::Warn), warnings);
    ctx.fonts->SetBackend(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(TextTest, LanguagesPickTheirChain) {
    for (const char* lang : {"zh-Hans", "zh-Hant", "ja", "ko"}) {
        EXPECT_EQ(Fonts::DefaultChain(lang).front(), "wqy-microhei.ttc#0") << lang;
    }
    // Languages outside the first group, including an empty one, all get the same chain: DejaVu
    // first, then the CJK face as fallback.
    for (const char* lang : {"en", "ru", "de", ""}) {
        EXPECT_EQ(Fonts::DefaultChain(lang), (std::vector<std::string>{"DejaVuSans.ttf", "wqy-microhei.ttc#0"}))
            << lang;
    }
    // Configure takes the manifest's fonts and searches <assets>/fonts/ before the system folders.
    ctx.assets->AddFont({"Title", {"DejaVuSans-Bold.ttf"}});
    AppConfig cfg;
    // The folder is given without a trailing slash; the search path made from it has its
    // separators added.
    cfg.assetsDir = "/game/assets";
    cfg.lang = "ko";
    ctx.fonts->Configure(cfg);
    EXPECT_GE(ctx.fonts->FindFont("Title"), 0);
    EXPECT_EQ(ctx.fonts->Language(), "ko");
    const auto& paths = ctx.fonts->SearchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0], "/game/assets/fonts/");
    EXPECT_EQ(paths[1], "/usr/share/fonts/truetype/dejavu/");
}

TEST_F(TextTest, ProjectAliasesGiveFontsTheNamesThatRichTextUses) {
    ctx.assets->AddFont({"Title", {"DejaVuSans-Bold.ttf"}});
    ctx.assets->AddFont({"Other", {"DejaVuSans.ttf"}});
    // One alias is good and three are refused: one names an unknown font, one would replace a real
    // font, and one is not a string. The text has to be loaded before Configure, which is where
    // aliases turn into font names.
    ASSERT_TRUE(ctx.project->LoadText(
        R"({"fontAliases": {"font_en SDF": "Title", "lost": "Missing", "Other": "Title", "odd": 3}})", "test.json",
        "/game/assets/"));
    AppConfig cfg;
    ctx.fonts->Configure(cfg);
    const int title = ctx.fonts->FindFont("Title");
    ASSERT_GE(title, 0);
    EXPECT_EQ(ctx.fonts->FindFont("font_en SDF"), title);
    EXPECT_EQ(ctx.fonts->FindFont("lost"), -1);
    EXPECT_NE(ctx.fonts->FindFont("Other"), title) << "a font keeps its own name";
    for (const char* refused : {"\"lost\" names the unknown font \"Missing\"", "\"Other\" is a font of its own",
                                "\"odd\" must name a font"})
        EXPECT_TRUE(logs.Contains(refused, LogLevel::Warn)) << refused;

    // A span of rich text in the aliased font uses the font, with nothing logged.
    logs.Clear();
    std::vector<TextGlyph> glyphs;
    std::vector<TextSpanStyle> styles;
    RichText::Parse(R"(Leaf <font="font_en SDF">Lv.2</font>)", true, glyphs, styles);
    // Entry 0 is the base style of the text outside the tags, and entry 1 the one made by the font
    // tag.
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[1].font, title);
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    ctx.project->LoadText("{}", "test.json", "/game/assets/");
}

TEST_F(TextTest, LabelDrawsAtScreenScaleWithOutlineFirst) {
    Canvas* canvas = ScreenCanvas();
    canvas->SetUnitScale(2);
    Label* label = AddLabel({200, 50}, "Hi", canvas);
    label->SetOutline({0, 0, 1, 1}, 1.5f);
    label->SetColor({1, 1, 0, 0.5f});
    DrawList list = Draw(*canvas, AnyCamera());
    auto cmds = Texts(list);
    ASSERT_EQ(cmds.size(), 2u);
    // The outline has its own command ahead of the fill, so the fill is painted over it. A width
    // of 1.5 units at 2 px per unit gives 3 px.
    EXPECT_GT(cmds[0]->outlinePx, 0);
    EXPECT_NEAR(cmds[0]->outlinePx, 3, 1e-4f);
    // The outline keeps its own colour but fades with the label: alpha 1 x 0.5.
    EXPECT_EQ(cmds[0]->color, (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(cmds[1]->outlinePx, 0);
    // The label uses its default font size of 24 units, doubled by the canvas scale.
    EXPECT_EQ(cmds[1]->pixelSize, 48);
    EXPECT_EQ(cmds[1]->text, "Hi");
    EXPECT_EQ(cmds[1]->color, (Color{1, 1, 0, 0.5f}));
    // 2 glyphs x 14.4 units x 2 px per unit; the outline pass is wider by the outline on both sides.
    EXPECT_NEAR(cmds[1]->quad[1].x - cmds[1]->quad[0].x, 57.6f, 1e-3f);
    EXPECT_NEAR(cmds[0]->quad[1].x - cmds[0]->quad[0].x, 57.6f + 6, 1e-3f);
}

TEST_F(TextTest, LabelLayoutFollowsTextRectAndFonts) {
    Label* label = AddLabel({100, 50}, "Hello world");
    label->SetFontSize(20);
    EXPECT_NEAR(label->MeasuredHeight(), 48, 1e-3f);
    // Only the width of the rect changes. 11 x 12 = 132 did not fit into 100 but fits into 200, so
    // two lines become one without the test asking for a new layout.
    label->GetRect()->SetSize({200, 50});
    EXPECT_NEAR(label->MeasuredHeight(), 24, 1e-3f);
    label->SetText("Hello");
    EXPECT_NEAR(label->MeasuredWidth(), 60, 1e-3f);
    label->SetFontSize(10);
    EXPECT_NEAR(label->MeasuredWidth(), 30, 1e-3f);
    // A new backend (new faces and metrics) relays out.
    TwoFaceBackend backend;
    ctx.fonts->SetBackend(&backend);
    ctx.fonts->AddFont("latin-only", {"latin"});
    label->SetFont("latin-only");
    // This backend gives 0.5 x 10 for each glyph, so five letters are 25 wide. Once it is
    // detached, the fixture's 0.6 applies again and the width returns to 30.
    EXPECT_NEAR(label->MeasuredWidth(), 25, 1e-3f);
    ctx.fonts->SetBackend(nullptr);
    EXPECT_NEAR(label->MeasuredWidth(), 30, 1e-3f);
}

TEST_F(TextTest, RasterisedRunsAreCachedAndTheLeastRecentlyUsedFreed) {
    Fonts& fonts = *ctx.fonts;
    // Font -1 stands for the default font; the first face of its chain is enough for the cache
    // checks.
    int face = fonts.Chain(-1).front();
    const RasterImage* a = fonts.RenderRun(face, 20, false, false, 0, "a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 12);
    EXPECT_EQ(fonts.RenderRun(face, 20, false, false, 0, "a"), a) << "the same run is not rasterised again";
    fonts.RenderRun(face, 20, false, false, 0, "b");
    // Style is part of the cache key, so a bold "a" is an entry of its own and the count reaches
    // 3.
    fonts.RenderRun(face, 20, true, false, 0, "a");
    EXPECT_EQ(fonts.CachedRunCount(), 3);
    fonts.RenderRun(face, 20, false, false, 0, "a"); // "b" is now the least recently used
    fonts.SetRunCacheSize(2);
    // The cache shrinks at the end of a frame, not during RenderRun. That is why the count can go
    // back to 3 further down with a limit of 2, and why an image handed out earlier in a frame is
    // not freed by a later call in the same frame.
    fonts.EndFrame();
    EXPECT_EQ(fonts.CachedRunCount(), 2);
    EXPECT_EQ(fonts.RenderRun(face, 20, false, false, 0, "a"), a);
    EXPECT_EQ(fonts.CachedRunCount(), 2);
    fonts.RenderRun(face, 20, false, false, 0, "b");
    EXPECT_EQ(fonts.CachedRunCount(), 3) << "b was freed and rasterised again";
    // Face -1 is what a layout gives to text that no face covers, so it has to yield null instead
    // of being used as an index.
    EXPECT_EQ(fonts.RenderRun(-1, 20, false, false, 0, "a"), nullptr);
}

TEST_F(TextTest, WorldLabelDrawsThroughTheCamera) {
    // Half a height of 6.4 units on a screen 1280 px tall gives 1280 / 12.8 = 100 px per unit. The
    // node at x = 1 then lands at 720 / 2 + 100 = 460.
    Camera* cam = MakeCamera("camera", {0, 0, -10}, 6.4f, 0);
    Node* n = scene->CreateNode("caption");
    n->SetLocalPosition({1, 0, 0});
    WorldLabel* w = n->Add<WorldLabel>();
    w->SetText("ab");
    w->SetFontSize(32);
    w->SetAlignment(Align::MiddleCenter);
    w->SetSortLayer(4);
    w->SetSortOrder(7);
    EXPECT_TRUE(w->WantsDraw());
    EXPECT_EQ(w->DrawSortLayer(), 4);
    DrawList list;
    DrawEmitter out(*cam, list);
    // The label draws straight into the local list, without a pass over the scene, so the list
    // holds nothing but its own command.
    w->Draw(out);
    ASSERT_EQ(list.cmds.size(), 1u);
    const DrawCmd& c = list.cmds[0];
    // The label's scale of 100 font pixels per unit and the camera's 100 px per unit cancel out,
    // so the size on screen equals the font size.
    EXPECT_EQ(c.pixelSize, 32);
    EXPECT_EQ(c.sortOrder, 7);
    // 100 px per unit and 100 screen px per world unit: 2 glyphs of 19.2 px, centred on (460, 640).
    EXPECT_NEAR(c.quad[0].x, 460 - 19.2f, 1e-2f);
    EXPECT_NEAR(c.quad[1].x, 460 + 19.2f, 1e-2f);
    // Corners 0 and 3 lie at opposite ends of the left edge, so their mean is the vertical centre,
    // whatever the height of the line.
    EXPECT_NEAR((c.quad[0].y + c.quad[3].y) * 0.5f, 640, 1e-2f);
}

} // namespace
} // namespace Engine::Testing
