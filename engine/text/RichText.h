#pragma once
// Splits label text into glyphs and the styles of its rich-text spans.
//
// Tags: <color=#RRGGBB[AA]>, <size=N>, <font="NAME"> with an optional material="NAME" (a material
// asset used as a text style: colour "color" for the face, colour "outlineColor" and scalar
// "outlineWidth" for the outline), <b>, <i>, each closed by </color>, </size>, </font>, </b>, </i>;
// the two characters \n break the line. An unknown or malformed tag stays in the text as it is
// written (logged once at debug level).
#include "engine/base/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {

struct TextSpanStyle {
    static constexpr int OwnFont = -2;
    bool hasColor = false;
    Color color;
    int size = 0;       // 0: the text's own size
    int font = OwnFont; // a Fonts font id, or OwnFont
    bool bold = false;
    bool italic = false;
    bool hasOutline = false;
    Color outlineColor;
    float outlineWidth = 0;
    bool operator==(const TextSpanStyle&) const = default;
};

struct TextGlyph {
    char32_t cp = 0; // '\n' for a line break
    std::uint16_t style = 0;
};

class RichText {
public:
    // styles[0] is the plain style. rich false: every character is literal.
    static void Parse(std::string_view text, bool rich, std::vector<TextGlyph>& glyphs,
                      std::vector<TextSpanStyle>& styles);
};

} // namespace Engine
