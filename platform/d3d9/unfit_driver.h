// A GL driver that cannot carry a Direct3D device. The engine shows only
// its own error box ("Could not create the Direct3D device."), so the
// layer says once on standard error what it needs and what the driver
// offers, and the process ends with a failing status.
#pragma once

#include <string>

namespace platform::d3d9 {

// No GL 3.3 core context could be made; sdlError is SDL's reason.
void ReportNoCoreContext(const std::string& sdlError);

// A core context without clip control, current on the calling thread.
void ReportNoClipControl();

}  // namespace platform::d3d9
