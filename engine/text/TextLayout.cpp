/*
 * Lays out label text as positioned lines and runs. Build drives it: it parses the text into
 * glyphs, picks a face for each, breaks the glyphs into spans, then places a line per kept span
 * and groups its glyphs into runs. The glyph, face, advance and order arrays are parallel, indexed
 * by glyph. Break reads the advances the last Measure left, so for a given size Measure must run
 * first.
 */
#include "engine/text/TextLayout.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/text/Fonts.h"

#include <algorithm>
#include <iterator>

namespace Engine {

namespace {

// Slack in layout units, so that float rounding in summed advances or heights does not wrap or
// reject text that exactly fills the box.
constexpr float Epsilon = 0.01f;

bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// CJK punctuation that never starts a line (closing marks) and that never ends one (opening brackets).
constexpr char32_t ClosingMarks[] = {0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0xFF01,
                                     0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0x2026};
constexpr char32_t OpeningMarks[] = {0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0xFF08};

bool ClosesCjk(char32_t cp) {
    return std::find(std::begin(ClosingMarks), std::end(ClosingMarks), cp) != std::end(ClosingMarks);
}

bool OpensCjk(char32_t cp) {
    return std::find(std::begin(OpeningMarks), std::end(OpeningMarks), cp) != std::end(OpeningMarks);
}

} // namespace

// A span's own size replaces the base size instead of scaling with it: a span set to 40 stays 40
// while best fit tries the rest at 30, 29 and so on.
int TextLayout::GlyphSize(int glyph, int baseSize) const {
    int s = styles[glyphs[static_cast<std::size_t>(glyph)].style].size;
    return s > 0 ? s : baseSize;
}

void TextLayout::Measure(int baseSize, bool bold) {
    Fonts& fonts = *Ctx().fonts;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const TextGlyph& g = glyphs[i];
        if (g.cp == U'\n') {
            advance[i] = 0;
            continue;
        }
        bool b = bold || styles[g.style].bold;
        advance[i] = fonts.Advance(face[i], GlyphSize(static_cast<int>(i), baseSize), b, g.cp);
    }
}

// Breaks glyphs into lines: at line breaks always; with maxWidth > 0 also where a line would grow
// past it, at the last space or next to a wide (CJK, kana, Hangul) character, but never before a CJK closing
// mark ("，", "。", "」") or after an opening bracket, else between any two characters. Spaces at the end of a line do not count; a wrapped line does not start with them.
void TextLayout::Break(float maxWidth, std::vector<Span>& out, float& longest) const {
    out.clear();
    longest = 0;
    const int n = static_cast<int>(glyphs.size());
    if (n == 0) return; // no text, no lines
    auto cp = [&](int i) { return glyphs[static_cast<std::size_t>(i)].cp; };
    auto adv = [&](int i) { return advance[static_cast<std::size_t>(i)]; };
    // Trims trailing spaces before summing, so they do not shift aligned text. A range of spaces
    // alone becomes an empty span, which still takes up a line.
    auto emit = [&](int begin, int end) {
        while (end > begin && IsSpace(cp(end - 1)))
            --end;
        float w = 0;
        for (int i = begin; i < end; ++i)
            w += adv(i);
        out.push_back({begin, end, w});
    };
    // Each pass takes one stretch between line breaks. An empty stretch still emits a span, so a
    // text ending in a line break gets an empty last line.
    int hardStart = 0;
    while (true) {
        int hardEnd = hardStart;
        while (hardEnd < n && cp(hardEnd) != U'\n')
            ++hardEnd;
        {
            int e = hardEnd;
            while (e > hardStart && IsSpace(cp(e - 1)))
                --e;
            float natural = 0;
            for (int i = hardStart; i < e; ++i)
                natural += adv(i);
            longest = std::max(longest, natural);
        }
        int s = hardStart;
        while (true) {
            float w = 0;
            int breakEnd = -1, breakNext = -1;
            int j = s;
            bool broke = false;
            while (j < hardEnd) {
                char32_t c = cp(j);
                // A break before j is noted ahead of the fit test below, so the glyph that
                // overflows can itself start the next line.
                if (j > s && (IsSpace(cp(j - 1)) || Utf8::IsWide(c) || Utf8::IsWide(cp(j - 1))) && !IsSpace(c) &&
                    !ClosesCjk(c) && !OpensCjk(cp(j - 1))) {
                    breakEnd = j;
                    breakNext = j;
                }
                // Spaces add width but never cause a wrap themselves; they may hang past the edge,
                // since emit trims them.
                if (IsSpace(c)) {
                    w += adv(j);
                    ++j;
                    continue;
                }
                // j > s keeps at least one glyph on a line, so a glyph wider than the box cannot
                // stall the loop. With advances of 10 and maxWidth 35, "ab cd" reaches c at width
                // 30; 40 is too much, so the break noted at index 3 is used and the first line is
                // "ab", width 20.
                if (maxWidth > 0 && j > s && w + adv(j) > maxWidth + Epsilon) {
                    int end = breakEnd > s ? breakEnd : j;
                    int next = breakEnd > s ? breakNext : j;
                    emit(s, end);
                    s = next;
                    while (s < hardEnd && IsSpace(cp(s)))
                        ++s;
                    broke = true;
                    break;
                }
                w += adv(j);
                ++j;
            }
            if (!broke) {
                emit(s, hardEnd);
                break;
            }
            if (s >= hardEnd) break;
        }
        if (hardEnd >= n) break;
        hardStart = hardEnd + 1;
    }
}

