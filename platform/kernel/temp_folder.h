// The temporary folder, the user's own as on Windows: files at fixed names
// there must be out of reach of other users.
#pragma once

#include <optional>
#include <string>

namespace platform {

// base/lumaweft-<uid>, base being TMPDIR when set, else the user's runtime
// folder (XDG_RUNTIME_DIR), else /tmp: a shared base may hold names another
// user put there. Made with mode 0700 when missing, and used only when it is
// a folder (not a link) of the user's own; one that others may open is made
// private again. Nothing when it is unusable; stderr says why it is refused
// or changed.
std::optional<std::string> UserTempFolder();

}  // namespace platform
