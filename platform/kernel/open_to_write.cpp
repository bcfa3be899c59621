#include "kernel/open_to_write.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileDescriptor Refuse(const std::string& path, const char* why) {
    std::fprintf(stderr, "%s %s: not written\n", path.c_str(), why);
    errno = EACCES;
    return FileDescriptor();
}

}  // namespace

FileDescriptor OpenToWrite(const std::string& path, int flags, mode_t mode) {
    FileDescriptor opened(open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK, mode));
    if (!opened.valid()) {
        const int error = errno;
        struct stat status {};
        if (error == ELOOP && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            std::fprintf(stderr, "%s is a link: not written through it\n", path.c_str());
        errno = error;
        return opened;
    }
    struct stat status {};
    if (fstat(opened.get(), &status) != 0) return FileDescriptor();
    if (status.st_uid != geteuid()) return Refuse(path, "is another user's file");
    if (!S_ISREG(status.st_mode)) return Refuse(path, "is not a regular file");
    return opened;
}

}  // namespace platform
