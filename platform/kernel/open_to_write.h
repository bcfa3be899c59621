// Files opened for writing by name.
#pragma once

#include <string>

#include <sys/types.h>

namespace platform {

// open() with O_NOFOLLOW added: a link at the last part of the path fails
// (ELOOP) and says so on stderr, since a link another user put at a fixed
// name in a shared folder could point the write at any of the user's files.
int OpenToWrite(const std::string& path, int flags, mode_t mode);

}  // namespace platform
