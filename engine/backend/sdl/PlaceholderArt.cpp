#include "engine/backend/sdl/PlaceholderArt.h"

#include "engine/base/Math.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace Engine::PlaceholderArt {

namespace {

// 5x7 glyphs, one byte per row, bit 4 is the leftmost column.
struct Glyph {
    // Must be an upper-case letter, digit or sign: GlyphRows folds its input to upper case first,
    // so a lower-case entry would never match.
    char c;
    std::array<std::uint8_t, 7> rows;
};

constexpr Glyph Glyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}}, {'/', {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}},
    {'#', {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}}, {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}}, {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};
// A hollow box, so that a character without a glyph still shows and keeps its place in the line.
constexpr std::array<std::uint8_t, 7> UnknownGlyph = {0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F};

// Linear search, which is enough for a short table. The result refers to a table that lives as
// long as the program, so callers may hold on to it. Text is looked up byte by byte, so a
// multi-byte character takes several cells.
const std::array<std::uint8_t, 7>& GlyphRows(char c) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which a
    // plain char can hold.
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : Glyphs) {
        if (g.c == u) return g.rows;
    }
    return UnknownGlyph;
}

// Straight (not premultiplied) colour, nominally 0..1 per channel. Values may leave that range
// during the arithmetic; ToPacked clamps them.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba FromColor(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Scales the colour channels only; alpha is kept, so a darker border is as opaque as its fill.
Rgba Darker(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

std::uint32_t ToPacked(Rgba c) {
    // The clamp matters because Pack shifts without masking: a channel above 255 would spill into
    // its neighbour. Rounds to nearest, so 0.5 gives 127.5 and then 128.
    auto ch = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
    return Pack(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

// The inverse of ToPacked, red in the lowest byte. A byte that is unpacked and packed again comes
// back unchanged.
Rgba Unpack(std::uint32_t p) {
    return {static_cast<float>(p & 0xFF) / 255.f, static_cast<float>((p >> 8) & 0xFF) / 255.f,
            static_cast<float>((p >> 16) & 0xFF) / 255.f, static_cast<float>((p >> 24) & 0xFF) / 255.f};
}

// Source-over blend of c with a coverage factor onto one pixel.
void BlendPixel(std::uint32_t& px, Rgba c, float coverage) {
    float sa = Clamp01(c.a * coverage);
    if (sa <= 0) return;
    Rgba d = Unpack(px);
    // Pixels hold straight alpha, so the weighted colours are divided by the resulting alpha.
    // White at alpha 0.5 over a transparent pixel gives oa = 0.5 and a channel of (1 * 0.5 + 0) /
    // 0.5 = 1: the edge stays white instead of turning grey from the black stored in the empty
    // pixel.
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        px = 0;
        return;
    }
    Rgba o{(c.r * sa + d.r * d.a * (1 - sa)) / oa, (c.g * sa + d.g * d.a * (1 - sa)) / oa,
           (c.b * sa + d.b * d.a * (1 - sa)) / oa, oa};
    px = ToPacked(o);
}

// The size is clamped to 1..MaxSide, so a record of 0 x 5000 becomes 1 x 2048. Painters must
// therefore measure by img.width and img.height, not by the w and h they were given. Having at
// least one pixel also keeps later divisions by a radius away from zero.
RasterImage Blank(int w, int h) {
    RasterImage img;
    img.width = Clamp(w, 1, MaxSide);
    img.height = Clamp(h, 1, MaxSide);
    img.rgba.assign(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height), 0u);
    return img;
}

// Row-major access without a bounds check: the caller has to keep x and y inside the picture.
std::uint32_t& At(RasterImage& img, int x, int y) {
    return img.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)];
}

