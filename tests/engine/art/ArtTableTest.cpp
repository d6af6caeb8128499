// The picture tables: presets, duplicates, bad layers and folders.
#include "engine/art/ArtTable.h"
#include "engine/base/Log.h"
#include "tests/engine/IoTestDir.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

// LoadTexts has to look presets up across the texts of one call, since both presets stand in
// a.json and the picture in b.json. "tier" expands to its glow and then to the layer of "tile", so
// the two layers written for bake_3 become three: glow, rect, glyph.
TEST(ArtTableTest, PresetsExpandAcrossFilesAndPicturesKeepTheirLayerOrder) {
    LogCapture logs;
    ArtTable table;
    // b.json uses a preset of a.json and a preset that uses another preset.
    const Texts texts = {
        {"a.json", R"({"presets": {"tile": [{"type": "rect", "fill": "#ff0000", "radius": 0.2}],
                                 "tier": [{"type": "glow", "r": 0.45, "color": "#ffe27a80"}, {"use": "tile"}]}})"},
        {"b.json", R"({"pictures": {
            "bake_3": {"scale": 0.5, "layers": [{"use": "tier"}, {"type": "glyph", "text": "🥐\uFE0F", "rot": -15,
                                                  "flip": true, "tint": "#00ff00", "tintAmount": 0.5}]},
            "plain":  [{"type": "checker", "cells": 4, "fill": "#ffffff", "fill2": "#eeeeee"}]}})"},
    };
    EXPECT_TRUE(table.LoadTexts(texts)) << logs.Dump();
    EXPECT_EQ(logs.Count(LogLevel::Warn), 0) << logs.Dump();
    ASSERT_EQ(table.Size(), 2);

    const ArtPicture* bake = table.Find("bake_3");
    // ASSERT ends the test on null, where EXPECT would run on into the dereferences below.
    ASSERT_NE(bake, nullptr);
    EXPECT_EQ(bake->origin, "b.json");
    EXPECT_FLOAT_EQ(bake->scale, 0.5f);
    ASSERT_EQ(bake->layers.size(), 3u);
    EXPECT_EQ(bake->layers[0].type, ArtLayerType::Glow);
    EXPECT_FLOAT_EQ(bake->layers[0].r, 0.45f);
    // The fourth pair of digits is the alpha: hex 80 is 128, so about 0.502.
    EXPECT_NEAR(bake->layers[0].color.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(bake->layers[1].type, ArtLayerType::Rect);
    // A colour of six digits has no alpha pair and comes out opaque.
    EXPECT_EQ(bake->layers[1].fill, Color(1, 0, 0, 1));
    const ArtLayer& glyph = bake->layers[2];
    EXPECT_EQ(glyph.type, ArtLayerType::Glyph);
    EXPECT_EQ(glyph.glyph, U'\U0001F950') << "the trailing variation selector is dropped";
    EXPECT_FLOAT_EQ(glyph.rot, -15);
    EXPECT_TRUE(glyph.flip);
    EXPECT_FLOAT_EQ(glyph.tintAmount, 0.5f);

    const ArtPicture* plain = table.Find("plain");
    ASSERT_NE(plain, nullptr);
    // A picture written as a bare list of layers has no place for a "scale", so it gets 1.
    EXPECT_FLOAT_EQ(plain->scale, 1);
    ASSERT_EQ(plain->layers.size(), 1u);
    EXPECT_EQ(plain->layers[0].cells, 4);
    EXPECT_EQ(table.Find("Plain"), nullptr) << "names are case-sensitive";
}

