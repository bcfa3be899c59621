// A time line held at an opacity, for generators run without a slide.
#pragma once

#include "scene/model/time_line_control.h"

namespace particles_test {

// Shown always for 1, else a fade-in interval whose ramp stands at it.
inline void HoldOpacity(KV_TimeLineControl& timeLine, float opacity)
{
    if (opacity == 1.0f) {
        timeLine.mode.Value() = KV_TimeLineControl::kModeAlways;
        return;
    }
    timeLine.mode.Value() = KV_TimeLineControl::kModeIntervals;
    timeLine.AddInterval(0, 100, 10, 90);
    timeLine.intervalTime = 10 * opacity;
}

}  // namespace particles_test
