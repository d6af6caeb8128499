#include "testkit/EngineFixture.h"
