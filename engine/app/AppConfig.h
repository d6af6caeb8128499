#pragma once
// Start-up settings of the app, mostly from the command line.
#include "engine/base/Log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct AppConfig {
    std::string gameName = "merge-game";
    bool headless = false;
    bool fast = false;      // fast-forward clock: exactly 1/60 s per frame, no pacing
    long long frames = -1;  // stop after this many frames (-1: run until quit)
    std::string screenshot; // write the last frame here as PNG
    std::string dataDir;    // persistent data folder (empty: $XDG_DATA_HOME/<game>)
    std::string assetsDir;  // assets folder (empty: found next to the executable or the working folder)
    std::uint64_t seed = 0; // 0: from the time
    std::string lang;       // device language override, for example "en" or "zh-Hant"
    int windowWidth = 720;
    int windowHeight = 1280;
    float safeTop = 0; // safe-area insets in px
    float safeBottom = 0;
    bool pretendPhone = false;
    bool offline = false;
    int slowLoads = 1;
    LogLevel logLevel = LogLevel::Info;
    bool strict = false; // exit non-zero if an error was logged
    bool vsync = true;
    bool artLabels = false; // development: names on pictures and placeholders, captions on sprites
    std::string windowTitle = "Merge";
};

// Parses the command line into cfg. On a bad argument returns false with a message in error;
// --help returns false with the usage text in error and helpRequested set.
bool ParseArgs(const std::vector<std::string>& args, AppConfig& cfg, std::string& error, bool& helpRequested);
std::string Usage();

} // namespace Engine