// Signed distance from the pixel centre to a rounded rectangle inset by `inset` (negative inside).
float RoundedDistance(float px, float py, float w, float h, float radius, float inset) {
    float hw = w * 0.5f - inset, hh = h * 0.5f - inset;
    // The radius is limited to the shorter half side, so a large one gives a pill shape rather
    // than corners that overlap.
    float r = std::min(radius, std::min(hw, hh));
    // Folds the point into one quadrant and measures from the centre of the corner arc. For a 10 x
    // 10 picture with radius 2 and the point (9.5, 5): qx = 4.5 - 3 = 1.5, qy = 0 - 3 = -3, so the
    // result is 1.5 + 0 - 2 = -0.5, half a pixel inside the right edge.
    float qx = std::fabs(px - w * 0.5f) - (hw - r);
    float qy = std::fabs(py - h * 0.5f) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

// Rounded rect with a border; antialiased edges.
void FillRounded(RasterImage& img, float radius, float border, Rgba fill, Rgba edge) {
    auto w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float d = RoundedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, w, h, radius, 0);
            // Coverage falls from 1 to 0 over one pixel centred on the outline: half a pixel
            // inside is full, on the line is 0.5, half a pixel outside is nothing.
            float outer = Clamp01(0.5f - d);
            if (outer <= 0) continue;
            // The same ramp moved inwards by the border width. With border 4, a pixel at d = -4
            // gets inner = 0.5, an even mix of edge and fill; nearer the outline the edge colour
            // takes over. The mix is opaque, and only `outer` makes the rim translucent.
            float inner = Clamp01(0.5f - (d + border));
            Rgba c{Lerp(edge.r, fill.r, inner), Lerp(edge.g, fill.g, inner), Lerp(edge.b, fill.b, inner), 1};
            BlendPixel(At(img, x, y), c, outer);
        }
    }
}

void FillDisc(RasterImage& img, float cx, float cy, float radius, Rgba c, float softness) {
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy) - radius;
            // softness is the width in pixels of the fading rim, centred on the radius. With 4,
            // coverage is 1 at two pixels inside and 0 at two outside. The minimum of 1 keeps the
            // antialiasing and avoids a division by zero.
            float cov = Clamp01(0.5f - d / std::max(softness, 1.f));
            if (cov > 0) BlendPixel(At(img, x, y), c, cov);
        }
    }
}

// Uses the hash as a whole degree of hue, so different names can share a colour. Saturation and
// value come from the painter and tell the styles apart.
Rgba HueColor(std::uint32_t hash, float s, float v) {
    return FromColor(Color::FromHsv(static_cast<float>(hash % 360u) / 360.f, s, v));
}

int Min(int a, int b) {
    return a < b ? a : b;
}

// Largest whole scale at which text fits a box.
int FitScale(std::string_view text, int maxW, int maxH) {
    int n = std::max(1, static_cast<int>(text.size()));
    int byW = maxW / (n * 6);
    int byH = maxH / 8;
    return std::max(1, Min(byW, byH));
}

// Keeps the tail because that is where names in a series differ. The result points into the
// caller's characters and must not outlive them.
std::string_view LastChars(std::string_view s, std::size_t n) {
    return s.size() > n ? s.substr(s.size() - n) : s;
}

bool ContainsNoCase(std::string_view hay, std::string_view needle) {
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != hay.end();
}

// The numbers in a name, in order ("map_3_07" -> 3, 7).
std::vector<int> Numbers(std::string_view name) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < name.size()) {
        if (std::isdigit(static_cast<unsigned char>(name[i]))) {
            long v = 0;
            while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
                // Once v has nine digits, further ones are skipped but still consumed. That keeps
                // the value within int (at most 999999999) and stops the rest of a long run from
                // being read as a second number.
                if (v < 100000000) v = v * 10 + (name[i] - '0');
                ++i;
            }
            out.push_back(static_cast<int>(v));
        } else {
            ++i;
        }
    }
    return out;
}

// cyFraction places the middle of the text, not its top, as a fraction of the picture's height.
// The text may take nine tenths of the width.
void Label(RasterImage& img, std::string_view text, float cyFraction, int maxHeight) {
    int scale = FitScale(text, img.width * 9 / 10, maxHeight);
    DrawLabel(img, text, img.width / 2, static_cast<int>(static_cast<float>(img.height) * cyFraction), scale,
              Pack(255, 255, 255));
}

RasterImage DefaultSprite(const SpriteAsset& s, int w, int h, std::uint32_t hash, bool labels) {
    RasterImage img = Blank(w, h);
    int side = Min(img.width, img.height);
    Rgba fill = HueColor(hash, 0.55f, 0.88f);
    // Corner and border follow the shorter side, so wide and tall sprites look alike: a side of 64
    // gives a radius of about 11.5 and a border of 4. The border never gets thinner than one
    // pixel.
    FillRounded(img, static_cast<float>(side) * 0.18f, std::max(1.f, static_cast<float>(side) / 16.f), fill,
                Darker(fill, 0.5f));
    // A 9-sliced sprite is a panel or button stretched behind other content: its centre is left
    // plain so that a stretched caption does not cover the texts drawn on it.
    bool sliced = s.border[0] > 0 || s.border[1] > 0 || s.border[2] > 0 || s.border[3] > 0;
    if (labels && !sliced) Label(img, LastChars(s.name, 12), 0.5f, img.height / 4);
    return img;
}

