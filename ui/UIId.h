#pragma once
// The screen identifiers are a shared type of the core.
#include "core/UIId.h"
