// The shipped languages and their fonts on this machine, through SDL_ttf: every character that a language's texts
// show (the text table, the item, group and category names of the configuration, the language's own name, a
// sentence in its script, the templates' fixed labels) is drawn by some face of the font chain it is shown in,
// with ink; every face the manifest's chains name is installed; Chinese, Japanese and Korean draw their whole
// texts with a CJK face, so that a display font earlier in a chain never takes their Latin letters and
// punctuation. The sentences in each language's title and body fonts go to ShotDir()/language-fonts.png.
#include "core/Types.h"
#include "core/config/ConfigMgr.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/base/Utf8.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRead.h"
#include "engine/io/Project.h"
#include "engine/platform/Platform.h"
#include "engine/text/Fonts.h"
#include "systems/language/LanguageMgr.h"
#include "testkit/ContextFixture.h"
#include "testkit/EngineFixture.h"
#include "tests/ui/UiShooter.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Game::Testing {
namespace {

namespace fs = std::filesystem;

struct Language {
    GameLanguage id;
    const char* code; // as the device reports it
    bool cjk;
    const char* sample; // a sentence in its script, with the punctuation it uses
};

// Most shipped texts of some languages are still the English ones; the samples make sure that each font chain
// draws its own script all the same.
constexpr Language kLanguages[] = {
    {GameLanguage::English, "en", false, "Merge 3 items, collect coins! 1,250 x2"},
    {GameLanguage::French, "fr", false, "Fusionnez, récoltez : « Élan » – œuvre, ça 1 250"},
    {GameLanguage::Russian, "ru", false, "Объединяйте предметы — ёжик, щука, «Эх!» 1 250"},
    {GameLanguage::SimplifiedChinese, "zh-Hans", true, "合并物品，领取奖励！（每日）1250"},
    {GameLanguage::German, "de", false, "Zusammenführen – Größe, „Äpfel“ für Öl 1.250"},
    {GameLanguage::Italian, "it", false, "Unisci e raccogli: è più così, perché? 1.250"},
    {GameLanguage::Spanish, "es", false, "¡Combina y recoge! ¿Año? Niño, canción 1.250"},
    {GameLanguage::TraditionalChinese, "zh-Hant", true, "合併物品，領取獎勵！（每日）1250"},
    {GameLanguage::Japanese, "ja", true, "アイテムを合成しよう！「ごほうび」1250"},
    {GameLanguage::Korean, "ko", true, "아이템을 합성하고 보상을 받으세요! 1250"},
};
static_assert(std::size(kLanguages) == kLanguageTypeCount);

// A text and where it comes from, for the failure message.
struct Shown {
    std::string text;
    std::string from;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string Hex(char32_t cp) {
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(cp));
}

bool Blank(char32_t cp) {
    return cp < 0x21 || cp == 0x7F || cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200F) || cp == 0x3000 || cp == 0xFEFF;
}

// Every fixed label text of the templates with the font it names (empty: the language's default).
void CollectLabels(const nlohmann::json& node, const std::string& file, std::vector<std::pair<std::string, Shown>>& out) {
    if (node.is_object()) {
        auto type = node.find("type");
        auto text = node.find("text");
        if (type != node.end() && type->is_string() && type->get<std::string>().find("Label") != std::string::npos &&
            text != node.end() && text->is_string() && !text->get<std::string>().empty()) {
            std::string font = node.value("font", std::string());
            out.push_back({font, {text->get<std::string>(), "template " + file}});
        }
        for (const auto& [key, value] : node.items())
            CollectLabels(value, file, out);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectLabels(value, file, out);
    }
}