RasterImage ItemSprite(const SpriteAsset& s, int w, int h, bool labels) {
    std::string_view series = SeriesName(s.name);
    RasterImage img = Blank(w, h);
    int side = Min(img.width, img.height);
    // Hashes the series instead of the full name, which is why this painter takes no hash
    // parameter: every level of an item must share one hue.
    Rgba fill = HueColor(NameHash(series), 0.6f, 0.9f);
    FillRounded(img, static_cast<float>(side) * 0.22f, std::max(1.f, static_cast<float>(side) / 14.f), fill,
                Darker(fill, 0.45f));
    if (!labels) return img;
    int level = TrailingNumber(s.name);
    // A name without a trailing number gives -1 and gets only the series caption.
    if (level >= 0) {
        std::string num = std::to_string(level);
        // The number and the caption below are sized not to meet. At 128 x 128 a one-digit level
        // gets scale 8 and covers rows 29 to 84, while the caption, at scale 2 or less, is centred
        // on row 107.
        int scale = FitScale(num, img.width * 7 / 10, img.height / 2);
        DrawLabel(img, num, img.width / 2, img.height * 9 / 20, scale, Pack(255, 255, 255));
    }
    Label(img, LastChars(series, 12), 0.84f, img.height / 7);
    return img;
}

RasterImage CellSprite(const SpriteAsset& s, int w, int h, std::uint32_t hash, bool labels) {
    RasterImage img = Blank(w, h);
    Rgba fill = HueColor(hash, 0.25f, 0.8f);
    FillRounded(img, static_cast<float>(Min(img.width, img.height)) * 0.06f, 1.f, fill, Darker(fill, 0.7f));
    if (labels) Label(img, LastChars(s.name, 12), 0.5f, img.height / 6);
    return img;
}

RasterImage BorderSprite(std::string_view side, int w, int h, std::uint32_t hash) {
    RasterImage img = Blank(w, h);
    std::uint32_t bar = ToPacked(HueColor(hash, 0.5f, 0.45f));
    bool vertical = side == "left" || side == "right";
    int extent = vertical ? img.width : img.height;
    // The bar is a fifth of the size across it, at least 2 pixels: a "left" sprite 40 wide fills x
    // = 0..7. A side name that matches none of the four leaves the picture transparent.
    int t = std::max(2, extent / 5);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            bool on = (side == "left" && x < t) || (side == "right" && x >= img.width - t) ||
                      (side == "top" && y < t) || (side == "bottom" && y >= img.height - t);
            if (on) At(img, x, y) = bar;
        }
    }
    return img;
}

RasterImage MapSprite(const SpriteAsset& s, int w, int h, std::uint32_t hash, bool labels) {
    RasterImage img = Blank(w, h);
    std::uint32_t a = ToPacked(HueColor(hash, 0.35f, 0.75f));
    std::uint32_t b = ToPacked(HueColor(hash, 0.35f, 0.6f));
    // About eight squares along the shorter side. The minimum of 2 also prevents a division by
    // zero in pictures narrower than 8 pixels.
    int cell = std::max(2, Min(img.width, img.height) / 8);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x)
            At(img, x, y) = ((x / cell + y / cell) % 2) ? a : b;
    }
    if (!labels) return img;
    std::vector<int> nums = Numbers(s.name);
    std::string coords;
    // The last two numbers count as the coordinates, so digits earlier in the name do no harm:
    // "world2_3_07" gives 2, 3, 7 and shows "3,7".
    if (nums.size() >= 2) {
        coords = std::to_string(nums[nums.size() - 2]) + "," + std::to_string(nums.back());
    } else if (nums.size() == 1) {
        coords = std::to_string(nums[0]);
    } else {
        coords = std::string(LastChars(s.name, 12));
    }
    Label(img, coords, 0.5f, img.height / 3);
    return img;
}