// Height and ascent are maximised separately, so they may come from different glyphs. An empty
// span takes the first face at the base size, which gives blank lines a height.
void TextLayout::LineMetrics(const Span& span, int baseSize, float& height, float& ascent) {
    Fonts& fonts = *Ctx().fonts;
    height = 0;
    ascent = 0;
    if (span.begin >= span.end) {
        height = fonts.LineHeight(firstFace, baseSize);
        ascent = fonts.Ascent(firstFace, baseSize);
        return;
    }
    int lastFace = -2, lastSize = -1;
    for (int i = span.begin; i < span.end; ++i) {
        int f = face[static_cast<std::size_t>(i)];
        int size = GlyphSize(i, baseSize);
        if (f == lastFace && size == lastSize) continue;
        lastFace = f;
        lastSize = size;
        height = std::max(height, fonts.LineHeight(f, size));
        ascent = std::max(ascent, fonts.Ascent(f, size));
    }
}

// Spacing applies to each line but the last: three lines of 30 at spacing 1.5 give 45 + 45 + 30 =
// 120.
float TextLayout::LinesHeight(const std::vector<Span>& list, float spacing, int baseSize) {
    float total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        float h, a;
        LineMetrics(list[i], baseSize, h, a);
        total += i + 1 < list.size() ? h * spacing : h;
    }
    return total;
}

