/*
 * Turns text keys into the current language's texts and puts them on labels, with font and glyph
 * preparation alongside. A look-up loads the tab-separated table on first use, then picks the text
 * by the language number read from the save data at that moment. Label calls pass through
 * ApplyText, which sets font, text and fitting in that order. ChangeLanguage stores the new number
 * first and then runs the refresh hook, so texts applied again during the hook already use the new
 * language. The table, its key order and the installed hooks are the shared state.
 */
#include "systems/language/LanguageMgr.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/VisualBehaviours.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Utf8.h"
#include "engine/canvas/Label.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"
#include "engine/scene/Node.h"
#include "engine/text/Fonts.h"
#include "engine/text/WorldLabel.h"

#include <array>

namespace Game {

namespace {

// The order must follow the numbers of LanguageType, because GetLanguageName indexes this array
// directly: number 4 gives "Deutsch". A missing entry would still compile and leave an empty name
// at the end.
constexpr std::array<std::string_view, kLanguageTypeCount> kLanguageNames = {
    "English", "français", "русский", "中文简体", "Deutsch", "Italiano", "Español", "中文繁體", "日本語", "한국어",
};

// The best-fit range that AutoFit turns on: the smallest size, up to the label's own font size.
constexpr int kBestFitMinSize = 2;

void RunSingleLineFit(Engine::Node* node) {
    if (!node) return;
    if (auto* fit = node->Get<EnsureTextSingle>()) fit->Fit();
}

} // namespace

// ---- look-up ----

int LanguageMgr::CurrentLanguage() const {
    return SaveMgr::GetInt(PlayerDataKey::CurrentLanguage);
}

// Returns a copy, so the result stays valid after SetTable or ResetTable replaces the rows.
std::string LanguageMgr::GetText(std::string_view key) {
    if (key.empty()) return {};
    EnsureTable();
    auto it = textTable->find(key);
    if (it == textTable->end()) return {};
    const int language = CurrentLanguage();
    // The limit is the length of this key's own row, since ParseTable keeps short rows as they
    // are. A row with 3 texts answers languages 0 to 2, and language 5 gives an empty text instead
    // of reading past the end.
    if (language < 0 || language >= static_cast<int>(it->second.size())) return {};
    return it->second[static_cast<std::size_t>(language)];
}

std::string LanguageMgr::Format(const std::string& format,
                                const fmt::dynamic_format_arg_store<fmt::format_context>& args) {
    // fmt throws when the format names an argument that was not passed, such as "{0} of {1}" with
    // one argument. Catching it here keeps a faulty table entry from breaking the screen that
    // shows it. An unknown key arrives as an empty format and gives an empty text without a log
    // entry.
    try {
        return fmt::vformat(format, args);
    } catch (const std::exception& e) {
        Log::Error("LanguageMgr: the text \"{0}\" does not fit its arguments: {1}", format, e.what());
        return format;
    }
}

// ---- setting texts ----

bool LanguageMgr::IsRichText(const Engine::Label* label) {
    const Engine::Node* node = label ? label->GetNode() : nullptr;
    return node && node->Name().ends_with(RichTextSuffix);
}

void LanguageMgr::SetText(Engine::Label* label, std::string_view key, bool useDescFont) {
    if (!label) return;
    ApplyText(label, GetText(key), useDescFont, true);
}

void LanguageMgr::SetText(Engine::WorldLabel* label, std::string_view key, bool ignored) {
    if (!label) return;
    ApplyText(label, GetText(key), ignored, true);
}

void LanguageMgr::SetRawText(Engine::Label* label, std::string_view text, bool useDescFont, bool autoFit) {
    ApplyText(label, text, useDescFont, autoFit);
}

void LanguageMgr::ApplyText(Engine::Label* label, std::string_view text, bool useDescFont, bool autoFit) {
    if (!label) return;
    if (!IsRichText(label)) {
        if (const Engine::FontAsset* font = GetLanguageFont(useDescFont);
            font && label->Settings().font.name != font->name)
            label->SetFont(font->name);
    }
    if (label->Text() != text) label->SetText(text);
    if (autoFit) AutoFit(label);
    // Runs last because the fit has to work on the font, text and best-fit range just applied. It
    // also runs when the text was unchanged.
    RunSingleLineFit(label->GetNode());
}

void LanguageMgr::ApplyText(Engine::WorldLabel* label, std::string_view text, bool /*ignored*/, bool autoFit) {
    if (!label) return;
    if (label->Text() != text) label->SetText(text);
    if (autoFit) AutoFit(label);
    RunSingleLineFit(label->GetNode());
}

void LanguageMgr::AutoFit(Engine::Label* label) {
    // An existing range is kept, so repeated calls do not move the upper limit. A label of size 40
    // gets the range 2 to 40 on the first call and keeps it here even if its font size changes
    // later.
    if (!label || label->Settings().bestFit) return;
    label->SetBestFit(true, kBestFitMinSize, label->FontSize());
}

void LanguageMgr::AutoFit(Engine::WorldLabel* label) {
    if (!label || label->Settings().bestFit) return;
    Engine::TextSettings& settings = label->EditSettings();
    settings.bestFit = true;
    settings.bestFitMin = kBestFitMinSize;
    settings.bestFitMax = settings.fontSize;
}

// ---- fonts and glyphs ----

const Engine::FontAsset* LanguageMgr::GetLanguageFont(bool useDescFont) const {
    const int language = CurrentLanguage();
    if (const ResMgr* res = ResMgr::Instance()) return res->GetLanguageFont(language, useDescFont);
    // Before the main scene made the resource manager: the same lists of the manifest.
    if (!Engine::HasContext() || !Engine::Ctx().assets) return nullptr;
    const Engine::AssetLists& assets = *Engine::Ctx().assets;
    return assets.Font(assets.List(useDescFont ? ResMgr::DescFonts : ResMgr::LanguageFonts).At(language));
}

std::string_view LanguageMgr::GetLanguageName(LanguageType language) {
    const int number = static_cast<int>(language);
    if (number < 0 || number >= kLanguageTypeCount) return {};
    return kLanguageNames[static_cast<std::size_t>(number)];
}

const std::string& LanguageMgr::GetAsciiChars() {
    if (!asciiChars) {
        std::string chars;
        for (int code = 1; code <= 127; ++code)
            chars.push_back(static_cast<char>(code));
        asciiChars = std::move(chars);
    }
    return *asciiChars;
}

// Repeated characters are kept; PreloadGlyphs does the filtering. Keys missing from the key list
// contribute nothing, even if the table holds them.
std::string LanguageMgr::GetAllChars() {
    std::string chars = GetAsciiChars();
    EnsureTable();
    for (const std::string& key : keys)
        chars += GetText(key);
    return chars;
}

void LanguageMgr::PreloadGlyphs() {
    const bool english = CurrentLanguage() == static_cast<int>(LanguageType::English);
    const std::string chars = english ? GetAsciiChars() : GetAllChars();
    const Engine::FontAsset* font = GetLanguageFont(false);
    if (!font) {
        Log::Error("LanguageMgr.PreloadGlyphs: no font for the language {0}", CurrentLanguage());
        return;
    }
    Engine::Fonts& fonts = *Engine::Ctx().fonts;
    const int fontId = fonts.FindFont(font->name);
    // Each code point once: the font service keeps the face and the advance of a glyph after its first use.
    std::vector<bool> asciiDone(128, false);
    std::map<char32_t, bool> done;
    // The loop has no step of its own: Next moves pos past the code point it decodes. ASCII needs
    // 95 glyphs at most, 0x20 to 0x7e, after the control characters are skipped.
    for (std::size_t pos = 0; pos < chars.size();) {
        const char32_t cp = Engine::Utf8::Next(chars, pos);
        if (cp < 0x20 || cp == 0x7f) continue; // control characters have no glyphs
        if (cp < 128) {
            if (asciiDone[cp]) continue;
            asciiDone[cp] = true;
        } else if (!done.emplace(cp, true).second) {
            continue;
        }
        const int face = fonts.FaceFor(fontId, cp);
        if (face >= 0) fonts.Advance(face, GlyphPreloadSize, false, cp);
    }
    if (english && glyphProbeHook) Engine::SafeCall("LanguageMgr.glyphProbe", [&] { glyphProbeHook(*font, chars); });
}

// ---- language change ----

bool LanguageMgr::ChangeLanguage(LanguageType language) {
    const int number = static_cast<int>(language);
    if (number < 0 || number >= kLanguageTypeCount) {
        Log::Error("LanguageMgr.ChangeLanguage: {0} is not a language", number);
        return false;
    }
    if (number == CurrentLanguage()) return false;
    // Must come before the hook, because look-ups read the language from the save data; the other
    // way round the screens would apply the old texts again.
    SaveMgr::SetInt(PlayerDataKey::CurrentLanguage, number);
    if (refreshTextsHook) Engine::SafeCall("LanguageMgr.refreshTexts", [] { refreshTextsHook(); });
    return true;
}

// ---- the table ----

LanguageMgr::TextTable LanguageMgr::ParseTable(std::string_view text, std::vector<std::string>* keyOrder) {
    TextTable table;
    bool header = true;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        // Tested after the empty-line check, so blank lines above the header do not use up the
        // header skip.
        if (header) {
            header = false;
            continue;
        }
        // The key is cut off the front so that the index equals the language number: "Key, TAB, A,
        // TAB, B" becomes A at 0 and B at 1. Two adjacent tabs give an empty text and keep the
        // later columns in place.
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            fields.emplace_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        std::string key = std::move(fields.front());
        fields.erase(fields.begin());
        if (table.contains(key)) continue; // the first line of a key wins
        if (fields.size() < static_cast<std::size_t>(kLanguageTypeCount))
            Log::Warn("LanguageMgr: line {0} (\"{1}\") has {2} texts of {3}; the missing ones are empty", lineNumber,
                      key, fields.size(), kLanguageTypeCount);
        // Has to precede the emplace, which moves the key away.
        if (keyOrder) keyOrder->push_back(key);
        table.emplace(std::move(key), std::move(fields));
    }
    return table;
}

