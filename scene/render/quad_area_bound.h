// What one scene object may draw in a frame: its quads' total area in
// target pixels, held to a bound far above anything a real document asks
// for. A document whose squares would cover the screen thousands of times
// over would otherwise hold a frame, and the end of the run when the user
// comes back, for minutes.
#pragma once

#include <d3dx9math.h>

#include "scene/render/vertex_formats.h"

// About 260 screens of 1920 x 1080 a frame: over a hundred times what the
// heaviest sample object covers, yet seconds, not minutes, of software
// drawing.
inline constexpr double kMaxObjectQuadArea = 1 << 29;

// How many of the first `quads` PCT quads (four vertices each, in strip
// order) drawn through `world` in the current view cover `budget` target
// pixels at most; `area` gets what those cover. The quad that passes the
// budget and every one after it are left out, as the quads past a batch's
// size are. Without a view, positions are target pixels.
UINT QuadsWithinArea(const DX_V::PCT* vertices, UINT quads, const D3DXMATRIX& world, double budget, double& area);
