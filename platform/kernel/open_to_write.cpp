#include "kernel/open_to_write.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

int OpenToWrite(const std::string& path, int flags, mode_t mode) {
    const int descriptor = open(path.c_str(), flags | O_NOFOLLOW, mode);
    if (descriptor < 0 && errno == ELOOP) {
        const int error = errno;
        struct stat status {};
        if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            std::fprintf(stderr, "%s is a link: not written through it\n", path.c_str());
        errno = error;
    }
    return descriptor;
}

}  // namespace platform
