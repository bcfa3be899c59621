// Files opened for writing by name.
#pragma once

#include <string>

#include <sys/types.h>

#include "kernel/file_descriptor.h"

namespace platform {

// open() (errno set when it fails) that refuses, saying why on stderr, what
// another user could have put at a fixed name in a folder once open to
// others: a link at the last part of the path (ELOOP), which could point
// the write at any of the user's files, a file of another user's (EACCES),
// which would get the user's bytes, and anything but a regular file
// (EACCES), such as a pipe someone reads or a device, which a write would
// reach or a failed copy remove. A pipe put there does not hold the open.
// Flags never include O_TRUNC: a file is emptied only once it is known to
// be written.
FileDescriptor OpenToWrite(const std::string& path, int flags, mode_t mode);

}  // namespace platform
