// The temporary folder, the user's own as on Windows: files at fixed names
// there must be out of reach of other users.
#pragma once

#include <optional>
#include <string>

namespace platform {

// TMPDIR when set, else the user's runtime folder (XDG_RUNTIME_DIR), else
// PrivateFolder("/tmp", "lumaweft-<uid>"); nothing when none is usable.
std::optional<std::string> UserTempFolder();

// parent/name, made with mode 0700 when missing, and used only when it is
// a folder (not a link) of the user's own that no one else can open.
std::optional<std::string> PrivateFolder(const std::string& parent, const std::string& name);

}  // namespace platform
