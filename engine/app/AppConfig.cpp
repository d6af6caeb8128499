/*
 * Turns a list of command-line arguments into AppConfig fields in one pass from left to right, and
 * holds the help text. Options with a value take the argument after them, and numbers and pairs go
 * through two small strict parsers. Results are written straight into the caller's config, so
 * options that are not given keep the values it came with, and a repeated option takes its last
 * value. The first bad argument ends the pass with a message for the user.
 */
#include "engine/app/AppConfig.h"

#include <charconv>
#include <fmt/format.h>

namespace Engine {

namespace {

// The whole string must be the number: "12" parses, while "12a", " 12", "+12" and an empty string
// fail. With "12a" out has already been set to 12 when this returns false, so callers must not use
// it after a failure.
template <class T> bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

// Splits at the first separator: "1280x720" gives 1280 and 720, while "1x2x3" fails because "2x3"
// is no number. The first half may already be stored when the second fails.
bool ParsePair(const std::string& s, char sep, float& a, float& b) {
    auto pos = s.find(sep);
    if (pos == std::string::npos) return false;
    return ParseNumber(s.substr(0, pos), a) && ParseNumber(s.substr(pos + 1), b);
}

} // namespace

// The list is kept by hand, so an option added to ParseArgs needs its line here too.
std::string Usage() {
    return "Usage: merge-game [options]\n"
           "  --headless          run without a window (software or recording renderer)\n"
           "  --frames N          stop after N frames\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --data-dir DIR      folder for saves and preferences\n"
           "  --assets DIR        assets folder\n"
           "  --fast              run the clock as fast as frames allow (1/60 s per frame)\n"
           "  --seed N            random seed\n"
           "  --lang CODE         device language (en, zh-Hans, zh-Hant, ja, ko, ...)\n"
           "  --window WxH        window or headless screen size in pixels\n"
           "  --safe-area T,B     safe-area insets at the top and bottom in pixels\n"
           "  --pretend-phone     take the phone code paths\n"
           "  --offline           report no network\n"
           "  --slow-loads N      spread scene loads over N frames\n"
           "  --log-level L       trace, debug, info, warn, error or off\n"
           "  --strict            exit with an error code if an error was logged\n"
           "  --no-vsync          do not wait for the display\n"
           "  --help              this text\n";
}

// On false, cfg keeps whatever was set before the failing argument, so a caller should not run
// with it.
bool ParseArgs(const std::vector<std::string>& args, AppConfig& cfg, std::string& error, bool& helpRequested) {
    helpRequested = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i past the value keeps the loop from reading it as an option. The value is taken
        // as it stands, even if it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = fmt::format("option {} needs a value", a);
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help also returns false and puts its text in error; only helpRequested tells it from
            // a mistake.
            helpRequested = true;
            error = Usage();
            return false;
        } else if (a == "--headless") {
            cfg.headless = true;
        } else if (a == "--fast") {
            cfg.fast = true;
        } else if (a == "--pretend-phone") {
            cfg.pretendPhone = true;
        } else if (a == "--offline") {
            cfg.offline = true;
        } else if (a == "--strict") {
            cfg.strict = true;
        } else if (a == "--no-vsync") {
            cfg.vsync = false;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // A negative count is refused because App::Run reads it as no limit; 0 is accepted and
            // runs no frame.
            if (!ParseNumber(v, cfg.frames) || cfg.frames < 0) {
                error = fmt::format("--frames takes a whole number, not \"{}\"", v);
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(cfg.screenshot)) return false;
        } else if (a == "--data-dir") {
            if (!value(cfg.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(cfg.assetsDir)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // A seed of 0 is accepted, but App::Init replaces it with one taken from the clock, so
            // it does not give a repeatable run.
            if (!ParseNumber(v, cfg.seed)) {
                error = fmt::format("--seed takes a whole number, not \"{}\"", v);
                return false;
            }
        } else if (a == "--lang") {
            if (!value(cfg.lang)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            float w = 0, h = 0;
            if (!ParsePair(v, 'x', w, h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = fmt::format("--window takes WxH between 64 and 8192, not \"{}\"", v);
                return false;
            }
            // Fractions are cut off: "100.5x200" becomes 100 by 200.
            cfg.windowWidth = static_cast<int>(w);
            cfg.windowHeight = static_cast<int>(h);
        } else if (a == "--safe-area") {
            if (!value(v)) return false;
            // Parses directly into cfg, so a refused pair can leave its numbers there.
            if (!ParsePair(v, ',', cfg.safeTop, cfg.safeBottom) || cfg.safeTop < 0 || cfg.safeBottom < 0) {
                error = fmt::format("--safe-area takes T,B in pixels, not \"{}\"", v);
                return false;
            }
        } else if (a == "--slow-loads") {
            if (!value(v)) return false;
            if (!ParseNumber(v, cfg.slowLoads) || cfg.slowLoads < 1) {
                error = fmt::format("--slow-loads takes a whole number of frames, not \"{}\"", v);
                return false;
            }
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            if (!Log::ParseLevel(v, cfg.logLevel)) {
                error = fmt::format("--log-level takes trace, debug, info, warn, error or off, not \"{}\"", v);
                return false;
            }
        } else {
            // Plain words land here too, and so does "--frames=10", since a name and its value
            // must be separate arguments.
            error = fmt::format("unknown option \"{}\"", a);
            return false;
        }
    }
    return true;
}

} // namespace Engine
