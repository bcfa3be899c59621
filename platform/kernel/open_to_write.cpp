#include "kernel/open_to_write.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenToWrite(const std::string& path, int flags, mode_t mode) {
    const int descriptor = open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (descriptor < 0) {
        const int error = errno;
        struct stat status {};
        if (error == ELOOP && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            std::fprintf(stderr, "%s is a link: not written through it\n", path.c_str());
        errno = error;
        return descriptor;
    }
    struct stat status {};
    const bool stated = fstat(descriptor, &status) == 0;
    if (stated && status.st_uid == geteuid()) return descriptor;
    const int error = stated ? EACCES : errno;
    if (stated) std::fprintf(stderr, "%s is another user's file: not written\n", path.c_str());
    close(descriptor);
    errno = error;
    return -1;
}

}  // namespace platform