RasterImage FrameSprite(const SpriteAsset& s, int w, int h, bool labels) {
    RasterImage img = Blank(w, h);
    // A name without a number counts as frame 0.
    int n = std::max(0, TrailingNumber(s.name));
    // A triangle wave over 8 frames, so playing the sequence makes the circle pulse.
    int phase = n % 8;
    // Frame 6 gives 8 - 6 = 2, so t = 0.5 and the radius is 0.75 of the half side. The peak at
    // phase 4 is 0.95 of it, which keeps the disc inside the picture.
    float t = static_cast<float>(phase < 4 ? phase : 8 - phase) / 4.f;
    float half = static_cast<float>(Min(img.width, img.height)) * 0.5f;
    // One colour for the whole sequence.
    Rgba c = HueColor(NameHash(SeriesName(s.name)), 0.6f, 0.95f);
    FillDisc(img, static_cast<float>(img.width) * 0.5f, static_cast<float>(img.height) * 0.5f,
             half * (0.55f + 0.4f * t), c, 1.f);
    if (!labels) return img;
    std::string num = std::to_string(n);
    DrawLabel(img, num, img.width / 2, img.height / 2, FitScale(num, img.width / 2, img.height / 3),
              Pack(255, 255, 255));
    return img;
}

RasterImage SkeletonSprite(const SpriteAsset& s, int w, int h, std::uint32_t hash, bool labels) {
    RasterImage img = Blank(w, h);
    int side = Min(img.width, img.height);
    Rgba fill = HueColor(hash, 0.4f, 0.8f);
    FillRounded(img, static_cast<float>(side) * 0.3f, std::max(1.f, static_cast<float>(side) / 20.f), fill,
                Darker(fill, 0.5f));
    // The disc sits in the upper third, leaving room for the caption at 0.7 of the height.
    FillDisc(img, static_cast<float>(img.width) * 0.5f, static_cast<float>(img.height) * 0.32f,
             static_cast<float>(side) * 0.16f, Darker(fill, 0.7f), 1.f);
    if (labels) Label(img, LastChars(s.name, 12), 0.7f, img.height / 6);
    return img;
}

RasterImage ParticleSprite(int w, int h) {
    RasterImage img = Blank(w, h);
    float cx = static_cast<float>(img.width) * 0.5f, cy = static_cast<float>(img.height) * 0.5f;
    float radius = std::min(cx, cy);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - cx) / radius, dy = (static_cast<float>(y) + 0.5f - cy) / radius;
            float f = Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
            // Squaring the linear falloff softens the rim: halfway out f = 0.5 and alpha is 0.25 *
            // 255, rounded to 64. The colour stays white even where alpha is 0, so that filtering
            // during scaling does not pull in dark fringes.
            At(img, x, y) = Pack(255, 255, 255, static_cast<int>(std::lround(f * f * 255.f)));
        }
    }
    return img;
}

} // namespace

std::uint32_t NameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        // Going through unsigned char gives the same hash whether the platform's char is signed or
        // not. The multiplication is meant to wrap at 32 bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

int TrailingNumber(std::string_view name) {
    std::size_t us = name.rfind('_');
    // The length test counts the underscore, so at most 8 digits pass and v cannot overflow an
    // int. "a_12345678" is accepted; with a ninth digit the name counts as having no number.
    if (us == std::string_view::npos || us + 1 >= name.size() || name.size() - us > 9) return -1;
    int v = 0;
    for (std::size_t i = us + 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        v = v * 10 + (name[i] - '0');
    }
    return v;
}

// Removes one group only: "map_3_7" becomes "map_3". The result is a view into the argument, and
// it is empty for a name such as "_5".
std::string_view SeriesName(std::string_view name) {
    if (TrailingNumber(name) < 0) return name;
    return name.substr(0, name.rfind('_'));
}

RasterImage MakeSprite(const SpriteAsset& sprite, bool labels) {
    int w = static_cast<int>(std::lround(sprite.size.x));
    int h = static_cast<int>(std::lround(sprite.size.y));
    std::uint32_t hash = NameHash(sprite.name);
    const std::string& style = sprite.style;
    if (style == "item") return ItemSprite(sprite, w, h, labels);
    if (style == "cell") return CellSprite(sprite, w, h, hash, labels);
    // rfind with position 0 is a prefix test, and 7 is the length of "border-", so "border-left"
    // passes on "left".
    if (style.rfind("border-", 0) == 0) return BorderSprite(std::string_view(style).substr(7), w, h, hash);
    if (style == "map") return MapSprite(sprite, w, h, hash, labels);
    if (style == "frame") return FrameSprite(sprite, w, h, labels);
    if (style == "skeleton") return SkeletonSprite(sprite, w, h, hash, labels);
    // The name is consulted only when the style is empty; an explicit style wins over a name
    // containing "particle".
    if (style == "particle" || (style.empty() && ContainsNoCase(sprite.name, "particle"))) return ParticleSprite(w, h);
    return DefaultSprite(sprite, w, h, hash, labels);
}

