/*
 * Splits a string into code points, each carrying an index into a list of distinct styles. Parse
 * walks the text once: ApplyTag changes the open-tag state, Compose flattens that state into one
 * style, and the following glyphs use it until the next accepted tag. A rejected tag stays visible
 * as ordinary characters. Font and material names are looked up through Ctx(), whose fonts and
 * assets must be set before such tags are parsed.
 */
#include "engine/text/RichText.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/io/Assets.h"
#include "engine/text/Fonts.h"

#include <charconv>
#include <string>

namespace Engine {

namespace {

// The flags tell a colour or outline the material gave from one it left out, so Compose copies
// only what was given.
struct FontTag {
    int font = TextSpanStyle::OwnFont;
    bool hasColor = false;
    Color color;
    bool hasOutline = false;
    Color outlineColor;
    float outlineWidth = 0;
};

// Each kind of tag closes on its own, so tags need not nest: after "<b><i></b>" italic is still
// on.
struct TagState {
    std::vector<Color> colors;
    std::vector<int> sizes;
    std::vector<FontTag> fonts;
    int bold = 0;
    int italic = 0;
};

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

// Parses `font="NAME" material="NAME"`: attribute names and values, values quoted or bare.
bool ParseFontTag(std::string_view tag, FontTag& out) {
    // The font must come first and at most one material may follow. Another attribute, a repeat or
    // an empty value rejects the whole tag, while an unknown name does not.
    std::string_view fontName, materialName;
    bool haveFont = false;
    std::size_t pos = 0;
    while (pos < tag.size()) {
        while (pos < tag.size() && tag[pos] == ' ')
            ++pos;
        if (pos >= tag.size()) break;
        std::size_t eq = tag.find('=', pos);
        if (eq == std::string_view::npos) return false;
        std::string_view name = tag.substr(pos, eq - pos);
        std::size_t vstart = eq + 1, vend;
        if (vstart < tag.size() && tag[vstart] == '"') {
            vend = tag.find('"', vstart + 1);
            if (vend == std::string_view::npos) return false;
            // Steps past the closing quote so that Unquote sees both. A quoted value may hold
            // spaces; a bare one ends at the next space.
            ++vend;
        } else {
            vend = tag.find(' ', vstart);
            if (vend == std::string_view::npos) vend = tag.size();
        }
        std::string_view value = Unquote(tag.substr(vstart, vend - vstart));
        if (value.empty()) return false;
        if (name == "font" && !haveFont) {
            fontName = value;
            haveFont = true;
        } else if (name == "material" && haveFont && materialName.empty()) {
            materialName = value;
        } else {
            return false;
        }
        pos = vend;
    }
    if (!haveFont) return false;

    Fonts& fonts = *Ctx().fonts;
    out.font = fonts.FindFont(fontName);
    if (out.font < 0) {
        // The tag still counts as valid, so it is pushed and its "</font>" has an entry to pop.
        out.font = TextSpanStyle::OwnFont;
        if (fonts.LogOnce(std::string("font:") + std::string(fontName))) {
            Log::Warn("Text: <font> names an unknown font \"{}\"; the text's own font is used", fontName);
        }
    }
    if (!materialName.empty()) {
        const AssetLists& assets = *Ctx().assets;
        const MaterialAsset* m = assets.Material(assets.FindMaterial(materialName));
        if (!m) {
            if (fonts.LogOnce(std::string("material:") + std::string(materialName))) {
                Log::Warn("Text: <font> names an unknown material \"{}\"; ignored", materialName);
            }
        } else {
            if (auto c = m->colors.find("color"); c != m->colors.end()) {
                out.hasColor = true;
                out.color = c->second;
            }
            // The outline depends on the material's outlineColor; a width alone has no effect, and
            // a missing width becomes 1.
            if (auto c = m->colors.find("outlineColor"); c != m->colors.end()) {
                out.hasOutline = true;
                out.outlineColor = c->second;
                auto w = m->scalars.find("outlineWidth");
                out.outlineWidth = w != m->scalars.end() ? w->second : 1.f;
            }
        }
    }
    return true;
}

// Returns false with the state untouched when the tag is unknown, malformed or closes something
// not open. Matching is exact, so "B" or "b " is not bold.
bool ApplyTag(std::string_view tag, TagState& st) {
    if (tag == "b") return ++st.bold, true;
    if (tag == "i") return ++st.italic, true;
    if (tag == "/b") return st.bold > 0 ? (--st.bold, true) : false;
    if (tag == "/i") return st.italic > 0 ? (--st.italic, true) : false;
    if (tag == "/color") return st.colors.empty() ? false : (st.colors.pop_back(), true);
    if (tag == "/size") return st.sizes.empty() ? false : (st.sizes.pop_back(), true);
    if (tag == "/font") return st.fonts.empty() ? false : (st.fonts.pop_back(), true);
    if (tag.rfind("color=", 0) == 0) {
        std::string_view v = Unquote(tag.substr(6));
        // Only the '#' form is accepted, so a colour name leaves the tag as text.
        if (v.empty() || v.front() != '#') return false;
        auto c = Color::Parse(v);
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (tag.rfind("size=", 0) == 0) {
        std::string_view v = Unquote(tag.substr(5));
        int n = 0;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The whole value must be a number from 1 to 4096: "24" passes, while "24px" fails because
        // parsing stops at the 'p'.
        if (ec != std::errc() || end != v.data() + v.size() || n <= 0 || n > 4096) return false;
        st.sizes.push_back(n);
        return true;
    }
    if (tag.rfind("font=", 0) == 0) {
        FontTag f;
        // The whole tag is passed on because "font=" is itself the first attribute.
        if (!ParseFontTag(tag, f)) return false;
        st.fonts.push_back(f);
        return true;
    }
    return false;
}

TextSpanStyle Compose(const TagState& st) {
    TextSpanStyle s;
    s.bold = st.bold > 0;
    s.italic = st.italic > 0;
    if (!st.sizes.empty()) s.size = st.sizes.back();
    if (!st.fonts.empty()) {
        // Only the innermost font tag counts, so one without a material hides the material colours
        // of the tag around it.
        const FontTag& f = st.fonts.back();
        s.font = f.font;
        if (f.hasColor) {
            s.hasColor = true;
            s.color = f.color;
        }
        if (f.hasOutline) {
            s.hasOutline = true;
            s.outlineColor = f.outlineColor;
            s.outlineWidth = f.outlineWidth;
        }
    }
    // Applied after the font, so an open colour tag beats a material's colour whichever was opened
    // first.
    if (!st.colors.empty()) {
        s.hasColor = true;
        s.color = st.colors.back();
    }
    return s;
}

} // namespace

void RichText::Parse(std::string_view text, bool rich, std::vector<TextGlyph>& glyphs,
                     std::vector<TextSpanStyle>& styles) {
    glyphs.clear();
    styles.clear();
    // Style 0 is the plain default, used by glyphs before any tag.
    styles.emplace_back();
    TagState st;
    std::uint16_t current = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char c = text[pos];
        if (rich && c == '<') {
            std::size_t close = text.find('>', pos + 1);
            std::size_t nextOpen = text.find('<', pos + 1);
            // Another '<' before the '>' means this one is literal: in "a < b <b>c" the first is
            // shown and the second opens the tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)) {
                std::string_view tag = text.substr(pos + 1, close - pos - 1);
                if (ApplyTag(tag, st)) {
                    TextSpanStyle s = Compose(st);
                    std::size_t i = 0;
                    // Equal styles are shared: in "<b>x</b>y" the x gets style 1 and the y goes
                    // back to 0.
                    while (i < styles.size() && !(styles[i] == s))
                        ++i;
                    if (i == styles.size()) styles.push_back(s);
                    current = static_cast<std::uint16_t>(i);
                    pos = close + 1;
                    continue;
                }
                std::string shown(text.substr(pos, close - pos + 1));
                if (Ctx().fonts->LogOnce("tag:" + shown)) Log::Debug("Text: {} is not a tag; shown as text", shown);
            }
        }
        // In rich text a backslash followed by 'n' becomes one line break.
        if (rich && c == '\\' && pos + 1 < text.size() && text[pos + 1] == 'n') {
            glyphs.push_back({U'\n', current});
            pos += 2;
            continue;
        }
        char32_t cp = Utf8::Next(text, pos);
        // Dropping carriage returns makes a CR LF pair a single line break.
        if (cp == U'\r') continue;
        glyphs.push_back({cp, current});
    }
}

} // namespace Engine