void LanguageMgr::LoadTable() {
    // ParseTable appends to the list it is given, so old keys would otherwise remain in front of
    // the new ones, or survive a failed load.
    keys.clear();
    auto bytes = Engine::HasContext() && Engine::Ctx().assets ? Engine::BuiltinText::Load(TextResource)
                                                              : std::optional<std::vector<std::uint8_t>>{};
    if (!bytes) {
        Log::Error("LanguageMgr.LoadTable: the text resource \"{0}\" cannot be read; every text is empty",
                   TextResource);
        // An empty table still counts as loaded, so later look-ups do not try the resource and log
        // the error again. ResetTable allows another attempt.
        textTable = TextTable{};
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    textTable = ParseTable(text, &keys);
}

void LanguageMgr::SetTable(TextTable table, std::vector<std::string> keyOrder) {
    textTable = std::move(table);
    keys = std::move(keyOrder);
}

void LanguageMgr::ResetTable() {
    textTable.reset();
    keys.clear();
}

void LanguageMgr::EnsureTable() {
    if (!textTable) LoadTable();
}

// ---- the core's names ----

std::string Localise(std::string_view key) {
    return LanguageMgr::Instance().GetText(key);
}

void SetLocalizedText(Engine::Label* label, std::string_view key, bool descFont) {
    LanguageMgr::Instance().SetText(label, key, descFont);
}

} // namespace Game
