// artsheet: composes pictures of the picture tables and lays them out on one PNG sheet, a row per series, each
// picture in a cell on a light background with its name under it.
//
//   artsheet --assets DIR --out FILE.png [--prefix bake,veg,...] [--names a,b,c] [--cell N]
//
// By default every series of the manifest's AllEntitySprites is a row, its levels in order; --prefix keeps the
// rows of those series, --names draws one row of exactly those names (sprites or textures). Each picture is
// composed at its record's size times its recipe's scale and shrunk (or grown) to fit the cell. Exits 2 after
// writing the sheet when a name has no recipe (its cell shows a red cross), 1 when the sheet cannot be made,
// 64 on a bad command line.
#include "engine/art/ArtNames.h"
#include "engine/art/ArtTable.h"
#include "engine/art/Composer.h"
#include "engine/backend/sdl/ArtSetup.h"
#include "engine/backend/sdl/ImageFiles.h"
#include "engine/backend/sdl/PlaceholderArt.h"
#include "engine/backend/sdl/TtfFontBackend.h"
#include "engine/base/Log.h"
#include "engine/io/Assets.h"
#include "engine/io/Project.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr const char* SheetUsage =
    "SheetUsage: artsheet --assets DIR --out FILE.png [--prefix bake,veg,...] [--names a,b,c] [--cell N]\n"
    "  --assets DIR   the assets folder (manifest.json, project.json, art/)\n"
    "  --out FILE     the PNG to write\n"
    "  --prefix LIST  rows of these series of AllEntitySprites only (default: every series)\n"
    "  --names LIST   one row of exactly these sprite or texture names\n"
    "  --cell N       cell size in pixels (default 96)\n";

// Empty parts are dropped: "a,,b," gives a and b, and an empty string gives an empty list. After a
// trailing comma start equals the size, which substr still accepts.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t comma = s.find(',', start);
        std::string part = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return PlaceholderArt::Pack(r, g, b);
}

// Clips to the image, so callers may pass rectangles that lie partly or wholly outside. Pixels are
// overwritten, not blended.
void FillRect(RasterImage& img, int x0, int y0, int w, int h, std::uint32_t c) {
    for (int y = std::max(0, y0); y < std::min(img.height, y0 + h); ++y) {
        for (int x = std::max(0, x0); x < std::min(img.width, x0 + w); ++x)
            img.rgba[static_cast<std::size_t>(y) * img.width + x] = c;
    }
}

// Source-over of straight-alpha pixels onto an opaque sheet.
void Paste(RasterImage& sheet, const RasterImage& pic, int left, int top, std::uint32_t tint = 0xFFFFFFFFu) {
    for (int y = 0; y < pic.height; ++y) {
        int sy = top + y;
        // Rows and columns that fall off the sheet are skipped, so a caption wider than its place
        // at the edge cannot write outside the buffer.
        if (sy < 0 || sy >= sheet.height) continue;
        for (int x = 0; x < pic.width; ++x) {
            int sx = left + x;
            if (sx < 0 || sx >= sheet.width) continue;
            std::uint32_t s = pic.rgba[static_cast<std::size_t>(y) * pic.width + x];
            std::uint32_t a = s >> 24;
            if (a == 0) continue;
            std::uint32_t& d = sheet.rgba[static_cast<std::size_t>(sy) * sheet.width + sx];
            std::uint32_t out = 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                std::uint32_t sc = (s >> (8 * ch)) & 0xFF, dc = (d >> (8 * ch)) & 0xFF, tc = (tint >> (8 * ch)) & 0xFF;
                // The tint multiplies each colour channel, so the default of 255 leaves the
                // picture as it is. The tint's own alpha is not used.
                sc = sc * tc / 255;
                // Adding 127 before the division rounds to the nearest value. With source 200,
                // sheet 101 and alpha 128 the sum is 38427, which gives 151 instead of the 150
                // that plain truncation would leave.
                out |= ((sc * a + dc * (255 - a) + 127) / 255) << (8 * ch);
            }
            d = out;
        }
    }
}

