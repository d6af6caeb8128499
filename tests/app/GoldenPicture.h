#pragma once
// Screenshots compared with the golden pictures checked in under tests/app/golden. UPDATE_GOLDENS=1 writes the
// screenshot as the new golden picture instead (look at it before committing it).
#include "engine/backend/sdl/ImageFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Game::Testing {

struct PictureDiff {
    int differing = 0; // pixels with a channel off by more than the tolerance
    int worst = 0;     // the largest channel difference
    int firstX = -1, firstY = -1; // the first differing pixel, from the top left
};

inline PictureDiff ComparePictures(const Engine::RasterImage& a, const Engine::RasterImage& b, int tolerance) {
    PictureDiff d;
    for (std::size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        int off = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = static_cast<int>((a.rgba[i] >> shift) & 0xFF), cb = static_cast<int>((b.rgba[i] >> shift) & 0xFF);
            off = std::max(off, std::abs(ca - cb));
        }
        d.worst = std::max(d.worst, off);
        if (off > tolerance && d.differing++ == 0) {
            d.firstX = static_cast<int>(i % static_cast<std::size_t>(std::max(1, a.width)));
            d.firstY = static_cast<int>(i / static_cast<std::size_t>(std::max(1, a.width)));
        }
    }
    return d;
}

// Reads the screenshot and the golden picture NAME.png of the source tree (MERGE_SOURCE_DIR) and checks that their
// sizes match; with UPDATE_GOLDENS=1 writes the screenshot as the golden picture and skips the test. The caller
// returns when this fails fatally or skips (ASSERT_NO_FATAL_FAILURE, then IsSkipped()).
inline void LoadGolden(const std::string& shotPath, const std::string& name, Engine::RasterImage& shot,
                       Engine::RasterImage& golden) {
    const char* source = std::getenv("MERGE_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "MERGE_SOURCE_DIR is set by ctest";
    ASSERT_TRUE(Engine::LoadImageFile(shotPath, shot)) << shotPath;
    const std::string goldenPath = std::string(source) + "/tests/app/golden/" + name + ".png";
    const char* update = std::getenv("UPDATE_GOLDENS");
    if (update && std::strcmp(update, "1") == 0) {
        ASSERT_TRUE(Engine::SavePngFile(shot, goldenPath));
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    ASSERT_TRUE(Engine::LoadImageFile(goldenPath, golden)) << "no golden picture; run with UPDATE_GOLDENS=1";
    ASSERT_EQ(shot.width, golden.width);
    ASSERT_EQ(shot.height, golden.height);
}

} // namespace Game::Testing
