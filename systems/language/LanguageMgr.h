#pragma once
// Localisation: text keys turned into the texts of the player's language, and those texts put into the labels
// of the screens with the language's font.
//
//   LanguageMgr::Instance().SetText(titleLabel, "ClearDataTittle");          // ordinary font, best fit on
//   LanguageMgr::Instance().SetText(descLabel, "ClearDataDesc", true);       // font for descriptive texts
//   LanguageMgr::Instance().SetTextFormat(lvLabel, "EntityLevelDesc", false, level + 1);
//   std::string text = Localise("NoAds");
//
// The texts are the text resource "Language" (assets/text/Language.tsv): one line per key, fields split at TAB:
// the key, then the texts of the language numbers 0 to 9 in order. The first line is a header and is always
// skipped, empty lines are dropped, the first line of a key wins, keys match exactly, no field is trimmed or
// unescaped. Lines end at LF; a CR before the LF is dropped too, so a file saved with CR LF reads the same.
// The table is read at the first look-up and kept.
//
// The current language is not held here: it is the player data's CurrentLanguage, read at every look-up, so the
// texts and fonts follow a change at once. A missing or empty key, a key not in the table and a language the
// key's line has no text for all give the empty text.
//
// Texts that belong to configuration records (item, group and category names, guide texts) come from the
// configuration manager's own language tables, not from here.
//
// Labels: an Engine::Label is a plain text element, whose font this manager sets, unless its node's name ends
// in "_tmpu": the screens' rich text elements, whose font is never changed here. An Engine::WorldLabel is a
// rich text element in the world. Applying a text also runs EnsureTextSingle::Fit when the label's node has one.
#include "core/Singleton.h"
#include "core/Types.h"

#include <fmt/args.h>
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Label;
class WorldLabel;
struct FontAsset;
} // namespace Engine

namespace Game {

// The localisation's name for the player data's languages.
using LanguageType = GameLanguage;
inline constexpr int kLanguageTypeCount = 10;

class LanguageMgr : public Singleton<LanguageMgr> {
public:
    static constexpr std::string_view TextResource = "Language";
    // The size at which PreloadGlyphs prepares the glyphs.
    static constexpr int GlyphPreloadSize = 72;
    // The node name ending of the screens' rich text elements.
    static constexpr std::string_view RichTextSuffix = "_tmpu";

    // Key -> its texts by language number.
    using TextTable = std::map<std::string, std::vector<std::string>, std::less<>>;

    // --- hooks installed by the interface (which sits above this library) ---
    // Every open screen re-applies its texts (the UI manager's refresh of all views).
    using RefreshTextsHook = std::function<void()>;
    static void SetRefreshTextsHook(RefreshTextsHook hook) { refreshTextsHook = std::move(hook); }
    static const RefreshTextsHook& GetRefreshTextsHook() { return refreshTextsHook; }
    // The view root's hidden probe label "duck_72_txt" gets this font and these characters.
    using GlyphProbeHook = std::function<void(const Engine::FontAsset& font, const std::string& chars)>;
    static void SetGlyphProbeHook(GlyphProbeHook hook) { glyphProbeHook = std::move(hook); }
    static const GlyphProbeHook& GetGlyphProbeHook() { return glyphProbeHook; }

    // --- look-up ---
    // The text of the key in the current language; empty for an empty key, a key not in the table, or a
    // language that the key's line has no text for.
    std::string GetText(std::string_view key);
    // The key's text used as a format ("{0}", "{1}"... filled by position). A format that does not fit its
    // arguments is logged and its text is given unformatted.
    template <class... A> std::string GetTextFormat(std::string_view key, const A&... args) {
        return Format(GetText(key), MakeArgs(args...));
    }
    // The current language number (player data CurrentLanguage).
    int CurrentLanguage() const;

