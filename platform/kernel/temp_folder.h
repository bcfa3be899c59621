// The temporary folder, the user's own as on Windows: files at fixed names
// there must be out of reach of other users.
#pragma once

#include <string>

#include <windef.h>

namespace platform {

struct TempFolder {
    std::string path;  // empty when no folder can be used
    DWORD error = 0;   // then why the first one tried could not, as a Windows error
};

// base/lumaweft-<uid>, base being the first that can be used of TMPDIR, the
// user's runtime folder (XDG_RUNTIME_DIR) and /tmp, as the C library falls
// back: a variable naming a folder that is missing, not writable or not an
// absolute path is passed over, as is one whose lumaweft-<uid> is not the
// user's own. A shared base may hold names another user put there, so the
// folder is made with mode 0700 when missing, and used only when it is a
// folder (not a link) of the user's own; one that others may open is made
// private again. stderr says once what was passed over and why, and says
// what was made private again.
TempFolder UserTempFolder();

}  // namespace platform
