#pragma once
// The frame, in its one fixed order. App::Step and the test fixture both run frames through here.
namespace Engine {

struct Context;

// Runs one frame of ctx (which must be installed). exact: advance by wallDelta even on the
// fast-forward clock (tests stepping by a chosen delta).
void StepFrame(Context& ctx, double wallDelta, bool exact);

} // namespace Engine
