// The loop waits out each frame's budget itself, so that a game whose frames present nothing (its picture did
// not change, and nothing waits for the display) rests between frames instead of spinning.
#include "engine/app/App.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/NullPlatform.h"
#include "tests/engine/IoTestDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace Engine {
namespace {

TEST(FramePacingTest, AFrameThatPresentsNothingStillWaitsForTheRestOfItsBudget) {
    Testing::IoTestDir dir;
    AppConfig cfg;
    cfg.headless = true;
    cfg.frames = 30;
    cfg.dataDir = dir.Path();
    auto owned = std::make_unique<HeadlessBackend>();
    HeadlessBackend& backend = *owned;
    App app(cfg, std::move(owned));
    ASSERT_TRUE(app.Init());
    // The platform's time moves only by what the loop sleeps.
    backend.Platform().SetManualTime(true);
    ASSERT_EQ(app.Run(), 0);
    const double budget = 1.0 / 60;
    EXPECT_GT(backend.Platform().Seconds(), 30 * budget * 0.5);
    EXPECT_LE(backend.Platform().Seconds(), 30 * budget + 1e-9);
}

} // namespace
} // namespace Engine
