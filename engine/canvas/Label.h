#pragma once
// Text in a canvas rect, laid out by the shared text engine (see TextLayout.h) in canvas units and
// drawn at the screen's pixel size. The layout is cached until the text, a setting, the rect's
// size or the fonts change.
#include "engine/canvas/Graphic.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <string_view>

namespace Engine {

class Label : public Graphic {
public:
    Label() { hitTarget = false; }

    void SetText(std::string_view text);
    const std::string& Text() const { return settings.text; }
    void SetFontSize(int size);
    int FontSize() const { return settings.fontSize; }
    // By font name (Fonts); empty: the language's default chain.
    void SetFont(std::string_view fontName);
    void SetAlignment(Align a);
    void SetWrap(bool on);
    void SetOverflow(TextOverflow o);
    void SetLineSpacing(float s);
    void SetRich(bool on);
    void SetBestFit(bool on, int minSize, int maxSize);
    void SetOutline(Color c, float width);
    // -1 shows every glyph; tags and line breaks do not count. Does not relayout.
    void SetVisibleChars(int n) { settings.visibleChars = n; }
    int VisibleChars() const { return settings.visibleChars; }
    // Glyphs that count for visible characters.
    int GlyphCount() { return Layout().GlyphCount(); }
    // Changes any other setting; the layout is redone on next use.
    TextSettings& EditSettings() {
        dirty = true;
        return settings;
    }
    const TextSettings& Settings() const { return settings; }

    // The longest line unwrapped, and the height wrapped at the rect's width.
    float MeasuredWidth() { return Layout().MeasuredWidth(); }
    float MeasuredHeight() { return Layout().MeasuredHeight(); }
    // The size in use (best fit's choice, else the font size).
    int UsedSize() { return Layout().UsedSize(); }
    const TextLayout& Layout();

    void Emit(const CanvasPaint& paint, DrawList& out) override;
    void Prepare() override { Layout(); }

    template <class V> void Fields(V& v) {
        settings.Fields(v);
        GraphicFields(v);
    }
    void OnFieldsLoaded() override { dirty = true; }

private:
    TextSettings settings;
    TextLayout layout;
    Vec2 builtBox{-1, -1};
    std::uint64_t fontsVersion = 0;
    bool dirty = true;
};

} // namespace Engine