// Draws a line of text in a font onto an opaque picture, each run in the face the chain picks for it; the width drawn.
int DrawLine(Engine::Fonts& fonts, Engine::RasterImage& sheet, int x, int baseline, int font, int size,
             std::string_view text, std::uint32_t rgb) {
    const int startX = x;
    std::vector<char32_t> cps = Engine::Utf8::Decode(text);
    for (std::size_t i = 0; i < cps.size();) {
        const int face = fonts.FaceFor(font, cps[i]);
        std::string run;
        std::size_t j = i;
        for (; j < cps.size() && fonts.FaceFor(font, cps[j]) == face; ++j)
            Engine::Utf8::Append(run, cps[j]);
        i = j;
        const Engine::RasterImage* img = fonts.RenderRun(face, size, false, false, 0, run);
        if (!img) continue;
        const int top = baseline - static_cast<int>(fonts.Ascent(face, size));
        for (int y = 0; y < img->height; ++y) {
            for (int px = 0; px < img->width; ++px) {
                const int sx = x + px, sy = top + y;
                if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
                const std::uint32_t a = img->rgba[static_cast<std::size_t>(y * img->width + px)] >> 24;
                std::uint32_t& d = sheet.rgba[static_cast<std::size_t>(sy * sheet.width + sx)];
                std::uint32_t out = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    const std::uint32_t under = (d >> (8 * c)) & 0xFF, over = (rgb >> (8 * c)) & 0xFF;
                    out |= ((over * a + under * (255 - a)) / 255) << (8 * c);
                }
                d = out;
            }
        }
        x += img->width;
    }
    return x - startX;
}

class LanguageFontsTest : public Engine::Testing::ContextFixture {
protected:
    void SetUp() override {
        assetsDir = fs::absolute(Engine::Testing::SourceAssetsDir());
        Engine::AppConfig cfg;
        cfg.headless = true;
        cfg.assetsDir = assetsDir.string();
        ctx.platform->Configure(cfg);
        ctx.files->Configure(cfg);
        ASSERT_TRUE(ctx.project->Configure(cfg)) << logs.Dump();
        ASSERT_TRUE(ctx.assets->Configure(cfg)) << logs.Dump();
        ctx.fonts->SetBackend(&ttf);
        ASSERT_TRUE(ctx.fonts->Configure(cfg)) << logs.Dump();
        CollectTexts();
    }
    void TearDown() override { ctx.fonts->SetBackend(nullptr); }

    // The texts of each language number.
    void CollectTexts() {
        std::vector<std::string> keys;
        LanguageMgr::TextTable table =
            LanguageMgr::ParseTable(ReadFile(assetsDir / "text" / "Language.tsv"), &keys);
        ASSERT_FALSE(table.empty());
        for (const auto& [key, columns] : table)
            for (std::size_t l = 0; l < columns.size() && l < texts.size(); ++l)
                texts[l].push_back({columns[l], "Language.tsv " + key});

        ConfigMgr::Options options;
        options.configFolder = "/nonexistent-config-folder"; // the compiled tables only
        options.mobile = false;
        options.desktopOrEditor = true;
        ConfigMgr config(options);
        auto add = [&](const auto& names, const std::string& from) {
            for (int l = 0; l < names.size() && l < static_cast<int>(texts.size()); ++l)
                texts[static_cast<std::size_t>(l)].push_back({names.Get(l), from});
        };
        MergeProto::MergeEntityLanguage items;
        ASSERT_TRUE(items.ParseFromString(config.ReadConfigText("entity_lan.bytes", false)));
        ASSERT_GT(items.lans_size(), 0);
        for (const auto& item : items.lans()) {
            const std::string from = fmt::format("item {} level {}", item.entityid(), item.entitylv());
            add(item.names(), from + " name");
            add(item.descs(), from + " description");
        }
        MergeProto::MergeGroupLanguage groups;
        ASSERT_TRUE(groups.ParseFromString(config.ReadConfigText("group_lan.bytes", false)));
        for (const auto& group : groups.groups())
            add(group.lans(), fmt::format("group {}", group.groupid()));
        MergeProto::MergeCategoryLanguage categories;
        ASSERT_TRUE(categories.ParseFromString(config.ReadConfigText("category_lan.bytes", false)));
        for (const auto& category : categories.lans()) {
            add(category.names(), "category " + category.key());
            add(category.descs(), "category " + category.key() + " description");
        }
        // Tables that later content brings (guide and map texts) are checked once they are there.
        MergeProto::MergeGuideLanguage guide;
        if (guide.ParseFromString(config.ReadConfigText("guide_lan.bytes", false)))
            for (const auto& node : guide.lans())
                add(node.descs(), "guide " + node.key());
        MergeProto::MapLanguage map;
        if (map.ParseFromString(config.ReadConfigText("map_language.bytes", false)))
            for (const auto& node : map.nodes())
                add(node.translation(), "map " + node.key());

        for (const Language& lang : kLanguages) {
            auto& list = texts[static_cast<std::size_t>(lang.id)];
            list.push_back({std::string(LanguageMgr::GetLanguageName(lang.id)), "the language's name"});
            list.push_back({lang.sample, "the sample sentence"});
        }
        for (const auto& entry : fs::directory_iterator(assetsDir / "templates")) {
            nlohmann::json json;
            ASSERT_TRUE(Engine::ReadJson(ReadFile(entry.path()), json)) << entry.path();
            CollectLabels(json, entry.path().filename().string(), labels);
        }
        ASSERT_FALSE(labels.empty());
    }