// Names under the cells: DejaVu Sans through SDL_ttf when it is there, else the built-in 5x7 font.
class Captions {
public:
    // Stops at the first folder that holds the font. The file name is appended directly, so the
    // folder paths need their trailing slash. With the error code, a folder that can't be read
    // counts as one without the font instead of throwing.
    explicit Captions(const ProjectSettings& project) {
        std::error_code ec;
        for (const std::string& dir : project.FontPaths()) {
            std::string path = dir + "DejaVuSans.ttf";
            if (std::filesystem::is_regular_file(path, ec)) {
                face = fonts.OpenFace(path);
                break;
            }
        }
    }
    void Draw(RasterImage& sheet, const std::string& text, int cx, int top, int maxWidth) {
        if (face >= 0) {
            // Takes the largest size from 12 down to 8 that fits; 8 is used even if the name is
            // still too wide. If widths shrink in proportion, a name 130 pixels wide at size 12
            // and limited to 102 is drawn at size 9, about 98 wide. A failed rasterization leaves
            // the loop and falls through to the built-in font.
            for (int size = 12; size >= 8; --size) {
                if (fonts.MeasureRun(face, size, false, text) <= static_cast<float>(maxWidth) || size == 8) {
                    RasterImage run;
                    if (!fonts.Rasterize(face, size, false, false, 0, text, run)) break;
                    Paste(sheet, run, cx - run.width / 2, top, Rgb(60, 56, 50));
                    return;
                }
            }
        }
        PlaceholderArt::DrawLabel(sheet, text, cx, top + 6, 1, Rgb(60, 56, 50));
    }

private:
    TtfFontBackend fonts;
    // Negative means that no font face is open, and Draw then goes straight to the built-in font.
    int face = -1;
};

// Draws both diagonals of an n by n square, each three pixels wide, so the strokes reach one pixel
// beyond the square on the left and right.
void Cross(RasterImage& sheet, int x0, int y0, int n) {
    for (int i = 0; i < n; ++i) {
        for (int t = -1; t <= 1; ++t) {
            FillRect(sheet, x0 + i + t, y0 + i, 1, 1, Rgb(210, 40, 40));
            FillRect(sheet, x0 + n - 1 - i + t, y0 + i, 1, 1, Rgb(210, 40, 40));
        }
    }
}

} // namespace