void TextLayout::Build(const TextSettings& settings, Vec2 boxSize) {
    Fonts& fonts = *Ctx().fonts;
    box = boxSize;
    // Room ahead for a text that grows by a character or two (a countdown passing 9 to 10), so that laying a
    // changed label out again does not allocate.
    if (glyphs.capacity() < settings.text.size()) {
        const std::size_t room = std::max<std::size_t>(settings.text.size() * 2, 16);
        glyphs.reserve(room);
        face.reserve(room);
        advance.reserve(room);
        order.reserve(room);
    }
    RichText::Parse(settings.text, settings.rich, glyphs, styles);
    baseFont = -1;
    if (!settings.font.name.empty()) {
        baseFont = fonts.FindFont(settings.font.name);
        if (baseFont < 0 && fonts.LogOnce("font:" + settings.font.name)) {
            Log::Warn("Text: unknown font \"{}\"; the language's default is used", settings.font.name);
        }
    }
    const std::vector<int>& chain = fonts.Chain(baseFont);
    firstFace = chain.empty() ? -1 : chain.front();

    const std::size_t n = glyphs.size();
    face.assign(n, -1);
    advance.assign(n, 0.f);
    order.assign(n, -1);
    glyphCount = 0;
    // Faces depend on font and code point, not on size, so they are found once, ahead of best fit.
    // Line breaks keep face -1 and order -1: a, b, line break, c get orders 0, 1, -1, 2 and a
    // glyphCount of 3.
    for (std::size_t i = 0; i < n; ++i) {
        const TextGlyph& g = glyphs[i];
        if (g.cp == U'\n') continue;
        int font = styles[g.style].font == TextSpanStyle::OwnFont ? baseFont : styles[g.style].font;
        face[i] = fonts.FaceFor(font, g.cp);
        order[i] = glyphCount++;
    }

    const float spacing = settings.lineSpacing > 0 ? settings.lineSpacing : 1.f;
    int size = std::max(1, settings.fontSize);
    float longest = 0;
    if (settings.bestFit && box.x > 0 && box.y > 0) {
        // Limits given the wrong way round are swapped, and the lower one is at least 1.
        int lo = std::max(1, std::min(settings.bestFitMin, settings.bestFitMax));
        int hi = std::max(lo, std::max(settings.bestFitMin, settings.bestFitMax));
        size = lo;
        // Counting down makes the first size that fits the largest. Width is tested even when
        // wrapping, since a lone glyph can be wider than the box.
        for (int s = hi; s >= lo; --s) {
            Measure(s, settings.bold);
            Break(settings.wrap ? box.x : 0, spans, longest);
            float widest = 0;
            for (const Span& sp : spans)
                widest = std::max(widest, sp.width);
            if (widest <= box.x + Epsilon && LinesHeight(spans, spacing, s) <= box.y + Epsilon) {
                size = s;
                break;
            }
        }
    }
    usedSize = size;
    // Without best fit nothing has been measured yet; the steps below need advances and spans for
    // the final size.
    Measure(size, settings.bold);
    Break(settings.wrap && box.x > 0 ? box.x : 0, spans, longest);
    measuredWidth = longest;
    measuredHeight = LinesHeight(spans, spacing, size);

    // Lines kept (truncation drops those reaching past the box), top-down from y = 0.
    lines.clear();
    runs.clear();
    bool truncate = settings.overflow == TextOverflow::Truncate && box.y > 0;
    float y = 0, blockHeight = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        float h, asc;
        LineMetrics(spans[i], size, h, asc);
        // Stops at the first line that does not fit, so the kept lines are a prefix of spans and
        // share its indices. With box height 100, lines of 40 and spacing 1, the third would reach
        // 120 and is dropped.
        if (truncate && y + h > box.y + Epsilon) break;
        TextLine line;
        line.top = -y;
        line.height = h;
        line.baseline = -y - asc;
        line.width = spans[i].width;
        lines.push_back(line);
        blockHeight = y + h;
        y += h * spacing;
    }
    const float ax = AlignX(settings.alignment), ay = AlignY(settings.alignment);
    // ay 1 puts the block's top at the box's top, ay 0 its bottom at the box's bottom. For box
    // 100, block 40 and ay 0.5 the top is 100 - 60 * 0.5 = 70, leaving 30 above and below.
    const float blockTop = box.y - (box.y - blockHeight) * (1.f - ay);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        TextLine& line = lines[li];
        const Span& span = spans[li];
        line.top += blockTop;
        line.baseline += blockTop;
        line.x = (box.x - line.width) * ax;
        line.firstRun = static_cast<int>(runs.size());
        float x = line.x;
        for (int g = span.begin; g < span.end; ++g) {
            const TextGlyph& glyph = glyphs[static_cast<std::size_t>(g)];
            int f = face[static_cast<std::size_t>(g)];
            int gsize = GlyphSize(g, size);
            // The last run is extended only if this line opened it, so a run never spans two
            // lines.
            TextRun* run = runs.size() > static_cast<std::size_t>(line.firstRun) ? &runs.back() : nullptr;
            if (!run || run->face != f || run->size != gsize || run->style != glyph.style) {
                TextRun r;
                r.face = f;
                r.size = gsize;
                r.style = glyph.style;
                r.bold = settings.bold || styles[glyph.style].bold;
                r.italic = settings.italic || styles[glyph.style].italic;
                r.x = x;
                r.height = fonts.LineHeight(f < 0 ? firstFace : f, gsize);
                r.top = line.baseline + fonts.Ascent(f < 0 ? firstFace : f, gsize);
                r.firstGlyph = g;
                runs.push_back(std::move(r));
                run = &runs.back();
            }
            run->width += advance[static_cast<std::size_t>(g)];
            ++run->glyphCount;
            // One code point is appended per glyph, so EmitText can cut this text by a glyph
            // count.
            Utf8::Append(run->text, glyph.cp);
            x += advance[static_cast<std::size_t>(g)];
        }
        line.runCount = static_cast<int>(runs.size()) - line.firstRun;
    }
}

} // namespace Engine