TEST(ArtTableTest, ANameDefinedTwiceKeepsTheFirstDefinition) {
    LogCapture logs;
    ArtTable table;
    // a.json repeats keys inside one JSON object. These repeats can only be reported if they
    // survive the parsing; a reader that folds an object into one value per key would hide them.
    const Texts texts = {
        {"a.json", R"({"pictures": {"twice": [{"type": "circle", "fill": "#111111"}],
                                  "twice": [{"type": "circle", "fill": "#222222"}]},
                     "presets": {"p": [{"type": "glow"}], "p": [{"type": "rays"}]}})"},
        {"b.json", R"({"pictures": {"twice": [{"type": "circle", "fill": "#333333"}],
                                  "other": [{"use": "p"}]}})"},
    };
    // False means that something was wrong, not that the table is empty: the first definitions are
    // loaded and usable.
    EXPECT_FALSE(table.LoadTexts(texts));
    const ArtPicture* pic = table.Find("twice");
    ASSERT_NE(pic, nullptr);
    ASSERT_EQ(pic->layers.size(), 1u);
    EXPECT_EQ(pic->layers[0].fill, Color::FromBytes(0x11, 0x11, 0x11)) << "the first of a.json";
    ASSERT_NE(table.Find("other"), nullptr);
    ASSERT_EQ(table.Find("other")->layers.size(), 1u);
    EXPECT_EQ(table.Find("other")->layers[0].type, ArtLayerType::Glow) << "the first preset";
    // One problem for each repeat: the second "twice" in a.json, the "twice" in b.json and the
    // second "p".
    EXPECT_EQ(table.ProblemCount(), 3) << logs.Dump();
    // The file at the start is the one with the repeat, the one in brackets holds the definition
    // that was kept. Here they are the same file, in the next message they differ.
    EXPECT_TRUE(logs.Contains("a.json: \"twice\": the picture is defined twice (first in a.json)", LogLevel::Error))
        << logs.Dump();
    EXPECT_TRUE(logs.Contains("b.json: \"twice\": the picture is defined twice (first in a.json)", LogLevel::Error));
    EXPECT_TRUE(logs.Contains("a.json: \"p\": the preset is defined twice", LogLevel::Error));
}