    const Engine::FontAsset* FontOf(const char* list, GameLanguage lang) {
        return ctx.assets->Font(ctx.assets->List(list).At(static_cast<int>(lang)));
    }

    // The face drawing each character of the text in the font; failures name the character and where it is from.
    // Faces that were chosen are added to `used`.
    void ExpectDrawn(int font, const Shown& shown, const std::string& what, std::set<int>* used = nullptr) {
        Engine::Fonts& fonts = *ctx.fonts;
        for (char32_t cp : Engine::Utf8::Decode(shown.text)) {
            if (Blank(cp)) continue;
            int face = fonts.FaceFor(font, cp);
            std::string ch;
            Engine::Utf8::Append(ch, cp);
            if (face < 0) {
                ADD_FAILURE() << what << ": no face has " << Hex(cp) << " '" << ch << "' of " << shown.from << ": \""
                              << shown.text << "\"";
                continue;
            }
            if (used) used->insert(face);
            auto [it, fresh] = ink.try_emplace({face, cp}, 0);
            if (fresh) {
                const Engine::RasterImage* img = fonts.RenderRun(face, 32, false, false, 0, ch);
                if (img)
                    for (std::uint32_t p : img->rgba)
                        it->second += (p >> 24) > 96;
            }
            EXPECT_GT(it->second, 0) << what << ": " << fonts.FaceName(face) << " claims " << Hex(cp) << " '" << ch
                                     << "' but draws nothing (" << shown.from << ")";
        }
    }

    fs::path assetsDir;
    Engine::TtfFontBackend ttf;
    std::array<std::vector<Shown>, kLanguageTypeCount> texts;
    std::vector<std::pair<std::string, Shown>> labels; // font name, text
    std::map<std::pair<int, char32_t>, int> ink;        // inked pixels of a character in a face
};

TEST_F(LanguageFontsTest, EveryFaceOfTheChainsIsInstalled) {
    Engine::Fonts& fonts = *ctx.fonts;
    for (const char* list : {"LanguageFonts", "DescFonts", "NumFont"}) {
        const Engine::NamedList& fontsOfList = ctx.assets->List(list);
        ASSERT_GT(fontsOfList.Size(), 0) << list;
        if (std::string_view(list) != "NumFont") {
            EXPECT_EQ(fontsOfList.Size(), kLanguageTypeCount) << list;
        }
        for (int i = 0; i < fontsOfList.Size(); ++i) {
            const Engine::FontAsset* asset = ctx.assets->Font(fontsOfList.At(i));
            ASSERT_NE(asset, nullptr) << list << " " << i;
            const int font = fonts.FindFont(asset->name);
            ASSERT_GE(font, 0) << asset->name;
            std::set<std::string> opened;
            for (int face : fonts.Chain(font))
                opened.insert(fonts.FaceName(face));
            for (const std::string& entry : asset->chain)
                EXPECT_TRUE(opened.count(entry)) << asset->name << ": face " << entry << " is not installed";
        }
    }
    // The system's font folders (a missing one is a font package that is not installed); the assets' own may be absent.
    const std::string ownFonts = assetsDir.string();
    for (const std::string& dir : ctx.project->FontPaths()) {
        if (dir.rfind(ownFonts, 0) != 0) {
            EXPECT_TRUE(fs::is_directory(dir)) << "font folder " << dir;
        }
    }
    EXPECT_FALSE(logs.Contains("not found", Engine::LogLevel::Warn)) << logs.Dump();
}

