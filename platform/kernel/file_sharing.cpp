#include "kernel/file_sharing.h"

#include <cerrno>

#include <sys/file.h>

namespace platform {

bool ShareFile(int descriptor, FileUse use) {
    const int operation = (use == FileUse::kWrite ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int result;
    do {
        result = flock(descriptor, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace platform
