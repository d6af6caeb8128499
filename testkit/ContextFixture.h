#pragma once
// The smallest fixture: a fresh context with every service default-constructed and no backend,
// installed for the test, plus a log capture. For tests of one area that need no app around it.
#include "engine/app/Context.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

class ContextFixture : public ::testing::Test {
protected:
    Context ctx;
    ContextScope scope{ctx};
    LogCapture logs;
};

} // namespace Engine::Testing
