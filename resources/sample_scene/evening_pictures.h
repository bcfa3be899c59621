// The pictures of the dawn, harbour-lights and sunset slides, painted here
// so that the sample stores them; the animated ones one picture a frame.
#pragma once

#include <vector>

#include <windows.h>

namespace sample_evening {

// A bird flying to the right, dark against the sky, its wings beating over
// `frames` frames (64 x 32).
std::vector<BYTE> BirdFrame(int frame, int frames);
// A dandelion seed: a white tuft on a short stalk, the stalk below (32 x 32).
std::vector<BYTE> SeedTuft();
// A pale wisp of mist, soft on every side (128 x 64).
std::vector<BYTE> MistWisp();
// A forked flash of lightning, white in a blue glow, top to bottom (64 x 128).
std::vector<BYTE> LightningFlash();
// A lantern's warm glow flickering over `frames` frames (32 x 32).
std::vector<BYTE> LanternFrame(int frame, int frames);
// A tile of snowflakes that has fallen by frame / frames of its height
// (96 x 96; it wraps on every side).
std::vector<BYTE> SnowFrame(int frame, int frames);
// A tile of glints on water, each lit in some of the `frames` frames
// (64 x 64; it wraps on every side).
std::vector<BYTE> GlitterFrame(int frame, int frames);

}  // namespace sample_evening
