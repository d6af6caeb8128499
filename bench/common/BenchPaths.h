#pragma once
// Where a benchmark finds the repository's assets and keeps its data folder.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>

namespace Bench {

// The repository's assets folder: $MERGE_SOURCE_DIR, else the source folder this was built from.
inline std::string AssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("MERGE_SOURCE_DIR"); env && fs::exists(fs::path(env) / "assets", ec))
        return (fs::path(env) / "assets").string();
#ifdef MERGE_BENCH_SOURCE_DIR
    return (fs::path(MERGE_BENCH_SOURCE_DIR) / "assets").string();
#else
    return "assets";
#endif
}

// A new empty folder below the temporary folder, named prefix and a random number.
inline std::filesystem::path MakeTempDir(std::string_view prefix) {
    namespace fs = std::filesystem;
    std::random_device rd;
    std::error_code ec;
    for (;;) {
        fs::path dir = fs::temp_directory_path(ec) / (std::string(prefix) + std::to_string(rd()));
        if (fs::create_directories(dir, ec)) return dir;
    }
}

} // namespace Bench
