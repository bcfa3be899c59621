// The process's exit status beyond the Windows program's own result: a
// machine whose GL driver cannot carry a Direct3D device is a fault that
// the program never sees as such (it shows its error box and returns 0, as
// it would on Windows), so the layer adds it at the end.
#pragma once

namespace platform {

// A Direct3D device could not be made: the driver lacks what the layer needs.
void NoteUnfitDriver();

// The status the process ends with: the program's result, or 1 when that
// is 0 and the driver was found unfit.
int ProcessExitStatus(int programResult);

}  // namespace platform
