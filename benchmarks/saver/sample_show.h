// The sample scene's slide show as the saver carries it: what each slide
// is, how long it lasts, and which slide a moment of the show falls in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace saver_benchmark {

// Seconds of fade in, hold and fade out. The first is fully shown at once.
struct Slide {
    std::string name;  // its number, its layer and its first object
    double in, hold, out;
};

const std::vector<Slide>& SampleSlides();

// One pass over every slide.
double ShowSeconds();

// The index of the slide shown that many seconds into the show, passes
// repeating.
size_t SlideAt(double showSeconds);

// The moment (on the clock of the frames' times) at which the show began,
// from the times of the first monitor's frames in order: the show starts
// at the frame after the longest pause of the first twenty, the one that
// loaded the scene. Nothing before twenty frames.
std::optional<double> ShowStart(const std::vector<double>& frameSeconds);

}  // namespace saver_benchmark
