// Files opened for writing by name.
#pragma once

#include <string>

#include <sys/types.h>

namespace platform {

// open() that refuses, saying why on stderr, what another user could have
// put at a fixed name in a folder once open to others: a link at the last
// part of the path (ELOOP), which could point the write at any of the
// user's files, and a file of another user's (EACCES), which would get the
// user's bytes. A pipe put there does not hold the open. Flags never
// include O_TRUNC: a file is emptied only once it is known to be written.
int OpenToWrite(const std::string& path, int flags, mode_t mode);

}  // namespace platform