// The rows are settled before any drawing, because their number and the longest of them fix the
// size of the sheet. Bad arguments and unknown series therefore end the run before a file is
// written.
int main(int argc, char** argv) {
    std::string assetsDir, out, prefixes, names;
    int cell = 96;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it, so the loop does not read it as an
        // option. At the end of the command line it returns false and leaves the target unchanged.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (a == "--assets") {
            ok = value(assetsDir);
        } else if (a == "--out") {
            ok = value(out);
        } else if (a == "--prefix") {
            ok = value(prefixes);
        } else if (a == "--names") {
            ok = value(names);
        } else if (a == "--cell") {
            ok = value(v);
            // std::stoi throws on text that is no number and on values out of range. A missing
            // value ends here as well, since v is then still empty.
            try {
                cell = std::stoi(v);
            } catch (...) {
                ok = false;
            }
            // The lower bound also keeps the space for the picture positive: it is cell - 4, so at
            // least 12 pixels.
            ok = ok && cell >= 16 && cell <= 1024;
        } else if (a == "--help" || a == "-h") {
            std::fputs(SheetUsage, stdout);
            return 0;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "artsheet: bad argument \"%s\"\n%s", a.c_str(), SheetUsage);
            return 64;
        }
    }
    if (assetsDir.empty() || out.empty()) {
        std::fputs(SheetUsage, stderr);
        return 64;
    }
    // File names are appended directly below. Reading back() is valid because an empty path has
    // already been turned away.
    if (assetsDir.back() != '/') assetsDir += '/';

    AssetLists lists;
    // A failed load is fatal only when it left no lists at all; with some lists present the run
    // goes on.
    if (!lists.LoadManifestFile(assetsDir + "manifest.json") && lists.ListNames().empty()) {
        std::fprintf(stderr, "artsheet: cannot read the manifest in %s\n", assetsDir.c_str());
        return 1;
    }
    ProjectSettings project;
    project.LoadFile(assetsDir + "project.json", assetsDir);
    PictureArt art = LoadPictureArt(assetsDir, project);

    std::vector<std::vector<std::string>> rows;
    // When both options are given, --names wins and --prefix is not looked at.
    if (!names.empty()) {
        rows.push_back(SplitList(names));
    } else {
        std::vector<std::vector<std::string>> all = ListSeries(lists, "AllEntitySprites");
        if (prefixes.empty()) {
            rows = std::move(all);
        } else {
            for (const std::string& p : SplitList(prefixes)) {
                // A series is recognised by its first name, which must begin with the prefix and
                // an underscore: "veg" finds a series starting with "veg_1" but not one starting
                // with "vegan_1". Rows come out in the order of the option, not of the manifest.
                auto it = std::find_if(all.begin(), all.end(),
                                       [&](const auto& r) { return !r.empty() && r.front().rfind(p + "_", 0) == 0; });
                if (it == all.end()) {
                    std::fprintf(stderr, "artsheet: AllEntitySprites has no series \"%s\"\n", p.c_str());
                    return 64;
                }
                rows.push_back(*it);
            }
        }
    }
    if (rows.empty()) {
        std::fputs("artsheet: nothing to draw\n", stderr);
        return 64;
    }

    const int pad = 8, captionH = 18;
    std::size_t columns = 0;
    for (const auto& r : rows)
        columns = std::max(columns, r.size());
    // Each step includes the gap after the cell, and the sheet adds one more gap in front. With
    // the default cell of 96 the steps are 104 and 122, so two rows of at most five pictures make
    // a sheet of 528 x 252.
    const int pitchX = cell + pad, pitchY = cell + captionH + pad;
    RasterImage sheet;
    sheet.width = pad + static_cast<int>(columns) * pitchX;
    sheet.height = pad + static_cast<int>(rows.size()) * pitchY;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height, Rgb(250, 248, 243));
    Captions captions(project);

    std::vector<std::string> missing;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const std::string& name = rows[row][col];
            int x0 = pad + static_cast<int>(col) * pitchX, y0 = pad + static_cast<int>(row) * pitchY;
            // The second, smaller fill leaves the first visible as a border one pixel wide.
            FillRect(sheet, x0, y0, cell, cell, Rgb(233, 228, 216));
            FillRect(sheet, x0 + 1, y0 + 1, cell - 2, cell - 2, Rgb(244, 240, 231));
            // Drawn before the recipe is looked up, so a cell with a cross is named too. The limit
            // lets a caption stick out 3 pixels on each side of the cell, which leaves 2 pixels
            // between neighbours.
            captions.Draw(sheet, name, x0 + cell / 2, y0 + cell + 2, cell + pad - 2);
            // Without a table every name counts as missing, and the sheet is still drawn, with
            // crosses only.
            const ArtPicture* recipe = art.table ? art.table->Find(name) : nullptr;
            if (!recipe) {
                missing.push_back(name);
                Cross(sheet, x0 + cell / 4, y0 + cell / 4, cell / 2);
                continue;
            }
            PictureRecord rec = FindPictureRecord(lists, name);
            int w = 1, h = 1;
            Art::ComposedSize(*recipe, rec.size.x, rec.size.y, w, h, rec.sliced);
            RasterImage pic = Art::Compose(*recipe, w, h, art.glyphs.get());
            // The smaller ratio keeps the proportions and leaves a margin of at least 2 pixels. In
            // a cell of 96, a 200 x 100 picture gets the factor 0.46, becomes 92 x 46 and sits 2
            // pixels from the left and 25 from the top.
            float fit = std::min(static_cast<float>(cell - 4) / static_cast<float>(w),
                                 static_cast<float>(cell - 4) / static_cast<float>(h));
            // A very flat picture could round to zero: 1000 x 3 at 0.092 gives a height of 0.276,
            // which is raised to 1.
            int fw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * fit)));
            int fh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * fit)));
            RasterImage shown = Art::ResizeImage(pic, fw, fh);
            Paste(sheet, shown, x0 + (cell - fw) / 2, y0 + (cell - fh) / 2);
        }
    }
    // Saving comes before the report on missing names, so a failed save returns 1 even when
    // recipes are missing too.
    if (!SavePngFile(sheet, out)) return 1;
    std::printf("artsheet: %s, %zu rows\n", out.c_str(), rows.size());
    if (!missing.empty()) {
        std::string list;
        for (const std::string& m : missing)
            list += (list.empty() ? "" : ", ") + m;
        std::fprintf(stderr, "artsheet: no recipe for %zu name(s): %s\n", missing.size(), list.c_str());
        return 2;
    }
    return 0;
}
