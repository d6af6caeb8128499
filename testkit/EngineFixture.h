#pragma once
// A fresh headless context per test (placeholder until the headless backend lands).
#include "engine/app/Context.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

class EngineFixture : public ::testing::Test {
protected:
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
};

} // namespace Engine::Testing
