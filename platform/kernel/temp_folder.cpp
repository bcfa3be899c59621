#include "kernel/temp_folder.h"

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::string> PrivateFolder(const std::string& parent, const std::string& name) {
    const std::string folder = parent + "/" + name;
    mkdir(folder.c_str(), 0700);  // already there is judged below like a new one
    // Not followed: a link another user put there may name any folder.
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0) return std::nullopt;
    if (!S_ISDIR(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

std::optional<std::string> UserTempFolder() {
    if (std::optional<std::string> folder = Variable("TMPDIR")) return folder;
    if (std::optional<std::string> folder = Variable("XDG_RUNTIME_DIR")) return folder;
    return PrivateFolder("/tmp", "lumaweft-" + std::to_string(geteuid()));
}

}  // namespace platform