RasterImage MakeTexture(const TextureAsset& texture, bool labels) {
    RasterImage img =
        Blank(static_cast<int>(std::lround(texture.size.x)), static_cast<int>(std::lround(texture.size.y)));
    std::uint32_t hash = NameHash(texture.name);
    // HueColor takes the hash modulo 360, so adding 40 turns the hue by 40 degrees: a hash of 700
    // gives 340 at the top and 20 at the bottom.
    Rgba top = HueColor(hash, 0.45f, 0.95f), bottom = HueColor(hash + 40u, 0.6f, 0.45f);
    for (int y = 0; y < img.height; ++y) {
        // Runs from 0 in the first row to exactly 1 in the last. A picture one row high would
        // divide by zero, so it takes the top colour.
        float t = img.height > 1 ? static_cast<float>(y) / static_cast<float>(img.height - 1) : 0.f;
        std::uint32_t row = ToPacked({Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t), 1});
        for (int x = 0; x < img.width; ++x)
            At(img, x, y) = row;
    }
    if (labels) Label(img, LastChars(texture.name, 16), 0.5f, img.height / 5);
    return img;
}

void AddNameLabel(RasterImage& img, std::string_view name) {
    Label(img, LastChars(name, 12), 0.5f, std::max(8, img.height / 6));
}

RasterImage MakeCaption(std::string_view text, int scale) {
    // With scale at most 8 and 40 characters the band is at most 239 * 8 + 32 = 1944 wide, below
    // MaxSide, so Blank never cuts it.
    scale = Clamp(scale, 1, 8);
    std::string_view shown = LastChars(text, 40);
    int pad = 2 * scale;
    // "HELLO" at scale 2 needs 29 * 2 + 8 = 66 by 14 + 8 = 22 pixels.
    RasterImage img = Blank(LabelWidth(shown, scale) + 2 * pad, 7 * scale + 2 * pad);
    for (std::uint32_t& p : img.rgba)
        p = Pack(0, 0, 0, 140);
    DrawLabel(img, shown, img.width / 2, img.height / 2, scale, Pack(255, 255, 255));
    return img;
}

// Five columns and a gap per character, without the gap after the last: three characters at scale
// 2 take 17 * 2 = 34. The shadow's overhang is not included.
int LabelWidth(std::string_view text, int scale) {
    return text.empty() ? 0 : (static_cast<int>(text.size()) * 6 - 1) * scale;
}

void DrawLabel(RasterImage& img, std::string_view text, int cx, int cy, int scale, std::uint32_t color) {
    if (text.empty() || scale <= 0) return;
    int x0 = cx - LabelWidth(text, scale) / 2;
    int y0 = cy - 7 * scale / 2;
    Rgba ink = Unpack(color), shadow{0, 0, 0, 0.6f};
    // Fills one font pixel. Every target pixel is checked here because At does not check, so a
    // label may hang over any side of the picture.
    auto block = [&](int bx, int by, Rgba c) {
        for (int y = by; y < by + scale; ++y) {
            if (y < 0 || y >= img.height) continue;
            for (int x = bx; x < bx + scale; ++x) {
                if (x >= 0 && x < img.width) BlendPixel(At(img, x, y), c, 1.f);
            }
        }
    };
    // The shadow of the whole text goes down before any ink; drawn letter by letter, a shadow
    // could darken the letter before it. The shadow is shifted by half a block, at least one
    // pixel.
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? std::max(1, scale / 2) : 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto& rows = GlyphRows(text[i]);
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 5; ++c) {
                    // Tests columns from left to right, starting at bit 4: a row of 0x1E fills
                    // columns 0 to 3 and leaves column 4 empty.
                    if (!(rows[static_cast<std::size_t>(r)] & (0x10 >> c))) continue;
                    block(x0 + (static_cast<int>(i) * 6 + c) * scale + off, y0 + r * scale + off,
                          pass == 0 ? shadow : ink);
                }
            }
        }
    }
}

} // namespace Engine::PlaceholderArt
