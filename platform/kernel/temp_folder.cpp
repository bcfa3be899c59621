#include "kernel/temp_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kernel/file_descriptor.h"

namespace platform {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

std::nullopt_t Refuse(const std::string& folder, const char* why) {
    std::fprintf(stderr, "temporary folder %s not used: %s\n", folder.c_str(), why);
    return std::nullopt;
}

std::optional<std::string> PrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return Refuse(folder, std::strerror(errno));
    // Not followed: a link another user put there may name any folder. The
    // checks and the change are made on what was opened, not on the name.
    const FileDescriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!opened.valid()) {
        const int error = errno;
        struct stat status {};
        if (lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return Refuse(folder, "it is a link");
        return Refuse(folder, error == ENOTDIR ? "it is not a folder" : std::strerror(error));
    }
    struct stat status {};
    if (fstat(opened.get(), &status) != 0) return Refuse(folder, std::strerror(errno));
    if (status.st_uid != geteuid()) return Refuse(folder, "it belongs to another user");
    if ((status.st_mode & 077) != 0) {
        if (fchmod(opened.get(), 0700) != 0) return Refuse(folder, "it is open to others and cannot be made private");
        std::fprintf(stderr, "temporary folder %s was open to others: made private again\n", folder.c_str());
    }
    return folder;
}

}  // namespace

std::optional<std::string> UserTempFolder() {
    std::string base = Variable("TMPDIR").value_or(Variable("XDG_RUNTIME_DIR").value_or("/tmp"));
    while (!base.empty() && base.back() == '/') base.pop_back();
    return PrivateFolder(base + "/lumaweft-" + std::to_string(geteuid()));
}

}  // namespace platform