TEST_F(LanguageFontsTest, EveryLanguageDrawsItsTexts) {
    Engine::Fonts& fonts = *ctx.fonts;
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        fonts.SetLanguage(lang.code);
        const auto& shown = texts[static_cast<std::size_t>(lang.id)];
        ASSERT_GT(shown.size(), 100u);
        for (const char* list : {"LanguageFonts", "DescFonts"}) {
            const Engine::FontAsset* asset = FontOf(list, lang.id);
            ASSERT_NE(asset, nullptr) << list;
            const int font = fonts.FindFont(asset->name);
            ASSERT_GE(font, 0) << asset->name;
            std::set<int> used;
            for (const Shown& s : shown)
                ExpectDrawn(font, s, asset->name, &used);
            if (lang.cjk) {
                // One CJK face for the whole text: Latin letters, digits and punctuation match the ideographs.
                const std::vector<int>& chain = fonts.Chain(font);
                ASSERT_FALSE(chain.empty());
                EXPECT_EQ(used, std::set<int>{chain.front()})
                    << asset->name << " draws with more faces than its first, " << fonts.FaceName(chain.front());
                for (char32_t cp : Engine::Utf8::Decode(LanguageMgr::GetLanguageName(lang.id)))
                    EXPECT_TRUE(fonts.Backend()->HasGlyph(fonts.BackendFace(chain.front()), cp))
                        << asset->name << ": the first face " << fonts.FaceName(chain.front()) << " lacks " << Hex(cp);
            }
        }
        // The templates' fixed texts ("+", "∞", "X") in the fonts they name, the counters' font among them.
        for (const auto& [fontName, label] : labels) {
            const int font = fontName.empty() ? -1 : fonts.FindFont(fontName);
            EXPECT_TRUE(fontName.empty() || font >= 0) << label.from << " names the unknown font " << fontName;
            ExpectDrawn(font, label, fontName.empty() ? "the language's font" : fontName);
        }
        const Engine::FontAsset* numbers = ctx.assets->Font(ctx.assets->List("NumFont").At(0));
        ASSERT_NE(numbers, nullptr);
        ExpectDrawn(fonts.FindFont(numbers->name), {"0123456789 +-x/:.,%", "counters"}, numbers->name);
    }
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

TEST_F(LanguageFontsTest, SheetOfTheLanguages) {
    Engine::Fonts& fonts = *ctx.fonts;
    constexpr int RowHeight = 150;
    Engine::RasterImage sheet;
    sheet.width = 1000;
    sheet.height = RowHeight * kLanguageTypeCount + 20;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height), 0xFFEDF5FAu); // light panel
    const int numbers = fonts.FindFont(ctx.assets->Font(ctx.assets->List("NumFont").At(0))->name);
    int y = 10;
    for (const Language& lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        fonts.SetLanguage(lang.code);
        const int title = fonts.FindFont(FontOf("LanguageFonts", lang.id)->name);
        const int body = fonts.FindFont(FontOf("DescFonts", lang.id)->name);
        const std::string name(LanguageMgr::GetLanguageName(lang.id));
        EXPECT_GT(DrawLine(fonts, sheet, 20, y + 40, title, 36, name + "  " + lang.sample, 0x1E3A5Au), 300);
        EXPECT_GT(DrawLine(fonts, sheet, 20, y + 82, body, 26, lang.sample, 0x3C3C3Cu), 200);
        EXPECT_GT(DrawLine(fonts, sheet, 20, y + 128, numbers, 34, "125400  +20  x5  1m 35s  Lv.12", 0x2E7D32u), 200);
        y += RowHeight;
    }
    const fs::path dir = ShotDir();
    fs::create_directories(dir);
    EXPECT_TRUE(Engine::SavePngFile(sheet, (dir / "language-fonts.png").string()));
    EXPECT_EQ(logs.Errors(), 0) << logs.Dump();
}

} // namespace
} // namespace Game::Testing