    // --- setting texts (an absent label is skipped) ---
    void SetText(Engine::Label* label, std::string_view key, bool useDescFont = false);
    void SetText(Engine::WorldLabel* label, std::string_view key, bool ignored = false);
    template <class... A>
    void SetTextFormat(Engine::Label* label, std::string_view key, bool useDescFont, const A&... args) {
        ApplyText(label, GetTextFormat(key, args...), useDescFont, true);
    }
    template <class... A>
    void SetTextFormat(Engine::WorldLabel* label, std::string_view key, bool ignored, const A&... args) {
        ApplyText(label, GetTextFormat(key, args...), ignored, true);
    }
    // A text the caller has formed already; best fit only with autoFit.
    void SetRawText(Engine::Label* label, std::string_view text, bool useDescFont = false, bool autoFit = true);
    // The common step: the language's font (plain labels only, set only when it differs), the text (set only
    // when it differs), best fit when autoFit, then the single-line fitting when the node has it.
    void ApplyText(Engine::Label* label, std::string_view text, bool useDescFont, bool autoFit);
    void ApplyText(Engine::WorldLabel* label, std::string_view text, bool ignored, bool autoFit);
    // Turns best fit on, from size 2 to the label's font size; a label that has it on already is left alone.
    static void AutoFit(Engine::Label* label);
    static void AutoFit(Engine::WorldLabel* label);
    // Whether a label counts as a rich text element (its font is left alone).
    static bool IsRichText(const Engine::Label* label);

    // --- fonts and glyphs ---
    // The font of the current language (DescFonts with useDescFont, else LanguageFonts); null when the list
    // has no font for it.
    const Engine::FontAsset* GetLanguageFont(bool useDescFont = false) const;
    // The language's own name as the language screen lists it; empty for a number outside 0..9.
    static std::string_view GetLanguageName(LanguageType language);
    // The 127 characters of the codes 1 to 127 in ascending order.
    const std::string& GetAsciiChars();
    // GetAsciiChars followed by the current language's text of every key, in the order of the keys in the
    // resource.
    std::string GetAllChars();
    // Asks the current language's ordinary font to prepare the glyphs of GetAsciiChars (English) or
    // GetAllChars (others) at size 72; for English the glyph probe also gets the font and the characters.
    void PreloadGlyphs();

    // --- language change ---
    // The language screen's choice: stores it as CurrentLanguage when it differs from the stored one, then has
    // every open screen re-apply its texts. False (and nothing changes) when it equals the stored one or is not
    // a language.
    bool ChangeLanguage(LanguageType language);

    // --- the table ---
    // Reads the text resource; run by the first look-up. A resource that cannot be read is logged and leaves
    // the table empty.
    void LoadTable();
    // The table read from a text in the resource's form (also for tests and tools).
    static TextTable ParseTable(std::string_view text, std::vector<std::string>* keyOrder = nullptr);
    // Puts a table in place (the keys in the order given); the next look-ups read it.
    void SetTable(TextTable table, std::vector<std::string> keyOrder);
    // Drops the table: the next look-up reads the resource again.
    void ResetTable();
    bool IsLoaded() const { return textTable.has_value(); }
    // The keys of the table in the order of the resource; empty before the first look-up.
    const std::vector<std::string>& Keys() const { return keys; }

private:
    friend class Singleton<LanguageMgr>;
    LanguageMgr() = default;

    template <class... A> static fmt::dynamic_format_arg_store<fmt::format_context> MakeArgs(const A&... args) {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(args), ...);
        return store;
    }
    static std::string Format(const std::string& format,
                              const fmt::dynamic_format_arg_store<fmt::format_context>& args);
    void EnsureTable();

    std::optional<TextTable> textTable;
    std::vector<std::string> keys;
    std::optional<std::string> asciiChars;

    static inline RefreshTextsHook refreshTextsHook;
    static inline GlyphProbeHook glyphProbeHook;
};

// The localisation calls of the core's screens and services, by their names there.
// The text of the key in the player's language; empty for an empty or unknown key.
std::string Localise(std::string_view key);
// The key's text on the label with the language's font (DescFonts when descFont), then the label's
// single-line fitting when it has one.
void SetLocalizedText(Engine::Label* label, std::string_view key, bool descFont = false);

} // namespace Game