TEST(ArtTableTest, BadLayersAreLoggedWithFileAndPictureAndLeftOut) {
    struct Case {
        // JSON pasted unchanged into the list of layers. It need not be an object: the last case
        // is a bare string.
        const char* layer;
        // A part of the expected message, so the words around it may change without breaking the
        // case.
        const char* reason;
    };
    const Case cases[] = {
        {R"({"type": "sprinkle"})", "unknown type \"sprinkle\""},
        {R"({"fill": "#ffffff"})", "has no \"type\""},
        {R"({"type": "glyph"})", "a glyph needs \"text\""},
        {R"({"type": "glyph", "text": "🍞🥐"})", "must be one icon"},
        {R"({"type": "glyph", "text": "🍞", "tint": "red"})", "\"tint\" must be a colour"},
        {R"({"type": "rect", "fill": "#12345"})", "\"fill\" must be a colour"},
        {R"({"type": "rect"})", "a rect needs \"fill\" or \"border\""},
        {R"({"type": "rect", "fill": "#ffffff", "radius": 0.7})", "\"radius\" is 0.7 but must be between 0 and 0.5"},
        {R"({"type": "circle", "fill": "#ffffff", "alpha": "half"})", "\"alpha\" must be a number"},
        {R"({"type": "rays", "count": 1.5})", "\"count\" must be a whole number"},
        {R"({"type": "checker", "fill": "#ffffff"})", "a checker needs \"fill\" and \"fill2\""},
        {R"({"type": "pattern", "pattern": "marble"})", "unknown pattern \"marble\""},
        {R"({"type": "glyph", "text": "🍞", "shadow": 1})", "\"shadow\" must be true or false"},
        {R"({"use": "nowhere"})", "unknown preset \"nowhere\""},
        {R"({"use": "loop"})", "preset \"loop\" uses itself"},
        {R"("rect")", "is not an object"},
    };
    // Each case gets its own log and table, so a message left by an earlier case cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        LogCapture logs;
        ArtTable table;
        // The good circle takes index 0 and the layer under test index 1, hence the "layer 1"
        // looked for below. "loop" is defined in each text but used by one case, where expanding
        // it must stop with an error instead of recursing without end.
        std::string text = std::string(R"({"presets": {"loop": [{"use": "loop"}]}, "pictures": {"pic": [)") +
                           R"({"type": "circle", "fill": "#00ff00"}, )" + c.layer + "]}}";
        EXPECT_FALSE(table.LoadTexts({{"items.json", text}})) << c.layer;
        const ArtPicture* pic = table.Find("pic");
        ASSERT_NE(pic, nullptr) << c.layer;
        ASSERT_EQ(pic->layers.size(), 1u) << c.layer << ": the good layer stays, the bad one is left out";
        EXPECT_EQ(pic->layers[0].type, ArtLayerType::Circle);
        EXPECT_TRUE(logs.Contains("items.json: \"pic\": layer 1", LogLevel::Error)) << c.layer << "\n" << logs.Dump();
        EXPECT_TRUE(logs.Contains(c.reason, LogLevel::Error)) << c.layer << "\n" << logs.Dump();
    }
}

TEST(ArtTableTest, UnknownFieldsAndBadPicturesAreLoggedAndTheRestLoads) {
    LogCapture logs;
    ArtTable table;
    // The texts that cannot be used at all come after a.json; the checks below show that its
    // pictures are still there.
    EXPECT_FALSE(table.LoadTexts({
        {"a.json", R"({"pictures": {"typo": [{"type": "glow", "colour": "#ff0000"}],
                                   "noLayers": {"scale": 1},
                                   "badScale": {"scale": 9, "layers": [{"type": "glow"}]},
                                   "good": [{"type": "glow"}]},
                     "extra": 1})"},
        {"broken.json", R"({"pictures": {)"},
        {"list.json", R"([1, 2])"},
    }));
    ASSERT_NE(table.Find("typo"), nullptr);
    EXPECT_EQ(table.Find("typo")->layers.size(), 1u) << "an unknown field is ignored, the layer kept";
    EXPECT_TRUE(logs.Contains("a.json: \"typo\": layer 0: unknown field \"colour\" ignored"));
    // Without layers there is nothing to draw, so the picture is dropped. A bad scale is milder:
    // the picture stays.
    EXPECT_EQ(table.Find("noLayers"), nullptr);
    EXPECT_TRUE(logs.Contains("\"noLayers\": needs \"layers\""));
    ASSERT_NE(table.Find("badScale"), nullptr);
    // 9 is above the limit of 4; it is replaced by the default 1, not clamped to 4.
    EXPECT_FLOAT_EQ(table.Find("badScale")->scale, 1);
    EXPECT_TRUE(logs.Contains("\"badScale\": \"scale\" must be a number between 0.01 and 4"));
    EXPECT_NE(table.Find("good"), nullptr);
    EXPECT_TRUE(logs.Contains("a.json: unknown key \"extra\" ignored"));
    EXPECT_TRUE(logs.Contains("broken.json: cannot be read"));
    EXPECT_TRUE(logs.Contains("list.json: is not an object"));
}

TEST(ArtTableTest, FoldersLoadInNameOrderAndAMissingFolderIsEmpty) {
    {
        // The block ends this capture before the one below begins, so only one is alive at a time.
        LogCapture logs;
        ArtTable table;
        // A folder that does not exist counts as an empty one: success, no pictures and no log
        // line.
        EXPECT_TRUE(table.LoadFolder("/nonexistent-art-folder"));
        EXPECT_EQ(table.Size(), 0);
        EXPECT_TRUE(logs.Lines().empty()) << logs.Dump();
    }
    IoTestDir dir;
    // b.json is written first on purpose: a loader that took the files in the order they were made
    // would keep the blue "x", not the red one.
    dir.Put("art/b.json", R"({"pictures": {"x": [{"type": "glow", "color": "#0000ff"}]}})");
    dir.Put("art/a.json", R"({"pictures": {"x": [{"type": "glow", "color": "#ff0000"}], "y": [{"type": "glow"}]}})");
    dir.Put("art/notes.txt", "not a table");
    LogCapture logs;
    ArtTable table;
    // False because of the second "x" alone; "y" and the first "x" are loaded.
    EXPECT_FALSE(table.LoadFolder(dir / "art"));
    EXPECT_EQ(table.Size(), 2);
    ASSERT_NE(table.Find("x"), nullptr);
    EXPECT_EQ(table.Find("x")->layers[0].color, Color(1, 0, 0, 1)) << "a.json comes first";
    EXPECT_TRUE(logs.Contains("b.json: \"x\": the picture is defined twice")) << logs.Dump();
    // The text is not JSON, so reading it would have logged its name; files of other kinds have to
    // be skipped silently.
    EXPECT_FALSE(logs.Contains("notes.txt"));
    EXPECT_EQ(table.Names(), (std::vector<std::string>{"x", "y"}));
}

TEST(ArtTableTest, IconCodepoints) {
    EXPECT_EQ(IconCodepoint("🍞"), U'\U0001F35E');
    EXPECT_EQ(IconCodepoint("\u2B50\uFE0F"), U'\u2B50');
    // Zero is the answer for anything that is not exactly one icon: nothing, a lone variation
    // selector, two characters or broken bytes.
    EXPECT_EQ(IconCodepoint(""), 0u);
    EXPECT_EQ(IconCodepoint("\uFE0F"), 0u);
    EXPECT_EQ(IconCodepoint("ab"), 0u);
    // F0 starts a sequence of four bytes, and only two are there.
    EXPECT_EQ(IconCodepoint("\xF0\x9F"), 0u) << "broken UTF-8";
}

} // namespace
} // namespace Engine::Testing
