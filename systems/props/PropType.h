#pragma once
// The player's resources. The enumeration lives in core so that core records can carry it; the
// resource manager of this folder builds on it under either name.
#include "core/Types.h"
