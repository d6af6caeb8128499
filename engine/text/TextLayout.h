#pragma once
// The one text layout engine, shared by canvas labels and world labels.
//
// Units are the caller's layout units (canvas units for labels); the font size is a pixel size at
// one pixel per unit. Coordinates of lines and runs are box-local: origin at the bottom-left of
// the box, y up. A run is a stretch of one line drawn in one face, size and style.
#include "engine/base/Math.h"
#include "engine/scene/Fields.h"
#include "engine/text/Align.h"
#include "engine/text/RichText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class TextOverflow : std::uint8_t { Overflow, Truncate };

struct TextSettings {
    std::string text;
    FontRef font; // by name; empty: the language's default chain
    int fontSize = 24;
    Align alignment = Align::UpperLeft;
    bool wrap = true;
    TextOverflow overflow = TextOverflow::Overflow; // vertical: lines past the box drawn or dropped
    float lineSpacing = 1;
    bool rich = true;
    bool bestFit = false; // the largest size in [bestFitMin, bestFitMax] (step 1) that fits, else the minimum
    int bestFitMin = 10;
    int bestFitMax = 40;
    Color outlineColor = Color::Black();
    float outlineWidth = 0; // layout units; 0: no outline
    int visibleChars = -1;  // -1: all; counts glyphs, not tags or line breaks
    bool bold = false;
    bool italic = false;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("wrap", wrap);
        v("overflow", overflow);
        v("lineSpacing", lineSpacing);
        v("rich", rich);
        v("bestFit", bestFit);
        v("bestFitMin", bestFitMin);
        v("bestFitMax", bestFitMax);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
        v("visibleChars", visibleChars);
        v("bold", bold);
        v("italic", italic);
    }
};

struct TextRun {
    int face = -1; // Fonts face id; -1: code points no face covers, drawn as boxes
    int size = 0;  // pixel size at one pixel per layout unit
    int style = 0; // index into Styles()
    bool bold = false;
    bool italic = false;
    float x = 0; // left edge
    float width = 0;
    float top = 0;      // top of the face's line box
    float height = 0;   // the face's line height
    int firstGlyph = 0; // into the layout's glyph arrays
    int glyphCount = 0;
    std::string text; // UTF-8
};

struct TextLine {
    float top = 0;
    float height = 0; // without line spacing
    float baseline = 0;
    float x = 0;
    float width = 0;
    int firstRun = 0;
    int runCount = 0;
};

class TextLayout {
public:
    // Lays out the text in a box of the given size. Wrapping needs a width > 0; truncation and best
    // fit need a height > 0 (best fit also a width).
    void Build(const TextSettings& settings, Vec2 box);

    const std::vector<TextLine>& Lines() const { return lines; }
    const std::vector<TextRun>& Runs() const { return runs; }
    const std::vector<TextSpanStyle>& Styles() const { return styles; }
    // The longest line without wrapping.
    float MeasuredWidth() const { return measuredWidth; }
    // The height of every line wrapped at the box width (before truncation).
    float MeasuredHeight() const { return measuredHeight; }
    // The size used (best fit's choice, else the font size).
    int UsedSize() const { return usedSize; }
    // Glyphs that count for visibleChars.
    int GlyphCount() const { return glyphCount; }
    float GlyphAdvance(int glyph) const { return advance[static_cast<std::size_t>(glyph)]; }
    // Position of a glyph in visibleChars counting.
    int GlyphOrder(int glyph) const { return order[static_cast<std::size_t>(glyph)]; }
    char32_t GlyphCode(int glyph) const { return glyphs[static_cast<std::size_t>(glyph)].cp; }
    Vec2 Box() const { return box; }

private:
    struct Span {
        int begin, end;
        float width;
    };
    void Measure(int baseSize, bool bold);
    void Break(float maxWidth, std::vector<Span>& out, float& longest) const;
    float LinesHeight(const std::vector<Span>& spans, float spacing, int baseSize);
    int GlyphSize(int glyph, int baseSize) const;
    void LineMetrics(const Span& span, int baseSize, float& height, float& ascent);

    std::vector<TextGlyph> glyphs;
    std::vector<TextSpanStyle> styles;
    std::vector<int> face;
    std::vector<float> advance;
    std::vector<int> order;
    std::vector<Span> spans;
    std::vector<TextLine> lines;
    std::vector<TextRun> runs;
    int baseFont = -1;
    int firstFace = -1;
    int usedSize = 0;
    int glyphCount = 0;
    float measuredWidth = 0;
    float measuredHeight = 0;
    Vec2 box;
};

} // namespace Engine
