#pragma once
// The blit floor of a frame, for the benchmarks: the screen area a draw list covers, and the cost of blitting that
// much area of sprites at their own size with nothing else (no scaling, no colour, plain alpha blending). A frame
// drawn at a small multiple of its floor spends its time on pixels it has to blend, not on the way it draws them.
#include "engine/render/DrawList.h"

namespace Engine {

// Pixels one command draws on a screen of the given size: the bounds of its quad (of its vertices for triangles,
// whose summed area counts when smaller), clipped to its clip rectangle and to the screen.
double DrawnArea(const DrawCmd& cmd, Vec2 screen);
// Every command's drawn area over the screen's area.
double DrawnScreens(const DrawList& list);

} // namespace Engine
